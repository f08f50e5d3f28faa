/*
 * Checks how the configuration map is read as text, whole numbers and floats. The tests write to
 * configuration_ directly and then call the getters, which read the same map. The fixture clears
 * that shared map before and after a test, so no key carries over.
 */
#include "scene/base/Configuration.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

class ConfigurationStore : public ::testing::Test {
protected:
    void SetUp() override { configuration_.clear(); }
    void TearDown() override { configuration_.clear(); }
};

TEST_F(ConfigurationStore, MissingKeyReadsEmptyAndIsInserted)
{
    EXPECT_EQ(getConfigString("screen_title", "fallback"), "");
    ASSERT_EQ(configuration_.count("screen_title"), 1u);
    EXPECT_EQ(configuration_["screen_title"], "");
}

TEST_F(ConfigurationStore, NumbersReadTheirLeadingNumberOrKeepTheDefault)
{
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
    // A numeric read also inserts the absent key, though it returns the default 9.
    EXPECT_EQ(getConfigInt("absent", 9), 9);
    EXPECT_EQ(configuration_.count("absent"), 1u);
}

} // namespace
} // namespace vantor
