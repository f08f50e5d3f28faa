#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

namespace vantor {

class Serializable;

// The kinds of step an object's step sequence can run. Any other value is a step that
// does nothing and is finished at once.
enum StepType : std::int32_t {
    ST_DESTROY = 1,
    ST_ENABLE = 2,
    ST_DISABLE = 3,
    ST_SHOW = 4,
    ST_HIDE = 5,
    ST_SENSITIVE = 6,
    ST_INSENSITIVE = 7,
    ST_INVOKE = 8,
    ST_REVOKE = 9,
    ST_SPLINE_MOVE = 10,
    ST_MOVE_TO_RECT = 11,
    ST_SLIDE_TO_RECT = 12,
    ST_NOP_13 = 13,
    ST_FLY_TO_RECT = 14,
    ST_NOP_15 = 15,
    ST_SPIN_FADE_OUT = 16,
    ST_TO_INVENTORY = 17,
    ST_TO_UI = 18,
    ST_FROM_UI = 19,
    ST_BLINK = 20,
    ST_SLEEP = 21,
    ST_WAKE_UP = 22,
    ST_SHOW_UNDERLAYS = 23,
    ST_HIDE_UNDERLAYS = 24,
    ST_SHOW_OVERLAYS = 25,
    ST_HIDE_OVERLAYS = 26,
    ST_DIM_IN = 27,
    ST_DIM_OUT = 28,
    ST_AUTOSAVE = 29,
    ST_SWITCH_SCENE = 30,
    ST_SHOW_SCENE = 31,
    ST_SKIP_SCENE_DRAW = 32,
    ST_MOVE_ELASTIC_FADE_IN = 33,
    ST_MOVE_TO_POINT = 34,
    ST_NOP_35 = 35,
    ST_WAIT_SNAPSHOT = 36,
    ST_ZOOM_VIEW = 37,
    ST_NOP_38 = 38,
    ST_ELASTIC_PULSE = 39,
    ST_HINT_FROM_INVENTORY = 40,
    ST_HINT_TO_RECEIVER = 41,
    ST_SCALE = 42,
    ST_VIEW_MOVE = 43,
    ST_TELEPORT_OUT = 44,
    ST_TELEPORT_IN = 45,
    ST_DISTORT = 46,
    ST_INPUTS_ON = 47,
    ST_INPUTS_OFF = 48,
};

// One queued step of an object's step sequence: an elementary action of some kind with its
// arguments, acting once its delay has run out. A step holds no pointer to its object; the
// object is passed in each time the step runs, so steps copy and persist as plain records.
class Step {
public:
    // As the archive reader starts a step: kind and delay come from the stored data.
    Step() = default;
    Step(std::int32_t type, std::int32_t delay);
    Step(std::int32_t type, std::vector<float> argv, std::int32_t delay);
    virtual ~Step() = default;
    Step(const Step&) = default;
    Step& operator=(const Step&) = default;

    // Appends an argument; a NaN is left out.
    void addArg(float value);
    // Appends a screen rectangle as four arguments: x, y, w, h.
    void addRect(const SDL_Rect& rect);
    void setStr(std::string str) { str_ = std::move(str); }
    std::int32_t getType() const { return type_; }

    // Counts the delay down by the frame's length and, once it has run out, acts on the
    // object. True when the step is finished.
    bool execute(Serializable* object);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::int32_t type_ = 0;
    std::vector<float> argv_;
    std::int32_t timer_ = 0; // ms left before the step acts
    std::string str_;
    float var_ = -1.0f; // scratch state of a running step; -1: not started yet
};

// An object's queue of steps; index 0 is the front, and only the front step counts down.
class Stepper {
public:
    Stepper() = default;
    virtual ~Stepper() = default;
    Stepper(const Stepper&) = default;
    Stepper& operator=(const Stepper&) = default;

    // Runs the front step on the object and drops it while it reports finished, so one
    // frame may finish several steps. True when the queue is empty afterwards.
    bool update(Serializable* object);
    // Empties the queue, also while one of its steps is running.
    void clear();
    // Erases every step of that kind; the others keep their order. Safe while the front
    // step runs: when that one goes, the run leaves it out.
    void removeSteps(std::int32_t kind);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::vector<Step> steps_;

private:
    // Counts clear() calls, so that update can tell a queue emptied (and perhaps refilled)
    // by the running step's own action from one it still owns the front of.
    std::uint64_t clears_ = 0;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Step, 0)
BOOST_CLASS_VERSION(vantor::Stepper, 0)
