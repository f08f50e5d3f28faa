#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/DynamicObject.h"
#include "scene/puzzles/PuzzleDataError.h"

namespace vantor {

// The rotating-circles puzzle: circles turned with the mouse about their centres until each
// snaps home at angle 0. The circles belong to the puzzle alone.
class PuzzleCircles : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_PUZZLECIRCLES = 37;

    // Named "undefined"; type 1; no circles, none being turned.
    PuzzleCircles();
    PuzzleCircles(const PuzzleCircles&) = delete;
    PuzzleCircles& operator=(const PuzzleCircles&) = delete;
    // Deletes the circles.
    ~PuzzleCircles() override;

    // --- not virtual ---
    // Every circle to its start angle, a stored 0 drawn at random at least twice the snap
    // tolerance away from home; every fixed flag cleared. Lists of different lengths leave
    // the circles alone (logged).
    void shuffleCircles();

    // --- Serializable ---
    // The circles' own steps (last to first), then the puzzle's.
    bool updateState() override;
    // "fixRange" (radians, read literally); every name also goes on to the base.
    bool setParam(const std::string& name, const std::string& value) override;
    // The puzzle's own area or any circle.
    bool isInside(int x, int y) const override;
    // Turns the circle held after the pointer; a pointer that leaves the puzzle lets go.
    bool update(int dt) override;
    // The circles (last to first), then the puzzle's picture over them.
    bool draw(const SDL_Rect* clip) override;
    // Lets go of the circle held: near home it snaps to 0 and is fixed. Done once every
    // circle is fixed.
    bool onLUp(int x, int y) override;
    // Takes hold of the first free circle under the point.
    bool onLDown(int x, int y) override;
    // Refused once done; otherwise takes input and shuffles.
    bool start() override;
    bool stop() override;
    // Not done again, reshuffled; whether it takes input stays as it was.
    bool reset() override;
    bool isHintable(int level) const override;
    // Reports the puzzle done; nothing changes.
    bool skip() override;
    // Every circle home and fixed, then reported done.
    bool solve() override;
    // The circles' pictures go to sleep and wake with the puzzle's.
    void sleep() override;
    void wakeUp() override;

    // Every circle has its start angle: a snapshot whose lists differ in length is refused.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    float fixRange_ = 0.0f; // radians from 0 (or 2 pi) within which a released circle snaps home
    bool isDone_ = false;   // every circle fixed
    bool active_ = false;   // takes mouse input
    std::int32_t dragIndex_ = -1; // the circle being turned; -1 for none
    Vector2d dragPosition_;       // cursor at the last drag step
    // The circles in order (owned), each with its fixed flag.
    std::vector<std::pair<DynamicObject*, bool>> circles_;
    std::vector<double> circleAngles_; // start angle per circle, radians; 0 for a random one

private:
    // The circle being turned, or null (also for an index past the list).
    DynamicObject* heldCircle() const;
    // Every circle's picture step, last to first.
    void updateCircles(int dt);
    static void postDone(const std::string& source);
};

} // namespace vantor
