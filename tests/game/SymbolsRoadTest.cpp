#include <string>

#include <gtest/gtest.h>

#include "builder/SampleVault.h"
#include "game/HomeWalk.h"
#include "game/MainRoad.h"
#include "scene/puzzles/LockCode.h"
#include "scene/puzzles/LockPanel.h"
#include "scene/puzzles/PuzzleBAC.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"

namespace vantor {
namespace {

Spot spot(tools::VaultSpot at)
{
    return Spot{at.x, at.y};
}

// The sample game from a new game down into the vault under the moor.
class SymbolsRoad : public MainRoad {
protected:
    void enterTheVault()
    {
        startNewGameInTheGarden();
        click(SIGNPOST);
        ASSERT_EQ(scene(), "moor");
        click(spot(tools::VAULT_HATCH));
        ASSERT_EQ(scene(), "vault");
    }
};

TEST_F(SymbolsRoad, TheWheelsThenTheKeyPadOpenAndTheTerminalTakesItsPassword)
{
    enterTheVault();
    EXPECT_FALSE(shown("vault_pad"));

    // The first wheel two symbols on, the second one back past its first symbol.
    click(spot(tools::WHEEL_ONE_NEXT));
    click(spot(tools::WHEEL_ONE_NEXT));
    click(spot(tools::WHEEL_TWO_PREV));
    frames(40);
    const auto& lock = dynamic_cast<LockCode&>(object("vault_lock"));
    EXPECT_EQ(lock.groupList_[0].currentIndex_, tools::WHEEL_ONE_TARGET);
    EXPECT_EQ(lock.groupList_[1].currentIndex_, tools::WHEEL_TWO_TARGET);
    EXPECT_TRUE(lock.isDone_);
    EXPECT_EQ(variable("vault.lock"), "open");
    ASSERT_TRUE(shown("vault_pad"));

    // A wrong code is cleared; the right one opens the pad.
    for (const char* key : {"1", "2", "3", "$enter"})
        click(walk::keySpot(key));
    frames(10);
    EXPECT_EQ(variable("vault.pad"), "shut");
    EXPECT_TRUE(dynamic_cast<LockPanel&>(object("vault_pad")).digits_.empty());
    for (const std::string& key : tools::vaultCode())
        click(walk::keySpot(key));
    click(walk::keySpot("$enter"));
    frames(10);
    EXPECT_EQ(variable("vault.pad"), "open");

    // The terminal types the word under the pointer; a wrong word costs a life, the
    // password solves it.
    const std::string answer = variable("vault_terminal.answer");
    ASSERT_FALSE(answer.empty());
    const auto& grid = dynamic_cast<PuzzleBAC&>(object("vault_terminal"));
    movePointer(walk::terminalWord(answer));
    frames(30);
    EXPECT_EQ(grid.printableText_.getText(), answer);
    EXPECT_EQ(grid.printableText_.drawable_, answer);
    click(walk::terminalWord(walk::wrongTerminalWord()));
    EXPECT_EQ(grid.currentLives_, 3);
    EXPECT_EQ(variable("vault.terminal"), "waiting");
    click(walk::terminalWord(answer));
    EXPECT_EQ(variable("vault.terminal"), "solved");
    EXPECT_EQ(variable("vault_terminal.answer"), "");

    click(spot(tools::VAULT_UP));
    EXPECT_EQ(scene(), "moor");
}

TEST_F(SymbolsRoad, ASkippedLockAndASolvedKeyPadOpenAsTheirCodesWould)
{
    enterTheVault();
    ASSERT_TRUE(object("vault_lock").skip());
    frames(2);
    EXPECT_EQ(variable("vault.lock"), "open");
    ASSERT_TRUE(shown("vault_pad"));

    // The pad types its code by itself, key after key, then presses its enter key.
    ASSERT_TRUE(object("vault_pad").solve());
    frames(100);
    EXPECT_EQ(variable("vault.pad"), "open");
    click(spot(tools::VAULT_UP));
    EXPECT_EQ(scene(), "moor");
}

// The room tells its codes on a slab by the pad, and once the pad is open there is still
// one way up to the moor, not two.
TEST_F(SymbolsRoad, ASlabTellsTheCodesAndOneWayLeadsUp)
{
    enterTheVault();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(shown("vault_clue"));
    std::string told;
    for (const std::string& line : tools::vaultClueLines())
        told += line + " ";
    for (const int target : {tools::WHEEL_ONE_TARGET, tools::WHEEL_TWO_TARGET})
        EXPECT_NE(told.find(std::string(" ") + static_cast<char>('A' + target) + " "), std::string::npos) << told;
    std::string code;
    for (const std::string& digit : tools::vaultCode())
        code += digit + " ";
    EXPECT_NE(told.find(code), std::string::npos) << told;

    ASSERT_TRUE(object("vault_lock").skip());
    frames(2);
    ASSERT_TRUE(object("vault_pad").solve());
    ASSERT_TRUE(framesUntil([] { return variable("vault.pad") == "open"; }));
    frames(2);
    // The ways out of the vault: what is shown on it and goes to the moor when clicked.
    const auto goTo = Action::commandFromName("$goto");
    std::vector<std::string> waysUp;
    for (const Rule& rule : ObjectManager::ruleset_) {
        Serializable* way = ObjectManager::findObject(rule.source_);
        if (rule.type_ != ObjectEvent::LDownOpened || way == nullptr || way->getOwner() != "vault" || !way->isVisible())
            continue;
        for (const Action& action : rule.actions_)
            if (action.type_ == goTo && action.value_ == "moor")
                waysUp.push_back(rule.source_);
    }
    EXPECT_EQ(waysUp, std::vector<std::string>{"vault_up"});
    click(spot(tools::VAULT_UP));
    EXPECT_EQ(scene(), "moor");
}

} // namespace
} // namespace vantor
