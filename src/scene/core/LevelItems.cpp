#include "scene/core/LevelItems.h"

#include "scene/core/EngineClasses.h"
#include "scene/core/SnapshotItems.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/DialogManager.h"
// The level's records reach these classes through pointers.
#include "scene/physical/Physical.h"
#include "scene/scenes/Scene.h"

namespace vantor {

namespace {

using snapshot::readInPlace;
using snapshot::readIntoCopy;
using snapshot::writeCopy;
using snapshot::writeInPlace;

constexpr LevelItem LEVEL_ITEMS[] = {
    {"SceneManager", "COMPILING SCENEMANAGER", &readIntoCopy<SceneManager>, &writeCopy<SceneManager>,
     &SceneManager::clear},
    {"ObjectManager", "COMPILING OBJECTMANAGER", &readInPlace<ObjectManager>, &writeInPlace<ObjectManager>,
     &ObjectManager::clear},
    {"SoundManager", "COMPILING SOUNDMANAGER", &readIntoCopy<SoundManager>, &writeCopy<SoundManager>,
     [] { SoundManager::instance().clear(); }},
    // Logic variables are not cleared: the next snapshot's item replaces them whole.
    {"LogicManager", "COMPILING LOGICMANAGER", &readIntoCopy<LogicManager>, &writeCopy<LogicManager>, nullptr},
    {"DialogManager", "COMPILING DIALOGMANAGER", &readIntoCopy<DialogManager>, &writeCopy<DialogManager>,
     [] { DialogManager::instance().clear(); }},
};

} // namespace

std::span<const LevelItem> levelItems()
{
    return LEVEL_ITEMS;
}

} // namespace vantor
