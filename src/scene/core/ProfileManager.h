#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/base/UserDataFolder.h"

namespace vantor {

// The players of the game: each profile has a name, one save file "<name>.sav" in the
// per-user data folder and an element with its options in "profile.cfg". The manager lists
// the profiles from the saves it finds, creates, selects and deletes them, starts a new
// game by copying a level over the current profile's save, queues the writing and reading
// of saves for the end of the frame and applies a profile's options to the running game.
class ProfileManager {
public:
    // The one profile manager. The first call makes it and then scans the profiles; calls
    // made during that scan already get it.
    static ProfileManager& instance();

    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // The per-user data folder, made when missing. Without one the program ends: "CRITICAL
    // ERROR: no application data folder found!" and exit code 42.
    std::string getDataFolder() const;
    // The same, without the manager: what start-up claims before anything is written there.
    static std::string findDataFolder();
    // The data folder, "/" and "profile.cfg".
    std::string getConfigPath() const;
    // The data folder, "/" and the file name.
    std::string getUserFilePath(const std::string& fileName) const;
    // The save of a profile: its user file path with ".sav".
    std::string getSavePath(const std::string& profileName) const;

    // Lists the saves of the data folder, most recently written first (making the profile
    // "Player" from "start.dat" when there is none), then applies the options of the profile
    // recorded last in "profile.cfg". The current profile stays as it is.
    void scanProfiles();
    std::vector<std::string> getProfileNames() const { return profiles_; }
    // The players whose saves lie in the data folder, the most recently written first (saves
    // of the same second by name); the list is read from the folder, not kept.
    std::vector<std::string> savedProfiles() const;
    // Whether the data folder holds a save other than the one this run made for the first
    // player of an empty folder: a game was played there before. A settings file missing
    // beside such a save was lost, not yet made.
    bool hasEarlierSaves() const;

    // Makes a listed profile current and applies its options; false for any other name.
    bool selectProfile(const std::string& name);
    // Lists a new profile after the others with a copy of "start.dat" as its save. False
    // when the name is not a valid profile name, is listed already, or already has a save
    // (which is never overwritten), and when "start.dat" cannot be copied.
    bool createProfile(const std::string& name);
    // Deletes a listed profile: its element in "profile.cfg", its save and its place in the
    // list. False, touching nothing, for a name that is not listed.
    bool deleteProfile(const std::string& name);
    // Replaces the current profile's save by a copy of the level file levelName + ".dat";
    // false when there is no current profile or the copy fails.
    bool newGame(const std::string& levelName);

    // Queue a snapshot write or load for the end of the frame; true when queued.
    bool saveGame();
    bool loadGame();
    bool loadMainMenu();
    bool loadLevelFile(const std::string& levelName);

    // Writes every option of the named profile from the running game; true.
    bool saveOptions(const std::string& name);
    // Applies a profile's options (an empty name: the profile recorded last): volumes,
    // cursor and screen-mode requests, low performance, difficulty, "player.firstStart",
    // and five "__system" events telling the rules.
    void loadProfile(const std::string& name);

    std::string getCurrentProfile() const { return currentProfile_; }
    std::string getName() const { return currentProfile_; }

    static constexpr const char* MAKER = UserDataFolder::MAKER;
    static constexpr const char* GAME_ID = UserDataFolder::GAME_ID;
    static constexpr const char* VERSION = UserDataFolder::VERSION;

private:
    ProfileManager() = default;

    // A name as every operation compares it: trimmed, then checked; nothing when invalid.
    static std::optional<std::string> checkedName(const std::string& name);
    bool isListed(const std::string& name) const;

    std::string currentProfile_;
    std::vector<std::string> profiles_;
    std::string firstSave_; // the save made for the first player of an empty folder; "" for none
};

// The longest profile name, in bytes.
inline constexpr std::size_t MAX_PROFILE_NAME_LENGTH = 64;

// A name without leading and trailing white space (as the scan reads save names).
std::string trimProfileName(std::string_view name);
// Whether a (trimmed) name can name a profile and its save file: 1 to MAX_PROFILE_NAME_LENGTH
// of the characters the name box takes (ASCII letters, digits, blank, '.', ',') and '-' and
// '_', neither starting nor ending with a blank or a dot. So no path separator, no control
// character and no name of dots alone.
bool isValidProfileName(std::string_view name);

} // namespace vantor
