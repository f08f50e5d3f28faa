#include "scene/text/DialogManager.h"

#include "scene/core/Configuration.h"
#include "scene/gui/Cursor.h"
#include "scene/object/TextHelpers.h"

namespace vantor {

DialogManager& DialogManager::instance()
{
    static DialogManager manager = [] {
        DialogManager created;
        created.init();
        return created;
    }();
    return manager;
}

void DialogManager::clear()
{
    // The cursor keeps plain pointers to what lies under the pointer.
    for (auto& [name, person] : persons_) {
        Cursor::forget(person);
        delete person;
    }
    persons_.clear();
    for (auto& [name, dialog] : dialogs_) {
        if (name == activeDialog_)
            continue;
        Cursor::forget(dialog);
        delete dialog;
    }
    dialogs_.clear();
    phrases_.clear();
    index_ = -1;
    activeDialog_.clear();
    activePhrases_.clear();
}

void DialogManager::init()
{
    sleep();
}

template <class F>
void DialogManager::forEachOfRunningTable(F&& f) const
{
    const auto table = phrases_.find(activePhrases_);
    if (table == phrases_.end())
        return;
    for (const PhraseRow& row : table->second) {
        if (row.empty())
            continue;
        // "box=persons", or the persons alone in the default box.
        const std::vector<std::string> parts = split(row[0], "=");
        if (parts.empty())
            continue;
        const std::string box = parts.size() == 1 ? getConfigString("default_dialog", std::string()) : parts[0];
        const std::string& persons = parts.size() == 1 ? parts[0] : parts[1];
        if (Dialog* dialog = findDialog(box))
            f(*dialog);
        for (const std::string& entry : split(persons, ",")) {
            const std::vector<std::string> person = split(entry, ":");
            if (person.empty())
                continue;
            if (DialogPerson* found = findPerson(person[0]))
                f(*found);
        }
    }
}

void DialogManager::sleep()
{
    forEachOfRunningTable([](Serializable& object) { object.sleep(); });
}

void DialogManager::wakeUp()
{
    forEachOfRunningTable([](Serializable& object) { object.wakeUp(); });
}

DialogPerson* DialogManager::findPerson(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    const auto found = persons_.find(name);
    return found != persons_.end() ? found->second : nullptr;
}

Dialog* DialogManager::findDialog(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    const auto found = dialogs_.find(name);
    return found != dialogs_.end() ? found->second : nullptr;
}

std::vector<PhraseRow> DialogManager::getPhrases(const std::string& name) const
{
    if (name.empty())
        return {};
    const auto found = phrases_.find(name);
    return found != phrases_.end() ? found->second : std::vector<PhraseRow>();
}

} // namespace vantor
