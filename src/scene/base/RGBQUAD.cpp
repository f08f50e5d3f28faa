#include "scene/base/RGBQUAD.h"

#include <cstdio>

namespace vantor {

namespace {

std::uint32_t readPackedColour(const std::string& text)
{
    // Starts as 0x000000FF, so an unreadable text is opaque black.
    unsigned int packed = 255;
    std::sscanf(text.c_str(), "0x%X", &packed);
    return packed;
}

} // namespace

RGBQUAD::RGBQUAD(std::uint32_t packed)
    : r_(static_cast<float>((packed >> 24) & 0xFF)),
      g_(static_cast<float>((packed >> 16) & 0xFF)),
      b_(static_cast<float>((packed >> 8) & 0xFF)),
      a_(static_cast<float>(packed & 0xFF))
{
}

RGBQUAD::RGBQUAD(const std::string& text) : RGBQUAD(readPackedColour(text)) {}

} // namespace vantor
