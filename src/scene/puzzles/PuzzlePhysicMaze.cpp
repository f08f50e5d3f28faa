/*
 * Runs a maze board that the player turns by dragging while a ball rolls through it under Box2D
 * gravity. A click starts the drag; update measures how far the pointer went round the centre, and
 * turnBoard moves the goal, walls and ball together. Otherwise update copies the ball's body to
 * its picture, then tests the goal and steps the world. Scene positions are divided by physScale_
 * on the way into Box2D and multiplied on the way out. Bodies are not stored, so loading checks
 * the values and builds the world anew.
 */
#include "scene/puzzles/PuzzlePhysicMaze.h"

#include <algorithm>
#include <new>
#include <string>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "scene/base/Exception.h"
#include "scene/base/TextHelpers.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/object/Stepper.h"
#include "scene/physical/PhysicsRange.h"
#include "scene/puzzles/PuzzleDataError.h"
#include "scene/puzzles/PuzzleRange.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src\\scene\\PuzzlePhysicMaze";
constexpr float ACTOR_DENSITY = 20.0f;
// The world never steps more than 20 ms at once, so a slow frame cannot push the ball
// through a wall.
constexpr int MAX_STEP_MS = 20;
// Box2D's solver passes per step: more of them hold contacts more firmly and cost more time.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
constexpr float ACTOR_FADE_SECONDS = 1.0f;

} // namespace

PuzzlePhysicMaze::PuzzlePhysicMaze() = default;

PuzzlePhysicMaze::~PuzzlePhysicMaze()
{
    delete actor_;
    actor_ = nullptr;
    // The world destroys its bodies with it.
    delete world_;
    world_ = nullptr;
    actorBody_ = nullptr;
    walls_.clear();
}

void PuzzlePhysicMaze::createWorld()
{
    // Deleting the world frees its bodies too, so the ball and wall pointers into it are dropped
    // along with it.
    delete world_;
    // Cleared before the allocation: if that throws, the destructor must not delete the old world
    // a second time.
    world_ = nullptr;
    actorBody_ = nullptr;
    walls_.clear();
    try {
        world_ = new b2World(gravity_);
    } catch (const std::bad_alloc&) {
        throw Exception(FILE_CONST, "vantor::PuzzlePhysicMaze::createWorld", __LINE__, 1);
    }
    // The world keeps this pointer and uses it whenever draw calls DebugDraw.
    world_->SetDebugDraw(&getRenderer());
}

// Needs a world from createWorld. At a scale of 50, a ball placed at x 400 gets a body at 8.
void PuzzlePhysicMaze::createActor(const Vector5d& placement)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(placement.x_ / physScale_), static_cast<float>(placement.y_ / physScale_));
    // A sleeping body is not simulated, so a ball that had dozed off could hang in place while the
    // board turns around it.
    def.allowSleep = false;
    actorBody_ = world_->CreateBody(&def);

    b2CircleShape circle;
    // The smaller side sets the radius so that the circle fits the picture: 40 by 30 at a scale of
    // 10 gives 1.5.
    circle.m_radius = static_cast<float>(std::min(placement.w_, placement.h_) / physScale_ / 2.0);
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = ACTOR_DENSITY;
    // Box2D clones the shape, so the local circle may go out of scope afterwards.
    actorBody_->CreateFixture(&fixture);
}

void PuzzlePhysicMaze::addWall(double x, double y, double w, double h, double angle)
{
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(static_cast<float>(x / physScale_), static_cast<float>(y / physScale_));
    b2Body* wall = world_->CreateBody(&def);

    b2PolygonShape box;
    // SetAsBox takes half the width and half the height, hence the division by two.
    box.SetAsBox(static_cast<float>(w / 2.0 / physScale_), static_cast<float>(h / 2.0 / physScale_));
    b2FixtureDef fixture;
    fixture.shape = &box;
    // Fixtures sharing a negative group never collide with each other. The ball keeps the default
    // group 0, so it still meets the walls.
    fixture.filter.groupIndex = -1;
    wall->CreateFixture(&fixture);
    wall->SetTransform(wall->GetPosition(), static_cast<float>(angle));
    // Walls are kept in the order they are added; turnBoard relies on walls_[i] being the body of
    // fixPositions_[i].
    walls_.push_back(wall);
}

void PuzzlePhysicMaze::checkPhysics() const
{
    namespace range = physics_range;
    const std::string what = "PuzzlePhysicMaze '" + name_ + "': ";
    range::SCALE.check(physScale_, what + "physScale_");
    range::ACCELERATION.check(gravity_, what + "gravity_");
    range::checkRect(actorPosition_, physScale_, 0.0, what + "actorPosition_");
    // The number of walls is checked before the loop, so an oversized list is refused without
    // going through it.
    if (fixPositions_.size() > MOST_WALLS)
        throw PhysicsRangeError(what + "fixPositions_ holds " + std::to_string(fixPositions_.size())
                                + " walls, more than the " + std::to_string(MOST_WALLS) + " a board takes");
    for (const Vector5d& wall : fixPositions_)
        range::checkRect(wall, physScale_, 0.0, what + "fixPositions_");
    // The ball is put on the goal when the puzzle is solved; the walls turn about the board.
    range::checkRect(fixZone_, physScale_, 0.0, what + "fixZone_");
    range::checkPoint(getPosition(), physScale_, what + "position");
}

void PuzzlePhysicMaze::rebuildPhysics()
{
    // The world comes first because the ball and the walls are created in it. It also empties
    // walls_, so a rebuild does not leave old entries ahead of the new ones.
    createWorld();
    createActor(actorPosition_);
    for (const Vector5d& wall : fixPositions_)
        addWall(wall.x_, wall.y_, wall.w_, wall.h_, wall.rho_);
}

bool PuzzlePhysicMaze::setParam(const std::string& name, const std::string& value)
{
    if (name == "gx")
        gravity_.x = static_cast<float>(parseDouble(value, 0.0));
    else if (name == "gy")
        gravity_.y = static_cast<float>(parseDouble(value, 0.0));
    return DynamicObject::setParam(name, value);
}

bool PuzzlePhysicMaze::start()
{
    if (!isDone_)
        active_ = true;
    // A finished puzzle refuses to start again, and the false result tells the caller so.
    return !isDone_;
}

bool PuzzlePhysicMaze::stop()
{
    // While this is false, update neither steps the world nor turns the board, so the ball stays
    // where it was.
    active_ = false;
    return true;
}

bool PuzzlePhysicMaze::skip()
{
    ObjectManager::postEvent(Event(getName(), ObjectEvent::Done, 0, "", "", ""));
    // active_ is left alone, so after a win update goes on moving the ball and running its fade.
    isDone_ = true;
    return true;
}

void PuzzlePhysicMaze::fadeActor()
{
    if (actor_ == nullptr)
        return;
    Step fade(ST_SPIN_FADE_OUT, 0);
    fade.addArg(ACTOR_FADE_SECONDS);
    actor_->addStep(fade);
}

bool PuzzlePhysicMaze::solve()
{
    actorPosition_.x_ = fixZone_.x_;
    actorPosition_.y_ = fixZone_.y_;
    if (actor_ != nullptr)
        actor_->setPlacement(actorPosition_);
    // The body has to move as well as the picture: the next active update copies the body's place
    // back and would return the ball to where it was.
    if (actorBody_ != nullptr)
        actorBody_->SetTransform(b2Vec2(static_cast<float>(actorPosition_.x_ / physScale_),
                                        static_cast<float>(actorPosition_.y_ / physScale_)),
                                 static_cast<float>(actorPosition_.rho_));
    fadeActor();
    return skip();
}

bool PuzzlePhysicMaze::onLDown(int x, int y)
{
    if (isEnabled() && !isDone_ && active_ && isInside(x, y)) {
        isDrag_ = true;
        // The drag is measured from the point of the click, so the board does not jump when it is
        // grabbed.
        dragPosition_ = Vector2d(x, y);
        return true;
    }
    return Blitable::onLDown(x, y);
}

bool PuzzlePhysicMaze::onLUp(int x, int y)
{
    isDrag_ = false;
    return Blitable::onLUp(x, y);
}

bool PuzzlePhysicMaze::isInside(int x, int y) const
{
    // While dragging, every point counts as inside, so the pointer may leave the board's picture
    // without losing it.
    return isDrag_ || Clickable::isInside(x, y);
}

void PuzzlePhysicMaze::turnBoard(double delta)
{
    const Vector5d centre = getPosition();
    const double angle = centre.rho_ + delta;
    setAngle(angle);
    // The goal turns by the same step as the walls; otherwise it would drift away from its place
    // in the maze.
    fixZone_.rotateAround(centre.x_, centre.y_, delta);
    fixZone_.rho_ = angle;
    for (std::size_t i = fixPositions_.size(); i-- > 0;) {
        Vector5d& wall = fixPositions_[i];
        wall.rotateAround(centre.x_, centre.y_, delta);
        wall.rho_ = angle;
        // With no world built there are no wall bodies, and only the stored rectangles turn.
        if (i < walls_.size())
            walls_[i]->SetTransform(
                b2Vec2(static_cast<float>(wall.x_ / physScale_), static_cast<float>(wall.y_ / physScale_)),
                static_cast<float>(angle));
    }
    // The ball is carried round with the board, starting from its body's current place, so it
    // keeps its position between the walls instead of having them swept through it. SetTransform
    // leaves its velocity as it was.
    if (actor_ != nullptr && actorBody_ != nullptr) {
        actorPosition_.x_ = actorBody_->GetPosition().x * physScale_;
        actorPosition_.y_ = actorBody_->GetPosition().y * physScale_;
        actorPosition_.rotateAround(centre.x_, centre.y_, delta);
        actorPosition_.rho_ = actorBody_->GetAngle();
        actorBody_->SetTransform(b2Vec2(static_cast<float>(actorPosition_.x_ / physScale_),
                                        static_cast<float>(actorPosition_.y_ / physScale_)),
                                 static_cast<float>(actorPosition_.rho_));
    }
}

bool PuzzlePhysicMaze::update(int dt)
{
    if (!active_)
        return Blitable::update(dt);
    if (isDrag_) {
        const Vector2d centre = getPosition();
        const Vector2d pointer(Cursor::getMouseX(), Cursor::getMouseY());
        // Only the change in angle since the last frame counts. If the pointer now stands at 0.50
        // and stood at 0.20, the board turns by 0.30, and a pointer held still turns it by
        // nothing.
        const double delta = centre.angleTo(pointer.x_, pointer.y_) - centre.angleTo(dragPosition_.x_, dragPosition_.y_);
        dragPosition_ = pointer;
        // This also refreshes actorPosition_ from the body, so the other branch is needed only
        // when nothing is dragged.
        turnBoard(delta);
    } else if (actor_ != nullptr && actorBody_ != nullptr) {
        actorPosition_.x_ = actorBody_->GetPosition().x * physScale_;
        actorPosition_.y_ = actorBody_->GetPosition().y * physScale_;
        actorPosition_.rho_ = actorBody_->GetAngle();
    }
    if (actor_ != nullptr) {
        actor_->setPlacement(actorPosition_);
        // The qualified call runs just this level's update and bypasses any override in the
        // picture's own class.
        actor_->EffectContainer::update(dt);
    }
    if (!isDone_ && fixZone_.encloses(actorPosition_)) {
        skip();
        // Ends a drag still in progress. The drag branch above does not ask isDone_, so a finished
        // board would otherwise go on turning with the pointer.
        onLUp(Cursor::getMouseX(), Cursor::getMouseY());
        fadeActor();
    }
    // Milliseconds become seconds: a 16 ms frame steps 0.016, while a 50 ms one steps 0.02, so the
    // ball runs slower than the clock on slow frames. The new position reaches the picture at the
    // next update.
    if (world_ != nullptr)
        world_->Step(static_cast<float>(std::min(dt, MAX_STEP_MS)) * 0.001f, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    return Blitable::update(dt);
}

bool PuzzlePhysicMaze::updateStepper()
{
    if (actor_ != nullptr)
        actor_->updateStepper();
    return Blitable::updateStepper();
}

bool PuzzlePhysicMaze::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    const bool drawn = Blitable::draw(clip);
    if (actor_ != nullptr)
        actor_->draw(clip);
    // What this paints depends on the draw flags set on the renderer given to the world. The
    // result returned is the board's alone.
    if (world_ != nullptr)
        world_->DebugDraw();
    return drawn;
}

bool PuzzlePhysicMaze::isHintable(int level) const
{
    return level == PUZZLE_HINT_LEVEL && isHintShown() && isVisible() && isSensitive() && isEnabled();
}

void PuzzlePhysicMaze::sleep()
{
    if (actor_ != nullptr)
        actor_->sleep();
    Blitable::sleep();
}

void PuzzlePhysicMaze::wakeUp()
{
    if (actor_ != nullptr)
        actor_->wakeUp();
    Blitable::wakeUp();
}

// The world, the ball's body and the wall bodies are left out, since they can be rebuilt from the
// stored positions, gravity and scale.
template <class Archive>
void PuzzlePhysicMaze::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("gravity_", gravity_);
    serializeOwners(ar, "actor_", actor_);
    ar& make_nvp("actorPosition_", actorPosition_);
    ar& make_nvp("fixPositions_", fixPositions_);
    ar& make_nvp("physScale_", physScale_);
    ar& make_nvp("dragPosition_", dragPosition_);
    ar& make_nvp("isDrag_", isDrag_);
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("active_", active_);
    ar& make_nvp("fixZone_", fixZone_);
    if constexpr (Archive::is_loading::value) {
        // The board turns by the pointer's angle from here: one not a number ends in Box2D.
        const std::string what = "\"" + getName() + "\": ";
        puzzle_range::POSITION.check(dragPosition_.x_, what + "dragPosition_.x_");
        puzzle_range::POSITION.check(dragPosition_.y_, what + "dragPosition_.y_");
        // Must come before the rebuild: it throws on a value out of range, and the rebuild divides
        // by physScale_ and passes the results straight to Box2D.
        checkPhysics();
        rebuildPhysics();
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzlePhysicMaze)
