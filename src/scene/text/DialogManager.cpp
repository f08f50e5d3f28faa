#include "scene/text/DialogManager.h"

#include <iostream>

#include "platform/win32/Process.h"
#include "scene/core/ArchiveTypes.h"
#include "scene/core/Configuration.h"
#include "scene/core/FrameRequests.h"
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
    for (auto& [name, person] : persons_)
        delete person;
    persons_.clear();
    for (auto& [name, dialog] : dialogs_) {
        if (name == activeDialog_)
            continue;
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

namespace {

// Rule kinds that a phrase's command lists become: shown and ended.
constexpr std::int32_t EVENT_PHRASE_SHOWN = 44;

[[noreturn]] void dialogFatal(const std::string& line)
{
    std::cout << line << std::endl;
    platform::exitProcess(42);
}

} // namespace

bool DialogManager::startPhrases(const std::string& name)
{
    if (getPhrases(name).empty())
        dialogFatal("ERROR: DialogManager phrases \"" + name + "\" not found!");
    activePhrases_ = name;
    index_ = 0;
    showPhrase();
    return true;
}

bool DialogManager::showPhrase()
{
    if (index_ == -1)
        dialogFatal("ERROR: index is undefined!");
    const std::vector<PhraseRow> rows = getPhrases(activePhrases_);
    const bool hasRow = index_ >= 0 && static_cast<std::size_t>(index_) < rows.size();
    std::vector<std::string> boxAndPersons;
    if (hasRow && !rows[static_cast<std::size_t>(index_)].empty())
        boxAndPersons = split(rows[static_cast<std::size_t>(index_)][0], "=");
    if (boxAndPersons.empty()) {
        // Past the last row, or a row with nothing to show: the dialog is over.
        sleep();
        index_ = -1;
        activeDialog_.clear();
        activePhrases_.clear();
        return true;
    }

    PhraseRow row = rows[static_cast<std::size_t>(index_)];
    std::string boxName;
    if (boxAndPersons.size() == 1) {
        boxName = getConfigString("default_dialog", std::string());
    } else {
        boxName = boxAndPersons[0];
        row[0] = boxAndPersons[1];
    }
    Dialog* box = findDialog(boxName);
    if (box == nullptr)
        dialogFatal("ERROR: dialog \"" + boxName + "\" is not found! ");
    activeDialog_ = boxName;
    box->setPhrase(row);
    // The first phrase of a table fades in over a time of its own.
    if (index_ == 0)
        box->setFadeTime(static_cast<int>(getConfigFloat("dlg_first_show_time", 0.0f)));
    box->invoke();
    if (row.size() > 2)
        queueRule(split(row[2], ";"), activePhrases_, EVENT_PHRASE_SHOWN, index_);
    wakeUp();
    return true;
}

bool DialogManager::isLastPhrase() const
{
    // Compared as unsigned: an index below -1 counts as past the end.
    const std::size_t rows = getPhrases(activePhrases_).size();
    return static_cast<std::size_t>(static_cast<std::int64_t>(index_) + 1) >= rows;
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

template <class Archive>
void DialogManager::save(Archive& ar, const unsigned int /*version*/) const
{
    serializeFields(ar, *this);
}

template <class Archive>
void DialogManager::load(Archive& ar, const unsigned int /*version*/)
{
    serializeFields(ar, *this);
    init();
}

} // namespace vantor

VANTOR_INSTANTIATE_SAVE_LOAD(vantor::DialogManager)
