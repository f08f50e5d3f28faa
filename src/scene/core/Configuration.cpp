/*
 * Keeps two pieces of process-wide state, a map of configuration strings and the current
 * difficulty index. The numeric getters parse the stored text anew on each call, so a changed
 * entry takes effect at the next read. A difficulty is handled by name or by its position in one
 * table: setDifficulty turns the name into an index, and applyDifficulty posts the events and
 * stores that index.
 */
#include "scene/core/Configuration.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Event.h"

namespace vantor {

std::map<std::string, std::string> configuration_;

namespace {

int difficulty_ = 1; // medium until a profile or an action sets it

struct DifficultyName {
    std::string_view name;
    ObjectEvent event;
};

// The position is the difficulty index, 0 for "easy" up to 4 for "impossible", so reordering the
// rows also changes what the starting value 1 and the fallback in difficultyName mean.
constexpr std::array<DifficultyName, 5> DIFFICULTIES = {{
    {"easy", ObjectEvent::DifficultyEasy},
    {"medium", ObjectEvent::DifficultyMedium},
    {"hard", ObjectEvent::DifficultyHard},
    {"nightmare", ObjectEvent::DifficultyNightmare},
    {"impossible", ObjectEvent::DifficultyImpossible},
}};

} // namespace

std::string getConfigString(const std::string& key, const std::string& defaultValue)
{
    try {
        // A missing key is inserted empty and read as empty: the default only covers a
        // failing lookup.
        return configuration_[key];
    } catch (const std::exception&) {
        return defaultValue;
    }
}

void setConfigValue(const std::string& key, const std::string& value)
{
    configuration_[key] = value;
}

int getConfigInt(const std::string& key, int defaultValue)
{
    int value = defaultValue;
    try {
        // sscanf leaves value untouched when the text does not begin with a number, so a missing
        // key, which the lookup inserts empty, still gives the default; "12abc" gives 12.
        std::sscanf(configuration_[key].c_str(), "%d", &value);
    } catch (const std::exception&) {
    }
    return value;
}

float getConfigFloat(const std::string& key, float defaultValue)
{
    float value = defaultValue;
    try {
        std::sscanf(configuration_[key].c_str(), "%f", &value);
    } catch (const std::exception&) {
    }
    return value;
}

int getDifficulty()
{
    return difficulty_;
}

std::string difficultyName(int index)
{
    if (index < 0 || index >= static_cast<int>(DIFFICULTIES.size()))
        index = 1;
    return std::string(DIFFICULTIES[static_cast<std::size_t>(index)].name);
}

int difficultyIndex(const std::string& name, int fallback)
{
    for (std::size_t i = 0; i < DIFFICULTIES.size(); ++i)
        if (DIFFICULTIES[i].name == name)
            return static_cast<int>(i);
    return fallback;
}

void setDifficulty(const std::string& name)
{
    const int index = difficultyIndex(name, -1);
    // An unknown name posts no events and keeps the current index, but is still recorded in the
    // logic value below.
    if (index >= 0)
        applyDifficulty(index);
    LogicManager::instance().set("_system.difficulty", name);
}

void applyDifficulty(int index)
{
    // The rules hear of the change in a later bus pass, when the new index is already set.
    for (std::size_t i = 0; i < DIFFICULTIES.size(); ++i) {
        // Index 2 posts "false", "false", "true", "false", "false", so the levels left behind are
        // announced too.
        ObjectManager::postEvent(Event("__system", DIFFICULTIES[i].event, 0, "", "",
                                       static_cast<int>(i) == index ? "true" : "false"));
    }
    difficulty_ = index;
}

} // namespace vantor
