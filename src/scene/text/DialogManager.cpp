#include "scene/text/DialogManager.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/iostreams/stream.hpp>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/LevelItems.h"
#include "scene/gui/UI.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/object/SnapshotError.h"
#include "scene/object/SnapshotIArchive.h"
#include "scene/scenes/SceneManager.h"
#include "vfs/PhysFS.h"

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

namespace {

class SetAsideDialogs final : public SetAsideItem {
public:
    explicit SetAsideDialogs(DialogManager& manager) : manager_(manager), held_(std::exchange(manager, DialogManager()))
    {
        manager_.clear();
    }
    ~SetAsideDialogs() override { endUnlessSettled(); }

private:
    void moveBack() override
    {
        manager_.clear();
        manager_ = std::exchange(held_, DialogManager());
    }
    // As clear ends a level's dialogs; the box shown went with the panel's objects.
    void endContents() override { held_.clear(); }

    DialogManager& manager_;
    DialogManager held_;
};

} // namespace

std::unique_ptr<SetAsideItem> DialogManager::setAside()
{
    return std::make_unique<SetAsideDialogs>(*this);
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

// The kind of a dialog row's end rule, after the start rule's 44.
constexpr std::int32_t PHRASE_ENDED = 45;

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
    // A box still up for the table running until now goes first, without its end rule: left
    // on the panel while another is named as shown, it would be deleted by both.
    takeDownShownBox();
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
    box->setPhrase(row);
    // The first phrase of a table fades in over a time of its own.
    if (index_ == 0)
        box->setFadeTime(floatToInt(getConfigFloat("dlg_first_show_time", 0.0f)));
    box->invoke();
    // Named as shown only now that the panel holds it: clear leaves the box so named to the
    // panel, and the program may end while the box is laid out or woken (a person or a
    // picture missing), before the panel has it.
    activeDialog_ = boxName;
    if (row.size() > 2)
        queueRule(split(row[2], ";"), activePhrases_, static_cast<std::int32_t>(ObjectEvent::PhraseShown), index_);
    wakeUp();
    return true;
}

void DialogManager::takeDownShownBox()
{
    if (Dialog* shown = findDialog(activeDialog_))
        shown->revoke();
    activeDialog_.clear();
}

bool DialogManager::nextPhrase()
{
    if (activeDialog_.empty() || activePhrases_.empty())
        return false;
    Dialog* box = findDialog(activeDialog_);
    if (box == nullptr)
        return false;
    const std::vector<PhraseRow> rows = getPhrases(activePhrases_);
    if (index_ >= 0 && static_cast<std::size_t>(index_) < rows.size()) {
        const PhraseRow& row = rows[static_cast<std::size_t>(index_)];
        if (row.size() == 4)
            queueRule(split(row[3], ";"), activePhrases_, PHRASE_ENDED, index_);
    }
    // Off the panel, the box is the manager's alone again.
    box->revoke();
    activeDialog_.clear();
    ++index_;
    showPhrase();
    return true;
}

bool DialogManager::loadPhrases(const std::string& name)
{
    takeDownShownBox();
    index_ = -1;
    activePhrases_.clear();
    const std::string path = "/textual/" + name;
    if (!PhysFS::exists(path)) {
        std::cout << "BAILING OUT: file not found \"" << path << "\"" << std::endl;
        platform::exitProcess(2000);
    }
    std::string table;
    std::vector<PhraseRow> rows;
    const auto store = [&] {
        if (!table.empty())
            phrases_[table] = rows;
    };
    try {
        boost::iostreams::stream<PhysFS::FileDevice> in(path, PhysFS::OM_READ);
        std::string line;
        // Lines end at a line feed: a carriage return before it stays in the line.
        while (std::getline(in, line)) {
            if (!line.empty() && line.front() == ';')
                continue;
            std::vector<std::string> fields = split(line, "\t");
            if (fields.size() == 1) {
                if (fields[0] == table)
                    continue;
                store();
                table = boost::algorithm::trim_copy_if(fields[0], boost::algorithm::is_any_of(" "));
                rows.clear();
            } else if (fields.size() >= 2) {
                rows.push_back(std::move(fields));
            }
        }
    } catch (const std::exception&) {
        // A file that cannot be opened adds nothing.
        return true;
    }
    store();
    return true;
}

namespace {

// Registers the object under its own name, replacing (and deleting) an earlier one.
template <class T>
bool registerObject(std::map<std::string, T*>& objects, T* object)
{
    if (object == nullptr)
        return false;
    T*& slot = objects[object->getName()];
    if (slot != object)
        delete slot;
    slot = object;
    return true;
}

template <class T>
bool unregisterObject(std::map<std::string, T*>& objects, const std::string& name)
{
    const auto found = objects.find(name);
    if (found == objects.end())
        return false;
    delete found->second;
    objects.erase(found);
    return true;
}

template <class T>
bool unregisterObject(std::map<std::string, T*>& objects, const T* object)
{
    for (auto entry = objects.begin(); entry != objects.end(); ++entry) {
        if (entry->second != object || object == nullptr)
            continue;
        delete entry->second;
        objects.erase(entry);
        return true;
    }
    return false;
}

} // namespace

bool DialogManager::addPerson(DialogPerson* person)
{
    return registerObject(persons_, person);
}

bool DialogManager::addDialog(Dialog* dialog)
{
    // The box it replaces is deleted: if it is shown, the panel lets it go first.
    if (dialog != nullptr && dialog->getName() == activeDialog_ && findDialog(activeDialog_) != dialog)
        takeDownShownBox();
    return registerObject(dialogs_, dialog);
}

bool DialogManager::removePerson(const std::string& name)
{
    return unregisterObject(persons_, name);
}

bool DialogManager::removePerson(DialogPerson* person)
{
    return unregisterObject(persons_, static_cast<const DialogPerson*>(person));
}

bool DialogManager::removeDialog(const std::string& name)
{
    if (name == activeDialog_)
        takeDownShownBox();
    return unregisterObject(dialogs_, name);
}

bool DialogManager::removeDialog(Dialog* dialog)
{
    if (dialog != nullptr && findDialog(activeDialog_) == dialog)
        takeDownShownBox();
    return unregisterObject(dialogs_, static_cast<const Dialog*>(dialog));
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

template <class Archive, class Self>
void DialogManager::serializeFields(Archive& ar, Self& self)
{
    using boost::serialization::make_nvp;
    serializeOwners(ar, "persons_", self.persons_);
    serializeOwners(ar, "dialogs_", self.dialogs_, &SHOWN_DIALOG_BOX_OWNERS);
    ar& make_nvp("phrases_", self.phrases_);
    ar& make_nvp("index_", self.index_);
    ar& make_nvp("activeDialog_", self.activeDialog_);
    ar& make_nvp("activePhrases_", self.activePhrases_);
}

template <class Archive>
void DialogManager::save(Archive& ar, const unsigned int /*version*/) const
{
    serializeFields(ar, *this);
}

void DialogManager::leaveSharedBoxes(const SnapshotIArchive& ar)
{
    std::erase_if(dialogs_, [&](const auto& entry) {
        return entry.second != nullptr && ar.heldByAnother(dynamic_cast<const void*>(entry.second));
    });
}

template <class Archive>
void DialogManager::load(Archive& ar, const unsigned int /*version*/)
{
    try {
        serializeFields(ar, *this);
    } catch (...) {
        // A refused read leaves the boxes the panel holds as well to the panel, and all the
        // others to clear.
        leaveSharedBoxes(ar);
        activeDialog_.clear();
        throw;
    }
    init();
}

std::string DialogManager::unreachableState(const SnapshotIArchive& ar) const
{
    // The panel shows the box of the current row and deletes it (see clear): any other box
    // it holds as well would be deleted twice, and a shown box it does not hold never. The
    // shown box is taken down by the next row or the next table only as the manager leaves
    // it: modal, showing a row of the running table.
    const Dialog* shown = findDialog(activeDialog_);
    const std::vector<Serializable*>& panel = SceneManager::getUI().getFixed();
    if (shown != nullptr && std::find(panel.begin(), panel.end(), shown) == panel.end())
        return "the dialog box shown is not on the panel";
    // Only showPhrase puts a box on the panel, and it names it at once: a box there that the
    // manager does not know would take every click, with no row behind it to end it.
    for (const Serializable* object : panel) {
        const auto* box = dynamic_cast<const Dialog*>(object);
        const auto known = [box](const auto& entry) { return entry.second == box; };
        if (box != nullptr && std::none_of(dialogs_.begin(), dialogs_.end(), known))
            return "the panel holds a dialog box, \"" + box->getName() + "\", that is not among the boxes";
    }
    const bool anotherShared = std::any_of(dialogs_.begin(), dialogs_.end(), [&](const auto& entry) {
        return entry.first != activeDialog_ && entry.second != nullptr
               && ar.heldByAnother(dynamic_cast<const void*>(entry.second));
    });
    if (anotherShared)
        return "a dialog box that is not shown held by the panel as well";
    if (activeDialog_.empty())
        return {};
    if (shown == nullptr)
        return "the dialog box shown, \"" + activeDialog_ + "\", is not among the boxes";
    if (!shown->modal_)
        return "the dialog box shown is not modal";
    const std::size_t rows = getPhrases(activePhrases_).size();
    if (index_ < 0 || static_cast<std::size_t>(index_) >= rows)
        return "the dialog box shown has row " + std::to_string(index_) + " of the running table \"" + activePhrases_
               + "\", which holds " + std::to_string(rows) + " (index_)";
    return {};
}

void DialogManager::checkSharedBoxes(const SnapshotIArchive& ar)
{
    const std::string damage = unreachableState(ar);
    if (damage.empty())
        return;
    // Refused: what is shared is left to its other holder, the rest (the shown box too) to clear.
    leaveSharedBoxes(ar);
    activeDialog_.clear();
    throw SnapshotError("damaged archive: " + damage);
}

} // namespace vantor

VANTOR_INSTANTIATE_SAVE_LOAD(vantor::DialogManager)
