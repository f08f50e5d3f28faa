#pragma once

#include "scene/base/InstalledView.h"

namespace vantor {

// What an object asks of the scene manager, which sits above the objects: the scene manager
// installs its view when the program starts. Without one the screen is 1024 wide, no frame
// has passed, effects are drawn and no hidden-object list is open, as at the scene
// manager's start.
class SceneView : public InstalledView<SceneView> {
public:
    virtual ~SceneView() = default;

    // The logical screen's width.
    virtual int screenWidth() const { return 1024; }
    // The current frame's length, ms.
    virtual int frameTime() const { return 0; }
    // Whether particle effects are drawn (the player's option).
    virtual bool effectsEnabled() const { return true; }
    // Whether a hidden-object list stands in the panel's place.
    virtual bool hiddenListOpen() const { return false; }
};

} // namespace vantor
