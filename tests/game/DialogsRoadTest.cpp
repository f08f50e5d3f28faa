#include <SDL/SDL.h>

#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/MainRoad.h"
#include "game/ScreenCompare.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/ProfileManager.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/text/DialogManager.h"
#include "scene/text/Journal.h"
#include "scene/text/StringManager.h"
#include "support/TempDir.h"

// The garden's owl and the keeper talk through the real program; the talk's rules hand the
// player journal pages, which the "j" key shows.
namespace vantor {
namespace {

constexpr Spot OWL{400, 250};
// A point on the name plate under each speaker's portrait, which stands beside the box while
// that speaker's row is shown: the plate is light parchment (dimmed a little with the garden
// while the talk holds it), the garden behind it dark.
constexpr Spot KEEPER_PLATE{108, 662};
constexpr Spot OWL_PLATE{837, 252};
// Frames enough, after a click, for a box to fade out and the next to fade in (200 ms
// each, in frames of 20 ms), and a few more.
constexpr int FADE_FRAMES = 24;

class DialogsRoad : public MainRoad {
protected:
    static DialogManager& dialogs() { return DialogManager::instance(); }
    static Journal& journal() { return SceneManager::getJournal(); }

    void pressJ()
    {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.state = SDL_PRESSED;
        key.key.keysym.sym = SDLK_j;
        push(key);
        frames(1);
        key.type = SDL_KEYUP;
        key.key.state = SDL_RELEASED;
        push(key);
        frames(2);
    }
    // Whether the last picture is light at the spot.
    static bool lightAt(Spot at)
    {
        const tools::Image shot = screenshot();
        const tools::Rgba& pixel = shot.at(at.x, at.y);
        return pixel.r + pixel.g + pixel.b > 300;
    }
    // The row shown: its index and its box, whose fade-in is over.
    void expectRow(int index, const std::string& box)
    {
        EXPECT_EQ(dialogs().index_, index);
        EXPECT_EQ(dialogs().activeDialog_, box);
        const Dialog* shown = dialogs().findDialog(box);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->modal_);
        EXPECT_EQ(shown->changeVisibleStateModificator_, 0);
        EXPECT_EQ(shown->fontA_, 255);
        EXPECT_EQ(SceneManager::getUI().getDialogAt(GATE.x, GATE.y), shown);
    }
    // From a new game, the owl's talk clicked on to its second row, the owl's own.
    void talkToTheOwlsRow()
    {
        startNewGameInTheGarden();
        click(OWL);
        frames(FADE_FRAMES);
        click(GATE);
        frames(FADE_FRAMES);
        expectRow(1, "dlg_perch");
    }
};

TEST_F(DialogsRoad, TheRowsFollowTheClicksAndTheirRulesChangeTheGarden)
{
    startNewGameInTheGarden();
    EXPECT_EQ(variable("garden.talk"), "none");
    EXPECT_FALSE(shown("garden_glow"));

    click(OWL);
    frames(FADE_FRAMES);
    expectRow(0, "dlg_cabin");
    EXPECT_EQ(variable("garden.talk"), "asked");
    const Dialog* cabin = dialogs().findDialog("dlg_cabin");
    ASSERT_EQ(cabin->person_.size(), 1u);
    EXPECT_EQ(cabin->person_[0].second, "calm");
    EXPECT_TRUE(lightAt(KEEPER_PLATE)) << "the keeper's portrait and name show";
    EXPECT_FALSE(lightAt(OWL_PLATE));
    EXPECT_EQ(cabin->block_.text_, "Who is out there in the dark?");

    // While a box is up it takes every click: the gate does not lead back to the cottage.
    click(GATE);
    frames(FADE_FRAMES);
    EXPECT_EQ(scene(), "garden");
    // Row 0's end rule gave the first page; row 1 is the owl's, in the other box.
    expectRow(1, "dlg_perch");
    EXPECT_EQ(variable("garden.talk"), "answered");
    EXPECT_EQ(journal().activePages_.size(), 1u);
    EXPECT_FALSE(cabin->modal_);
    const Dialog* perch = dialogs().findDialog("dlg_perch");
    ASSERT_EQ(perch->person_.size(), 1u);
    EXPECT_EQ(perch->person_[0].second, ""); // the owl shows its own picture
    EXPECT_TRUE(lightAt(OWL_PLATE)) << "the owl's portrait and name show";
    EXPECT_FALSE(lightAt(KEEPER_PLATE));

    click(GATE);
    frames(FADE_FRAMES);
    expectRow(2, "dlg_cabin");
    EXPECT_EQ(variable("garden.talk"), "agreed");
    EXPECT_EQ(cabin->person_.size(), 2u);
    EXPECT_FALSE(shown("garden_glow"));

    // The last row ends the talk: its rules light the garden and give the second page.
    click(GATE);
    frames(FADE_FRAMES);
    EXPECT_EQ(dialogs().index_, -1);
    EXPECT_EQ(dialogs().activeDialog_, "");
    EXPECT_EQ(SceneManager::getUI().getDialogAt(GATE.x, GATE.y), nullptr);
    EXPECT_EQ(variable("garden.talk"), "over");
    EXPECT_TRUE(shown("garden_glow"));
    ASSERT_EQ(journal().activePages_.size(), 2u);

    // Clicks reach the garden again.
    click(GATE);
    EXPECT_EQ(scene(), "cottage");
}

// A game saved while a row is shown holds its box both on the panel and among the dialog
// manager's boxes: continued, it shows that row in that box again, and the talk plays on to
// its end.
TEST_F(DialogsRoad, AGameSavedDuringTheTalkContinuesWithTheRowShown)
{
    talkToTheOwlsRow();
    const Dialog* const saved = dialogs().findDialog("dlg_perch");

    // The box takes every click, the menu's too: the save and the continue are asked for as
    // the menu and the main menu ask for them.
    ASSERT_TRUE(ProfileManager::instance().saveGame());
    frames(1);
    ASSERT_TRUE(ProfileManager::instance().loadGame());
    frames(FADE_FRAMES);
    EXPECT_NE(dialogs().findDialog("dlg_perch"), saved) << "the save was not loaded";
    expectRow(1, "dlg_perch");
    EXPECT_EQ(variable("garden.talk"), "answered");
    EXPECT_TRUE(lightAt(OWL_PLATE)) << "the owl's portrait and name show";

    click(GATE);
    frames(FADE_FRAMES);
    expectRow(2, "dlg_cabin");
    click(GATE);
    frames(FADE_FRAMES);
    EXPECT_EQ(dialogs().index_, -1);
    EXPECT_EQ(SceneManager::getUI().getDialogAt(GATE.x, GATE.y), nullptr);
    EXPECT_EQ(variable("garden.talk"), "over");
    EXPECT_TRUE(shown("garden_glow"));
    ASSERT_EQ(journal().activePages_.size(), 2u);
}

// A save taken at the owl's row, changed as a damaged file may change it, and put back as the
// talk was once written.
struct DamagedTalk {
    const char* name;
    void (*damage)(DialogManager&, Dialog& perch);
    void (*undo)(DialogManager&, Dialog& perch);
};

void PrintTo(const DamagedTalk& c, std::ostream* out)
{
    *out << c.name;
}

const DamagedTalk DAMAGED_TALKS[] = {
    // Its box takes no clicks: a click on the owl would start the talk again over that box,
    // which then stayed on the panel while another was shown, and leaving the garden deleted
    // it twice.
    {"ShownBoxTakesNoClicks", [](DialogManager&, Dialog& perch) { perch.modal_ = false; },
     [](DialogManager&, Dialog& perch) { perch.modal_ = true; }},
    // Its box is the panel's alone, the manager showing none: the box took every click and
    // nothing ended it, the player held in the garden.
    {"ShownBoxForgottenByTheManager",
     [](DialogManager& talk, Dialog&) {
         talk.dialogs_.erase("dlg_perch");
         talk.activeDialog_.clear();
     },
     [](DialogManager& talk, Dialog& perch) {
         talk.dialogs_["dlg_perch"] = &perch;
         talk.activeDialog_ = "dlg_perch";
     }},
};

class DamagedTalkRoad : public DialogsRoad, public ::testing::WithParamInterface<DamagedTalk> {};

// Continued, such a save is refused and told on the screen, kept as it is, and the talk that
// runs goes on; played through, the owl talks again and the player leaves in the middle of it.
TEST_P(DamagedTalkRoad, IsRefusedAndTheTalkPlaysOn)
{
    talkToTheOwlsRow();
    Dialog* const perch = dialogs().findDialog("dlg_perch");
    GetParam().damage(dialogs(), *perch);
    ASSERT_TRUE(ProfileManager::instance().saveGame());
    frames(1);
    GetParam().undo(dialogs(), *perch);
    const std::filesystem::path save = dataFolder() / "Player.sav";
    const std::string damaged = test::readWholeFile(save.string());

    ASSERT_TRUE(ProfileManager::instance().loadGame());
    frames(FADE_FRAMES);
    EXPECT_EQ(dialogs().findDialog("dlg_perch"), perch) << "the save was loaded";
    expectRow(1, "dlg_perch");
    const auto& message = dynamic_cast<PopupMessage&>(object(PLAYER_MESSAGE_POPUP));
    EXPECT_NE(message.getStatus(), PopupMessage::HIDDEN) << "the refusal is told";
    EXPECT_EQ(message.block_.text_, StringManager::instance().getString(SAVE_NOT_LOADED_KEY));
    EXPECT_EQ(test::readWholeFile(save.string()), damaged);
    // Clicks take the message away and play the talk through (two rows are left).
    for (int clicks = 0; clicks < 4 && (dialogs().index_ != -1 || message.getStatus() != PopupMessage::HIDDEN);
         ++clicks) {
        click(OWL);
        frames(FADE_FRAMES);
    }
    ASSERT_EQ(dialogs().index_, -1);
    ASSERT_EQ(message.getStatus(), PopupMessage::HIDDEN);
    EXPECT_EQ(variable("garden.talk"), "over");
    click(OWL);
    frames(FADE_FRAMES);
    expectRow(0, "dlg_cabin");
    ASSERT_TRUE(ProfileManager::instance().loadMainMenu());
    frames(FADE_FRAMES);
    EXPECT_EQ(scene(), "main_menu");
    EXPECT_EQ(dialogs().activeDialog_, "");
    EXPECT_EQ(SceneManager::getUI().getDialogAt(GATE.x, GATE.y), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Saves, DamagedTalkRoad, ::testing::ValuesIn(DAMAGED_TALKS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogsRoad, TheJKeyOpensTheJournalAtTheLastPageGiven)
{
    startNewGameInTheGarden();
    // No page yet: the key does nothing.
    pressJ();
    EXPECT_FALSE(SceneManager::isJournalActive());

    click(OWL);
    for (int row = 0; row < 3; ++row) {
        frames(FADE_FRAMES);
        click(GATE);
    }
    frames(FADE_FRAMES);
    ASSERT_EQ(dialogs().index_, -1);
    ASSERT_EQ(journal().activePages_.size(), 2u);
    EXPECT_EQ(journal().getName(), "journal");

    pressJ();
    ASSERT_TRUE(SceneManager::isJournalActive());
    JournalPage* moths = journal().getCurrentPage();
    ASSERT_NE(moths, nullptr);
    EXPECT_EQ(moths->getName(), "page_moths");
    // Drawn, so seen; its text was laid out in the zone.
    EXPECT_TRUE(moths->hasFlags(JournalPage::FLAG_SEEN));
    const auto* words = dynamic_cast<const JournalText*>(moths->findObject("moth_words"));
    ASSERT_NE(words, nullptr);
    ASSERT_FALSE(words->words_.empty());
    EXPECT_GE(words->words_.front().position_.x_, journal().zones_[0].x);
    // The page is taller than the zone: the journal scrolls it.
    journal().scrollDown();
    EXPECT_GT(journal().scrollPercentVer_, 0.0f);
    journal().back();
    frames(1);
    EXPECT_EQ(journal().getCurrentPage()->getName(), "page_owl");
    EXPECT_TRUE(journal().getCurrentPage()->hasFlags(JournalPage::FLAG_SEEN));

    pressJ();
    EXPECT_FALSE(SceneManager::isJournalActive());
}

} // namespace
} // namespace vantor
