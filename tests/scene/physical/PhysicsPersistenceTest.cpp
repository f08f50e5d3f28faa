/*
 * Sends physics bindings, worlds and cloths through Boost binary archives and checks that the same
 * class and fields come back, and that the Box2D objects described by those fields stand again.
 * Each round trip writes to a string stream and reads it with SnapshotIArchive, through a base
 * pointer or, where a refusal is expected, by value. The fill helpers write fields directly and
 * the compare helpers check them one by one, so a newly stored field needs a line in both. Loading
 * does more than copy: it rebuilds worlds, bodies and tile links, and it refuses a cloth whose
 * grids disagree.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include "scene/core/TypeRegistration.h"
#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/physical/Physical.h"
#include "scene/physical/PhysicalCloth.h"
#include "scene/physical/PhysicalCollect.h"
#include "scene/physical/PhysicalWorld.h"
#include "support/DynamicType.h"

namespace vantor {
namespace {

// Writes an object through a base pointer with the engine's classes registered, as a
// snapshot does, and reads it back into a fresh object made by the archive.
template <class Base>
std::unique_ptr<Base> pointerRoundTrip(Base* object)
{
    std::stringstream buffer;
    {
        // The inner block destroys the output archive before the buffer is read, because a Boost
        // archive may finish its writing only on destruction.
        boost::archive::binary_oarchive out(buffer);
        // Boost numbers classes in the order they are registered, so writer and reader make the
        // same call before any object passes.
        registerTypes(out);
        Base* const saved = object;
        out << saved;
    }
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    Base* back = nullptr;
    in >> back;
    // The archive allocated this object, so it goes to the caller to own; the object that was
    // written stays with whoever owned it before.
    return std::unique_ptr<Base>(back);
}

// The same by value: a refused object is still destroyed by its owner.
template <class T>
void valueRoundTrip(const T& object, T& back)
{
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        out << object;
    }
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    in >> back;
}

// Exact comparison works for all three overloads, as a binary archive keeps the bits of each float
// and double.
void expectVec(const Vector5d& a, const Vector5d& b)
{
    EXPECT_EQ(a.x_, b.x_);
    EXPECT_EQ(a.y_, b.y_);
    EXPECT_EQ(a.w_, b.w_);
    EXPECT_EQ(a.h_, b.h_);
    EXPECT_EQ(a.rho_, b.rho_);
}

void expectVec(const Vector2d& a, const Vector2d& b)
{
    EXPECT_EQ(a.x_, b.x_);
    EXPECT_EQ(a.y_, b.y_);
}

void expectVec(const b2Vec2& a, const b2Vec2& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
}

// Gives the binding values whose x and y differ, so that a field left out or a swapped pair shows
// in expectSamePhysical. No body is built here: initialized_ marks the definition as one that was
// built, and loading then makes a body from it.
void fillPhysical(Physical& p)
{
    p.physicType_ = 4;
    p.physicalPos_.Set(1.5f, -2.5f);
    p.physicalRho_ = 0.75f;
    p.pendulumUserData_.linVel_.Set(3.0f, 4.0f);
    p.pendulumUserData_.angVel_ = -1.25f;
    p.pendulumUserData_.force_ = 100.0f;
    PhysicDataDef& d = p.physicalDataDef_;
    d.worldName_ = "floor";
    d.type_ = 4;
    d.position_ = Vector5d(400, 300, 200, 100, 0.5);
    // The metre form of position_ at a scale of 100: 400 / 100 and 300 / 100, then half of 200 /
    // 100 and of 100 / 100, and the angle with its sign turned.
    d.physicPosition_ = Vector5d(4, 3, 1, 0.5, -0.5);
    d.center_ = Vector2d(10, 20);
    d.gravCenter_ = Vector2d(30, 40);
    d.linearVel_.Set(0.5f, 0.25f);
    d.gravity_.Set(1.0f, 9.0f);
    d.forceVector_.Set(7.0f, 8.0f);
    d.forceDirection_.Set(-7.0f, -8.0f);
    d.angularVel_ = 2.0f;
    d.force_ = 12.0f; // a built binding takes its strength from its definition
    d.torque_ = 2.0f;
    d.density_ = 0.5f;
    d.restitution_ = 0.8f;
    d.firstImpulse_ = false;
    d.sleepAtStart_ = true;
    d.initialized_ = true;
    p.fixerData_ = {Vector5d(1, 2, 3, 4, 5), Vector5d(6, 7, 8, 9, 10)};
    p.ref_ = Vector3d(10, 0, 0.25);
    p.force_ = 12.0f;
    p.physScale_ = 50.0f;
    // The opposite of what loading sets, so the binding test can see it come back as true.
    p.updateWorld_ = false;
}

// updateWorld_ is not compared, since loading sets it whatever was stored.
void expectSamePhysical(const Physical& a, const Physical& b)
{
    EXPECT_EQ(a.physicType_, b.physicType_);
    expectVec(a.physicalPos_, b.physicalPos_);
    EXPECT_EQ(a.physicalRho_, b.physicalRho_);
    expectVec(a.pendulumUserData_.linVel_, b.pendulumUserData_.linVel_);
    EXPECT_EQ(a.pendulumUserData_.angVel_, b.pendulumUserData_.angVel_);
    EXPECT_EQ(a.pendulumUserData_.force_, b.pendulumUserData_.force_);
    const PhysicDataDef& x = a.physicalDataDef_;
    const PhysicDataDef& y = b.physicalDataDef_;
    EXPECT_EQ(x.worldName_, y.worldName_);
    EXPECT_EQ(x.type_, y.type_);
    expectVec(x.position_, y.position_);
    expectVec(x.physicPosition_, y.physicPosition_);
    expectVec(x.center_, y.center_);
    expectVec(x.gravCenter_, y.gravCenter_);
    expectVec(x.linearVel_, y.linearVel_);
    expectVec(x.gravity_, y.gravity_);
    expectVec(x.forceVector_, y.forceVector_);
    expectVec(x.forceDirection_, y.forceDirection_);
    EXPECT_EQ(x.angularVel_, y.angularVel_);
    EXPECT_EQ(x.force_, y.force_);
    EXPECT_EQ(x.torque_, y.torque_);
    EXPECT_EQ(x.density_, y.density_);
    EXPECT_EQ(x.restitution_, y.restitution_);
    EXPECT_EQ(x.firstImpulse_, y.firstImpulse_);
    EXPECT_EQ(x.sleepAtStart_, y.sleepAtStart_);
    EXPECT_EQ(x.initialized_, y.initialized_);
    // A different count ends this helper, though not the calling test, and keeps the loop below
    // within both lists.
    ASSERT_EQ(a.fixerData_.size(), b.fixerData_.size());
    for (std::size_t i = 0; i < a.fixerData_.size(); ++i)
        expectVec(a.fixerData_[i], b.fixerData_[i]);
    EXPECT_EQ(a.ref_.x_, b.ref_.x_);
    EXPECT_EQ(a.ref_.y_, b.ref_.y_);
    EXPECT_EQ(a.ref_.rho_, b.ref_.rho_);
    EXPECT_EQ(a.force_, b.force_);
    EXPECT_EQ(a.physScale_, b.physScale_);
}

// --- physics bindings, through a Physical pointer ---

struct BindingCase {
    const char* name;
    // Makes a new object on each call, which the loop's unique_ptr then owns.
    std::function<Physical*()> make;
    // Doubles as the expected answer for the body and its own world: loading makes both for a
    // filled binding and neither for a default one.
    bool filled;
};

TEST(PhysicsPersistenceTest, BindingsComeBackAsTheSameClassWithTheirFields)
{
    const BindingCase cases[] = {
        {"Physical default", [] { return new Physical(); }, false},
        {"Physical filled", [] { return new Physical(); }, true},
        {"PhysicalCollect default", [] { return new PhysicalCollect(); }, false},
        {"PhysicalCollect filled", [] { return new PhysicalCollect(); }, true},
        {"PhysicalCollectSlot default", [] { return new PhysicalCollectSlot(); }, false},
        {"PhysicalCollectSlot filled", [] { return new PhysicalCollectSlot(); }, true},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Physical> original(c.make());
        if (c.filled)
            fillPhysical(*original);
        std::unique_ptr<Physical> back = pointerRoundTrip(original.get());
        ASSERT_NE(back, nullptr);
        // The fields alone could not tell the three classes apart once filled, because
        // fillPhysical sets physicType_ to 4 in each of them.
        EXPECT_EQ(test::dynamicType(back), test::dynamicType(original));
        expectSamePhysical(*original, *back);
        // A loaded binding steps its own world until it joins a named one again, whatever
        // was stored; a definition that was built (the filled one, a pusher) is built
        // again, one that never was stays without a body.
        EXPECT_TRUE(back->updateWorld_);
        EXPECT_EQ(back->hasBody(), c.filled);
        // No world named "floor" stands during this test, so the rebuilt body lives in a world
        // that belongs to the binding.
        EXPECT_EQ(back->getOwnWorld() != nullptr, c.filled);
    }
}

TEST(PhysicsPersistenceTest, CollectBindingsStartWithTheirKind)
{
    EXPECT_EQ(PhysicalCollect().physicType_, 1);
    EXPECT_EQ(PhysicalCollectSlot().physicType_, 2);
    const Physical plain;
    EXPECT_EQ(plain.physicType_, 0);
    EXPECT_EQ(plain.physScale_, 100.0f);
    EXPECT_TRUE(plain.updateWorld_);
    // A binding's definition pulls down by default, unlike a named PhysicalWorld, which starts
    // without gravity.
    EXPECT_EQ(plain.physicalDataDef_.gravity_.y, 10.0f);
    EXPECT_EQ(plain.physicalDataDef_.density_, 1.0f);
    EXPECT_TRUE(plain.physicalDataDef_.firstImpulse_);
}

TEST(PhysicsPersistenceTest, DrawableCarriesItsBody)
{
    auto* object = new Blitable("crate");
    auto* body = new PhysicalCollectSlot();
    fillPhysical(*body);
    object->setPhysical(body);
    // Held as a Serializable, so the archive has to find both the Blitable and the binding inside
    // it by their real classes.
    std::unique_ptr<Serializable> original(object);
    std::unique_ptr<Serializable> back = pointerRoundTrip(original.get());
    auto* drawable = dynamic_cast<Blitable*>(back.get());
    ASSERT_NE(drawable, nullptr);
    ASSERT_NE(drawable->getPhysical(), nullptr);
    EXPECT_EQ(test::dynamicType(drawable->getPhysical()), typeid(PhysicalCollectSlot));
    expectSamePhysical(*body, *drawable->getPhysical());
}

// --- scene objects, through a Serializable pointer ---

int staticBodyCount(b2World* world)
{
    // Walks Box2D's linked list of bodies. Only static ones count, so a body that can fall would
    // not be taken for a fixed box.
    int count = 0;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_staticBody)
            ++count;
    return count;
}

TEST(PhysicsPersistenceTest, WorldIsBuiltAgainWithItsGravityAndBoxes)
{
    struct WorldCase {
        const char* name;
        b2Vec2 gravity;
        std::vector<Vector5d> boxes;
        float scale;
    };
    const WorldCase cases[] = {
        {"default", b2Vec2(0.0f, 0.0f), {}, 100.0f},
        {"three boxes", b2Vec2(0.0f, 9.8f),
         {Vector5d(400, 300, 200, 100, 0), Vector5d(10, 20, 30, 40, 0.5), Vector5d(-5, 5, 10, 10, -1)}, 50.0f},
    };
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* world = new PhysicalWorld();
        std::unique_ptr<Serializable> original(world);
        world->setName("floor");
        world->physScale_ = c.scale;
        world->setGravityVec(c.gravity);
        // Filled without addFixBox, so the original builds no bodies for these boxes, and the
        // static bodies counted in the loaded world can only come from loading.
        world->fixBoxListDef_ = c.boxes;

        std::unique_ptr<Serializable> back = pointerRoundTrip(original.get());
        auto* loaded = dynamic_cast<PhysicalWorld*>(back.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(test::dynamicType(back), typeid(PhysicalWorld));
        EXPECT_EQ(loaded->getName(), "floor");
        EXPECT_EQ(loaded->physScale_, c.scale);
        expectVec(loaded->gravity_, c.gravity);
        ASSERT_EQ(loaded->fixBoxListDef_.size(), c.boxes.size());
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            expectVec(loaded->fixBoxListDef_[i], c.boxes[i]);
        ASSERT_TRUE(loaded->hasWorld());
        expectVec(loaded->getWorld()->GetGravity(), c.gravity);
        EXPECT_EQ(staticBodyCount(loaded->getWorld()), static_cast<int>(c.boxes.size()));
    }
}

TEST(PhysicsPersistenceTest, FixBoxIsRecordedOnce)
{
    PhysicalWorld world;
    world.createWorld();
    const Vector5d box(400, 300, 200, 100, 0.25);
    world.addFixBox(box);
    world.addFixBox(box);
    // Both calls build a body while the list takes the box once, so this world, stored now, would
    // come back with a single body for it.
    EXPECT_EQ(staticBodyCount(world.getWorld()), 2);
    ASSERT_EQ(world.fixBoxListDef_.size(), 1u);
    // A box of 200 x 100 pixels at (400, 300) sits at (4, 3) metres, turned the other way.
    const b2Body* body = world.getWorld()->GetBodyList();
    // The head of Box2D's list is the body made last, here the second copy. The metres come from
    // the default scale: 400 / 100 = 4 and 300 / 100 = 3.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(body->GetAngle(), -0.25f);
}

TEST(PhysicsPersistenceTest, GravityAccessorsReachTheRunningWorld)
{
    PhysicalWorld world;
    world.createWorld();
    // These setters act on the world that is already running, where gravity given through setParam
    // waits for the next one.
    world.setGravityXY(1.5, -2.0);
    expectVec(world.getWorld()->GetGravity(), b2Vec2(1.5f, -2.0f));
    world.setGravity(Vector2d(0.0, 9.8));
    // 9.8 has no exact float, and getGravity returns doubles, so both checks compare as floats.
    EXPECT_FLOAT_EQ(world.getWorld()->GetGravity().y, 9.8f);
    EXPECT_FLOAT_EQ(static_cast<float>(world.getGravity().y_), 9.8f);
}

// Fills a cloth as if its grid had been built. The three grids are indexed by column and then row,
// and cols_ and rows_ have to agree with their sizes, or loading refuses the cloth.
void fillCloth(PhysicalCloth& cloth, std::size_t columns, std::size_t rows)
{
    cloth.setName("curtain");
    cloth.density_ = 0.5f;
    cloth.storageClothPositions_.assign(columns, std::vector<b2Vec2>(rows));
    cloth.storageClothFixed_.assign(columns, std::vector<bool>(rows, false));
    cloth.storageClothWinded_.assign(columns, std::vector<bool>(rows, false));
    for (std::size_t c = 0; c < columns; ++c)
        for (std::size_t r = 0; r < rows; ++r) {
            // Column 1, row 2 lands at (1.5, 4). The unequal steps make a grid with its columns
            // and rows exchanged visible.
            cloth.storageClothPositions_[c][r].Set(static_cast<float>(c) + 0.5f, static_cast<float>(r) * 2.0f);
            cloth.storageClothFixed_[c][r] = r == 0;
            // Wind falls where c + r is odd, 6 of the 12 points in a 4 by 3 grid, a pattern that
            // cannot be mistaken for the fixed top row.
            cloth.storageClothWinded_[c][r] = (c + r) % 2 == 1;
        }
    cloth.gravity_.Set(0.0f, 5.0f);
    cloth.windDelay_ = 3000;
    // Both counters stand partway, 1200 of 3000 here and 250 of 500 below, so a load that started
    // them anew would be noticed.
    cloth.windDelayCounter_ = 1200;
    cloth.windDuration_ = 500;
    cloth.windDurationCounter_ = 250;
    cloth.windForceMin_ = 1.0f;
    cloth.windForceMax_ = 4.0f;
    cloth.windVector_.Set(1.0f, -0.5f);
    cloth.xDirection_ = -1;
    cloth.cols_ = static_cast<std::int32_t>(columns);
    cloth.rows_ = static_cast<std::int32_t>(rows);
    cloth.physScale_ = 80.0;
    auto* tile = new PhysicalClothTile();
    // After loading, the cloth test expects the tile of this name at the body of column 0, row 0.
    tile->setName("00");
    tile->physScale_ = 80.0;
    cloth.addObject(tile, false);
}

TEST(PhysicsPersistenceTest, ClothComesBackWithItsGridWindAndTiles)
{
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "default");
        auto* cloth = new PhysicalCloth();
        std::unique_ptr<Serializable> original(cloth);
        if (filled)
            fillCloth(*cloth, 4, 3);
        std::unique_ptr<Serializable> back = pointerRoundTrip(original.get());
        auto* loaded = dynamic_cast<PhysicalCloth*>(back.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(test::dynamicType(back), typeid(PhysicalCloth));
        EXPECT_EQ(loaded->getName(), cloth->getName());
        EXPECT_EQ(loaded->density_, cloth->density_);
        // Sizes are settled with ASSERT before the loops index both grids, as a shorter loaded
        // grid would be read past its end.
        ASSERT_EQ(loaded->storageClothPositions_.size(), cloth->storageClothPositions_.size());
        for (std::size_t c = 0; c < cloth->storageClothPositions_.size(); ++c) {
            ASSERT_EQ(loaded->storageClothPositions_[c].size(), cloth->storageClothPositions_[c].size());
            for (std::size_t r = 0; r < cloth->storageClothPositions_[c].size(); ++r)
                expectVec(loaded->storageClothPositions_[c][r], cloth->storageClothPositions_[c][r]);
        }
        EXPECT_EQ(loaded->storageClothFixed_, cloth->storageClothFixed_);
        EXPECT_EQ(loaded->storageClothWinded_, cloth->storageClothWinded_);
        expectVec(loaded->gravity_, cloth->gravity_);
        EXPECT_EQ(loaded->windDelay_, cloth->windDelay_);
        EXPECT_EQ(loaded->windDelayCounter_, cloth->windDelayCounter_);
        EXPECT_EQ(loaded->windDuration_, cloth->windDuration_);
        EXPECT_EQ(loaded->windDurationCounter_, cloth->windDurationCounter_);
        EXPECT_EQ(loaded->windForceMin_, cloth->windForceMin_);
        EXPECT_EQ(loaded->windForceMax_, cloth->windForceMax_);
        expectVec(loaded->windVector_, cloth->windVector_);
        EXPECT_EQ(loaded->xDirection_, cloth->xDirection_);
        EXPECT_EQ(loaded->cols_, cloth->cols_);
        EXPECT_EQ(loaded->rows_, cloth->rows_);
        EXPECT_EQ(loaded->physScale_, cloth->physScale_);
        ASSERT_EQ(loaded->objects_.size(), cloth->objects_.size());
        if (filled) {
            auto* tile = dynamic_cast<PhysicalClothTile*>(loaded->objects_.front());
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->getName(), "00");
            EXPECT_EQ(tile->physScale_, 80.0);
            // Bound to the grid built again on loading.
            EXPECT_NE(tile->topLeft_, nullptr);
            // Two null pointers would be equal as well, which is why the check against null comes
            // first.
            EXPECT_EQ(tile->topLeft_, loaded->getBody(0, 0));
        }
    }
}

TEST(PhysicsPersistenceTest, ClothWithDisagreeingGridsIsRefused)
{
    struct BadGrid {
        const char* name;
        // Makes one change to a cloth that fillCloth has filled consistently, so each case meets a
        // single disagreement.
        std::function<void(PhysicalCloth&)> spoil;
    };
    const BadGrid cases[] = {
        {"fixed grid has a column less", [](PhysicalCloth& c) { c.storageClothFixed_.pop_back(); }},
        {"wind column is short", [](PhysicalCloth& c) { c.storageClothWinded_[1].pop_back(); }},
        {"positions are ragged", [](PhysicalCloth& c) { c.storageClothPositions_[2].emplace_back(0.0f, 0.0f); }},
        {"cols_ disagrees", [](PhysicalCloth& c) { c.cols_ = 5; }},
        {"rows_ disagrees", [](PhysicalCloth& c) { c.rows_ = 2; }},
    };
    for (const BadGrid& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicalCloth cloth;
        fillCloth(cloth, 4, 3);
        // The wind case, for example, leaves column 1 with 2 rows against 3 elsewhere, and the
        // ragged one gives column 2 a fourth point.
        c.spoil(cloth);
        PhysicalCloth back;
        EXPECT_THROW(valueRoundTrip(cloth, back), std::runtime_error);
    }
}

TEST(PhysicsPersistenceTest, ClothBeforeItsGridIsBuiltIsAccepted)
{
    // The properties set cols_ and rows_ before the grid exists.
    PhysicalCloth cloth;
    // The sizes are compared only once a grid exists: 4 by 3 beside empty grids is accepted, while
    // 5 beside four columns is refused in the test above.
    cloth.cols_ = 4;
    cloth.rows_ = 3;
    // A plain pointer to the local cloth: the round trip only reads through it, and the unique_ptr
    // below takes the separate object that the archive made.
    Serializable* original = &cloth;
    std::unique_ptr<Serializable> back = pointerRoundTrip(original);
    auto* loaded = dynamic_cast<PhysicalCloth*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->cols_, 4);
    EXPECT_TRUE(loaded->storageClothPositions_.empty());
}

} // namespace
} // namespace vantor
