#pragma once

#include <string>
#include <vector>

namespace vantor {

// The player profiles and the per-user data folder that holds the settings file, the
// log and one save per profile.
class ProfileManager {
public:
    // The one profile manager; the first call finds or creates the per-user data folder.
    static ProfileManager& instance();

    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // The per-user data folder, "/" and the file name.
    std::string getUserFilePath(const std::string& fileName) const;
    const std::string& getDataFolder() const { return dataFolder_; }
    std::string getName() const { return currentName_; }

    static constexpr const char* MAKER = "Morvane";
    static constexpr const char* GAME_ID = "Quillmoor";
    static constexpr const char* VERSION = "1.0";

private:
    ProfileManager();

    std::string dataFolder_;
    std::string currentName_;
    std::vector<std::string> names_;
};

} // namespace vantor
