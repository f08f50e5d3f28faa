#include "builder/SampleVideo.h"

#include <algorithm>
#include <cstdint>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "common/ClipWriter.h"
#include "common/PngWriter.h"
#include "scene/core/EngineClasses.h"

namespace vantor::tools {

namespace {

// The pool lies in the heather right of the middle; the vision plays on its water, which
// is the clip's shape (4 by 3) at one and a half times its size.
constexpr int POOL_X = 640;
constexpr int POOL_Y = 560;
constexpr int WATER_W = 192;
constexpr int WATER_H = 144;
constexpr int RIM = 22;

// A basin of mossy stones round dark water, the moon's light on it.
Image poolPicture()
{
    using paint::rgb;
    const int w = WATER_W + 2 * RIM;
    const int h = WATER_H + 2 * RIM;
    Image picture(w, h, Rgba{0, 0, 0, 0});
    paint::fillRoundedRect(picture, 0, 0, w, h, 26, rgb(0x5E5A54));
    paint::masonry(picture, 4, 4, w - 8, h - 8, 34, 18, rgb(0x8A857C), rgb(0x5A564E), rgb(0x3A3832), 17);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = std::max({0.0, 26.0 - x, x + 1.0 - (w - 26)});
            const double dy = std::max({0.0, 26.0 - y, y + 1.0 - (h - 26)});
            if (dx * dx + dy * dy > 26.0 * 26.0)
                picture.at(x, y) = Rgba{0, 0, 0, 0};
        }
    paint::speckle(picture, 0, 0, w, h, 160, 19, rgb(0x4E7A3A, 200)); // moss
    paint::verticalGradient(picture, RIM, RIM, WATER_W, WATER_H, rgb(0x12223A), rgb(0x1E3A52));
    paint::fillEllipse(picture, RIM + WATER_W * 0.65, RIM + WATER_H * 0.3, 18, 6, rgb(0xDDE6F0, 110));
    paint::fillRect(picture, RIM, RIM, WATER_W, 3, rgb(0x0A1018, 160));
    return picture;
}

// One second of 25 fps: a deep blue vision that brightens to teal from the middle on,
// crossed by a slow pale band, with a low hum.
std::vector<std::uint8_t> visionClip()
{
    ClipPlan plan;
    plan.width = 128;
    plan.height = 96;
    plan.frameCount = 25;
    plan.soundChannels = 1;
    plan.toneHz = 220.0f;
    plan.paint = [](int index, Image& picture) {
        const Rgba deep = index < 12 ? Rgba{30, 60, 170, 255} : Rgba{40, 160, 150, 255};
        picture.fill(0, 0, picture.width, picture.height, deep);
        picture.fill(0, (index * 2) % (picture.height - 6), picture.width, 6, Rgba{200, 220, 240, 255});
    };
    return writeClip(plan);
}

} // namespace

std::vector<std::pair<std::string, std::string>> makeSampleVideoFiles()
{
    const std::vector<std::uint8_t> clip = visionClip();
    return {{"moor_pool.png", encodePng(poolPicture())},
            {"moor_vision.ogv", std::string(clip.begin(), clip.end())}};
}

void addMoorVision(LevelBuilder& level, Scene& moor)
{
    level.clickable(moor, "pool", "moor_pool.png", POOL_X, POOL_Y);
    // On the pool's water. Hidden until the pool starts it (the start shows it): before that
    // its box would show the clip's first frame.
    level.videoPlayer(moor, "vision", "/textures/moor_vision.ogv", POOL_X, POOL_Y, WATER_W, WATER_H, 2).hide();
    level.variable("moor.vision", "unseen");
    // The pool's rule re-arms itself: the vision can be called up again, also after a load.
    level.rule("pool", ObjectEvent::LDownOpened, {"$start vision", "$reset"});
    // Played out, the vision goes: a player keeps its last frame only while it is shown.
    // It is wound back to its start for the next call-up (a start plays on from where the
    // clip stands), and the rule re-arms itself like the pool's: every call-up ends the
    // same way, not only the first.
    level.rule("vision", ObjectEvent::Done, {"$vset moor.vision=seen", "$revoke vision", "$init vision", "$reset"});
}

} // namespace vantor::tools
