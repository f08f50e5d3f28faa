/*
 * Builds a scene change out of queued steps instead of carrying it out: the scene being left gets
 * everything up to the switch, the scene being entered what follows it.
 */
#include "scene/scenes/WalkSteps.h"

#include "scene/base/Configuration.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/Scene.h"

namespace vantor {

void queueWalkSteps(Scene* current, const std::string& targetName, Scene* target, const SDL_Rect& rect,
                    const WalkOptions& options)
{
    if (current != nullptr) {
        if (options.dim) {
            current->addStep(Step(ST_DIM_IN, 0));
            current->addStep(Step(ST_SKIP_SCENE_DRAW, 0));
        }
        // The switch carries the target's name, not its pointer, so it is queued even when target
        // is null.
        Step change(ST_SWITCH_SCENE, 0);
        change.setStr(targetName);
        change.addRect(rect);
        current->addStep(change);
        if (options.dim)
            current->addStep(Step(ST_SKIP_SCENE_DRAW, 0));
    }
    if (target == nullptr)
        return;
    // A missing "autosave" setting reads as the empty text: no save.
    if (options.autosave && getConfigString("autosave", "true") == "true")
        target->addStep(Step(ST_AUTOSAVE, 0));
    if (options.dim)
        target->addStep(Step(ST_DIM_OUT, 0));
}

} // namespace vantor
