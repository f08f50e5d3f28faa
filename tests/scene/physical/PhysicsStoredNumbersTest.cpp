// The stored numbers of the physics, each at the extremes of its type and either side of its
// bound: a box falling in a named world, a lamp swinging from its pivot, a cart pushed between
// its fixers, the world with its shelf, and a banner blowing in its gusts. The read refuses the
// file naming the number, or the game plays it bounded.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Placable.h"
#include "scene/physical/Physical.h"
#include "scene/physical/PhysicalCloth.h"
#include "scene/physical/PhysicalWorld.h"
#include "scene/scenes/Scene.h"
#include "support/StoredNumbers.h"

namespace vantor {
namespace {

using test::BoundValue;
using test::Expect;
using test::StoredClass;
using test::StoredNumber;
using test::StoredNumberTest;

// A picture lying in the room, registered under its name, carrying the body.
Serializable* drawableWithBody(Scene& room, const std::string& name, const Vector5d& place, Physical* body)
{
    // The object is raw `new` and is not deleted here: the room and the registry both receive the
    // pointer, and the caller gets it back to change one of its numbers. The body must already
    // have been created, as the three callers do before they come here.
    auto* object = new DynamicObject();
    object->setName(name);
    object->loadTexture(StoredNumberTest::PICTURE);
    // The picture's place is a separate argument from the body's. The crate and the cart pass the
    // same place for both, while the lamp's picture lies at (400, 340) and its body at (430, 380).
    object->setPlacement(place);
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    object->setPhysical(body);
    room.addObject(object, false);
    // The key has to be the text given to setName, or a lookup by name would miss the object.
    // Assigning through the index also replaces a pointer left under that name by an earlier
    // build.
    ObjectManager::objects_[name] = object;
    return object;
}

// The shelf's world, named "bench", in the room.
PhysicalWorld* benchInTheRoom(Scene& room)
{
    // The name is written three times and must agree: here, as the registry key below, and as
    // `worldName_` in the crate's definition.
    auto* world = new PhysicalWorld("bench");
    world->setGravityVec(b2Vec2(0.0f, 10.0f));
    // Places are centre, size and turn, so this shelf spans x 100 to 500 and y 310 to 330. It is
    // the box the rows reach as `fixBoxListDef_[0]`; without it that index would be out of range.
    world->addFixBox(Vector5d(300, 320, 400, 20, 0));
    room.addObject(world, false);
    ObjectManager::objects_["bench"] = world;
    return world;
}

// A crate over the bench's shelf, falling in its world.
Serializable* boxFalling(Scene& room)
{
    // The world comes first so that "bench" is already registered when the body's definition names
    // it. The returned pointer isn't needed, since the definition refers to the world by name
    // alone.
    benchInTheRoom(room);
    // The crate is 40 by 40 around (300, 200), turned by 0.25. Its lowest corner is near y 224,
    // about 86 pixels above the shelf's top at 310, so it has room to fall before it lands.
    const Vector5d place(300, 200, 40, 40, 0.25);
    auto* body = new Physical(Physical::KIND_BOX);
    PhysicDataDef def;
    def.type_ = Physical::KIND_BOX;
    def.worldName_ = "bench";
    def.position_ = place;
    def.restitution_ = 0.5f;
    body->createBody(def);
    // This is the body's own `force_`, set after createBody and distinct from the definition's
    // `force_`. The box rows try this one, and the pusher rows try the definition's.
    body->force_ = 2.0f;
    return drawableWithBody(room, "crate", place, body);
}

// A lamp swinging 40 pixels below its body, the pivot above it, pushed off at the start.
Serializable* lampSwinging(Scene& room)
{
    auto* body = new Physical(Physical::KIND_PENDULUM);
    // The offset of -40 in y links the body to its picture: the body's y of 380 less 40 gives 340,
    // the y at which the picture is placed below.
    body->setRef(0.0, -40.0, 0.0);
    PhysicDataDef def;
    def.type_ = Physical::KIND_PENDULUM;
    def.position_ = Vector5d(430, 380, 20, 40, 0);
    // The pivot is at (400, 300) and the body at (430, 380), 30 pixels to the right and 80 below.
    // The lamp therefore starts off the vertical, and has a swing to make even before the push.
    def.center_ = Vector2d(400, 300);
    def.force_ = 0.03f;
    body->createPendulum(def);
    return drawableWithBody(room, "lamp", Vector5d(400, 340, 20, 40, 0), body);
}

// A cart pushed towards a point on its right, its floor and its stop fixed in its world.
Serializable* cartPushed(Scene& room)
{
    // One place serves the body and the picture. The cart spans x 370 to 430 and y 285 to 315,
    // which leaves 15 pixels down to the floor's top at 330 and 165 across to the stop's near side
    // at 595.
    const Vector5d place(400, 300, 60, 30, 0);
    auto* body = new Physical(Physical::KIND_PUSHER);
    PhysicDataDef def;
    def.type_ = Physical::KIND_PUSHER;
    def.position_ = place;
    // The cart gives its gravity in its own definition and names no world, unlike the crate, which
    // takes part in the bench's world. That is why the rows for `gravity_` of the definition stand
    // with the pusher.
    def.gravity_.Set(0.0f, 10.0f);
    def.forceVector_.Set(60.0f, 0.0f);
    def.forceDirection_.Set(3.0f, 0.0f);
    def.force_ = 60.0f;
    def.restitution_ = 0.2f;
    body->createPusher(def);
    // Each fixer is entered twice: once as a fixture, once in the body's stored list. The order
    // matters, because the rows for the parts of `fixerData_` write element 1, which is the stop;
    // the floor is element 0.
    for (const Vector5d& fixer : {Vector5d(400, 340, 800, 20, 0), Vector5d(600, 300, 10, 60, 0)}) {
        body->createFixer(fixer);
        body->addFixerData(fixer);
    }
    return drawableWithBody(room, "cart", place, body);
}

// Gives the world as the plain Serializable pointer that the table's other builders return, while
// benchInTheRoom keeps the exact type.
Serializable* benchAlone(Scene& room)
{
    return benchInTheRoom(room);
}

// A banner of 4 by 3 points sewn to its pole along the top, the rest in a gust every 20 ms
// that lasts 40, with a tile over each cell.
PhysicalCloth* bannerInTheRoom(Scene& room)
{
    // The setup runs in a fixed order: numbers and params, then markers, then tiles, then the
    // gust, and buildGrid after all of them. Something added to the cloth after that call would
    // not have been there when the grid was built.
    auto* cloth = new PhysicalCloth();
    cloth->setName("banner");
    cloth->setType(PhysicalCloth::TYPE);
    cloth->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
    cloth->physScale_ = 100.0;
    constexpr double LEFT = 200.0;
    constexpr double TOP = 100.0;
    constexpr double TILE = 20.0;
    // The centre works out as (230, 120) and the size as 60 by 40, so the cloth covers x 200 to
    // 260 and y 100 to 140. Its points lie 20 pixels apart, at the corners of the cells.
    cloth->setPlacement(Vector5d(LEFT + 1.5 * TILE, TOP + TILE, 3 * TILE, 2 * TILE, 0));
    // The params count cells, 3 across and 2 down, which makes 4 by 3 points. layGrid, by
    // contrast, writes `cols_` and `rows_` as counts of points.
    cloth->setParam("cols", "3");
    cloth->setParam("rows", "2");
    cloth->setParam("density", "1");
    cloth->setParam("gy", "10");
    // Both areas span x 190 to 270, so they take in the columns at 200, 220, 240 and 260. The
    // fixed one covers y 96 to 104 and holds just the top row at 100; the wind one covers 116 to
    // 144 and holds the rows at 120 and 140. They don't overlap, so no point is both sewn and
    // blown.
    for (const auto& [type, area] :
         {std::pair{PhysicalCloth::FIXED_MARKER_TYPE, Vector5d(LEFT + 1.5 * TILE, TOP, 4 * TILE, 8, 0)},
          std::pair{PhysicalCloth::WIND_MARKER_TYPE,
                    Vector5d(LEFT + 1.5 * TILE, TOP + 1.5 * TILE, 4 * TILE, TILE + 8, 0)}}) {
        auto* marker = new Placable();
        marker->setType(type);
        marker->setPlacement(area);
        cloth->addObject(marker, false);
    }
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) {
            auto* tile = new PhysicalClothTile();
            // The name is the column digit followed by the row digit: "00" is the top left tile
            // and "21" the bottom right. tileOfTheBanner finds its tile by this name, so the order
            // of the two digits matters to it.
            tile->setName(std::to_string(c) + std::to_string(r));
            tile->setType(PhysicalClothTile::TYPE);
            tile->loadTexture(StoredNumberTest::PICTURE);
            // Adding a half puts the centre in the middle of the cell: tile "00" is centred at
            // (210, 110) and tile "21" at (250, 130).
            tile->setPlacement(Vector5d(LEFT + TILE * (c + 0.5), TOP + TILE * (r + 0.5), TILE, TILE, 0));
            tile->setFlags(FLAG_VISIBLE);
            // The tile holds a scale of its own, set here to the cloth's 100. This copy is the
            // number tried under PhysicalClothTile; the cloth's is tried in its own table.
            tile->physScale_ = 100.0;
            cloth->addObject(tile, false);
        }
    cloth->windDelay_ = 20;
    cloth->windDuration_ = 40;
    cloth->windForceMin_ = 0.5f;
    cloth->windForceMax_ = 1.5f;
    cloth->windVector_.Set(1.0f, 0.0f);
    // The rows for the points index `storageClothPositions_[1][1]`, and layGrid reads `[0][0]`, so
    // both rely on this call having laid the grid.
    cloth->buildGrid();
    room.addObject(cloth, false);
    ObjectManager::objects_["banner"] = cloth;
    return cloth;
}

// Widens the cloth pointer to the type the table's builders return; tileOfTheBanner calls
// bannerInTheRoom directly because it needs the cloth itself.
Serializable* bannerBlowing(Scene& room)
{
    return bannerInTheRoom(room);
}

// The banner's top left tile, drawn over its four bodies.
Serializable* tileOfTheBanner(Scene& room)
{
    // The whole banner is built even though one tile is tried, as the tile is drawn over bodies
    // that belong to the cloth.
    PhysicalCloth* cloth = bannerInTheRoom(room);
    Serializable* tile = cloth->findObject("00");
    // bannerInTheRoom registers the cloth but none of its tiles, so the tile under trial gets an
    // entry here, under the name it was given.
    ObjectManager::objects_["00"] = tile;
    return tile;
}

// The object must be a Blitable that carries a body. A different type ends in std::bad_cast, but a
// missing body is not checked before it is dereferenced, so this is for objects made through
// drawableWithBody.
Physical& bodyOf(Serializable* object)
{
    return *dynamic_cast<Blitable&>(*object).getPhysical();
}

// Casting to a reference means that a row paired with the wrong builder throws std::bad_cast
// instead of writing into an unrelated object.
PhysicalWorld& worldOf(Serializable* object)
{
    return dynamic_cast<PhysicalWorld&>(*object);
}

PhysicalCloth& clothOf(Serializable* object)
{
    return dynamic_cast<PhysicalCloth&>(*object);
}

// A number of the object's body, as `Class::member` for the class that declares it.
template <class At>
StoredNumber bodyNumber(std::string name, At at, const std::vector<BoundValue>& besides = {})
{
    // The `auto&` return type is essential here and in the rows' own lambdas: it hands out the
    // member inside the object, where a plain `auto` would hand out a copy and leave the object
    // unchanged. `at` is captured by value because the closure outlives this call.
    return test::storedNumber(
        std::move(name), [at](Serializable * object) -> auto& { return at(bodyOf(object)); }, besides);
}

// A list whose length is bounded, tried at lengths either side of its bound: `resize` gives the
// object's list that length.
StoredNumber listLength(std::string name, std::function<void(Serializable*, std::size_t)> resize,
                        const std::vector<std::pair<std::size_t, Expect>>& lengths)
{
    // The name is copied, not moved, as memberWord still has to read it for the second field. The
    // values start empty and are filled below, one for each length.
    StoredNumber number{name, test::memberWord(name), {}};
    // A length becomes a label such as "5 long" and a closure that applies it later. `length =
    // length` makes a copy, needed because the caller's list may be gone by then and because a
    // structured binding can't be captured by its bare name before C++20.
    for (const auto& [length, expect] : lengths)
        number.values.push_back({std::to_string(length) + " long", expect,
                                 [resize, length = length](Serializable* object) { resize(object, length); }});
    return number;
}

// The banner's grid laid again as columns by rows points, each point where the first one is;
// or, not laid, only counted for a grid to come.
void layGrid(Serializable* object, std::int32_t columns, std::int32_t rows, bool laid)
{
    PhysicalCloth& cloth = clothOf(object);
    // Taken by value before the lists are cleared; a reference would dangle after the clear. The
    // grid must already hold at least one point.
    const b2Vec2 first = cloth.storageClothPositions_[0][0];
    cloth.cols_ = columns;
    cloth.rows_ = rows;
    cloth.storageClothPositions_.clear();
    cloth.storageClothFixed_.clear();
    cloth.storageClothWinded_.clear();
    // Leaving here keeps the counts without any points. This is also the way for the negative
    // counts: passed to assign, -1 would turn into an enormous size and throw before the file was
    // ever written.
    if (!laid)
        return;
    // The outer list runs over columns and the inner over rows, so 33 by 32 gives 33 lists of 32
    // points. The three lists take the same shape, which keeps the counts and the points in
    // agreement and leaves the size as the thing being tried.
    cloth.storageClothPositions_.assign(columns, std::vector<b2Vec2>(rows, first));
    // No point is fixed and every point takes the wind, so the marks made from the two markers
    // don't carry over to the new grid.
    cloth.storageClothFixed_.assign(columns, std::vector<bool>(rows, false));
    cloth.storageClothWinded_.assign(columns, std::vector<bool>(rows, true));
}

// The size of the grid is bounded in two ways, which a row for `cols_` or `rows_` alone can't
// show. 32 by 32 is 1024 points and 33 by 32 is 1056, though both sides are short. 1025 by 0 has
// no points at all and must fail on its side, and -1 by -1 multiplies to a harmless looking 1, so
// the sign has to be checked too.
StoredNumber gridPoints()
{
    // The member word is spelled out as "cols_" because the label speaks of two members, so it
    // isn't derived through memberWord as in listLength.
    StoredNumber number{"PhysicalCloth::cols_ by rows_", "cols_", {}};
    const struct {
        const char* label;
        std::int32_t columns;
        std::int32_t rows;
        bool laid;
        Expect expect;
    } grids[] = {
        {"32 by 32, the most points", 32, 32, true, Expect::Played},
        {"33 by 32, past the most points", 33, 32, true, Expect::Refused},
        {"1024 by 1, the most across", 1024, 1, true, Expect::Played},
        {"1025 by 1, past the most across", 1025, 1, true, Expect::Refused},
        // Counted for a grid to come: each side alone within the most.
        {"1024 by 0, not laid", 1024, 0, false, Expect::Played},
        {"1025 by 0, not laid", 1025, 0, false, Expect::Refused},
        {"minus 1 by minus 1, not laid", -1, -1, false, Expect::Refused},
    };
    // The closure copies the whole `grid` entry, since the array is local and ends with this
    // function, while the closures run later. The copied label pointer stays valid, as it points
    // to a string literal.
    for (const auto& grid : grids)
        number.values.push_back({grid.label, grid.expect, [grid](Serializable* object) {
                                     layGrid(object, grid.columns, grid.rows, grid.laid);
                                 }});
    return number;
}

// Pixels at the body's scale of 100 pixels a metre: 1e9 pixels is the farthest 1e7 metres.
const std::vector<BoundValue> FARTHEST_PIXELS = {{"farthest once scaled", -1.0e9, Expect::Played},
                                                 {"beyond once scaled", -2.0e9, Expect::Refused}};

// clang-format off
const std::vector<StoredClass>& classes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Some members are tried under two builders, as `position_.rho_` is for the box and the
    // pendulum; the words "of the bob" keep the names of such rows apart.
    static const std::vector<StoredClass> table = {
        {"Physical box",
         boxFalling,
         {
             bodyNumber("Physical::physicType_", [](Physical& p) -> auto& { return p.physicType_; }),
             bodyNumber("Physical::physicalPos_.x", [](Physical& p) -> auto& { return p.physicalPos_.x; }),
             bodyNumber("Physical::physicalPos_.y", [](Physical& p) -> auto& { return p.physicalPos_.y; }),
             bodyNumber("Physical::physicalRho_", [](Physical& p) -> auto& { return p.physicalRho_; }),
             bodyNumber("Physical::force_", [](Physical& p) -> auto& { return p.force_; }),
             bodyNumber("Physical::physScale_", [](Physical& p) -> auto& { return p.physScale_; }),
             bodyNumber("Physical::ref_.x_", [](Physical& p) -> auto& { return p.ref_.x_; }, FARTHEST_PIXELS),
             bodyNumber("Physical::ref_.y_", [](Physical& p) -> auto& { return p.ref_.y_; }, FARTHEST_PIXELS),
             bodyNumber("Physical::ref_.rho_", [](Physical& p) -> auto& { return p.ref_.rho_; },
                        {{"the largest turn", -1.0e9, Expect::Played},
                         {"past the largest turn", -1.5e9, Expect::Refused}}),
             bodyNumber("PhysicDataDef::type_", [](Physical& p) -> auto& { return p.physicalDataDef_.type_; }),
             bodyNumber("PhysicDataDef::position_.x_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.position_.x_; }),
             bodyNumber("PhysicDataDef::position_.y_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.position_.y_; }),
             bodyNumber("PhysicDataDef::position_.w_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.position_.w_; }),
             bodyNumber("PhysicDataDef::position_.h_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.position_.h_; }),
             bodyNumber("PhysicDataDef::position_.rho_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.position_.rho_; }),
             bodyNumber("PhysicDataDef::physicPosition_.x_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.physicPosition_.x_; }),
             bodyNumber("PhysicDataDef::physicPosition_.y_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.physicPosition_.y_; }),
             bodyNumber("PhysicDataDef::physicPosition_.w_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.physicPosition_.w_; }),
             bodyNumber("PhysicDataDef::physicPosition_.h_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.physicPosition_.h_; }),
             bodyNumber("PhysicDataDef::physicPosition_.rho_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.physicPosition_.rho_; }),
             bodyNumber("PhysicDataDef::linearVel_.x",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.linearVel_.x; }),
             bodyNumber("PhysicDataDef::linearVel_.y",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.linearVel_.y; }),
             bodyNumber("PhysicDataDef::angularVel_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.angularVel_; }),
             bodyNumber("PhysicDataDef::density_", [](Physical& p) -> auto& { return p.physicalDataDef_.density_; }),
             bodyNumber("PhysicDataDef::restitution_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.restitution_; }),
         },
         {}},
        {"Physical pendulum",
         lampSwinging,
         {
             bodyNumber("PendulumUserData::linVel_.x",
                        [](Physical& p) -> auto& { return p.pendulumUserData_.linVel_.x; }),
             bodyNumber("PendulumUserData::linVel_.y",
                        [](Physical& p) -> auto& { return p.pendulumUserData_.linVel_.y; }),
             bodyNumber("PendulumUserData::angVel_", [](Physical& p) -> auto& { return p.pendulumUserData_.angVel_; }),
             bodyNumber("PendulumUserData::force_", [](Physical& p) -> auto& { return p.pendulumUserData_.force_; }),
             bodyNumber("PhysicDataDef::center_.x_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.center_.x_; }),
             bodyNumber("PhysicDataDef::center_.y_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.center_.y_; }),
             bodyNumber("PhysicDataDef::gravCenter_.x_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.gravCenter_.x_; }),
             bodyNumber("PhysicDataDef::gravCenter_.y_",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.gravCenter_.y_; }),
             bodyNumber("PhysicDataDef::torque_", [](Physical& p) -> auto& { return p.physicalDataDef_.torque_; }),
             bodyNumber("PhysicDataDef::position_.rho_ of the bob",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.position_.rho_; }),
             bodyNumber("Physical::ref_.y_ of the bob", [](Physical& p) -> auto& { return p.ref_.y_; },
                        FARTHEST_PIXELS),
         },
         {}},
        {"Physical pusher",
         cartPushed,
         {
             bodyNumber("PhysicDataDef::gravity_.x",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.gravity_.x; }),
             bodyNumber("PhysicDataDef::gravity_.y",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.gravity_.y; }),
             bodyNumber("PhysicDataDef::forceVector_.x",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.forceVector_.x; }),
             bodyNumber("PhysicDataDef::forceVector_.y",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.forceVector_.y; }),
             bodyNumber("PhysicDataDef::forceDirection_.x",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.forceDirection_.x; }),
             bodyNumber("PhysicDataDef::forceDirection_.y",
                        [](Physical& p) -> auto& { return p.physicalDataDef_.forceDirection_.y; }),
             bodyNumber("PhysicDataDef::force_", [](Physical& p) -> auto& { return p.physicalDataDef_.force_; }),
             bodyNumber("Physical::fixerData_.x_", [](Physical& p) -> auto& { return p.fixerData_[1].x_; }),
             bodyNumber("Physical::fixerData_.y_", [](Physical& p) -> auto& { return p.fixerData_[1].y_; }),
             bodyNumber("Physical::fixerData_.w_", [](Physical& p) -> auto& { return p.fixerData_[1].w_; }),
             bodyNumber("Physical::fixerData_.h_", [](Physical& p) -> auto& { return p.fixerData_[1].h_; }),
             bodyNumber("Physical::fixerData_.rho_", [](Physical& p) -> auto& { return p.fixerData_[1].rho_; }),
             listLength(
                 "Physical::fixerData_",
                 [](Serializable* object, std::size_t length) {
                     // The fixers already in the list keep their places and the added ones are
                     // copies of this upright at x 500, between the cart and its stop. Just the
                     // stored list grows; createFixer isn't called for them.
                     bodyOf(object).fixerData_.resize(length, Vector5d(500, 300, 10, 60, 0));
                 },
                 {{Physical::MOST_FIXERS, Expect::Played}, {Physical::MOST_FIXERS + 1, Expect::Refused}}),
         },
         {}},
        {"PhysicalWorld",
         benchAlone,
         {
             VANTOR_NUMBER(PhysicalWorld, physScale_),
             VANTOR_NUMBER(PhysicalWorld, gravity_.x),
             VANTOR_NUMBER(PhysicalWorld, gravity_.y),
             test::storedNumber("PhysicalWorld::fixBoxListDef_.x_",
                                [](Serializable* o) -> auto& { return worldOf(o).fixBoxListDef_[0].x_; }),
             test::storedNumber("PhysicalWorld::fixBoxListDef_.y_",
                                [](Serializable* o) -> auto& { return worldOf(o).fixBoxListDef_[0].y_; }),
             test::storedNumber("PhysicalWorld::fixBoxListDef_.w_",
                                [](Serializable* o) -> auto& { return worldOf(o).fixBoxListDef_[0].w_; }),
             test::storedNumber("PhysicalWorld::fixBoxListDef_.h_",
                                [](Serializable* o) -> auto& { return worldOf(o).fixBoxListDef_[0].h_; }),
             test::storedNumber("PhysicalWorld::fixBoxListDef_.rho_",
                                [](Serializable* o) -> auto& { return worldOf(o).fixBoxListDef_[0].rho_; }),
             listLength(
                 "PhysicalWorld::fixBoxListDef_",
                 [](Serializable* object, std::size_t length) {
                     // Filling starts at the current size, so the shelf stays element 0 and a list
                     // that is long enough is left alone. Box 1 lands at x 20 and box 2 at x 40;
                     // being 10 wide they leave gaps of 10, and at y 600 they lie well below the
                     // shelf.
                     auto& boxes = worldOf(object).fixBoxListDef_;
                     for (std::size_t i = boxes.size(); i < length; ++i)
                         boxes.emplace_back(20.0 * static_cast<double>(i), 600, 10, 10, 0);
                 },
                 {{PhysicalWorld::MOST_FIX_BOXES, Expect::Played},
                  {PhysicalWorld::MOST_FIX_BOXES + 1, Expect::Refused}}),
         },
         {}},
        {"PhysicalCloth",
         bannerBlowing,
         {
             VANTOR_NUMBER(PhysicalCloth, density_),
             test::storedNumber("PhysicalCloth::storageClothPositions_.x",
                                [](Serializable* o) -> auto& { return clothOf(o).storageClothPositions_[1][1].x; }),
             test::storedNumber("PhysicalCloth::storageClothPositions_.y",
                                [](Serializable* o) -> auto& { return clothOf(o).storageClothPositions_[1][1].y; }),
             VANTOR_NUMBER(PhysicalCloth, gravity_.x),
             VANTOR_NUMBER(PhysicalCloth, gravity_.y),
             VANTOR_NUMBER(PhysicalCloth, windDelay_),
             VANTOR_NUMBER(PhysicalCloth, windDelayCounter_),
             VANTOR_NUMBER(PhysicalCloth, windDuration_),
             VANTOR_NUMBER(PhysicalCloth, windDurationCounter_),
             VANTOR_NUMBER(PhysicalCloth, windForceMin_),
             VANTOR_NUMBER(PhysicalCloth, windForceMax_),
             VANTOR_NUMBER(PhysicalCloth, windVector_.x),
             VANTOR_NUMBER(PhysicalCloth, windVector_.y),
             VANTOR_NUMBER(PhysicalCloth, xDirection_),
             VANTOR_NUMBER(PhysicalCloth, cols_),
             VANTOR_NUMBER(PhysicalCloth, rows_),
             gridPoints(),
             VANTOR_NUMBER(PhysicalCloth, physScale_),
             VANTOR_NUMBER(PhysicalCloth, tex.width_),
             VANTOR_NUMBER(PhysicalCloth, tex.height_),
             VANTOR_NUMBER(PhysicalCloth, tex.atlasRows_),
             VANTOR_NUMBER(PhysicalCloth, tex.atlasCols_),
             VANTOR_NUMBER(PhysicalCloth, tex.txo_),
             VANTOR_NUMBER(PhysicalCloth, tex.tyo_),
             VANTOR_NUMBER(PhysicalCloth, tex.txc_),
             VANTOR_NUMBER(PhysicalCloth, tex.tyc_),
             VANTOR_NUMBER(PhysicalCloth, tex.format_),
         },
         {}},
        {"PhysicalClothTile",
         tileOfTheBanner,
         {
             VANTOR_NUMBER(PhysicalClothTile, physScale_, {"the least", 0.1, Expect::Played},
                           {"below the least", 0.09, Expect::Refused}, {"the most", 1.0e4, Expect::Played},
                           {"past the most", 1.1e4, Expect::Refused}),
         },
         {}},
    };
    return table;
}
// clang-format on

class PhysicsStoredNumbers : public StoredNumberTest {};

// One run covers one row, and the row carries its own builder, change and expected outcome. A new
// number therefore needs an entry in classes() and no new test body.
TEST_P(PhysicsStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    playRow(GetParam());
}

// GoogleTest requires the generated names to be unique within the suite, so two rows that try the
// same member need labels that differ.
INSTANTIATE_TEST_SUITE_P(Each, PhysicsStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())), test::NamedCases());

} // namespace
} // namespace vantor
