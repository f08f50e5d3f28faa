#pragma once

#include <cstdint>

namespace vantor {

namespace Game {

// The orderly shutdown: sounds, audio, the object, dialog and scene managers, the cursor,
// the virtual file system and SDL, in that order; a code other than 0 is logged; then the
// process ends with the code's low 32 bits as its exit code.
[[noreturn]] void game_exit(std::uint64_t code);

} // namespace Game

} // namespace vantor
