#include "vfs/PhysFS.h"

#include <algorithm>
#include <limits>

#include <physfs.h>

namespace PhysFS {

namespace {

// The 2.0 calls this layer is built on. PhysicsFS 3.0 still has them but marks them
// deprecated; the warning is silenced here only, so any other use still shows up.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
const char* legacyLastError() { return PHYSFS_getLastError(); }
const char* legacyUserDir() { return PHYSFS_getUserDir(); }
int legacyAddToSearchPath(const char* dirOrArchive, int append) { return PHYSFS_addToSearchPath(dirOrArchive, append); }
int legacyRemoveFromSearchPath(const char* dirOrArchive) { return PHYSFS_removeFromSearchPath(dirOrArchive); }
int legacyIsDirectory(const char* path) { return PHYSFS_isDirectory(path); }
int legacyIsSymbolicLink(const char* path) { return PHYSFS_isSymbolicLink(path); }
PHYSFS_sint64 legacyLastModTime(const char* path) { return PHYSFS_getLastModTime(path); }
PHYSFS_sint64 legacyRead(PHYSFS_File* file, void* buffer, PHYSFS_uint32 count) { return PHYSFS_read(file, buffer, 1, count); }
PHYSFS_sint64 legacyWrite(PHYSFS_File* file, const void* buffer, PHYSFS_uint32 count)
{
    return PHYSFS_write(file, buffer, 1, count);
}
#pragma GCC diagnostic pop

// PhysicsFS's text for the last failure. Reading it clears it, and a call may fail
// without leaving one, so an absent text becomes PhysicsFS's own generic one.
[[noreturn]] void throwLastError()
{
    const char* text = legacyLastError();
    if (text == nullptr)
        text = PHYSFS_getErrorByCode(PHYSFS_ERR_OTHER_ERROR);
    throw Exception(text != nullptr ? text : "");
}

void check(int result)
{
    if (result == 0)
        throwLastError();
}

// Copies a null-terminated list of texts and gives the list back to PhysicsFS.
StringList takeList(char** list)
{
    StringList result;
    if (list == nullptr)
        return result;
    for (char** item = list; *item != nullptr; ++item)
        result.emplace_back(*item);
    PHYSFS_freeList(list);
    return result;
}

std::string childPath(const std::string& dir, const std::string& name)
{
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + '/' + name;
}

StringList entriesOfKind(const std::string& dir, bool directories)
{
    StringList names = enumerateFiles(dir);
    std::erase_if(names, [&](const std::string& name) { return isDirectory(childPath(dir, name)) != directories; });
    return names;
}

// PhysicsFS moves at most 4 GiB in one call; a longer request is served in part, as a
// stream device may do.
PHYSFS_uint32 clampedCount(std::streamsize count)
{
    constexpr std::streamsize most = std::numeric_limits<PHYSFS_uint32>::max();
    return static_cast<PHYSFS_uint32>(std::clamp<std::streamsize>(count, 0, most));
}

// The program's and the user's folders are asked for once: PhysicsFS forgets them at
// deinit, the engine keeps them to the end. An answer without text (PhysicsFS not started
// yet) is not remembered, so an early call cannot pin an empty folder for the whole run.
std::string rememberedFolder(std::string& folder, const char* (*ask)())
{
    if (folder.empty()) {
        if (const char* text = ask())
            folder = text;
    }
    return folder;
}

} // namespace

void init(const char* programPath, bool permitSymbolicLinks)
{
    check(PHYSFS_init(programPath));
    PHYSFS_permitSymbolicLinks(permitSymbolicLinks ? 1 : 0);
}

void deinit()
{
    check(PHYSFS_deinit());
}

bool isInit()
{
    return PHYSFS_isInit() != 0;
}

StringList supportedArchiveTypes()
{
    StringList result;
    const PHYSFS_ArchiveInfo** types = PHYSFS_supportedArchiveTypes();
    for (const PHYSFS_ArchiveInfo** type = types; type != nullptr && *type != nullptr; ++type)
        result.emplace_back((*type)->extension);
    return result;
}

StringList getCdRomDirs()
{
    return takeList(PHYSFS_getCdRomDirs());
}

void addToSearchPath(const std::string& dirOrArchive, bool append)
{
    check(legacyAddToSearchPath(dirOrArchive.c_str(), append ? 1 : 0));
}

void removeFromSearchPath(const std::string& dirOrArchive)
{
    check(legacyRemoveFromSearchPath(dirOrArchive.c_str()));
}

void mount(const std::string& dirOrArchive, const std::string& mountPoint, bool append)
{
    check(PHYSFS_mount(dirOrArchive.c_str(), mountPoint.c_str(), append ? 1 : 0));
}

std::string getMountPoint(const std::string& dirOrArchive)
{
    const char* point = PHYSFS_getMountPoint(dirOrArchive.c_str());
    if (point == nullptr || *point == '\0')
        throwLastError();
    return point;
}

StringList getSearchPath()
{
    char** list = PHYSFS_getSearchPath();
    if (list == nullptr)
        throwLastError();
    return takeList(list);
}

std::string getUserDir()
{
    static std::string dir;
    return rememberedFolder(dir, legacyUserDir);
}

std::string getBaseDir()
{
    static std::string dir;
    return rememberedFolder(dir, PHYSFS_getBaseDir);
}

std::string getWriteDir()
{
    const char* dir = PHYSFS_getWriteDir();
    return dir != nullptr ? dir : "";
}

void setWriteDir(const std::string& dir)
{
    check(PHYSFS_setWriteDir(dir.c_str()));
}

void setSaneConfig(const std::string& organization, const std::string& appName, const std::string& archiveExt,
                   bool includeCdRoms, bool archivesFirst)
{
    // No extension means no archives to add, which PhysicsFS spells as a null pointer.
    check(PHYSFS_setSaneConfig(organization.c_str(), appName.c_str(),
                               archiveExt.empty() ? nullptr : archiveExt.c_str(), includeCdRoms ? 1 : 0,
                               archivesFirst ? 1 : 0));
}

bool exists(const std::string& path)
{
    return PHYSFS_exists(path.c_str()) != 0;
}

bool isDirectory(const std::string& path)
{
    return legacyIsDirectory(path.c_str()) != 0;
}

bool isSymbolicLink(const std::string& path)
{
    return legacyIsSymbolicLink(path.c_str()) != 0;
}

std::int64_t getLastModTime(const std::string& path)
{
    const PHYSFS_sint64 time = legacyLastModTime(path.c_str());
    if (time == -1)
        throw Exception("PhysFS::getLastModTime: Can't determine time of last modification");
    return time;
}

void mkdir(const std::string& path)
{
    check(PHYSFS_mkdir(path.c_str()));
}

void remove(const std::string& path)
{
    check(PHYSFS_delete(path.c_str()));
}

std::string getRealDir(const std::string& path)
{
    const char* dir = PHYSFS_getRealDir(path.c_str());
    if (dir == nullptr || *dir == '\0')
        throw Exception("PhysFS::getRealDir: File not found");
    return dir;
}

StringList enumerateFiles(const std::string& dir)
{
    return takeList(PHYSFS_enumerateFiles(dir.c_str()));
}

StringList listFiles(const std::string& dir)
{
    return entriesOfKind(dir, false);
}

StringList listDirectories(const std::string& dir)
{
    return entriesOfKind(dir, true);
}

FileDevice::FileDevice(const std::string& path, OpenMode mode)
{
    switch (mode) {
    case OM_READ:
        file_ = PHYSFS_openRead(path.c_str());
        break;
    case OM_WRITE:
        file_ = PHYSFS_openWrite(path.c_str());
        break;
    case OM_APPEND:
        file_ = PHYSFS_openAppend(path.c_str());
        break;
    default:
        throw Exception("PhysFS::FileDevice: unknown open mode");
    }
    if (file_ == nullptr)
        throwLastError();
}

void FileDevice::close()
{
    // The stream closes its device once; copies share the handle, so only this copy
    // forgets it.
    if (file_ != nullptr)
        PHYSFS_close(file_);
    file_ = nullptr;
}

std::streamsize FileDevice::read(char* buffer, std::streamsize count)
{
    const PHYSFS_sint64 done = legacyRead(file_, buffer, clampedCount(count));
    if (done == -1)
        throwLastError();
    return static_cast<std::streamsize>(done);
}

std::streamsize FileDevice::write(const char* buffer, std::streamsize count)
{
    const PHYSFS_sint64 done = legacyWrite(file_, buffer, clampedCount(count));
    if (done == -1)
        throwLastError();
    return static_cast<std::streamsize>(done);
}

boost::iostreams::stream_offset FileDevice::seek(boost::iostreams::stream_offset offset,
                                                 std::ios_base::seekdir direction)
{
    PHYSFS_sint64 base = 0;
    if (direction == std::ios_base::cur) {
        base = PHYSFS_tell(file_);
        if (base == -1)
            throwLastError();
    } else if (direction == std::ios_base::end) {
        base = PHYSFS_fileLength(file_);
        if (base == -1)
            throwLastError();
    }
    // A target before the start would wrap round to a huge unsigned position.
    PHYSFS_sint64 target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        throw Exception("PhysFS::FileDevice::seek: position out of range");
    if (PHYSFS_seek(file_, static_cast<PHYSFS_uint64>(target)) == 0)
        throwLastError();
    return target;
}

bool FileDevice::flush()
{
    check(PHYSFS_flush(file_));
    return true;
}

} // namespace PhysFS
