#pragma once

#include <cstdint>
#include <exception>
#include <ios>
#include <string>
#include <utility>
#include <vector>

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>

struct PHYSFS_File;

// A thin typed layer over PhysicsFS: every failure PhysicsFS reports becomes a thrown
// PhysFS::Exception carrying PhysicsFS's error text.
namespace PhysFS {

// Unlike the engine's exception, this one logs nothing when built.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

enum OpenMode { OM_READ = 0, OM_WRITE = 1, OM_APPEND = 2 };

using StringList = std::vector<std::string>;

void init(const char* programPath, bool permitSymbolicLinks);
void deinit();
bool isInit();
StringList supportedArchiveTypes();
StringList getCdRomDirs();
void addToSearchPath(const std::string& dirOrArchive, bool append);
void removeFromSearchPath(const std::string& dirOrArchive);
void mount(const std::string& dirOrArchive, const std::string& mountPoint, bool append);
std::string getMountPoint(const std::string& dirOrArchive);
StringList getSearchPath();
std::string getUserDir();
std::string getBaseDir();
std::string getWriteDir();
void setWriteDir(const std::string& dir);
void setSaneConfig(const std::string& organization, const std::string& appName, const std::string& archiveExt,
                   bool includeCdRoms, bool archivesFirst);
bool exists(const std::string& path);
bool isDirectory(const std::string& path);
bool isSymbolicLink(const std::string& path);
std::int64_t getLastModTime(const std::string& path);
void mkdir(const std::string& path);
void remove(const std::string& path);
std::string getRealDir(const std::string& path);
StringList enumerateFiles(const std::string& dir);
StringList listFiles(const std::string& dir);
StringList listDirectories(const std::string& dir);

// A Boost.Iostreams device over one file of the virtual tree. Copies share the handle;
// the file is closed only by close(), which the owning stream calls.
class FileDevice {
public:
    using char_type = char;
    struct category : boost::iostreams::seekable_device_tag,
                      boost::iostreams::closable_tag,
                      boost::iostreams::flushable_tag {};

    FileDevice(const std::string& path, OpenMode mode);

    void close();
    std::streamsize read(char* buffer, std::streamsize count);
    std::streamsize write(const char* buffer, std::streamsize count);
    boost::iostreams::stream_offset seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction);
    bool flush();

private:
    PHYSFS_File* file_ = nullptr;
};

} // namespace PhysFS
