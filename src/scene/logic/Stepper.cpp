#include "scene/object/Stepper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "scene/logic/StepperKinds.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

using step_kinds::Row;

// Every kind with what runs it; a kind outside 1 to 48 finishes at once without acting. The
// path move (10) is finished at once until the spline paths are in.
constexpr Row STEP_KINDS[] = {
    {ST_DESTROY, &step_kinds::destroy, true},
    {ST_ENABLE, &step_kinds::enable, true},
    {ST_DISABLE, &step_kinds::disable, true},
    {ST_SHOW, &step_kinds::show, true},
    {ST_HIDE, &step_kinds::hide, true},
    {ST_SENSITIVE, &step_kinds::sensitive, true},
    {ST_INSENSITIVE, &step_kinds::insensitive, true},
    {ST_INVOKE, &step_kinds::invoke, true},
    {ST_REVOKE, &step_kinds::revoke, true},
    {ST_SPLINE_MOVE, &step_kinds::splineMove, true},
    {ST_MOVE_TO_RECT, &step_kinds::moveToRect, true},
    {ST_SLIDE_TO_RECT, &step_kinds::slideToRect, true},
    {ST_NOP_13, &step_kinds::finishAtOnce, false},
    {ST_FLY_TO_RECT, &step_kinds::flyToRect, true},
    {ST_NOP_15, &step_kinds::finishAtOnce, false},
    {ST_SPIN_FADE_OUT, &step_kinds::spinFadeOut, true},
    {ST_TO_INVENTORY, &step_kinds::toInventory, true},
    {ST_TO_UI, &step_kinds::toUI, true},
    {ST_FROM_UI, &step_kinds::fromUI, true},
    {ST_BLINK, &step_kinds::blink, true},
    {ST_SLEEP, &step_kinds::sleep, true},
    {ST_WAKE_UP, &step_kinds::wakeUp, true},
    {ST_SHOW_UNDERLAYS, &step_kinds::showUnderlays, true},
    {ST_HIDE_UNDERLAYS, &step_kinds::hideUnderlays, true},
    {ST_SHOW_OVERLAYS, &step_kinds::showOverlays, true},
    {ST_HIDE_OVERLAYS, &step_kinds::hideOverlays, true},
    {ST_DIM_IN, &step_kinds::dimIn, false},
    {ST_DIM_OUT, &step_kinds::dimOut, false},
    {ST_AUTOSAVE, &step_kinds::autosave, false},
    {ST_SWITCH_SCENE, &step_kinds::switchScene, false},
    {ST_SHOW_SCENE, &step_kinds::showScene, false},
    {ST_SKIP_SCENE_DRAW, &step_kinds::skipSceneDraw, false},
    {ST_MOVE_ELASTIC_FADE_IN, &step_kinds::moveElasticFadeIn, true},
    {ST_MOVE_TO_POINT, &step_kinds::moveToPoint, true},
    {ST_NOP_35, &step_kinds::finishAtOnce, false},
    {ST_WAIT_SNAPSHOT, &step_kinds::waitSnapshot, false},
    {ST_ZOOM_VIEW, &step_kinds::viewMove, false},
    {ST_NOP_38, &step_kinds::finishAtOnce, false},
    {ST_ELASTIC_PULSE, &step_kinds::elasticPulse, true},
    {ST_HINT_FROM_INVENTORY, &step_kinds::hintFromInventory, true},
    {ST_HINT_TO_RECEIVER, &step_kinds::hintToReceiver, true},
    {ST_SCALE, &step_kinds::scale, true},
    {ST_VIEW_MOVE, &step_kinds::viewMove, false},
    {ST_TELEPORT_OUT, &step_kinds::teleport, true},
    {ST_TELEPORT_IN, &step_kinds::teleport, true},
    {ST_DISTORT, &step_kinds::distort, true},
    {ST_INPUTS_ON, &step_kinds::inputsOn, false},
    {ST_INPUTS_OFF, &step_kinds::inputsOff, false},
};

constexpr std::int32_t FIRST_KIND = ST_DESTROY;
constexpr std::int32_t LAST_KIND = ST_INPUTS_OFF;

// The rows in kind order, so that a kind finds its row by index.
constexpr bool rowsInKindOrder()
{
    std::int32_t expected = FIRST_KIND;
    for (const Row& row : STEP_KINDS)
        if (row.kind != expected++)
            return false;
    return expected == LAST_KIND + 1;
}
static_assert(rowsInKindOrder(), "one row per step kind, in kind order");

bool runKind(Step& step, Serializable* object)
{
    if (step.type_ < FIRST_KIND || step.type_ > LAST_KIND)
        return true;
    const Row& row = STEP_KINDS[step.type_ - FIRST_KIND];
    if (row.needsObject && object == nullptr)
        return true;
    return row.run(step, object);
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

void Step::addRect(const SDL_Rect& rect)
{
    argv_.push_back(static_cast<float>(rect.x));
    argv_.push_back(static_cast<float>(rect.y));
    argv_.push_back(static_cast<float>(rect.w));
    argv_.push_back(static_cast<float>(rect.h));
}

bool Step::execute(Serializable* object)
{
    // In wide numbers: a delay far below 0 runs out at once instead of wrapping round.
    const std::int64_t left = static_cast<std::int64_t>(timer_) - getFrameTime();
    if (left > 0) {
        timer_ = static_cast<std::int32_t>(left);
        return false;
    }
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

template <class Archive>
void Step::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & BOOST_SERIALIZATION_NVP(type_);
    ar & BOOST_SERIALIZATION_NVP(argv_);
    ar & BOOST_SERIALIZATION_NVP(timer_);
    ar & BOOST_SERIALIZATION_NVP(str_);
    ar & BOOST_SERIALIZATION_NVP(var_);
}

template <class Archive>
void Stepper::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & BOOST_SERIALIZATION_NVP(steps_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Step)
VANTOR_INSTANTIATE_SERIALIZE(vantor::Stepper)
