#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantor::fuzz {

// What the engine's fatal endings (a missing picture, a damaged start-up file) throw instead
// of ending the process: one input ends, not the run. Of no class that the engine catches (not
// a std::exception), so that it goes through every handler of the engine as the end of the
// process would: an engine that logged it and played on (an effect that cannot be spawned,
// a level that cannot be read) would be in a state no player can reach, and what a target
// found there would be a false alarm.
class ProcessEnded {
public:
    explicit ProcessEnded(int status) : status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

// Prepares the process for running inputs: a per-user data folder of its own under the
// system's temporary folder (the engine writes its log, settings and saves there), removed
// again at exit; the log file thrown away and no record kept in memory, so a long run
// neither fills the disk nor grows; fatal endings throw ProcessEnded. Call first, before
// anything of the engine starts.
void useScratchUserFolder();

// Prepares a level target: the game's packs of the folder that VANTOR_FUZZ_GAME names,
// mounted by their absolute paths (a pack is opened again by that name for every file read
// from it, long after the target has set up), the scene manager and the game's core file
// (its settings, effects, strings, fonts and the pointer's looks, which levels ask for), as
// the program has them when it reads a level. Then every level of the game (its ".dat"
// files but the core file) must load, and is cleared again: a target that cannot read them
// would refuse every level at its first sound and fuzz nothing behind it. Ends the process
// with a message on standard log when the folder is not named or holds no level, or the
// core file or a level does not load.
void useSampleGame();

// A player's QUIT, or a "$quit" a level runs, ends the program through its orderly end, which
// shuts the engine down (the sounds, the screens, the file system, SDL) before the process
// would end. After an input that ended so, starts the engine again as useSampleGame (and
// useEventQueue) left it for the next input; nothing otherwise.
void startAgainIfEnded();

// Prepares the core target: the game's packs of the folder that VANTOR_FUZZ_GAME names,
// mounted as useSampleGame mounts them, so that the effects a core file defines find their
// pictures, and the particle steps the program takes. Ends the process with a message on
// standard log when the folder is not named.
void mountSampleGame();

// The frames a target plays of what it loaded, each of FRAME_MS: counted, not timed, so
// that a run replays the same. Enough for the level-loaded rules to run, effects to spawn
// and their particles to launch, move and die.
inline constexpr int PLAY_FRAMES = 8;
inline constexpr int FRAME_MS = 20;

// One frame of FRAME_MS as the frame loop plays it (and as long on the clock startInput sets):
// the event bus's two passes around the scene manager's update (rules' steps, screens,
// effects), with the events SDL's queue holds pumped between the first pass and the update
// when `input` (see useEventQueue), its frame drawn by the current renderer (the one that draws
// nothing: its device is never ready, unless a target's renderer has one), and the rules queued
// in it. The frame's other requests (loads, saves, screen modes) are dropped:
// a level played here neither reads nor writes files, and leaves nothing to the next input.
void playFrame(bool input);

// Plays the level just loaded as the game plays its first frames, PLAY_FRAMES of them,
// without input (the level-loaded event is in the first). A level not started yet starts at
// its origin scene first, as a requested load does.
void playLoadedLevel();

// Brings up SDL's event queue (on SDL's dummy video driver, with no window), so that a target
// can put the player's input into it as the window system would. Ends the process with a
// message on standard log when it cannot.
void useEventQueue();

// Starts an input from where any other starts: nothing left in SDL's event queue, the
// pointer at the screen's top left corner with no button down, no logic variable (nor any a
// level put aside), every random generator of the game started the same, and the clocks the
// game reads going by the frames played (see playFrame) from the same time, on a day that is no
// credits day.
void startInput();

// Ends an input that startInput started, once its level is cleared: what outlives the clear
// (the logic variables) is let go, so that the input frees what it made. libFuzzer runs an
// input a second time, looking for a leak, when it does not.
void endInput();

// Builds each effect the particle manager's library holds and runs it for PLAY_FRAMES
// frames, drawn after each, then lets it go.
void playEveryEffect();

// A path in the scratch folder.
std::string scratchFile(const std::string& name);

// Writes the bytes as the file, replacing it.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// Bytes in the gzip layer a snapshot file has: as they are when they already start with the
// gzip magic (so the container's own checks get fuzzed too), compressed otherwise (so the
// archive inside gets fuzzed without every mutation failing the checksum).
std::string asSnapshotFile(const std::uint8_t* data, std::size_t size);

} // namespace vantor::fuzz
