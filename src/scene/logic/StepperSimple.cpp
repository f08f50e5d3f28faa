// The step kinds that act in one run on the owning object's flags and life cycle, or on
// the scene manager: dimming, saving, scene switches, skipped draws, snapshots and input.

#include <cmath>
#include <cstdint>
#include <vector>

#include "scene/core/FrameRequests.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/StepperKinds.h"
#include "scene/object/Blitable.h"
#include "scene/object/Serializable.h"
#include "scene/object/Stepper.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::step_kinds {

namespace {

bool setFlagBits(Serializable* object, std::uint64_t set, std::uint64_t clear)
{
    object->setFlags(set);
    object->clearFlags(clear);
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
bool runSceneSwitch(const Step& step, bool closeAll)
{
    resetView();
    if (closeAll) {
        SceneManager::revokeAllScenes();
        Cursor::setAnimation("");
    }
    const SDL_Rect rect{rectField<Sint16>(step.argv_, 0), rectField<Sint16>(step.argv_, 1),
                        rectField<Uint16>(step.argv_, 2), rectField<Uint16>(step.argv_, 3)};
    SceneManager::showScene(step.str_, rect);
    return true;
}

// The layers drawn under or over a drawable are switched on or off; an object that has
// none is left alone.
bool switchLayers(Serializable* object, bool (Blitable::*change)())
{
    if (auto* drawable = dynamic_cast<Blitable*>(object))
        (drawable->*change)();
    return true;
}

} // namespace

bool finishAtOnce(Step& /*step*/, Serializable* /*object*/)
{
    return true;
}

bool destroy(Step& /*step*/, Serializable* object)
{
    object->setDestroy(true);
    return true;
}

bool enable(Step& /*step*/, Serializable* object)
{
    return setFlagBits(object, FLAG_ENABLED, 0);
}

bool disable(Step& /*step*/, Serializable* object)
{
    return setFlagBits(object, 0, FLAG_ENABLED);
}

bool show(Step& /*step*/, Serializable* object)
{
    return setFlagBits(object, FLAG_VISIBLE, 0);
}

bool hide(Step& /*step*/, Serializable* object)
{
    return setFlagBits(object, 0, FLAG_VISIBLE);
}

bool sensitive(Step& /*step*/, Serializable* object)
{
    return setFlagBits(object, FLAG_SENSITIVE, 0);
}

bool insensitive(Step& /*step*/, Serializable* object)
{
    return setFlagBits(object, 0, FLAG_SENSITIVE);
}

bool invoke(Step& /*step*/, Serializable* object)
{
    object->invoke();
    return true;
}

bool revoke(Step& /*step*/, Serializable* object)
{
    object->revoke();
    return true;
}

bool sleep(Step& /*step*/, Serializable* object)
{
    object->sleep();
    return true;
}

bool wakeUp(Step& /*step*/, Serializable* object)
{
    object->wakeUp();
    return true;
}

bool dimIn(Step& /*step*/, Serializable* /*object*/)
{
    if (SceneManager::isDimmedIn())
        return true;
    SceneManager::dimInStep();
    return false;
}

bool dimOut(Step& /*step*/, Serializable* /*object*/)
{
    if (SceneManager::isDimmedOut())
        return true;
    SceneManager::dimOutStep();
    return false;
}

bool autosave(Step& /*step*/, Serializable* /*object*/)
{
    saveGame();
    return true;
}

bool switchScene(Step& step, Serializable* /*object*/)
{
    return runSceneSwitch(step, true);
}

bool showScene(Step& step, Serializable* /*object*/)
{
    return runSceneSwitch(step, false);
}

bool skipSceneDraw(Step& step, Serializable* /*object*/)
{
    // The first run keeps the scenes out of this frame's picture; the next one ends it.
    if (step.var_ < 0.0f) {
        SceneManager::skipNextSceneDraw();
        step.var_ = 0.0f;
        return false;
    }
    return true;
}

bool showUnderlays(Step& /*step*/, Serializable* object)
{
    return switchLayers(object, &Blitable::showUnderlays);
}

bool hideUnderlays(Step& /*step*/, Serializable* object)
{
    return switchLayers(object, &Blitable::hideUnderlays);
}

bool showOverlays(Step& /*step*/, Serializable* object)
{
    return switchLayers(object, &Blitable::showOverlays);
}

bool hideOverlays(Step& /*step*/, Serializable* object)
{
    return switchLayers(object, &Blitable::hideOverlays);
}

// Waits until the scene str_ has been drawn alone for a snapshot, then leaves its name as
// the program-wide text. Only one request is pending at a time: a step whose scene is not
// the pending one keeps waiting (and asks again) even when the other one has been served.
bool waitSnapshot(Step& step, Serializable* /*object*/)
{
    if (step.str_.empty())
        return true; // no scene to wait for
    SceneManager::requestSnapshot(step.str_);
    if (SceneManager::getSnapshotRequest() != step.str_ || !SceneManager::isSnapshotDone())
        return false;
    SceneManager::instance().setCommonString(step.str_);
    SceneManager::clearSnapshotRequest();
    return true;
}

bool inputsOn(Step& /*step*/, Serializable* /*object*/)
{
    SceneManager::setInputsEnabled(true);
    return true;
}

bool inputsOff(Step& /*step*/, Serializable* /*object*/)
{
    SceneManager::setInputsEnabled(false);
    return true;
}

} // namespace vantor::step_kinds
