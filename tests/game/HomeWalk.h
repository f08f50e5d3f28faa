#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"
#include "game/FarWalk.h"
#include "game/MainRoad.h"
#include "game/StorySpots.h"

// The story's near side played through by clicks, as steps an end-to-end test walks one
// after the other: the title and the main menu, the cottage, the garden with its owl and
// its hollow, the moor with its pool and its vault, and the ending. Each step starts and
// ends on a named screen and stops at the first fatal assertion; callers check
// HasFatalFailure() after it.
namespace vantor::walk {

// What a saved game must bring back as it was: the screen, every variable of the level,
// the panel's items, the tasks still open and the journal's pages.
struct GameState {
    std::string scene;
    std::vector<std::pair<std::string, std::string>> variables;
    std::vector<std::string> inventory;
    std::vector<std::string> tasks;
    std::vector<std::string> journal;

    bool operator==(const GameState&) const = default;
};
void PrintTo(const GameState& state, std::ostream* out);
GameState gameState();

// The object of that name as a save writes it.
std::string savedBytes(const std::string& name);
// The hollow's list, a line each: whether it is named now and how many of its things are
// found. (The things themselves give their pictures back while out of sight, which a save
// does not keep: their bytes differ after a load by that alone.)
std::vector<std::string> foundLines();

// MENU (the game is saved, the main menu opens), then CONTINUE: back on the screen the
// game was saved on.
void saveAndContinue(MainRoad& road);

// From the title, CLICK TO BEGIN, then NEW GAME: a new game opens in the cottage.
void beginANewGame(MainRoad& road);
// The glasses bring the note up close and tick its task; put down again, then the lamp is
// lit and the door leads into the garden.
void readTheNoteAndLightTheLamp(MainRoad& road);
// The acorn, the feather and the amulet's half fly into the panel.
void takeTheGardensThings(MainRoad& road);
// The owl and the keeper talk, a click per row, until the talk is over and the journal
// holds its two pages, which "j" shows and closes again.
void talkWithTheOwl(MainRoad& road);

// From the garden's corner into the hollow, whose list opens.
void enterTheHollow(MainRoad& road);
// Finds the things of that many lines of the list, each named when found.
void findListedLines(MainRoad& road, int lines);
// Waits for the HINT button, whose click makes one thing still to find blink.
void askForAHint(MainRoad& road);
// Finds what is left: the hint goes for good; the searched hollow's way back leads into the
// garden, where the way in is closed.
void findTheRestOfTheList(MainRoad& road);
// In the garden: the searched hollow's way in is overgrown, the pointer over it shows no
// way, and a click there leads nowhere.
void expectTheHollowClosed(MainRoad& road);

// The garden's signpost: the moor, with the panel's things carried along in their order
// (the hollow's stay in the garden).
void goToTheMoor(MainRoad& road);
// The pool plays its vision to its end.
void watchTheVision(MainRoad& road);
// The amulet's second half joins the first in the panel.
void joinTheAmulet(MainRoad& road);

// Where the vault's key of that name is; where the terminal's grid shows the word; a word
// of the grid that is not the password.
Spot keySpot(const std::string& name);
Spot terminalWord(const std::string& word);
std::string wrongTerminalWord();

// The screen with the pointer at rest, once the vault's terminal shows its solved screen;
// the terminal's area stays so while the cursor after the word blinks on and off.
tools::Image solvedTerminalOnScreen(MainRoad& road);
// The solved terminal shows what it showed at its solve (`solved`, as the function above
// took it then): its picture's area the same pixel for pixel, whichever way it was come
// back to (`way`).
void expectTheTerminalAsSolved(MainRoad& road, const tools::Image& solved, const std::string& way);
// The open key pad's display shows OPEN and nothing over it, as the builder drew it.
void expectThePadShowsOpen(MainRoad& road);

// Down the hatch into the vault.
void enterTheVault(MainRoad& road);
// The code lock's first wheel onto its symbol: the lock half open.
void turnTheFirstWheel(MainRoad& road);
// The second wheel onto its symbol opens the lock and shows the key pad.
void turnTheSecondWheel(MainRoad& road);
// The key pad's code, then OK: the pad opens, and keys pressed on it then leave its display
// reading OPEN.
void typeTheCode(MainRoad& road);
// A wrong word of the terminal's grid costs a life; the password solves it, and in the same
// frame the terminal shows its solved screen: its own picture over the question and the
// tries (ACCESS GRANTED written there), over the counters and over the input line after the
// word, as the builder drew it.
void solveTheTerminal(MainRoad& road);
// The vault's rune in the panel, then up to the moor.
void climbOutOfTheVault(MainRoad& road);

// The stones open their ring; each rune is taken from the panel and laid in its slot, and
// the last one wakes the stones, which roll the credits.
void wakeTheStones(MainRoad& road);
// The credits roll up from below the screen and stay.
void watchTheCredits(MainRoad& road);
// After a while the credits give way to the main menu by themselves.
void leaveTheCredits(MainRoad& road);

} // namespace vantor::walk
