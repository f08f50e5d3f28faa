#pragma once

#include <string>

namespace vantor {

// The game's two packs in the virtual file tree: mounted at start-up, released at exit.

// Mounts "sounds.pak" at "/sounds", then "textures.pak" at "/textures", each behind what
// is already mounted, from the given folder (relative to the working directory when none
// is given, as the game starts in its own folder). A pack is opened again by the name it
// was mounted under whenever a file in it is opened, so a program that leaves the folder
// afterwards gives an absolute one. A pack that cannot be mounted is reported on standard
// output (which the logger sends into "work.log") and start-up goes on with the other.
void mountPacks(const std::string& folder = std::string());

// Shuts the virtual file system down on the way out of the program. A failure is logged
// and reported as false, so the exit path always gets to its end. Nothing to do (true)
// when the file system is not running.
bool deinitForExit() noexcept;

} // namespace vantor
