#include "scene/base/RGBQUAD.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

struct ColourCase {
    const char* text;
    float r, g, b, a;
};

TEST(RGBQUAD, TextReadsAsPackedRedGreenBlueAlpha)
{
    const ColourCase cases[] = {
        {"0xFFFFFFFF", 255, 255, 255, 255},
        {"0x000000FF", 0, 0, 0, 255},
        {"0x0000FFAA", 0, 0, 255, 170},
        {"0x12345678", 0x12, 0x34, 0x56, 0x78},
        {"0xff800001", 255, 128, 0, 1},   // lower-case digits read too
        {"0x00000000", 0, 0, 0, 0},       // fully transparent is a real colour
        {"0x80", 0, 0, 0, 128},           // short texts are the low bytes
        {"0x1A2B3C4Dzz", 0x1A, 0x2B, 0x3C, 0x4D}, // trailing text ignored
        // Texts that do not read are opaque black.
        {"white", 0, 0, 0, 255},
        {"", 0, 0, 0, 255},
        {"FFFFFFFF", 0, 0, 0, 255},
        {"0x", 0, 0, 0, 255},
        {"0xGG", 0, 0, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RGBQUAD colour(c.text);
        EXPECT_EQ(colour.r_, c.r);
        EXPECT_EQ(colour.g_, c.g);
        EXPECT_EQ(colour.b_, c.b);
        EXPECT_EQ(colour.a_, c.a);
        EXPECT_EQ(RGBQUAD(std::string(c.text)), colour);
    }
}

TEST(RGBQUAD, PackedValueSplitsIntoBytesTopFirst)
{
    const RGBQUAD colour(0xC0FFEE7Fu);
    EXPECT_EQ(colour, RGBQUAD(0xC0, 0xFF, 0xEE, 0x7F));
    EXPECT_EQ(RGBQUAD(0u), RGBQUAD(0, 0, 0, 0));
}

TEST(RGBQUAD, NullTextIsOpaqueBlack)
{
    const char* none = nullptr;
    EXPECT_EQ(RGBQUAD(none), RGBQUAD(0, 0, 0, 255));
}

} // namespace
} // namespace vantor
