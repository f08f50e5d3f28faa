#pragma once

#include <cstdint>

namespace SPK {

// The particle engine's own random numbers: a linear congruential generator giving 15-bit
// values (0 to 32767), so formulas that turn them into fractions divide by 32767. One
// sequence for the whole engine, restarted by randomSeed: equal seeds give equal runs.
void randomSeed(std::uint32_t seed);
// The next value, 0 to 32767.
int random15();
// A value from min to max, both ends included.
float random(float min, float max);

} // namespace SPK
