/*
 * Owns a shared Box2D world along with the gravity and static boxes from which it can be rebuilt.
 * createWorld, addFixBox and the gravity setters feed the world, update steps it and draw shows
 * its debug view. Bindings with bodies in it register through addUser, and deleteWorld makes them
 * leave before the world is freed, whether the object is being destroyed or its world replaced.
 * Loading checks the stored gravity and boxes first and then calls rebuildWorld.
 */
#include "scene/physical/PhysicalWorld.h"

#include <algorithm>
#include <string>

#include <box2d/box2d.h>

#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/physical/Physical.h"
#include "scene/physical/PhysicsRange.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

namespace {

bool sameBox(const Vector5d& a, const Vector5d& b)
{
    // The comparison is exact: a box that differs in the last bit of a coordinate counts as a new
    // one.
    return a.x_ == b.x_ && a.y_ == b.y_ && a.w_ == b.w_ && a.h_ == b.h_ && a.rho_ == b.rho_;
}

constexpr int MAX_STEP_MS = 20;
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

} // namespace

PhysicalWorld::PhysicalWorld() = default;

PhysicalWorld::PhysicalWorld(const std::string& name)
{
    setType(TYPE);
    setName(name);
    createWorld();
    enable();
    show();
}

PhysicalWorld::~PhysicalWorld()
{
    deleteWorld();
}

void PhysicalWorld::deleteWorld()
{
    // Each binding destroys its body while the world still stands, and forgets it.
    const std::vector<Physical*> users = users_;
    // The loop runs over a copy, so a user that calls removeUser while leaving does not upset it.
    for (Physical* user : users)
        user->leaveSharedWorld();
    users_.clear();
    delete world_;
    world_ = nullptr;
}

void PhysicalWorld::addUser(Physical* user)
{
    if (user != nullptr && std::find(users_.begin(), users_.end(), user) == users_.end())
        users_.push_back(user);
}

void PhysicalWorld::removeUser(Physical* user)
{
    users_.erase(std::remove(users_.begin(), users_.end(), user), users_.end());
}

bool PhysicalWorld::update(int dt)
{
    if (world_ == nullptr || !isEnabled())
        return false;
    // A long frame is cut, not caught up: dt = 50 steps the world by 0.02 s and the other 30 ms
    // are dropped.
    world_->Step(static_cast<float>(std::min(dt, MAX_STEP_MS)) * 0.001f, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    return true;
}

bool PhysicalWorld::draw(const SDL_Rect* /*clip*/)
{
    if (world_ == nullptr || !isVisible())
        return false;
    // Set again at each draw, so the view goes to the renderer that getRenderer gives now, not the
    // one from createWorld.
    world_->SetDebugDraw(&getRenderer());
    world_->DebugDraw();
    return true;
}

bool PhysicalWorld::setParam(const std::string& name, const std::string& value)
{
    if (name == "gx")
        gravity_.x = parseFloat(value, 0.0f);
    else if (name == "gy")
        gravity_.y = parseFloat(value, 0.0f);
    return true;
}

bool PhysicalWorld::hasWorld() const
{
    return world_ != nullptr;
}

b2World* PhysicalWorld::getWorld()
{
    return world_;
}

void PhysicalWorld::setGravityXY(double x, double y)
{
    gravity_.Set(static_cast<float>(x), static_cast<float>(y));
    applyGravity();
}

void PhysicalWorld::setGravityVec(b2Vec2 gravity)
{
    gravity_ = gravity;
    applyGravity();
}

void PhysicalWorld::setGravity(const Vector2d& gravity)
{
    setGravityXY(gravity.x_, gravity.y_);
}

Vector2d PhysicalWorld::getGravity() const
{
    return Vector2d(gravity_.x, gravity_.y);
}

void PhysicalWorld::applyGravity()
{
    if (world_ != nullptr)
        world_->SetGravity(gravity_);
}

bool PhysicalWorld::createWorld()
{
    // Frees the old world and detaches its bindings. The boxes in fixBoxListDef_ stay recorded but
    // get no bodies here; that is rebuildWorld's part.
    deleteWorld();
    world_ = new b2World(gravity_);
    world_->SetDebugDraw(&getRenderer());
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
    return true;
}

std::string PhysicalWorld::named(const char* member) const
{
    return "\"" + getName() + "\": " + member;
}

void PhysicalWorld::checkFixBox(const Vector5d& box) const
{
    // The scale comes first because checkRect divides by it; its lower limit of 0.1 rules out a
    // division by zero.
    physics_range::SCALE.check(physScale_, named("physScale_"));
    physics_range::checkRect(box, physScale_, 0.0, named("fixBoxListDef_"));
}

void PhysicalWorld::addFixBox(const Vector5d& box)
{
    checkFixBox(box);
    // A known box still gets a body below and is merely kept out of the list. rebuildWorld depends
    // on this: there each box is already recorded while the new world is empty. The limit too
    // applies to new boxes alone, so a full list of 256 can be rebuilt.
    const bool known = std::any_of(fixBoxListDef_.begin(), fixBoxListDef_.end(),
                                   [&box](const Vector5d& other) { return sameBox(box, other); });
    if (!known && fixBoxListDef_.size() >= MOST_FIX_BOXES)
        throw PhysicsRangeError(named("fixBoxListDef_") + " holds " + std::to_string(fixBoxListDef_.size())
                                + " boxes, the most a world takes");
    if (world_ != nullptr) {
        b2BodyDef bodyDef;
        bodyDef.type = b2_staticBody;
        bodyDef.position.Set(static_cast<float>(box.x_ / physScale_), static_cast<float>(box.y_ / physScale_));
        bodyDef.angle = static_cast<float>(-box.rho_);
        b2Body* body = world_->CreateBody(&bodyDef);
        b2PolygonShape shape;
        // SetAsBox takes half sizes in metres: a width of 300 pixels at a scale of 100 gives 1.5.
        shape.SetAsBox(static_cast<float>(box.w_ / physScale_ / 2.0), static_cast<float>(box.h_ / physScale_ / 2.0));
        body->CreateFixture(&shape, 1.0f);
    }
    if (!known)
        fixBoxListDef_.push_back(box);
}

void PhysicalWorld::rebuildWorld()
{
    createWorld();
    // addFixBox does not record a box twice, so the list keeps its length; a copy keeps
    // the loop safe from its appends all the same.
    const std::vector<Vector5d> boxes = fixBoxListDef_;
    for (const Vector5d& box : boxes)
        addFixBox(box);
}

template <class Archive>
void PhysicalWorld::save(Archive& ar, const unsigned int /*version*/) const
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("physScale_", physScale_);
    ar& make_nvp("gravity_", gravity_);
    ar& make_nvp("fixBoxListDef_", fixBoxListDef_);
}

template <class Archive>
void PhysicalWorld::load(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("physScale_", physScale_);
    ar& make_nvp("gravity_", gravity_);
    ar& make_nvp("fixBoxListDef_", fixBoxListDef_);
    // The base part has been read by now, so a refusal can quote the name. The check has to come
    // before rebuildWorld, as createWorld hands gravity_ to Box2D unchecked.
    physics_range::ACCELERATION.check(gravity_, named("gravity_"));
    if (fixBoxListDef_.size() > MOST_FIX_BOXES)
        throw PhysicsRangeError(named("fixBoxListDef_") + " holds " + std::to_string(fixBoxListDef_.size())
                                + " boxes, more than the " + std::to_string(MOST_FIX_BOXES) + " a world takes");
    for (const Vector5d& box : fixBoxListDef_)
        checkFixBox(box);
    rebuildWorld();
}

} // namespace vantor

VANTOR_INSTANTIATE_SAVE_LOAD(vantor::PhysicalWorld)
