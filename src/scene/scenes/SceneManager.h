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
};

} // namespace vantor
