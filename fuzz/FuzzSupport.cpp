#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include "platform/win32/Process.h"
#include "scene/core/ProfileManager.h"
#include "scene/object/Logger.h"

namespace vantor::fuzz {

namespace {

namespace fs = std::filesystem;

fs::path& scratchRoot()
{
    static fs::path root;
    return root;
}

void removeScratchRoot()
{
    std::error_code ignored;
    fs::remove_all(scratchRoot(), ignored);
}

[[noreturn]] void endInput(int status)
{
    throw ProcessEnded(status);
}

} // namespace

ProcessEnded::ProcessEnded(int status)
    : std::runtime_error("the engine ended the process with status " + std::to_string(status)), status_(status)
{
}

void useScratchUserFolder()
{
    platform::setExitHandler(&endInput);
    std::string pattern = (fs::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder under " + fs::temp_directory_path().string());
    scratchRoot() = pattern;
    std::atexit(removeScratchRoot);
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);

    // The log goes nowhere: its file is the null device before the logger opens it.
    const fs::path folder = ProfileManager::findDataFolder();
    fs::create_directories(folder);
    fs::create_symlink("/dev/null", folder / "work.log");
    Logger& logger = Logger::instance();
    logger.setListThreshold(std::numeric_limits<int>::max());
}

std::string scratchFile(const std::string& name)
{
    return (scratchRoot() / name).string();
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

std::string asSnapshotFile(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f
        && static_cast<unsigned char>(bytes[1]) == 0x8b)
        return std::string(bytes);
    std::ostringstream compressed;
    {
        boost::iostreams::filtering_ostream out;
        out.push(boost::iostreams::gzip_compressor());
        out.push(compressed);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return compressed.str();
}

} // namespace vantor::fuzz
