#include "scene/core/ProfileManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/LogLocation.h"
#include "scene/base/Logger.h"
#include "scene/base/LowPerformance.h"
#include "scene/core/Difficulty.h"
#include "scene/core/FileReplacement.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/ProfileSettings.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Event.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {

constexpr const char* FILE_CONST = "src/scene/ProfileManager";

constexpr const char* SAVE_EXTENSION = ".sav";
constexpr const char* START_LEVEL = "start.dat";
constexpr const char* FIRST_PROFILE = "Player";

// The log goes into the profiles' folder, and the profiles come up as it opens.
class ProfileLogLocation final : public LogLocation {
public:
    std::string logFilePath() const override { return ProfileManager::instance().getUserFilePath("work.log"); }
};

const ProfileLogLocation profileLogLocation;
[[maybe_unused]] const bool logInTheProfilesFolder = LogLocation::install(profileLogLocation);

// A volume of 0 to 128 as the fraction the rules get ("1" for 128, "0.5" for 64).
std::string volumeFraction(std::int32_t volume)
{
    std::ostringstream out;
    out << static_cast<float>(volume) / 128.0f;
    return out.str();
}

const char* trueFalse(bool value)
{
    return value ? "true" : "false";
}

// Copies a level file over a save, through a temporary file renamed over the save once
// complete, as every save is written: a program killed meanwhile leaves the old save whole.
// The new file is written now, so it counts as the most recent save. With `replace` false
// an existing save is kept and the copy fails. A failure is logged.
bool copyLevelToSave(const std::string& level, const std::string& save, bool replace)
{
    std::error_code error;
    if (!fs::is_regular_file(level, error) || (!replace && fs::exists(save, error)))
        return false;
    std::ifstream in(level, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    std::string failure = "cannot read \"" + level + "\"";
    if (in.is_open() && !in.bad() && replaceFileContent(save, content.str(), failure))
        return true;
    VLOG(1, FILE_CONST, "vantor::ProfileManager::copyLevelToSave")
        << "ERROR: save \"" << save << "\" not written from \"" << level << "\" (" << failure
        << "); the previous file is kept" << logEnd;
    return false;
}

// The profile named by a save file's name; nothing for a file that is no save of a profile
// (its name part trimmed must be a valid profile name and lead back to the same file).
std::optional<std::string> profileOfSave(const fs::directory_entry& entry)
{
    std::error_code error;
    if (!entry.is_regular_file(error))
        return std::nullopt;
    const std::string fileName = entry.path().filename().string();
    const std::string_view extension = SAVE_EXTENSION;
    if (fileName.size() <= extension.size() || !fileName.ends_with(extension))
        return std::nullopt;
    const std::string stem = fileName.substr(0, fileName.size() - extension.size());
    const std::string name = trimProfileName(stem);
    if (name != stem || !isValidProfileName(name))
        return std::nullopt;
    return name;
}

} // namespace

std::string trimProfileName(std::string_view name)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    return std::string(name);
}

bool isValidProfileName(std::string_view name)
{
    if (name.empty() || name.size() > MAX_PROFILE_NAME_LENGTH)
        return false;
    const auto allowed = [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return (u < 0x80 && std::isalnum(u)) || c == ' ' || c == '-' || c == '_' || c == '.' || c == ',';
    };
    if (!std::all_of(name.begin(), name.end(), allowed))
        return false;
    const auto badEnd = [](char c) { return c == ' ' || c == '.'; };
    return !badEnd(name.front()) && !badEnd(name.back());
}

ProfileManager& ProfileManager::instance()
{
    static ProfileManager manager;
    static bool scanned = false;
    if (!scanned) {
        scanned = true;
        manager.scanProfiles();
    }
    return manager;
}

std::string ProfileManager::getDataFolder() const
{
    return findDataFolder();
}

std::string ProfileManager::findDataFolder()
{
    return UserDataFolder::find();
}

std::string ProfileManager::getConfigPath() const
{
    return getUserFilePath("profile.cfg");
}

std::string ProfileManager::getUserFilePath(const std::string& fileName) const
{
    return getDataFolder() + "/" + fileName;
}

std::string ProfileManager::getSavePath(const std::string& profileName) const
{
    return getUserFilePath(profileName) + SAVE_EXTENSION;
}

std::optional<std::string> ProfileManager::checkedName(const std::string& name)
{
    std::string trimmed = trimProfileName(name);
    if (!isValidProfileName(trimmed))
        return std::nullopt;
    return trimmed;
}

bool ProfileManager::isListed(const std::string& name) const
{
    return std::find(profiles_.begin(), profiles_.end(), name) != profiles_.end();
}

std::vector<std::string> ProfileManager::savedProfiles() const
{
    std::vector<std::pair<fs::file_time_type, std::string>> saves;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(getDataFolder(), error)) {
        if (const auto name = profileOfSave(entry)) {
            std::error_code timeError;
            saves.emplace_back(entry.last_write_time(timeError), *name);
        }
    }
    // Most recently written first, by whole seconds; saves of the same second by name.
    const auto seconds = [](fs::file_time_type time) {
        return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    };
    std::sort(saves.begin(), saves.end(), [&seconds](const auto& a, const auto& b) {
        const auto ta = seconds(a.first);
        const auto tb = seconds(b.first);
        return ta != tb ? ta > tb : a.second < b.second;
    });
    std::vector<std::string> names;
    for (auto& save : saves)
        names.push_back(std::move(save.second));
    return names;
}

bool ProfileManager::hasEarlierSaves() const
{
    const std::vector<std::string> saved = savedProfiles();
    return std::any_of(saved.begin(), saved.end(),
                       [this](const std::string& player) { return getSavePath(player) != firstSave_; });
}

void ProfileManager::scanProfiles()
{
    profiles_ = savedProfiles();
    if (profiles_.empty() && copyLevelToSave(START_LEVEL, getSavePath(FIRST_PROFILE), false)) {
        firstSave_ = getSavePath(FIRST_PROFILE);
        profiles_ = savedProfiles();
    }
    loadProfile(std::string());
}

bool ProfileManager::selectProfile(const std::string& name)
{
    const auto checked = checkedName(name);
    if (!checked || !isListed(*checked))
        return false;
    currentProfile_ = *checked;
    loadProfile(currentProfile_);
    return true;
}

bool ProfileManager::createProfile(const std::string& name)
{
    const auto checked = checkedName(name);
    if (!checked || isListed(*checked))
        return false;
    // An existing save of that name (a profile the list does not show) is kept.
    if (!copyLevelToSave(START_LEVEL, getSavePath(*checked), false))
        return false;
    profiles_.push_back(*checked);
    return true;
}

bool ProfileManager::deleteProfile(const std::string& name)
{
    // The name is checked before "profile.cfg" is touched: an unknown name changes nothing.
    const auto checked = checkedName(name);
    if (!checked || !isListed(*checked))
        return false;
    // Reading first makes sure the file is sound before the element is taken out.
    ProfileSettings(*checked).removeProfile(*checked);
    profiles_.erase(std::find(profiles_.begin(), profiles_.end(), *checked));
    std::error_code error;
    fs::remove(getSavePath(*checked), error);
    return true;
}

bool ProfileManager::newGame(const std::string& levelName)
{
    if (currentProfile_.empty())
        return false;
    return copyLevelToSave(levelName + ".dat", getSavePath(currentProfile_), true);
}

bool ProfileManager::saveGame()
{
    if (currentProfile_.empty())
        return false;
    requestCompile(getSavePath(currentProfile_));
    return true;
}

bool ProfileManager::loadGame()
{
    if (currentProfile_.empty())
        return false;
    requestLoad(getSavePath(currentProfile_), true, true, LoadOf::Save);
    return true;
}

bool ProfileManager::loadMainMenu()
{
    requestLoad("./main.dat", true, true);
    return true;
}

bool ProfileManager::loadLevelFile(const std::string& levelName)
{
    requestLoad("./" + levelName + ".dat", true, true);
    return true;
}

bool ProfileManager::saveOptions(const std::string& name)
{
    ProfileSettings(name).save(std::string());
    return true;
}

void ProfileManager::loadProfile(const std::string& name)
{
    const ProfileSettings settings(name);

    // The volumes reach the sounds through the scene manager, whose first use starts SDL.
    SceneManager::instance();
    SceneManager::applySoundVolumes(settings);
    SoundManager::instance().setProfileVolumes(settings);
    requestSystemCursor(settings.video_.systemCursor == 1);
    requestFullScreen(settings.video_.windowed == 0);
    setLowPerformance(settings.video_.lowPerformance != 0);
    setDifficulty(difficultyName(settings.advanced_.difficulty));
    LogicManager::instance().set("player.firstStart", trueFalse(settings.advanced_.firstStart == 1));

    const std::array<std::pair<ObjectEvent, std::string>, 5> events = {{
        {ObjectEvent::EffectsVolume, volumeFraction(settings.audio_.effects)},
        {ObjectEvent::MusicVolume, volumeFraction(settings.audio_.music)},
        {ObjectEvent::DrawnCursor, trueFalse(settings.video_.systemCursor == 0)},
        {ObjectEvent::LowPerformance, trueFalse(settings.video_.lowPerformance != 0)},
        {ObjectEvent::FullScreen, trueFalse(settings.video_.windowed == 0)},
    }};
    for (const auto& [type, value] : events)
        ObjectManager::postEvent(Event("__system", type, 0, "", "", value));

    VLOG(LOG_DEBUG, FILE_CONST, "vantor::ProfileManager::loadProfile") << "loaded profile : " << currentProfile_
                                                                       << logEnd;
}

} // namespace vantor
