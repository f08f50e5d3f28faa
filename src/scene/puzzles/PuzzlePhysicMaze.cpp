#include "scene/puzzles/PuzzlePhysicMaze.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "scene/core/ArchiveTypes.h"
#include "scene/core/RendererSelection.h"
#include "scene/object/Exception.h"
#include "scene/puzzles/PuzzleDataError.h"
#include "scene/renderer/RendererBase.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src\\scene\\PuzzlePhysicMaze";
constexpr float ACTOR_DENSITY = 20.0f;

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
    delete world_;
    world_ = nullptr;
    actorBody_ = nullptr;
    walls_.clear();
    try {
        world_ = new b2World(gravity_);
    } catch (const std::bad_alloc&) {
        throw Exception(FILE_CONST, "vantor::PuzzlePhysicMaze::createWorld", __LINE__, 1);
    }
    world_->SetDebugDraw(&getRenderer());
}

void PuzzlePhysicMaze::createActor(const Vector5d& placement)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(placement.x_ / physScale_), static_cast<float>(placement.y_ / physScale_));
    def.allowSleep = false;
    actorBody_ = world_->CreateBody(&def);

    b2CircleShape circle;
    circle.m_radius = static_cast<float>(std::min(placement.w_, placement.h_) / physScale_ / 2.0);
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = ACTOR_DENSITY;
    actorBody_->CreateFixture(&fixture);
}

void PuzzlePhysicMaze::addWall(double x, double y, double w, double h, double angle)
{
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(static_cast<float>(x / physScale_), static_cast<float>(y / physScale_));
    b2Body* wall = world_->CreateBody(&def);

    b2PolygonShape box;
    box.SetAsBox(static_cast<float>(w / 2.0 / physScale_), static_cast<float>(h / 2.0 / physScale_));
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.filter.groupIndex = -1;
    wall->CreateFixture(&fixture);
    wall->SetTransform(wall->GetPosition(), static_cast<float>(angle));
    walls_.push_back(wall);
}

void PuzzlePhysicMaze::checkScale() const
{
    if (!(physScale_ > 0.0) || !std::isfinite(physScale_))
        throw PuzzleDataError("PuzzlePhysicMaze '" + name_ + "': physics scale " + std::to_string(physScale_) +
                              " cannot place bodies");
}

void PuzzlePhysicMaze::rebuildPhysics()
{
    createWorld();
    createActor(actorPosition_);
    for (const Vector5d& wall : fixPositions_)
        addWall(wall.x_, wall.y_, wall.w_, wall.h_, wall.rho_);
}

template <class Archive>
void PuzzlePhysicMaze::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("gravity_", gravity_);
    ar& make_nvp("actor_", actor_);
    ar& make_nvp("actorPosition_", actorPosition_);
    ar& make_nvp("fixPositions_", fixPositions_);
    ar& make_nvp("physScale_", physScale_);
    ar& make_nvp("dragPosition_", dragPosition_);
    ar& make_nvp("isDrag_", isDrag_);
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("active_", active_);
    ar& make_nvp("fixZone_", fixZone_);
    if constexpr (Archive::is_loading::value) {
        checkScale();
        rebuildPhysics();
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzlePhysicMaze)
