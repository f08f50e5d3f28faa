#include "scene/text/DialogManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/Snapshot.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"
#include "support/LevelBytes.h"
#include "support/LogCapture.h"
#include "support/ProgramEnded.h"
#include "support/Rules.h"
#include "support/TempDir.h"
#include "support/TestFont.h"
#include "support/TextureFolder.h"
#include "vfs/PhysFS.h"

namespace vantor {
namespace {

// The dialog material of a level: two boxes, a captain and a boy with their text rooms,
// and the table "talk" of three rows.
class DialogStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TestFonts::add("times", 20, 5.0, {{'H', 10}, {'i', 4}});
        configuration_["default_dialog"] = "cabin";
        configuration_["dlg_first_show_time"] = "300";
        configuration_["dlg_next_time"] = "200";
        ObjectManager::clear();
        dialogs().clear();
        cabin_ = addBox("cabin");
        deck_ = addBox("deck");
        captain_ = addPerson("captain", SDL_Rect{0, 0, 10, 10}, SDL_Rect{0, 0, 400, 100}, {"angry", "glad"});
        boy_ = addPerson("boy", SDL_Rect{0, 0, 30, 20}, SDL_Rect{0, 0, 300, 60}, {"boy"});
        dialogs().phrases_["talk"] = {
            {"deck=captain:angry,boy", "Hi", "$vset a=1;  ;$vset b=2", "$vset c=3"},
            {"boy", "Hi Hi"},
            {"captain:glad", "Hi", "$vset d=4"},
        };
        dialogs().index_ = -1;
    }
    void TearDown() override
    {
        SceneManager::getUI().removeObject(cabin_);
        SceneManager::getUI().removeObject(deck_);
        dialogs().activeDialog_.clear();
        dialogs().clear();
        ObjectManager::clear();
        processRequests(); // drops queued rules
        ObjectManager::clear();
        for (const char* key : {"default_dialog", "dlg_first_show_time", "dlg_next_time"})
            configuration_.erase(key);
    }

    static DialogManager& dialogs() { return DialogManager::instance(); }

    static Dialog* addBox(const std::string& name)
    {
        auto* box = new Dialog();
        box->setName(name);
        box->setType(12);
        box->revoke();
        dialogs().dialogs_[name] = box;
        return box;
    }
    static DialogPerson* addPerson(const std::string& name, SDL_Rect min, SDL_Rect max,
                                   const std::vector<std::string>& emotions)
    {
        auto* person = new DialogPerson();
        person->setName(name);
        person->min_ = min;
        person->max_ = max;
        for (const std::string& emotion : emotions) {
            auto* picture = new Blitable(emotion);
            picture->setType(14);
            person->addObject(picture, false);
        }
        dialogs().persons_[name] = person;
        return person;
    }
    static bool inPanel(const Serializable* box)
    {
        const auto& fixed = SceneManager::getUI().getFixed();
        return std::find(fixed.begin(), fixed.end(), box) != fixed.end();
    }

    test::TestFonts fonts_;
    Dialog* cabin_ = nullptr;
    Dialog* deck_ = nullptr;
    DialogPerson* captain_ = nullptr;
    DialogPerson* boy_ = nullptr;
};

TEST_F(DialogStart, TheCommandShowsTheFirstRowInItsBoxAndFinishesAtOnce)
{
    Action start("$dialog_start talk", "door");
    EXPECT_TRUE(start.execute("door", "hall"));

    EXPECT_EQ(dialogs().index_, 0);
    EXPECT_EQ(dialogs().activePhrases_, "talk");
    EXPECT_EQ(dialogs().activeDialog_, "deck");
    // The box: shown, modal, in the panel, fading in over the first row's own time.
    EXPECT_TRUE(deck_->hasFlags(0x106));
    EXPECT_TRUE(deck_->modal_);
    EXPECT_TRUE(deck_->active_);
    EXPECT_TRUE(inPanel(deck_));
    EXPECT_FALSE(inPanel(cabin_));
    EXPECT_EQ(deck_->changeVisibleStateModificator_, 1);
    EXPECT_EQ(deck_->changeVisibleStateTimer_, 300);
    EXPECT_EQ(deck_->changeVisibleStateTotalTime_, 300);
    EXPECT_EQ(deck_->fontA_, 0);
    // The row without its box name; the persons with their emotions, the boy's own name
    // standing for his.
    EXPECT_EQ(deck_->phrase_[0], "captain:angry,boy");
    ASSERT_EQ(deck_->person_.size(), 2u);
    EXPECT_EQ(deck_->person_[0], (std::pair<DialogPerson*, std::string>{captain_, "angry"}));
    EXPECT_EQ(deck_->person_[1], (std::pair<DialogPerson*, std::string>{boy_, ""}));
    // The last person decides the text's room.
    EXPECT_EQ(deck_->block_.text_, "Hi");
    EXPECT_EQ(deck_->block_.min_.w, 30);
    EXPECT_EQ(deck_->block_.max_.w, 300);
    EXPECT_EQ(deck_->block_.getRect().w, 30); // "Hi" is 14 pixels: the smallest box
}

TEST_F(DialogStart, TheRowsCommandsBecomeRulesAtTheEndOfTheFrame)
{
    dialogs().startPhrases("talk");
    processRequests();
    ASSERT_EQ(ObjectManager::ruleset_.size(), 1u);
    const Rule& rule = ObjectManager::ruleset_[0];
    EXPECT_EQ(rule.source_, "talk");
    EXPECT_EQ(static_cast<int>(rule.type_), 44);
    EXPECT_EQ(rule.typeMod_, 0);
    // Blank commands are left out.
    ASSERT_EQ(rule.actions_.size(), 2u);
    EXPECT_EQ(rule.actions_[1].value_, "b=2");
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    EXPECT_EQ(ObjectManager::getBus().front().source_, "talk");
}

TEST_F(DialogStart, LaterRowsAndTheEnd)
{
    dialogs().startPhrases("talk");
    deck_->revoke();
    // A row without a box name takes the configured box; later rows fade over the
    // ordinary time.
    dialogs().index_ = 1;
    dialogs().showPhrase();
    EXPECT_EQ(dialogs().activeDialog_, "cabin");
    EXPECT_TRUE(cabin_->isVisible());
    EXPECT_EQ(cabin_->changeVisibleStateTimer_, 200);
    EXPECT_FALSE(dialogs().isLastPhrase());
    dialogs().index_ = 2;
    EXPECT_TRUE(dialogs().isLastPhrase());
    // Past the last row the dialog is over.
    dialogs().index_ = 3;
    dialogs().showPhrase();
    EXPECT_EQ(dialogs().index_, -1);
    EXPECT_EQ(dialogs().activeDialog_, "");
    EXPECT_EQ(dialogs().activePhrases_, "");
    EXPECT_TRUE(dialogs().isLastPhrase());
}

TEST_F(DialogStart, ABoxsOwnTextRoomsWinOverThePersons)
{
    struct RoomCase {
        SDL_Rect min, max, minMax;
        int expectedMinW, expectedMaxW;
    };
    const RoomCase cases[] = {
        {{0, 0, 50, 10}, {0, 0, 0, 0}, {0, 0, 0, 0}, 50, 300},
        {{0, 0, 50, 0}, {0, 0, 250, 40}, {0, 0, 0, 0}, 30, 250},
        {{0, 0, 50, 10}, {0, 0, 250, 40}, {0, 0, 70, 15}, 70, 70},
    };
    for (const RoomCase& c : cases) {
        deck_->textMin_ = c.min;
        deck_->textMax_ = c.max;
        deck_->textMinMax_ = c.minMax;
        deck_->setPhrase({"boy", "Hi"});
        EXPECT_EQ(deck_->block_.min_.w, c.expectedMinW);
        EXPECT_EQ(deck_->block_.max_.w, c.expectedMaxW);
    }
}

TEST_F(DialogStart, AnEntryOfColonsEndsTheLayoutAndKeepsTheText)
{
    deck_->setPhrase({"boy", "Hi"});
    deck_->setPhrase({"captain,:::,boy", "Hi Hi"});
    ASSERT_EQ(deck_->person_.size(), 1u);
    EXPECT_EQ(deck_->person_[0].first, captain_);
    EXPECT_EQ(deck_->block_.text_, "Hi");
    // A row without a text shows an empty one.
    deck_->setPhrase({"boy"});
    EXPECT_EQ(deck_->block_.text_, "");
}

TEST_F(DialogStart, AFadeSetBeforehandIsKeptAndAShownBoxDoesNotFadeAgain)
{
    cabin_->setFadeTime(50);
    EXPECT_TRUE(cabin_->invoke());
    EXPECT_EQ(cabin_->changeVisibleStateTimer_, 50);
    cabin_->changeVisibleStateModificator_ = 0;
    cabin_->fontA_ = 255;
    EXPECT_TRUE(cabin_->fadeIn(500));
    EXPECT_EQ(cabin_->changeVisibleStateModificator_, 0);
    EXPECT_EQ(cabin_->fontA_, 255);
}

TEST_F(DialogStart, MissingMaterialEndsTheProgram)
{
    struct FatalCase {
        const char* what;
        void (*call)();
        int code;
        const char* line;
    };
    const FatalCase cases[] = {
        {"a table that does not exist", [] { DialogManager::instance().startPhrases("quarrel"); }, 42,
         "ERROR: DialogManager phrases \"quarrel\" not found!\n"},
        {"a table without rows",
         [] {
             DialogManager::instance().phrases_["quiet"] = {};
             DialogManager::instance().startPhrases("quiet");
         },
         42, "ERROR: DialogManager phrases \"quiet\" not found!\n"},
        {"a box that does not exist",
         [] {
             DialogManager::instance().phrases_["lost"] = {{"raft=boy", "Hi"}};
             DialogManager::instance().startPhrases("lost");
         },
         42, "ERROR: dialog \"raft\" is not found! \n"},
        {"a person that does not exist",
         [] {
             DialogManager::instance().phrases_["ghost"] = {{"cabin=ghost:sad", "Boo"}};
             DialogManager::instance().startPhrases("ghost");
         },
         6000 & 0xFF, "CRITICAL ERROR: person \"ghost\" not found! Bailing out.\n"},
        {"no dialog running", [] { DialogManager::instance().showPhrase(); }, 42, "ERROR: index is undefined!\n"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string out = dir.file("stdout.txt");
        EXPECT_EXIT(
            {
                // The messages go to standard output, wherever the log has sent it.
                std::ofstream file(out);
                std::cout.rdbuf(file.rdbuf());
                c.call();
                std::exit(0);
            },
            ::testing::ExitedWithCode(c.code), "");
        EXPECT_EQ(test::readWholeFile(out), c.line);
    }
}

// The rules queued for the end of the frame, as (source, kind, row, number of actions).
using QueuedRules = std::vector<std::tuple<std::string, int, int, std::size_t>>;

QueuedRules takeQueuedRules()
{
    const std::size_t before = ObjectManager::ruleset_.size();
    processRequests();
    QueuedRules made;
    for (std::size_t i = before; i < ObjectManager::ruleset_.size(); ++i) {
        const Rule& rule = ObjectManager::ruleset_[i];
        made.emplace_back(rule.source_, static_cast<int>(rule.type_), rule.typeMod_, rule.actions_.size());
    }
    ObjectManager::bus_.clear();
    return made;
}

// The box fades in, is clicked and fades out, frame by frame as the panel updates it.
void playRow(Dialog& box)
{
    for (int frame = 0; frame < 100 && box.changeVisibleStateModificator_ != 0; ++frame)
        SceneManager::getUI().update(20);
    ASSERT_EQ(box.changeVisibleStateModificator_, 0);
    ASSERT_TRUE(box.onLDown(1, 1));
    for (int frame = 0; frame < 100 && box.changeVisibleStateModificator_ == -1; ++frame)
        SceneManager::getUI().update(20);
}

TEST_F(DialogStart, TheRowsFieldsDecideWhichRulesAreQueued)
{
    struct RowCase {
        std::vector<std::string> row;
        QueuedRules whenShown, whenEnded;
    };
    const RowCase cases[] = {
        {{"deck=boy", "Hi"}, {}, {}},
        {{"deck=boy", "Hi", "$vset a=1"}, {{"one", 44, 0, 1}}, {}},
        {{"deck=boy", "Hi", "$vset a=1", "$vset b=1;$vset c=1"}, {{"one", 44, 0, 1}}, {{"one", 45, 0, 2}}},
        {{"deck=boy", "Hi", "$vset a=1", "$vset b=1", "$vset c=1"}, {{"one", 44, 0, 1}}, {}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.row.size());
        ObjectManager::ruleset_.clear();
        dialogs().phrases_["one"] = {c.row};
        dialogs().startPhrases("one");
        EXPECT_EQ(takeQueuedRules(), c.whenShown);
        playRow(*deck_);
        EXPECT_EQ(takeQueuedRules(), c.whenEnded);
        // One row: the click used the last row's time, and the dialog is over.
        EXPECT_EQ(dialogs().index_, -1);
        EXPECT_FALSE(inPanel(deck_));
    }
}

TEST_F(DialogStart, AWholeDialogRunsFromTheCommandToTheIdleManager)
{
    configuration_["dlg_last_hide_time"] = "100";
    ObjectManager::addRule(test::makeRule("door", 7, {"$dialog_start talk"}));
    ObjectManager::postEvent(test::makeEvent("door", 7));
    test::runBusFrame();
    processRequests();
    ASSERT_EQ(dialogs().activePhrases_, "talk");
    ASSERT_EQ(dialogs().activeDialog_, "deck");

    // The start rule of row 0 fires in the next frame of the bus.
    test::runBusFrame();
    EXPECT_EQ(LogicManager::instance().get("a"), "1");
    EXPECT_EQ(LogicManager::instance().get("b"), "2");
    EXPECT_EQ(LogicManager::instance().get("c"), "");

    // Row 0 ends; its end rule runs; row 1 is shown in the other box.
    playRow(*deck_);
    processRequests();
    test::runBusFrame();
    EXPECT_EQ(LogicManager::instance().get("c"), "3");
    EXPECT_EQ(dialogs().index_, 1);
    EXPECT_EQ(dialogs().activeDialog_, "cabin");
    EXPECT_FALSE(inPanel(deck_));
    EXPECT_FALSE(deck_->modal_);
    EXPECT_TRUE(inPanel(cabin_));
    EXPECT_EQ(cabin_->block_.text_, "Hi Hi");
    EXPECT_EQ(SceneManager::getUI().getDialogAt(3, 3), cabin_);

    // Row 1 has no rules; row 2 is the last and fades out over its own time.
    playRow(*cabin_);
    processRequests();
    test::runBusFrame();
    EXPECT_EQ(dialogs().index_, 2);
    EXPECT_EQ(LogicManager::instance().get("d"), "4");
    ASSERT_TRUE(dialogs().isLastPhrase());
    for (int frame = 0; frame < 100 && cabin_->changeVisibleStateModificator_ != 0; ++frame)
        SceneManager::getUI().update(20);
    cabin_->onLDown(1, 1);
    EXPECT_EQ(cabin_->changeVisibleStateTimer_, 100);
    for (int frame = 0; frame < 5; ++frame)
        SceneManager::getUI().update(20);
    EXPECT_EQ(dialogs().index_, -1);
    EXPECT_EQ(dialogs().activeDialog_, "");
    EXPECT_EQ(dialogs().activePhrases_, "");
    EXPECT_FALSE(inPanel(cabin_));
    EXPECT_EQ(SceneManager::getUI().getDialogAt(3, 3), nullptr);
    configuration_.erase("dlg_last_hide_time");
}

// The dialog boxes the panel holds.
std::vector<const Dialog*> boxesOnThePanel()
{
    std::vector<const Dialog*> boxes;
    for (const Serializable* object : SceneManager::getUI().getFixed())
        if (const auto* box = dynamic_cast<const Dialog*>(object))
            boxes.push_back(box);
    return boxes;
}

// The panel holds the box named as shown and no other: each box then has one owner.
void expectOnlyTheShownBoxOnThePanel()
{
    const DialogManager& dialogs = DialogManager::instance();
    const Dialog* shown = dialogs.findDialog(dialogs.activeDialog_);
    EXPECT_EQ(boxesOnThePanel(), shown != nullptr ? std::vector<const Dialog*>{shown} : std::vector<const Dialog*>{})
        << "shown: \"" << dialogs.activeDialog_ << "\"";
}

// Whatever state the box shown is in (a damaged file can leave it in any), a table started
// over it takes it down: left on the panel while another is named as shown, it would be
// deleted by both.
TEST_F(DialogStart, ATableStartedOverARunningOneTakesItsBoxDown)
{
    struct OverCase {
        const char* what;
        void (*change)(DialogManager&, Dialog& shown);
    };
    const OverCase cases[] = {
        {"as the talk left it", [](DialogManager&, Dialog&) {}},
        {"the box not modal", [](DialogManager&, Dialog& shown) { shown.modal_ = false; }},
        {"no row running", [](DialogManager& manager, Dialog&) { manager.index_ = -1; }},
        {"a row past the table", [](DialogManager& manager, Dialog&) { manager.index_ = 7; }},
        {"no table running", [](DialogManager& manager, Dialog&) { manager.activePhrases_.clear(); }},
    };
    dialogs().phrases_["aside"] = {{"boy", "Hi"}};
    for (const OverCase& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().startPhrases("talk");
        ASSERT_TRUE(inPanel(deck_));
        c.change(dialogs(), *deck_);
        dialogs().startPhrases("aside");
        // The first table's box no longer holds every click.
        EXPECT_FALSE(deck_->modal_);
        EXPECT_FALSE(inPanel(deck_));
        EXPECT_TRUE(cabin_->modal_);
        expectOnlyTheShownBoxOnThePanel();
        EXPECT_EQ(SceneManager::getUI().getDialogAt(0, 0), cabin_);
        playRow(*cabin_);
        EXPECT_EQ(dialogs().index_, -1);
        EXPECT_EQ(SceneManager::getUI().getDialogAt(0, 0), nullptr);
        expectOnlyTheShownBoxOnThePanel();
    }
}

// A box shown that is deleted, replaced or forgotten leaves the panel first: the panel would
// otherwise hold a box that is gone, or one the manager deletes as well.
TEST_F(DialogStart, ABoxShownLeavesThePanelBeforeItIsDeletedOrForgotten)
{
    struct LeaveCase {
        const char* what;
        void (*leave)(DialogManager&, Dialog* shown);
    };
    const LeaveCase cases[] = {
        {"another box registered under its name",
         [](DialogManager& manager, Dialog*) {
             auto* again = new Dialog();
             again->setName("deck");
             manager.addDialog(again);
         }},
        {"removed by its name", [](DialogManager& manager, Dialog*) { manager.removeDialog("deck"); }},
        {"removed", [](DialogManager& manager, Dialog* shown) { manager.removeDialog(shown); }},
        {"the phrases read again (the file missing ends the program)",
         [](DialogManager& manager, Dialog*) {
             PhysFS::init(nullptr, false);
             platform::setExitHandler(test::endByThrowing);
             try {
                 manager.loadPhrases("missing.txt");
             } catch (const test::ProgramEnded&) {
             }
             platform::setExitHandler(nullptr);
             PhysFS::deinit();
         }},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().startPhrases("talk");
        ASSERT_TRUE(inPanel(deck_));
        Dialog* const shown = deck_;
        c.leave(dialogs(), shown);
        // Compared as pointers to boxes: the box may be gone.
        const std::vector<const Dialog*> boxes = boxesOnThePanel();
        EXPECT_EQ(std::find(boxes.begin(), boxes.end(), shown), boxes.end());
        EXPECT_EQ(dialogs().activeDialog_, "");
        expectOnlyTheShownBoxOnThePanel();
        // The next case's talk starts with the box now registered, or a new one.
        deck_ = dialogs().findDialog("deck") != nullptr ? dialogs().findDialog("deck") : addBox("deck");
    }
}

TEST_F(DialogStart, NextPhraseNeedsARunningDialogAndItsBox)
{
    EXPECT_FALSE(dialogs().nextPhrase());
    dialogs().startPhrases("talk");
    dialogs().activeDialog_ = "raft";
    EXPECT_FALSE(dialogs().nextPhrase());
    EXPECT_EQ(dialogs().index_, 0);
    dialogs().activeDialog_ = "deck";
}

TEST_F(DialogStart, PersonsAndBoxesAreRegisteredByTheirOwnNames)
{
    auto* girl = new DialogPerson();
    girl->setName("girl");
    EXPECT_TRUE(dialogs().addPerson(girl));
    EXPECT_EQ(dialogs().findPerson("girl"), girl);
    // Another under the same name replaces (and deletes) the first.
    auto* again = new DialogPerson();
    again->setName("girl");
    EXPECT_TRUE(dialogs().addPerson(again));
    EXPECT_EQ(dialogs().findPerson("girl"), again);
    EXPECT_TRUE(dialogs().addPerson(again)); // itself: kept
    EXPECT_FALSE(dialogs().addPerson(nullptr));
    EXPECT_TRUE(dialogs().removePerson(again));
    EXPECT_EQ(dialogs().findPerson("girl"), nullptr);
    EXPECT_FALSE(dialogs().removePerson("girl"));

    auto* raft = new Dialog();
    raft->setName("raft");
    EXPECT_TRUE(dialogs().addDialog(raft));
    EXPECT_EQ(dialogs().findDialog("raft"), raft);
    EXPECT_FALSE(dialogs().addDialog(nullptr));
    EXPECT_TRUE(dialogs().removeDialog("raft"));
    EXPECT_FALSE(dialogs().removeDialog(raft));
    EXPECT_EQ(dialogs().findDialog("raft"), nullptr);
}

int boxesEnded = 0;

// A box that counts its ends.
class CountedBox : public Dialog {
public:
    ~CountedBox() override { ++boxesEnded; }
};

// A frame piece or a person whose picture is missing: waking it ends the program, as the
// image manager does ("BAILING OUT: file not found").
class CornerWithoutPicture : public DialogElement {
public:
    void wakeUp() override { platform::exitProcess(2000); }
};

class PersonWithoutPicture : public DialogPerson {
public:
    void wakeUp() override { platform::exitProcess(2000); }
};

// Whatever ends the program while a row is shown, the box has one owner when the level is
// then cleared, the panel's objects first and the dialog material after them, as the level
// targets end an input: the panel once it holds the box, the manager until then.
TEST_F(DialogStart, TheBoxHasOneOwnerWhateverEndsTheProgramInItsShowing)
{
    struct EndCase {
        const char* what;
        std::vector<PhraseRow> rows; // of the table "t", started first
        bool cornerWithoutPicture;
        void (*then)(DialogManager&); // after "t" has started, when the end comes later
    };
    const EndCase cases[] = {
        {"a person of the row not registered", {{"hold=nobody", "Hi"}}, false, nullptr},
        {"a corner of the box without its picture", {{"hold=boy", "Hi"}}, true, nullptr},
        {"a person of a later row without a picture, the box on the panel",
         {{"hold=boy", "Hi"}, {"hold=ghost", "Boo"}},
         false,
         nullptr},
        {"the second row's box not registered",
         {{"hold=boy", "Hi"}, {"raft=boy", "Hi"}},
         false,
         [](DialogManager& manager) { manager.nextPhrase(); }},
        {"a table started over the running one, its box not registered",
         {{"hold=boy", "Hi"}},
         false,
         [](DialogManager& manager) { manager.startPhrases("raft"); }},
    };
    // Only what each case makes.
    SceneManager::getUI().clearChildren();
    dialogs().clear();
    cabin_ = deck_ = nullptr;
    captain_ = boy_ = nullptr;
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        addPerson("boy", SDL_Rect{0, 0, 30, 20}, SDL_Rect{0, 0, 300, 60}, {"boy"});
        auto* ghost = new PersonWithoutPicture();
        ghost->setName("ghost");
        dialogs().persons_["ghost"] = ghost;
        auto* box = new CountedBox();
        box->setName("hold");
        box->setType(12);
        box->revoke();
        if (c.cornerWithoutPicture)
            box->cornerRT_ = new CornerWithoutPicture();
        dialogs().dialogs_["hold"] = box;
        dialogs().phrases_["t"] = c.rows;
        dialogs().phrases_["raft"] = {{"raft=boy", "Hi"}};
        boxesEnded = 0;

        platform::setExitHandler(test::endByThrowing);
        bool ended = false;
        try {
            dialogs().startPhrases("t");
            if (c.then != nullptr)
                c.then(dialogs());
        } catch (const test::ProgramEnded&) {
            ended = true;
        }
        platform::setExitHandler(nullptr);
        EXPECT_TRUE(ended);

        SceneManager::getUI().clearChildren();
        dialogs().clear();
        EXPECT_EQ(boxesEnded, 1);
    }
}

// A talk stored while it shows its second row, changed as a damaged file may change it: `damage`
// changes the talk in memory before it is written, `refusal` is a part of the reason the file
// is refused for (null: read).
struct StoredTalkCase {
    const char* name;
    void (*damage)(DialogManager&, Dialog& shown);
    const char* refusal;
};

void PrintTo(const StoredTalkCase& c, std::ostream* out)
{
    *out << c.name;
}

const StoredTalkCase STORED_TALKS[] = {
    {"AsTheTalkLeftIt", [](DialogManager&, Dialog&) {}, nullptr},
    // The box shown takes no clicks: the click that starts the talk again reaches the room.
    {"ShownBoxNotModal", [](DialogManager&, Dialog& shown) { shown.modal_ = false; },
     "the dialog box shown is not modal"},
    {"NoRowRunning", [](DialogManager& manager, Dialog&) { manager.index_ = -1; },
     "the dialog box shown has row -1 of the running table \"talk\", which holds 3"},
    {"ARowPastTheTable", [](DialogManager& manager, Dialog&) { manager.index_ = 3; }, "has row 3"},
    {"ARowBelowNone", [](DialogManager& manager, Dialog&) { manager.index_ = -2; }, "has row -2"},
    {"TheRunningTableMissing", [](DialogManager& manager, Dialog&) { manager.activePhrases_ = "gone"; },
     "of the running table \"gone\", which holds 0"},
    {"NoTableRunning", [](DialogManager& manager, Dialog&) { manager.activePhrases_.clear(); }, "which holds 0"},
    // The box on the panel named by no one: the manager would delete it as well.
    {"AnotherBoxNamedShown", [](DialogManager& manager, Dialog&) { manager.activeDialog_ = "deck"; },
     "the dialog box shown is not on the panel"},
    {"ABoxThatIsNotThereNamedShown", [](DialogManager& manager, Dialog&) { manager.activeDialog_ = "raft"; },
     "a dialog box that is not shown held by the panel as well"},
    {"NoBoxNamedShown", [](DialogManager& manager, Dialog&) { manager.activeDialog_.clear(); },
     "a dialog box that is not shown held by the panel as well"},
    // Boxes only the panel holds: nothing shows a row in them, and a modal one takes every click.
    {"TheShownBoxForgottenByTheManager",
     [](DialogManager& manager, Dialog&) {
         manager.dialogs_.erase("cabin");
         manager.activeDialog_.clear();
     },
     "the panel holds a dialog box, \"cabin\", that is not among the boxes"},
    {"AStrayBoxBesideTheShownOne",
     [](DialogManager&, Dialog&) {
         auto* stray = new Dialog();
         stray->setName("stray");
         stray->setType(12);
         stray->modal_ = true;
         SceneManager::getUI().addFixed(stray, true);
     },
     "the panel holds a dialog box, \"stray\", that is not among the boxes"},
    {"ABoxThatIsNotThereNamedShownAndNoneOnThePanel",
     [](DialogManager& manager, Dialog& shown) {
         manager.activeDialog_ = "raft";
         SceneManager::getUI().removeObject(&shown);
     },
     "the dialog box shown, \"raft\", is not among the boxes"},
};

// The dialog material's talk written as a level and read back.
class TalkRead : public DialogStart {
protected:
    void TearDown() override
    {
        clearLevel();
        cabin_ = deck_ = nullptr;
        DialogStart::TearDown();
    }

    // The talk of whichever level runs, played to its end with every row clicked, then
    // started again and left at its first row by the level's clear: each box has one owner
    // all the while.
    void playTheTalkAndClear()
    {
        for (const bool toTheEnd : {true, false}) {
            dialogs().startPhrases("talk");
            expectOnlyTheShownBoxOnThePanel();
            for (int row = 0; row < (toTheEnd ? 3 : 1); ++row) {
                Dialog* shown = dialogs().findDialog(dialogs().activeDialog_);
                ASSERT_NE(shown, nullptr) << "row " << row;
                playRow(*shown);
                expectOnlyTheShownBoxOnThePanel();
            }
            if (toTheEnd)
                EXPECT_EQ(dialogs().index_, -1);
        }
        clearLevel();
        EXPECT_TRUE(boxesOnThePanel().empty());
        EXPECT_TRUE(dialogs().dialogs_.empty());
    }

    test::LogCapture log_;
    test::TempDir dir_;
};

class StoredTalk : public TalkRead, public ::testing::WithParamInterface<StoredTalkCase> {};

// A file is read only with the talk as the manager itself leaves it: the box shown is on the
// panel, alone there, modal, showing a row of the running table. Any other state could leave
// the box on the panel while another is shown and have both delete it. Read or refused, the
// talk then plays through and the level clears with each box ended once.
TEST_P(StoredTalk, IsReadOnlyAsTheManagerLeavesItAndEachBoxEndsOnce)
{
    const StoredTalkCase& c = GetParam();
    dialogs().startPhrases("talk");
    playRow(*deck_);
    ASSERT_EQ(dialogs().index_, 1);
    ASSERT_EQ(dialogs().activeDialog_, "cabin");
    const std::string intact = dir_.file("intact.sav");
    ASSERT_TRUE(compileLevel(intact));
    const DialogManager asLeft = dialogs();
    c.damage(dialogs(), *cabin_);
    const std::string damaged = dir_.file("damaged.sav");
    ASSERT_TRUE(compileLevel(damaged));
    dialogs() = asLeft;
    cabin_->modal_ = true;
    SceneManager::getUI().addFixed(cabin_, false);

    // The intact talk runs when the file is read, as the player's own game would.
    ASSERT_TRUE(loadLevel(intact, false, false));
    cabin_ = deck_ = nullptr;
    expectOnlyTheShownBoxOnThePanel();
    log_.take();
    const bool read = loadLevel(damaged, false, false);
    if (c.refusal == nullptr) {
        EXPECT_TRUE(read);
    } else {
        EXPECT_FALSE(read);
        EXPECT_TRUE(test::errorLineNaming(log_.take(), damaged, c.refusal)) << c.refusal;
    }
    EXPECT_EQ(dialogs().index_, 1);
    EXPECT_EQ(dialogs().activeDialog_, "cabin");
    expectOnlyTheShownBoxOnThePanel();
    playTheTalkAndClear();
}

INSTANTIATE_TEST_SUITE_P(Damages, StoredTalk, ::testing::ValuesIn(STORED_TALKS),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel wakes the box shown as the file is read, before the dialog manager has claimed the
// persons the box shows: a picture of the box that is missing ends the program there. What the
// read made is freed all the same (the leak checker fails the run of the tests otherwise), and
// the level cleared afterwards ends each box once.
TEST_F(TalkRead, AReadThatTheProgramEndsInsideFreesWhatItMade)
{
    const test::TextureFolder textures;
    dialogs().startPhrases("talk");
    playRow(*deck_);
    ASSERT_EQ(dialogs().activeDialog_, "cabin");
    auto* corner = new DialogElement();
    corner->setName("corner");
    corner->texture_.path_ = "/textures/absent.png";
    cabin_->cornerRT_ = corner;
    const std::string path = dir_.file("corner-missing.sav");
    ASSERT_TRUE(compileLevel(path));

    platform::setExitHandler(test::endByThrowing);
    bool ended = false;
    try {
        loadLevel(path, false, false);
    } catch (const test::ProgramEnded&) {
        ended = true;
    }
    platform::setExitHandler(nullptr);
    EXPECT_TRUE(ended) << "the missing picture ends the program";
    cabin_ = deck_ = nullptr;
    clearLevel();
    EXPECT_TRUE(boxesOnThePanel().empty());
}

// A private folder mounted at "/textual", where phrase files are read.
class PhraseFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        PhysFS::init(nullptr, false);
        PhysFS::mount(dir_.path().string(), "/textual", true);
    }
    void TearDown() override
    {
        DialogManager::instance().clear();
        PhysFS::deinit();
    }

    test::TempDir dir_;
};

TEST_F(PhraseFile, TablesAreReadByTheirNameLines)
{
    DialogManager& dialogs = DialogManager::instance();
    dialogs.phrases_["meeting"] = {{"old", "row"}};
    dialogs.phrases_["kept"] = {{"a", "b"}};
    dialogs.index_ = 3;
    dialogs.activePhrases_ = "kept";
    test::writeWholeFile(dir_.file("talks.txt"), "orphan\ttext\n" // before any name: dropped
                                                 ";comment\tline\n"
                                                 "meeting\n"
                                                 "deck=boy\tHi\t$vset a=1\n"
                                                 "captain:glad\t\tWell\r\n" // empty fields dropped
                                                 "\n"
                                                 "meeting\n" // the same name: no change
                                                 "boy\tAgain\n"
                                                 " farewell \n"); // names are trimmed
    EXPECT_TRUE(dialogs.loadPhrases("talks.txt"));
    EXPECT_EQ(dialogs.index_, -1);
    EXPECT_EQ(dialogs.activePhrases_, "");
    EXPECT_EQ(dialogs.phrases_,
              (std::map<std::string, std::vector<PhraseRow>>{
                  {"kept", {{"a", "b"}}},
                  {"meeting", {{"deck=boy", "Hi", "$vset a=1"}, {"captain:glad", "Well\r"}, {"boy", "Again"}}},
                  {"farewell", {}},
              }));
}

TEST_F(PhraseFile, AMissingFileEndsTheProgram)
{
    const std::string out = dir_.file("stdout.txt");
    EXPECT_EXIT(
        {
            // Standard output, wherever the log has sent it (an earlier test may have opened it).
            std::ofstream file(out);
            std::cout.rdbuf(file.rdbuf());
            DialogManager::instance().loadPhrases("missing.txt");
            std::exit(0);
        },
        ::testing::ExitedWithCode(2000 & 0xFF), "");
    EXPECT_EQ(test::readWholeFile(out), "BAILING OUT: file not found \"/textual/missing.txt\"\n");
}

} // namespace
} // namespace vantor
