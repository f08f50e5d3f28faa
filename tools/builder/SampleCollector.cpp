#include "builder/SampleCollector.h"

#include <stdexcept>
#include <string>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "scene/object/Blitable.h"
#include "scene/puzzles/PuzzleCollector.h"
#include "scene/scenes/Scene.h"

namespace vantor::tools {

namespace {

constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

// Where things lie in the loft's left half (x 40 to 500, y 90 to 620).
constexpr double MOTH_X = 110;
constexpr double MOTH_Y = 200;
constexpr double GATE_X = 380;
constexpr double GATE_Y = 220;
constexpr double WISP_Y = 380;
constexpr double LAMP_Y = 530;
constexpr double LAMP_X[] = {120, 270, 420};

using paint::rgb;
constexpr Rgba CLEAR{0, 0, 0, 0};

// A little shrine of grey stone under a pointed roof, a dark niche in it where a wisp wakes
// and a moth carved over the niche.
Image shrine()
{
    Image image(140, 190, CLEAR);
    paint::fillTriangle(image, 0, 52, 140, 52, 70, 0, rgb(0x5A5A62));
    paint::fillTriangle(image, 12, 48, 128, 48, 70, 10, rgb(0x7A7A84));
    paint::fillRect(image, 14, 50, 112, 130, rgb(0x7A7A84));
    paint::masonry(image, 18, 54, 104, 122, 26, 20, rgb(0x8E8E98), rgb(0x6A6A74), rgb(0x4A4A52), 107);
    paint::fillRoundedRect(image, 40, 84, 60, 78, 28, rgb(0x0C0C14)); // the niche
    paint::radialGlow(image, 70, 130, 30, rgb(0x9CF2E8, 60));
    paint::fillRect(image, 4, 176, 132, 14, rgb(0x5A5A62));
    for (const double side : {-1.0, 1.0}) // the carved moth
        paint::fillEllipse(image, 70 + side * 8, 70, 7, 5, rgb(0x4A4A52));
    paint::speckle(image, 14, 120, 112, 60, 60, 109, rgb(0x4E7A3A, 200)); // moss
    return image;
}

// A picture owned by the puzzle, centred on (x, y); a size of 0 keeps the image's own.
Blitable* picture(const std::string& name, const std::string& file, double x, double y, double size = 0,
                  double angle = 0)
{
    auto* made = new Blitable(name);
    if (!made->loadTexture(file))
        throw std::runtime_error("picture \"" + file + "\" is not in the textures pack");
    Vector5d at = made->getPosition();
    at.x_ = x;
    at.y_ = y;
    at.rho_ = angle;
    if (size > 0) {
        at.w_ = size;
        at.h_ = size;
    }
    made->setPlacement(at);
    return made;
}

} // namespace

void addCollector(LevelBuilder& level, Scene& loft)
{
    // The unlit lamps mark the three targets; the puzzle lies over them and the whole half.
    for (std::size_t k = 0; k < std::size(LAMP_X); ++k)
        level.decoration(loft, "loft_lamp_" + std::to_string(k), "lamp.png", LAMP_X[k], LAMP_Y);

    auto* puzzle = new PuzzleCollector;
    puzzle->setName("loft_collector");
    puzzle->setFlags(LIVE);
    puzzle->setPlacement(Vector5d(270, 355, 460, 530, 0));
    // The moth rests by the left wall; taken, it flutters (two frames) a little above the
    // pointer.
    puzzle->instrumentZone_ = picture("loft_moth", "moth.png", MOTH_X, MOTH_Y);
    puzzle->instrumentFrames_ = {picture("loft_moth_0", "moth.png", MOTH_X, MOTH_Y, 0, 0.3),
                                 picture("loft_moth_1", "moth.png", MOTH_X, MOTH_Y, 0, -0.3)};
    puzzle->instrumentDifference_ = {Vector2d(0, 30), Vector2d(0, 30)};
    puzzle->instrumentTPF_ = 120;
    // The shrine: a moth sent to it wakes a wisp that grows in three frames, then lies below.
    puzzle->sourceZone_ = picture("loft_gate", "loft_shrine.png", GATE_X, GATE_Y);
    puzzle->sourceZoneFrames_ = {picture("loft_wake_0", "wisp.png", GATE_X, GATE_Y, 32),
                                 picture("loft_wake_1", "wisp.png", GATE_X, GATE_Y, 64),
                                 picture("loft_wake_2", "wisp.png", GATE_X, GATE_Y, 96)};
    puzzle->sourceZoneTPF_ = 100;
    puzzle->srcItem_ = picture("loft_wisp", "wisp.png", GATE_X, WISP_Y, 64);
    puzzle->item_ = picture("loft_wisp_carried", "wisp.png", GATE_X, WISP_Y, 48);
    // A lamp given a wisp glows; it goes out again after 20 to 30 seconds.
    for (std::size_t k = 0; k < std::size(LAMP_X); ++k) {
        auto* lamp = new PuzzleCollectorElement;
        lamp->setName("loft_lamp_lit_" + std::to_string(k));
        lamp->drawableList_.push_back(
            picture("loft_glow_" + std::to_string(k), "lamp_glow.png", LAMP_X[k], LAMP_Y, 140));
        lamp->setLook(0);
        puzzle->elementList_.push_back(lamp);
    }
    puzzle->setParam("meanDelay", "25");
    puzzle->setParam("varDelay", "5");
    puzzle->drawList_ = {puzzle->sourceZone_, puzzle->instrumentZone_};
    level.add(loft, puzzle);

    level.variable("loft.collector", "unsolved");
    level.rule("loft_collector", ObjectEvent::Done, {"$vset loft.collector=done"});
}

std::vector<std::pair<std::string, Image>> drawCollectorPictures()
{
    return {{"loft_shrine.png", shrine()}};
}

} // namespace vantor::tools
