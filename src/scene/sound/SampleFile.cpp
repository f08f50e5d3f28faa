/*
 * Turns one file of the virtual file system into a mixer chunk, leaving the decoding to the
 * function the caller passes in. loadSample opens the file as an SDL stream, measures it for the
 * error line, decodes it only while a device is open, and closes it again.
 */
#include "scene/sound/SampleFile.h"

#include <cstdint>
#include <iostream>

#include <SDL/SDL_mixer.h>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "vfs/PhysFS.h"
#include "vfs/PhysFSRWops.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/Sound";
constexpr std::uint64_t LOG_ERROR_CODE = 1;
constexpr std::uint64_t EXIT_FILE_NOT_FOUND = 2000;
constexpr std::uint64_t EXIT_FATAL = 42;

// The stream's length in bytes, read before the decoder moves through it.
int streamSize(SDL_RWops* stream)
{
    // SDL_RWseek returns the new offset, so seeking to the end gives the length. The rewind is
    // needed because the decoder reads from the current position and would otherwise find no data.
    const int size = SDL_RWseek(stream, 0, RW_SEEK_END);
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    return size;
}

bool audioIsOpen()
{
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

} // namespace

Mix_Chunk* loadSample(const std::string& path, SampleDecoder decode)
{
    // Without a running file system no file is there.
    if (!PhysFS::isInit() || !PhysFS::exists(path)) {
        std::cout << "BAILING OUT: file not found \"" << path << "\" by PhysFS" << std::endl;
        platform::exitProcess(EXIT_FILE_NOT_FOUND);
    }
    SDL_RWops* stream = PHYSFSRWOPS_openRead(path.c_str());
    if (stream == nullptr) {
        std::cout << "CRITICAL ERROR: unable to open sample " << path << " for unknown reason" << std::endl;
        platform::exitProcess(EXIT_FATAL);
    }
    const int size = streamSize(stream);
    Mix_Chunk* chunk = nullptr;
    try {
        if (audioIsOpen())
            chunk = decode(stream, 0);
    } catch (...) {
        std::cout << "CRITICAL ERROR: unexpected error trying to open sound, \"" << path << "\" of size " << size
                  << " bytes" << std::endl;
        platform::exitProcess(EXIT_FATAL);
    }
    // The second device check tells a failed decode from one that was skipped for want of a
    // device.
    if (chunk == nullptr && audioIsOpen()) {
        const char* reason = Mix_GetError();
        VLOG(LOG_ERROR_CODE, FILE_CONST, "vantor::Sound::load")
            << "ERROR: sample " << path << " decodes to nothing ("
            << (reason != nullptr && *reason != '\0' ? reason : "no reason given") << "); it plays nothing" << logEnd;
    }
    // The 0 passed to decode left the stream open, so it is closed here, also after a null chunk.
    SDL_RWclose(stream);
    return chunk;
}

} // namespace vantor
