/*
 * Runs the commands that give scene objects Box2D bodies and checks the resulting bindings,
 * worlds, logs and program exits. Each test places Blitable objects in the scene "hall", hands the
 * line together with its points or rectangle to an Action, and then reads the object's Physical
 * and its definition data. Pendulums, pushers and circles are built in a world of their own, while
 * boxes can join a named PhysicalWorld that a command made earlier. Bodies have to be gone before
 * the world they live in, which sets the order of the cleanup.
 */
#include "scene/logic/ActionsPhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Blitable.h"
#include "scene/physical/Physical.h"
#include "scene/physical/PhysicalWorld.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "support/SceneStack.h"

namespace vantor {

// Declared outside the unnamed namespace: inside it, this would name a different variable, private
// to this file.
extern std::map<std::string, std::string> configuration_;

namespace {

constexpr const char* MODULE = "hall";
// Objects of type 6 and 7 are given bodies by the commands. PLAIN_OBJECT stands for those that are
// passed over, like the chair and the rock below.
constexpr std::int32_t COLLECT_OBJECT = 6;
constexpr std::int32_t COLLECT_GROUP = 7;
constexpr std::int32_t PLAIN_OBJECT = 1;

// A scene "hall" on show with objects of its own, and the scene manager's shared world.
class PhysicsCommands : public ::testing::Test {
protected:
    PhysicsCommands()
    {
        hall_ = stack_.add(MODULE);
        hall_->show();
        SceneManager::createWorld();
    }
    ~PhysicsCommands() override
    {
        // The objects' bodies go before the shared world they may live in.
        hall_->clearChildren();
        delete SceneManager::world_;
        // The pointer is static, so it is cleared to keep the next test from finding a deleted
        // world.
        SceneManager::world_ = nullptr;
    }

    // The object stays with the scene, so tests drop it through clearChildren() and never delete
    // it themselves. Tests that loop also clear the registry after each case, so that the next one
    // can use the same name.
    Blitable* object(const std::string& name, std::int32_t type, const Vector5d& place)
    {
        auto* thing = new Blitable(name);
        thing->setType(type);
        thing->setPlacement(place);
        hall_->addObject(thing, false);
        thing->setOwner(MODULE);
        ObjectManager::registerObject(thing);
        return thing;
    }

    // Points and rectangle are not part of the command text; the action carries them in fields
    // that have to be filled before execute(). The source is empty, so the line must name its
    // target.
    static bool run(const std::string& line, const std::vector<Vector5d>& points = {}, const VT_Rect& rect = {})
    {
        Action action(line, "");
        action.points5d_ = points;
        action.rect_ = rect;
        return action.execute("", MODULE);
    }

    test::LogCapture log_;
    test::SceneStack stack_;
    // Points at a scene in stack_, which is still alive while the destructor's body runs and
    // clears the children.
    Scene* hall_ = nullptr;
};

// --- pendulums ---

TEST_F(PhysicsCommands, PendulumHangsBelowThePivotWithoutMovingTheObject)
{
    struct PendulumCase {
        const char* name;
        std::string options;
        b2Vec2 body;      // pixels
        Vector3d ref;
        float torque;
        bool impulse;
    };
    // The angle of the line from the custom centre (400,150) to the pivot (300,0): the differences
    // are -100 and -150, and atan(2/3) is about 0.588.
    const double tilt = std::atan(-100.0 / -150.0);
    // ref is the object's place minus the body's. By default the body hangs 100 below the object
    // at y 250, so it sits at 350 and ref.y is -100; length=50 gives 300 and -50. With
    // center=custom the body sits at the second point, (400,150), and ref is (-100,100).
    const PendulumCase cases[] = {
        {"defaults", "", {300.0f, 350.0f}, Vector3d(0, -100, 0), 0.0f, true},
        {"length and motor", "{length=50;torque=2;impulse=false}", {300.0f, 300.0f}, Vector3d(0, -50, 0), 2.0f,
         false},
        {"custom centre", "{center=custom;length=x}", {400.0f, 150.0f}, Vector3d(-100, 100, tilt), 0.0f, true},
    };
    for (const PendulumCase& c : cases) {
        SCOPED_TRACE(c.name);
        Blitable* lamp = object("lamp", COLLECT_OBJECT, Vector5d(300, 250, 40, 60, 0));
        EXPECT_TRUE(run("$move_pendulum lamp" + c.options,
                        {Vector5d(300, 0, 0, 0, 0), Vector5d(400, 150, 0, 0, 0), Vector5d(0, 0, 0, 0, 0)}));
        Physical* physical = lamp->getPhysical();
        ASSERT_NE(physical, nullptr);
        EXPECT_EQ(physical->getPhysicType(), Physical::KIND_PENDULUM);
        const PhysicDataDef& def = physical->physicalDataDef_;
        EXPECT_EQ(def.position_.x_, c.body.x);
        EXPECT_EQ(def.position_.y_, c.body.y);
        // The height of the pivot, the first of the three points.
        EXPECT_EQ(def.center_.y_, 0.0);
        EXPECT_EQ(def.torque_, c.torque);
        EXPECT_EQ(def.firstImpulse_, c.impulse);
        EXPECT_NEAR(physical->ref_.x_, c.ref.x_, 1e-9);
        EXPECT_NEAR(physical->ref_.y_, c.ref.y_, 1e-9);
        EXPECT_NEAR(physical->ref_.rho_, c.ref.rho_, 1e-9);
        // Just the case without a first impulse is at rest, so its pose alone can be compared with
        // the starting place.
        if (!c.impulse) {
            // At rest the object is where it was.
            const Vector3d pose = lamp->getPose();
            EXPECT_NEAR(pose.x_, 300.0, 1e-3);
            EXPECT_NEAR(pose.y_, 250.0, 1e-3);
        }
        hall_->clearChildren();
        ObjectManager::clear();
    }
}

TEST_F(PhysicsCommands, PendulumReplacesTheBindingAndNeedsThreePoints)
{
    Blitable* lamp = object("lamp", COLLECT_OBJECT, Vector5d(300, 250, 40, 60, 0));
    Blitable* chair = object("chair", PLAIN_OBJECT, Vector5d(100, 250, 40, 60, 0));
    const std::vector<Vector5d> points = {Vector5d(300, 0, 0, 0, 0), Vector5d(), Vector5d()};
    // Two points are too few: no binding is made, and the program goes on, unlike with pushers and
    // fixers.
    run("$move_pendulum lamp", {points[0], points[1]});
    EXPECT_EQ(lamp->getPhysical(), nullptr);
    run("$move_pendulum lamp", points);
    Physical* first = lamp->getPhysical();
    ASSERT_NE(first, nullptr);
    // The new torque proves the replacement. Comparing pointers would not, since a new binding can
    // be given the address of the freed one.
    run("$move_pendulum lamp{torque=3}", points);
    ASSERT_NE(lamp->getPhysical(), nullptr);
    EXPECT_EQ(lamp->getPhysical()->physicalDataDef_.torque_, 3.0f);
    run("$move_pendulum chair", points);
    EXPECT_EQ(chair->getPhysical(), nullptr);

    // Cut loose, it falls.
    EXPECT_TRUE(run("$detach_pendulum lamp"));
    // Detaching removes the joint and keeps the body, which stays in the binding's own world.
    EXPECT_EQ(lamp->getPhysical()->getOwnWorld()->GetJointCount(), 0);
    const double before = lamp->getPose().y_;
    for (int i = 0; i < 10; ++i)
        lamp->update(20);
    // y grows downwards, so falling makes it larger.
    EXPECT_GT(lamp->getPose().y_, before + 5.0);
}

// --- pushers ---

TEST_F(PhysicsCommands, PusherForcePointsTowardsItsTarget)
{
    struct PusherCase {
        const char* name;
        Vector5d target;
        std::string options;
        b2Vec2 forceVector;
        b2Vec2 forceDirection;
        b2Vec2 gravity;
    };
    // The direction is target minus ball: (130,90) minus (100,100) is (30,-10). Divided by 30 and
    // multiplied by the force 5, it gives (5,-5/3). A target on the ball itself leaves both
    // vectors zero. A force that is no number counts as 0, but the direction is still kept.
    // Gravity is zero unless gx and gy are given.
    const PusherCase cases[] = {
        {"right and up", Vector5d(130, 90, 0, 0, 0), "{force=5}", {5.0f, -5.0f / 3.0f}, {30.0f, -10.0f}, {0.0f, 0.0f}},
        {"on itself", Vector5d(100, 100, 0, 0, 0), "{force=5}", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"own gravity, bad number", Vector5d(100, 50, 0, 0, 0), "{force=oops;gx=1;gy=2}", {0.0f, 0.0f},
         {0.0f, -50.0f}, {1.0f, 2.0f}},
    };
    for (const PusherCase& c : cases) {
        SCOPED_TRACE(c.name);
        Blitable* ball = object("ball", COLLECT_GROUP, Vector5d(100, 100, 20, 20, 0));
        run("$move_pusher ball" + c.options + "", {c.target});
        Physical* physical = ball->getPhysical();
        ASSERT_NE(physical, nullptr);
        const PhysicDataDef& def = physical->physicalDataDef_;
        EXPECT_EQ(physical->getPhysicType(), Physical::KIND_PUSHER);
        EXPECT_NEAR(def.forceVector_.x, c.forceVector.x, 1e-5);
        EXPECT_NEAR(def.forceVector_.y, c.forceVector.y, 1e-5);
        EXPECT_EQ(def.forceDirection_, c.forceDirection);
        EXPECT_EQ(def.gravity_, c.gravity);
        hall_->clearChildren();
        ObjectManager::clear();
    }
}

TEST_F(PhysicsCommands, KickPushesThePusherAndFixersStayInItsWorld)
{
    Blitable* ball = object("ball", COLLECT_OBJECT, Vector5d(100, 100, 20, 20, 0));
    // With no first impulse and sleepAtStart set, the body rests until it is kicked.
    run("$move_pusher ball{force=50;impulse=false;sleepAtStart=true}", {Vector5d(200, 100, 0, 0, 0)});
    Physical* pusher = ball->getPhysical();
    ASSERT_NE(pusher, nullptr);
    EXPECT_FALSE(pusher->isAwake());
    run("$move_fixer ball", {Vector5d(100, 200, 400, 20, 0)});
    EXPECT_EQ(ball->getPhysical(), pusher); // a pusher keeps its binding
    ASSERT_EQ(pusher->fixerData_.size(), 1u);
    int fixed = 0;
    // The fixer shows up as a static body in the pusher's own world, next to the moving ball, so
    // counting static bodies finds it.
    for (b2Body* body = pusher->getOwnWorld()->GetBodyList(); body != nullptr; body = body->GetNext())
        fixed += body->GetType() == b2_staticBody ? 1 : 0;
    EXPECT_EQ(fixed, 1);

    EXPECT_TRUE(run("$kick_pusher ball"));
    EXPECT_TRUE(pusher->isAwake());
    ball->update(20);
    // The target lies to the right, at x 200 against 100, so the push has to give a positive speed
    // along x.
    EXPECT_GT(pusher->getBody()->GetLinearVelocity().x, 0.0f);
}

TEST_F(PhysicsCommands, MissingPointsOfPushersAndFixersEndTheProgram)
{
    object("ball", COLLECT_OBJECT, Vector5d(100, 100, 20, 20, 0));
    object("rock", PLAIN_OBJECT, Vector5d(100, 100, 20, 20, 0));
    // A pusher takes a single point, so two are refused as well.
    const std::vector<Vector5d> two = {Vector5d(), Vector5d()};
    // EXPECT_EXIT runs the statement in a child process, so the exit with code 42 does not end the
    // test program. The empty pattern accepts whatever is printed.
    EXPECT_EXIT(run("$move_pusher ball", two), ::testing::ExitedWithCode(42), "");
    // Only objects that can have a body need the point.
    EXPECT_TRUE(run("$move_pusher rock", two));
    EXPECT_EXIT(run("$move_fixer ball"), ::testing::ExitedWithCode(42), "");
    EXPECT_EXIT(run("$b2d_addBoxFix floor"), ::testing::ExitedWithCode(42), "");
}

// --- named worlds ---

TEST_F(PhysicsCommands, WorldIsMadeInTheModulesSceneUnlessItCannotBe)
{
    EXPECT_TRUE(run("$b2d_createWorld floor"));
    auto* world = dynamic_cast<PhysicalWorld*>(ObjectManager::findObject("floor"));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(hall_->getObjects().front(), world);
    EXPECT_EQ(world->owner_, MODULE);
    EXPECT_EQ(world->getType(), PhysicalWorld::TYPE);
    EXPECT_TRUE(world->isEnabled());
    EXPECT_TRUE(world->isVisible());
    EXPECT_TRUE(world->hasWorld());
    // Drops the records so far, so that the count at the end covers just the two refusals.
    log_.take();

    // A taken name or a module without a scene: logged, and play goes on.
    const std::size_t children = hall_->getObjects().size();
    EXPECT_TRUE(run("$b2d_createWorld floor"));
    // Built by hand because run() uses the module "hall" for each line, and this one needs a
    // module that has no scene.
    Action elsewhere("$b2d_createWorld yard", "");
    EXPECT_TRUE(elsewhere.execute("", "nowhere"));
    EXPECT_EQ(hall_->getObjects().size(), children);
    EXPECT_EQ(ObjectManager::findObject("yard"), nullptr);
    EXPECT_EQ(log_.take().size(), 2u);
}

TEST_F(PhysicsCommands, BoxesAndCirclesReuseABindingOfTheirKindAndReplaceOthers)
{
    run("$b2d_createWorld floor");
    Blitable* crate = object("crate", COLLECT_OBJECT, Vector5d(200, 100, 40, 40, 0));
    run("$b2d_addBox crate{world=floor;density=3}");
    Physical* box = crate->getPhysical();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPhysicType(), Physical::KIND_BOX);
    // The named world is shared: the binding refers to the object registered as floor instead of
    // making a world.
    EXPECT_EQ(box->getSharedWorld(), ObjectManager::findObject("floor"));
    EXPECT_EQ(box->getBody()->GetFixtureList()->GetDensity(), 3.0f);
    run("$b2d_addBox crate{world=floor}");
    // The same kind of body again: the binding is kept, so pointers to it stay valid.
    EXPECT_EQ(crate->getPhysical(), box);
    // Another kind and no world named: the box binding is replaced by a circle with a world of its
    // own.
    run("$b2d_addCircle crate");
    ASSERT_NE(crate->getPhysical(), nullptr);
    EXPECT_EQ(crate->getPhysical()->getPhysicType(), Physical::KIND_CIRCLE);
    EXPECT_NE(crate->getPhysical()->getOwnWorld(), nullptr);
    auto* floor = dynamic_cast<PhysicalWorld*>(ObjectManager::findObject("floor"));
    // The replaced box has to sign off from the floor, or the world would go on counting a user
    // that no longer exists.
    EXPECT_EQ(floor->userCount(), 0u);
}

TEST_F(PhysicsCommands, RestitutionAndDensityTakeConfigurationValues)
{
    struct MaterialCase {
        const char* options;
        float restitution;
        float density;
    };
    configuration_["crate_bounce"] = "0.75";
    // An @ in front reads the value from the configuration, here 0.75. Text that is no number
    // falls back to the defaults, 0.1 for restitution and 1 for density.
    const MaterialCase cases[] = {
        {"", 0.1f, 1.0f},
        {"{restitution=@crate_bounce;density=2}", 0.75f, 2.0f},
        {"{restitution=soft;density=heavy}", 0.1f, 1.0f},
    };
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.options);
        Blitable* crate = object("crate", COLLECT_OBJECT, Vector5d(200, 100, 40, 40, 0));
        run(std::string("$b2d_addCircle crate") + c.options);
        ASSERT_NE(crate->getPhysical(), nullptr);
        EXPECT_FLOAT_EQ(crate->getPhysical()->physicalDataDef_.restitution_, c.restitution);
        EXPECT_FLOAT_EQ(crate->getPhysical()->physicalDataDef_.density_, c.density);
        hall_->clearChildren();
        ObjectManager::clear();
    }
    // The configuration is global, so the key is removed for the tests that follow.
    configuration_.erase("crate_bounce");
}

TEST_F(PhysicsCommands, FixBoxesGoOnlyToWorlds)
{
    run("$b2d_createWorld floor");
    object("crate", COLLECT_OBJECT, Vector5d(200, 100, 40, 40, 0));
    const VT_Rect rect(100, 400, 200, 20);
    EXPECT_TRUE(run("$b2d_addBoxFix floor", {}, rect));
    // The same rectangle a second time adds nothing: the list still holds one box below.
    EXPECT_TRUE(run("$b2d_addBoxFix floor", {}, rect));
    EXPECT_TRUE(run("$b2d_addBoxFix crate", {}, rect));
    auto* floor = dynamic_cast<PhysicalWorld*>(ObjectManager::findObject("floor"));
    ASSERT_EQ(floor->fixBoxListDef_.size(), 1u);
    const Vector5d& box = floor->fixBoxListDef_.front();
    // The rectangle is given by its corner, the box by its centre: 100 + 200/2 is 200 and 400 +
    // 20/2 is 410.
    EXPECT_EQ(box.x_, 200.0);
    EXPECT_EQ(box.y_, 410.0);
    EXPECT_EQ(box.w_, 200.0);
    EXPECT_EQ(box.rho_, 0.0);
    EXPECT_EQ(dynamic_cast<Blitable*>(ObjectManager::findObject("crate"))->getPhysical(), nullptr);
}

// Content whose numbers Box2D cannot take builds nothing: the object keeps what it had and
// a warning names the value. A pusher, without which its level cannot work, ends the program
// as any failed pusher does.
TEST_F(PhysicsCommands, ValuesOutOfRangeBuildNoBodyAndAreLogged)
{
    struct RangeCase {
        const char* line;
        Vector5d place; // the crate's
        std::vector<Vector5d> points;
        VT_Rect rect;
        // Text that the warning has to contain, so that a case fails if a different value was the
        // one refused.
        const char* named;
    };
    const std::vector<Vector5d> pendulum = {Vector5d(300, 0, 0, 0, 0), Vector5d(), Vector5d()};
    const Vector5d here(200, 100, 40, 40, 0);
    // Covers values that are too large, negative, infinite or not a number. Where the name ends in
    // "/ scale", the value is checked after its conversion from pixels.
    const RangeCase cases[] = {
        {"$b2d_addBox crate{density=1e30}", here, {}, {}, "density_"},
        {"$b2d_addCircle crate{restitution=nan}", here, {}, {}, "restitution_"},
        {"$b2d_addBox crate", Vector5d(1e12, 100, 40, 40, 0), {}, {}, "position_.x / scale"},
        {"$move_pendulum crate{torque=inf}", here, pendulum, {}, "torque_"},
        {"$move_pendulum crate{density=-2}", here, pendulum, {}, "density_"},
        {"$move_fixer crate", here, {Vector5d(100, 1e300, 10, 10, 0)}, {}, "fixerData_.y / scale"},
        {"$b2d_addBoxFix floor", here, {}, VT_Rect(1e12, 400, 200, 20), "fixBoxListDef_.x / scale"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.line);
        run("$b2d_createWorld floor");
        Blitable* crate = object("crate", COLLECT_OBJECT, c.place);
        // As given, past where the setters would hold it.
        crate->position_ = crate->truePosition_ = c.place;
        // Drops what making the world and the crate logged, so that the single record expected
        // below is the command's own.
        log_.take();
        EXPECT_TRUE(run(c.line, c.points, c.rect));
        EXPECT_EQ(crate->getPhysical(), nullptr);
        // The floor is checked in each case, so that no fixed box slips in, whichever command was
        // refused.
        EXPECT_TRUE(dynamic_cast<PhysicalWorld*>(ObjectManager::findObject("floor"))->fixBoxListDef_.empty());
        const std::vector<std::string> texts = log_.takeTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.named), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("no body is built"), std::string::npos) << texts[0];
        hall_->clearChildren();
        ObjectManager::clear();
    }

    // A pusher does not fall back to a warning: an infinite force ends the program with code 42,
    // like a missing point.
    object("cart", COLLECT_OBJECT, here);
    EXPECT_EXIT(run("$move_pusher cart{force=inf}", {Vector5d(500, 100, 0, 0, 0)}), ::testing::ExitedWithCode(42), "");
}

TEST_F(PhysicsCommands, TargetsThatNameNothingAreLogged)
{
    // Enough points for a pendulum, so that the missing object is the one thing left to complain
    // about.
    const std::vector<Vector5d> three = {Vector5d(), Vector5d(), Vector5d()};
    const char* lines[] = {"$move_pendulum ghost", "$detach_pendulum ghost", "$kick_pusher ghost",
                           "$b2d_addBox ghost", "$b2d_addCircle ghost{world=floor}"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        log_.take();
        EXPECT_TRUE(run(line, three));
        const std::vector<std::string> texts = log_.takeTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("no object \"ghost\""), std::string::npos);
    }
}

} // namespace
} // namespace vantor
