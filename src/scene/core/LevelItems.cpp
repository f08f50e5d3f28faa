#include "scene/core/LevelItems.h"

#include <exception>
#include <string>
#include <utility>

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

using snapshot::logError;
using snapshot::progress;
using snapshot::readInPlace;
using snapshot::readIntoCopy;
using snapshot::writeCopy;
using snapshot::writeInPlace;

constexpr LevelItem LEVEL_ITEMS[] = {
    {"SceneManager", "COMPILING SCENEMANAGER", &readIntoCopy<SceneManager>, &writeCopy<SceneManager>,
     &SceneManager::clear, &SceneManager::setAside, nullptr},
    {"ObjectManager", "COMPILING OBJECTMANAGER", &readInPlace<ObjectManager>, &writeInPlace<ObjectManager>,
     &ObjectManager::clear, &ObjectManager::setAside, nullptr},
    {"SoundManager", "COMPILING SOUNDMANAGER", &readIntoCopy<SoundManager>, &writeCopy<SoundManager>,
     [] { SoundManager::instance().clear(); }, [] { return SoundManager::instance().setAside(); }, nullptr},
    // Logic variables are not cleared: the next snapshot's item replaces them whole.
    {"LogicManager", "COMPILING LOGICMANAGER", &readIntoCopy<LogicManager>, &writeCopy<LogicManager>, nullptr,
     [] { return LogicManager::instance().setAside(); }, nullptr},
    // The box showing a row is the panel's as well.
    {"DialogManager", "COMPILING DIALOGMANAGER", &readIntoCopy<DialogManager>, &writeCopy<DialogManager>,
     [] { DialogManager::instance().clear(); }, [] { return DialogManager::instance().setAside(); },
     [](const SnapshotIArchive& archive) { DialogManager::instance().checkSharedBoxes(archive); }},
};

} // namespace

std::span<const LevelItem> levelItems()
{
    return LEVEL_ITEMS;
}

namespace {

// Has each row check what its objects share with the other rows'; `refused` hears of each
// refusal, from within its handler.
template <class Refused>
void checkShared(const SnapshotIArchive& archive, std::span<const LevelItem> rows, Refused refused)
{
    for (const LevelItem& item : rows) {
        if (item.checkShared == nullptr)
            continue;
        try {
            item.checkShared(archive);
        } catch (const std::exception& e) {
            refused(e);
        }
    }
}

} // namespace

void readLevelItems(SnapshotIArchive& archive, std::span<const LevelItem> rows)
{
    std::size_t read = 0;
    try {
        for (; read < rows.size(); ++read)
            rows[read].read(archive, rows[read].name);
    } catch (...) {
        // What the rows read whole share with the rest is settled as after a whole read, so
        // that clearing the level frees each shared object once: a row read before the one
        // refused may hold an object that its sharer never took. The refusal already on its
        // way is the one told.
        checkShared(archive, rows.first(read), [](const std::exception&) {});
        throw;
    }
    checkShared(archive, rows, [](const std::exception& e) {
        progress() << "Exception " << e.what() << logEnd;
        throw;
    });
}

void SetAsideItem::putBack()
{
    if (!std::exchange(settled_, true))
        moveBack();
}

void SetAsideItem::end()
{
    if (!std::exchange(settled_, true))
        endContents();
}

void SetAsideItem::endUnlessSettled() noexcept
{
    try {
        end();
    } catch (const std::exception& e) {
        logError("vantor::SetAsideItem::~SetAsideItem", std::string("contents set aside did not end: ") + e.what());
    } catch (...) {
        logError("vantor::SetAsideItem::~SetAsideItem", "contents set aside did not end");
    }
}

SetAsideLevel::SetAsideLevel(std::span<const LevelItem> rows)
{
    rows_.reserve(rows.size());
    try {
        for (const LevelItem& item : rows)
            rows_.push_back(Row{item.name, item.setAside()});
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

void SetAsideLevel::end() noexcept
{
    // Counted again before they end, so that each effect leaves the count once as it goes.
    effects_.countAgain();
    if (rows_.empty())
        return;
    // Taken first: the level is ended, or tried, only once.
    const std::vector<Row> rows = std::move(rows_);
    rows_.clear();
    // Every row ends among the registry its objects were read with, a failing row or not;
    // the running level's comes back before anything is said or destroyed.
    for (const Row& row : rows)
        row.item->lend();
    std::vector<std::string> failures;
    for (const Row& row : rows) {
        try {
            row.item->end();
        } catch (const std::exception& e) {
            failures.push_back(std::string(row.name) + ": " + e.what());
        } catch (...) {
            failures.push_back(std::string(row.name) + ": an unknown failure");
        }
    }
    for (const Row& row : rows)
        row.item->lend();
    // What a failing row left of the old level stays where it waited; the new level plays on.
    for (const std::string& failure : failures)
        logError("vantor::SetAsideLevel::end", "the level set aside did not end whole: " + failure);
}

void SetAsideLevel::putBack()
{
    for (const Row& row : rows_)
        row.item->putBack();
    rows_.clear();
    effects_.countAgain();
}

} // namespace vantor
