#pragma once

// The table of stored numbers: each number a class persists, tried at the extremes of its type
// in a small level that is written, read back as CONTINUE reads a save, and played for a few
// frames with the pointer over the object and a click on it. A row passes when the read
// refuses the file with a message naming the number, or when the frames reach the object's
// update and draw (no sanitizer report, no hang); the sanitizers and the entry's time limit
// catch the rest.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/StaticObject.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "support/CaseNames.h"
#include "support/LogCapture.h"
#include "support/MouseEvents.h"
#include "support/ProgramEnded.h"
#include "support/TempDir.h"
#include "support/TestFont.h"
#include "support/TextureFolder.h"

namespace vantor::test {

// ------------------------------------------------------------------ the values tried

// The values a number of type T is tried at, each with a word for it: for integers 0, -1,
// 2^16, 2^30 and the type's own limits (those that fit it); for floating point numbers 0, -1,
// NaN, both infinities, ±1e30, ±FLT_MAX, the type's own largest and the smallest positive.
template <class T>
std::vector<std::pair<std::string, T>> extremesOf()
{
    using Limits = std::numeric_limits<T>;
    std::vector<std::pair<std::string, T>> values;
    const auto add = [&values](const char* label, long double value) {
        const T cast = static_cast<T>(value);
        for (const auto& [_, had] : values)
            if (std::memcmp(&had, &cast, sizeof cast) == 0)
                return;
        values.emplace_back(label, cast);
    };
    if constexpr (std::is_floating_point_v<T>) {
        add("zero", 0.0L);
        add("minus one", -1.0L);
        values.emplace_back("NaN", Limits::quiet_NaN());
        values.emplace_back("infinity", Limits::infinity());
        values.emplace_back("minus infinity", -Limits::infinity());
        add("1e30", 1e30L);
        add("minus 1e30", -1e30L);
        add("FLT_MAX", FLT_MAX);
        add("minus FLT_MAX", -FLT_MAX);
        add("largest", Limits::max());
        add("lowest", Limits::lowest());
        values.emplace_back("smallest positive", Limits::denorm_min());
    } else {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "a stored number");
        add("zero", 0.0L);
        if constexpr (Limits::is_signed)
            add("minus one", -1.0L);
        if (Limits::max() > 65536)
            add("2 to the 16", 65536.0L);
        if (Limits::max() > (1LL << 30))
            add("2 to the 30", static_cast<long double>(1LL << 30));
        add("largest", static_cast<long double>(Limits::max()));
        add("lowest", static_cast<long double>(Limits::lowest()));
    }
    return values;
}

// What a row expects of the read: either outcome (the extremes of a type, where what matters is
// that nothing overflows, hangs or costs more than its bound), or one of them (values either
// side of a number's bound).
enum class Expect { Either, Refused, Played };

// One value a stored number is tried at, what is expected of it, and how it is given to the
// object (or to what the number belongs to).
struct TriedValue {
    std::string label;
    Expect expect;
    std::function<void(Serializable*)> set;
};

// A value tried besides the extremes, with what is expected of it.
struct BoundValue {
    std::string label;
    long double value;
    Expect expect;
};

// One stored number: its name ("Class::member_", or a part of one: "Class::member_.x_"), the word
// a refusal names it by (the member's name), and its values.
struct StoredNumber {
    std::string name;
    std::string named;
    std::vector<TriedValue> values;
};

// The word a refusal of the number names: the member's own name, without the class nor the part.
inline std::string memberWord(const std::string& name)
{
    const std::size_t member = name.rfind("::");
    std::string word = member == std::string::npos ? name : name.substr(member + 2);
    return word.substr(0, word.find('.'));
}

// A number reached through `at` (a reference to it, given the object the row builds; null for
// numbers of a manager), tried at every extreme of its type and at the values given besides. An
// enumeration is tried at those of its stored integer.
template <class At>
StoredNumber storedNumber(std::string name, At at, const std::vector<BoundValue>& besides = {})
{
    using T = std::remove_cvref_t<decltype(at(static_cast<Serializable*>(nullptr)))>;
    using Stored = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    StoredNumber number{name, memberWord(name), {}};
    const auto add = [&number, at](const std::string& label, Stored value, Expect expect) {
        number.values.push_back({label, expect, [at, value](Serializable* object) {
                                     at(object) = static_cast<T>(value);
                                 }});
    };
    for (const auto& [label, value] : extremesOf<Stored>())
        add(label, value, Expect::Either);
    for (const BoundValue& value : besides)
        add(value.label, static_cast<Stored>(value.value), value.expect);
    return number;
}

// A member of the row's object, as `Class::member` (a part of it too: `position_.x_`), with the
// values tried besides its extremes, if any: `{"the bound", 256, Expect::Played}, ...`.
#define VANTOR_NUMBER(Class, member, ...)                                                                        \
    ::vantor::test::storedNumber(                                                                                \
        #Class "::" #member,                                                                                     \
        [](::vantor::Serializable* object) -> auto& { return dynamic_cast<Class&>(*object).member; },            \
        {__VA_ARGS__})

// ------------------------------------------------------------------ the classes

// A class whose numbers are tried: `build` makes, on the empty level whose room is given, one
// object of the class in the state where its numbers are used (a door opening, a button held, a
// talk shown) and returns it, registered under a name of its own (null when the numbers belong
// to a manager); `afterRead`, when given, does what the player does before the frames (opens
// the close-up the object lies in).
struct StoredClass {
    std::string name;
    std::function<Serializable*(Scene& room)> build;
    std::vector<StoredNumber> numbers;
    std::function<void(Serializable* object)> afterRead;
};

// One row: a class, one of its numbers and one value.
struct StoredRow {
    const StoredClass* owner;
    const StoredNumber* number;
    const TriedValue* value;
};

inline std::string nameOf(const StoredRow& row)
{
    if (row.number == nullptr)
        return caseName(row.owner->name);
    return caseName(row.number->name, row.value->label);
}

inline void PrintTo(const StoredRow& row, std::ostream* out)
{
    *out << nameOf(row);
}

// The cases of a table, one per class (its number and value left null): each plays every row
// of its class in turn. The classes must outlive the cases (a static table). One case per row
// would register thousands of tests, which every run of the test program pays for.
inline std::vector<StoredRow> rowsOf(const std::vector<StoredClass>& classes)
{
    std::vector<StoredRow> rows;
    for (const StoredClass& owner : classes)
        rows.push_back({&owner, nullptr, nullptr});
    return rows;
}

// ------------------------------------------------------------------ the play

// Stands beside the object in the list that holds it and notes the frames in which it was
// updated and drawn while the object stood next to it, visible: the list's loop then went
// through the object itself. Never hit.
class ReachProbe : public StaticObject {
public:
    ReachProbe(const std::vector<Serializable*>& holder, Serializable* watched, std::int32_t type)
        : Serializable("reach probe"), holder_(holder), watched_(watched)
    {
        name_ = "reach probe";
        type_ = type;
        setFlags(FLAG_VISIBLE | FLAG_ENABLED);
        clearFlags(FLAG_SENSITIVE);
    }
    bool update(int) override
    {
        updated_ += besideTheObject() ? 1 : 0;
        return true;
    }
    bool draw(const SDL_Rect*) override
    {
        drawn_ += besideTheObject() ? 1 : 0;
        return true;
    }
    bool isInside(int, int) const override { return false; }

    int updated_ = 0;
    int drawn_ = 0;

private:
    bool besideTheObject() const
    {
        const auto self = std::find(holder_.begin(), holder_.end(), this);
        if (self == holder_.end())
            return false;
        const bool before = self != holder_.begin() && *std::prev(self) == watched_;
        const bool after = std::next(self) != holder_.end() && *std::next(self) == watched_;
        // The object is alive while the list holds it.
        return (before || after) && watched_->isVisible();
    }

    const std::vector<Serializable*>& holder_;
    Serializable* watched_;
};

// The list that holds the object, searched through the screens and the panel: a composite's
// children or the panel's fixed objects; null when none does.
inline std::vector<Serializable*>* listHolding(const Serializable* object)
{
    std::vector<CompositeObject*> open{&SceneManager::getUI()};
    for (Serializable* entry : SceneManager::scenes_)
        if (auto* composite = dynamic_cast<CompositeObject*>(entry))
            open.push_back(composite);
    UI& panel = SceneManager::getUI();
    if (std::find(panel.fixed_.begin(), panel.fixed_.end(), object) != panel.fixed_.end())
        return &panel.fixed_;
    while (!open.empty()) {
        CompositeObject* composite = open.back();
        open.pop_back();
        if (std::find(composite->objects_.begin(), composite->objects_.end(), object) != composite->objects_.end())
            return &composite->objects_;
        for (Serializable* child : composite->objects_)
            if (auto* inner = dynamic_cast<CompositeObject*>(child))
                open.push_back(inner);
    }
    return nullptr;
}

// The fixture of a table: an empty level before and after each row, the frames drawn by the
// renderer that draws nothing with its device ready (so that every draw of the game is reached),
// the pictures of the row under "/textures/", and the program's fatal endings thrown.
class StoredNumberTest : public ::testing::TestWithParam<StoredRow> {
public:
    // The picture every row may give its objects, and the hit mask a clickable may use: a
    // ring of solid pixels round a clear middle.
    static constexpr const char* PICTURE = "stored_picture.png";
    static constexpr const char* MASK = "stored_mask.png";
    static constexpr int FRAMES = 6;
    static constexpr int FRAME_MS = 20;

protected:
    void SetUp() override
    {
        TestImage picture(8, 8, Rgba{200, 150, 100, 255});
        textures_.writePng(PICTURE, picture);
        TestImage mask(6, 6, Rgba{255, 255, 255, 255});
        for (int y = 2; y < 4; ++y)
            for (int x = 2; x < 4; ++x)
                mask.at(x, y) = Rgba{0, 0, 0, 0};
        textures_.writePng(MASK, mask);
        platform::setExitHandler(&endByThrowing);
        SceneManager::instance();
        // The panel writes its task lines in the current font, as the game's core file gives one.
        TestFonts::add("plain", 10, 4, {});
    }
    void TearDown() override
    {
        emptyLevel();
        ImageManager::freeSurfaces();
        platform::setExitHandler(nullptr);
        // The logger keeps errors only again, as it does in the game: the next table's capture
        // would otherwise walk every record this one's rows wrote.
        Logger::instance().setListThreshold(LEVEL_ERROR);
    }

    // Plays every row of the case's class (or the one row the case names), each from an empty
    // level; a row that fails says which it is. `afterEach`, when given, checks what a row left
    // before the next one empties the level.
    void playRow(const StoredRow& row, const std::function<void()>& afterEach = {})
    {
        const auto play = [&](const StoredRow& one) {
            SCOPED_TRACE(nameOf(one));
            playOne(one);
            if (afterEach)
                afterEach();
            emptyLevel();
            ImageManager::freeSurfaces();
        };
        if (row.number != nullptr) {
            play(row);
            return;
        }
        for (const StoredNumber& number : row.owner->numbers)
            for (const TriedValue& value : number.values)
                play(StoredRow{row.owner, &number, &value});
    }

private:
    // Builds the row's level, gives the number its value, writes the level, reads it back as
    // CONTINUE does and plays it; the expectations of the row follow.
    void playOne(const StoredRow& row)
    {
        getRenderer().setDeviceState(DEVICE_READY);
        // The rules and steps of the first frame see a frame's length, whichever row runs first.
        setFrameTime(FRAME_MS);
        initView(Vector4d(512.0, 384.0, 1024.0, 768.0));
        resetView();
        emptyLevel();
        drainEvents();

        auto* room = new Scene();
        room->setName("room");
        room->setType(scene_types::OT_SCENE);
        room->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        SceneManager::scenes_.push_back(room);
        SceneManager::setStarted(true);
        Serializable* object = row.owner->build(*room);
        const std::string objectName = object != nullptr ? object->getName() : std::string();
        row.value->set(object);

        const std::string path = dir_.file("stored.sav");
        ASSERT_TRUE(compileLevel(path)) << "the level with the value is written";
        emptyLevel();
        log_.take();

        bool read = false;
        try {
            read = loadLevel(path, true, true);
        } catch (const ProgramEnded& ended) {
            FAIL() << "the read ended the program (" << ended.status << "); the log's last lines:\n" << lastLines();
        }
        if (!read) {
            EXPECT_NE(row.value->expect, Expect::Played) << "the read takes the value";
            expectRefusalNaming(row.number->named);
            return;
        }
        EXPECT_NE(row.value->expect, Expect::Refused) << "the read refuses the value";
        Serializable* back = nullptr;
        if (!objectName.empty()) {
            back = ObjectManager::findObject(objectName);
            ASSERT_NE(back, nullptr) << "the object read back is registered as \"" << objectName << "\"";
        }
        try {
            if (row.owner->afterRead)
                row.owner->afterRead(back);
            playWithThePointerOn(back);
        } catch (const ProgramEnded& ended) {
            FAIL() << "the frames ended the program (" << ended.status << "); the log's last lines:\n" << lastLines();
        }
    }

    static void emptyLevel()
    {
        clearLevel();
        ObjectManager::clear();
        Cursor::clear();
        SceneManager::setStarted(false);
    }

    static void drainEvents()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
    }

    // One frame as the frame loop plays it, drawn.
    static void frame()
    {
        ObjectManager::resetProcessed();
        ObjectManager::processEvents(true);
        SceneManager::pollEvents();
        SceneManager::update(FRAME_MS);
        ObjectManager::processEvents(false);
        SceneManager::draw();
        processQueuedRulesOnly();
    }

    // A point on the screen at the object's centre, or the screen's middle.
    static std::pair<int, int> pointOn(const Serializable* object)
    {
        const int width = SceneManager::getWidth() > 2 ? SceneManager::getWidth() : 1024;
        const int height = SceneManager::getHeight() > 2 ? SceneManager::getHeight() : 768;
        if (object == nullptr)
            return {width / 2, height / 2};
        const SDL_Rect rect = object->getRect();
        const int x = rect.x + rect.w / 2;
        const int y = rect.y + rect.h / 2;
        return {std::clamp(x, 1, width - 2), std::clamp(y, 1, height - 2)};
    }

    // The frames: the pointer moves onto the object, the button goes down and up on it, with
    // frames between, each drawn. The object's update and draw must be reached in them.
    void playWithThePointerOn(Serializable* object)
    {
        std::vector<Serializable*>* holder = object != nullptr ? listHolding(object) : nullptr;
        std::vector<Serializable*>* probed = holder;
        Serializable* watched = object;
        if (probed == nullptr) {
            // What the numbers belong to is not drawn by itself: the frames must reach the room.
            auto* room = dynamic_cast<CompositeObject*>(SceneManager::getScene("room"));
            ASSERT_NE(room, nullptr) << "the room is read back";
            probed = &room->objects_;
            watched = new StaticObject();
            watched->setName("stand-in");
            watched->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
            room->addObject(watched, false);
        }
        const auto at = std::find(probed->begin(), probed->end(), watched);
        ASSERT_NE(at, probed->end());
        const std::int32_t type = watched->getType();
        const std::size_t index = static_cast<std::size_t>(at - probed->begin());
        // The list owns them from here, and the level's clear deletes them.
        auto* after = new ReachProbe(*probed, watched, type);
        probed->insert(probed->begin() + static_cast<std::ptrdiff_t>(index) + 1, after);
        auto* before = new ReachProbe(*probed, watched, type);
        probed->insert(probed->begin() + static_cast<std::ptrdiff_t>(index), before);

        const auto [x, y] = pointOn(object);
        SDL_Event motion = mouseMotion(x, y);
        SDL_PushEvent(&motion);
        frame();
        frame();
        SDL_Event down = mouseButton(x, y, true);
        SDL_PushEvent(&down);
        frame();
        SDL_Event up = mouseButton(x, y, false);
        SDL_PushEvent(&up);
        for (int i = 0; i < FRAMES; ++i)
            frame();

        // Whichever side of the object each list's loop reaches it from.
        EXPECT_GT(before->updated_ + after->updated_, 0) << "the frames reached the object's update";
        EXPECT_GT(before->drawn_ + after->drawn_, 0) << "the frames reached the object's draw";
    }

    std::string lastLines()
    {
        const std::vector<std::string> texts = log_.takeTexts();
        std::string last;
        for (std::size_t i = texts.size() > 8 ? texts.size() - 8 : 0; i < texts.size(); ++i)
            last += texts[i] + "\n";
        return last;
    }

    void expectRefusalNaming(const std::string& word)
    {
        bool named = false;
        std::string errors;
        for (const std::string& text : log_.takeTexts()) {
            if (text.find("ERROR") == std::string::npos)
                continue;
            errors += text + "\n";
            named = named || text.find(word) != std::string::npos;
        }
        EXPECT_TRUE(named) << "a refusal names \"" << word << "\"; the errors logged:\n" << errors;
    }

    TextureFolder textures_;
    TestFonts fonts_;
    TempDir dir_;
    LogCapture log_;
};

} // namespace vantor::test
