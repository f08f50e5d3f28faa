#pragma once

#include <memory>
#include <span>
#include <vector>

namespace boost::archive {
class binary_oarchive;
} // namespace boost::archive

namespace vantor {

class SnapshotIArchive;

// The contents of one level item moved out of the running engine, which the move leaves as
// the item's clear leaves it (an item without a clear keeps its state, and a copy goes
// aside). Nothing is written or read: the very objects wait here. putBack moves them back
// into an engine left that way again, ending what it holds instead. Contents that are
// never put back are ended by SetAsideLevel.
class SetAsideItem {
public:
    virtual ~SetAsideItem() = default;
    virtual void putBack() = 0;
};

// One thing a level holds: a manager stored as one item of every level and save snapshot.
// The table of them drives clearing a level, reading a snapshot and writing one, and
// setting a level aside, so a new manager is one more row.
struct LevelItem {
    const char* name;         // the item's name in the archive and in "Unserializing " lines
    const char* announcement; // the progress line logged before it is written
    void (*read)(SnapshotIArchive& archive, const char* name);
    void (*write)(boost::archive::binary_oarchive& archive, const char* name, const char* announcement);
    void (*clear)(); // null: the next snapshot's item replaces the state as it is
    std::unique_ptr<SetAsideItem> (*setAside)(); // the row's contents moved out (see SetAsideItem)
};

// The rows in file order, which is also the order a level is cleared in. Saves written
// earlier rely on the order: rows are only ever added at the end.
std::span<const LevelItem> levelItems();

// The running level moved out of the engine, every row's contents set aside, so that a
// snapshot can be read into the emptied engine while the level waits to come back if the
// snapshot turns out damaged. Pointers into it (the cursor's, the panel's, the steppers')
// stay valid throughout. Either putBack moves it back into an engine emptied again, or it
// ends when destroyed, as clearLevel ends a level: it is moved back in for that, the level
// running then set aside meanwhile, so that its objects end among their own registry,
// sounds and dialogs and leave the running level's alone.
class SetAsideLevel {
public:
    SetAsideLevel();
    ~SetAsideLevel();
    SetAsideLevel(const SetAsideLevel&) = delete;
    SetAsideLevel& operator=(const SetAsideLevel&) = delete;

    void putBack();

private:
    std::vector<std::unique_ptr<SetAsideItem>> items_; // in table order; empty once put back
};

} // namespace vantor
