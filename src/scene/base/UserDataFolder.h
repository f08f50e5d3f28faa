#pragma once

#include <string>

namespace vantor {

// The player's own folder of this game, where the log, the profiles and the saves are
// written: the platform's folder for application data, then maker, game and version.
class UserDataFolder {
public:
    static constexpr const char* MAKER = "Morvane";
    static constexpr const char* GAME_ID = "Quillmoor";
    static constexpr const char* VERSION = "1.0";

    // The folder, made when missing. Without one the program ends: "CRITICAL ERROR: no
    // application data folder found!" and exit code 42.
    static std::string find();
};

} // namespace vantor
