#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor {
class Scene;
} // namespace vantor

namespace vantor::tools {

class LevelBuilder;

// The vault under the moor: a hatch on the moor leads down to it. A code lock of two symbol
// wheels opens to show a key pad that takes a code; a slab on the wall tells both. A terminal
// beside them hides a password among its words.

// Where the vault's things are (centres, in game pixels), for the builder and the tests.
struct VaultSpot {
    int x;
    int y;
};
inline constexpr VaultSpot VAULT_HATCH{850, 600}; // on the moor, clear of the panel's skip button
inline constexpr VaultSpot VAULT_UP{700, 640};    // the way up to the moor, always there
inline constexpr VaultSpot VAULT_CLUE{952, 430};  // the slab that tells the codes, at the right edge
// The wheels' buttons: the upper one steps a wheel on, the lower one back.
inline constexpr VaultSpot WHEEL_ONE_NEXT{190, 140};
inline constexpr VaultSpot WHEEL_ONE_PREV{190, 320};
inline constexpr VaultSpot WHEEL_TWO_NEXT{310, 140};
inline constexpr VaultSpot WHEEL_TWO_PREV{310, 320};
// The key pad's keys by name.
struct VaultKey {
    const char* name;
    const char* label;
    VaultSpot at;
};
inline constexpr VaultKey VAULT_KEYS[] = {
    {"1", "1", {650, 210}},      {"2", "2", {720, 210}},       {"3", "3", {790, 210}},
    {"$reset", "C", {650, 300}}, {"$enter", "OK", {790, 300}},
};
// Where the key pad shows the keys typed, and OPEN once it is open (top-left and size).
struct VaultBox {
    int x;
    int y;
    int w;
    int h;
};
inline constexpr VaultBox VAULT_PAD_DISPLAY{610, 118, 220, 36};
// The terminal's picture, under its word grid.
inline constexpr VaultBox VAULT_TERMINAL{70, 470, 460, 230};
// What the terminal's solved screen covers with the terminal's own picture: its top with the
// question and the tries left (where ACCESS GRANTED is written), each column's counters,
// and the input line after the word.
std::vector<VaultBox> vaultTerminalCovers();
// The code the key pad waits for, and each wheel's symbol count and target.
inline const std::vector<std::string>& vaultCode()
{
    static const std::vector<std::string> code = {"3", "1", "2"};
    return code;
}
inline constexpr int WHEEL_SYMBOLS = 4;
inline constexpr int WHEEL_ONE_TARGET = 2;
inline constexpr int WHEEL_TWO_TARGET = 3;

// What the slab on the vault's wall tells, line by line: the wheels' symbols and the key
// pad's code, for a player who looks about the room.
std::vector<std::string> vaultClueLines();

// The vault's pictures, each a file name under "/textures/" and the picture.
std::vector<std::pair<std::string, Image>> drawVaultPictures();

// The vault screen with its puzzles and rules, and the hatch that leads to it from the moor.
// The fonts must be in the font manager (the terminal lays its grid out with them).
void addVault(LevelBuilder& level, Scene& moor);

} // namespace vantor::tools
