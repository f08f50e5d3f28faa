#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "scene/base/MathHelpers.h"
#include "scene/base/ValueRange.h"

namespace vantor {

// The ranges of the numbers a puzzle reads from a file: far beyond anything a puzzle needs,
// and tight enough that what the puzzle computes from them (a text's pen, a grid's cells, the
// step due) stays an int and costs a frame little. A number outside its range is damage, and
// the file is refused.
namespace puzzle_range {

// Where a puzzle's texts and grid lie, how large the grid is, and where the pointer was.
inline constexpr ValueRange POSITION{"pixels", -1.0e6, 1.0e6};

// The size text is drawn at (0 draws nothing).
inline constexpr std::int32_t MOST_FONT_SIZE = 1000; // pixels

// ValueRangeError "<what> is <value>, outside <low> to <high> <unit>" unless low <= value <= high.
inline void checkCount(std::int64_t value, std::int64_t low, std::int64_t high, const char* unit,
                       const std::string& what)
{
    if (value < low || value > high)
        throw ValueRangeError(what + " is " + std::to_string(value) + ", outside " + std::to_string(low) + " to "
                              + std::to_string(high) + " " + unit);
}

// ValueRangeError "<what> is <value>, more than the <most> <unit> taken" when value > most.
inline void checkMost(std::int64_t value, std::int64_t most, const char* unit, const std::string& what)
{
    if (value > most)
        throw ValueRangeError(what + " is " + std::to_string(value) + ", more than the " + std::to_string(most) + " "
                              + unit + " taken");
}

} // namespace puzzle_range

} // namespace vantor
