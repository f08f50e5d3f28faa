#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

int frameTime_ = 0; // ms

} // namespace

int getFrameTime()
{
    return frameTime_;
}

void setFrameTime(int dt)
{
    frameTime_ = dt;
}

} // namespace vantor
