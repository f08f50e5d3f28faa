// What a shared physics world costs per frame: N boxes (100, 500, 1,000) dropped in a
// grid onto a floor, each the body of a drawable object living in a PhysicalWorld. A frame
// is the world's step (16 ms) and every object taking its pose from its body, as the
// objects' update does. Beside it, the same bodies in a bare b2World, stepped the same way
// with every pose read. Both restart from the same grid every 240 frames (outside the
// timing), so both measure the same mix of falling, piling and resting.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "scene/object/Blitable.h"
#include "scene/physical/Physical.h"
#include "scene/physical/PhysicalWorld.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace {

constexpr int FRAME_MS = 16;
constexpr int FRAMES_PER_ROUND = 240;
constexpr int COLUMNS = 25;
constexpr double BOX = 20.0; // pixels

vantor::Vector5d gridPlace(int i)
{
    return vantor::Vector5d(200.0 + (i % COLUMNS) * (BOX + 4.0), 600.0 - (i / COLUMNS) * (BOX + 4.0), BOX, BOX, 0.0);
}

const vantor::Vector5d FLOOR(500.0, 700.0, 2000.0, 20.0, 0.0);

// A scene on show holding the world and the objects.
class Pile {
public:
    explicit Pile(int count)
    {
        scene_ = new vantor::Scene("pile");
        scene_->setType(vantor::Scene::OT_SCENE);
        scene_->show();
        vantor::SceneManager::scenes_.push_back(scene_);
        world_ = new vantor::PhysicalWorld("bench");
        world_->setGravityXY(0.0, 10.0);
        world_->addFixBox(FLOOR);
        scene_->addObject(world_, true);
        for (int i = 0; i < count; ++i) {
            auto* object = new vantor::Blitable("box" + std::to_string(i));
            object->setPlacement(gridPlace(i));
            scene_->addObject(object, false);
            auto* physical = new vantor::Physical(vantor::Physical::KIND_BOX);
            vantor::PhysicDataDef def;
            def.type_ = vantor::Physical::KIND_BOX;
            def.worldName_ = "bench";
            def.position_ = gridPlace(i);
            physical->createBody(def);
            object->setPhysical(physical);
            objects_.push_back(object);
        }
    }
    ~Pile()
    {
        vantor::SceneManager::scenes_.clear();
        delete scene_;
    }
    Pile(const Pile&) = delete;
    Pile& operator=(const Pile&) = delete;

    void frame()
    {
        world_->update(FRAME_MS);
        for (vantor::Blitable* object : objects_) {
            object->updatePhysics(FRAME_MS);
            const vantor::Vector3d pose = object->getPose();
            object->setPosition(pose.x_, pose.y_, pose.rho_);
        }
    }

private:
    vantor::Scene* scene_ = nullptr;
    vantor::PhysicalWorld* world_ = nullptr;
    std::vector<vantor::Blitable*> objects_;
};

// The same bodies in a bare world.
class BarePile {
public:
    explicit BarePile(int count) : world_(b2Vec2(0.0f, 10.0f))
    {
        world_.SetContinuousPhysics(true);
        b2BodyDef floorDef;
        floorDef.position.Set(static_cast<float>(FLOOR.x_ / 100.0), static_cast<float>(FLOOR.y_ / 100.0));
        b2PolygonShape floorShape;
        floorShape.SetAsBox(static_cast<float>(FLOOR.w_ / 200.0), static_cast<float>(FLOOR.h_ / 200.0));
        world_.CreateBody(&floorDef)->CreateFixture(&floorShape, 1.0f);
        for (int i = 0; i < count; ++i) {
            const vantor::Vector5d place = gridPlace(i);
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(static_cast<float>(place.x_ / 100.0), static_cast<float>(place.y_ / 100.0));
            b2PolygonShape shape;
            shape.SetAsBox(static_cast<float>(BOX / 200.0), static_cast<float>(BOX / 200.0));
            b2Body* body = world_.CreateBody(&def);
            body->CreateFixture(&shape, 1.0f);
            bodies_.push_back(body);
        }
    }

    void frame()
    {
        world_.Step(static_cast<float>(FRAME_MS) * 0.001f, 8, 3);
        for (b2Body* body : bodies_) {
            poses_.x = body->GetPosition().x * 100.0f;
            poses_.y = body->GetPosition().y * 100.0f;
            angle_ = body->GetAngle();
            benchmark::DoNotOptimize(poses_);
            benchmark::DoNotOptimize(angle_);
        }
    }

private:
    b2World world_;
    std::vector<b2Body*> bodies_;
    b2Vec2 poses_{0.0f, 0.0f};
    float angle_ = 0.0f;
};

template <class World>
void runFrames(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<World> world;
    int frame = FRAMES_PER_ROUND;
    for (auto _ : state) {
        if (frame == FRAMES_PER_ROUND) {
            state.PauseTiming();
            world.reset();
            world = std::make_unique<World>(count);
            frame = 0;
            state.ResumeTiming();
        }
        world->frame();
        ++frame;
    }
    // The last pile goes after the timing has ended.
}

void PhysicalWorldFrame(benchmark::State& state)
{
    runFrames<Pile>(state);
}

void BareWorldFrame(benchmark::State& state)
{
    runFrames<BarePile>(state);
}

BENCHMARK(PhysicalWorldFrame)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(720);
BENCHMARK(BareWorldFrame)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(720);

} // namespace
