/*
 * Checks the root scene object: flag bits, numbered commands, name parsing, text properties,
 * sounds, timed fades, the step queue, XML attributes, hints, archiving and deletion. Many tests
 * walk a table and build a new object for each row, so the expected values start from the defaults
 * of flags 0x7 and status 2. ProbeObject overrides virtual methods and records the calls, which
 * shows whether a root operation goes through the virtual interface. The sound manager, the
 * console and the frame time outlive a single test, so the tests that use them clear or set them
 * first. Names that end the process are tried in a child process.
 */
#include "scene/object/Serializable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/Console.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/Dialog.h"
#include "scene/text/StaticText.h"
#include "support/ArchiveRoundTrip.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// A derived object that records what reaches its overrides, as the engine's classes
// receive the root's calls through the virtual interface.
class ProbeObject : public Serializable {
public:
    explicit ProbeObject(const std::string& name) : Serializable(name) {}

    bool setParam(const std::string& name, const std::string& value) override
    {
        // Recorded before the root parses it, so the list holds each pair as it arrived, including
        // names the root does not know.
        params_.emplace_back(name, value);
        return Serializable::setParam(name, value);
    }
    // The one recorded operation with an adjustable result, which lets a test see whether a
    // command hands that result back.
    bool lock() override { return record("lock", lockResult_); }
    bool unlock() override { return record("unlock", true); }
    bool start() override { return record("start", true); }
    bool stop() override { return record("stop", true); }
    bool pause() override { return record("pause", true); }
    bool reset() override { return record("reset", true); }
    // Answers for one level alone; the default of -1 matches none of the levels 1 to 3 used below.
    bool isHintable(int level) const override { return level == hintLevel_; }
    // Four different numbers, so that swapped fields would show.
    SDL_Rect getRect() const override { return SDL_Rect{3, 4, 5, 6}; }
    // Type 16 has the type name OT_DOOROBJECT and default sounds that begin with "door_".
    std::int32_t getType() const override { return 16; }
    // The root's version is not called, so the fades and steps a test sees on this class are
    // driven by update itself and not from here.
    bool updateState() override
    {
        ++stateUpdates_;
        return stateResult_;
    }

    // Hands the result straight through, so an override can log and return in one expression.
    bool record(const char* call, bool result)
    {
        calls_.emplace_back(call);
        return result;
    }

    ParamList params_;
    std::vector<std::string> calls_;
    bool lockResult_ = true;
    bool stateResult_ = true;
    int hintLevel_ = -1;
    int stateUpdates_ = 0;
};

TEST(SerializableConstruction, ANewObjectIsVisibleAndEnabledButDoesNotAnswerTheMouse)
{
    const Serializable object("box");
    // 0x7 contains the visible bit 0x2 and the enabled bit 0x4, but not 0x100, the bit for
    // answering the mouse.
    EXPECT_EQ(object.flags_, 7u);
    EXPECT_TRUE(object.isVisible());
    EXPECT_TRUE(object.isEnabled());
    EXPECT_FALSE(object.isSensitive());
    EXPECT_FALSE(object.isActive());
    EXPECT_FALSE(object.isCollectable());
    EXPECT_EQ(object.getStatus(), 2);
    EXPECT_FLOAT_EQ(object.getFps(), 10.0f);
    EXPECT_EQ(object.getType(), 0);
    EXPECT_EQ(object.getTypeName(), "OT_UNDEFINED");
    // A new object starts with a total time of 1, whereas a finished fade leaves 0.
    EXPECT_EQ(object.changeVisibleStateTotalTime_, 1);
    EXPECT_TRUE(object.isEnableOnLowPerformance_);
    EXPECT_EQ(Serializable().getName(), "undefined");
}

TEST(SerializableConstruction, TheConstructorCutsTheNameAtTheFirstBraceAndAppliesNoOption)
{
    struct Case {
        const char* given;
        const char* name;
    };
    const Case cases[] = {
        {"box{visible=false;status=3}", "box"},
        {"a{b}{c}", "a"},
        {"[key]", "[key]"}, // decoration stays: only setName takes it off
        {"{x}", "{x}"},     // no piece before the brace: nothing to cut
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        const Serializable object(c.given);
        EXPECT_EQ(object.getName(), c.name) << c.given;
        // The first row asks for visible=false and status=3, yet the defaults remain: the
        // constructor drops the block, and setName is what applies one.
        EXPECT_EQ(object.flags_, 7u) << c.given;
        EXPECT_EQ(object.getStatus(), 2) << c.given;
    }
}

// ---------------------------------------------------------------------------- flags

TEST(SerializableFlags, MaskOperationsReturnTheNewFlags)
{
    Serializable object("a");
    // setFlags adds to the bits already there: 0x7 | 0x420 = 0x427. The "flags" property, in
    // contrast, replaces them all.
    EXPECT_EQ(object.setFlags(0x400 | 0x20), 0x427u);
    EXPECT_TRUE(object.isCollectable());
    EXPECT_TRUE(object.hasFlags(0x421));
    EXPECT_FALSE(object.hasFlags(0x421 | 0x100)); // every bit of the mask must be set
    // Bits 0x4 and 0x1 go: 0x427 without 0x5 is 0x422.
    EXPECT_EQ(object.clearFlags(0x5), 0x422u);
    EXPECT_EQ(object.setFlags(1ull << 63), 0x8000000000000422ull); // all 64 bits are kept
    // An empty mask asks for no bit, so it counts as fully set.
    EXPECT_TRUE(object.hasFlags(0));
}

TEST(SerializableFlags, EachOperationSetsOrClearsItsBitsOnly)
{
    struct Case {
        const char* name;
        bool (Serializable::*operation)();
        std::uint64_t before;
        std::uint64_t after;
    };
    // Showing and hiding work on 0x102, visible and mouse together, while invoke and revoke work
    // on 0x106, which adds enabled. So hide takes 0xFFF to 0xEFD and revoke takes it to 0xEF9.
    const Case cases[] = {
        {"show", &Serializable::show, 0x0, 0x102},
        {"hide", &Serializable::hide, 0xFFF, 0xEFD},
        {"invoke", &Serializable::invoke, 0x1, 0x107},
        {"revoke", &Serializable::revoke, 0xFFF, 0xEF9},
        {"dismiss", &Serializable::dismiss, 0xFFF, 0xEFD}, // keeps enabled
        {"setSensitive", &Serializable::setSensitive, 0x7, 0x107},
        {"setInsensitive", &Serializable::setInsensitive, 0x107, 0x7},
        {"enable", &Serializable::enable, 0x0, 0x4},
        {"disable", &Serializable::disable, 0x7, 0x3},
    };
    for (const Case& c : cases) {
        Serializable object("a");
        // Assigned directly so that the row starts from exactly these bits; setFlags would keep
        // the 0x7 of a new object.
        object.flags_ = c.before;
        EXPECT_TRUE((object.*c.operation)()) << c.name;
        EXPECT_EQ(object.flags_, c.after) << c.name;
    }
}

TEST(SerializableCommands, NumberedCommandsReachTheOperationsThroughTheVirtualInterface)
{
    struct Case {
        int command;
        std::uint64_t flagsAfter; // from 0x7
        const char* call;         // the override reached, "" for a flag operation
    };
    // From 0x7, command 2 leaves 0x1 because 0x106 is cleared, and command 13 leaves 0x3 because
    // 0x4 is cleared. The numbers 0, 14 and -1 change no flag, reach no recorded override and
    // still report true.
    const Case cases[] = {
        {1, 0x107, ""},      {2, 0x1, ""},       {3, 0x5, ""},      {4, 0x7, "lock"},    {5, 0x7, "unlock"},
        {6, 0x7, "start"},   {7, 0x7, "stop"},   {8, 0x7, "pause"}, {9, 0x7, "reset"},   {10, 0x107, ""},
        {11, 0x5, ""},       {12, 0x7, ""},      {13, 0x3, ""},     {0, 0x7, ""},        {14, 0x7, ""},
        {-1, 0x7, ""},
    };
    for (const Case& c : cases) {
        ProbeObject object("a");
        EXPECT_TRUE(object.applyCommand(c.command)) << c.command;
        EXPECT_EQ(object.flags_, c.flagsAfter) << c.command;
        // An empty text stands for an empty list, so a flag command must also leave the call
        // record empty.
        const std::vector<std::string> expected =
            std::string(c.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call};
        EXPECT_EQ(object.calls_, expected) << c.command;
    }

    ProbeObject locked("a");
    locked.lockResult_ = false;
    EXPECT_FALSE(locked.applyCommand(4)); // the operation's own result
}

// ---------------------------------------------------------------------------- names

struct NameCase {
    const char* given;
    const char* name;
    bool result;
    // Flags and status are those after the call, starting from 0x7 and 2.
    std::uint64_t flags;
    std::int32_t status;
    // Becomes false when the block holds the option "ext".
    bool drawsOnLowPerformance;
};

TEST(SerializableNames, SetNameTakesDecorationOffAndAppliesTheOptionBlock)
{
    // Square brackets are all taken out, so "[a[b]]" gives "ab"; round ones go only if the text
    // left at that point begins with one. In the first row with a block, visible=false turns 0x7
    // into 0x5, status becomes 3 and "ext" switches off drawing on low performance. Two leading
    // underscores pass for __ui, __cursor and __journal, and underscores further in do not matter.
    const NameCase cases[] = {
        {"key", "key", true, 0x7, 2, true},
        {"[key]", "key", true, 0x7, 2, true},
        {"[a[b]]", "ab", true, 0x7, 2, true},
        {"<a(b)>", "a(b)", true, 0x7, 2, true}, // the text no longer begins with "("
        {"(x)", "x", true, 0x7, 2, true},
        {"[<x>]", "x", true, 0x7, 2, true},
        {"box{visible=false;status=3;ext}", "box", true, 0x5, 3, false},
        {"box{visible=true}", "box", true, 0x107, 2, true},
        {"box{visible=}", "box", true, 0x107, 2, true}, // an empty value reads as "true"
        {"box{status=4", "box", true, 0x7, 4, true},   // the closing brace is optional
        {"box{status=5}{status=9}", "box", true, 0x7, 5, true},
        {"box{status=1=2;flags}", "box", true, 0x7, 2, true}, // "flags" with "true": no number
        {"box{}", "box", true, 0x7, 2, true},           // an empty block
        {"{status=3}", "status=3}", true, 0x7, 2, true}, // a leading brace starts no block
        {"[]", "", true, 0x7, 2, true},
        {"", "", false, 0x7, 2, true},
        {"a__b", "a__b", true, 0x7, 2, true},
        {"_a", "_a", true, 0x7, 2, true},
        {"_", "_", true, 0x7, 2, true},
        {"__ui", "__ui", true, 0x7, 2, true},
        {"__cursor", "__cursor", true, 0x7, 2, true},
        {"[__journal]", "__journal", true, 0x7, 2, true},
    };
    for (const NameCase& c : cases) {
        Serializable object("old");
        // The result concerns the text given, not the name stored: "" and "[]" both leave an empty
        // name, but the first reports false and the second true.
        EXPECT_EQ(object.setName(c.given), c.result) << c.given;
        EXPECT_EQ(object.getName(), c.name) << c.given;
        EXPECT_EQ(object.flags_, c.flags) << c.given;
        EXPECT_EQ(object.getStatus(), c.status) << c.given;
        EXPECT_EQ(object.isEnableOnLowPerformance_, c.drawsOnLowPerformance) << c.given;
    }
}

TEST(SerializableNames, OptionsReachTheDerivedPropertiesInOrder)
{
    ProbeObject object("a");
    EXPECT_EQ(object.applyNameParams("(door){state=open;locked;hint=;x=1=2;speed=3}"), "door");
    // A key without "=" or with nothing after it gets "true", and x=1=2 is dropped for its second
    // equals sign. The remaining pairs arrive in the order they were written.
    const ParamList expected = {{"state", "open"}, {"locked", "true"}, {"hint", "true"}, {"speed", "3"}};
    EXPECT_EQ(object.params_, expected);
    EXPECT_EQ(object.getName(), "a"); // applyNameParams leaves storing to its caller
}

TEST(SerializableNames, StripNameOptionsCutsWithoutApplying)
{
    Serializable object("a");
    // Stored directly, since the constructor and setName would each have removed the block
    // already.
    object.name_ = "box{visible=false}";
    // False means that something was cut, and true that the name had no block.
    EXPECT_FALSE(object.stripNameOptions());
    EXPECT_EQ(object.getName(), "box");
    EXPECT_TRUE(object.isVisible());
    EXPECT_TRUE(object.stripNameOptions()); // nothing left to cut
    EXPECT_EQ(object.getName(), "box");
}

TEST(SerializableNames, AReservedNameEndsTheProcessWithCode42)
{
    // The check comes after decoration is taken off, as "[__x]" shows, and an option block does
    // not hide the name. "__ui2" shows that the permitted "__ui" is matched whole and not as a
    // prefix.
    const char* const reserved[] = {"__game", "__", "[__x]", "__ui2", "__system{visible=false}"};
    for (const char* name : reserved) {
        // A new directory for each name keeps one child's output from being read as the next
        // one's.
        test::TempDir dir;
        const std::string out = dir.file("stdout.txt");
        // The statement runs in a child process, so the test itself goes on. The death test
        // matches stderr, but the message goes to stdout, so the child sends stdout to a file that
        // is read afterwards. Codes 1 and 0 differ from 42, so a failed redirection or an accepted
        // name both fail the check.
        EXPECT_EXIT(
            {
                if (std::freopen(out.c_str(), "w", stdout) == nullptr)
                    std::exit(1);
                Serializable object("a");
                object.setName(name);
                std::exit(0);
            },
            ::testing::ExitedWithCode(42), "")
            << name;
        EXPECT_EQ(test::readWholeFile(out), "CRITICAL ERROR: double underscore is not allowed for object names!\n")
            << name;
    }
}

// ---------------------------------------------------------------------------- properties

TEST(SerializableProperties, RootPropertiesAndTheirDefaultsForUnreadableValues)
{
    struct Case {
        const char* name;
        const char* value;
        std::uint64_t flags; // from 0x7
        std::int32_t status; // from 2
        float fps;           // from 10
        bool drawsOnLowPerformance;
    };
    // Unreadable values fall back differently: fps goes to 1, while flags and status keep what
    // they had. Numbers are read from the front, so "12xyz" gives 12 and " 12fps" gives 12. Any
    // "visible" text other than exactly "true" hides, clearing 0x102 and leaving 0x5 from 0x7.
    const Case cases[] = {
        {"visible", "true", 0x107, 2, 10.0f, true},
        {"visible", "false", 0x5, 2, 10.0f, true},
        {"visible", "1", 0x5, 2, 10.0f, true}, // only "true" shows
        {"visible", "True", 0x5, 2, 10.0f, true},
        {"ext", "", 0x7, 2, 10.0f, false},
        {"ext", "false", 0x7, 2, 10.0f, false}, // the value is not read
        {"fps", "25.5", 0x7, 2, 25.5f, true},
        {"fps", " 12fps", 0x7, 2, 12.0f, true},
        {"fps", "abc", 0x7, 2, 1.0f, true},
        {"fps", "", 0x7, 2, 1.0f, true},
        {"fps", "@fps", 0x7, 2, 1.0f, true}, // no configuration references here
        {"flags", "256", 0x100, 2, 10.0f, true},
        {"flags", "0", 0x0, 2, 10.0f, true},
        {"flags", "18446744073709551615", ~0ull, 2, 10.0f, true},
        {"flags", "12xyz", 12, 2, 10.0f, true},
        {"flags", "abc", 0x7, 2, 10.0f, true},
        {"flags", "", 0x7, 2, 10.0f, true},
        {"status", "3", 0x7, 3, 10.0f, true},
        {"status", "-4", 0x7, -4, 10.0f, true},
        {"status", "0", 0x7, 0, 10.0f, true},
        {"status", "x1", 0x7, 2, 10.0f, true},
        {"status", "99999999999", 0x7, INT_MAX, 10.0f, true}, // saturates
        {"Status", "3", 0x7, 2, 10.0f, true},                  // names are case-sensitive
        {"colour", "red", 0x7, 2, 10.0f, true},
    };
    for (const Case& c : cases) {
        Serializable object("a");
        // An unknown name such as "colour" or "Status" also reports true, so the result does not
        // tell whether a property was recognised.
        EXPECT_TRUE(object.setParam(c.name, c.value)) << c.name << "=" << c.value;
        EXPECT_EQ(object.flags_, c.flags) << c.name << "=" << c.value;
        EXPECT_EQ(object.getStatus(), c.status) << c.name << "=" << c.value;
        EXPECT_FLOAT_EQ(object.getFps(), c.fps) << c.name << "=" << c.value;
        EXPECT_EQ(object.isEnableOnLowPerformance_, c.drawsOnLowPerformance) << c.name << "=" << c.value;
        EXPECT_TRUE(object.sounds_.empty()) << c.name << "=" << c.value;
    }
}

TEST(SerializableProperties, SetParamsAppliesPairsInOrder)
{
    Serializable object("a");
    // Step by step: the status becomes 3, the flags 0x107, the status 8, and the flags 0x4. With
    // "flags" earlier in the list, "visible" would add its bits afterwards.
    object.setParams({{"status", "3"}, {"visible", "true"}, {"status", "8"}, {"flags", "4"}});
    EXPECT_EQ(object.getStatus(), 8);
    EXPECT_EQ(object.flags_, 0x4u); // "flags" came last and replaced every bit
}

TEST(SerializableSounds, TheSoundPropertyBindsOneSoundPerEvent)
{
    Serializable object("door");
    object.setParam("sound", "opened:creak");
    object.setParam("sound", "close:slam");
    object.setParam("sound", "opened:squeak");
    // Three bindings leave two entries: the second "opened" overwrites the first in its old place,
    // so the order of first binding is kept.
    ASSERT_EQ(object.sounds_.size(), 2u);
    EXPECT_EQ(object.getSound(ObjectEvent::Opened), "squeak"); // event 4, replaced in place
    EXPECT_EQ(object.sounds_[0].first, ObjectEvent::Opened);
    EXPECT_EQ(object.getSound(ObjectEvent::Closed), "slam"); // "close" names event 5
    // An event with no binding gives an empty text.
    EXPECT_EQ(object.getSound(ObjectEvent::Done), "");

    // Ignored for an unknown event, a missing colon, a second colon, or an empty half. The
    // property still reports true, so the empty list is the sign of refusal.
    const char* const ignored[] = {"nothing:x", "opened", "opened:a:b", ":x", "opened:", ""};
    for (const char* value : ignored) {
        Serializable other("a");
        EXPECT_TRUE(other.setParam("sound", value));
        EXPECT_TRUE(other.sounds_.empty()) << value;
    }
}

// Sound manager calls show up in the log: an unknown sound is reported by name, a known
// sound without a decoded sample reports its chunk.
class SerializablePlaySound : public ::testing::Test {
protected:
    // The manager is one shared instance. Clearing before and after keeps sounds of other tests
    // out of this one, and the reverse.
    void SetUp() override { SoundManager::instance().sounds_.clear(); }
    void TearDown() override { SoundManager::instance().sounds_.clear(); }

    test::LogCapture log_;
};

TEST_F(SerializablePlaySound, ABoundSoundWinsElseTheTypesDefaultSoundPlays)
{
    struct Case {
        std::int32_t type;
        const char* binding; // "sound" property, "" for none
        ObjectEvent event;
        const char* registered; // a sound the manager knows, "" for none
        std::vector<std::string> logged;
    };
    // The default name joins a word for the type and the event's name: type 16 with Opened gives
    // door_opened, and type 4 with LDownDefault gives button_ldown_default. If either half is
    // missing nothing is played or logged, yet a bound sound plays even for type 0, as the last
    // row shows. A binding for another event does not count.
    const Case cases[] = {
        {16, "opened:creak", ObjectEvent::Opened, "", {"ERROR: sound creak is not found!"}},
        {16, "", ObjectEvent::Opened, "", {"ERROR: sound door_opened is not found!"}},
        {16, "closed:slam", ObjectEvent::Opened, "", {"ERROR: sound door_opened is not found!"}},
        {4, "", ObjectEvent::LDownDefault, "", {"ERROR: sound button_ldown_default is not found!"}},
        {16, "", ObjectEvent::Opened, "door_opened", {"CRITICAL ERROR: chunk is invalid!"}},
        {16, "opened:creak", ObjectEvent::Opened, "creak", {"CRITICAL ERROR: chunk is invalid!"}},
        {0, "", ObjectEvent::Opened, "", {}},                       // no category
        {16, "", static_cast<ObjectEvent>(21), "", {}},             // no event name
        {0, "pick_up:grab", ObjectEvent::PickUp, "", {"ERROR: sound grab is not found!"}},
    };
    for (const Case& c : cases) {
        SoundManager::instance().sounds_.clear();
        if (*c.registered != '\0')
            SoundManager::instance().sounds_[c.registered] = Sound{};
        // Discards what was logged up to here, so that the comparison below sees the messages of
        // this row alone.
        log_.take();
        Serializable object("a");
        object.setType(c.type);
        if (*c.binding != '\0')
            object.setParam("sound", c.binding);
        object.playSound(c.event);
        EXPECT_EQ(log_.takeTexts(), c.logged) << c.type << " " << c.binding;
    }
}

TEST_F(SerializablePlaySound, TheDefaultSoundFollowsTheOverriddenType)
{
    ProbeObject door("a"); // getType reports 16 (door) while type_ stays 0
    // Had the field been read instead of getType, type 0 would have no category and the log would
    // stay empty.
    door.playSound(ObjectEvent::Closed);
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{"ERROR: sound door_closed is not found!"});
}

// ---------------------------------------------------------------------------- timed show/hide

TEST(SerializableFade, TimedShowAndHideOverFrames)
{
    struct Case {
        const char* what;
        bool startVisible;
        bool fadeIn; // else fadeOut
        int ms;
        std::vector<int> frames;            // dt of each update
        std::vector<bool> visibleAfter;     // after each update
        bool visibleRightAfterTheCall;
    };
    // The timer loses dt on each update and the fade ends once it is no longer above 0: 50 goes to
    // 30, to 10, and then past zero in the third frame. A fade in shows the object at the call,
    // while a fade out hides it at the end, even one of 0 ms, which waits for the next update.
    const Case cases[] = {
        {"fade out 300 in three frames of 100", true, false, 300, {100, 100, 100}, {true, true, false}, true},
        {"fade out 0 hides at the next update", true, false, 0, {20}, {false}, true},
        {"fade out overshoot", true, false, 50, {20, 20, 20}, {true, true, false}, true},
        {"fade in shows at once and stays", false, true, 200, {150, 50, 20}, {true, true, true}, true},
        {"fade out of a hidden object hides", false, false, 40, {20, 20}, {false, false}, false},
    };
    for (const Case& c : cases) {
        Serializable object("a");
        // 0x107 is shown and answering the mouse; 0x5 lacks the visible bit.
        object.flags_ = c.startVisible ? 0x107 : 0x5;
        EXPECT_TRUE(c.fadeIn ? object.fadeIn(c.ms) : object.fadeOut(c.ms)) << c.what;
        EXPECT_EQ(object.isVisible(), c.visibleRightAfterTheCall) << c.what;
        // The direction is 1 for a fade in, -1 for a fade out and 0 when none is running.
        EXPECT_EQ(object.changeVisibleStateModificator_, c.fadeIn ? 1 : -1) << c.what;
        EXPECT_EQ(object.changeVisibleStateTotalTime_, c.ms) << c.what;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            object.update(c.frames[i]);
            EXPECT_EQ(object.isVisible(), c.visibleAfter[i]) << c.what << ", frame " << i;
        }
        EXPECT_EQ(object.changeVisibleStateModificator_, 0) << c.what;
        // An overshoot is not kept: the timer reads 0 even when the last frame went past the end.
        EXPECT_EQ(object.changeVisibleStateTimer_, 0) << c.what;
        EXPECT_EQ(object.changeVisibleStateTotalTime_, 0) << c.what;
    }
}

TEST(SerializableFade, ANewFadeRestartsTheTimerAndTheLastOneDecides)
{
    Serializable object("a");
    object.show();
    object.fadeOut(100);
    // Leaves 20 ms of the fade out. Had the next fade kept that timer, the following 80 ms would
    // have ended it, instead of leaving 100 - 80 = 20.
    object.update(80);
    object.fadeIn(100); // restarts: 100 ms from now, and ends shown
    object.update(80);
    EXPECT_EQ(object.changeVisibleStateTimer_, 20);
    object.update(20);
    EXPECT_TRUE(object.isVisible());
    EXPECT_EQ(object.changeVisibleStateModificator_, 0);
}

TEST(SerializableFade, SetFadeTimeOnlySetsTheTimes)
{
    Serializable object("a");
    // Returns the time it set, and gives the timer and the total the same value.
    EXPECT_EQ(object.setFadeTime(250), 250);
    EXPECT_EQ(object.changeVisibleStateTimer_, 250);
    EXPECT_EQ(object.changeVisibleStateTotalTime_, 250);
    object.update(300); // no direction: nothing counts down, nothing changes
    EXPECT_EQ(object.changeVisibleStateTimer_, 250);
    EXPECT_TRUE(object.isVisible());
}

// Every class that counts a fade down itself, with its timer at the bottom of the int range (a
// fade-in ordered for INT_MIN ms, or a save): the frame ends the fade instead of overflowing.
TEST(SerializableFade, ATimerAtTheBottomOfTheIntRangeEndsTheFadeWithoutOverflowing)
{
    struct Case {
        const char* what;
        // A factory for each row, because the classes differ and each timer value needs a new
        // object.
        std::function<std::unique_ptr<Serializable>()> make;
    };
    const Case cases[] = {
        {"the root", [] { return std::make_unique<Serializable>("a"); }},
        {"a picture", [] { return std::make_unique<DynamicObject>("a"); }},
        {"a text", [] { return std::make_unique<StaticText>(); }},
        {"a talk box", [] { return std::make_unique<Dialog>(); }},
    };
    for (const Case& c : cases) {
        // Both values leave the int range when 20 is taken off: INT_MIN + 19 - 20 is one below
        // INT_MIN, the nearest miss.
        for (const int timer : {INT_MIN, INT_MIN + 19}) {
            SCOPED_TRACE(testing::Message() << c.what << ", timer " << timer);
            const std::unique_ptr<Serializable> object = c.make();
            // The fields are set by hand, so the object is in the middle of a fade with exactly
            // this timer and no call has altered it.
            object->changeVisibleStateModificator_ = 1;
            object->changeVisibleStateTimer_ = timer;
            object->changeVisibleStateTotalTime_ = timer;
            object->update(20);
            EXPECT_EQ(object->changeVisibleStateModificator_, 0);
            EXPECT_EQ(object->changeVisibleStateTimer_, 0);
        }
    }
    Serializable counting("a");
    counting.changeVisibleStateTimer_ = INT_MIN + 5;
    // The remaining time is held at the lowest int: INT_MIN + 5 - 20 would lie 15 below it. The
    // second call starts from INT_MIN and stays there.
    EXPECT_EQ(counting.countDownFade(20), INT_MIN);
    EXPECT_EQ(counting.countDownFade(20), INT_MIN);
}

TEST(SerializableUpdate, EveryUpdateRunsTheStepsAndTheStateAndAndsThem)
{
    // The frame time is set apart from the dt given to update, so it is made to match the 100
    // passed below and put to 0 at the end.
    setFrameTime(100);
    ProbeObject object("a");
    object.show();
    object.fadeOut(300);
    object.addStep(Step(ST_INSENSITIVE, 250)); // acts in the third frame of 100 ms
    // False because a step is still waiting, although the state itself reports true.
    EXPECT_FALSE(object.update(100));
    EXPECT_FALSE(object.update(100));
    EXPECT_EQ(object.stateUpdates_, 2);
    // show set the mouse bit, and after 200 ms the step of 250 has not yet cleared it.
    EXPECT_TRUE(object.isSensitive());
    // At 300 ms the step acts and empties the queue, and the fade out reaches its end in the same
    // frame.
    EXPECT_TRUE(object.update(100));
    EXPECT_EQ(object.stateUpdates_, 3);
    EXPECT_FALSE(object.isVisible());
    EXPECT_TRUE(object.stepper_->steps_.empty());

    object.stateResult_ = false;
    EXPECT_FALSE(object.update(100)); // an empty queue, but the state is not done
    EXPECT_EQ(object.stateUpdates_, 4);
    setFrameTime(0);
}

TEST(SerializableSteps, StepQueriesSeeTheQueue)
{
    Serializable object("a");
    // An empty queue has no current step, so even type 0 does not match.
    EXPECT_FALSE(object.isCurrentStep(0));
    EXPECT_TRUE(object.addStep(Step(ST_SHOW, 100)));
    EXPECT_TRUE(object.addStep(Step(ST_HIDE, 0)));
    EXPECT_TRUE(object.isCurrentStep(ST_SHOW));
    // The current step is the front of the queue, while hasStep looks through all of it.
    EXPECT_FALSE(object.isCurrentStep(ST_HIDE));
    EXPECT_TRUE(object.hasStep(ST_HIDE));
    EXPECT_FALSE(object.hasStep(ST_INVOKE));
    EXPECT_TRUE(object.clearSteps());
    EXPECT_FALSE(object.hasStep(ST_SHOW));
    // With nothing queued the stepper reports that it is done.
    EXPECT_TRUE(object.updateStepper());
}

TEST(SerializableSteps, ACopyTakesTheQueueAsItStandsAndThenKeepsItsOwn)
{
    Serializable original("a");
    original.addStep(Step(ST_SHOW, 100));
    Serializable copy(original);
    // The queue hangs on a pointer member, so sharing it would make this step appear in the
    // original too.
    copy.addStep(Step(ST_HIDE, 0));
    EXPECT_TRUE(copy.isCurrentStep(ST_SHOW));
    EXPECT_FALSE(original.hasStep(ST_HIDE));

    Serializable assigned("b");
    assigned.addStep(Step(ST_INVOKE, 0));
    // Assignment replaces the queue the target had and does not append to it, so the ST_INVOKE
    // step is gone.
    assigned = copy;
    EXPECT_FALSE(assigned.hasStep(ST_INVOKE));
    // Emptying the source after the assignment must leave both steps in the target, which shows
    // that the target holds its own queue.
    EXPECT_TRUE(copy.clearSteps());
    EXPECT_TRUE(assigned.isCurrentStep(ST_SHOW));
    EXPECT_TRUE(assigned.hasStep(ST_HIDE));
    EXPECT_TRUE(original.isCurrentStep(ST_SHOW));
}

// ---------------------------------------------------------------------------- scene description

TEST(SerializableXml, AttributesInTheirOrderWithSoundsThatHaveAnEventName)
{
    Serializable plain("a");
    // An empty uid is still written, so the five leading attributes are present even for a plain
    // object.
    EXPECT_EQ(plain.getXmlAttributes(), R"( type="0" flags="7" uid="" name="a" status="2")");

    Serializable door("door");
    door.setType(16);
    door.uid_ = "d1";
    // Written as an unsigned decimal: 2^63 + 0x107 is 9223372036854775808 + 263 =
    // 9223372036854776071. A signed conversion would put out a minus sign.
    door.flags_ = 0x8000000000000107ull;
    door.setStatus(-3);
    door.setParam("sound", "opened:creak");
    // Set directly, because the text property takes an event by name and this number has none.
    door.setSound(static_cast<ObjectEvent>(21), "loaded"); // no name: not written
    door.setParam("sound", "close:slam");
    // The sounds follow in the order they were bound. The event set as "close" is written under
    // its own name, "closed".
    EXPECT_EQ(door.getXmlAttributes(), R"( type="16" flags="9223372036854776071" uid="d1" name="door" status="-3")"
                                       R"( sound="opened:creak" sound="closed:slam")");
}

TEST(SerializableXml, ValuesAreEscapedSoTheElementStaysWellFormed)
{
    Serializable object("a");
    // Assigned to the field, so that name parsing does not touch the special characters before
    // they are written.
    object.name_ = R"(say "hi" & <go>)";
    object.uid_ = "a&b";
    object.setSound(ObjectEvent::Opened, "x\"y");
    EXPECT_EQ(object.getXmlAttributes(),
              R"( type="0" flags="7" uid="a&amp;b" name="say &quot;hi&quot; &amp; &lt;go&gt;" status="2")"
              R"( sound="opened:x&quot;y")");

    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escaping does not recognise text that is already escaped, so "&amp;" gains a second layer; a
    // text must be escaped once. Single quotes stay as they are, since the attributes are enclosed
    // in double quotes.
    const Case cases[] = {
        {"", ""}, {"plain 'single'", "plain 'single'"}, {"&amp;", "&amp;amp;"}, {"<<>>", "&lt;&lt;&gt;&gt;"},
        {"\"", "&quot;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeXmlAttribute(c.text), c.escaped) << c.text;
}

// ---------------------------------------------------------------------------- hints and defaults

TEST(SerializableHints, TheRootHintPrintsAConsoleLine)
{
    // The console lines are shared, so they are cleared to make sure the last one comes from this
    // hint.
    consoleClear();
    Serializable key("key");
    key.setType(5);
    EXPECT_TRUE(key.hint(2));
    // Has to stop the test on failure, as back() on an empty list is undefined.
    ASSERT_FALSE(consoleLines().empty());
    EXPECT_EQ(consoleLines().back(), toWide("key (5) is hinted with level 2"));
}

TEST(SerializableHints, CollectHintablesAddsTheObjectToItsLevelsOnly)
{
    ProbeObject hintable("a");
    hintable.hintLevel_ = 2;
    Serializable plain("b");
    // The caller supplies the levels as keys; the object goes into those for which isHintable
    // answers true.
    HintableMap map = {{1, {}}, {2, {}}, {3, {}}};
    hintable.collectHintables(map);
    plain.collectHintables(map);
    EXPECT_TRUE(map[1].empty());
    EXPECT_EQ(map[2], std::vector<Serializable*>{&hintable});
    EXPECT_TRUE(map[3].empty());
    EXPECT_EQ(map.size(), 3u); // no level is added
}

TEST(SerializableDefaults, DerivedAnswersFlowThroughTheRootsComposedOperations)
{
    ProbeObject object("a");
    // ProbeObject does not override getBounds, so these numbers show that the root derives the
    // bounds from the virtual getRect.
    const SDL_Rect bounds = object.getBounds();
    EXPECT_EQ(bounds.x, 3);
    EXPECT_EQ(bounds.h, 6);
    EXPECT_EQ(object.getTypeName(), "OT_DOOROBJECT");
    // The point (1, 1) lies outside the rectangle at (3, 4), yet the object is returned: the root
    // does not test the point against its bounds.
    EXPECT_EQ(object.getObjectAt(1, 1), &object);
    EXPECT_EQ(object.getFocused(), nullptr);
    const SDL_Rect rootRect = Serializable("b").getRect();
    EXPECT_EQ(rootRect.w, 0);
    EXPECT_EQ(rootRect.h, 0);
    int x = 1, y = 2, w = 3, h = 4;
    // The four values are passed by reference so that a derived class can change them; the root
    // leaves them alone.
    object.adjustDragRect(x, y, w, h);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 4);
}

// ---------------------------------------------------------------------------- persistence

TEST(SerializablePersistence, EveryFieldSurvivesAnArchiveRoundTrip)
{
    Serializable object("a");
    object.setName("door");
    // The top bit is set to show that the archive keeps the full 64 bits. The attribute comparison
    // below would reveal its loss.
    object.flags_ = 0x8000000000000425ull;
    object.setType(16);
    object.setOwner("hall");
    object.hintBrightness_ = 7;
    object.setFps(12.5f);
    object.setStatus(-1);
    // Each field of the step gets a value of its own, so one that is skipped or swapped in the
    // archive shows up.
    Step step(ST_SHOW, 40);
    step.addArg(1.5f);
    step.setStr("scene");
    step.var_ = 3.0f;
    object.addStep(step);
    object.setDragged(true);
    object.uid_ = "u7";
    object.setSound(ObjectEvent::Opened, "creak");
    object.cbVector_.emplace_back();
    object.cbVector_.back().object_ = "lever";
    object.cbVector_.back().target_ = 13;
    object.setDestroy(true);
    // Started but not updated, so the object is saved in the middle of a fade, with a direction
    // and the whole time left.
    object.fadeOut(300);
    object.isEnableOnLowPerformance_ = false;

    const Serializable back = test::binaryRoundTrip(object);
    // One comparison covers type, flags, uid, name, status and the bound sounds; the checks below
    // take the fields that are not in the attributes.
    EXPECT_EQ(back.getXmlAttributes(), object.getXmlAttributes());
    EXPECT_EQ(back.getOwner(), "hall");
    EXPECT_EQ(back.hintBrightness_, 7);
    EXPECT_FLOAT_EQ(back.getFps(), 12.5f);
    // Stops the test if the queue is not of size one, because the next line indexes it.
    ASSERT_EQ(back.stepper_->steps_.size(), 1u);
    const Step& stored = back.stepper_->steps_[0];
    EXPECT_EQ(stored.type_, ST_SHOW);
    EXPECT_EQ(stored.timer_, 40);
    EXPECT_EQ(stored.argv_, std::vector<float>{1.5f});
    EXPECT_EQ(stored.str_, "scene");
    EXPECT_FLOAT_EQ(stored.var_, 3.0f);
    EXPECT_TRUE(back.isDragged());
    EXPECT_EQ(back.getUid(), "u7");
    ASSERT_EQ(back.cbVector_.size(), 1u);
    EXPECT_EQ(back.cbVector_[0].object_, "lever");
    EXPECT_EQ(back.cbVector_[0].target_, 13);
    EXPECT_TRUE(back.getDestroy());
    EXPECT_EQ(back.changeVisibleStateModificator_, -1);
    EXPECT_EQ(back.changeVisibleStateTimer_, 300);
    EXPECT_EQ(back.changeVisibleStateTotalTime_, 300);
    EXPECT_FALSE(back.isEnableOnLowPerformance_);
}

// ---------------------------------------------------------------------------- destruction

TEST(SerializableDestruction, DeletingThroughTheRootReleasesEveryMember)
{
    // Long texts live on the heap; the sanitizer build reports any that deletion leaves.
    static bool derivedDestroyed = false;
    // A local class cannot use the function's automatic variables, so the flag its destructor sets
    // is static. The 64 characters are longer than the small buffer of the common string
    // implementations, which puts the text on the heap.
    struct Owner : Serializable {
        Owner() : Serializable(std::string(64, 'n')) {}
        ~Owner() override { derivedDestroyed = true; }
        std::string own_ = std::string(64, 'o');
    };
    // Held by a pointer to the root, so the deletion below reaches the derived destructor, and
    // with it own_, only because the root's destructor is virtual.
    Serializable* object = new Owner;
    const std::string longText(64, 'x');
    object->setOwner(longText);
    object->uid_ = longText;
    object->setSound(ObjectEvent::Opened, longText);
    object->cbVector_.emplace_back();
    object->cbVector_.back().object_ = longText;
    Step step(ST_SHOW, 1000);
    step.setStr(longText);
    step.addArg(1.0f);
    object->addStep(step);
    delete object;
    EXPECT_TRUE(derivedDestroyed);
}

} // namespace
} // namespace vantor
