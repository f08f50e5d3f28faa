#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace vantor::fuzz {

// The work one input's play may take, in units of a frame that draws and runs nothing, and what
// costs more. A frame costs one, and more for what it draws and runs: the quads drawn
// (pictures, glyphs, the panel), the particles and the groups of them handed to the particle
// renderer, the effects running, and the characters of the talk's row shown (drawn every frame,
// glyph or not). Laying a row out costs by its characters; reading a file costs READ, and more
// by its archive's bytes and by the effects running in the level it clears. Rows and reads are
// paid for before they happen. Measured once in the checked build (see scripts/fuzz-play-times),
// against the time the intact garden's play takes.
inline constexpr double MOST_PLAY_WORK = 2600.0;
inline constexpr double QUADS_IN_A_UNIT = 320.0;
inline constexpr double PARTICLES_IN_A_UNIT = 210.0;
inline constexpr double PARTICLE_GROUPS_IN_A_UNIT = 17.0;
inline constexpr double EFFECTS_IN_A_UNIT = 140.0;
inline constexpr double SHOWN_CHARACTERS_IN_A_UNIT = 450.0;
inline constexpr double LAID_OUT_CHARACTERS_IN_A_UNIT = 160.0;
inline constexpr double READ = 30.0;
inline constexpr double BYTES_READ_IN_A_UNIT = 700.0;
inline constexpr double EFFECTS_CLEARED_IN_A_UNIT = 2.0;

// What one input's play took, in the units of its work and in what its frames drew.
struct PlayAccount {
    double work = 0.0;           // spent, the reads and the leaving included
    double costliestFrame = 0.0; // the frame that drew and ran the most, rows laid out left out
    std::uint64_t frames = 0;
    std::uint64_t quads = 0;       // drawn in them
    std::uint64_t particles = 0;   // handed to the particle renderer in them
    std::uint64_t groups = 0;      // of particles, handed to it
    std::uint64_t effects = 0;     // running in them, frame by frame
    std::uint64_t textShown = 0;   // characters of the talks' rows shown in them, frame by frame
    std::uint64_t textLaidOut = 0; // characters of the rows laid out
    std::uint64_t reads = 0;
    std::uint64_t bytesRead = 0;      // archive bytes of the files read
    std::uint64_t effectsCleared = 0; // running in the levels they read over
    bool cut = false;                 // the work ran out before the play's end
};

// Prepares the process for the playing target, as its set-up does: the renderer whose
// device is always ready, so that every frame goes through the engine's whole draw, and the
// rest as useScratchUserFolder, useSampleGame and useEventQueue (see FuzzSupport.h) leave it.
void preparePlay();

// Plays the bytes as the target plays an input (a save or level file, or its archive alone),
// the engine left as the next input finds it.
PlayAccount playInput(const std::uint8_t* data, std::size_t size);

// From now on, the pictures the frames draw are noted (by their paths), until asked again.
void notePicturesDrawn();
std::set<std::string> picturesDrawn();

} // namespace vantor::fuzz
