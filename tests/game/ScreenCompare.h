#pragma once

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "builder/Painter.h"
#include "builder/SampleArt.h"
#include "builder/SampleStory.h"
#include "game/MainRoad.h"
#include "platform/d3d9/Direct3DDevice9.h"
#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/RendererSelection.h"

// The screen as the program shows it, against the pictures the builder drew: what the
// screenshot checks of the end-to-end tests share.
namespace vantor {

// A picture of the builder's, centred on a spot of the screen.
struct PlacedPicture {
    std::string name;
    Spot centre;
};

// The builder's pictures of those names, drawn afresh (the builder keeps none): the story's
// own first, then, for what they lack, the sample's others.
inline std::map<std::string, tools::Image> builderPictures(const std::vector<std::string>& names)
{
    std::map<std::string, tools::Image> found;
    const auto take = [&names, &found](std::vector<std::pair<std::string, tools::Image>> pictures) {
        for (auto& [name, picture] : pictures)
            if (std::find(names.begin(), names.end(), name) != names.end())
                found.emplace(name, std::move(picture));
    };
    take(tools::drawStoryPictures());
    const bool lacking = std::any_of(names.begin(), names.end(), [&found](const std::string& name) {
        return found.count(name) == 0;
    });
    if (lacking)
        take(tools::drawSampleTextures());
    return found;
}

// A screen as the builder's pictures make it: the background, then each picture centred on
// its spot and the pointer at rest over all, each blended by its alpha.
inline tools::Image expectedScreen(const std::string& background, const std::vector<PlacedPicture>& over)
{
    std::vector<std::string> names{background, "cursor.png"};
    for (const PlacedPicture& placed : over)
        names.push_back(placed.name);
    const std::map<std::string, tools::Image> pictures = builderPictures(names);
    tools::Image screen = pictures.at(background);
    const auto blendCentred = [&screen](const tools::Image& picture, Spot centre) {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                tools::paint::blendPixel(screen, centre.x - picture.width / 2 + x, centre.y - picture.height / 2 + y,
                                         picture.at(x, y));
    };
    for (const PlacedPicture& placed : over)
        blendCentred(pictures.at(placed.name), placed.centre);
    blendCentred(pictures.at("cursor.png"), POINTER_AT_REST);
    return screen;
}

// The intro as the builder drew it: the background, the button over it and the pointer at
// rest over both, each blended by its alpha. The renderers must
// show exactly this in their first frame.
inline tools::Image expectedIntro()
{
    return expectedScreen("intro_bg.png", {{"intro_begin.png", BEGIN}});
}

// How far the screen is from the expected picture: the largest difference of a colour
// channel over every pixel. 8-bit blending may round differently from the reference's.
inline constexpr int SCREENSHOT_TOLERANCE = 3;

// A part of the screen a comparison looks at (game pixels); by default all of it.
struct ScreenBox {
    int x;
    int y;
    int w;
    int h;
};
inline constexpr ScreenBox WHOLE_SCREEN{0, 0, 1024, 768};

// The pointer's picture lies in this box around the pointer; whether the game draws it
// is the pointer's business, not the screen's, so the box is left out of the comparison.
inline constexpr int POINTER_BOX = 32;

inline int largestDifference(const tools::Image& screen, const tools::Image& expected,
                             const ScreenBox& box = WHOLE_SCREEN)
{
    int largest = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (std::abs(x - POINTER_AT_REST.x) <= POINTER_BOX && std::abs(y - POINTER_AT_REST.y) <= POINTER_BOX)
                continue;
            const tools::Rgba& a = screen.at(x, y);
            const tools::Rgba& b = expected.at(x, y);
            largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    return largest;
}

// How far the screen is from the expected picture when each screen pixel may come from
// anywhere within one pixel of its place: per pixel, the largest amount by which a colour
// channel falls outside the range the expected picture's 3 x 3 pixels around it span. The
// default renderer moves texture coordinates half a texel inwards, so a full-screen picture
// is drawn stretched by up to a pixel and filtered between neighbours, which stay in that
// range; only where a sprite's edge is filtered against its transparent texels may a few
// pixels leave it.
struct DriftComparison {
    int largest = 0;     // the largest excess over every compared pixel
    int overTolerance = 0; // pixels whose excess is above SCREENSHOT_TOLERANCE
};

inline DriftComparison compareWithinAPixel(const tools::Image& screen, const tools::Image& expected,
                                           const ScreenBox& box = WHOLE_SCREEN)
{
    DriftComparison result;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (std::abs(x - POINTER_AT_REST.x) <= POINTER_BOX + 1 && std::abs(y - POINTER_AT_REST.y) <= POINTER_BOX + 1)
                continue;
            const tools::Rgba& a = screen.at(x, y);
            const int got[3] = {a.r, a.g, a.b};
            int excess = 0;
            for (int channel = 0; channel < 3; ++channel) {
                int low = 255;
                int high = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(expected.height - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(expected.width - 1, x + 1); ++nx) {
                        const tools::Rgba& b = expected.at(nx, ny);
                        const int value = channel == 0 ? b.r : channel == 1 ? b.g : b.b;
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
                excess = std::max({excess, low - got[channel], got[channel] - high});
            }
            result.largest = std::max(result.largest, excess);
            if (excess > SCREENSHOT_TOLERANCE)
                ++result.overTolerance;
        }
    return result;
}

// The frame shown last is the expected picture within the box, as closely as the renderer
// draws it: OpenGL draws pictures texel for texel, every channel within
// SCREENSHOT_TOLERANCE; the default renderer may draw a picture up to a pixel off its place
// (see compareWithinAPixel), and only filtered sprite edges, at most one pixel in a
// thousand, may leave the range of their neighbours, never by more than 24.
inline void expectScreenShows(const tools::Image& screen, const tools::Image& expected, const char* what,
                              const ScreenBox& box = WHOLE_SCREEN)
{
    if (dynamic_cast<DirectXRenderer*>(&getRenderer()) == nullptr) {
        EXPECT_LE(largestDifference(screen, expected, box), SCREENSHOT_TOLERANCE) << what;
        return;
    }
    const DriftComparison comparison = compareWithinAPixel(screen, expected, box);
    EXPECT_LE(comparison.overTolerance, box.w * box.h / 1000) << what;
    EXPECT_LE(comparison.largest, 24) << what;
}

// A small part of the screen shows the expected pictures: as expectScreenShows, but the
// default renderer's filtered sprite edges, which make up much of a box around a few
// sprites, may leave their neighbours' range at up to one pixel in fifty. A piece turned or
// moved from its place changes far more.
inline void expectRegionShows(const tools::Image& screen, const tools::Image& expected, const char* what,
                              const ScreenBox& box)
{
    if (dynamic_cast<DirectXRenderer*>(&getRenderer()) == nullptr) {
        EXPECT_LE(largestDifference(screen, expected, box), SCREENSHOT_TOLERANCE) << what;
        return;
    }
    EXPECT_LE(compareWithinAPixel(screen, expected, box).overTolerance, box.w * box.h / 50) << what;
}

// The frame shown last, from whichever renderer runs: the default renderer's software
// device, or OpenGL's back buffer, which still holds the frame just presented (the swap
// copies it out).
inline tools::Image screenshot()
{
    tools::Image screen(1024, 768);
    if (auto* renderer = dynamic_cast<DirectXRenderer*>(&getRenderer())) {
        const IDirect3DDevice9& device = *renderer->getDevice();
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x) {
                const std::uint32_t argb = device.pixel(x, y);
                screen.at(x, y) = {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                   static_cast<std::uint8_t>(argb), 255};
            }
        return screen;
    }
    std::vector<std::uint8_t> rgba(1024 * 768 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(767 - y) * 1024 + x) * 4];
            screen.at(x, y) = {p[0], p[1], p[2], 255};
        }
    return screen;
}

} // namespace vantor
