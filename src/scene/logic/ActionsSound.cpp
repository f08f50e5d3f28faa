// Command bodies that play and stop named sounds and set the volumes of the sound groups.
#include "scene/logic/ActionsSound.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/OptionBlock.h"
#include "scene/object/Serializable.h"
#include "scene/sound/SoundManager.h"

namespace vantor::commands {

namespace {

// The volume groups by the words the volume command takes.
struct VolumeGroup {
    std::string_view word;
    void (SoundManager::*set)(int);
};
constexpr VolumeGroup VOLUME_GROUPS[] = {
    {"total", &SoundManager::setTotalVolume},
    {"effect", &SoundManager::setEffectVolume},
    {"ambient", &SoundManager::setAmbientVolume},
    {"music", &SoundManager::setMusicVolume},
};

// Full volume on the mixer's scale; a slider's value (0 to 1) is a share of it.
constexpr float FULL_VOLUME = 128.0f;

// A count read the way the C library's atoi reads it ("3x" is 3, "x" is 0), without its
// undefined overflow: a count beyond the int range saturates.
int countOf(const std::string& text)
{
    int count = 0;
    return scanLeadingInt(text, count) ? count : 0;
}

// The fade time of an option block ("{fadetime=2000}"); -1 when absent. Every key=value
// item of the text counts, also one before the "{".
int fadeTimeOf(const OptionBlock& block)
{
    const std::string* fadeTime = block.find("fadetime");
    return fadeTime != nullptr ? parseInt(*fadeTime, -1) : -1;
}

} // namespace

bool funcSoundplay(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // "name" loops until stopped; "name=N" plays N times (N of 0 loops, below 0 plays once).
    const std::vector<std::string> parts = split(action.value_, "=");
    if (parts.empty())
        return true;
    const int count = parts.size() == 2 ? countOf(parts[1]) : 0;
    SoundManager::instance().play(parts[0], count, false, -1);
    return true;
}

bool funcSoundplayf(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // "name", "name=N" or "name=N{fadetime=ms}": the fade time can only follow a count.
    const std::vector<std::string> parts = split(action.value_, "=");
    if (parts.empty())
        return true;
    int count = 0;
    int fadeMs = -1;
    if (parts.size() > 1) {
        // The option block keeps its own "=" signs.
        std::string rest = parts[1];
        for (std::size_t i = 2; i < parts.size(); ++i)
            rest.append(1, '=').append(parts[i]);
        const OptionBlock block(rest, OptionScope::WholeArgument);
        count = parseInt(block.head(), 0);
        fadeMs = fadeTimeOf(block);
    }
    if (parts.size() == 2)
        count = countOf(parts[1]);
    SoundManager::instance().play(parts[0], count, true, fadeMs);
    return true;
}

bool funcSoundstop(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (!action.value_.empty())
        SoundManager::instance().stop(action.value_, false, -1);
    return true;
}

bool funcSoundstopf(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (action.value_.empty())
        return true;
    const OptionBlock block(action.value_, OptionScope::WholeArgument);
    SoundManager::instance().stop(block.head(), true, fadeTimeOf(block));
    return true;
}

bool funcSoundvol(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // "[group=]volume"; the volume may be "^slider", the value of the one object so named.
    const std::vector<std::string> parts = split(action.value_, "=");
    if (parts.empty())
        return true;
    const std::string& text = parts.size() == 2 ? parts[1] : parts[0];

    int volume = -1;
    if (!text.empty() && text.front() == '^') {
        const std::string name = text.substr(1);
        const std::vector<Serializable*> sliders = ObjectManager::findObjects(name, std::string());
        if (sliders.size() != 1 || sliders.front() == nullptr) {
            if (sliders.empty())
                logNoTarget(action, name);
            return true;
        }
        // A slider stands between 0 and 1: its position is the share of full volume, as the
        // volume options read it, not a volume of its own.
        volume = floatToInt(std::clamp(sliders.front()->getValue(), 0.0f, 1.0f) * FULL_VOLUME);
    } else {
        float read = -1.0f;
        std::sscanf(text.c_str(), "%f", &read);
        volume = floatToInt(read); // truncated; NaN gives 0, huge values saturate
    }

    SoundManager& sounds = SoundManager::instance();
    if (parts.size() != 2) {
        sounds.setTotalVolume(volume);
        return true;
    }
    for (const VolumeGroup& group : VOLUME_GROUPS)
        if (group.word == parts[0])
            (sounds.*group.set)(volume);
    return true;
}

} // namespace vantor::commands
