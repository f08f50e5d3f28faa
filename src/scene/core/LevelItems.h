#pragma once

#include <span>

namespace boost::archive {
class binary_oarchive;
} // namespace boost::archive

namespace vantor {

class SnapshotIArchive;

// One thing a level holds: a manager stored as one item of every level and save snapshot.
// The table of them drives clearing a level, reading a snapshot and writing one, so a new
// manager is one more row.
struct LevelItem {
    const char* name;         // the item's name in the archive and in "Unserializing " lines
    const char* announcement; // the progress line logged before it is written
    void (*read)(SnapshotIArchive& archive, const char* name);
    void (*write)(boost::archive::binary_oarchive& archive, const char* name, const char* announcement);
    void (*clear)(); // null: the next snapshot's item replaces the state as it is
};

// The rows in file order, which is also the order a level is cleared in. Saves written
// earlier rely on the order: rows are only ever added at the end.
std::span<const LevelItem> levelItems();

} // namespace vantor
