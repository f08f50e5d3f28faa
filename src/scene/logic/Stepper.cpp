#include "scene/logic/Stepper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "scene/core/ArchiveTypes.h"
#include "scene/core/FrameRequests.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Cursor.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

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

Vector4d viewArgs(const std::vector<float>& argv, std::size_t first)
{
    return Vector4d(argv[first], argv[first + 1], argv[first + 2], argv[first + 3]);
}

// A scene's view moving from one rectangle to another over the step's time: the zoom into
// or out of a scene (37, whose end view is kept inside the whole screen) and the fly of a
// screen from or to a point (43). Finished when the end view is reached.
bool runViewMove(Step& step, Serializable* object)
{
    Scene* scene = SceneManager::getScene(step.str_);
    if (scene == nullptr || scene != object || step.argv_.size() != 9)
        return true;
    const float time = step.argv_[0];
    const Vector4d start = viewArgs(step.argv_, 1);
    Vector4d end = viewArgs(step.argv_, 5);
    if (end.w_ == 0.0 || end.h_ == 0.0)
        return true;
    if (step.var_ < 0.0f) {
        step.var_ = 1.0f;
        if (step.type_ == ST_VIEW_MOVE) {
            scene->setViewRect(start);
        } else {
            const Vector4d saved = getSavedView();
            end.w_ = std::min(end.w_, saved.w_);
            end.h_ = std::min(end.h_, saved.h_);
            if (end.x_ + end.w_ / 2 > saved.w_)
                end.x_ = saved.w_ - end.w_ / 2;
            if (end.y_ + end.h_ / 2 > saved.h_)
                end.y_ = saved.h_ - end.h_ / 2;
            if (end.x_ - end.w_ / 2 < 0)
                end.x_ = end.w_ / 2;
            if (end.y_ - end.h_ / 2 < 0)
                end.y_ = end.h_ / 2;
            step.argv_[5] = static_cast<float>(end.x_);
            step.argv_[6] = static_cast<float>(end.y_);
            step.argv_[7] = static_cast<float>(end.w_);
            step.argv_[8] = static_cast<float>(end.h_);
        }
    }
    if (time <= 0.0f) {
        scene->setViewRect(end);
        return true;
    }
    step.var_ -= static_cast<float>(getFrameTime()) / time;
    if (step.var_ > 0.0f) {
        const double t = 1.0 - step.var_;
        scene->setViewRect(Vector4d(start.x_ + (end.x_ - start.x_) * t, start.y_ + (end.y_ - start.y_) * t,
                                    start.w_ + (end.w_ - start.w_) * t, start.h_ + (end.h_ - start.h_) * t));
        return false;
    }
    scene->setViewRect(end);
    return true;
}

// A stored coordinate as the 16-bit field of a screen rectangle: truncated, then wrapped
// as the narrow field wraps (a value outside any integer becomes 0).
template <class Field>
Field rectField(const std::vector<float>& argv, std::size_t index)
{
    if (index >= argv.size() || !std::isfinite(argv[index]) || std::fabs(argv[index]) >= 2147483648.0f)
        return 0;
    return static_cast<Field>(static_cast<std::int32_t>(argv[index]));
}

// The walking scene switches (30 closes every screen first, 31 does not): the view is
// reset and the scene str_ is shown with the rectangle of the four arguments (missing
// ones read 0). Finished at once, whether or not the scene exists.
bool runSceneSwitch(const Step& step)
{
    resetView();
    if (step.type_ == ST_SWITCH_SCENE) {
        SceneManager::revokeAllScenes();
        Cursor::setAnimation("");
    }
    const SDL_Rect rect{rectField<Sint16>(step.argv_, 0), rectField<Sint16>(step.argv_, 1),
                        rectField<Uint16>(step.argv_, 2), rectField<Uint16>(step.argv_, 3)};
    SceneManager::showScene(step.str_, rect);
    return true;
}

// Sends an item into the inventory panel: its drag type becomes "to inventory"; without
// arguments the panel slides in for it. Finished whatever the answer; anything but an item
// is left alone.
void toInventory(const Step& step, Serializable* object)
{
    const std::int32_t type = object->getType();
    if (type != scene_types::OT_COLLECTOBJECT && type != scene_types::OT_COLLECTGROUP)
        return;
    auto* item = dynamic_cast<CollectObject*>(object);
    if (item == nullptr)
        return;
    item->setDragType(scene_types::DRAG_TO_INVENTORY);
    item->moveToInventory(step.argv_.empty());
}

// The kinds that act on the owning object alone finish at once and do nothing without
// an object; the dimming, view and skipped-draw kinds run over several frames. The motion,
// the other hand-over and snapshot kinds come with the subsystems they drive; until then
// they finish at once without acting.
bool runKind(Step& step, Serializable* object)
{
    switch (step.type_) {
    case ST_AUTOSAVE: saveGame(); return true;
    case ST_SWITCH_SCENE:
    case ST_SHOW_SCENE: return runSceneSwitch(step);
    case ST_SKIP_SCENE_DRAW:
        // The first run keeps the scenes out of this frame's picture; the next one ends it.
        if (step.var_ < 0.0f) {
            SceneManager::skipNextSceneDraw();
            step.var_ = 0.0f;
            return false;
        }
        return true;
    case ST_DIM_IN:
        if (SceneManager::isDimmedIn())
            return true;
        SceneManager::dimInStep();
        return false;
    case ST_DIM_OUT:
        if (SceneManager::isDimmedOut())
            return true;
        SceneManager::dimOutStep();
        return false;
    case ST_ZOOM_VIEW:
    case ST_VIEW_MOVE: return runViewMove(step, object);
    default: break;
    }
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
    case ST_TO_INVENTORY: toInventory(step, object); break;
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

void Step::addRect(const SDL_Rect& rect)
{
    argv_.push_back(static_cast<float>(rect.x));
    argv_.push_back(static_cast<float>(rect.y));
    argv_.push_back(static_cast<float>(rect.w));
    argv_.push_back(static_cast<float>(rect.h));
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
