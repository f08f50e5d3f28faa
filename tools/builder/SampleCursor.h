#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor::tools {

class LevelBuilder;

// The player's hand on the moor and in the vault: misclicks on the vault's old crate leave
// marks, and a skip button on the panel, gated by a charging indicator, skips the puzzles
// of the screen it is pressed on (in the vault, the code lock and the terminal); every
// level with puzzles has it in the same place. The caption box names the skip button
// while the pointer rests on it.

// Where the vault's helping things are (centres, in game pixels), for the builder and the
// tests.
struct CursorSpot {
    int x;
    int y;
};
// On the floor right of the terminal, clear of its typed line and of the lock's wall.
inline constexpr CursorSpot VAULT_CRATE{620, 540};
inline constexpr CursorSpot SKIP_BUTTON{930, 700};
// The skip indicator's first charge, in milliseconds from the level's loading; later ones
// take the difficulty's "skip_delay_" setting.
inline constexpr int SKIP_CHARGE_MS = 3000;
inline constexpr const char* SKIP_CAPTION = "Skip the puzzle";
// Set to "yes" by the skip button as it solves the screen's puzzles. The game solves puzzles
// itself as well (a place entered again shows its solved ones solved), so a rule that
// answers a skip ("$solve"'s report from "__game") acts only after the button, and sets it
// back to "no".
inline constexpr const char* SKIP_PRESSED = "skip.pressed";
// "yes" while the skip indicator is full and the button waits to be pressed: offered on a
// screen with a puzzle in play, hidden elsewhere.
inline constexpr const char* SKIP_READY = "skip.ready";
// The rule that offers the button again, run as each screen is shown and each puzzle solved
// while the charge is full.
inline constexpr const char* SKIP_OFFERED = "skip_offered";
// The rules that answer a press of the button: it skipped something and spends the charge,
// or it found nothing to skip and keeps it.
inline constexpr const char* SKIP_USED = "skip_used";
inline constexpr const char* SKIP_KEPT = "skip_kept";

// What a level does besides, as a press of its skip button is answered: lines run when the
// press skipped something, and lines run when it found nothing to skip.
struct SkipAnswers {
    std::vector<std::string> used;
    std::vector<std::string> refused;
};

// hit.png, the caption box's three pieces, the skip button and the crate.
std::vector<std::pair<std::string, Image>> drawCursorPictures();

// The caption box's pieces and the skip button's caption, kept with the cursor in the core.
void addCursorLook();

// The panel's skip indicator and button and their rules: a level with puzzles lets the
// player skip them with it, on the screens where one is still to solve. Its puzzles must be
// built first: each goes out of play once solved.
void addPuzzleSkip(LevelBuilder& level, const SkipAnswers& also = {});

// The crate, the skip indicator and button, and their rules; the vault must exist.
void addVaultSkip(LevelBuilder& level);

} // namespace vantor::tools
