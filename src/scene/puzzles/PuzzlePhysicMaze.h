#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <box2d/b2_math.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/DynamicObject.h"
#include "scene/physical/Box2DSerialization.h"

class b2Body;
class b2World;

namespace vantor {

// The tilting-labyrinth puzzle: a ball rolls among static walls in a Box2D world of the
// maze's own while the player turns the board, until the ball lies inside the goal zone.
// The world and its bodies are never stored: reading the maze builds them again.
class PuzzlePhysicMaze : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_PUZZLEPHYSICMAZE = 38;
    // Walls a board holds at most: each is a body made as the board is read and turned in
    // every frame the board is dragged.
    static constexpr std::size_t MOST_WALLS = 256;

    // Named "undefined"; type 1; no ball, no walls, no world, all flags off; 100 pixels
    // per metre.
    PuzzlePhysicMaze();
    PuzzlePhysicMaze(const PuzzlePhysicMaze&) = delete;
    PuzzlePhysicMaze& operator=(const PuzzlePhysicMaze&) = delete;
    // Deletes the ball's picture and the maze's world (with its bodies).
    ~PuzzlePhysicMaze() override;

    // --- own operations ---
    // The maze's world is its own, beside the one the physics binding of a scene object
    // keeps: these two hide the binding's operations of the same names on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    // Replaces the maze's world by a new one with gravity_, drawn for debugging by the
    // current renderer. Throws the engine exception when the world cannot be made.
    void createWorld();
    // The ball: a dynamic circle of diameter min(w, h) at the placement's centre, density
    // 20, never asleep.
    void createActor(const Vector5d& placement);
    // A static box wall (pixels and radians), appended to walls_.
    void addWall(double x, double y, double w, double h, double angle);

    b2World* getWorld() const { return world_; }
#pragma GCC diagnostic pop
    b2Body* getActorBody() const { return actorBody_; }
    const std::vector<b2Body*>& getWalls() const { return walls_; }

    // --- Serializable ---
    // "gx" and "gy", the gravity of the next world; every name also goes on.
    bool setParam(const std::string& name, const std::string& value) override;
    bool start() override;
    bool stop() override;
    // Reports the maze done; the ball stays where it is.
    bool skip() override;
    // Puts the ball on the goal's centre, fades it out and reports the maze done.
    bool solve() override;
    // Grabs the board for turning while the maze runs.
    bool onLDown(int x, int y) override;
    bool onLUp(int x, int y) override;
    // Anywhere on the screen while the board is held.
    bool isInside(int x, int y) const override;
    // Turns the board after the pointer, steps the world and tests the goal.
    bool update(int dt) override;
    bool updateStepper() override;
    // The board, the ball, then the world's debug view.
    bool draw(const SDL_Rect* clip) override;
    bool isHintable(int level) const override;
    void sleep() override;
    void wakeUp() override;

    // Reading rebuilds the world, the ball and the walls in their stored order. A scale of
    // zero, below zero or not a number would put every body at an invalid place: such a
    // snapshot is refused.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    b2World* world_ = nullptr; // owned; not stored
    b2Vec2 gravity_{0.0f, 0.0f}; // m/s^2; takes effect when the world is next made
    Blitable* actor_ = nullptr;  // owned; the ball's picture
    b2Body* actorBody_ = nullptr; // owned by the world; not stored
    Vector5d actorPosition_;      // the ball's centre, size (pixels) and angle
    std::vector<b2Body*> walls_;  // owned by the world, parallel to fixPositions_; not stored
    std::vector<Vector5d> fixPositions_; // one placement per wall
    Vector5d fixZone_;                   // the goal area
    double physScale_ = 100.0;           // pixels per Box2D metre
    Vector2d dragPosition_;              // pointer at the last drag step
    bool isDrag_ = false;
    bool isDone_ = false;
    bool active_ = false; // the world runs and the maze reacts

private:
    // The board, goal, walls and ball turned by delta radians about the board's centre.
    void turnBoard(double delta);
    // The ball's fade once it is in the goal.
    void fadeActor();
    // Refuses (PhysicsRangeError) stored values Box2D cannot be given: the scale, the
    // gravity, and the places and sizes of the ball, walls, goal and board.
    void checkPhysics() const;
    // The world, the ball and the walls from the stored fields.
    void rebuildPhysics();
};

} // namespace vantor
