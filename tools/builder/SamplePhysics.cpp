#include "builder/SamplePhysics.h"

#include <cmath>
#include <utility>
#include <vector>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/SampleBoards.h"
#include "builder/SampleLevels.h"
#include "builder/SampleStory.h"
#include "builder/SamplePointer.h"
#include "scene/core/EngineClasses.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/physical/PhysicalWorld.h"

namespace vantor::tools {

namespace {

// Objects the physics commands move are collectable things.
constexpr std::int32_t COLLECT_OBJECT = 6;

// The lamp hangs 140 pixels below its pivot (its body 40 pixels lower still) and starts
// swinging with a small push; a swing takes under three seconds.
constexpr double LAMP_X = 300.0;
constexpr double LAMP_Y = 300.0;
constexpr double PIVOT_Y = 160.0;

using paint::rgb;
constexpr Rgba CLEAR{0, 0, 0, 0};

// A brass lantern on a chain as long as the pendulum: the picture is centred on the lamp's
// place, and its top is the pivot, so the chain stays on its hook however it swings.
constexpr int CHAIN = 2 * static_cast<int>(LAMP_Y - PIVOT_Y); // the picture's height
Image hangingLamp()
{
    Image image(72, CHAIN, CLEAR);
    const int lamp = CHAIN - 92; // the lantern's top
    for (int link = 0; link * 8 < lamp; ++link)
        paint::strokeRoundedRect(image, 32, link * 8, 8, 10, 4, 2, rgb(0x8A7A5A));
    paint::radialGlow(image, 36, lamp + 52, 34, rgb(0xFFC45A, 140));
    paint::fillTriangle(image, 14, lamp + 28, 58, lamp + 28, 36, lamp + 10, rgb(0xA8823A));
    paint::fillRect(image, 18, lamp + 28, 36, 44, rgb(0xFFE0A0, 200));
    for (int bar : {18, 34, 50})
        paint::fillRect(image, bar, lamp + 28, 4, 44, rgb(0xA8823A));
    paint::fillEllipse(image, 36, lamp + 52, 5, 9, rgb(0xFFF4D0));
    paint::fillRect(image, 14, lamp + 70, 44, 8, rgb(0xA8823A));
    return image;
}

// A red rubber ball with a pale band round it.
Image rubberBall()
{
    Image image(48, 48, CLEAR);
    paint::fillDisc(image, 24, 24, 23, rgb(0xB8302A));
    paint::fillEllipse(image, 24, 24, 23, 6, rgb(0xF0E0C0));
    paint::fillDisc(image, 16, 14, 6, rgb(0xFFFFFF, 90));
    return image;
}

// A handcart of planks on two spoked wheels, its handle to the left.
Image cart()
{
    Image image(150, 100, CLEAR);
    paint::line(image, 2, 30, 30, 46, 5, rgb(0x5A3A20));
    paint::fillRect(image, 24, 30, 120, 40, rgb(0x8A6236));
    paint::planks(image, 26, 32, 116, 36, 12, false, rgb(0x9A7244), rgb(0x7A5230), 97);
    paint::fillRect(image, 24, 28, 120, 5, rgb(0x5A3A20));
    for (double cx : {52.0, 118.0}) {
        paint::fillDisc(image, cx, 76, 22, rgb(0x3A2818));
        paint::fillDisc(image, cx, 76, 17, rgb(0x7A5A34));
        for (int k = 0; k < 6; ++k) {
            const double a = k * 3.14159265358979 / 3;
            paint::line(image, cx, 76, cx + 17 * std::cos(a), 76 + 17 * std::sin(a), 3, rgb(0x3A2818));
        }
        paint::fillDisc(image, cx, 76, 4, rgb(0x2A1A0E));
    }
    return image;
}

Action withPoints(const std::string& line, std::vector<Vector5d> points)
{
    Action action(line, "");
    action.points5d_ = std::move(points);
    return action;
}

} // namespace

void addWorkshopSign(LevelBuilder& level, Scene& moor)
{
    // Right of the pool, its board above the vault's hatch.
    level.clickable(moor, "workshop_sign", "signpost_workshop.png", 900, 430);
    level.rule("workshop_sign", ObjectEvent::LDownOpened, {"$game_load workshop"});
}

bool writeWorkshopLevel(const std::string& path)
{
    LevelBuilder level;
    Scene& workshop = level.scene("workshop", "workshop_bg.png", true);

    AnimationObject& lamp = level.clickable(workshop, "swing_lamp", "workshop_lamp.png", LAMP_X, LAMP_Y);
    lamp.setType(COLLECT_OBJECT);
    AnimationObject& ball = level.clickable(workshop, "ball", "ball.png", 620, 450);
    ball.setType(COLLECT_OBJECT);
    AnimationObject& cart = level.clickable(workshop, "cart", "cart.png", 820, 520);
    cart.setType(COLLECT_OBJECT);

    // The shared world of the ball, stored with its shelves and built again on loading.
    auto* bench = new PhysicalWorld("bench");
    bench->setGravityXY(0.0, 10.0);
    bench->addFixBox(Vector5d(620, 700, 520, 20, 0));
    workshop.addObject(bench, true);
    bench->uid_ = "uid";
    ObjectManager::registerObject(bench, "bench");

    // The cart stands on a floor of its own world, right under it.
    const Vector5d place = cart.getPosition();
    const Vector5d floor(place.x_, place.y_ + place.h_ / 2.0 + 10.0, 600, 20, 0);

    // Set going once: a saved game keeps the swing, the ball and the cart as they were.
    level.firstLoad(withPoints("$move_pendulum swing_lamp{length=40;force=0.03}",
                               {Vector5d(LAMP_X, PIVOT_Y), Vector5d(), Vector5d()}));
    level.firstLoad(Action("$b2d_addCircle ball{world=bench;restitution=0.5}", ""));
    level.firstLoad(withPoints("$move_pusher cart{force=60;impulse=false}", {Vector5d(place.x_ + 300, place.y_)}));
    level.firstLoad(withPoints("$move_fixer cart", {floor}));
    level.rule("cart", ObjectEvent::LDownOpened, {"$kick_pusher cart"});
    addMenuButton(level, workshop);
    addBoardsSign(level, workshop);
    addWorkshopStory(level, workshop);
    givePointerLooks();
    return writeSampleLevel(level, path);
}

std::vector<std::pair<std::string, Image>> drawWorkshopPictures()
{
    return {{"workshop_lamp.png", hangingLamp()}, {"ball.png", rubberBall()}, {"cart.png", cart()}};
}

} // namespace vantor::tools
