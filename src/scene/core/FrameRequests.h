#pragma once

#include <cstdint>
#include <string>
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

// What a snapshot load reads: a level of the game (the main menu, a new level) or a player's
// saved game. A save that cannot be loaded is told to the player; a level is only logged.
enum class LoadOf { Level, Save };

// A snapshot load; ignored while one is pending (the first of a frame wins).
void requestLoad(const std::string& path, bool keepJournal, bool keepInventory, LoadOf what = LoadOf::Level);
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
// load, snapshot mode. So a save requested with a load writes the old level first. A save
// that cannot be written, or a save that cannot be loaded, is told to the player in a pop-up
// message (the string table's texts of the keys below) and the game stays where it was: a
// load asked for in the frame of a failed save is dropped with it. Once told, the player is
// not held there: the next save and load asked for together (MENU pressed again) leave the
// level even when that save fails too, the save on disk as it was. A save written, or a level
// loaded, tells of the next failure afresh.
void processRequests();
// Carries out the queued rules alone, as processRequests does, and forgets every other
// request and what the requests remember (the main menu loaded, a save refused), as at
// start: for a tool that plays a level for a few frames and must neither load nor write
// files for it.
void processQueuedRulesOnly();

// The string-table keys of what the player is told.
inline constexpr const char* SAVE_NOT_WRITTEN_KEY = "__save_not_written";
inline constexpr const char* SAVE_NOT_LOADED_KEY = "__save_not_loaded";

} // namespace vantor
