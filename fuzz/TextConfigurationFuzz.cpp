// The text configuration file: "key = value" lines with comments, blocks and sections.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "scene/core/TextConfiguration.h"

using namespace vantor;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    fuzz::useScratchUserFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::scratchFile("settings.txt");
    fuzz::writeFile(path, data, size);
    loadTextConfiguration(path);
    return 0;
}
