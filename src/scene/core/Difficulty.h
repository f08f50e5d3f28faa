#pragma once

#include <string>

namespace vantor {

// Applies the difficulty of that name (see difficultyName; another text applies none) and
// records the name in "_system.difficulty".
void setDifficulty(const std::string& name);
// Makes the index current and tells the rules: one "__system" event per difficulty, "true"
// for the one applied.
void applyDifficulty(int index);

} // namespace vantor
