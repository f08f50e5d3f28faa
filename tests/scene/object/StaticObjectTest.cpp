/*
 * Checks that a StaticObject acts as inert scenery: it starts out visible, none of the tested
 * points hits it, pointer calls are answered with true, and hint text and cursor do not stick.
 * Each test builds its own objects, so none depends on another. The pointer test also reads the
 * shared ObjectManager bus, and therefore empties it before each call.
 */
#include "scene/object/StaticObject.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "scene/logic/ObjectManager.h"

namespace vantor {
namespace {

TEST(StaticObjectTest, NewObjectIsVisibleButNeitherEnabledNorSensitive)
{
    const StaticObject loaded;
    EXPECT_EQ(loaded.getName(), "undefined");
    EXPECT_EQ(loaded.getFlags(), 0x3u);
    EXPECT_EQ(loaded.getType(), 0);

    const StaticObject named("backdrop");
    EXPECT_EQ(named.getName(), "backdrop");
    EXPECT_EQ(named.getFlags(), 0x3u);
}

TEST(StaticObjectTest, NoPointIsInsideEvenWhenTheObjectAnswersTheMouse)
{
    StaticObject backdrop("backdrop");
    backdrop.setRect({0, 0, 100, 50});
    backdrop.show(); // sensitive and visible: still never hit
    backdrop.enable();
    // With this rectangle an ordinary bounds test would accept at least {50, 25}; the corner and
    // outside points cover the border cases too.
    const int points[][2] = {{50, 25}, {1, 1}, {0, 0}, {99, 49}, {-5, 10}, {500, 500}};
    for (const auto& p : points)
        EXPECT_FALSE(backdrop.isInside(p[0], p[1])) << p[0] << "," << p[1];
}

TEST(StaticObjectTest, EveryPointerOperationAnswersHandledAndChangesNothing)
{
    using Call = std::function<bool(Serializable&)>;
    const std::pair<const char*, Call> calls[] = {
        {"onMouseMove", [](Serializable& o) { return o.onMouseMove(5, 5); }},
        {"onDrag", [](Serializable& o) { return o.onDrag(5, 5); }},
        {"onDragStart", [](Serializable& o) { return o.onDragStart(5, 5); }},
        {"onLUp", [](Serializable& o) { return o.onLUp(5, 5); }},
        {"onRUp", [](Serializable& o) { return o.onRUp(5, 5); }},
        {"inputHookA", [](Serializable& o) { return o.inputHookA(5, 5); }},
        {"onLDown", [](Serializable& o) { return o.onLDown(5, 5); }},
        {"onRDown", [](Serializable& o) { return o.onRDown(5, 5); }},
        {"inputHookB", [](Serializable& o) { return o.inputHookB(5, 5); }},
        {"inputHookC", [](Serializable& o) { return o.inputHookC(3); }},
        {"inputHookD", [](Serializable& o) { return o.inputHookD(3); }},
        {"onMouseOver", [](Serializable& o) { return o.onMouseOver(); }},
        {"onMouseOut", [](Serializable& o) { return o.onMouseOut(); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        // Bus and object are renewed for each call, so an event or flag left by one operation
        // cannot be blamed on the next.
        ObjectManager::clear();
        StaticObject backdrop("backdrop");
        backdrop.setRect({0, 0, 10, 10});
        // The attribute string catches changes to whatever the object writes out; flags, entered
        // and dragged are checked separately below.
        const std::string before = backdrop.getXmlAttributes();
        EXPECT_TRUE(call(backdrop));
        EXPECT_EQ(backdrop.getXmlAttributes(), before);
        EXPECT_EQ(backdrop.getFlags(), 0x3u);
        EXPECT_FALSE(backdrop.isEntered());
        EXPECT_FALSE(backdrop.isDragged());
        EXPECT_TRUE(ObjectManager::getBus().empty());
    }
}

TEST(StaticObjectTest, HasNoHintOrCursorOfItsOwn)
{
    StaticObject backdrop("backdrop");
    Serializable& root = backdrop;
    // Real text goes in first, so the empty results show that the values are dropped and not
    // merely unset.
    root.setHintText("nothing here");
    root.setCursorAnimation("hand");
    EXPECT_EQ(root.getHintText(), "");
    EXPECT_EQ(root.getCursorAnimation(), "");
    EXPECT_TRUE(backdrop.beforeDraw());
}

} // namespace
} // namespace vantor
