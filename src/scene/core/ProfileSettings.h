#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <libxml/tree.h>

namespace vantor {

// One player profile's choices as the settings file "profile.cfg" keeps them: the music and
// effects volumes, full screen or window, the system or the drawn cursor, the
// low-performance mode, the difficulty and whether the profile was started before. The
// object also reads, checks, repairs and writes that profile's element of the file. Every
// operation parses the whole file and frees it again: nothing of the file stays in memory.
//
// The file:
//   <gamedata>
//     <Quillmoor version="1.0" profile="(the profile read last)">
//       <profile name="...">
//         <audio music="0..128" effects="0..128"/>
//         <video mode="full|windowed" cursor="fancy|system" low="on|off"/>
//         <advanced difficulty="easy|medium|hard|nightmare|impossible" firstStart="true|false"/>
class ProfileSettings {
public:
    struct Audio {
        std::int32_t music = 128;   // 0 to 128
        std::int32_t effects = 128; // 0 to 128
    };
    struct Video {
        std::uint8_t windowed = 0;       // 1 "windowed", 0 "full"
        std::uint8_t systemCursor = 0;   // 1 "system", 0 "fancy"
        std::uint8_t lowPerformance = 0; // 1 "on", 0 "off"
    };
    struct Advanced {
        std::int32_t difficulty = 1;  // 0 easy .. 4 impossible
        std::uint8_t firstStart = 1;  // 1 while the profile has not been started
    };

    // The current profile's settings, read from the file (which is made or repaired when
    // it has to be).
    ProfileSettings();
    // The named profile's settings, read from the file; an empty name reads "default".
    explicit ProfileSettings(const std::string& name);
    // Running options to be saved for the current profile; the file is not touched.
    ProfileSettings(std::int32_t music, std::int32_t effects, std::uint8_t windowed, std::uint8_t systemCursor,
                    std::uint8_t lowPerformance, std::int32_t difficulty, std::uint8_t firstStart);
    ProfileSettings(const ProfileSettings&) = default;
    ProfileSettings& operator=(const ProfileSettings&) = default;

    // Reads this profile's values, creating the file when it is missing or does not parse
    // and repairing a structure that fails the check.
    void load();
    // Writes the running game's values into this profile's element: only the attribute
    // named by the key, or every attribute for an empty key. False when the file does not
    // parse or its root is not "gamedata"; nothing is created then.
    bool save(const std::string& key);
    // Takes the profile element of that name out of the file; true when one was removed.
    bool removeProfile(const std::string& name);

    // The steps of the operations above, on the root element of a parsed file.
    bool validate(xmlNode* root);
    bool restore(xmlNode* root);
    bool readDocument(xmlNode* root);
    bool writeDocument(xmlNode* root);

    // One child element each; false when the element is missing or not of that name.
    bool readAudio(xmlNode* element);
    bool readVideo(xmlNode* element);
    bool readAdvanced(xmlNode* element);
    bool writeAudio(xmlNode* element);
    bool writeVideo(xmlNode* element);
    bool writeAdvanced(xmlNode* element);

    // Stores the name; an empty one becomes "default".
    void setName(const std::string& name);
    const std::string& getName() const { return name_; }
    const std::string& getKey() const { return key_; }

    std::string name_;
    std::string key_; // the one attribute save writes; empty: all of them
    Audio audio_;
    Video video_;
    Advanced advanced_;
};

// True when the element's attribute names are exactly the given ones (each present, no
// other); an attribute without a name, or no element, gives false.
bool hasExactAttributes(const xmlNode* element, std::initializer_list<std::string_view> names);

// The game id: the name of the game's element in "profile.cfg" and of its data folder.
std::string getGameId();

} // namespace vantor
