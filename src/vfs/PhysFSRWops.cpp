#include "vfs/PhysFSRWops.h"

#include <climits>
#include <cstdint>

#include <physfs.h>

namespace {

PHYSFS_File* fileOf(SDL_RWops* stream)
{
    return static_cast<PHYSFS_File*>(stream->hidden.unknown.data1);
}

// SDL wants failures as -1 with its own error text set; PhysicsFS's text says why.
int fail()
{
    const char* text = PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    SDL_SetError("%s", text != nullptr ? text : "");
    return -1;
}

int seekStream(SDL_RWops* stream, int offset, int whence)
{
    PHYSFS_File* file = fileOf(stream);
    PHYSFS_sint64 base = 0;
    switch (whence) {
    case RW_SEEK_SET:
        break;
    case RW_SEEK_CUR:
        base = PHYSFS_tell(file);
        break;
    case RW_SEEK_END:
        base = PHYSFS_fileLength(file);
        break;
    default:
        SDL_SetError("PHYSFSRWOPS: unknown seek origin %d", whence);
        return -1;
    }
    if (base == -1)
        return fail();
    // SDL 1.2 reports positions as int: a target it cannot express is refused rather
    // than reported wrong.
    const PHYSFS_sint64 target = base + offset;
    if (target < 0 || target > INT_MAX) {
        SDL_SetError("PHYSFSRWOPS: seek position out of range");
        return -1;
    }
    if (PHYSFS_seek(file, static_cast<PHYSFS_uint64>(target)) == 0)
        return fail();
    return static_cast<int>(target);
}

// The bytes of count objects of size bytes each; none for a meaningless request.
PHYSFS_uint64 bytesOf(int size, int count)
{
    if (size <= 0 || count <= 0)
        return 0;
    return static_cast<PHYSFS_uint64>(size) * static_cast<PHYSFS_uint64>(count);
}

// Counts whole objects, like fread: the bytes of a last partial object are consumed.
int readStream(SDL_RWops* stream, void* buffer, int size, int maxnum)
{
    const PHYSFS_uint64 length = bytesOf(size, maxnum);
    if (length == 0)
        return 0;
    const PHYSFS_sint64 done = PHYSFS_readBytes(fileOf(stream), buffer, length);
    if (done == -1)
        return fail();
    return static_cast<int>(done / size);
}

int writeStream(SDL_RWops* stream, const void* buffer, int size, int num)
{
    const PHYSFS_uint64 length = bytesOf(size, num);
    if (length == 0)
        return 0;
    const PHYSFS_sint64 done = PHYSFS_writeBytes(fileOf(stream), buffer, length);
    if (done == -1)
        return fail();
    if (static_cast<PHYSFS_uint64>(done) != length)
        fail(); // a short write keeps its count but leaves the reason in SDL's error
    return static_cast<int>(done / size);
}

// The stream is always freed. When PhysicsFS cannot flush a written file it keeps the
// handle open; it is then released by PhysicsFS's own shutdown.
int closeStream(SDL_RWops* stream)
{
    const int result = PHYSFS_close(fileOf(stream)) != 0 ? 0 : fail();
    SDL_FreeRW(stream);
    return result;
}

SDL_RWops* streamOver(PHYSFS_File* file)
{
    if (file == nullptr) {
        fail();
        return nullptr;
    }
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        PHYSFS_close(file);
        return nullptr;
    }
    stream->seek = seekStream;
    stream->read = readStream;
    stream->write = writeStream;
    stream->close = closeStream;
    stream->type = 0;
    stream->hidden.unknown.data1 = file;
    return stream;
}

} // namespace

SDL_RWops* PHYSFSRWOPS_openRead(const char* path)
{
    return streamOver(PHYSFS_openRead(path));
}

SDL_RWops* PHYSFSRWOPS_openWrite(const char* path)
{
    return streamOver(PHYSFS_openWrite(path));
}

SDL_RWops* PHYSFSRWOPS_openAppend(const char* path)
{
    return streamOver(PHYSFS_openAppend(path));
}
