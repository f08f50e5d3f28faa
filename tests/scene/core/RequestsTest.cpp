#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/core/EngineClasses.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/Snapshot.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/ContainerObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/PopupMessage.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/Journal.h"
#include "scene/text/StringManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

class RequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        clearLevel();
        ObjectManager::ruleset_.clear();
        // A save written: no refused save of an earlier test lets this one's load go.
        requestCompile(dir_.file("earlier.sav"));
        processRequests();
    }
    void TearDown() override { clearLevel(); }

    // A started level whose only scene has that name runs (not written anywhere).
    static void runLevel(const std::string& sceneName)
    {
        auto* scene = new Scene();
        scene->setName(sceneName);
        SceneManager::scenes_.push_back(scene);
        SceneManager::setStarted(true);
    }

    // Writes a started level whose only scene has that name.
    std::string writeLevel(const std::string& sceneName)
    {
        clearLevel();
        runLevel(sceneName);
        const std::string path = dir_.file(sceneName + ".dat");
        EXPECT_TRUE(compileLevel(path));
        clearLevel();
        return path;
    }

    static std::string runningScene()
    {
        return SceneManager::scenes_.empty() ? std::string() : SceneManager::scenes_[0]->getName();
    }

    test::TempDir dir_;
    test::LogCapture log_;
};

TEST_F(RequestsTest, FirstLoadOfAFrameWinsWithItsFlags)
{
    const std::string first = writeLevel("first");
    const std::string second = writeLevel("second");
    requestLoad(first, false, false);
    requestLoad(second, true, true);
    EXPECT_TRUE(isLoadPending());
    processRequests();
    EXPECT_FALSE(isLoadPending());
    EXPECT_EQ(runningScene(), "first");

    // The request is spent: the next frame loads nothing.
    log_.take();
    processRequests();
    for (const std::string& text : log_.takeTexts())
        EXPECT_EQ(text.rfind("Loading level", 0), std::string::npos) << text;
}

TEST_F(RequestsTest, SaveAndLoadInOneFrameSaveTheOldLevelFirst)
{
    const std::string next = writeLevel("next");
    runLevel("old");

    const std::string save = dir_.file("player.sav");
    requestLoad(next, true, false);
    requestCompile(save);
    requestCompile(dir_.file("other.sav")); // the first save of the frame wins
    EXPECT_TRUE(isCompilePending());
    processRequests();
    EXPECT_FALSE(isCompilePending());
    EXPECT_EQ(runningScene(), "next");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("other.sav")));

    ASSERT_TRUE(loadLevel(save, false, false));
    EXPECT_EQ(runningScene(), "old");
}

TEST_F(RequestsTest, LoadOfAMissingSaveKeepsTheRunningLevel)
{
    auto* running = new Scene();
    running->setName("running");
    SceneManager::scenes_.push_back(running);
    requestLoad(dir_.file("missing.sav"), true, false);
    processRequests();
    ASSERT_EQ(SceneManager::scenes_.size(), 1u);
    EXPECT_EQ(SceneManager::scenes_[0], running);
    EXPECT_FALSE(isLoadPending());
}

// A save that cannot be written, or a save that cannot be loaded, is told to the player in
// the level's first pop-up message, and the game stays in the running level: a load asked for
// with the failed save is dropped. Without a pop-up only the log says so.
struct TellCase {
    const char* name;
    bool failedSave;    // a save that cannot be written, with a load of the next level after it
    const char* loaded; // else the file whose load fails
    LoadOf loadOf;      // what that load reads
    bool popups;        // the level has pop-up messages
    bool messagePopup;  // the second of them is the level's pop-up for the player's messages
    const char* told;   // the key told; null for nothing
};

void PrintTo(const TellCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlayerTold : public RequestsTest, public ::testing::WithParamInterface<TellCase> {};

TEST_P(PlayerTold, InTheLevelsFirstPopup)
{
    const TellCase& c = GetParam();
    // The pop-ups name no font: their words are measured with the one under the empty name.
    test::TestFonts fonts;
    test::TestFonts::add("", 16, 4.0, {});
    const std::string next = writeLevel("next");
    test::writeWholeFile(dir_.file("damaged.sav"), "no snapshot");
    StringManager::instance().strings_[SAVE_NOT_WRITTEN_KEY] = "not saved";
    StringManager::instance().strings_[SAVE_NOT_LOADED_KEY] = "not loaded";
    auto* running = new Scene();
    running->setName("running");
    SceneManager::scenes_.push_back(running);
    SceneManager::setStarted(true);
    std::vector<PopupMessage*> popups;
    for (const char* name : {"first", c.messagePopup ? PLAYER_MESSAGE_POPUP : "second"}) {
        if (!c.popups)
            break;
        auto* popup = new PopupMessage();
        popup->setName(name);
        popup->setType(scene_types::OT_POPUP);
        popup->dismiss();
        SceneManager::addUIObject(popup);
        popups.push_back(popup);
    }
    if (c.failedSave) {
        // A folder where the save's temporary file would go: the write fails as in a
        // read-only folder.
        const std::string save = dir_.file("player.sav");
        std::filesystem::create_directory(save + ".tmp");
        requestCompile(save);
        requestLoad(next, true, false);
    } else {
        requestLoad(dir_.file(c.loaded), true, false, c.loadOf);
    }
    log_.take();
    processRequests();

    EXPECT_EQ(runningScene(), "running");
    EXPECT_FALSE(isLoadPending());
    if (c.popups) {
        // The player's own pop-up tells when the level has one, else the first.
        PopupMessage* teller = popups[c.messagePopup ? 1 : 0];
        PopupMessage* other = popups[c.messagePopup ? 0 : 1];
        const bool shown = teller->getStatus() == PopupMessage::APPEARING;
        EXPECT_EQ(shown, c.told != nullptr);
        if (c.told != nullptr) {
            EXPECT_EQ(teller->block_.text_, StringManager::instance().getString(c.told));
        }
        EXPECT_EQ(other->getStatus(), PopupMessage::HIDDEN) << "only one pop-up tells";
    }
    const std::vector<std::string> texts = log_.takeTexts();
    const bool warned = std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.starts_with("WARNING: the player is not told");
    });
    EXPECT_EQ(warned, !c.popups && c.told != nullptr) << ::testing::PrintToString(texts);
    StringManager::instance().strings_.erase(SAVE_NOT_WRITTEN_KEY);
    StringManager::instance().strings_.erase(SAVE_NOT_LOADED_KEY);
}

const TellCase TELL_CASES[] = {
    {"SaveNotWritten", true, "", LoadOf::Level, true, false, SAVE_NOT_WRITTEN_KEY},
    {"SaveNotWrittenInThePlayersPopup", true, "", LoadOf::Level, true, true, SAVE_NOT_WRITTEN_KEY},
    {"SaveNotWrittenWithoutAPopup", true, "", LoadOf::Level, false, false, SAVE_NOT_WRITTEN_KEY},
    {"SaveNotLoaded", false, "damaged.sav", LoadOf::Save, true, false, SAVE_NOT_LOADED_KEY},
    {"SaveNotLoadedInThePlayersPopup", false, "damaged.sav", LoadOf::Save, true, true, SAVE_NOT_LOADED_KEY},
    {"MissingSaveNotLoaded", false, "missing.sav", LoadOf::Save, true, false, SAVE_NOT_LOADED_KEY},
    // The request, not the file's name, says what is read.
    {"SaveOfAnyNameNotLoaded", false, "missing.dat", LoadOf::Save, true, false, SAVE_NOT_LOADED_KEY},
    {"LevelNotLoadedIsNoSave", false, "missing.dat", LoadOf::Level, true, false, nullptr},
    {"LevelNamedLikeASaveIsNoSave", false, "damaged.sav", LoadOf::Level, true, false, nullptr},
};

// Told once that the level cannot be saved, the player is let go: the next save and load
// asked for together leave the level, the failed save's file as it was. A save written, or a
// level loaded, tells of the next failure afresh.
TEST_F(RequestsTest, SaveRefusedOnceLetsTheNextLoadGo)
{
    const std::string next = writeLevel("next");
    const std::string save = dir_.file("player.sav");
    // Where the save's temporary file would go, a folder: every save fails until it goes,
    // since a failed save removes only a temporary file of its own.
    const auto blockSave = [&save] { std::filesystem::create_directory(save + ".tmp"); };
    blockSave();
    const auto running = [] {
        auto* scene = new Scene();
        scene->setName("running");
        SceneManager::scenes_.push_back(scene);
        SceneManager::setStarted(true);
    };
    const auto saveAndLeave = [&] {
        requestCompile(save);
        requestLoad(next, true, false);
        processRequests();
        return runningScene();
    };
    running();
    EXPECT_EQ(saveAndLeave(), "running");
    EXPECT_EQ(saveAndLeave(), "next");
    EXPECT_FALSE(std::filesystem::exists(save));

    // A new level: held once again.
    clearLevel();
    running();
    EXPECT_EQ(saveAndLeave(), "running");
    // A save that succeeds in between: the next failure holds the player again.
    std::filesystem::remove_all(save + ".tmp");
    requestCompile(save);
    processRequests();
    ASSERT_TRUE(std::filesystem::exists(save));
    std::filesystem::remove(save);
    blockSave();
    EXPECT_EQ(saveAndLeave(), "running");
    EXPECT_EQ(saveAndLeave(), "next");
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerTold, ::testing::ValuesIn(TELL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestsTest, QueuedRuleSkipsBlankLinesAndPostsItsEvent)
{
    ObjectManager::clear();
    queueRule({"", "   ", " $message hello "}, "talk", 45, 2);
    processRequests();
    ASSERT_EQ(ObjectManager::ruleset_.size(), 1u);
    const Rule& rule = ObjectManager::ruleset_[0];
    EXPECT_EQ(rule.source_, "talk");
    EXPECT_EQ(static_cast<int>(rule.type_), 45);
    EXPECT_EQ(rule.typeMod_, 2);
    EXPECT_EQ(rule.actions_.size(), 1u);
    int posted = 0;
    for (const Event& event : ObjectManager::getBus())
        if (event.source_ == "talk" && static_cast<int>(event.type_) == 45 && event.typeMod_ == 2)
            ++posted;
    EXPECT_EQ(posted, 1);

    // The queue is empty afterwards: nothing is added again.
    processRequests();
    EXPECT_EQ(ObjectManager::ruleset_.size(), 1u);
}

// What a tool that plays a level for a few frames carries out: the queued rules alone; the
// loads, saves, modes and switches asked for are forgotten, so none is left for later.
TEST_F(RequestsTest, QueuedRulesOnlyAreCarriedOutAndEveryOtherRequestIsForgotten)
{
    const std::string next = writeLevel("next");
    runLevel("old");
    ObjectManager::clear();
    const bool fullScreen = getRenderer().isFullScreen();
    const bool requestedFullScreen = getRenderer().getRequestedMode().fullScreen;

    enableSnapshot();
    requestLoad(next, true, false);
    const std::string save = dir_.file("player.sav");
    requestCompile(save);
    requestFullScreen(!fullScreen);
    requestSystemCursor(true);
    queueRule({"$message played"}, "talk", 45, 3);
    processQueuedRulesOnly();

    ASSERT_EQ(ObjectManager::ruleset_.size(), 1u);
    EXPECT_EQ(ObjectManager::ruleset_[0].source_, "talk");
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    EXPECT_EQ(ObjectManager::getBus().front().source_, "talk");
    EXPECT_EQ(runningScene(), "old");
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_EQ(getRenderer().getRequestedMode().fullScreen, requestedFullScreen);
    EXPECT_FALSE(Cursor::isSystemCursor());
    EXPECT_FALSE(isLoadPending());
    EXPECT_FALSE(isCompilePending());
    EXPECT_FALSE(isSnapshotEnabled());

    // Nothing waits for the next frame's end either.
    ObjectManager::clear();
    processRequests();
    EXPECT_EQ(runningScene(), "old");
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_EQ(getRenderer().getRequestedMode().fullScreen, requestedFullScreen);
    EXPECT_FALSE(Cursor::isSystemCursor());
    EXPECT_FALSE(getRenderer().isSnapshotEnabled());
    EXPECT_TRUE(ObjectManager::ruleset_.empty());
    EXPECT_TRUE(ObjectManager::getBus().empty());
}

TEST_F(RequestsTest, SnapshotModeStaysUntilDisabled)
{
    enableSnapshot();
    processRequests();
    EXPECT_TRUE(isSnapshotEnabled());
    processRequests();
    EXPECT_TRUE(isSnapshotEnabled());
    disableSnapshot();
    processRequests();
    EXPECT_FALSE(isSnapshotEnabled());
}

TEST_F(RequestsTest, OneFrameRunsRulesThenSaveThenLoadThenSnapshotMode)
{
    const std::string next = writeLevel("next");
    runLevel("old");

    // Requested in the reverse of the order they are carried out.
    enableSnapshot();
    requestLoad(next, true, false);
    const std::string save = dir_.file("player.sav");
    requestCompile(save);
    queueRule({"$message saved"}, "talk", 45, 7);
    EXPECT_FALSE(getRenderer().isSnapshotEnabled()); // nothing happens before the frame's end
    processRequests();

    // The load came after the rules: the loaded level does not hold the queued rule.
    EXPECT_EQ(runningScene(), "next");
    for (const Rule& rule : ObjectManager::ruleset_)
        EXPECT_NE(rule.source_, "talk");
    EXPECT_TRUE(getRenderer().isSnapshotEnabled());

    // The save came after the rules and before the load: it holds the old level and the rule.
    ASSERT_TRUE(loadLevel(save, false, false));
    EXPECT_EQ(runningScene(), "old");
    int saved = 0;
    for (const Rule& rule : ObjectManager::ruleset_)
        if (rule.source_ == "talk" && rule.typeMod_ == 7 && rule.actions_.size() == 1u)
            ++saved;
    EXPECT_EQ(saved, 1);

    disableSnapshot();
    EXPECT_TRUE(getRenderer().isSnapshotEnabled()); // handed over at the frame's end only
    processRequests();
    EXPECT_FALSE(getRenderer().isSnapshotEnabled());
}

// The journal's three pages, none of them active, viewed through one zone.
void fillJournal()
{
    Journal& journal = SceneManager::getJournal();
    for (const char* name : {"map", "letter", "diary"}) {
        auto* page = new JournalPage();
        page->setName(name);
        page->setWidth(400);
        page->setHeight(300);
        journal.pages_.push_back(page);
    }
    journal.zones_ = {SDL_Rect{100, 50, 400, 500}};
}

std::vector<std::string> activePageNames()
{
    const Journal& journal = SceneManager::getJournal();
    std::vector<std::string> names;
    for (const std::int32_t index : journal.activePages_)
        names.push_back(journal.pages_[static_cast<std::size_t>(index)]->getName());
    return names;
}

std::vector<std::string> sortedInventoryNames()
{
    std::vector<std::string> names = SceneManager::getInventoryNames();
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RequestsTest, RequestedLoadCarriesInventoryAndJournalOverOnlyWhenAsked)
{
    // The next level: its ring and coin wait in a drawer; its journal has no page yet.
    auto* hall = new Scene();
    hall->setName("hall");
    hall->setType(Scene::OT_SCENE);
    hall->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    SceneManager::scenes_.push_back(hall);
    auto* drawer = new ContainerObject();
    drawer->setName("drawer");
    drawer->setType(10);
    drawer->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
    hall->addObject(drawer, false);
    for (const char* name : {"ring", "coin"}) {
        auto* item = new CollectObject();
        item->setName(name);
        item->setType(6);
        item->setDragType(2);
        item->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
        drawer->addObject(item, false);
        ObjectManager::registerObject(item);
    }
    fillJournal();
    SceneManager::setStarted(true);
    const std::string next = dir_.file("next.dat");
    ASSERT_TRUE(compileLevel(next));

    struct Case {
        bool keepJournal;
        bool keepInventory;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string("keep journal ") + (c.keepJournal ? "on" : "off") + ", keep inventory " +
                     (c.keepInventory ? "on" : "off"));
        // The running level: the ring and the coin are in the inventory, the letter and the
        // diary in the journal, the letter shown.
        clearLevel();
        ObjectManager::clear();
        auto* old = new Scene();
        old->setName("old");
        SceneManager::scenes_.push_back(old);
        for (const char* name : {"ring", "coin"}) {
            auto* carried = new CollectObject();
            carried->setName(name);
            carried->setType(6);
            ASSERT_TRUE(SceneManager::getUI().addToInventory(carried, false));
        }
        fillJournal();
        Journal& journal = SceneManager::getJournal();
        journal.addPage("letter");
        journal.addPage("diary");
        journal.back();

        requestLoad(next, c.keepJournal, c.keepInventory);
        processRequests();
        ASSERT_EQ(runningScene(), "hall");
        SceneManager::update(20); // the items hand themselves over in their update

        Journal& loaded = SceneManager::getJournal();
        if (c.keepJournal) {
            EXPECT_EQ(activePageNames(), (std::vector<std::string>{"letter", "diary"}));
            ASSERT_NE(loaded.getCurrentPage(), nullptr);
            EXPECT_EQ(loaded.getCurrentPage()->getName(), "diary") << "the last page carried over is shown";
        } else {
            EXPECT_TRUE(loaded.activePages_.empty());
        }

        auto* loadedDrawer = dynamic_cast<CompositeObject*>(SceneManager::getScene("hall")->findObject("drawer"));
        ASSERT_NE(loadedDrawer, nullptr);
        if (c.keepInventory) {
            EXPECT_EQ(sortedInventoryNames(), (std::vector<std::string>{"coin", "ring"}));
            EXPECT_TRUE(loadedDrawer->objects_.empty()) << "the items left the drawer";
            for (CollectObject* item : SceneManager::getUI().inventory_)
                EXPECT_EQ(ObjectManager::findObject(item->getName()), item) << "the new level's own item";
        } else {
            EXPECT_TRUE(SceneManager::getInventoryNames().empty());
            EXPECT_EQ(loadedDrawer->objects_.size(), 2u);
        }
    }
}

TEST_F(RequestsTest, ScreenModeAndCursorRequestsOfAFrameAreLastWins)
{
    struct Case {
        const char* name;
        std::vector<bool> screenRequests;
        std::vector<bool> cursorRequests;
    };
    const Case cases[] = {
        {"window after full screen", {true, false}, {true, false}},
        {"full screen after window", {false, true}, {false, true}},
        {"one request each", {false}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fullBefore = getRenderer().isFullScreen();
        const bool requestedBefore = getRenderer().getRequestedMode().fullScreen;
        for (bool full : c.screenRequests)
            requestFullScreen(full);
        for (bool system : c.cursorRequests)
            requestSystemCursor(system);
        ObjectManager::clear();
        processRequests();

        // One switch, to the last mode asked for: a switch to the mode in force changes
        // nothing, any other is asked of the renderer.
        const bool last = c.screenRequests.back();
        EXPECT_EQ(getRenderer().getRequestedMode().fullScreen, last == fullBefore ? requestedBefore : last);
        int switches = 0;
        for (const Event& event : ObjectManager::getBus())
            if (event.source_ == "__system" && static_cast<int>(event.type_) == 75)
                ++switches;
        EXPECT_EQ(switches, 1);
        EXPECT_EQ(Cursor::isSystemCursor(), c.cursorRequests.back());

        // Spent: the next frame switches nothing.
        ObjectManager::clear();
        processRequests();
        EXPECT_TRUE(ObjectManager::getBus().empty());
    }
    Cursor::showSystemCursor(false);
}

} // namespace
} // namespace vantor
