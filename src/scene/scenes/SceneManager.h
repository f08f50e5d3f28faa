#pragma once

namespace vantor {

// The length of the current frame in milliseconds, set once per frame at the
// start of the scene manager's update and read by everything that advances with
// time (motions, steps, timers, buttons).
int getFrameTime();
void setFrameTime(int dt);

// Owner of the running level's screens. Its state is class-wide: every object
// of the class shares it.
class SceneManager {
public:
    // The logical screen size in pixels.
    static int getWidth() { return width_; }
    static int getHeight() { return height_; }

    static inline int width_ = 1024;
    static inline int height_ = 768;
    // Whether particle effects are drawn (the effects switch of the options).
    static bool isEffectsEnabled() { return effectsEnabled_; }
    static void setEffectsEnabled(bool enabled) { effectsEnabled_ = enabled; }
    static inline bool effectsEnabled_ = true;

    // Whether a hidden-object list is active: collectable items then keep the cursor as it
    // is when the pointer enters them.
    static bool isHiddenActive() { return hiddenActive_; }
    static inline bool hiddenActive_ = false;
};

} // namespace vantor
