#pragma once

#include <map>
#include <string>

namespace vantor {

// The engine's settings: key to text, filled from "core.dat" and read through typed
// getters. Reading a missing key inserts it with an empty value.
extern std::map<std::string, std::string> configuration_;

std::string getConfigString(const std::string& key, const std::string& defaultValue);
int getConfigInt(const std::string& key, int defaultValue);
float getConfigFloat(const std::string& key, float defaultValue);
// Sets the key's text; later reads (and "@" references) see it at once. Not written to any
// file.
void setConfigValue(const std::string& key, const std::string& value);

// The difficulty index: 0 easy, 1 medium (the value before any is set), 2 hard,
// 3 nightmare, 4 impossible.
inline constexpr int DIFFICULTY_LEVELS = 5;
int getDifficulty();
// Sets the index alone; applyDifficulty (core/Difficulty.h) also tells the rules.
void storeDifficulty(int index);
// The name of a difficulty index; "medium" for a number outside 0 to 4.
std::string difficultyName(int index);
// The index of a difficulty name (exact, case-sensitive); the fallback for any other text.
int difficultyIndex(const std::string& name, int fallback);

} // namespace vantor
