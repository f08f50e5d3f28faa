/*
 * Checks how settings are read from the global configuration map and what a change of difficulty
 * does. The map is cleared around each test that uses it. The difficulty, the event bus and the
 * logic variables belong to the whole process and are not reset here, so tests that expect the
 * starting difficulty must run before another test changes it.
 */
#include "scene/core/Configuration.h"

#include <gtest/gtest.h>

#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"

namespace vantor {
namespace {

class ConfigurationStore : public ::testing::Test {
protected:
    void SetUp() override { configuration_.clear(); }
    void TearDown() override { configuration_.clear(); }
};

// The string reader does not hand out its default for a missing key: "fallback" is ignored and an
// empty entry appears in the map.
TEST_F(ConfigurationStore, MissingKeyReadsEmptyAndIsInserted)
{
    EXPECT_EQ(getConfigString("screen_title", "fallback"), "");
    // The count must come before the subscript below, which would itself insert the key.
    ASSERT_EQ(configuration_.count("screen_title"), 1u);
    EXPECT_EQ(configuration_["screen_title"], "");
}

TEST_F(ConfigurationStore, NumbersReadTheirLeadingNumberOrKeepTheDefault)
{
    // "0.5xyz" shows the two readers part ways: the integer stops at the point and gives 0, the
    // float gives 0.5. Text with no leading number keeps the default.
    const struct {
        const char* value;
        int asInt;
        float asFloat;
    } cases[] = {
        {"42", 42, 42.0f},       {" 42", 42, 42.0f},    {"42abc", 42, 42.0f}, {"abc", 5, 1.5f},
        {"", 5, 1.5f},           {"0.5xyz", 0, 0.5f},   {"-7", -7, -7.0f},    {"2", 2, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        configuration_["key"] = c.value;
        EXPECT_EQ(getConfigInt("key", 5), c.asInt);
        EXPECT_FLOAT_EQ(getConfigFloat("key", 1.5f), c.asFloat);
    }
    // Numbers do return the default for a missing key, yet the lookup still inserts it.
    EXPECT_EQ(getConfigInt("absent", 9), 9);
    EXPECT_EQ(configuration_.count("absent"), 1u);
}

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
        // Event types run from 78 in difficulty order, so index 3 is type 81, the one carrying
        // "true".
        EXPECT_EQ(static_cast<int>(bus[i].type_), 78 + i);
        EXPECT_EQ(bus[i].typeMod_, 0);
        EXPECT_EQ(bus[i].dst_, "");
        EXPECT_EQ(bus[i].value_, values[i]);
    }
}

TEST(Difficulty, TwoChangesInOneFrameLeaveOneEventPerKindWithTheLaterValues)
{
    setDifficulty("easy");
    // The second call has to update the five waiting events, not append five more.
    setDifficulty("impossible");
    const auto& bus = ObjectManager::getBus();
    ASSERT_EQ(bus.size(), 5u);
    EXPECT_EQ(bus[0].value_, "false");
    EXPECT_EQ(bus[4].value_, "true");
    EXPECT_EQ(getDifficulty(), 4);
}

// Starts from the difficulty a fresh process has: a process of its own.
TEST(DifficultyInAFreshProcess, UnknownNamesChangeNothingButTheVariable)
{
    // Names must match exactly, including case and trailing blanks. The logic variable takes the
    // text even when the difficulty index and the bus stay unchanged.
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
