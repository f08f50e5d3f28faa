#pragma once

#include <gtest/gtest.h>

#include "scene/core/EngineClasses.h"
#include "scene/core/Snapshot.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "support/SmallLevelContent.h"

namespace vantor::test {

// Starts and ends on an empty level, with the log captured; buildLevel makes a small one
// that exercises what a snapshot must keep.
class SmallLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        clearLevel();
        ObjectManager::ruleset_.clear();
    }
    void TearDown() override { clearLevel(); }

    static void buildLevel() { buildSmallLevel(); }

    LogCapture log_;
};

} // namespace vantor::test
