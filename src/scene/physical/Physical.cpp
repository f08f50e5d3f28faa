/*
 * Ties a scene object to a Box2D body and turns the body's motion into the object's pose. A
 * definition is checked, a world is made or a named one joined, the body is built there and the
 * definition is kept in physicalDataDef_. While updateWorld_ is true, updatePhysics steps world_
 * and release deletes it; while it is false, world_ belongs to sharedWorld_ and only the body is
 * this object's. getPose also saves position, angle and speeds, and a body rebuilt after loading
 * or on joining a named world starts from those saved values.
 */
#include "scene/physical/Physical.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "scene/base/Logger.h"
#include "scene/base/MathHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/PhysicalView.h"
#include "scene/physical/InfinitePendulumContactListener.h"
#include "scene/physical/PhysicalWorld.h"
#include "scene/physical/PhysicsRange.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

// The physics as the drawables below it see it.
class PhysicalBodyView final : public PhysicalView {
public:
    IPhysical* asBody(Physical* body) const override { return body; }
    // Physical is a complete type here, so delete runs its destructor; with a mere declaration of
    // the class it could not be relied on to do so.
    void destroy(Physical* body) const override { delete body; }
    void wakeUp(Physical* body) const override { body->wakeUp(); }
    void sleep(Physical* body) const override { body->sleep(); }
    void serializeBody(boost::archive::binary_oarchive& ar, Physical*& body) const override
    {
        ar& boost::serialization::make_nvp("physical_", body);
    }
    void serializeBody(SnapshotIArchive& ar, Physical*& body) const override { serializeOwners(ar, "physical_", body); }
};

// Must stay above the install call: objects at namespace scope in one file are initialised in the
// order of their definitions, and install is handed this one during that phase.
const PhysicalBodyView physicalBodyView;
[[maybe_unused]] const bool drawablesSeeTheirBodies = PhysicalView::install(physicalBodyView);

} // namespace

namespace {

namespace range = physics_range;

constexpr const char* FILE_CONST = "src/scene/physical/Physical";
constexpr std::uint64_t CODE_WRONG_KIND = 0x60030;

// Every world is stepped by at most 20 ms a frame, with these iterations.
constexpr int MAX_STEP_MS = 20;
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
constexpr float STANDARD_GRAVITY = 10.0f;

// Half-extents of a pendulum bob, radius of the pivot and of the sensor at the lowest point.
constexpr float BOB_HALF_WIDTH = 0.005f;
constexpr float BOB_HALF_HEIGHT = 0.5f;
constexpr float PIVOT_RADIUS = 0.05f;
constexpr float LOWEST_POINT_RADIUS = 0.005f;
// The strength recorded with a free pendulum's speed.
constexpr float PENDULUM_RECORD_FORCE = 100.0f;
// The range of a pusher's random push when its definition gives none.
constexpr float RANDOM_PUSH_RANGE = 1000.0f;
// Collect bodies are one metre square, whatever the size of their objects.
constexpr float SENSOR_HALF_EXTENT = 0.5f;
// A shape below this size has no mass and breaks the solver: bad content gets this instead.
constexpr float MIN_HALF_EXTENT = b2_linearSlop;

// Gives null for an empty name, no current scene, an object that is not a PhysicalWorld, or one
// whose world does not exist yet. Callers take null as "use an own world".
PhysicalWorld* namedWorld(const std::string& name)
{
    if (name.empty())
        return nullptr;
    Scene* scene = SceneManager::getCurrentScene(false);
    if (scene == nullptr)
        return nullptr;
    auto* world = dynamic_cast<PhysicalWorld*>(scene->findObject(name));
    return world != nullptr && world->hasWorld() ? world : nullptr;
}

// Raises small, zero and negative values to MIN_HALF_EXTENT. NaN and infinity are caught by
// isfinite first, because std::max would let an infinity through.
float halfExtent(double value)
{
    const float half = static_cast<float>(value);
    return std::isfinite(half) ? std::max(half, MIN_HALF_EXTENT) : MIN_HALF_EXTENT;
}

bool isZero(const b2Vec2& vec)
{
    return vec.x == 0.0f && vec.y == 0.0f;
}

} // namespace

Physical::Physical() = default;

Physical::Physical(std::int32_t physicType) : physicType_(physicType) {}

Physical::~Physical()
{
    if (world_ != nullptr)
        release();
    else
        destroyBody(nullptr);
}

bool Physical::isAwake() const
{
    return hasBody() && body_->IsAwake();
}

bool Physical::hasBody() const
{
    return body_ != nullptr;
}

bool Physical::drawDebug()
{
    if (world_ == nullptr)
        return false;
    world_->SetDebugDraw(&getRenderer());
    world_->DebugDraw();
    return true;
}

// Const, yet it refreshes the saved position and angle, and the saved speeds once the definition
// is marked initialized_. The offset ref_ turns with the body: at scale 100, a body at (2, 3) m
// turned by 90 degrees with ref_ (10, 0) puts the object at (200, 310) pixels.
Vector3d Physical::getPose() const
{
    if (body_ == nullptr)
        return Vector3d();
    const b2Vec2 position = body_->GetPosition();
    const double angle = body_->GetAngle();
    physicalPos_ = position;
    physicalRho_ = static_cast<float>(angle);
    if (physicalDataDef_.initialized_) {
        physicalDataDef_.linearVel_ = body_->GetLinearVelocity();
        physicalDataDef_.angularVel_ = body_->GetAngularVelocity();
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Vector3d(position.x * physScale_ + (c * ref_.x_ - s * ref_.y_),
                    position.y * physScale_ + (c * ref_.y_ + s * ref_.x_), angle + ref_.rho_);
}

// Tries the named world again on each call until it is there; the call that joins it does not
// step. A shared world is not stepped here, or it would advance once for every body in it.
bool Physical::updatePhysics(int ms)
{
    if (!updateWorld_)
        return true;
    if (namedWorld(physicalDataDef_.worldName_) != nullptr) {
        createBody(physicalDataDef_);
        return true;
    }
    // A frame of 50 ms advances the world by 0.02 s only, so a slow frame slows the motion down
    // instead of giving the solver a large step.
    if (world_ != nullptr)
        world_->Step(static_cast<float>(std::min(ms, MAX_STEP_MS)) * 0.001f, VELOCITY_ITERATIONS,
                     POSITION_ITERATIONS);
    return true;
}

// Outside the pusher kind this is a spin impulse, with force_ standing in for a zero argument. A
// pusher gets a linear force: forceVector_ scaled by the argument, or a random one when
// forceVector_ is zero. Box2D takes the second argument of ApplyForce as a world point in metres,
// so forceDirection_ is where the force acts, not its direction.
bool Physical::push(float force)
{
    if (body_ == nullptr)
        return false;
    if (physicType_ != KIND_PUSHER) {
        body_->ApplyAngularImpulse(force != 0.0f ? force : force_, true);
        return true;
    }
    const PhysicDataDef& def = physicalDataDef_;
    if (!isZero(def.forceVector_)) {
        const float k = force != 0.0f ? force : 1.0f;
        body_->ApplyForce(k * def.forceVector_, k * def.forceDirection_, true);
        return true;
    }
    const float range = def.force_ != 0.0f ? def.force_ : RANDOM_PUSH_RANGE;
    const float fx = randomFloat(-range, range);
    const float fy = randomFloat(-range, range);
    const float px = randomFloat(-range, range);
    const float py = randomFloat(-range, range);
    body_->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
    return true;
}

b2World* Physical::getWorld()
{
    return world_ != nullptr ? world_ : SceneManager::getWorld();
}

bool Physical::createWorld(b2Vec2 gravity)
{
    release();
    // Reset only after release has deleted the old world, which holds a plain pointer to this
    // listener.
    listener_.reset();
    world_ = new b2World(gravity);
    updateWorld_ = true;
    world_->SetDebugDraw(&getRenderer());
    world_->SetContinuousPhysics(true);
    return true;
}

// An own world is deleted whole. In a shared world only the body is destroyed and this object is
// taken off the user list; updateWorld_ then goes back to true with no world, the state from which
// a new one can be made or joined.
bool Physical::release()
{
    if (updateWorld_) {
        if (world_ != nullptr) {
            // The world takes its bodies and joints with it.
            if (body_ != nullptr)
                body_->GetUserData().pointer = 0;
            delete world_;
        } else {
            destroyBody(nullptr);
        }
        world_ = nullptr;
        body_ = nullptr;
        return true;
    }
    destroyBody(world_);
    if (sharedWorld_ != nullptr)
        sharedWorld_->removeUser(this);
    sharedWorld_ = nullptr;
    world_ = nullptr;
    updateWorld_ = true;
    return true;
}

// Does what release does for a shared world, but without calling removeUser, so the user list of
// the PhysicalWorld is left as it is. Does nothing for an own world.
void Physical::leaveSharedWorld()
{
    if (updateWorld_ || sharedWorld_ == nullptr)
        return;
    destroyBody(world_);
    sharedWorld_ = nullptr;
    world_ = nullptr;
    updateWorld_ = true;
}

bool Physical::wakeUp()
{
    if (body_ == nullptr)
        return false;
    body_->SetAwake(true);
    return true;
}

// A pendulum is first put back to the place and angle of its definition, so waking it starts the
// swing afresh. Box2D clears the velocities of a body set asleep. Boxes and circles stay awake,
// and the result is still true.
bool Physical::sleep()
{
    if (body_ == nullptr)
        return false;
    if (physicType_ == KIND_PENDULUM) {
        const PhysicDataDef& def = physicalDataDef_;
        body_->SetTransform(
            b2Vec2(static_cast<float>(def.position_.x_ / physScale_), static_cast<float>(def.position_.y_ / physScale_)),
            static_cast<float>(-(def.position_.rho_ + ref_.rho_)));
    }
    if (physicType_ == KIND_PENDULUM || physicType_ == KIND_PUSHER)
        body_->SetAwake(false);
    return true;
}

void Physical::setRef(double x, double y, double rho)
{
    ref_ = Vector3d(x, y, rho);
}

b2Vec2 Physical::startPosition(const PhysicDataDef& def) const
{
    if (def.initialized_)
        return physicalPos_;
    return b2Vec2(static_cast<float>(def.position_.x_ / physScale_), static_cast<float>(def.position_.y_ / physScale_));
}

// The sign is turned because the body's angle runs opposite to rho_ in the definition. With rho_
// 0.3 and ref_.rho_ 0.1 the body starts at -0.4, and getPose adds ref_.rho_ again to give -0.3.
float Physical::startAngle(const PhysicDataDef& def) const
{
    if (def.initialized_)
        return physicalRho_;
    return static_cast<float>(-(def.position_.rho_ + ref_.rho_));
}

void Physical::restoreVelocities(const PhysicDataDef& def)
{
    if (body_ == nullptr)
        return;
    body_->SetLinearVelocity(def.linearVel_);
    body_->SetAngularVelocity(def.angularVel_);
}

// The length is STANDARD_GRAVITY whatever the distance to the gravity centre: center_ (100, 100)
// and gravCenter_ (300, 100) give (10, 0). For a pusher a gravity_ other than zero overrides this
// direction.
b2Vec2 Physical::ownGravity(const PhysicDataDef& def, bool pusher)
{
    b2Vec2 gravity(0.0f, STANDARD_GRAVITY);
    if (def.gravCenter_.x_ != 0.0 || def.gravCenter_.y_ != 0.0) {
        b2Vec2 towards(static_cast<float>(def.gravCenter_.x_ - def.center_.x_),
                       static_cast<float>(def.gravCenter_.y_ - def.center_.y_));
        // A gravity centre on the pivot gives no direction: gravity stays straight down.
        if (towards.Normalize() > b2_epsilon)
            gravity = STANDARD_GRAVITY * towards;
    }
    if (pusher && !isZero(def.gravity_))
        gravity = def.gravity_;
    return gravity;
}

bool Physical::createBody(PhysicDataDef def)
{
    return buildBody(std::move(def), true);
}

// Builds the boxes and circles. With joinNamedWorld false, or while the named world is not to be
// found, the body gets an own world, and updatePhysics moves it over later.
bool Physical::buildBody(PhysicDataDef def, bool joinNamedWorld)
{
    checkDefinition(def);
    PhysicalWorld* named = joinNamedWorld ? namedWorld(def.worldName_) : nullptr;
    if (named == nullptr) {
        createWorld(def.gravity_);
    } else {
        // Has to come before world_ and updateWorld_ change: release reads both to decide whether
        // the old world is deleted or merely left.
        release();
        world_ = named->getWorld();
        sharedWorld_ = named;
        named->addUser(this);
        updateWorld_ = false;
    }
    const bool rebuilt = def.initialized_;
    Vector5d& place = def.physicPosition_;
    if (!rebuilt) {
        // At scale 100 a rectangle centred on (300, 200), 50 wide and 80 high, gives a body at (3,
        // 2) with half-sizes 0.25 and 0.4. A rebuild keeps these half-sizes and replaces only
        // place and angle.
        place = Vector5d(def.position_.x_ / physScale_, def.position_.y_ / physScale_,
                         def.position_.w_ / physScale_ / 2.0, def.position_.h_ / physScale_ / 2.0,
                         -(def.position_.rho_ + ref_.rho_));
        def.initialized_ = true;
    } else {
        place.x_ = physicalPos_.x;
        place.y_ = physicalPos_.y;
        place.rho_ = physicalRho_;
    }

    // Both shapes are declared outside the branches because shape points at one of them until
    // CreateFixture has made its own copy.
    b2PolygonShape box;
    b2CircleShape circle;
    b2Shape* shape = nullptr;
    if (def.type_ == KIND_BOX) {
        box.SetAsBox(halfExtent(place.w_), halfExtent(place.h_));
        shape = &box;
    } else if (def.type_ == KIND_CIRCLE) {
        // The circle fits inside the rectangle: half-sizes 0.5 and 0.3 give a radius of 0.3.
        circle.m_radius = halfExtent(std::min(place.w_, place.h_));
        shape = &circle;
    } else {
        VLOG(CODE_WRONG_KIND, FILE_CONST, "vantor::Physical::createBody")
            << "ERROR: wrong physical ! def.type = " << def.type_ << logEnd;
        // By now the world has been made or joined, so a wrong kind leaves a world without a body,
        // and physicalDataDef_ stays as it was.
        return false;
    }

    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position.Set(static_cast<float>(place.x_), static_cast<float>(place.y_));
    bodyDef.angle = static_cast<float>(place.rho_);
    body_ = world_->CreateBody(&bodyDef);
    b2FixtureDef fixture;
    fixture.shape = shape;
    fixture.density = def.density_;
    fixture.restitution = def.restitution_;
    body_->CreateFixture(&fixture);
    // A body built before (after loading, or moving into a named world) goes on as it was.
    if (rebuilt)
        restoreVelocities(def);

    physicalDataDef_ = def;
    // Called for what it saves, not for its result: position, angle and speeds are then valid even
    // if the object is stored before its first frame.
    getPose();
    physicalDataDef_.initialized_ = true;
    if (def.sleepAtStart_)
        body_->SetAwake(false);
    physicType_ = def.type_;
    return true;
}

bool Physical::createPendulum(PhysicDataDef def)
{
    checkDefinition(def);
    physicalDataDef_ = def;
    destroyBody(nullptr);
    // Set before the body is built, since the first push(0.0f) below falls back on force_.
    force_ = def.force_;
    const double length = std::hypot(def.position_.x_ - def.center_.x_, def.position_.y_ - def.center_.y_);
    const b2Vec2 gravity = ownGravity(def, false);
    createWorld(gravity);
    const b2Vec2 pivotPoint(static_cast<float>(def.center_.x_ / physScale_), static_cast<float>(def.center_.y_ / physScale_));

    b2BodyDef pivotDef;
    pivotDef.type = b2_staticBody;
    pivotDef.position = pivotPoint;
    b2Body* pivot = world_->CreateBody(&pivotDef);
    b2CircleShape pivotShape;
    pivotShape.m_radius = PIVOT_RADIUS;
    b2FixtureDef pivotFixture;
    pivotFixture.shape = &pivotShape;
    pivotFixture.density = 1.0f;
    pivotFixture.isSensor = true;
    pivot->CreateFixture(&pivotFixture);

    b2BodyDef bobDef;
    bobDef.type = b2_dynamicBody;
    bobDef.position = startPosition(def);
    bobDef.angle = startAngle(def);
    b2Body* bob = world_->CreateBody(&bobDef);
    b2PolygonShape bobShape;
    bobShape.SetAsBox(BOB_HALF_WIDTH, BOB_HALF_HEIGHT);
    bob->CreateFixture(&bobShape, def.density_);

    if (!isZero(gravity) && def.torque_ == 0.0f) {
        // A free pendulum: its speed at the bottom of the swing is recorded on the first pass
        // and given back on every later one, so the swing never dies down.
        pendulumUserData_.force_ = PENDULUM_RECORD_FORCE;
        // The body keeps the bare address of a member, so this object must stay where it is in
        // memory while the bob exists. The recorded velocities are not reset here, which lets a
        // record loaded from an archive stay in use.
        bob->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&pendulumUserData_);
        b2Vec2 down = gravity;
        down.Normalize();
        b2BodyDef lowestDef;
        lowestDef.type = b2_staticBody;
        // The length is the distance from pivot to bob in the definition, whichever way the bob
        // hangs. With the pivot at (400, 100), the bob at (600, 100), gravity down and scale 100,
        // the sensor sits 2 m below the pivot, at (4, 3).
        lowestDef.position = pivotPoint + static_cast<float>(length / physScale_) * down;
        b2Body* lowest = world_->CreateBody(&lowestDef);
        b2CircleShape lowestShape;
        lowestShape.m_radius = LOWEST_POINT_RADIUS;
        b2FixtureDef lowestFixture;
        lowestFixture.shape = &lowestShape;
        lowestFixture.isSensor = true;
        lowest->CreateFixture(&lowestFixture);
        listener_ = std::make_unique<InfinitePendulumContactListener>();
        // Box2D does not own its listener; listener_ keeps it alive for as long as this world can
        // call it.
        world_->SetContactListener(listener_.get());
    }

    b2RevoluteJointDef joint;
    // Initialize derives the anchors and the reference angle from where both bodies are now, so
    // the bob must already stand at its start position and angle.
    joint.Initialize(bob, pivot, pivotPoint);
    if (def.torque_ != 0.0f) {
        // A damped swing: the motor holds still with the given strength.
        joint.enableMotor = true;
        joint.motorSpeed = 0.0f;
        joint.maxMotorTorque = def.torque_;
    }
    world_->CreateJoint(&joint);

    body_ = bob;
    // The first impulse belongs to the first build only. A rebuilt bob carries on with its saved
    // speeds, and another push would add to them.
    if (def.initialized_)
        restoreVelocities(def);
    else if (def.firstImpulse_)
        push(0.0f);
    getPose();
    physicalDataDef_.initialized_ = true;
    physicType_ = def.type_;
    return true;
}

bool Physical::createPusher(PhysicDataDef def)
{
    checkDefinition(def);
    physicalDataDef_ = def;
    destroyBody(nullptr);
    force_ = def.force_;
    createWorld(ownGravity(def, true));
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position = startPosition(def);
    bodyDef.angle = startAngle(def);
    body_ = world_->CreateBody(&bodyDef);
    b2PolygonShape box;
    box.SetAsBox(halfExtent(def.position_.w_ / physScale_ / 2.0), halfExtent(def.position_.h_ / physScale_ / 2.0));
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = def.density_;
    fixture.restitution = def.restitution_;
    body_->CreateFixture(&fixture);
    // As with the pendulum, saved speeds and the first push exclude each other.
    if (def.initialized_)
        restoreVelocities(def);
    else if (def.firstImpulse_)
        push(0.0f);
    getPose();
    physicalDataDef_.initialized_ = true;
    if (def.sleepAtStart_)
        body_->SetAwake(false);
    physicType_ = def.type_;
    return true;
}

// Checks and builds only; rect is not added to fixerData_ here. Since rebuild works from that
// list, a box missing from it does not come back after loading.
bool Physical::createFixer(const Vector5d& rect)
{
    checkFixer(rect);
    if (fixerData_.size() >= MOST_FIXERS)
        throw PhysicsRangeError("Physical: fixerData_ holds " + std::to_string(fixerData_.size())
                                + " boxes, the most a body's world takes");
    buildFixer(rect);
    return true;
}

// Adds a static box to getWorld(). No pointer to the body is kept, so it lasts until its world is
// deleted. The angle has its sign turned as in startAngle.
void Physical::buildFixer(const Vector5d& rect)
{
    b2World* world = getWorld();
    b2BodyDef bodyDef;
    bodyDef.type = b2_staticBody;
    bodyDef.position.Set(static_cast<float>(rect.x_ / physScale_), static_cast<float>(rect.y_ / physScale_));
    bodyDef.angle = static_cast<float>(-(rect.rho_ + ref_.rho_));
    b2Body* body = world->CreateBody(&bodyDef);
    b2PolygonShape box;
    box.SetAsBox(halfExtent(rect.w_ / physScale_ / 2.0), halfExtent(rect.h_ / physScale_ / 2.0));
    body->CreateFixture(&box, 1.0f);
}

bool Physical::destroyJoints()
{
    b2World* world = world_ != nullptr ? world_ : SceneManager::world_;
    if (world == nullptr)
        return false;
    // DestroyJoint unlinks and frees the joint, so walking the list while destroying would read
    // freed memory. The list is that of the whole world, and in a shared world it includes joints
    // of other bodies.
    std::vector<b2Joint*> joints;
    for (b2Joint* joint = world->GetJointList(); joint != nullptr; joint = joint->GetNext())
        joints.push_back(joint);
    for (b2Joint* joint : joints)
        world->DestroyJoint(joint);
    return true;
}

void Physical::destroyBody(b2World* world)
{
    if (body_ == nullptr)
        return;
    // DestroyBody ends the body's contacts and so calls EndContact on the listener. With the
    // pointer at zero keepSpeed passes the body over and leaves the speed record alone.
    body_->GetUserData().pointer = 0;
    b2World* holder = world != nullptr ? world : world_;
    if (holder != nullptr)
        holder->DestroyBody(body_);
    body_ = nullptr;
}

// Puts a sensor into the given world or, if that is null, into world_; with neither it returns
// false. The old body is destroyed through the same holder, so it must live in that world. Unlike
// the other builders this one takes rho_ without turning its sign, and it leaves physicalDataDef_
// untouched, so rebuild does not bring the sensor back.
bool Physical::createSensorBox(const Vector5d& placement, b2World* world, float density, float friction,
                               bool dynamic)
{
    range::SCALE.check(physScale_, "Physical: physScale_");
    range::checkPoint(placement, physScale_, "Physical: sensor placement");
    range::ANGLE.check(placement.rho_, "Physical: sensor placement.rho");
    range::DENSITY.check(density, "Physical: sensor density");
    range::FRICTION.check(friction, "Physical: sensor friction");
    b2World* holder = world != nullptr ? world : world_;
    destroyBody(holder);
    if (holder == nullptr)
        return false;
    bodyDef_ = b2BodyDef();
    bodyDef_.type = dynamic ? b2_dynamicBody : b2_staticBody;
    bodyDef_.position.Set(static_cast<float>(placement.x_ / physScale_), static_cast<float>(placement.y_ / physScale_));
    bodyDef_.angle = static_cast<float>(placement.rho_);
    bodyDef_.linearDamping = 0.0f;
    bodyDef_.angularDamping = 0.0f;
    body_ = holder->CreateBody(&bodyDef_);
    b2PolygonShape box;
    box.SetAsBox(SENSOR_HALF_EXTENT, SENSOR_HALF_EXTENT);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = density;
    fixture.friction = friction;
    fixture.isSensor = true;
    body_->CreateFixture(&fixture);
    return true;
}

// Takes ownership of world, which may be null, and deletes the own world held before. Passing the
// present world changes nothing, or it would be deleted and then kept. A shared world is left
// through release first, so the delete below meets only an own world.
void Physical::setOwnWorld(b2World* world)
{
    if (world == world_)
        return;
    if (!updateWorld_)
        release();
    if (body_ != nullptr && world_ != nullptr && body_->GetWorld() == world_) {
        world_->DestroyBody(body_);
        body_ = nullptr;
    }
    delete world_;
    listener_.reset();
    world_ = world;
}

// Called at the top of each builder, before anything is torn down, so a check that throws leaves
// the present body and world standing.
void Physical::checkDefinition(const PhysicDataDef& def) const
{
    range::SCALE.check(physScale_, "Physical: physScale_");
    // The object's offset from its body, in pixels as positions are: the object's place
    // every frame.
    range::checkPoint(ref_, physScale_, "Physical: ref_");
    range::ANGLE.check(ref_.rho_, "Physical: ref_.rho");
    // The body's place on its first build, and a pendulum's place when it is put back.
    range::checkRect(def.position_, physScale_, ref_.rho_, "Physical: position_");
    // A rebuilt body keeps its half-size.
    range::SIZE.check(def.physicPosition_.w_, "Physical: physicPosition_.w_");
    range::SIZE.check(def.physicPosition_.h_, "Physical: physicPosition_.h_");
    range::checkPoint(def.center_, physScale_, "Physical: center_");
    range::checkPoint(def.gravCenter_, physScale_, "Physical: gravCenter_");
    range::ACCELERATION.check(def.gravity_, "Physical: gravity_");
    range::FORCE.check(def.forceVector_, "Physical: forceVector_");
    range::POSITION.check(def.forceDirection_, "Physical: forceDirection_");
    range::FORCE.check(def.force_, "Physical: physicalDataDef_.force_");
    range::FORCE.check(def.torque_, "Physical: torque_");
    range::DENSITY.check(def.density_, "Physical: density_");
    range::RESTITUTION.check(def.restitution_, "Physical: restitution_");
}

void Physical::checkFixer(const Vector5d& rect) const
{
    range::SCALE.check(physScale_, "Physical: physScale_");
    range::checkRect(rect, physScale_, ref_.rho_, "Physical: fixerData_");
}

void Physical::checkStoredValues() const
{
    checkDefinition(physicalDataDef_);
    // The pose and speeds a rebuilt body goes on from (the definition's own placement of
    // a built body is overwritten from them).
    range::POSITION.check(physicalPos_, "Physical: physicalPos_");
    range::ANGLE.check(physicalRho_, "Physical: physicalRho_");
    range::SPEED.check(physicalDataDef_.linearVel_, "Physical: linearVel_");
    range::SPIN.check(physicalDataDef_.angularVel_, "Physical: angularVel_");
    range::SPEED.check(pendulumUserData_.linVel_, "Physical: pendulumUserData_.linVel_");
    range::SPIN.check(pendulumUserData_.angVel_, "Physical: pendulumUserData_.angVel_");
    range::FORCE.check(force_, "Physical: force_");
    // A list of exactly MOST_FIXERS boxes is accepted here, while createFixer refuses to add
    // another at that size.
    if (fixerData_.size() > MOST_FIXERS)
        throw PhysicsRangeError("Physical: fixerData_ holds " + std::to_string(fixerData_.size())
                                + " boxes, more than the " + std::to_string(MOST_FIXERS) + " a body's world takes");
    for (const Vector5d& rect : fixerData_)
        checkFixer(rect);
}

// Builds the body again from the stored definition. As initialized_ is set, the builders take
// physicalPos_, physicalRho_ and the saved velocities instead of the start values.
void Physical::rebuild()
{
    // A stored definition that was never built (collect bodies among them) stays without
    // a body.
    if (!physicalDataDef_.initialized_)
        return;
    switch (physicalDataDef_.type_) {
    case KIND_PENDULUM:
        createPendulum(physicalDataDef_);
        break;
    case KIND_PUSHER: {
        createPusher(physicalDataDef_);
        const std::vector<Vector5d> fixers = fixerData_;
        // Goes to buildFixer directly: the boxes have been checked by checkStoredValues, and
        // createFixer would throw on a full list.
        for (const Vector5d& rect : fixers)
            buildFixer(rect);
        break;
    }
    case KIND_BOX:
    case KIND_CIRCLE:
        // The named world is joined on the first frame, once the scenes stand again.
        buildBody(physicalDataDef_, false);
        break;
    default:
        break;
    }
}

template <class Archive>
void Physical::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("physicType_", physicType_);
    ar& make_nvp("physicalPos_", physicalPos_);
    ar& make_nvp("physicalRho_", physicalRho_);
    ar& make_nvp("pendulumUserData_", pendulumUserData_);
    ar& make_nvp("physicalDataDef_", physicalDataDef_);
    ar& make_nvp("fixerData_", fixerData_);
    ar& make_nvp("ref_", ref_);
    ar& make_nvp("force_", force_);
    ar& make_nvp("physScale_", physScale_);
    ar& make_nvp("updateWorld_", updateWorld_);
    // A loaded binding has neither body nor world yet: it steps its own world until
    // it joins a named one again, whatever the stored flag says.
    if constexpr (Archive::is_loading::value) {
        updateWorld_ = true;
        // Written as a negated comparison so that NaN is caught as well as zero and negative
        // values. It has to precede checkStoredValues, which checks the scale and uses it for the
        // pixel ranges.
        if (!(physScale_ > 0.0f) || !std::isfinite(physScale_))
            physScale_ = DEFAULT_SCALE;
        // Whatever the kind: a binding's definition can still be built later (a box joining
        // its named world), and the rest is used as it is.
        checkStoredValues();
        rebuild();
    }
}

} // namespace vantor

// The body of serialize is visible in this file alone, so its instances have to be made here,
// after the definition.
VANTOR_INSTANTIATE_SERIALIZE(vantor::Physical)
