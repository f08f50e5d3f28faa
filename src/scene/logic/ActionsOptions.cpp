/*
 * Carries out two script commands whose argument has the form "left=right": one changes options,
 * the other drives debugging. Both cut the argument at "=" first and quietly do nothing unless
 * that gives exactly two pieces. An option's left side is then cut at ".", which decides where the
 * value goes: the configuration, a table of system options searched by key, or the setParam of a
 * scene object. The table's volume entries expect the name of a slider instead of a number. The
 * debug switch is itself a configuration value, so the option command can reach it too.
 */
#include "scene/logic/ActionsOptions.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/LowPerformance.h"
#include "scene/base/TextHelpers.h"
#include "scene/core/Difficulty.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/ProfileSettings.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Serializable.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/StringManager.h"

namespace vantor::commands {

namespace {

constexpr std::int32_t CHANNEL_EFFECTS = 1;
constexpr std::int32_t CHANNEL_MUSIC = 3;
constexpr int FULL_VOLUME = 128;

// "^name": the channel follows the one slider of that name, 0 to 1 giving 0 to 128.
void volumeFromSlider(std::int32_t channel, const std::string& value)
{
    // A plain number is ignored: "music_volume=0.5" changes nothing, since only a slider's name is
    // accepted.
    if (!value.starts_with("^"))
        return;
    const std::vector<Serializable*> found = ObjectManager::findObjects(value.substr(1), std::string());
    if (found.size() != 1 || found.front() == nullptr)
        return;
    // The clamp keeps the volume within 0 to 128 whatever the slider reports; the cast drops the
    // fraction, so 0.7 gives 89.6 and sets 89.
    const float level = std::clamp(found.front()->getValue(), 0.0f, 1.0f);
    SoundManager::instance().setVolume(channel, static_cast<int>(level * FULL_VOLUME));
}

// "save" writes the current player's settings into "profile.cfg"; any other value only
// reads them (making or mending the file as reading does).
void profileSettings(const std::string& value)
{
    const std::string current = ProfileManager::instance().getCurrentProfile();
    if (value == "save") {
        const SoundManager& sound = SoundManager::instance();
        // The volumes saved are those now set in the sound manager, the same two channels the
        // sliders change.
        ProfileSettings running(sound.getVolume(CHANNEL_MUSIC), sound.getVolume(CHANNEL_EFFECTS), 0, 0, 0, 1, 0);
        running.save(std::string());
    } else {
        const ProfileSettings readOnly(current.empty() ? std::string("default") : current);
        static_cast<void>(readOnly);
    }
}

// The player's options under "__system", by key; a flag is on for exactly "true".
struct SystemOption {
    std::string_view key;
    void (*apply)(const std::string& value);
};

// The size must match the entries: with fewer, the array would end in an entry with an empty key
// and a null function. The two caption entries ignore their value, so "caption_on=false" still
// switches on.
constexpr std::array<SystemOption, 10> SYSTEM_OPTIONS = {{
    {"difficulty", [](const std::string& v) { setDifficulty(v); }},
    {"cursor", [](const std::string& v) { Cursor::setAnimation(v); }},
    {"caption_on", [](const std::string&) { StringManager::instance().setEmptyForMissing(true); }},
    {"caption_off", [](const std::string&) { StringManager::instance().setEmptyForMissing(false); }},
    {"system_cursor", [](const std::string& v) { requestSystemCursor(v == "true"); }},
    {"full_screen", [](const std::string& v) { requestFullScreen(v == "true"); }},
    {"profile", [](const std::string& v) { profileSettings(v); }},
    {"low_performance", [](const std::string& v) { setLowPerformance(v == "true"); }},
    {"music_volume", [](const std::string& v) { volumeFromSlider(CHANNEL_MUSIC, v); }},
    {"fx_volume", [](const std::string& v) { volumeFromSlider(CHANNEL_EFFECTS, v); }},
}};

// The argument's two sides of "=", or nothing when it does not have exactly two.
bool splitSetting(const std::string& argument, std::string& left, std::string& right)
{
    // A value cannot itself hold "=": "a=b=c" makes three pieces and is refused, with both outputs
    // left untouched.
    const std::vector<std::string> pieces = split(argument, "=");
    if (pieces.size() != 2)
        return false;
    left = pieces[0];
    right = pieces[1];
    return true;
}

} // namespace

bool funcOption(Action& action, const std::string& source, const std::string& /*module*/)
{
    std::string setting;
    std::string value;
    if (!splitSetting(action.value_, setting, value))
        return true;
    // Only the left side is cut at ".", so a value such as "0.5" keeps its point. "lamp.alpha"
    // addresses the object "lamp"; "alpha" alone addresses the source.
    const std::vector<std::string> parts = split(setting, ".");
    if (parts.empty())
        return true;
    const std::string target = parts.size() > 1 ? parts[0] : source;
    const std::string key = parts.size() > 1 ? parts[1] : parts[0];
    if (target == "__game") {
        setConfigValue(key, value);
    } else if (target == "__system") {
        for (const SystemOption& option : SYSTEM_OPTIONS)
            if (option.key == key)
                option.apply(value);
    } else if (Serializable* object = ObjectManager::findObject(target)) {
        object->setParam(key, value);
    }
    return true;
}

bool funcDebug(Action& action, const std::string& source, const std::string& module)
{
    std::string category;
    std::string value;
    if (!splitSetting(action.value_, category, value))
        return true;
    if (category == "general") {
        // Anything stored other than "true", a missing value included, counts as off, so the first
        // toggle switches on.
        if (value == "toggle")
            setConfigValue("game_debug", getConfigString("game_debug", "") == "true" ? "false" : "true");
        else if (value == "on" || value == "off")
            setConfigValue("game_debug", value == "on" ? "true" : "false");
    } else if (category == "log") {
        LogRecord record(std::string(), LOG_DEBUG, std::string(), std::string(), 0);
        record << "USER DEBUG TEXT : " << value << "(sender:" << source << ", module:" << module << ")" << logEnd;
    }
    return true;
}

} // namespace vantor::commands
