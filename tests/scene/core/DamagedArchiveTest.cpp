#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Logger.h"
#include "scene/core/CoreFile.h"
#include "scene/core/EngineClasses.h"
#include "scene/core/LevelItems.h"
#include "scene/core/Snapshot.h"
#include "scene/core/TypeRegistration.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/InventoryPosition.h"
#include "scene/gui/UI.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/Dialog.h"
#include "scene/text/DialogManager.h"
#include "scene/text/Journal.h"
#include "scene/text/JournalPage.h"
#include "support/GzipBytes.h"
#include "support/LevelBytes.h"
#include "support/LogCapture.h"
#include "support/SmallLevel.h"
#include "support/SoundFolder.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

fs::path fixtures()
{
    const char* folder = std::getenv("VANTOR_TEST_FIXTURES");
    return folder != nullptr ? fs::path(folder) / "damaged" : fs::path();
}

using test::errorLineText;
using test::levelBytes;

class DamagedLevelTest : public test::SmallLevelTest {};

// Every damaged file found so far and a part of the reason it is refused for, so that a file
// refused by an earlier check (a damaged gzip layer, a changed header) before the one it was
// kept for shows.
struct DamagedFile {
    const char* path; // under the damaged files' folder
    const char* reason;
};

const DamagedFile DAMAGED_FILES[] = {
    {"level/abort-tiny-physics-scale.sav", "physScale_ is 1.83671e-38, outside 0.1 to 10000 pixels per metre"},
    {"level/bad-free-object-owned-twice.sav", "an object owned by a pointer read inside it"},
    {"level/leak-dialog-box-shown-but-not-on-panel.sav", "the dialog box shown is not on the panel"},
    {"level/leak-stray-object.sav", "object 0 was read as N6vantor5SceneE, not as N6vantor13DynamicObjectE"},
    {"level/oom-string-length.sav", "object 0 was read as N6vantor5SceneE, not as N6vantor8BlitableE"},
    {"level/oom-vector-count.sav", "a collection of 4223680 elements, but only 589 bytes are left"},
    {"level/segv-boost-load-pointer.sav", "stored with version 889192448, newer than 0"},
    {"level/segv-release-build.sav", "a bool stored as 255"},
    {"level/ub-invalid-bool.sav", "a bool stored as 255"},
    {"level/ub-pointer-to-wrong-type.sav", "class N6vantor12SceneManagerE stored with version 134217728"},
    {"level/ub-wrong-type-loads.sav",
     "object 57 was read as N6vantor13DynamicObjectE, not as N6vantor15AnimationObjectE"},
    {"level/use-after-free-button-image-owned-twice.sav", "an object owned by a second pointer"},
    // Offered as a level, a core file is refused at its first item (the core reader's own
    // reasons are CoreFileTest's).
    {"core/huge-string-length.dat", "a class's tracking flag stored as 170"},
    {"core/ub-effect-flow-one-bit.dat", "a class's tracking flag stored as 170"},
};

// Each damaged file, loaded during play: refused with an error line that names it and gives
// its reason, and the level that was running goes on as it was. A file kept among them must
// say here what it is refused for.
TEST_F(DamagedLevelTest, EveryDamagedFileIsRefusedForItsReasonAndTheRunningLevelGoesOn)
{
    std::set<std::string> listed;
    for (const DamagedFile& damaged : DAMAGED_FILES)
        listed.insert(damaged.path);
    for (const char* kind : {"level", "core"})
        for (const fs::directory_entry& entry : fs::directory_iterator(fixtures() / kind))
            EXPECT_EQ(listed.count(std::string(kind) + "/" + entry.path().filename().string()), 1u)
                << entry.path() << " is kept without the reason it is refused for";

    // The level as a load leaves it (a level built by hand holds state no file carries).
    test::TempDir dir;
    buildLevel();
    ASSERT_TRUE(compileLevel(dir.file("running.sav")));
    ASSERT_TRUE(loadLevel(dir.file("running.sav"), true, true));
    const std::string before = levelBytes();
    for (const DamagedFile& damaged : DAMAGED_FILES) {
        SCOPED_TRACE(damaged.path);
        const std::string file = (fixtures() / damaged.path).string();
        log_.take();
        EXPECT_FALSE(loadLevel(file, true, true));
        EXPECT_THAT(errorLineText(log_.take(), file), ::testing::HasSubstr(damaged.reason));
        EXPECT_EQ(levelBytes(), before);
        ASSERT_EQ(SceneManager::scenes_.size(), 1u);
        EXPECT_EQ(SceneManager::scenes_[0]->getName(), "room");
        ASSERT_NE(ObjectManager::objects_["key"], nullptr);
        EXPECT_EQ(ObjectManager::objects_["key"]->getName(), "key");
        ASSERT_EQ(ObjectManager::ruleset_.size(), 1u);
        EXPECT_EQ(LogicManager::instance().get("door.open"), "yes");
    }
}

// After a refused file the level can still be saved and a good file loaded.
TEST_F(DamagedLevelTest, GoodFileLoadsAfterARefusedOne)
{
    test::TempDir dir;
    buildLevel();
    const std::string good = dir.file("good.sav");
    ASSERT_TRUE(compileLevel(good));
    ASSERT_FALSE(loadLevel((fixtures() / "level" / "ub-wrong-type-loads.sav").string(), true, true));
    LogicManager::instance().set("door.open", "no");
    ASSERT_TRUE(loadLevel(good, false, false));
    EXPECT_EQ(LogicManager::instance().get("door.open"), "yes");
}

// One object in each container of owning pointers that the level's items read: the scene
// stack, a composite's children, the panel's fixed objects, items, slots and children, the
// hidden-object list's children, the journal's pages, the dialog persons and the dialogs.
// The object's name, which the file holds nowhere after the object's own name field, marks
// where a file is cut.
struct OwningContainerCase {
    const char* name;
    const char* object;
};

void PrintTo(const OwningContainerCase& c, std::ostream* out)
{
    *out << c.name;
}

template <class Object>
Object* named(const char* name)
{
    auto* object = new Object();
    object->setName(name);
    return object;
}

// On the small level, whose shelf takes the composite's child.
void fillEveryOwningContainer()
{
    SceneManager::scenes_.push_back(named<Scene>("in-scene-stack"));
    auto* shelf =
        dynamic_cast<CompositeObject*>(dynamic_cast<Scene&>(*SceneManager::scenes_.at(0)).findObject("shelf"));
    ASSERT_NE(shelf, nullptr);
    shelf->addObject(named<DynamicObject>("in-composite"), false);
    UI& panel = SceneManager::getUI();
    panel.addFixed(named<DynamicObject>("in-panel-fixed"), false);
    panel.inventory_.push_back(named<CollectObject>("in-panel-items"));
    panel.positions_.push_back(named<InventoryPosition>("in-panel-slots"));
    panel.addObject(named<DynamicObject>("in-panel-children"), false);
    SceneManager::getHidden().addObject(named<DynamicObject>("in-hidden-list"), false);
    SceneManager::getJournal().pages_.push_back(named<JournalPage>("in-journal-pages"));
    DialogManager::instance().addPerson(named<DialogPerson>("in-dialog-persons"));
    DialogManager::instance().addDialog(named<Dialog>("in-dialogs"));
}

// The snapshot at `whole` cut short right after the last place its archive holds the text,
// as a valid gzip file at `cut`.
void writeCutAfterLast(const std::string& whole, const std::string& text, const std::string& cut)
{
    const std::string archive = inflateSnapshotFile(whole);
    const std::size_t at = archive.rfind(text);
    ASSERT_NE(at, std::string::npos) << text;
    test::writeWholeFile(cut, test::gzipOf(archive.substr(0, at + text.size())));
}

class CutInsideAnOwningContainer : public DamagedLevelTest,
                                   public ::testing::WithParamInterface<OwningContainerCase> {};

// A file cut short inside an object that a container owns is refused like any damaged file,
// and the object read so far (with what it holds) is freed: the leak checker fails the run
// of the tests otherwise.
TEST_P(CutInsideAnOwningContainer, HalfReadObjectIsFreedAndTheRunningLevelGoesOn)
{
    test::TempDir dir;
    buildLevel();
    ASSERT_NO_FATAL_FAILURE(fillEveryOwningContainer());
    const std::string whole = dir.file("whole.sav");
    ASSERT_TRUE(compileLevel(whole));
    ASSERT_TRUE(loadLevel(whole, true, true));
    const std::string before = levelBytes();

    const std::string cut = dir.file("cut.sav");
    ASSERT_NO_FATAL_FAILURE(writeCutAfterLast(whole, GetParam().object, cut));
    log_.take();
    EXPECT_FALSE(loadLevel(cut, true, true));
    EXPECT_NE(errorLineText(log_.take(), cut), "");
    EXPECT_EQ(levelBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Containers, CutInsideAnOwningContainer,
                         ::testing::Values(OwningContainerCase{"SceneStack", "in-scene-stack"},
                                           OwningContainerCase{"CompositeChildren", "in-composite"},
                                           OwningContainerCase{"PanelFixedObjects", "in-panel-fixed"},
                                           OwningContainerCase{"PanelItems", "in-panel-items"},
                                           OwningContainerCase{"PanelSlots", "in-panel-slots"},
                                           OwningContainerCase{"PanelChildren", "in-panel-children"},
                                           OwningContainerCase{"HiddenListChildren", "in-hidden-list"},
                                           OwningContainerCase{"JournalPages", "in-journal-pages"},
                                           OwningContainerCase{"DialogPersons", "in-dialog-persons"},
                                           OwningContainerCase{"Dialogs", "in-dialogs"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file cut short inside one item of the level: the marker is something only that item
// holds, last in the file.
struct LevelItemCase {
    const char* item;
    const char* marker;
};

void PrintTo(const LevelItemCase& c, std::ostream* out)
{
    *out << c.item;
}

class CutInsideALevelItem : public DamagedLevelTest, public ::testing::WithParamInterface<LevelItemCase> {};

// While a file is read the running level waits aside, and it comes back as the very objects
// it held: what the scene stack, the registry, the panel, the cursor and the dialogs point
// to stays good, and so does what no file carries (this level was never read from a file).
TEST_P(CutInsideALevelItem, TheRunningLevelComesBackAsTheVeryObjects)
{
    test::TempDir dir;
    // The sound's sample is there for a file that is read past its sounds.
    const test::SoundFolder sounds;
    sounds.writeSample("in-sounds.wav", test::SoundFolder::tone(100));
    buildLevel();
    ASSERT_NO_FATAL_FAILURE(fillEveryOwningContainer());
    ObjectManager::objects_["in-registry"] = ObjectManager::objects_["key"];
    Sound& sound = SoundManager::instance().sounds_["in-sounds"];
    sound.name_ = "in-sounds.wav";
    sound.path_ = "/sounds/";
    LogicManager::instance().set("in-variables", "set");
    auto* ring = new CollectObject("ring");
    SceneManager::getUI().inventory_.push_back(ring);
    ASSERT_TRUE(Cursor::startDrag(ring));
    const std::string whole = dir.file("whole.sav");
    ASSERT_TRUE(compileLevel(whole));
    const std::string cut = dir.file("cut.sav");
    ASSERT_NO_FATAL_FAILURE(writeCutAfterLast(whole, GetParam().marker, cut));

    const std::string before = levelBytes();
    const std::vector<Serializable*> scenes = SceneManager::scenes_;
    Serializable* const key = ObjectManager::findObject("key");
    const UI* const panel = &SceneManager::getUI();
    const std::vector<CollectObject*> items = SceneManager::getUI().inventory_;
    const b2World* const world = SceneManager::getWorld();
    const Dialog* const dialog = DialogManager::instance().findDialog("in-dialogs");
    log_.take();
    EXPECT_FALSE(loadLevel(cut, true, true));
    EXPECT_NE(errorLineText(log_.take(), cut), "");
    EXPECT_EQ(levelBytes(), before);
    EXPECT_EQ(SceneManager::scenes_, scenes);
    EXPECT_EQ(ObjectManager::findObject("key"), key);
    EXPECT_EQ(ObjectManager::findObject("in-registry"), key);
    EXPECT_EQ(&SceneManager::getUI(), panel);
    EXPECT_EQ(SceneManager::getUI().inventory_, items);
    EXPECT_EQ(Cursor::getDragged(), ring);
    EXPECT_EQ(SceneManager::getWorld(), world);
    EXPECT_EQ(DialogManager::instance().findDialog("in-dialogs"), dialog);
    LogicManager::instance().unset("in-variables");
}

INSTANTIATE_TEST_SUITE_P(Items, CutInsideALevelItem,
                         ::testing::Values(LevelItemCase{"SceneManager", "in-scene-stack"},
                                           LevelItemCase{"ObjectManager", "in-registry"},
                                           LevelItemCase{"SoundManager", "in-sounds"},
                                           LevelItemCase{"LogicManager", "in-variables"},
                                           LevelItemCase{"DialogManager", "in-dialogs"}),
                         [](const auto& info) { return std::string(info.param.item); });

// The scene manager's settings, each field apart: a refused file that set them all puts
// back every one of them, those a snapshot holds and those it does not.
struct ScreenSettings {
    bool hiddenActive;
    bool journalActive;
    int debugLevel;
    int width;
    int height;
    bool inputsEnabled;
    bool controlsWalkEnabled;
    bool controlsZoomEnabled;
    float dimCoef;
    float dimCoefMin;
    float dimCoefMax;
    int dimDrawLevel;
    bool effectsEnabled;
    bool isStarted;
    int walkHintDelay;

    static ScreenSettings running()
    {
        return {SceneManager::hiddenActive_,
                SceneManager::journalActive_,
                SceneManager::debugLevel_,
                SceneManager::width_,
                SceneManager::height_,
                SceneManager::inputsEnabled_,
                SceneManager::controlsWalkEnabled_,
                SceneManager::controlsZoomEnabled_,
                SceneManager::dimCoef_,
                SceneManager::dimCoefMin_,
                SceneManager::dimCoefMax_,
                SceneManager::dimDrawLevel_,
                SceneManager::effectsEnabled_,
                SceneManager::isStarted_,
                SceneManager::walkHintDelay_};
    }
    void apply() const
    {
        SceneManager::hiddenActive_ = hiddenActive;
        SceneManager::journalActive_ = journalActive;
        SceneManager::debugLevel_ = debugLevel;
        SceneManager::width_ = width;
        SceneManager::height_ = height;
        SceneManager::inputsEnabled_ = inputsEnabled;
        SceneManager::controlsWalkEnabled_ = controlsWalkEnabled;
        SceneManager::controlsZoomEnabled_ = controlsZoomEnabled;
        SceneManager::dimCoef_ = dimCoef;
        SceneManager::dimCoefMin_ = dimCoefMin;
        SceneManager::dimCoefMax_ = dimCoefMax;
        SceneManager::dimDrawLevel_ = dimDrawLevel;
        SceneManager::effectsEnabled_ = effectsEnabled;
        SceneManager::isStarted_ = isStarted;
        SceneManager::walkHintDelay_ = walkHintDelay;
    }
};

TEST_F(DamagedLevelTest, ARefusedFileLeavesEverySettingOfTheScreensAsItWas)
{
    const ScreenSettings defaults = ScreenSettings::running();
    const ScreenSettings inFile{!defaults.hiddenActive,        !defaults.journalActive,
                                defaults.debugLevel + 1,       defaults.width + 2,
                                defaults.height + 3,           !defaults.inputsEnabled,
                                !defaults.controlsWalkEnabled, !defaults.controlsZoomEnabled,
                                defaults.dimCoef + 0.25f,      defaults.dimCoefMin + 0.125f,
                                defaults.dimCoefMax - 0.5f,    defaults.dimDrawLevel + 1,
                                !defaults.effectsEnabled,      !defaults.isStarted,
                                defaults.walkHintDelay + 4};
    const ScreenSettings running{defaults.hiddenActive,        defaults.journalActive,
                                 defaults.debugLevel + 5,      defaults.width + 6,
                                 defaults.height + 7,          defaults.inputsEnabled,
                                 defaults.controlsWalkEnabled, defaults.controlsZoomEnabled,
                                 defaults.dimCoef + 0.5f,      defaults.dimCoefMin + 0.0625f,
                                 defaults.dimCoefMax - 0.25f,  defaults.dimDrawLevel + 2,
                                 defaults.effectsEnabled,      defaults.isStarted,
                                 defaults.walkHintDelay + 8};
    test::TempDir dir;
    buildLevel();
    ObjectManager::objects_["in-registry"] = ObjectManager::objects_["key"];
    inFile.apply();
    const std::string whole = dir.file("whole.sav");
    ASSERT_TRUE(compileLevel(whole));
    const std::string cut = dir.file("cut.sav");
    ASSERT_NO_FATAL_FAILURE(writeCutAfterLast(whole, "in-registry", cut));
    running.apply();

    EXPECT_FALSE(loadLevel(cut, true, true));
    const ScreenSettings after = ScreenSettings::running();
    EXPECT_EQ(after.hiddenActive, running.hiddenActive);
    EXPECT_EQ(after.journalActive, running.journalActive);
    EXPECT_EQ(after.debugLevel, running.debugLevel);
    EXPECT_EQ(after.width, running.width);
    EXPECT_EQ(after.height, running.height);
    EXPECT_EQ(after.inputsEnabled, running.inputsEnabled);
    EXPECT_EQ(after.controlsWalkEnabled, running.controlsWalkEnabled);
    EXPECT_EQ(after.controlsZoomEnabled, running.controlsZoomEnabled);
    EXPECT_EQ(after.dimCoef, running.dimCoef);
    EXPECT_EQ(after.dimCoefMin, running.dimCoefMin);
    EXPECT_EQ(after.dimCoefMax, running.dimCoefMax);
    EXPECT_EQ(after.dimDrawLevel, running.dimDrawLevel);
    EXPECT_EQ(after.effectsEnabled, running.effectsEnabled);
    EXPECT_EQ(after.isStarted, running.isStarted);
    EXPECT_EQ(after.walkHintDelay, running.walkHintDelay);
    defaults.apply();
}

// At start-up there is no level to go back to: the damaged first level and core file end
// the process as before, without a crash.
TEST_F(DamagedLevelTest, DamagedFilesAtStartUpEndWithCode42)
{
    test::TempDir dir;
    fs::copy_file(fixtures() / "level" / "ub-wrong-type-loads.sav", dir.file("intro.dat"));
    EXPECT_EXIT(loadLevelFileOrExit(dir.file("intro"), "dat"), ::testing::ExitedWithCode(42), "");

    fs::copy_file(fixtures() / "core" / "huge-string-length.dat", dir.file(CORE_FILE_NAME));
    EXPECT_EXIT(
        {
            fs::current_path(dir.path());
            loadCore();
        },
        ::testing::ExitedWithCode(42), "");
}

// --- the archive's own checks, each on a small archive damaged by hand ---

std::string headerBytes()
{
    std::ostringstream bytes;
    {
        boost::archive::binary_oarchive archive(bytes, 0);
        registerTypes(archive);
    }
    return bytes.str();
}

// Objects read through pointers in a case; released whatever happened.
struct ReadObjects {
    std::vector<Serializable*> read;
    ~ReadObjects()
    {
        std::set<Serializable*> distinct(read.begin(), read.end());
        for (Serializable* object : distinct)
            delete object;
    }
};

struct ArchiveDamage {
    const char* name;
    std::function<void(boost::archive::binary_oarchive&)> write;
    std::function<void(SnapshotIArchive&, ReadObjects&)> read;
    std::function<void(std::string& bytes, std::size_t header)> damage;
    const char* reason; // part of the error text
};

void putAt(std::string& bytes, std::size_t at, const void* value, std::size_t size)
{
    ASSERT_LE(at + size, bytes.size());
    std::memcpy(bytes.data() + at, value, size);
}

template <class T>
void putValue(std::string& bytes, std::size_t at, T value)
{
    putAt(bytes, at, &value, sizeof value);
}

std::int16_t classIdOf(const Serializable* object)
{
    const std::size_t header = headerBytes().size();
    std::ostringstream bytes;
    {
        boost::archive::binary_oarchive archive(bytes, 0);
        registerTypes(archive);
        archive << object;
    }
    std::int16_t id = -1;
    std::memcpy(&id, bytes.str().data() + header, sizeof id);
    return id;
}

TEST(SnapshotIArchiveTest, RefusesWhatTheWriterNeverProduces)
{
    DynamicObject key;
    key.setName("key");
    Scene room;
    room.setName("room");
    const Serializable* keyPointer = &key;
    const Serializable* roomPointer = &room;
    // The key, the room, then the key again: the last six bytes are the back-reference's
    // class id and object id.
    const auto writeShared = [&](boost::archive::binary_oarchive& out) {
        out << keyPointer << roomPointer << keyPointer;
    };
    const auto readThree = [](SnapshotIArchive& in, ReadObjects& objects) {
        for (int i = 0; i < 3; ++i) {
            Serializable* object = nullptr;
            in >> object;
            objects.read.push_back(object);
        }
    };

    const std::vector<ArchiveDamage> cases = {
        {"bool other than 0 or 1", [](auto& out) { out << true; },
         [](auto& in, auto&) {
             bool flag = false;
             in >> flag;
         },
         [](std::string& b, std::size_t) { b.back() = 2; }, "bool stored as 2"},
        {"string longer than the file", [](auto& out) { out << std::string("hello"); },
         [](auto& in, auto&) {
             std::string text;
             in >> text;
         },
         [](std::string& b, std::size_t h) { putValue<std::uint64_t>(b, h, std::uint64_t{1} << 40); },
         "a string of 1099511627776 bytes"},
        {"collection larger than the file", [](auto& out) { out << std::vector<std::string>{"a", "b"}; },
         [](auto& in, auto&) {
             std::vector<std::string> texts;
             in >> texts;
         },
         [](std::string& b, std::size_t h) {
             // The count follows the collection's class preamble: the first 64-bit 2.
             const std::size_t at = b.find(std::string("\x02\0\0\0\0\0\0\0", 8), h);
             ASSERT_NE(at, std::string::npos);
             putValue<std::uint64_t>(b, at, std::uint64_t{1} << 33);
         },
         "a collection of 8589934592 elements"},
        // Within the bytes left, but their objects would take far more memory than those bytes
        // hold: the count is refused before any is made.
        {"objects needing more memory than the file holds",
         [](auto& out) { out << std::vector<HiddenItem>(2) << std::string(100000, 'x'); },
         [](auto& in, auto&) {
             std::vector<HiddenItem> items;
             std::string rest;
             in >> items >> rest;
         },
         [](std::string& b, std::size_t h) {
             const std::size_t at = b.find(std::string("\x02\0\0\0\0\0\0\0", 8), h);
             ASSERT_NE(at, std::string::npos);
             putValue<std::uint64_t>(b, at, 50000);
         },
         "a vector of 50000 objects"},
        {"class id beyond those read so far", writeShared, readThree,
         [](std::string& b, std::size_t h) { putValue<std::int16_t>(b, h, REGISTERED_CLASS_COUNT + 3); },
         "class id"},
        {"negative class id", writeShared, readThree,
         [](std::string& b, std::size_t h) { putValue<std::int16_t>(b, h, -7); }, "class id -7"},
        {"tracking flag other than 0 or 1", writeShared, readThree,
         [](std::string& b, std::size_t h) { b[h + 2] = 9; }, "tracking flag stored as 9"},
        {"object id beyond those read so far", writeShared, readThree,
         [](std::string& b, std::size_t) { putValue<std::uint32_t>(b, b.size() - 4, 100000); },
         "object id 100000"},
        {"object read back as another class", writeShared, readThree,
         [&](std::string& b, std::size_t) { putValue<std::int16_t>(b, b.size() - 6, classIdOf(&room)); },
         "was read as"},
        {"object stored through a pointer of an unrelated class",
         [&](auto& out) { out << keyPointer; },
         [](auto& in, auto&) {
             Scene* scene = nullptr;
             try {
                 in >> scene;
             } catch (...) {
                 delete scene;
                 throw;
             }
             delete scene;
         },
         [](std::string&, std::size_t) {}, "stored through a pointer to"},
    };

    const std::size_t header = headerBytes().size();
    for (const ArchiveDamage& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream written;
        {
            boost::archive::binary_oarchive out(written, 0);
            registerTypes(out);
            c.write(out);
        }
        std::string bytes = written.str();
        c.damage(bytes, header);

        ReadObjects objects;
        try {
            SnapshotIArchive in(bytes, 0);
            registerTypes(in);
            c.read(in, objects);
            ADD_FAILURE() << "read without an error";
        } catch (const SnapshotError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// The same archives undamaged read back (the checks refuse nothing the writer produces).
TEST(SnapshotIArchiveTest, ReadsWhatTheWriterProduces)
{
    DynamicObject key;
    key.setName("key");
    Scene room;
    room.setName("room");
    const Serializable* keyPointer = &key;
    const Serializable* roomPointer = &room;
    std::ostringstream written;
    {
        boost::archive::binary_oarchive out(written, 0);
        registerTypes(out);
        out << true << std::string("hello") << std::vector<std::string>{"a", "b"};
        // Objects by value, last in the file: as little left as they take.
        std::vector<HiddenItem> items(3);
        items[2].name_ = "ring";
        out << keyPointer << roomPointer << keyPointer << items;
    }
    const std::string bytes = written.str();
    SnapshotIArchive in(bytes, 0);
    registerTypes(in);
    bool flag = false;
    std::string text;
    std::vector<std::string> texts;
    in >> flag >> text >> texts;
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
    ReadObjects objects;
    for (int i = 0; i < 3; ++i) {
        Serializable* object = nullptr;
        in >> object;
        objects.read.push_back(object);
    }
    ASSERT_NE(objects.read[0], nullptr);
    EXPECT_EQ(objects.read[0]->getName(), "key");
    EXPECT_EQ(objects.read[1]->getName(), "room");
    EXPECT_EQ(objects.read[2], objects.read[0]);
    std::vector<HiddenItem> items;
    in >> items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].name_, "ring");
    EXPECT_EQ(in.bytesLeft(), 0u);
}

// A holder with one pointer that does not own and one that does, as the engine's classes
// store "belongs to" links beside the objects they own.
struct Links {
    Serializable* reference = nullptr;
    Serializable* owner = nullptr;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        serializeReferences(ar, "reference", reference);
        ar& boost::serialization::make_nvp("owner", owner);
    }
};

// The links as the engine's writer stores them.
std::string linkBytes(const Links& links)
{
    std::ostringstream out;
    {
        boost::archive::binary_oarchive archive(out, 0);
        registerTypes(archive);
        archive << links;
    }
    return out.str();
}

struct StrayCase {
    const char* name;
    bool ownerTakesIt;      // the owning pointer refers to the object too
    bool cutBeforeOwner;    // the bytes end before the owning pointer
    std::size_t unclaimed;  // strays after the read
};

class StrayObjects : public ::testing::TestWithParam<StrayCase> {};

// An object first met through a pointer that does not own it belongs to the owning pointer
// that takes it later; when none does (a damaged or cut file), the archive frees it, once.
TEST_P(StrayObjects, ObjectsNoOwnerTookAreFreedOnce)
{
    const StrayCase& c = GetParam();
    DynamicObject key;
    key.setName("key");
    std::string bytes = linkBytes(Links{&key, c.ownerTakesIt ? &key : nullptr});
    if (c.cutBeforeOwner)
        bytes.resize(bytes.size() - 2); // the owning pointer's class id

    Links read;
    {
        SnapshotIArchive in(bytes, 0);
        registerTypes(in);
        if (c.cutBeforeOwner)
            EXPECT_ANY_THROW(in >> read);
        else
            in >> read;
        ASSERT_NE(read.reference, nullptr);
        EXPECT_EQ(read.reference->getName(), "key");
        EXPECT_EQ(in.unclaimedCount(), c.unclaimed);
        if (c.ownerTakesIt) {
            EXPECT_EQ(read.owner, read.reference);
            in.deleteUnclaimed();
            EXPECT_EQ(read.reference->getName(), "key") << "an owned object is not the archive's to free";
            delete read.owner;
        } else {
            in.deleteUnclaimed(); // the leak check fails the test if the stray is kept
            EXPECT_EQ(in.unclaimedCount(), 0u);
            in.deleteUnclaimed(); // and a second call frees nothing twice
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StrayObjects,
                         ::testing::Values(StrayCase{"OwnerTakesIt", true, false, 0},
                                           StrayCase{"NoOwnerInTheFile", false, false, 1},
                                           StrayCase{"FileCutBeforeTheOwner", false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// An object that ends before the strays are freed (its level was cleared) is not freed again.
TEST(StrayObjectsTest, ObjectDeletedMeanwhileIsNotFreedAgain)
{
    DynamicObject key;
    const std::string bytes = linkBytes(Links{&key, nullptr});
    SnapshotIArchive in(bytes, 0);
    registerTypes(in);
    Links read;
    in >> read;
    ASSERT_EQ(in.unclaimedCount(), 1u);
    delete read.reference;
    EXPECT_EQ(in.unclaimedCount(), 0u);
    in.deleteUnclaimed();
}

} // namespace
} // namespace vantor
