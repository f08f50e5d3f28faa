/*
 * Spoils stored values of objects that use Box2D and checks that loading either refuses the object
 * or yields bodies that stay finite. STORED_VALUES says which object holds a field and how to
 * write it; RANGE_CASES pairs such a name with a number and the expected verdict. A case runs
 * through make, set, write and readBack, and an accepted number goes on to play, which steps the
 * loaded object and looks at its bodies after each frame. The last test puts the accepted edges of
 * one object in together. A new stored value needs a row in the first table and cases under the
 * same name in the second.
 */
#include "scene/physical/PhysicsRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <box2d/box2d.h>

#include "scene/core/TypeRegistration.h"
#include "scene/gameplay/Collect.h"
#include "scene/object/Blitable.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/SnapshotIArchive.h"
#include "scene/physical/Physical.h"
#include "scene/physical/PhysicalCloth.h"
#include "scene/physical/PhysicalWorld.h"
#include "scene/puzzles/PuzzlePhysicMaze.h"
#include "scene/scenes/SceneManager.h"
#include "support/CaseNames.h"
#include "support/RangeCase.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

// NaN compares false with everything, so a check written as "below the least or above the most"
// would let it through. Infinity is caught by such a check, which is why the cases use both.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// --- the objects whose stored values reach Box2D, each built as content builds it ---

enum class Owner { Pusher, Pendulum, Box, World, Cloth, Maze, Collect };

// A cart pushed along a floor (its fixer) below it.
Serializable* makePusher()
{
    auto* cart = new Blitable("cart");
    // One placement serves the drawable and its body, so both start at the same point.
    const Vector5d place(400, 300, 60, 30, 0);
    cart->setPlacement(place);
    auto* physical = new Physical(Physical::KIND_PUSHER);
    PhysicDataDef def;
    def.type_ = Physical::KIND_PUSHER;
    def.position_ = place;
    def.forceVector_.Set(60.0f, 0.0f);
    def.forceDirection_.Set(300.0f, 0.0f);
    def.force_ = 60.0f;
    def.restitution_ = 0.2f;
    physical->createPusher(def);
    // The floor's top is at 360 - 10 = 350 and the cart's underside at 300 + 15 = 315, so the cart
    // starts 35 pixels, or 0.35 m, above the floor and drops onto it.
    const Vector5d floor(400, 360, 800, 20, 0);
    physical->createFixer(floor);
    // createFixer makes the floor's body now, while addFixerData keeps its placement among the
    // stored values. The table's fixerData_ rows write to entry 0, so one entry has to exist.
    physical->addFixerData(floor);
    cart->setPhysical(physical);
    return cart;
}

// A lamp swinging below its pivot.
Serializable* makePendulum()
{
    auto* lamp = new Blitable("lamp");
    lamp->setPlacement(Vector5d(400, 340, 20, 40, 0));
    auto* physical = new Physical(Physical::KIND_PENDULUM);
    // The lamp's offset from its body, in pixels: its y of 340 less the body's 380 is -40.
    physical->setRef(0.0, -40.0, 0.0);
    PhysicDataDef def;
    def.type_ = Physical::KIND_PENDULUM;
    // The body starts 30 pixels beside and 80 below the pivot at (400, 300). Being off its rest
    // position, it swings from the first frame.
    def.position_ = Vector5d(430, 380, 20, 40, 0);
    def.center_ = Vector2d(400, 300);
    def.force_ = 0.03f;
    physical->createPendulum(def);
    lamp->setPhysical(physical);
    return lamp;
}

// A crate that names a world (none stands, so it falls in its own).
Serializable* makeBox()
{
    auto* crate = new Blitable("crate");
    const Vector5d place(300, 200, 40, 40, 0.25);
    crate->setPlacement(place);
    auto* physical = new Physical(Physical::KIND_BOX);
    PhysicDataDef def;
    def.type_ = Physical::KIND_BOX;
    def.worldName_ = "bench";
    def.position_ = place;
    def.restitution_ = 0.5f;
    physical->createBody(def);
    // Set after createBody, so the value stands whatever building the body leaves in force_.
    physical->force_ = 2.0f;
    crate->setPhysical(physical);
    return crate;
}

Serializable* makeWorld()
{
    auto* world = new PhysicalWorld("bench");
    // A named world starts without gravity, so it is given here. The box added next becomes
    // fixBoxListDef_[0], the entry that the table's fixBox rows change.
    world->setGravityVec(b2Vec2(0.0f, 10.0f));
    world->addFixBox(Vector5d(400, 500, 800, 20, 0));
    return world;
}

// A banner of 4 by 3 points hung from its top row, the wind on the rest.
Serializable* makeCloth()
{
    // Fields are written directly, so the sizes have to be kept in step by hand: grids of 4
    // columns by 3 rows that match cols_ and rows_. Otherwise loading would refuse the cloth for
    // its grid and not for the value under test.
    auto* cloth = new PhysicalCloth();
    cloth->setName("banner");
    cloth->physScale_ = 100.0;
    cloth->density_ = 1.0f;
    cloth->cols_ = 4;
    cloth->rows_ = 3;
    cloth->storageClothPositions_.assign(4, std::vector<b2Vec2>(3));
    cloth->storageClothFixed_.assign(4, std::vector<bool>(3, false));
    cloth->storageClothWinded_.assign(4, std::vector<bool>(3, false));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            // Positions are in metres, half a metre apart, from (2, 1) at [0][0] to (3.5, 2) at
            // [3][2]. The table moves [1][2], a free point of the bottom row that starts at (2.5,
            // 2), so the changed value belongs to a body that can move.
            cloth->storageClothPositions_[c][r].Set(2.0f + 0.5f * static_cast<float>(c),
                                                    1.0f + 0.5f * static_cast<float>(r));
            cloth->storageClothFixed_[c][r] = r == 0;
            cloth->storageClothWinded_[c][r] = r > 0;
        }
    cloth->gravity_.Set(0.0f, 10.0f);
    cloth->windDelay_ = 200;
    cloth->windDuration_ = 100;
    cloth->windForceMin_ = 1.0f;
    // The table's rows for this field only raise it, so it stays above the minimum of 1 and the
    // range between the two never turns round.
    cloth->windForceMax_ = 4.0f;
    cloth->windVector_.Set(1.0f, -0.5f);
    return cloth;
}

Serializable* makeMaze()
{
    auto* maze = new PuzzlePhysicMaze;
    maze->name_ = "maze";
    maze->setPlacement(Vector5d(150, 150, 300, 300, 0));
    maze->gravity_ = {0.0f, 9.5f};
    maze->actorPosition_ = {100, 120, 20, 20, 0};
    // The second wall is turned by 0.25 and is the one that the table's wall rows change, in place
    // or in angle. Both walls must be here for its index of 1 to hold.
    maze->fixPositions_ = {{150, 200, 300, 10, 0}, {200, 80, 10, 160, 0.25}};
    // At this scale the farthest place in pixels is half of what it is at 100: 5e8 / 50 = 1e7
    // metres, where the other objects reach that with 1e9. Changing the scale here means changing
    // the maze's pixel cases too.
    maze->physScale_ = 50.0;
    maze->active_ = true;
    maze->fixZone_ = {250, 250, 40, 40, 0};
    return maze;
}

// A close-up with one slot, closed.
Serializable* makeCollect()
{
    auto* ring = new Collect();
    ring->setName("ring");
    ring->setPlacement(Vector5d(400.0, 300.0, 0.0, 0.0, 0.0));
    ring->setCenter(Vector2d(400.0, 300.0));
    auto* slot = new DynamicObject("cup");
    slot->setType(8);
    slot->setPlacement(Vector5d(400.0, 300.0, 40.0, 40.0, 0.0));
    // The only object added, so it is the front one that the table's Collect.slot.y row moves.
    ring->addObject(slot, false);
    // One flag for the one slot, not set.
    ring->collection_ = {false};
    return ring;
}

// Returns a fresh object that the caller owns, so a value spoiled in one case cannot carry over to
// the next.
Serializable* make(Owner owner)
{
    switch (owner) {
    case Owner::Pusher:
        return makePusher();
    case Owner::Pendulum:
        return makePendulum();
    case Owner::Box:
        return makeBox();
    case Owner::World:
        return makeWorld();
    case Owner::Cloth:
        return makeCloth();
    case Owner::Maze:
        return makeMaze();
    case Owner::Collect:
        return makeCollect();
    }
    // Reached only by a value outside the enumeration, since each owner returns above.
    return nullptr;
}

// For the pusher, the pendulum and the box: an object that is no Blitable throws std::bad_cast,
// and the binding must already be set, as its pointer is followed at once.
Physical& physicalOf(Serializable& object)
{
    return *dynamic_cast<Blitable&>(object).getPhysical();
}

// The body was built from this definition earlier, and writing here leaves that body as it is. The
// new value counts once the object is stored and loading builds from it.
PhysicDataDef& definitionOf(Serializable& object)
{
    return physicalOf(object).physicalDataDef_;
}

// The reference form of dynamic_cast throws std::bad_cast when a table row names the wrong owner,
// so such a mistake ends the test and nothing is written into an unrelated object.
template <class T>
T& as(Serializable& object)
{
    return dynamic_cast<T&>(object);
}

// Both placements of the object, as they are, past what its setters would hold.
void placeAnyway(Placable& object, const Vector5d& placement)
{
    object.position_ = placement;
    object.truePosition_ = placement;
}

// Infinity and NaN pass through as themselves, and the finite numbers that the tables send here
// fit a float. Even the smallest, 1.84e-38, lies above the least normal float of about 1.18e-38,
// so it arrives as a tiny scale and not as zero, which would be accepted.
float f(double value)
{
    return static_cast<float>(value);
}

// --- the stored values: which object holds each, and how a test gives it a value ---

struct StoredValue {
    // The key that RANGE_CASES uses, matched by its exact text. Its ending matters too: names that
    // end in physScale_ are left out of the test that sets all edges together.
    const char* name;
    // Picks the make function, and with it the scale by which pixel values are later divided.
    Owner owner;
    // A plain function pointer, so the lambdas in the table cannot capture anything: all they need
    // comes in as the object and the value.
    void (*set)(Serializable& object, double value);
};

// clang-format off
const StoredValue STORED_VALUES[] = {
    {"Physical.physScale_", Owner::Pusher, [](Serializable& o, double v) { physicalOf(o).physScale_ = f(v); }},
    {"Physical.physicalPos_.x", Owner::Pusher, [](Serializable& o, double v) { physicalOf(o).physicalPos_.x = f(v); }},
    {"Physical.physicalRho_", Owner::Pendulum, [](Serializable& o, double v) { physicalOf(o).physicalRho_ = f(v); }},
    {"Physical.force_", Owner::Box, [](Serializable& o, double v) { physicalOf(o).force_ = f(v); }},
    {"Physical.ref_.rho_", Owner::Pendulum, [](Serializable& o, double v) { physicalOf(o).ref_.rho_ = v; }},
    // The object's turn from its body, its body's turn the opposite: the sum is none.
    {"Physical.ref_.rho_ against position_.rho_", Owner::Pendulum,
     [](Serializable& o, double v) {
         // Each angle has to be within range by itself. With 2e9 the two cancel to 0, yet the
         // object is to be refused; with 1e9 both stand at their edge and are accepted.
         physicalOf(o).ref_.rho_ = v;
         definitionOf(o).position_.rho_ = -v;
     }},
    {"Physical.ref_.y_", Owner::Pendulum, [](Serializable& o, double v) { physicalOf(o).ref_.y_ = v; }},
    {"Physical.fixerData_.x", Owner::Pusher, [](Serializable& o, double v) { physicalOf(o).fixerData_[0].x_ = v; }},
    {"Physical.fixerData_.h", Owner::Pusher, [](Serializable& o, double v) { physicalOf(o).fixerData_[0].h_ = v; }},
    {"Physical.pendulumUserData_.linVel_.y", Owner::Pendulum,
     [](Serializable& o, double v) { physicalOf(o).pendulumUserData_.linVel_.y = f(v); }},
    {"Physical.pendulumUserData_.angVel_", Owner::Pendulum,
     [](Serializable& o, double v) { physicalOf(o).pendulumUserData_.angVel_ = f(v); }},
    {"PhysicDataDef.position_.x", Owner::Box, [](Serializable& o, double v) { definitionOf(o).position_.x_ = v; }},
    {"PhysicDataDef.position_.w", Owner::Box, [](Serializable& o, double v) { definitionOf(o).position_.w_ = v; }},
    {"PhysicDataDef.position_.rho", Owner::Pendulum, [](Serializable& o, double v) { definitionOf(o).position_.rho_ = v; }},
    {"PhysicDataDef.physicPosition_.h", Owner::Box,
     [](Serializable& o, double v) { definitionOf(o).physicPosition_.h_ = v; }},
    {"PhysicDataDef.center_.x", Owner::Pendulum, [](Serializable& o, double v) { definitionOf(o).center_.x_ = v; }},
    {"PhysicDataDef.gravCenter_.y", Owner::Pendulum, [](Serializable& o, double v) { definitionOf(o).gravCenter_.y_ = v; }},
    {"PhysicDataDef.linearVel_.x", Owner::Pusher, [](Serializable& o, double v) { definitionOf(o).linearVel_.x = f(v); }},
    {"PhysicDataDef.angularVel_", Owner::Pendulum, [](Serializable& o, double v) { definitionOf(o).angularVel_ = f(v); }},
    {"PhysicDataDef.gravity_.y", Owner::Pusher, [](Serializable& o, double v) { definitionOf(o).gravity_.y = f(v); }},
    {"PhysicDataDef.forceVector_.x", Owner::Pusher, [](Serializable& o, double v) { definitionOf(o).forceVector_.x = f(v); }},
    {"PhysicDataDef.forceDirection_.y", Owner::Pusher,
     [](Serializable& o, double v) { definitionOf(o).forceDirection_.y = f(v); }},
    {"PhysicDataDef.force_", Owner::Pusher, [](Serializable& o, double v) { definitionOf(o).force_ = f(v); }},
    {"PhysicDataDef.torque_", Owner::Pendulum, [](Serializable& o, double v) { definitionOf(o).torque_ = f(v); }},
    {"PhysicDataDef.density_", Owner::Pusher, [](Serializable& o, double v) { definitionOf(o).density_ = f(v); }},
    {"PhysicDataDef.restitution_", Owner::Pusher, [](Serializable& o, double v) { definitionOf(o).restitution_ = f(v); }},
    {"PhysicalWorld.physScale_", Owner::World, [](Serializable& o, double v) { as<PhysicalWorld>(o).physScale_ = f(v); }},
    {"PhysicalWorld.gravity_.x", Owner::World, [](Serializable& o, double v) { as<PhysicalWorld>(o).gravity_.x = f(v); }},
    {"PhysicalWorld.fixBox.x", Owner::World, [](Serializable& o, double v) { as<PhysicalWorld>(o).fixBoxListDef_[0].x_ = v; }},
    {"PhysicalWorld.fixBox.w", Owner::World, [](Serializable& o, double v) { as<PhysicalWorld>(o).fixBoxListDef_[0].w_ = v; }},
    {"PhysicalWorld.fixBox.rho", Owner::World,
     [](Serializable& o, double v) { as<PhysicalWorld>(o).fixBoxListDef_[0].rho_ = v; }},
    {"PhysicalCloth.physScale_", Owner::Cloth, [](Serializable& o, double v) { as<PhysicalCloth>(o).physScale_ = v; }},
    {"PhysicalCloth.position.x", Owner::Cloth,
     [](Serializable& o, double v) { as<PhysicalCloth>(o).storageClothPositions_[1][2].x = f(v); }},
    {"PhysicalCloth.gravity_.y", Owner::Cloth, [](Serializable& o, double v) { as<PhysicalCloth>(o).gravity_.y = f(v); }},
    {"PhysicalCloth.density_", Owner::Cloth, [](Serializable& o, double v) { as<PhysicalCloth>(o).density_ = f(v); }},
    {"PhysicalCloth.windForceMax_", Owner::Cloth, [](Serializable& o, double v) { as<PhysicalCloth>(o).windForceMax_ = f(v); }},
    {"PhysicalCloth.windVector_.x", Owner::Cloth, [](Serializable& o, double v) { as<PhysicalCloth>(o).windVector_.x = f(v); }},
    {"PuzzlePhysicMaze.physScale_", Owner::Maze, [](Serializable& o, double v) { as<PuzzlePhysicMaze>(o).physScale_ = v; }},
    {"PuzzlePhysicMaze.gravity_.y", Owner::Maze, [](Serializable& o, double v) { as<PuzzlePhysicMaze>(o).gravity_.y = f(v); }},
    {"PuzzlePhysicMaze.actorPosition_.x", Owner::Maze,
     [](Serializable& o, double v) { as<PuzzlePhysicMaze>(o).actorPosition_.x_ = v; }},
    {"PuzzlePhysicMaze.actorPosition_.w", Owner::Maze,
     [](Serializable& o, double v) { as<PuzzlePhysicMaze>(o).actorPosition_.w_ = v; }},
    {"PuzzlePhysicMaze.wall.x", Owner::Maze, [](Serializable& o, double v) { as<PuzzlePhysicMaze>(o).fixPositions_[1].x_ = v; }},
    {"PuzzlePhysicMaze.wall.rho", Owner::Maze,
     [](Serializable& o, double v) { as<PuzzlePhysicMaze>(o).fixPositions_[1].rho_ = v; }},
    {"PuzzlePhysicMaze.fixZone_.x", Owner::Maze, [](Serializable& o, double v) { as<PuzzlePhysicMaze>(o).fixZone_.x_ = v; }},
    {"PuzzlePhysicMaze.position.x", Owner::Maze,
     [](Serializable& o, double v) { as<PuzzlePhysicMaze>(o).setPlacement(Vector5d(v, 150, 300, 300, 0)); }},
    {"Collect.density_", Owner::Collect, [](Serializable& o, double v) { as<Collect>(o).density_ = f(v); }},
    {"Collect.friction_", Owner::Collect, [](Serializable& o, double v) { as<Collect>(o).friction_ = f(v); }},
    {"Collect.maxForceInvoke_", Owner::Collect, [](Serializable& o, double v) { as<Collect>(o).maxForceInvoke_ = f(v); }},
    {"Collect.maxTorqueRevoke_", Owner::Collect, [](Serializable& o, double v) { as<Collect>(o).maxTorqueRevoke_ = f(v); }},
    {"Collect.correctionFactorInvoke_", Owner::Collect,
     [](Serializable& o, double v) { as<Collect>(o).correctionFactorInvoke_ = f(v); }},
    {"Collect.customCenter_.x", Owner::Collect, [](Serializable& o, double v) { as<Collect>(o).customCenter_.x_ = v; }},
    {"Collect.customDirection_.y", Owner::Collect, [](Serializable& o, double v) { as<Collect>(o).customDirection_.y_ = v; }},
    // Placed past what the setters hold, as only a damaged file places them.
    {"Collect.position.x", Owner::Collect,
     [](Serializable& o, double v) { placeAnyway(as<Collect>(o), Vector5d(v, 300, 0, 0, 0)); }},
    {"Collect.slot.y", Owner::Collect,
     [](Serializable& o, double v) {
         // Only y changes; x and the size of 40 by 40 stay as makeCollect set them, so a refusal
         // can only be due to y.
         placeAnyway(as<Blitable>(*as<Collect>(o).getObjects().front()), Vector5d(400, v, 40, 40, 0));
     }},
};
// clang-format on

const StoredValue& storedValue(std::string_view name)
{
    // A linear search by text, which is enough for a short table. With two rows of one name the
    // first would win, so names have to be unique.
    for (const StoredValue& value : STORED_VALUES)
        if (name == value.name)
            return value;
    // A misspelt name fails the test without ending it. The first row is returned after that
    // because a reference has to refer to something.
    ADD_FAILURE() << "no stored value " << name;
    return STORED_VALUES[0];
}

// --- reading and playing ---

// Reads an object as a snapshot does; a refused read frees what it had read.
std::unique_ptr<Serializable> readBack(const std::string& bytes)
{
    SnapshotIArchive in(bytes);
    registerTypes(in);
    // Starts as null, so the handler can delete it whether or not the archive had come as far as
    // setting it; deleting null does nothing.
    Serializable* object = nullptr;
    try {
        in >> object;
    } catch (...) {
        delete object;
        // Freeing a half-read object takes two steps: deleting what the pointer reached, and then
        // having the archive drop what nothing had claimed.
        in.deleteUnclaimed();
        // Passed on unchanged, as the caller checks the type of the exception.
        throw;
    }
    return std::unique_ptr<Serializable>(object);
}

// Finds the world in which the object's bodies move. The pointer is only borrowed, since the world
// goes with the object, and null stands for an object without bodies.
b2World* worldOf(Serializable& object, Owner owner)
{
    switch (owner) {
    case Owner::Pusher:
    case Owner::Pendulum:
    case Owner::Box:
        return physicalOf(object).getOwnWorld();
    case Owner::World:
        return as<PhysicalWorld>(object).getWorld();
    case Owner::Cloth:
        return as<PhysicalCloth>(object).getClothWorld();
    case Owner::Maze:
        return as<PuzzlePhysicMaze>(object).getWorld();
    case Owner::Collect:
        break;
    }
    return nullptr; // a closed close-up has no bodies
}

// Every body where Box2D keeps it, moving as it does: a single NaN or infinity spreads to
// everything it touches within a step and ends in Box2D's assertions.
bool everyBodyFinite(b2World* world)
{
    // No world counts as finite, which lets the closed close-up go through play.
    if (world == nullptr)
        return true;
    for (const b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        const b2Vec2 position = body->GetPosition();
        const b2Vec2 velocity = body->GetLinearVelocity();
        // IsValid covers both coordinates of a vector, while the angle and its speed are single
        // floats and need a test of their own. Static bodies are looked at as well, since the list
        // holds every body of the world.
        if (!position.IsValid() || !velocity.IsValid() || !std::isfinite(body->GetAngle())
            || !std::isfinite(body->GetAngularVelocity()))
            return false;
    }
    return true;
}

// Frames of 20 ms with a push now and then, as the game runs the object.
void play(Serializable& object, Owner owner, int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        // An object with a binding is driven as a Blitable, which is what offers push. One without
        // a binding, such as a world or a cloth, gets the plain update.
        if (auto* drawable = dynamic_cast<Blitable*>(&object);
            drawable != nullptr && drawable->getPhysical() != nullptr) {
            // True in frames 0, 50, 100 and so on: one push for each second of play, ten in the
            // 500 frames that the tests ask for. It comes before the update, so the push is in
            // place when that frame is stepped.
            if (frame % 50 == 0)
                drawable->push(0.0f);
            drawable->update(20);
        } else {
            object.update(20);
        }
        // Looked at after each frame and left at the first bad one. The message then names the
        // frame where it began, and Box2D is not stepped further with a number that could end in
        // its assertions.
        if (!everyBodyFinite(worldOf(object, owner))) {
            ADD_FAILURE() << "a body left the finite numbers in frame " << frame;
            return;
        }
    }
}

// --- the cases: a stored value, a value for it, and whether the object is refused ---

using test::RangeCase;

// Runs once for each row of RANGE_CASES, so every value is reported under a name of its own and
// starts from a newly made object.
class StoredPhysicsValue : public ::testing::TestWithParam<RangeCase> {
protected:
    // Runs ahead of the test body, so the scene manager is there when objects are made, loaded and
    // updated.
    void SetUp() override { SceneManager::instance(); }
};

// Out of range, the object is refused as a damaged file is, before Box2D sees the value;
// at the edge of its range it is read and its bodies stay finite through ten seconds of
// play with pushes.
TEST_P(StoredPhysicsValue, IsRefusedOutOfRangeAndKeepsTheBodiesFiniteAtItsEdge)
{
    const RangeCase& c = GetParam();
    // The case carries a name only; this row supplies the object to build and the way to reach the
    // field in it.
    const StoredValue& stored = storedValue(c.value);
    std::unique_ptr<Serializable> original(make(stored.owner));
    // Written into the finished object, which is afterwards stored but never updated, so it is the
    // loading that has to judge the number. Pixel values count after division by the scale: 2e9 /
    // 100 = 2e7 metres lies past the edge of 1e7, which 1e9 pixels just reach.
    stored.set(*original, c.number);
    // Sizes have a much nearer edge than places. A height of 2e6 pixels is 2e4 metres at a scale
    // of 100, and half of that is 1e4, the same edge that physicPosition_.h shows without any
    // scaling; 3e6 gives 1.5e4 and is refused.
    const std::string bytes = test::writeThroughPointer(original.get());
    // The verdict depends on the field as well as on the number. A scale of 0 is accepted for a
    // Physical or a cloth but refused for a world or a maze, and a density of 0 passes where 1e-9,
    // being neither none nor enough, does not.
    if (c.refused) {
        // An object's own placement past what any placement reaches is refused before its body.
        EXPECT_THROW(readBack(bytes), ValueRangeError);
        return;
    }
    std::unique_ptr<Serializable> back;
    // Assigned inside the assertion but declared outside it, because play needs the object
    // afterwards. An exception ends the test here, so play is never reached without an object.
    ASSERT_NO_THROW(back = readBack(bytes));
    ASSERT_NE(back, nullptr);
    play(*back, stored.owner, 500);
}

// clang-format off
const RangeCase RANGE_CASES[] = {
    // The damaged save's scale: its positions divided by it are infinite.
    RangeCase{"Physical.physScale_", "tiny", 1.84e-38, true},
    RangeCase{"Physical.physScale_", "below", 0.09, true},
    RangeCase{"Physical.physScale_", "above", 1.0e5, true},
    RangeCase{"Physical.physScale_", "lowest", 0.1, false},
    RangeCase{"Physical.physScale_", "highest", 1.0e4, false},
    // None at all: the default is used, as before.
    RangeCase{"Physical.physScale_", "zero", 0.0, false},
    RangeCase{"Physical.physScale_", "not a number", NaN, false},
    RangeCase{"Physical.physicalPos_.x", "not a number", NaN, true},
    RangeCase{"Physical.physicalPos_.x", "beyond", 2.0e7, true},
    RangeCase{"Physical.physicalPos_.x", "farthest", -1.0e7, false},
    RangeCase{"Physical.physicalRho_", "infinite", INF, true},
    RangeCase{"Physical.physicalRho_", "largest", 1.0e9, false},
    RangeCase{"Physical.force_", "not a number", NaN, true},
    RangeCase{"Physical.force_", "strongest", -1.0e6, false},
    RangeCase{"Physical.ref_.rho_", "infinite", INF, true},
    RangeCase{"Physical.ref_.rho_", "largest", 1.0e9, false},
    RangeCase{"Physical.ref_.rho_ against position_.rho_", "beyond", 2.0e9, true},
    RangeCase{"Physical.ref_.rho_ against position_.rho_", "largest", 1.0e9, false},
    // Pixels: the object's offset from its body is where it is drawn.
    RangeCase{"Physical.ref_.y_", "not a number", NaN, true},
    RangeCase{"Physical.ref_.y_", "beyond once scaled", -2.0e9, true},
    RangeCase{"Physical.ref_.y_", "farthest once scaled", 1.0e9, false},
    // Pixels: a value that fits a double but not the world once scaled.
    RangeCase{"Physical.fixerData_.x", "beyond once scaled", 2.0e9, true},
    RangeCase{"Physical.fixerData_.x", "farthest once scaled", 1.0e9, false},
    RangeCase{"Physical.fixerData_.h", "infinite", INF, true},
    RangeCase{"Physical.fixerData_.h", "beyond once scaled", -3.0e6, true},
    RangeCase{"Physical.fixerData_.h", "largest negative", -2.0e6, false},
    RangeCase{"Physical.pendulumUserData_.linVel_.y", "infinite", INF, true},
    RangeCase{"Physical.pendulumUserData_.linVel_.y", "fastest", 1.0e7, false},
    RangeCase{"Physical.pendulumUserData_.angVel_", "beyond", 1.0e30, true},
    RangeCase{"Physical.pendulumUserData_.angVel_", "fastest", -1.0e7, false},
    RangeCase{"PhysicDataDef.position_.x", "beyond once scaled", 1.0e12, true},
    RangeCase{"PhysicDataDef.position_.x", "farthest once scaled", 1.0e9, false},
    RangeCase{"PhysicDataDef.position_.w", "not a number", NaN, true},
    RangeCase{"PhysicDataDef.position_.w", "beyond once scaled", 3.0e6, true},
    RangeCase{"PhysicDataDef.position_.rho", "not a number", NaN, true},
    RangeCase{"PhysicDataDef.physicPosition_.h", "beyond", 2.0e4, true},
    RangeCase{"PhysicDataDef.physicPosition_.h", "largest", 1.0e4, false},
    RangeCase{"PhysicDataDef.center_.x", "infinite", INF, true},
    RangeCase{"PhysicDataDef.center_.x", "farthest once scaled", 1.0e9, false},
    RangeCase{"PhysicDataDef.gravCenter_.y", "beyond once scaled", -1.0e300, true},
    RangeCase{"PhysicDataDef.gravCenter_.y", "farthest once scaled", -1.0e9, false},
    RangeCase{"PhysicDataDef.linearVel_.x", "beyond", 1.0e8, true},
    RangeCase{"PhysicDataDef.linearVel_.x", "fastest", 1.0e7, false},
    RangeCase{"PhysicDataDef.angularVel_", "not a number", NaN, true},
    RangeCase{"PhysicDataDef.angularVel_", "fastest", -1.0e7, false},
    RangeCase{"PhysicDataDef.gravity_.y", "beyond", 1.0e5, true},
    RangeCase{"PhysicDataDef.gravity_.y", "strongest", 1.0e4, false},
    RangeCase{"PhysicDataDef.forceVector_.x", "beyond", 1.0e7, true},
    RangeCase{"PhysicDataDef.forceVector_.x", "strongest", 1.0e6, false},
    RangeCase{"PhysicDataDef.forceDirection_.y", "infinite", INF, true},
    RangeCase{"PhysicDataDef.forceDirection_.y", "farthest", 1.0e7, false},
    RangeCase{"PhysicDataDef.force_", "beyond", -2.0e6, true},
    RangeCase{"PhysicDataDef.force_", "strongest", 1.0e6, false},
    RangeCase{"PhysicDataDef.torque_", "not a number", NaN, true},
    RangeCase{"PhysicDataDef.torque_", "strongest", 1.0e6, false},
    RangeCase{"PhysicDataDef.density_", "negative", -1.0, true},
    RangeCase{"PhysicDataDef.density_", "too thin", 1.0e-9, true},
    RangeCase{"PhysicDataDef.density_", "too dense", 1.0e5, true},
    RangeCase{"PhysicDataDef.density_", "none", 0.0, false},
    RangeCase{"PhysicDataDef.density_", "thinnest", 1.0e-6, false},
    RangeCase{"PhysicDataDef.density_", "densest", 1.0e4, false},
    RangeCase{"PhysicDataDef.restitution_", "negative", -0.5, true},
    RangeCase{"PhysicDataDef.restitution_", "infinite", INF, true},
    RangeCase{"PhysicDataDef.restitution_", "highest", 1.0e3, false},
    // A world has no default scale to fall back on.
    RangeCase{"PhysicalWorld.physScale_", "zero", 0.0, true},
    RangeCase{"PhysicalWorld.physScale_", "above", 1.0e5, true},
    RangeCase{"PhysicalWorld.physScale_", "lowest", 0.1, false},
    RangeCase{"PhysicalWorld.gravity_.x", "not a number", NaN, true},
    RangeCase{"PhysicalWorld.gravity_.x", "strongest", -1.0e4, false},
    RangeCase{"PhysicalWorld.fixBox.x", "beyond once scaled", 2.0e9, true},
    RangeCase{"PhysicalWorld.fixBox.x", "farthest once scaled", 1.0e9, false},
    RangeCase{"PhysicalWorld.fixBox.w", "infinite", INF, true},
    RangeCase{"PhysicalWorld.fixBox.rho", "not a number", NaN, true},
    RangeCase{"PhysicalWorld.fixBox.rho", "largest", 1.0e9, false},
    RangeCase{"PhysicalCloth.physScale_", "below", 0.09, true},
    RangeCase{"PhysicalCloth.physScale_", "lowest", 0.1, false},
    RangeCase{"PhysicalCloth.physScale_", "highest", 1.0e4, false},
    RangeCase{"PhysicalCloth.physScale_", "zero", 0.0, false},
    RangeCase{"PhysicalCloth.position.x", "not a number", NaN, true},
    RangeCase{"PhysicalCloth.position.x", "beyond", 2.0e7, true},
    RangeCase{"PhysicalCloth.position.x", "farthest", 1.0e7, false},
    RangeCase{"PhysicalCloth.gravity_.y", "beyond", 1.0e5, true},
    RangeCase{"PhysicalCloth.gravity_.y", "strongest", -1.0e4, false},
    RangeCase{"PhysicalCloth.density_", "negative", -1.0, true},
    RangeCase{"PhysicalCloth.density_", "none", 0.0, false},
    RangeCase{"PhysicalCloth.density_", "thinnest", 1.0e-6, false},
    RangeCase{"PhysicalCloth.windForceMax_", "beyond", 1.0e7, true},
    RangeCase{"PhysicalCloth.windForceMax_", "strongest", 1.0e6, false},
    RangeCase{"PhysicalCloth.windVector_.x", "infinite", INF, true},
    RangeCase{"PhysicalCloth.windVector_.x", "beyond", 2.0e6, true},
    // The gust, 1e6 / 100 x 100, is then as strong as a force may be.
    RangeCase{"PhysicalCloth.windVector_.x", "longest beside the strongest gust", 100.0, false},
    RangeCase{"PuzzlePhysicMaze.physScale_", "zero", 0.0, true},
    RangeCase{"PuzzlePhysicMaze.physScale_", "not a number", NaN, true},
    RangeCase{"PuzzlePhysicMaze.physScale_", "above", 1.0e5, true},
    RangeCase{"PuzzlePhysicMaze.physScale_", "lowest", 0.1, false},
    RangeCase{"PuzzlePhysicMaze.physScale_", "highest", 1.0e4, false},
    RangeCase{"PuzzlePhysicMaze.gravity_.y", "infinite", INF, true},
    RangeCase{"PuzzlePhysicMaze.gravity_.y", "strongest", 1.0e4, false},
    RangeCase{"PuzzlePhysicMaze.actorPosition_.x", "beyond once scaled", 1.0e10, true},
    RangeCase{"PuzzlePhysicMaze.actorPosition_.x", "farthest once scaled", 5.0e8, false},
    RangeCase{"PuzzlePhysicMaze.actorPosition_.w", "not a number", NaN, true},
    RangeCase{"PuzzlePhysicMaze.actorPosition_.w", "largest once scaled", 1.0e6, false},
    RangeCase{"PuzzlePhysicMaze.wall.x", "infinite", INF, true},
    RangeCase{"PuzzlePhysicMaze.wall.rho", "not a number", NaN, true},
    RangeCase{"PuzzlePhysicMaze.wall.rho", "largest", -1.0e9, false},
    RangeCase{"PuzzlePhysicMaze.fixZone_.x", "beyond once scaled", 1.0e300, true},
    RangeCase{"PuzzlePhysicMaze.position.x", "beyond once scaled", 1.0e12, true},
    RangeCase{"Collect.density_", "too thin", 1.0e-9, true},
    RangeCase{"Collect.density_", "densest", 1.0e4, false},
    RangeCase{"Collect.friction_", "negative", -1.0, true},
    RangeCase{"Collect.friction_", "highest", 1.0e3, false},
    // Box2D takes no negative limit of a motor joint.
    RangeCase{"Collect.maxForceInvoke_", "negative", -1.0, true},
    RangeCase{"Collect.maxTorqueRevoke_", "infinite", INF, true},
    RangeCase{"Collect.maxTorqueRevoke_", "strongest", 1.0e6, false},
    RangeCase{"Collect.correctionFactorInvoke_", "above one", 1.5, true},
    RangeCase{"Collect.correctionFactorInvoke_", "one", 1.0, false},
    RangeCase{"Collect.customCenter_.x", "not a number", NaN, true},
    RangeCase{"Collect.customDirection_.y", "beyond once scaled", 1.0e12, true},
    RangeCase{"Collect.position.x", "infinite", INF, true},
    RangeCase{"Collect.slot.y", "beyond once scaled", 1.0e10, true},
    RangeCase{"Collect.slot.y", "farthest once scaled", -1.0e9, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Physics, StoredPhysicsValue, ::testing::ValuesIn(RANGE_CASES), test::NamedCases());

// Every value of an object at the edge of its range at once, the edges taken first to last
// and last to first (where a value has two edges, each run takes the other): the limits
// hold together, not only one by one. The scale stays the object's own: the pixel values'
// edges are those at its usual scale.
TEST(StoredPhysicsValues, KeepTheBodiesFiniteWithEveryValueAtItsEdgeAtOnce)
{
    // A plain TEST has no fixture, so the call that StoredPhysicsValue makes in SetUp is repeated
    // here.
    SceneManager::instance();
    // Collect is absent because a closed close-up has no bodies that play could look at. The six
    // others run twice each, once for each order.
    for (const Owner owner : {Owner::Pusher, Owner::Pendulum, Owner::Box, Owner::World, Owner::Cloth, Owner::Maze}) {
        for (const bool reversed : {false, true}) {
            // An enum class does not print by itself, so the owner shows as its place in the
            // enumeration, from 0 for Pusher to 5 for Maze.
            SCOPED_TRACE(::testing::Message() << "owner " << static_cast<int>(owner) << (reversed ? " reversed" : ""));
            std::unique_ptr<Serializable> original(make(owner));
            const std::size_t count = std::size(RANGE_CASES);
            for (std::size_t i = 0; i < count; ++i) {
                // Later rows overwrite earlier ones of the same name, so the order decides which
                // edge is left. PhysicDataDef.density_ is accepted at 0, 1e-6 and 1e4: first to
                // last leaves 1e4, last to first leaves 0, and the middle one never remains.
                const RangeCase& c = RANGE_CASES[reversed ? count - 1 - i : i];
                const StoredValue& stored = storedValue(c.value);
                // The scale is left out because the pixel edges depend on it. At a scale of 0.1 a
                // place of 1e9 pixels would be 1e10 metres and be refused, while at 100 it is the
                // permitted 1e7.
                if (!c.refused && stored.owner == owner && !std::string_view(c.value).ends_with("physScale_"))
                    stored.set(*original, c.number);
            }
            std::unique_ptr<Serializable> back;
            // Each of these values is accepted alone, so a refusal here would come from values
            // that break a limit only in combination. The cloth's gust is such a pair:
            // windForceMax_ of 1e6 with windVector_.x of 100 gives 1e6 / 100 x 100 = 1e6, just
            // within the limit for a force.
            ASSERT_NO_THROW(back = readBack(test::writeThroughPointer(original.get())));
            // A failure reported by play does not end the test, so the remaining owners and orders
            // still get their run.
            play(*back, owner, 500);
        }
    }
}

} // namespace
} // namespace vantor
