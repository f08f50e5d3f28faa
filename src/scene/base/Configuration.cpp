/*
 * Keeps settings as text in one global map, and the difficulty apart from it as an index. The
 * number getters parse the text anew at each call. All three getters look keys up with operator[],
 * so reading a missing key adds it to the map with an empty value.
 */
#include "scene/base/Configuration.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace vantor {

std::map<std::string, std::string> configuration_;

namespace {

int difficulty_ = 1; // medium until a profile or an action sets it

constexpr std::array<std::string_view, DIFFICULTY_LEVELS> DIFFICULTIES = {
    "easy", "medium", "hard", "nightmare", "impossible",
};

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
    // sscanf writes here only when the text starts with a number: "12abc" gives 12, while "abc" or
    // an empty value leaves the default.
    int value = defaultValue;
    try {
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

// An index outside the table counts as 1, so -1 and 5 both give "medium".
std::string difficultyName(int index)
{
    if (index < 0 || index >= static_cast<int>(DIFFICULTIES.size()))
        index = 1;
    return std::string(DIFFICULTIES[static_cast<std::size_t>(index)]);
}

// The match is exact, letter case included: "hard" gives 2, "Hard" the fallback.
int difficultyIndex(const std::string& name, int fallback)
{
    for (std::size_t i = 0; i < DIFFICULTIES.size(); ++i)
        if (DIFFICULTIES[i] == name)
            return static_cast<int>(i);
    return fallback;
}

void storeDifficulty(int index)
{
    difficulty_ = index;
}

} // namespace vantor
