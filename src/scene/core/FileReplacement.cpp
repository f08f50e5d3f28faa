#include "scene/core/FileReplacement.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/win32/StopWatchdog.h"

namespace vantor {

bool replaceFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& failure)
{
    const std::string temporary = path + ".tmp";
    bool written = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.is_open()) {
            // Something else holds the name (a folder, a file that cannot be written): it is
            // not this call's to remove.
            failure = "cannot create \"" + temporary + "\"";
            return false;
        }
        try {
            write(file);
            file.flush();
            file.close();
            if (file.fail())
                failure = "cannot write \"" + temporary + "\"";
            else
                written = true;
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (written) {
        platform::markProgress("writing a file");
        std::error_code error;
        std::filesystem::rename(temporary, path, error);
        if (!error)
            return true;
        failure = "cannot replace \"" + path + "\": " + error.message();
    }
    // The file this call opened and filled (a leftover of a program killed while writing,
    // which it overwrote, included).
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

bool replaceFileContent(const std::string& path, std::string_view content, std::string& failure)
{
    // Written a chunk at a time: each chunk that comes back from a slow disk is progress that
    // a stop request waits for, so that the file is completed.
    constexpr std::size_t CHUNK = 64 * 1024;
    return replaceFile(
        path,
        [content](std::ostream& out) {
            for (std::size_t at = 0; at < content.size() && out; at += CHUNK) {
                const std::string_view chunk = content.substr(at, CHUNK);
                out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                platform::markProgress("writing a file");
            }
        },
        failure);
}

} // namespace vantor
