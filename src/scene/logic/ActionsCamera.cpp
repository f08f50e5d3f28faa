// Command bodies that move the view of the visible scene: zooming into a rectangle and
// back to the full view, animated by a view step in the scene's own step sequence.
#include "scene/logic/ActionsCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/Action.h"
#include "scene/object/Stepper.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::commands {

namespace {

// One coordinate of a stored rectangle in screen form: whole pixels within the 16-bit range
// of the rectangle record; a NaN counts as 0.
template <class T>
T screenCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    return static_cast<T>(std::clamp(std::trunc(value), low, high));
}

SDL_Rect screenRect(const VT_Rect& rect)
{
    return SDL_Rect{screenCoordinate<Sint16>(rect.x), screenCoordinate<Sint16>(rect.y), screenCoordinate<Uint16>(rect.w),
                    screenCoordinate<Uint16>(rect.h)};
}

// The common body: toSavedView moves back to the saved view, else to the action's rectangle.
bool moveCamera(Action& action, bool toSavedView)
{
    // Every way out clears the marker: a move that ended without its scene (or never
    // started) must not leave a reset action believing it is still under way.
    const auto finish = [&action] {
        action.params_.clear();
        return true;
    };
    const SDL_Rect target = screenRect(action.rect_);
    if (!toSavedView && (target.w == 0 || target.h == 0))
        return finish();
    Scene* scene = SceneManager::getCurrentScene(true);
    if (scene == nullptr)
        return finish();

    const float duration =
        parseFloat(action.value_, getConfigFloat(toSavedView ? "unzoom_time" : "zoom_time", 0.0f));
    if (duration <= 0.0f) {
        if (toSavedView)
            scene->setViewRect(getSavedView());
        else
            scene->setViewRectFromSDL(target);
        scene->removeSteps(ST_ZOOM_VIEW);
        return finish();
    }

    if (action.params_.empty()) {
        const Vector4d end = toSavedView ? getSavedView() : Vector4d::fromRect(target);
        // The step names the first open screen, menus included: over a menu it moves nothing.
        const Scene* front = SceneManager::getCurrentScene(false);
        const Step step = makeViewStep(ST_ZOOM_VIEW, duration, scene->getViewRect(), end,
                                       front != nullptr ? front->getName() : std::string());
        scene->removeSteps(ST_ZOOM_VIEW);
        scene->addStep(step);
        action.params_.push_back(0.0f);
        return false;
    }
    // Only the kind of the front step is looked at: a later camera command that replaced
    // this one's step keeps this one waiting until its own step is over.
    if (!scene->isCurrentStep(ST_ZOOM_VIEW))
        return finish();
    return false;
}

} // namespace

bool funcCameraZoom(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    return moveCamera(action, false);
}

bool funcCameraUnzoom(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    return moveCamera(action, true);
}

bool funcCameraReset(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    resetView();
    return true;
}

bool funcCameraMove(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    return true;
}

} // namespace vantor::commands
