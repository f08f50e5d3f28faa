#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include "scene/core/LevelItems.h"
#include "scene/core/Snapshot.h"
#include "scene/core/TypeRegistration.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Button.h"
#include "scene/gui/CheckBox.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/SnapshotIArchive.h"
#include "scene/object/EffectObject.h"
#include "scene/puzzles/LockPanel.h"
#include "scene/puzzles/PuzzleCollector.h"
#include "scene/puzzles/PuzzlePhysicMaze.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/Dialog.h"
#include "scene/text/DialogManager.h"
#include "support/GzipBytes.h"
#include "support/LevelBytes.h"
#include "support/SmallLevel.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

using test::errorLineNaming;
using test::levelBytes;

template <class Object>
Object* named(const char* name)
{
    auto* object = new Object();
    object->setName(name);
    return object;
}

Scene& room()
{
    return dynamic_cast<Scene&>(*SceneManager::scenes_.at(0));
}

// Files with one fault each, read during play: refused with an error line that names the
// file and the reason, and the level that was running goes on as it was.
class DamagedOwnersTest : public test::SmallLevelTest {
protected:
    void expectRefused(const std::string& path, const std::string& reason)
    {
        clearLevel();
        buildLevel();
        const std::string running = dir_.file("running.sav");
        ASSERT_TRUE(compileLevel(running));
        ASSERT_TRUE(loadLevel(running, true, true));
        const std::string before = levelBytes();
        log_.take();
        EXPECT_FALSE(loadLevel(path, true, true));
        EXPECT_TRUE(errorLineNaming(log_.take(), path, reason));
        EXPECT_EQ(levelBytes(), before);
    }

    test::TempDir dir_;
};

// One kind of owner: a holder whose pointer deletes what it points to. `hold` makes the
// holder hold `held` and returns it for the room (null: the holder is no scene object, read
// after the screens); `letGo` takes the pointer back, so that the level built in memory can
// be cleared.
struct OwnerCase {
    const char* name;
    bool inTheRoom;
    Serializable* (*makeHeld)(const char* name);
    std::function<Serializable*(Serializable* held)> hold;
    std::function<void(Serializable* holder)> letGo;
};

void PrintTo(const OwnerCase& c, std::ostream* out)
{
    *out << c.name;
}

Serializable* picture(const char* name)
{
    return named<DynamicObject>(name);
}

Serializable* dialogBox(const char* name)
{
    return named<Dialog>(name);
}

template <class Holder, class Pointer>
OwnerCase pointerCase(const char* name, Pointer Holder::*field)
{
    return OwnerCase{name, true, &picture,
                     [field](Serializable* held) {
                         auto* holder = named<Holder>("holder");
                         holder->*field = dynamic_cast<Pointer>(held);
                         return static_cast<Serializable*>(holder);
                     },
                     [field](Serializable* holder) { dynamic_cast<Holder&>(*holder).*field = nullptr; }};
}

const std::vector<OwnerCase>& ownerCases()
{
    static const std::vector<OwnerCase> cases = {
        pointerCase("ButtonImage", &Button::hoveredImage_),
        pointerCase("CheckBoxImage", &CheckBox::onImage_),
        pointerCase("MazeBall", &PuzzlePhysicMaze::actor_),
        pointerCase("CollectorLyingItem", &PuzzleCollector::srcItem_),
        pointerCase("CollectorCarriedItem", &PuzzleCollector::item_),
        pointerCase("EffectMask", &EffectObject::mask_),
        pointerCase("ItemDragImage", &CollectObject::dragImage_),
        {"AnimationFrames", true, &picture,
         [](Serializable* held) {
             auto* holder = named<DynamicObject>("holder");
             holder->frames_.push_back(dynamic_cast<Blitable*>(held));
             return static_cast<Serializable*>(holder);
         },
         [](Serializable* holder) { dynamic_cast<Blitable&>(*holder).frames_.clear(); }},
        {"CompositeChildren", true, &picture,
         [](Serializable* held) {
             auto* holder = named<CompositeObject>("holder");
             holder->addObject(held, false);
             return static_cast<Serializable*>(holder);
         },
         [](Serializable* holder) { dynamic_cast<CompositeObject&>(*holder).objects_.clear(); }},
        {"PanelFixedObjects", false, &picture,
         [](Serializable* held) {
             SceneManager::getUI().addFixed(held, false);
             return nullptr;
         },
         [](Serializable*) { SceneManager::getUI().fixed_.clear(); }},
        {"DialogBoxes", false, &dialogBox,
         [](Serializable* held) {
             DialogManager::instance().dialogs_["holder"] = dynamic_cast<Dialog*>(held);
             return nullptr;
         },
         [](Serializable*) { DialogManager::instance().dialogs_.clear(); }},
    };
    return cases;
}

class TwoOwners : public DamagedOwnersTest, public ::testing::WithParamInterface<OwnerCase> {
protected:
    // The small level with the held object among the room's children and the holder put
    // before or after it, holding the held object itself or one of its own.
    std::string write(bool shared, bool holderFirst)
    {
        const OwnerCase& c = GetParam();
        clearLevel();
        buildLevel();
        Serializable* held = c.makeHeld("held");
        Serializable* holder = c.hold(shared ? held : c.makeHeld("own"));
        if (holder != nullptr && holderFirst)
            room().addObject(holder, false);
        room().addObject(held, false);
        if (holder != nullptr && !holderFirst)
            room().addObject(holder, false);
        const std::string path =
            dir_.file(std::string(shared ? "shared" : "own") + (holderFirst ? "-first" : "") + ".sav");
        EXPECT_TRUE(compileLevel(path));
        if (shared)
            c.letGo(holder);
        clearLevel();
        return path;
    }
};

// A damaged file that gives an object to an owner and to another one, or to a composite
// and to another owner, is refused whichever of the two comes first in the file: both
// would delete it when the level ends. The same level with an object for each loads.
TEST_P(TwoOwners, AnObjectGivenToTwoOwnersIsRefusedWhicheverComesFirst)
{
    for (const bool holderFirst : {false, true}) {
        SCOPED_TRACE(holderFirst ? "the holder first" : "the room's child first");
        if (holderFirst && !GetParam().inTheRoom)
            continue; // read after the screens, never first
        const std::string own = write(false, holderFirst);
        const std::string shared = write(true, holderFirst);
        buildLevel();
        EXPECT_TRUE(loadLevel(own, true, true));
        ASSERT_NO_FATAL_FAILURE(expectRefused(shared, "owned by"));
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, TwoOwners, ::testing::ValuesIn(ownerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The repro of a use after free: a button that names one of its room's children as its
// hovered image.
TEST_F(DamagedOwnersTest, TheButtonWhoseImageIsItsRoomsChildIsRefused)
{
    const char* folder = std::getenv("VANTOR_TEST_FIXTURES");
    ASSERT_NE(folder, nullptr);
    ASSERT_NO_FATAL_FAILURE(
        expectRefused(std::string(folder) + "/damaged/level/use-after-free-button-image-owned-twice.sav", "owned by"));
}

// What the engine itself shares comes back shared: a key's pictures (it deletes each once)
// and the box showing a dialog's row (the panel's to delete). Shared beyond that, it is
// damage.
struct SharingCase {
    const char* name;
    std::function<void()> share;  // into the small level, the shared object last
    std::function<void()> letGo;  // leaves the level as clearing it may end it
    std::function<void()> expect; // on the level loaded; null: the file is refused
};

void PrintTo(const SharingCase& c, std::ostream* out)
{
    *out << c.name;
}

LockPanelButton* key(const char* name)
{
    return dynamic_cast<LockPanelButton*>(room().findObject(name));
}

void showBox(const char* shown, bool onThePanel = true)
{
    auto* box = named<Dialog>("box");
    // As a box shows a row: modal, the row one of the running table.
    box->modal_ = true;
    DialogManager& dialogs = DialogManager::instance();
    dialogs.addDialog(box);
    dialogs.addDialog(named<Dialog>("other"));
    if (onThePanel)
        SceneManager::getUI().addFixed(box, false);
    dialogs.phrases_["talk"] = {{"box=", "Hi"}};
    dialogs.activePhrases_ = "talk";
    dialogs.index_ = 0;
    dialogs.activeDialog_ = shown;
}

const std::vector<SharingCase>& sharingCases()
{
    static const std::vector<SharingCase> cases = {
        {"OneKeysPictures",
         [] {
             auto* seven = named<LockPanelButton>("seven");
             seven->on_ = seven->off_ = named<DynamicObject>("pressed");
             room().addObject(seven, false);
         },
         [] {},
         [] {
             ASSERT_NE(key("seven"), nullptr);
             ASSERT_NE(key("seven")->on_, nullptr);
             EXPECT_EQ(key("seven")->on_, key("seven")->off_);
         }},
        {"TwoKeysPictures",
         [] {
             auto* seven = named<LockPanelButton>("seven");
             auto* eight = named<LockPanelButton>("eight");
             seven->on_ = eight->on_ = named<DynamicObject>("pressed");
             room().addObject(seven, false);
             room().addObject(eight, false);
         },
         [] { key("eight")->on_ = nullptr; }, nullptr},
        {"ShownDialogBox", [] { showBox("box"); }, [] {},
         [] {
             Dialog* box = DialogManager::instance().findDialog("box");
             ASSERT_NE(box, nullptr);
             const std::vector<Serializable*>& fixed = SceneManager::getUI().fixed_;
             EXPECT_NE(std::find(fixed.begin(), fixed.end(), box), fixed.end());
         }},
        {"DialogBoxOnThePanelWhileAnotherIsShown", [] { showBox("other"); },
         [] { DialogManager::instance().activeDialog_ = "box"; }, nullptr},
        // The manager leaves the shown box to the panel: off the panel, nothing would free it.
        {"ShownDialogBoxOffThePanel", [] { showBox("box", false); },
         [] { DialogManager::instance().activeDialog_.clear(); }, nullptr},
        // Only the panel shares the shown box: a second panel in a room would delete it again.
        {"ShownDialogBoxOnASecondPanel",
         [] {
             showBox("box");
             auto* second = named<UI>("second_panel");
             second->addFixed(DialogManager::instance().findDialog("box"), false);
             room().addObject(second, false);
         },
         [] { dynamic_cast<UI*>(room().findObject("second_panel"))->fixed_.clear(); }, nullptr},
    };
    return cases;
}

class SharedObjects : public DamagedOwnersTest, public ::testing::WithParamInterface<SharingCase> {};

TEST_P(SharedObjects, WhatTheEngineSharesLoadsAndMoreIsRefused)
{
    const SharingCase& c = GetParam();
    buildLevel();
    c.share();
    const std::string path = dir_.file("shared.sav");
    ASSERT_TRUE(compileLevel(path));
    c.letGo();
    if (c.expect == nullptr) {
        ASSERT_NO_FATAL_FAILURE(expectRefused(path, "damaged archive"));
        return;
    }
    clearLevel();
    buildLevel();
    ASSERT_TRUE(loadLevel(path, true, true));
    c.expect();
}

// What the panel and the dialog manager share is judged once the whole level is read: the
// same with the dialogs stored and read before the screens.
TEST_P(SharedObjects, TheSameIsJudgedWithTheDialogsReadBeforeThePanel)
{
    const SharingCase& c = GetParam();
    std::vector<LevelItem> rows(levelItems().begin(), levelItems().end());
    const auto dialogs = std::find_if(rows.begin(), rows.end(),
                                      [](const LevelItem& row) { return std::string(row.name) == "DialogManager"; });
    ASSERT_NE(dialogs, rows.end());
    std::rotate(rows.begin(), dialogs, dialogs + 1);
    buildLevel();
    c.share();
    const std::string path = dir_.file("dialogs-first.sav");
    ASSERT_TRUE(writeSnapshotFile(path, [&rows](boost::archive::binary_oarchive& archive) {
        for (const LevelItem& row : rows)
            row.write(archive, row.name, row.announcement);
    }));
    c.letGo();
    clearLevel();

    SnapshotReader reader(path);
    SnapshotIArchive& archive = reader.openArchive();
    registerTypes(archive);
    bool read = true;
    try {
        readLevelItems(archive, rows);
    } catch (const SnapshotError& e) {
        read = false;
        EXPECT_NE(std::string(e.what()).find("damaged archive"), std::string::npos) << e.what();
        clearLevel();
        archive.deleteUnclaimed();
    }
    EXPECT_EQ(read, c.expect != nullptr);
    if (read)
        c.expect();
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedObjects, ::testing::ValuesIn(sharingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A map read twice under one key: the writer never stores one. Each case fills a map of the
// level with two entries whose keys differ in their last letter, and the file is damaged by
// giving the second the first one's key.
struct RepeatedKeyCase {
    const char* name;
    std::function<void()> fill;
    const char* key;
    const char* twin;
};

void PrintTo(const RepeatedKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class RepeatedKeys : public DamagedOwnersTest, public ::testing::WithParamInterface<RepeatedKeyCase> {};

// Refused as damage, whether the map owns its objects (the dialog manager's boxes and
// persons: the second object is freed, not dropped) or only names them (the registry).
TEST_P(RepeatedKeys, AMapHoldingAKeyTwiceIsRefused)
{
    const RepeatedKeyCase& c = GetParam();
    buildLevel();
    c.fill();
    const std::string whole = dir_.file("whole.sav");
    ASSERT_TRUE(compileLevel(whole));
    std::string archive = inflateSnapshotFile(whole);
    const std::size_t at = archive.find(c.twin);
    ASSERT_NE(at, std::string::npos);
    archive.replace(at, std::string(c.key).size(), c.key);
    const std::string twice = dir_.file("twice.sav");
    test::writeWholeFile(twice, test::gzipOf(archive));
    ASSERT_NO_FATAL_FAILURE(expectRefused(twice, "a key twice"));
}

INSTANTIATE_TEST_SUITE_P(
    Maps, RepeatedKeys,
    ::testing::Values(RepeatedKeyCase{"DialogBoxes",
                                      [] {
                                          DialogManager::instance().addDialog(named<Dialog>("box-a"));
                                          DialogManager::instance().addDialog(named<Dialog>("box-b"));
                                      },
                                      "box-a", "box-b"},
                      RepeatedKeyCase{"DialogPersons",
                                      [] {
                                          DialogManager::instance().addPerson(named<DialogPerson>("person-a"));
                                          DialogManager::instance().addPerson(named<DialogPerson>("person-b"));
                                      },
                                      "person-a", "person-b"},
                      RepeatedKeyCase{"RegistryNames",
                                      [] {
                                          Serializable* key = ObjectManager::findObject("key");
                                          ObjectManager::objects_["name-a"] = key;
                                          ObjectManager::objects_["name-b"] = key;
                                      },
                                      "name-a", "name-b"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
