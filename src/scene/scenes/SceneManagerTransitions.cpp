// The scene manager's screen transitions: the dim layer under zooms and menus, and the
// closing of a zoom or fly-in screen with its view animation.
#include <algorithm>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/object/Serializable.h"
#include "scene/object/Stepper.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {

using namespace scene_types;

namespace {

// A fade never takes fewer than ten frames.
constexpr float MAX_DIM_STEP = 0.1f;
// The zoom-out under a closing zoom needs a duration; none configured means a second.
constexpr float DEFAULT_UNZOOM_TIME = 1000.0f;
// The dim layer is almost black.
constexpr float DIM_SHADE = 0.01f * 0.1f;

// Gives one frame's share of a fade as a fraction of the dim range, so a fade lasts equally long
// whatever the range is. With "dim_time" 500 and a frame time of 20 the share is 0.04, or 25
// frames; with "dim_time" 100 it would be 0.2 and is cut to 0.1.
float dimStep()
{
    const float time = getConfigFloat("dim_time", 0.0f);
    const float share = time > 0.0f ? static_cast<float>(getFrameTime()) / time : MAX_DIM_STEP;
    return std::min(share, MAX_DIM_STEP);
}

// The last step of a fade usually overshoots; clamping puts dimCoef_ exactly on the bound, which
// isDimmedIn and isDimmedOut test for.
void clampDim()
{
    SceneManager::dimCoef_ = std::max(SceneManager::dimCoef_, SceneManager::dimCoefMin_);
    SceneManager::dimCoef_ = std::min(SceneManager::dimCoef_, SceneManager::dimCoefMax_);
}

bool isSceneOrZoom(const Serializable* entry)
{
    return entry->getType() == OT_SCENE || entry->getType() == OT_ZOOM;
}

} // namespace

// Limits the range to 0..1, so -0.2 and 1.5 become 0 and 1. dimCoef_ is not moved here; the next
// step or isDimmed call does that.
void SceneManager::setDimRange(float min, float max)
{
    dimCoefMin_ = std::max(0.0f, min);
    dimCoefMax_ = std::min(1.0f, max);
    if (dimCoefMax_ <= dimCoefMin_)
        dimCoefMax_ = 0.0f;
}

// Clamps before comparing, since setDimRange may have changed the range after the last step. The
// exact float comparison works because clamping assigns the bound itself.
bool SceneManager::isDimmedIn()
{
    dimCoef_ = std::min(dimCoefMax_, dimCoef_);
    dimCoef_ = std::max(dimCoefMin_, dimCoef_);
    return dimCoef_ == dimCoefMax_;
}

bool SceneManager::isDimmedOut()
{
    dimCoef_ = std::min(dimCoefMax_, dimCoef_);
    dimCoef_ = std::max(dimCoefMin_, dimCoef_);
    return dimCoef_ == dimCoefMin_;
}

void SceneManager::dimInStep()
{
    dimCoef_ += (dimCoefMax_ - dimCoefMin_) * dimStep();
    clampDim();
    dimChanged_ = true;
}

void SceneManager::dimOutStep()
{
    dimCoef_ -= (dimCoefMax_ - dimCoefMin_) * dimStep();
    clampDim();
    dimChanged_ = true;
}

// Moves the fade by one frame, then draws it. At the lower bound nothing is drawn, so a finished
// dim-out costs no quad.
void SceneManager::updateDim(bool in)
{
    if (in)
        dimInStep();
    else
        dimOutStep();
    if (dimCoef_ > dimCoefMin_)
        drawDim();
}

void SceneManager::drawDim()
{
    // Later calls do nothing until dimDrawn_ is cleared; a second translucent quad on top would
    // darken the screen further.
    if (dimDrawn_)
        return;
    RendererBase& renderer = getRenderer();
    // Quads queued so far must be sent first, so that they end up under the dim layer and keep
    // their own render state.
    renderer.flushQuads();
    renderer.unbindTexture();
    renderer.enableDefaultBlending();
    const auto right = static_cast<float>(width_ + 1);
    const auto bottom = static_cast<float>(height_ + 1);
    const Vertex c1(-1.0f, -1.0f, 0.0f, 0.0f, DIM_SHADE, DIM_SHADE, DIM_SHADE, dimCoef_);
    const Vertex c2(right, -1.0f, 0.0f, 0.0f, DIM_SHADE, DIM_SHADE, DIM_SHADE, dimCoef_);
    const Vertex c3(right, bottom, 0.0f, 0.0f, DIM_SHADE, DIM_SHADE, DIM_SHADE, dimCoef_);
    const Vertex c4(-1.0f, bottom, 0.0f, 0.0f, DIM_SHADE, DIM_SHADE, DIM_SHADE, dimCoef_);
    renderer.drawQuad(c1, c2, c3, c4, Texture());
    renderer.flushQuads();
    dimDrawn_ = true;
}

// Returns true only when the top screen has been given its revoke step. A false result can still
// have put close-ups away.
bool SceneManager::closeZoom()
{
    int shown = 0;
    for (const Serializable* entry : scenes_)
        if (entry != nullptr && entry->isVisible()
            && (entry->getType() == OT_SCENE || entry->getType() == OT_ZOOM || entry->getType() == OT_MENU))
            ++shown;
    // A single visible screen has nothing beneath it to return to, so it stays open.
    if (shown == 1)
        return false;

    // The screen to close and the one below it; open close-ups on the way are put away.
    Serializable* first = nullptr;
    Serializable* second = nullptr;
    // Runs over a copy, so the loop stays valid even if dismissing an entry changes scenes_.
    for (Serializable* entry : std::vector<Serializable*>(scenes_)) {
        if (entry == nullptr || !entry->isVisible())
            continue;
        if (entry->getType() == OT_COLLECT) {
            entry->dismiss();
            continue;
        }
        if (first == nullptr) {
            first = entry;
        } else {
            second = entry;
            break;
        }
    }
    if (second == nullptr)
        return false;

    const Vector4d saved = getSavedView();
    auto* below = dynamic_cast<Scene*>(second);
    // The lower screen zooms back only if its view differs from the saved one. A closing menu
    // leaves that view alone.
    if (below != nullptr && isSceneOrZoom(second) && first->getType() != OT_MENU && below->getViewRect() != saved) {
        float time = getConfigFloat("unzoom_time", 0.0f);
        if (time <= 0.0f)
            time = DEFAULT_UNZOOM_TIME;
        below->clearSteps();
        below->addStep(makeViewStep(ST_ZOOM_VIEW, time, below->getViewRect(), saved, below->getName()));
    }
    // A view move still queued on the closing screen, such as one from an earlier call, ends the
    // call here, so no second flight or revoke is added.
    if (first->hasStep(ST_VIEW_MOVE))
        return false;
    clearEffectObjects();
    auto* closing = dynamic_cast<Scene*>(first);
    if (closing != nullptr && isSceneOrZoom(first) && closing->getEmergingType() == Scene::EMERGING_FLY) {
        const double d = getConfigFloat("fly_scene_decrease", 0.0f);
        const double w = saved.w_;
        const double h = saved.h_;
        const Vector2d point = closing->getEmergingPoint();
        // The flight shrinks the view by d and shifts it away from the emerging point. For a saved
        // view of 800 by 600, the point (300, 200) and d = 0.5, it ends at x = 400 + 100 * 0.5 =
        // 450 and y = 300 + 100 * 0.5 = 350, 400 wide and 300 high.
        const Vector4d end(w / 2 + (w / 2 - point.x_) * d, h / 2 + (h / 2 - point.y_) * d, w * d, h * d);
        closing->addStep(makeViewStep(ST_VIEW_MOVE, getConfigFloat("unfly_scene_time", 0.0f), saved, end, first->getName()));
        closing->setViewRect(saved);
    }
    // After the steps queued before it: a flying screen disappears when it has landed.
    first->addStep(Step(ST_REVOKE, 0));
    return true;
}

} // namespace vantor
