#pragma once

#include <memory>
#include <span>
#include <vector>

#include "scene/object/EffectBudget.h"

namespace boost::archive {
class binary_oarchive;
} // namespace boost::archive

namespace vantor {

class SnapshotIArchive;

// The contents of one level item moved out of the running engine, which the move leaves as
// the item's clear leaves it (an item without a clear keeps its state, and a copy goes
// aside). Nothing is written or read: the very objects wait here. putBack moves them back
// into an engine left that way again, ending what it holds instead; end ends them where
// they wait, as the item's clear would, leaving the running engine's own alone. Either
// happens once: a later call of either does nothing, even after a call that failed part
// way, so no contents end twice or come back after ending.
class SetAsideItem {
public:
    virtual ~SetAsideItem() = default;
    void putBack();
    void end();
    // Exchanges what the other items' contents consult as they end (the registry their
    // objects leave) with the running engine's, without building or clearing anything; a
    // second call exchanges them back. Most items have nothing of the kind.
    virtual void lend() noexcept {}

protected:
    // For the destructor of an item whose contents end with it when neither putBack nor end
    // came: a destructor cannot pass a failure on, so it is logged.
    void endUnlessSettled() noexcept;

private:
    virtual void moveBack() = 0;
    virtual void endContents() = 0;

    bool settled_ = false; // put back or ended (or tried to)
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
    // Run once every row has been read: what the row's objects share with another row's, the
    // archive knows whole only then, whichever row is read first. Throws SnapshotError for a
    // sharing the engine never makes, leaving the row as its clear ends it whole. Null: the
    // row shares nothing.
    void (*checkShared)(const SnapshotIArchive& archive);
};

// The rows in file order, which is also the order a level is cleared in. Saves written
// earlier rely on the order: rows are only ever added at the end.
std::span<const LevelItem> levelItems();

// Reads the rows from the archive in their order, then has each check what it shares. A
// failure is logged as "Exception " and its text and passed on; what was read so far is
// left for the rows' clear (and the archive's deleteUnclaimed).
void readLevelItems(SnapshotIArchive& archive, std::span<const LevelItem> rows = levelItems());

// The running level moved out of the engine, every row's contents set aside, so that a
// snapshot can be read into the emptied engine while the level waits to come back if the
// snapshot turns out damaged. Pointers into it (the cursor's, the panel's, the steppers')
// stay valid throughout. Either putBack moves it back into an engine emptied again, or end
// ends it where it waits, as clearing ends a level's items, once the snapshot is in: its
// objects end among their own registry (lent back meanwhile) and leave the running level's
// alone. Contents neither put back nor ended (a failure that passed by both) end with it.
// While the level waits, its effects leave the game's budget of running effects to the level
// being read (see EffectBudget::Aside).
class SetAsideLevel {
public:
    // Sets the rows aside in table order; when one fails, those already aside are put back
    // before the failure goes on, and the level runs on as it was.
    explicit SetAsideLevel(std::span<const LevelItem> rows = levelItems());
    ~SetAsideLevel();
    SetAsideLevel(const SetAsideLevel&) = delete;
    SetAsideLevel& operator=(const SetAsideLevel&) = delete;

    void putBack();
    // Ends every row once, each whether or not another failed; a row that fails is logged
    // with an "ERROR: " line that names it, and the game goes on with the level it loaded.
    void end() noexcept;

private:
    struct Row {
        const char* name;
        std::unique_ptr<SetAsideItem> item;
    };
    EffectBudget::Aside effects_;
    std::vector<Row> rows_; // in table order; empty once put back or ended
};

} // namespace vantor
