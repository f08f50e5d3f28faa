#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include "scene/object/Serializable.h"

namespace vantor {

// How a timer draws its delays; the numbers are stored in snapshots.
enum TimerDistribution : std::int32_t {
    TIMER_DISTRIBUTION_UNIFORM = 0,
    TIMER_DISTRIBUTION_NORMAL = 1,
};

// Reseeds the one random generator that every timer draws its delays from. The engine seeds
// it once per process; tests reseed it to get repeatable delays.
void seedTimerRandom(std::uint32_t seed);

// An invisible scene object that posts event kind 1 after a delay, again and again up to a
// number of repeats. The delay is fixed, or drawn uniformly or normally around a mean; the
// mean may follow the difficulty's auto-hint time. It only counts while visible: start
// shows it, stop hides it and keeps the time left.
class TimerObject : public virtual Serializable {
public:
    // Named "undefined", as timers read from a snapshot start.
    TimerObject();
    explicit TimerObject(const std::string& name);
    TimerObject(const TimerObject&) = default;
    TimerObject& operator=(const TimerObject&) = default;

    ~TimerObject() override;
    // Fires when the time left has fallen below 0 and repeats remain.
    bool updateState() override;
    void onEvent(Event event) override;
    // "varDelay", "meanDelay" ("difficulty" or ms), "maxRepeats", "curRepeats", "curTimer",
    // "ranDist" ("normal" or uniform), then the root's properties; true.
    bool setParam(const std::string& name, const std::string& value) override;
    // Hidden: false, the time stands still.
    bool update(int dt) override;
    bool start() override;
    bool stop() override;
    bool reset() override;

    // Draws the next delay into curDelay_ and restarts the countdown from it.
    void nextDelay();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    float meanDelay_ = 0.0f;         // ms
    float varDelay_ = 0.0f;          // ms; below 1 the delay is fixed
    std::int32_t curDelay_ = -1;     // ms; negative until a delay is drawn
    std::int32_t curTimer_ = 0;      // ms left; fires below 0
    std::int32_t maxRepeats_ = -1;   // negative: without end; 0: never
    std::int32_t curRepeats_ = 0;
    bool isDifficultyMeanDelay_ = false;
    TimerDistribution ranDist_ = TIMER_DISTRIBUTION_UNIFORM;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::TimerObject, 0)
