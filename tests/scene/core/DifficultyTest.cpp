/*
 * Checks that setting a difficulty by name updates a stored index, a logic variable and a set of
 * events on the object bus. The index and bus are shared by the whole process, so the expected
 * values depend on what ran before.
 */
#include "scene/core/Difficulty.h"

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"

namespace vantor {
namespace {

TEST(Difficulty, IsMediumUntilSet)
{
    EXPECT_EQ(getDifficulty(), 1);
}

TEST(Difficulty, SettingByNameAnnouncesEveryDifficultyThenStoresTheIndex)
{
    setDifficulty("nightmare");
    EXPECT_EQ(getDifficulty(), 3);
    EXPECT_EQ(LogicManager::instance().get("_system.difficulty"), "nightmare");
    const auto& bus = ObjectManager::getBus();
    ASSERT_EQ(bus.size(), 5u);
    const char* values[] = {"false", "false", "false", "true", "false"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bus[i].source_, "__system");
        // Types run upwards from 78 in index order: at i = 3 the type is 81, and that event alone
        // carries "true".
        EXPECT_EQ(static_cast<int>(bus[i].type_), 78 + i);
        EXPECT_EQ(bus[i].typeMod_, 0);
        EXPECT_EQ(bus[i].dst_, "");
        EXPECT_EQ(bus[i].value_, values[i]);
    }
}

TEST(Difficulty, TwoChangesInOneFrameLeaveOneEventPerKindWithTheLaterValues)
{
    setDifficulty("easy");
    setDifficulty("impossible");
    const auto& bus = ObjectManager::getBus();
    // Queuing both calls would leave ten events; five shows that the second call's values replaced
    // the first's.
    ASSERT_EQ(bus.size(), 5u);
    EXPECT_EQ(bus[0].value_, "false");
    EXPECT_EQ(bus[4].value_, "true");
    EXPECT_EQ(getDifficulty(), 4);
}

// Starts from the difficulty a fresh process has: a process of its own.
TEST(DifficultyInAFreshProcess, UnknownNamesChangeNothingButTheVariable)
{
    // Names must match exactly: a capital, a trailing space or an extra character is enough to
    // miss.
    for (const char* name : {"", "Hard", "hard ", "medium2"}) {
        SCOPED_TRACE(name);
        setDifficulty(name);
        EXPECT_EQ(getDifficulty(), 1);
        EXPECT_TRUE(ObjectManager::getBus().empty());
        EXPECT_EQ(LogicManager::instance().get("_system.difficulty"), name);
    }
}

} // namespace
} // namespace vantor
