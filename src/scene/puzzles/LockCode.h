#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/DynamicObject.h"
#include "scene/object/Event.h"
#include "scene/puzzles/LockCodeGroup.h"

namespace vantor {

// The combination lock: symbol wheels stepped by their buttons until every wheel shows its
// target. The lock owns, moves, hit-tests and draws its wheels' pictures itself; they are
// not children of the scene.
class LockCode : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_LOCKCODE = 42;
    // The most wheels a lock has: every frame compares the wheels of a named set with one
    // another. A file that stores more is refused.
    static constexpr std::int64_t MOST_WHEELS = 256;

    // Named "undefined"; type 1; no wheels.
    LockCode();
    LockCode(const LockCode&) = delete;
    LockCode& operator=(const LockCode&) = delete;
    // Frees every wheel's pictures.
    ~LockCode() override;

    // Chooses the shown and target symbol of every wheel (the fixed ones stay) and puts
    // the shown symbol at its resting point; queued and running steps are dropped.
    void randomize();

    // --- Serializable ---
    // Steps the wheels and checks the solution, while enabled.
    bool updateState() override;
    bool setParam(const std::string& name, const std::string& value) override;
    // Only the wheels' buttons answer the mouse.
    bool isInside(int x, int y) const override;
    // The wheels (each through its mask), then the lock's own picture over them.
    bool draw(const SDL_Rect* clip) override;
    // A click on a wheel's button queues one step; steps run one after another. An open lock
    // takes no click: its wheels stay on their symbols.
    bool onLDown(int x, int y) override;
    bool start() override;
    bool stop() override;
    bool reset() override;
    // Only while a wheel is still to be set right: not once the lock is solved or on its way.
    bool isHintable(int level) const override;
    void sleep() override;
    void wakeUp() override;
    // Reports the lock solved without turning a wheel.
    bool skip() override;
    // Queues on every wrong wheel the shortest way to its target; the steps then play out.
    bool solve() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    bool isDone_ = false; // solved; set once, never cleared by the lock
    std::vector<LockCodeGroup> groupList_; // the wheels, in order

private:
    void postEvent(ObjectEvent type) const;
    // Starts the next queued step of the wheel; the counter moves one toward 0.
    void startStep(LockCodeGroup& group);
    // The symbol one step on (next) or back from `from` takes the wheel to.
    static std::int32_t stepFrom(const LockCodeGroup& group, std::int32_t from, bool next);
    // The symbol the wheel comes to rest on once its step under way and its queued steps
    // have played out, step by step as startStep takes them.
    static std::int32_t restingSymbol(const LockCodeGroup& group);
    // Every wheel shows its target, the wheels of a named set their set's targets in
    // any order.
    bool isSolved() const;
    // The same test over the symbol the function gives for each wheel (the one it shows, or
    // the one it comes to rest on).
    bool solvedWith(std::int32_t (*shows)(const LockCodeGroup&)) const;
    // A wheel without symbols cannot be shown or stepped: it is left out of play, and
    // said so in the log once per lock.
    bool isPlayable(const LockCodeGroup& group);

    bool emptyWheelLogged_ = false; // not stored
};

} // namespace vantor
