#include "scene/base/LevelName.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(LevelName, OnlyANamedSceneReplacesTheRememberedName)
{
    rememberLevelName("hall");
    EXPECT_EQ(getLevelName(), "hall");
    // No current scene (an empty name) leaves the last module in place.
    rememberLevelName("");
    EXPECT_EQ(getLevelName(), "hall");
    rememberLevelName("cellar");
    EXPECT_EQ(getLevelName(), "cellar");
}

} // namespace
} // namespace vantor
