#pragma once

#include <string>

namespace vantor {

// The current module name: the name of the scene the player is in, kept from the last
// scene that had one. Events posted without a module, the console and the key bindings
// take it.
std::string getLevelName();

// Called by the scene manager with the name of its current scene (the first visible entry
// of its list that is not a collectable item). A non-empty name becomes the current module
// name; an empty one (no such scene) leaves the remembered name as it is.
void rememberLevelName(const std::string& sceneName);

} // namespace vantor

namespace vantor {

// The low-performance mode (off at start): while it is on, drawable objects not marked
// for it are not drawn and give their textures back. Set from the player's profile and
// by the "low_performance" option.
bool isLowPerformance();
void setLowPerformance(bool on);

} // namespace vantor

#include <cstdint>
#include <vector>

namespace vantor {

// --- requests carried out at the end of the frame ---
// Loading a snapshot, writing a save, switching the screen mode or the system cursor and
// creating rules from a dialog's action list must not happen in the middle of a frame: they
// are recorded here and carried out by processRequests, which the frame loop calls last.

// A dialog phrase's action list waiting to become a rule.
struct QueuedRule {
    std::vector<std::string> actions_; // one action command per line
    std::string source_;
    std::int32_t type_ = 0;
    std::int32_t typeMod_ = 0;
};

// A snapshot load; ignored while one is pending (the first of a frame wins).
void requestLoad(const std::string& path, bool keepJournal, bool keepInventory);
// Writing the running level to the path; ignored while one is pending (the first wins).
void requestCompile(const std::string& path);
// Full screen (true) or window; the last request of a frame wins.
void requestFullScreen(bool fullScreen);
// The system cursor (true) or the game's drawn cursor; the last request wins.
void requestSystemCursor(bool systemCursor);
// The snapshot mode handed to the renderer at the end of every frame.
void enableSnapshot();
void disableSnapshot();
bool isSnapshotEnabled();
// Queues an action list to become a rule (source, type, type modifier) at the frame's end.
void queueRule(std::vector<std::string> actions, std::string source, std::int32_t type, std::int32_t typeMod);
// Asks the profile manager to save the running game into the current profile's file.
bool saveGame();

// Whether a save or a load waits for the end of the frame; the scene manager draws a
// reduced frame while a save waits.
bool isCompilePending();
bool isLoadPending();

// Carries out the frame's requests in this order: queued rules, screen mode, cursor, save,
// load, snapshot mode. So a save requested with a load writes the old level first.
void processRequests();

// Invokes the first scene of the scene list whose name is exactly `name`; false (nothing
// changed) when none has it.
bool startScene(const std::string& name);
// Destroys the particle systems attached to objects (start-up, before "core.dat").
void clearParticles();

} // namespace vantor
