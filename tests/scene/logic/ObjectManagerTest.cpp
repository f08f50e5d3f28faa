#include "scene/logic/ObjectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

Event makeEvent(std::string source, int type, int typeMod, std::string dst, std::string value,
                std::string module = "hall")
{
    return Event(std::move(source), static_cast<ObjectEvent>(type), typeMod, std::move(dst), std::move(module),
                 std::move(value));
}

std::vector<std::string> queuedValues()
{
    std::vector<std::string> values;
    for (const Event& event : ObjectManager::getBus())
        values.push_back(event.source_ + "=" + event.value_);
    return values;
}

class EventBus : public ::testing::Test {
protected:
    void SetUp() override { ObjectManager::clear(); }
    void TearDown() override { ObjectManager::clear(); }
};

TEST_F(EventBus, AnEqualEventTakesTheNewValueAndIdInThePlaceOfTheFirst)
{
    EXPECT_TRUE(ObjectManager::postEvent(makeEvent("door", 7, 0, "", "a")));
    EXPECT_TRUE(ObjectManager::postEvent(makeEvent("lamp", 7, 0, "", "x")));
    ObjectManager::postEvent(makeEvent("door", 7, 0, "", "b"));
    const Event last = makeEvent("door", 7, 0, "", "c");
    EXPECT_TRUE(ObjectManager::postEvent(last));

    EXPECT_EQ(queuedValues(), (std::vector<std::string>{"door=c", "lamp=x"}));
    EXPECT_EQ(ObjectManager::getBus().front().id_, last.id_);
}

TEST_F(EventBus, AnEqualEventWithTheSameValueChangesNothing)
{
    const Event first = makeEvent("door", 7, 0, "", "a");
    ObjectManager::postEvent(first);
    EXPECT_TRUE(ObjectManager::postEvent(makeEvent("door", 7, 0, "", "a")));
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    EXPECT_EQ(ObjectManager::getBus().front().id_, first.id_);
}

TEST_F(EventBus, EventsThatDifferInAnyComparedFieldQueueInPostingOrder)
{
    const Event events[] = {
        makeEvent("door", 7, 0, "", "v"),
        makeEvent("Door", 7, 0, "", "v"),
        makeEvent("door", 13, 0, "", "v"),
        makeEvent("door", 7, 1, "", "v"),
        makeEvent("door", 7, 0, "key", "v"),
        makeEvent("door", 7, 0, "", "v", "cellar"),
    };
    for (const Event& event : events)
        EXPECT_TRUE(ObjectManager::postEvent(event));

    const auto& bus = ObjectManager::getBus();
    ASSERT_EQ(bus.size(), std::size(events));
    for (std::size_t i = 0; i < bus.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bus[i].id_, events[i].id_);
    }
}

TEST_F(EventBus, ClearEmptiesTheQueue)
{
    ObjectManager::postEvent(makeEvent("door", 7, 0, "", "a"));
    ObjectManager::postEvent(makeEvent("lamp", 7, 0, "", "a"));
    ObjectManager::clear();
    EXPECT_TRUE(ObjectManager::getBus().empty());
    // A cleared bus holds nothing for a later post to merge into.
    ObjectManager::postEvent(makeEvent("door", 7, 0, "", "b"));
    EXPECT_EQ(queuedValues(), std::vector<std::string>{"door=b"});
}

} // namespace
} // namespace vantor
