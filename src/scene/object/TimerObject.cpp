#include "scene/object/TimerObject.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <random>

#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor {
namespace {

// The one generator behind every timer's random delay. Seeded once, from the random
// device and the clock, so timers started within the same second still differ.
std::mt19937& timerRandom()
{
    static std::mt19937 generator = [] {
        std::random_device device;
        const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        std::seed_seq seed{device(), device(), static_cast<std::uint32_t>(ticks),
                           static_cast<std::uint32_t>(ticks >> 32)};
        return std::mt19937(seed);
    }();
    return generator;
}

// The auto-hint time of each difficulty, easy to impossible, serves as the mean delay of
// timers that follow the difficulty.
constexpr std::array<const char*, 5> AUTOHINT_TIME_KEYS = {
    "autohint_time_easy", "autohint_time_medium", "autohint_time_hard", "autohint_time_nightmare",
    "autohint_time_impossible",
};

} // namespace

void seedTimerRandom(std::uint32_t seed)
{
    timerRandom().seed(seed);
}

TimerObject::TimerObject() : Serializable(std::string("undefined")) {}

TimerObject::TimerObject(const std::string& name) : Serializable(name) {}

TimerObject::~TimerObject() = default;

bool TimerObject::updateState()
{
    if (!isVisible())
        return false;
    const bool exhausted = maxRepeats_ == 0 || (maxRepeats_ > 0 && curRepeats_ >= maxRepeats_);
    const bool noDifficultyDelay = isDifficultyMeanDelay_ && meanDelay_ == 0.0f;
    if (!exhausted && !noDifficultyDelay && curTimer_ < 0) {
        postObjectEvent(Event(getName(), ObjectEvent::LDownDefault, 0, "", "", ""));
        // An endless timer keeps counting: the count stops at the largest, without wrapping.
        if (curRepeats_ < std::numeric_limits<std::int32_t>::max())
            ++curRepeats_;
        nextDelay();
    }
    return Serializable::updateState();
}

void TimerObject::onEvent(Event /*event*/) {}

bool TimerObject::setParam(const std::string& name, const std::string& value)
{
    if (name == "varDelay") {
        varDelay_ = parseFloat(value, varDelay_);
    } else if (name == "meanDelay") {
        if (value == "difficulty")
            isDifficultyMeanDelay_ = true;
        else
            meanDelay_ = parseFloat(value, meanDelay_);
    } else if (name == "maxRepeats") {
        maxRepeats_ = parseInt(value, maxRepeats_);
    } else if (name == "curRepeats") {
        curRepeats_ = parseInt(value, curRepeats_);
    } else if (name == "curTimer") {
        curTimer_ = parseInt(value, curTimer_);
        if (curDelay_ <= 0)
            curDelay_ = curTimer_;
    } else if (name == "ranDist") {
        ranDist_ = value == "normal" ? TIMER_DISTRIBUTION_NORMAL : TIMER_DISTRIBUTION_UNIFORM;
    }
    Serializable::setParam(name, value);
    return true;
}

bool TimerObject::update(int dt)
{
    if (!isVisible())
        return false;
    // A spent timer goes on counting down while it shows: it stops at the lowest, without
    // wrapping round to a time left.
    if (curDelay_ >= 0 && meanDelay_ > 0.0f)
        curTimer_ = doubleToInt(static_cast<double>(curTimer_) - dt);
    return Serializable::update(dt);
}

bool TimerObject::start()
{
    setFlags(FLAG_VISIBLE);
    if (curDelay_ <= 0)
        nextDelay();
    return Serializable::start();
}

bool TimerObject::stop()
{
    clearFlags(FLAG_VISIBLE);
    return Serializable::stop();
}

bool TimerObject::reset()
{
    curRepeats_ = 0;
    nextDelay();
    return Serializable::reset();
}

void TimerObject::nextDelay()
{
    if (isDifficultyMeanDelay_) {
        const int difficulty = getDifficulty();
        if (difficulty >= 0 && difficulty < static_cast<int>(AUTOHINT_TIME_KEYS.size()))
            meanDelay_ = static_cast<float>(getConfigInt(AUTOHINT_TIME_KEYS[difficulty], 0));
    }
    // A spread below 1 ms (or one that is not a number) gives a fixed delay, which keeps its
    // sign: a negative mean leaves the timer idle.
    if (!(varDelay_ >= 1.0f)) {
        curDelay_ = doubleToInt(meanDelay_);
        curTimer_ = curDelay_;
        return;
    }
    if (ranDist_ == TIMER_DISTRIBUTION_NORMAL) {
        varDelay_ = std::max(varDelay_, 0.0f);
        std::normal_distribution<double> normal(meanDelay_, varDelay_);
        curDelay_ = doubleToInt(normal(timerRandom()));
    } else {
        varDelay_ = std::max(varDelay_, 0.0f);
        const std::int32_t lo = doubleToInt(std::max(0.0f, meanDelay_ - varDelay_ / 2.0f));
        const std::int32_t hi = doubleToInt(std::max(0.0f, meanDelay_ + varDelay_ / 2.0f));
        std::uniform_int_distribution<std::int32_t> uniform(lo, hi);
        curDelay_ = uniform(timerRandom());
    }
    curDelay_ = std::max(curDelay_, 0);
    curTimer_ = curDelay_;
}

template <class Archive>
void TimerObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar & BOOST_SERIALIZATION_NVP(meanDelay_);
    ar & BOOST_SERIALIZATION_NVP(varDelay_);
    ar & BOOST_SERIALIZATION_NVP(curDelay_);
    ar & BOOST_SERIALIZATION_NVP(curTimer_);
    ar & BOOST_SERIALIZATION_NVP(curRepeats_);
    ar & BOOST_SERIALIZATION_NVP(maxRepeats_);
    ar & BOOST_SERIALIZATION_NVP(ranDist_);
    ar & BOOST_SERIALIZATION_NVP(isDifficultyMeanDelay_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::TimerObject)
