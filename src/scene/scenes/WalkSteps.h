#pragma once

#include <string>

#include <SDL/SDL_video.h>

namespace vantor {

class Scene;

// How a walk from one scene to another goes.
struct WalkOptions {
    bool dim = true;      // the screen darkens before the switch and brightens after it
    bool autosave = true; // the target saves the game on arrival (when "autosave" is "true")
};

// Queues a walk as steps: on the current scene (when there is one) the dim-in, a skipped
// scene draw, the switch to `targetName` with `rect` and another skipped draw; on the
// target scene (when there is one) the autosave and the dim-out. The steps without
// dimming are left out when options.dim is off. A walk zone's click and the walk command
// both go through here, so the two transitions cannot drift apart.
void queueWalkSteps(Scene* current, const std::string& targetName, Scene* target, const SDL_Rect& rect,
                    const WalkOptions& options);

} // namespace vantor
