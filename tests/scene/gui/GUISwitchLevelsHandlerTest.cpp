// The GUI hook's one handler kind: it is ready once it holds a target, and attaching it
// to nothing leaves it empty.
#include "scene/gui/GUISwitchLevelsHandler.h"

#include <gtest/gtest.h>

#include "scene/object/Serializable.h"

namespace vantor {
namespace {

TEST(GUISwitchLevelsHandlerTest, AttachesToATargetAndForgetsItOnReset)
{
    GUISwitchLevelsHandler handler;
    EXPECT_EQ(handler.getTarget(), nullptr);
    // The result tells whether a target was taken: false for null, true for the object below.
    EXPECT_FALSE(handler.attach(nullptr));
    EXPECT_EQ(handler.getTarget(), nullptr);

    // Lives on the stack, so the handler may only refer to it and must not delete it.
    Serializable target("menu");
    EXPECT_TRUE(handler.attach(&target));
    EXPECT_EQ(handler.getTarget(), &target);
    EXPECT_TRUE(handler.update(20));
    EXPECT_EQ(handler.getTarget(), &target) << "an update changes nothing";

    EXPECT_TRUE(handler.reset());
    EXPECT_EQ(handler.getTarget(), nullptr);
}

TEST(GUISwitchLevelsHandlerTest, TheHookStaysInactiveWithAHandlerAttached)
{
    // One object for the whole process. The handler below is attached to a target but not passed
    // to the hook, so the hook handles these events without one.
    GUIManager& hook = GUIManager::instance();
    GUISwitchLevelsHandler handler;
    Serializable target("menu");
    handler.attach(&target);
    // Each call answers true although the hook stays inactive, so the answer does not say that an
    // event had an effect.
    for (bool answered : {hook.update(20), hook.draw(), hook.onLDown(), hook.onLUp(), hook.onRDown(), hook.onRUp(),
                          hook.onWheelUp(), hook.onWheelDown(), hook.onKeyDown(13), hook.onChar('a'),
                          hook.onKeyUp(13)})
        EXPECT_TRUE(answered);
    EXPECT_FALSE(hook.isActive());
    EXPECT_EQ(hook.handler_, nullptr) << "nothing hands a handler to the hook";
}

} // namespace
} // namespace vantor
