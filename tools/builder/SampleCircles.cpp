#include "builder/SampleCircles.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "scene/core/EngineClasses.h"
#include "scene/logic/Rule.h"
#include "scene/physical/Physical.h"
#include "scene/puzzles/PuzzleCircles.h"
#include "scene/puzzles/PuzzleLock.h"
#include "scene/scenes/Scene.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;
constexpr double TWO_PI = 6.283185307179586;

// The millstones: 140 pixels across, one above the other down the left column; their
// start angles are fixed so that every visit begins alike.
constexpr double STONE_X = 200.0;
constexpr double STONE_Y[] = {165.0, 325.0, 485.0};
constexpr double STONE_START[] = {2.2, 4.1, 1.3};
constexpr const char* STONE_RANGE = "0.15"; // radians either side of home

// The bolts: 50 x 30, each in a rail of its own. A bolt rests against the rail's left end
// under a pull of 2 m/s^2 to the left. A kick (60 N for one step of at most 20 ms on its
// 0.15 kg) throws it against the stop at the rail's far end, whatever the frame time, and
// it slides back from there. Its catch lies at that stop: a bolt stays in it for half a
// second after each throw.
constexpr double BOLT_REST_X = 715.0;
constexpr double BOLT_Y[] = {250.0, 450.0};
constexpr const char* BOLT_NAMES[] = {"mill_bolt_upper", "mill_bolt_lower"};
constexpr double BOLT_W = 50.0;
constexpr double BOLT_H = 30.0;
constexpr float BOLT_KICK = 60.0f; // N
constexpr float BOLT_PULL = -2.0f; // m/s^2 along x
constexpr double CATCH_X = BOLT_REST_X + 160.0;
// The end stops, 10 pixels thick: the bolt's centre halts at its rest and 5 pixels past
// the catch's centre.
constexpr double LEFT_STOP_X = BOLT_REST_X - BOLT_W / 2.0 - 5.0;
constexpr double RIGHT_STOP_X = CATCH_X + 5.0 + BOLT_W / 2.0 + 5.0;
constexpr double RAIL_X = (LEFT_STOP_X + RIGHT_STOP_X) / 2.0;
constexpr double RAIL_W = RIGHT_STOP_X - LEFT_STOP_X + 10.0;
constexpr std::int32_t BOLT_TRIES = 3;
// Parts that physics commands may kick are collectable things.
constexpr std::int32_t COLLECT_OBJECT = 6;
constexpr ObjectEvent PART_AT_REST = ObjectEvent::PartAtRest;

Image millstone()
{
    Image image(140, 140, CLEAR);
    paint::fillDisc(image, 70, 70, 69, rgb(0x6E6A62));
    paint::fillDisc(image, 70, 70, 60, rgb(0x8E887C));
    for (int k = 0; k < 8; ++k) {
        const double a = TWO_PI * k / 8.0;
        paint::line(image, 70, 70, 70 + 58 * std::cos(a), 70 + 58 * std::sin(a), 3, rgb(0x6E6A62));
    }
    paint::fillDisc(image, 70, 70, 12, rgb(0x3A3630));
    // The mark that points up when the stone is home.
    paint::fillTriangle(image, 70, 4, 58, 30, 82, 30, rgb(0xE8C060));
    return image;
}

Image bolt()
{
    Image image(50, 30, CLEAR);
    paint::fillRoundedRect(image, 0, 0, 50, 30, 6, rgb(0x4A5058));
    paint::fillRect(image, 6, 12, 38, 6, rgb(0x8A949E));
    return image;
}

Image rail()
{
    Image image(static_cast<int>(RAIL_W), 44, CLEAR);
    paint::fillRoundedRect(image, 0, 0, static_cast<int>(RAIL_W), 44, 8, rgb(0x2A2018, 220));
    return image;
}

Image boltCatch()
{
    Image image(90, 50, CLEAR);
    paint::strokeRoundedRect(image, 0, 0, 90, 50, 4, 3, rgb(0xD8A848));
    return image;
}

void picture(Blitable& object, const std::string& file, double x, double y)
{
    if (!object.loadTexture(file))
        throw std::runtime_error("picture \"" + file + "\" is not in the textures pack");
    object.setPosition(x, y, 0.0);
}

void addMillstones(LevelBuilder& level, Scene& mill)
{
    auto* stones = new PuzzleCircles;
    stones->setName("mill_circles");
    stones->setFlags(LIVE);
    // No picture of its own: its area is the column around the stones, so that a stone
    // stays held while the pointer moves round it.
    stones->setPlacement(Vector5d(STONE_X, 325, 300, 470, 0));
    stones->setParam("fixRange", STONE_RANGE);
    for (std::size_t k = 0; k < std::size(STONE_Y); ++k) {
        auto* stone = new DynamicObject("mill_stone_" + std::to_string(k));
        picture(*stone, "millstone.png", STONE_X, STONE_Y[k]);
        stones->circles_.emplace_back(stone, false);
        stones->circleAngles_.push_back(STONE_START[k]);
    }
    // Started here, so the level is stored with the stones turned and taking input.
    stones->start();
    level.add(mill, stones);
    level.variable("mill.circles", "unsolved");
    level.rule("mill_circles", ObjectEvent::Done, {"$vset mill.circles=done"});
}

// A bolt on a pushed body in a world of its own. The body runs along y = 0 of that world
// and the reference offset puts it on its rail on the screen: the kicks, applied at the
// body's height, never turn it.
void addBolt(LevelBuilder& level, Scene& mill, PuzzleLock& lock, std::size_t k)
{
    const std::string name = BOLT_NAMES[k];
    level.decoration(mill, name + "_rail", "mill_rail.png", RAIL_X, BOLT_Y[k]);
    level.decoration(mill, name + "_frame", "mill_catch.png", CATCH_X, BOLT_Y[k]);
    AnimationObject& part = level.clickable(mill, name, "mill_bolt.png", BOLT_REST_X, BOLT_Y[k]);
    part.setType(COLLECT_OBJECT);

    auto* physical = new Physical(Physical::KIND_PUSHER);
    physical->setRef(0.0, BOLT_Y[k], 0.0);
    PhysicDataDef def;
    def.type_ = Physical::KIND_PUSHER;
    def.position_ = Vector5d(BOLT_REST_X, 0.0, BOLT_W, BOLT_H, 0.0);
    def.gravity_ = b2Vec2(BOLT_PULL, 0.0f);
    def.forceVector_ = b2Vec2(BOLT_KICK, 0.0f);
    def.forceDirection_ = b2Vec2(static_cast<float>(BOLT_REST_X / 100.0), 0.0f);
    // No kick now: the body wakes with the level, comes to rest against its end within a
    // second, and its first rest kicks it.
    def.firstImpulse_ = false;
    physical->createPusher(def);
    for (const double wallX : {LEFT_STOP_X, RIGHT_STOP_X}) {
        const Vector5d wall(wallX, 0.0, 10.0, 60.0, 0.0);
        physical->createFixer(wall);
        physical->addFixerData(wall);
    }
    part.setPhysical(physical);

    PuzzleLockElement element;
    element.setName(name + "_catch");
    element.elementName_ = name;
    element.fixZone_ = Vector5d(CATCH_X, BOLT_Y[k], 90, 50, 0);
    element.setMaxTry(BOLT_TRIES);
    lock.elementsList_.push_back(element);
    // A bolt at rest is kicked again. A caught one stops and is shown settled in the middle
    // of its frame, where a skip, which catches none, shows it too: its body holds the bolt
    // where it stopped, so the settled bolt is a picture of its own.
    level.decoration(mill, name + "_caught", "mill_bolt.png", CATCH_X, BOLT_Y[k], false);
    level.rule(name + "_catch", PART_AT_REST, {"$kick_pusher " + name, "$reset"});
    level.rule(name + "_catch", ObjectEvent::Done, {"$stop " + name, "$revoke " + name, "$invoke " + name + "_caught"});
}

void addBoltLock(LevelBuilder& level, Scene& mill)
{
    auto* lock = new PuzzleLock;
    lock->setName("mill_lock");
    lock->setFlags(LIVE);
    lock->setParam("maxTry", std::to_string(BOLT_TRIES));
    for (std::size_t k = 0; k < std::size(BOLT_Y); ++k)
        addBolt(level, mill, *lock, k);
    level.add(mill, lock);
    level.variable("mill.lock", "unsolved");
    level.rule("mill_lock", ObjectEvent::Done, {"$vset mill.lock=done"});
}

} // namespace

void addCircles(LevelBuilder& level, Scene& mill)
{
    addMillstones(level, mill);
    addBoltLock(level, mill);
}

std::vector<std::pair<std::string, Image>> drawCirclesPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("millstone.png", millstone());
    pictures.emplace_back("mill_bolt.png", bolt());
    pictures.emplace_back("mill_rail.png", rail());
    pictures.emplace_back("mill_catch.png", boltCatch());
    return pictures;
}

} // namespace vantor::tools
