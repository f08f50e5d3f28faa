/*
 * Round-trip checks for the scene object classes: an object is written through a Serializable
 * pointer to a byte string, read back as a new object, and compared by dynamic type, by single
 * members, or by writing the copy again and comparing bytes. A table with a factory and a list of
 * member changes per class drives the first three tests, while the later ones build particular
 * objects by hand to check owned parts, shared pointers and work done during reading. The fixture
 * puts a mask image on disk before each test and empties the image cache after it. The last test
 * writes nothing and only pins the values set by default construction.
 */
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "scene/object/AnimationObject.h"
#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Placable.h"
#include "scene/object/Serializable.h"
#include "scene/object/StaticObject.h"
#include "scene/object/TimerObject.h"
#include "scene/renderer/ImageManager.h"
#include "scene/core/ObjectModelFieldCases.h"
#include "support/DynamicType.h"
#include "support/PngWriter.h"
#include "support/PolymorphicRoundTrip.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::FieldChange;
using test::joined;
using test::readThroughPointer;
using test::writeThroughPointer;

struct ClassCase {
    const char* name;
    // Returns a new object that the caller owns; the tests put it into a unique_ptr at once.
    std::function<Serializable*()> make;
    std::int32_t defaultType; // object type right after default construction
    // Called anew for each use, so the changes are built while a test runs, not when the table is
    // built.
    std::function<std::vector<FieldChange>()> fields;
};

// The objects are deleted through the base pointer, which needs a virtual destructor in
// Serializable.
template <class T>
std::function<Serializable*()> maker()
{
    return [] { return static_cast<Serializable*>(new T()); };
}

// Built on the first call and shared by the tests after that. A row joins the change lists of the
// inherited parts with the class's own list; a persisted member that is in none of them goes
// unnoticed by the tests, so a new member needs an entry there.
const std::vector<ClassCase>& classCases()
{
    static const std::vector<ClassCase> cases = {
        {"Serializable", maker<Serializable>(), 0, [] { return test::serializableFields(); }},
        {"Placable", maker<Placable>(), 0,
         [] { return joined(test::serializableFields(), test::placableFields()); }},
        {"Blitable", maker<Blitable>(), 0, [] { return test::drawableFields(); }},
        {"Clickable", maker<Clickable>(), 0,
         [] { return joined(joined(test::serializableFields(), test::placableFields()), test::clickableFields()); }},
        {"CompositeObject", maker<CompositeObject>(), 0,
         [] { return joined(joined(test::drawableFields(), test::clickableFields()), test::compositeFields()); }},
        {"DynamicObject", maker<DynamicObject>(), 1,
         [] { return joined(joined(test::drawableFields(), test::clickableFields()), test::dynamicFields()); }},
        {"StaticObject", maker<StaticObject>(), 0, [] { return test::drawableFields(); }},
        {"AnimationObject", maker<AnimationObject>(), 1,
         [] {
             // joined takes two lists at a time, so four groups need three nested calls.
             return joined(joined(joined(test::drawableFields(), test::clickableFields()), test::dynamicFields()),
                           test::animationFields());
         }},
        {"EffectObject", maker<EffectObject>(), 1,
         [] {
             return joined(joined(joined(test::drawableFields(), test::clickableFields()), test::dynamicFields()),
                           test::effectObjectFields());
         }},
        {"TimerObject", maker<TimerObject>(), 0, [] { return joined(test::serializableFields(), test::timerFields()); }},
    };
    return cases;
}

// The mask image that a changed Clickable::maskFile_ names is there to be read back.
class ObjectModelPersistenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opaque white, 4 by 4 pixels: OwnedPartsComeBackAsTheirClassesAndOwned expects this size
        // in maskWidth_ and maskHeight_.
        test::TestImage mask(4, 4, test::Rgba{255, 255, 255, 255});
        textures_.writePng(test::FIELD_CASE_MASK, mask);
    }
    // Masks are read through the image manager's cache of decoded images.
    void TearDown() override { ImageManager::freeSurfaces(); }

    // googletest builds a new fixture for each test, so this member is destroyed only after
    // TearDown has emptied the cache.
    test::TextureFolder textures_;
};

TEST_F(ObjectModelPersistenceTest, DefaultObjectsStartUndefinedAndComeBackAsTheirClass)
{
    for (const ClassCase& c : classCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serializable> object(c.make());
        EXPECT_EQ(object->getName(), "undefined");
        EXPECT_EQ(object->getType(), c.defaultType);

        const std::string bytes = writeThroughPointer(object.get());
        std::unique_ptr<Serializable> back(readThroughPointer(bytes));
        // ASSERT, because the lines below dereference the pointer. A failure ends the whole test,
        // so the remaining classes are not run.
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(test::dynamicType(back), test::dynamicType(object));
        // Writing the copy again compares the persisted state without naming any member.
        EXPECT_EQ(writeThroughPointer(back.get()), bytes);
    }
}

// Each persisted member alone: the change must reach the file (the member is stored), and
// the object read back must write the same bytes (it is read into its own place, not into
// a neighbour of the same type).
TEST_F(ObjectModelPersistenceTest, EveryPersistedMemberIsStoredAndReadIntoItsPlace)
{
    for (const ClassCase& c : classCases()) {
        std::unique_ptr<Serializable> plain(c.make());
        // The bytes of an unchanged object are the baseline for every change of this class.
        const std::string plainBytes = writeThroughPointer(plain.get());
        for (const FieldChange& field : c.fields()) {
            SCOPED_TRACE(std::string(c.name) + " " + field.name);
            // A fresh object per change, so that changes do not add up and a failure points at one
            // member.
            std::unique_ptr<Serializable> object(c.make());
            field.apply(*object);
            const std::string bytes = writeThroughPointer(object.get());
            // This proves something only as long as two unchanged objects of a class write the
            // same bytes.
            EXPECT_NE(bytes, plainBytes) << "member not stored";
            std::unique_ptr<Serializable> back(readThroughPointer(bytes));
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(test::dynamicType(back), test::dynamicType(object));
            EXPECT_EQ(writeThroughPointer(back.get()), bytes) << "member not read back into its place";
        }
    }
}

TEST_F(ObjectModelPersistenceTest, ObjectWithEveryMemberChangedSurvivesARoundTrip)
{
    for (const ClassCase& c : classCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serializable> object(c.make());
        for (const FieldChange& field : c.fields())
            field.apply(*object);
        // Set after the loop, so it wins over a name that the change list may have given.
        object->name_ = "changed";
        const std::string bytes = writeThroughPointer(object.get());
        std::unique_ptr<Serializable> back(readThroughPointer(bytes));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(test::dynamicType(back), test::dynamicType(object));
        EXPECT_EQ(back->getName(), "changed");
        EXPECT_EQ(back->getType(), object->getType());
        EXPECT_EQ(back->flags_, object->flags_);
        // The single step comes from the change lists. ASSERT guards the index 0 on the next line.
        ASSERT_EQ(back->stepper_->steps_.size(), 1u);
        EXPECT_EQ(back->stepper_->steps_[0].argv_, object->stepper_->steps_[0].argv_);
        EXPECT_EQ(writeThroughPointer(back.get()), bytes);
    }
}

TEST_F(ObjectModelPersistenceTest, OwnedPartsComeBackAsTheirClassesAndOwned)
{
    // Lives on the stack and is written through its address; only the copy read back is held by a
    // unique_ptr.
    DynamicObject object;
    for (const FieldChange& field : test::blitableFields())
        field.apply(object);
    object.maskFile_ = test::FIELD_CASE_MASK;
    std::unique_ptr<Serializable> back(readThroughPointer(writeThroughPointer(&object)));
    // A cast to a reference throws std::bad_cast for a wrong class, which googletest reports as a
    // failure.
    auto& read = dynamic_cast<DynamicObject&>(*back);

    // The counts and values expected below are those set by blitableFields(), so the two must be
    // changed together.
    ASSERT_EQ(read.frames_.size(), 1u);
    EXPECT_EQ(test::dynamicType(read.frames_[0]), typeid(Blitable));
    EXPECT_EQ(read.frames_[0]->animTime_, 33.0f);
    ASSERT_EQ(read.overlays_.size(), 1u);
    EXPECT_EQ(test::dynamicType(read.overlays_[0].first), typeid(StaticObject));
    // The overlay expects false and the underlay true, so a flag that is lost or fixed to one
    // value shows up in one of them.
    EXPECT_FALSE(read.overlays_[0].second);
    ASSERT_EQ(read.underlays_.size(), 1u);
    EXPECT_EQ(test::dynamicType(read.underlays_[0].first), typeid(DynamicObject));
    EXPECT_TRUE(read.underlays_[0].second);
    ASSERT_NE(read.getPhysical(), nullptr);
    EXPECT_EQ(read.getPhysical()->physicType_, 6);
    EXPECT_EQ(read.getPhysical()->physScale_, 40.0f);
    // The mask is not stored: it is built again from its image.
    EXPECT_EQ(read.maskFile_, test::FIELD_CASE_MASK);
    EXPECT_EQ(read.maskWidth_, 4);
    EXPECT_EQ(read.maskHeight_, 4);
}

// An object reached from two places is stored once: a generator's zone that is also the
// owner's overlay comes back as that very overlay, and a composite's child listed twice
// stays one object.
TEST_F(ObjectModelPersistenceTest, SharedObjectsStaySharedAfterReading)
{
    CompositeObject composite;
    auto* child = new DynamicObject();
    child->name_ = "zone";
    composite.addObject(child, false);
    // The same pointer as the composite's child is passed as the generator's zone.
    composite.postEffects_.emplace_back("spark", EffectGenerator::GEN_ZONE, child);
    composite.postEffects_.back().totalCount_ = 0;

    std::unique_ptr<Serializable> back(readThroughPointer(writeThroughPointer(&composite)));
    auto& read = dynamic_cast<CompositeObject&>(*back);
    ASSERT_EQ(read.objects_.size(), 1u);
    ASSERT_EQ(read.postEffects_.size(), 1u);
    Clickable* zone = read.postEffects_[0].zone_;
    ASSERT_NE(zone, nullptr);
    // A second copy with equal content would still fail here, as addresses are compared. The zone
    // is held as a Clickable pointer, and one object can have different addresses for different
    // bases, hence the cast.
    EXPECT_EQ(dynamic_cast<Serializable*>(zone), read.objects_[0]);
}

TEST_F(ObjectModelPersistenceTest, EffectObjectRunsAheadByItsWarmStartDelayWhenRead)
{
    struct Case {
        float warmStartDelay;
        // A delay of 99.9 is less than one step and counts as 99: the fraction is dropped.
        std::int32_t waitedAtFirstWaypoint;
    };
    // Steps of 100 ms then the rest: 250 ms are 100 + 100 + 50.
    for (const Case& c : {Case{0.0f, 0}, Case{250.0f, 250}, Case{99.9f, 99}}) {
        SCOPED_TRACE(c.warmStartDelay);
        EffectObject object;
        // The first waypoint's 1000 is more than the longest delay of 250, so the whole delay is
        // spent waiting there.
        object.trajectory_ = {TrajectoryPoint(Vector5d(0.0, 0.0), 10.0f, 1000, true),
                              TrajectoryPoint(Vector5d(50.0, 0.0), 10.0f, 0, true)};
        object.trajectoryIdx_ = 1;
        object.warmStartDelay_ = c.warmStartDelay;
        std::unique_ptr<Serializable> back(readThroughPointer(writeThroughPointer(&object)));
        const auto& read = dynamic_cast<EffectObject&>(*back);
        EXPECT_EQ(read.trajectory_[0].timer_, c.waitedAtFirstWaypoint);
        // Running ahead does not use up the delay, so the value survives for the next write.
        EXPECT_EQ(read.warmStartDelay_, c.warmStartDelay);
    }
}

// These are the values an object holds before reading fills it in.
TEST_F(ObjectModelPersistenceTest, DefaultConstructionGivesTheLoadingDefaults)
{
    TimerObject timer;
    EXPECT_EQ(timer.curDelay_, -1);
    EXPECT_EQ(timer.maxRepeats_, -1);
    EXPECT_EQ(timer.curTimer_, 0);
    EXPECT_EQ(timer.curRepeats_, 0);
    EXPECT_EQ(timer.meanDelay_, 0.0f);
    EXPECT_EQ(timer.varDelay_, 0.0f);
    EXPECT_FALSE(timer.isDifficultyMeanDelay_);

    AnimationObject animation;
    EXPECT_EQ(animation.start_, Vector5d());
    EXPECT_EQ(animation.end_, Vector5d());
    EXPECT_EQ(animation.moveOffset_.x_, 0.0);
    EXPECT_EQ(animation.sizeOffset_.y_, 0.0);
    EXPECT_TRUE(animation.basePositions_.empty());

    EffectObject effect;
    EXPECT_TRUE(effect.effect_.empty());
    EXPECT_TRUE(effect.trajectory_.empty());
    EXPECT_EQ(effect.trajectoryIdx_, -1);
    EXPECT_EQ(effect.getMask(), nullptr);

    // A const object without an initializer compiles only if the class itself initializes its
    // members.
    const TrajectoryPoint point;
    EXPECT_EQ(point.coord_, Vector5d());
    EXPECT_EQ(point.speed_, 0.0f);
    EXPECT_EQ(point.timer_, 0);
    EXPECT_EQ(point.time_, 0);
    EXPECT_TRUE(point.active_);
}

} // namespace
} // namespace vantor
