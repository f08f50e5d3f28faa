#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/text/Dialog.h"

namespace vantor {

class SnapshotIArchive;

class SetAsideItem;

// One phrase: the persons (optionally "box=" first), the text, and optionally the
// commands run when the phrase is shown and when it ends.
using PhraseRow = std::vector<std::string>;

// The dialog material of the running level, the persons, the dialog boxes and the phrase
// tables, and the one dialog that runs at a time. Saved with every level snapshot.
//
// Copies share the person and box objects (the snapshot reader reads into a copy and
// assigns it to the live manager), so neither destruction nor assignment deletes them:
// clear does, when the level is cleared.
class DialogManager {
public:
    static DialogManager& instance();

    DialogManager() = default;
    DialogManager(const DialogManager&) = default;
    DialogManager& operator=(const DialogManager&) = default;
    DialogManager(DialogManager&&) = default;
    DialogManager& operator=(DialogManager&&) = default;

    // Deletes the persons and the boxes (except the box showing the current phrase, which
    // the interface panel holds and deletes), empties the tables and goes idle.
    void clear();
    // Moves the persons, boxes, tables and the running dialog out, leaving the manager as
    // clear does, until put back.
    std::unique_ptr<SetAsideItem> setAside();
    // After a snapshot has been read: releases the textures of the running table.
    void init();
    // Once the whole level has been read: the panel holds the box shown, and only that one,
    // and the box shown is modal and shows a row of the running table, as the engine leaves
    // them. Otherwise throws SnapshotError, leaving the boxes for the level's clear to end
    // each once.
    void checkSharedBoxes(const SnapshotIArchive& ar);
    // The textures of the boxes and persons of the running table: given back, taken again.
    void sleep();
    void wakeUp();

    // Starts the named phrase table from its first row, the box shown until now taken down
    // first, without its end rule. A table that is missing or has no rows ends the program
    // ("ERROR: DialogManager phrases ..."). True.
    bool startPhrases(const std::string& name);
    // Shows row index_ of the running table in its box (queueing the row's start rule), or
    // ends the dialog when there is no such row. With no dialog running (index_ -1), or a
    // box that is not registered, the program ends. True.
    bool showPhrase();
    // After the box's fade-out: queues the row's end rule (rows of exactly four fields),
    // takes the box down and shows the next row. False when no dialog runs or its box is
    // gone.
    bool nextPhrase();
    // Whether the row shown is the last of the running table (true when there is none).
    bool isLastPhrase() const;

    // Reads the phrase tables of "/textual/" + name: tab-separated rows, a line of one field
    // naming the table that follows, ";" starting a comment. A table read replaces one of
    // the same name. The manager goes idle first, its box shown taken down. A file the file
    // system does not know ends the program. True.
    bool loadPhrases(const std::string& name);
    // Register under the object's own name, deleting an object registered there before
    // (taken down first if it is the box shown); false for null.
    bool addPerson(DialogPerson* person);
    bool addDialog(Dialog* dialog);
    // Delete the registered object (a box shown is taken down first); false when it is not
    // registered.
    bool removePerson(const std::string& name);
    bool removePerson(DialogPerson* person);
    bool removeDialog(const std::string& name);
    bool removeDialog(Dialog* dialog);

    // Null for an empty or unregistered name.
    DialogPerson* findPerson(const std::string& name) const;
    Dialog* findDialog(const std::string& name) const;
    // A copy of the table's rows; empty for an empty name or a missing table.
    std::vector<PhraseRow> getPhrases(const std::string& name) const;

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::map<std::string, DialogPerson*> persons_; // owned
    std::map<std::string, Dialog*> dialogs_;       // owned
    std::map<std::string, std::vector<PhraseRow>> phrases_;
    std::int32_t index_ = 0; // row shown in the running table; -1 idle
    // The box showing the current row, named only while the panel holds it.
    std::string activeDialog_;
    std::string activePhrases_; // the running table

private:
    // One field list for both directions; Self is const when writing.
    template <class Archive, class Self>
    static void serializeFields(Archive& ar, Self& self);

    // Drops from the boxes those the archive's other owners hold as well, leaving them to
    // the panel.
    void leaveSharedBoxes(const SnapshotIArchive& ar);
    // What a level just read holds that the manager never leaves (see checkSharedBoxes);
    // empty when nothing.
    std::string unreachableState(const SnapshotIArchive& ar) const;
    // Takes the box shown off the panel and forgets its name, so that the manager alone
    // holds it again.
    void takeDownShownBox();

    // Calls f on the box and the registered persons of every row of the running table.
    template <class F>
    void forEachOfRunningTable(F&& f) const;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::DialogManager, 0)
