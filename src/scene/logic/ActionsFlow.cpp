// Command bodies that steer a rule's flow: waiting.
#include "scene/logic/Action.h"

#include "scene/object/TextHelpers.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

bool Action::funcWait(const std::string& /*source*/, const std::string& /*module*/)
{
    // The length is read whenever the count starts, so a reset action reads it afresh.
    if (timer_ == 0)
        wait_ = parseInt(value_, 0);
    timer_ += getFrameTime();
    if (timer_ < wait_)
        return false;
    timer_ = 0;
    wait_ = 0;
    return true;
}

} // namespace vantor
