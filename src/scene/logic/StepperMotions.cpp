// The step kinds that act over several frames on the owning object's motion, size,
// opacity and drawing effect, and on a scene's view.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "scene/logic/Stepper.h"
#include "scene/logic/StepperKinds.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::step_kinds {

namespace {

Vector4d viewArgs(const std::vector<float>& argv, std::size_t first)
{
    return Vector4d(argv[first], argv[first + 1], argv[first + 2], argv[first + 3]);
}

} // namespace

// A scene's view moving from one rectangle to another over the step's time: the zoom into
// or out of a scene (37, whose end view is kept inside the whole screen) and the fly of a
// screen from or to a point (43). Finished when the end view is reached.
bool viewMove(Step& step, Serializable* object)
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

} // namespace vantor::step_kinds
