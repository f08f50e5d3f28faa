// The settings file "profile.cfg": every input is the file as the player's folder holds it
// when a profile is read, repaired, written and removed.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/ProfileSettings.h"

using namespace vantor;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    fuzz::useScratchUserFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = ProfileManager::instance().getConfigPath();
    fuzz::writeFile(path, data, size);
    {
        ProfileSettings settings("Player");
        settings.save("");
        settings.save("music");
        settings.removeProfile("Player");
    }
    // The whole file again, through the reader that repairs it.
    fuzz::writeFile(path, data, size);
    ProfileSettings current;
    current.load();
    return 0;
}
