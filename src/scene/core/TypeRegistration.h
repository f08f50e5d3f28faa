#pragma once

namespace vantor {

// Registers the engine's classes with a snapshot archive, always in the same order: the
// position in the list is the class id the archive writes with every object it stores
// through a pointer, so the order is part of the file format of every snapshot and of
// "core.dat". Call it right after creating the archive and before the first item.
// Registering again on the same archive changes no id. A failure is logged and ends the
// process with exit code 42. Defined for the archives of scene/object/ArchiveTypes.h.
template <class Archive>
void registerTypes(Archive& ar);

// How many classes the list registers (ids 0 to count - 1).
inline constexpr int REGISTERED_CLASS_COUNT = 101;

} // namespace vantor
