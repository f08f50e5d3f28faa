#pragma once

#include <gtest/gtest.h>

#include "scene/core/EngineClasses.h"
#include "scene/core/Snapshot.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"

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

    // A scene holding a shelf (a composite) that holds a key; the key is also in the
    // object registry, a rule listens to it and a variable is set.
    static void buildLevel()
    {
        auto* scene = new Scene();
        scene->setName("room");
        auto* shelf = new CompositeObject();
        shelf->setName("shelf");
        auto* key = new DynamicObject();
        key->setName("key");
        shelf->addObject(key, false);
        scene->addObject(shelf, false);
        SceneManager::scenes_.push_back(scene);
        ObjectManager::objects_["key"] = key;
        ObjectManager::ruleset_.push_back(Rule("key", static_cast<ObjectEvent>(7), 3, ""));
        LogicManager::instance().set("door.open", "yes");
    }

    LogCapture log_;
};

} // namespace vantor::test
