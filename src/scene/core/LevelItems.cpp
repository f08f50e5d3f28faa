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

SetAsideLevel::SetAsideLevel(std::span<const LevelItem> rows)
{
    items_.reserve(rows.size());
    try {
        for (const LevelItem& item : rows)
            items_.push_back(item.setAside());
    } catch (...) {
        // The rows set aside left the engine as their clear does: it is so again for them.
        putBack();
        throw;
    }
}

SetAsideLevel::~SetAsideLevel()
{
    end();
}

void SetAsideLevel::end()
{
    if (items_.empty())
        return;
    // Taken first: a row whose end fails does not end again with the level.
    const std::vector<std::unique_ptr<SetAsideItem>> items = std::move(items_);
    items_.clear();
    for (const std::unique_ptr<SetAsideItem>& item : items)
        item->lend();
    struct Return {
        const std::vector<std::unique_ptr<SetAsideItem>>& items;
        ~Return()
        {
            for (const std::unique_ptr<SetAsideItem>& item : items)
                item->lend();
        }
    } giveBack{items};
    for (const std::unique_ptr<SetAsideItem>& item : items)
        item->end();
}

void SetAsideLevel::putBack()
{
    for (const std::unique_ptr<SetAsideItem>& item : items_)
        item->putBack();
    items_.clear();
}

} // namespace vantor
