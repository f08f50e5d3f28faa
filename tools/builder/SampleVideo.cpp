#include "builder/SampleVideo.h"

#include <cstdint>

#include "builder/LevelBuilder.h"
#include "common/ClipWriter.h"
#include "common/PngWriter.h"
#include "scene/core/EngineClasses.h"

namespace vantor::tools {

namespace {

constexpr Rgba POOL_RIM{96, 92, 88, 255};
constexpr Rgba POOL_WATER{18, 34, 58, 255};

// The stone rim of the pool with its dark water.
Image poolPicture()
{
    Image picture(140, 48, POOL_RIM);
    picture.fill(8, 8, 124, 32, POOL_WATER);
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
    level.clickable(moor, "pool", "moor_pool.png", 512, 720);
    // Hidden until the pool starts it (the start shows it): before that its box would show
    // the clip's first frame.
    level.videoPlayer(moor, "vision", "/textures/moor_vision.ogv", 512, 560, 256, 192, 2).hide();
    level.variable("moor.vision", "unseen");
    // The pool's rule re-arms itself: the vision can be called up again, also after a load.
    level.rule("pool", ObjectEvent::LDownOpened, {"$start vision", "$reset"});
    level.rule("vision", ObjectEvent::Done, {"$vset moor.vision=seen"});
}

} // namespace vantor::tools
