#pragma once

namespace vantor {

class SnapshotIArchive;

// "core.dat" in the working folder: the configuration map and the managers shared by all
// levels (texture-atlas regions, fonts, strings, particle-effect definitions, tasks,
// splines, the cursor), eight items in that order, in the snapshot encoding.
inline constexpr const char* CORE_FILE_NAME = "core.dat";

// Reads the configuration item alone (before the window opens), replacing the map.
// A missing or damaged file ends the program: "CRITICAL ERROR: " and exit code 42.
void loadConfiguration();
// Reads all eight items into the configuration map and the managers. A missing or
// damaged file ends the program as above; an item that cannot be read is logged and ends
// it the same way, the line naming the file and why the item was refused.
void loadCore();
// Reads the eight items from an opened core file (classes registered). An item that cannot
// be read is logged and throws; what was read before it stays.
void readCore(SnapshotIArchive& archive);
// Writes all eight items from memory, replacing "core.dat" only when the new file is
// complete; false (logged) when it could not be written.
bool compileCore();

} // namespace vantor
