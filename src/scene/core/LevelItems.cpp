#include "scene/core/LevelItems.h"

#include "scene/core/EngineClasses.h"
#include "scene/core/Snapshot.h"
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
     &SceneManager::clear, &SceneManager::setAside},
    {"ObjectManager", "COMPILING OBJECTMANAGER", &readInPlace<ObjectManager>, &writeInPlace<ObjectManager>,
     &ObjectManager::clear, &ObjectManager::setAside},
    {"SoundManager", "COMPILING SOUNDMANAGER", &readIntoCopy<SoundManager>, &writeCopy<SoundManager>,
     [] { SoundManager::instance().clear(); }, [] { return SoundManager::instance().setAside(); }},
    // Logic variables are not cleared: the next snapshot's item replaces them whole.
    {"LogicManager", "COMPILING LOGICMANAGER", &readIntoCopy<LogicManager>, &writeCopy<LogicManager>, nullptr,
     [] { return LogicManager::instance().setAside(); }},
    {"DialogManager", "COMPILING DIALOGMANAGER", &readIntoCopy<DialogManager>, &writeCopy<DialogManager>,
     [] { DialogManager::instance().clear(); }, [] { return DialogManager::instance().setAside(); }},
};

} // namespace

std::span<const LevelItem> levelItems()
{
    return LEVEL_ITEMS;
}

SetAsideLevel::SetAsideLevel()
{
    for (const LevelItem& item : levelItems())
        items_.push_back(item.setAside());
}

SetAsideLevel::~SetAsideLevel()
{
    if (items_.empty())
        return;
    SetAsideLevel running;
    putBack();
    clearLevel();
    running.putBack();
}

void SetAsideLevel::putBack()
{
    for (const std::unique_ptr<SetAsideItem>& item : items_)
        item->putBack();
    items_.clear();
}

} // namespace vantor
