#include "builder/SamplePhysics.h"

#include <utility>
#include <vector>

#include "builder/LevelBuilder.h"
#include "builder/SampleBoards.h"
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

Action withPoints(const std::string& line, std::vector<Vector5d> points)
{
    Action action(line, "");
    action.points5d_ = std::move(points);
    return action;
}

} // namespace

void addWorkshopSign(LevelBuilder& level, Scene& moor)
{
    level.clickable(moor, "workshop_sign", "signpost.png", 930, 620);
    level.rule("workshop_sign", ObjectEvent::LDownOpened, {"$game_load workshop"});
}

bool writeWorkshopLevel(const std::string& path)
{
    LevelBuilder level;
    Scene& workshop = level.scene("workshop", "moor_bg.png", true);

    AnimationObject& lamp = level.clickable(workshop, "swing_lamp", "lamp.png", LAMP_X, LAMP_Y);
    lamp.setType(COLLECT_OBJECT);
    AnimationObject& ball = level.clickable(workshop, "ball", "wisp.png", 620, 450);
    ball.setType(COLLECT_OBJECT);
    AnimationObject& cart = level.clickable(workshop, "cart", "door.png", 820, 520);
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
    return level.write(path);
}

} // namespace vantor::tools
