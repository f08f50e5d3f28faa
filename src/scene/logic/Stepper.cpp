#include "scene/logic/Stepper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "scene/object/Serializable.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

// Kinds that set or clear flag bits of the owning object, and nothing else.
struct FlagKind {
    std::int32_t kind;
    std::uint64_t set;
    std::uint64_t clear;
};

constexpr FlagKind flagKinds[] = {
    {ST_ENABLE, FLAG_ENABLED, 0},   {ST_DISABLE, 0, FLAG_ENABLED},       {ST_SHOW, FLAG_VISIBLE, 0},
    {ST_HIDE, 0, FLAG_VISIBLE},     {ST_SENSITIVE, FLAG_SENSITIVE, 0}, {ST_INSENSITIVE, 0, FLAG_SENSITIVE},
};

// The kinds that act on the owning object alone; they finish at once, and do nothing
// without an object. The motion, hand-over, dimming, scene and snapshot kinds come with
// the subsystems they drive; until then they finish at once without acting.
bool runKind(const Step& step, Serializable* object)
{
    if (object == nullptr)
        return true;
    for (const FlagKind& flagKind : flagKinds) {
        if (flagKind.kind == step.type_) {
            object->setFlags(flagKind.set);
            object->clearFlags(flagKind.clear);
            return true;
        }
    }
    switch (step.type_) {
    case ST_DESTROY: object->setDestroy(true); break;
    case ST_INVOKE: object->invoke(); break;
    case ST_REVOKE: object->revoke(); break;
    case ST_SLEEP: object->sleep(); break;
    case ST_WAKE_UP: object->wakeUp(); break;
    default: break;
    }
    return true;
}

} // namespace

Step::Step(std::int32_t type, std::int32_t delay) : type_(type), timer_(delay) {}

Step::Step(std::int32_t type, std::vector<float> argv, std::int32_t delay)
    : type_(type), argv_(std::move(argv)), timer_(delay)
{
}

void Step::addArg(float value)
{
    if (!std::isnan(value))
        argv_.push_back(value);
}

bool Step::execute(Serializable* object)
{
    timer_ -= getFrameTime();
    if (timer_ > 0)
        return false;
    timer_ = 0;
    return runKind(*this, object);
}

bool Stepper::update(Serializable* object)
{
    if (steps_.empty())
        return true;
    while (!steps_.empty()) {
        // The front step runs out of the queue: its action may add steps to this same
        // queue (a scene queues its zoom when invoked) or clear it, and either would pull
        // the step out from under itself. Its place keeps its kind meanwhile, so hasStep
        // and isCurrentStep still see it.
        Step running = std::move(steps_.front());
        steps_.front().type_ = running.type_;
        const std::uint64_t clearsBefore = clears_;
        const bool finished = running.execute(object);
        if (clears_ != clearsBefore || steps_.empty())
            continue; // the queue was emptied while the step ran; the step went with it
        if (!finished) {
            steps_.front() = std::move(running);
            break;
        }
        steps_.erase(steps_.begin());
    }
    return steps_.empty();
}

void Stepper::clear()
{
    steps_.clear();
    ++clears_;
}

void Stepper::removeSteps(std::int32_t kind)
{
    if (steps_.empty())
        return;
    // The front may be the step update is running: taking it away counts as a clear, so
    // the run does not put the finished or waiting step back over its successor.
    if (steps_.front().type_ == kind)
        ++clears_;
    steps_.erase(std::remove_if(steps_.begin(), steps_.end(), [kind](const Step& step) { return step.type_ == kind; }),
                 steps_.end());
}

} // namespace vantor
