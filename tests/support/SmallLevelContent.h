#pragma once

#include "scene/core/EngineClasses.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::test {

// A small level that exercises what a snapshot must keep: a scene holding a shelf (a
// composite) that holds a key; the key is also in the object registry, a rule listens to it
// and a variable is set. Built on an empty level.
inline void buildSmallLevel()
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
    ObjectManager::ruleset_.push_back(Rule("key", ObjectEvent::LDownOpened, 3, ""));
    LogicManager::instance().set("door.open", "yes");
}

} // namespace vantor::test
