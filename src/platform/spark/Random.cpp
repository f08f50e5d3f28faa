/*
 * Advances one state shared by all callers, its unsigned arithmetic wrapping at 32 bits, so call
 * order affects results.
 */
#include "platform/spark/Random.h"

namespace SPK {

namespace {
std::uint32_t state = 1;
}

void randomSeed(std::uint32_t seed) { state = seed; }

int random15()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

float random(float min, float max)
{
    return min + (max - min) * static_cast<float>(random15()) / 32767.0f;
}

} // namespace SPK
