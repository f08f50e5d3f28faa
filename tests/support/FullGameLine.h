#pragma once

#include <string>

#include "scene/object/EffectBudget.h"

namespace vantor::test {

// The words of the log line that tells an effect refused because the game runs as many effects
// as it may, the budget's number among them.
inline std::string fullGameWords()
{
    return "not made: the game runs at most " + std::to_string(EffectBudget::MOST_RUNNING) + " effects at once";
}

} // namespace vantor::test
