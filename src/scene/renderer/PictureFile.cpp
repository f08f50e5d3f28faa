/*
 * Turns PNG files from the packs into SDL surfaces, logging each failure under the calling
 * renderer's label; a failed decode leaves the caller running, while the bail-out ends the
 * process.
 */
#include "scene/renderer/PictureFile.h"

#include <iostream>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "vfs/PhysFSRWops.h"

namespace vantor {

void bailOutMissingPicture(const std::string& path, std::uint64_t code, const PictureSource& source, int line,
                           std::uint64_t exitCode)
{
    LogRecord(std::string(), code, source.file, source.function, line)
        << writeLogPrefix(code) << " '" << path << "': no such picture in the game's packs" << logEnd;
    // std::endl flushes the line, so it is written out before the process ends.
    std::cout << "BAILING OUT: file not found \"" << path << "\"" << std::endl;
    platform::exitProcess(exitCode);
}

SDL_Surface* decodePicture(const std::string& path, const PictureSource& source)
{
    SDL_RWops* stream = PHYSFSRWOPS_openRead(path.c_str());
    if (stream == nullptr) {
        LogRecord(std::string(), 1, source.file, source.function, 0)
            << "ERROR: picture \"" << path << "\" cannot be opened in the game's packs" << logEnd;
        return nullptr;
    }
    SDL_Surface* image = IMG_LoadPNG_RW(stream);
    // IMG_LoadPNG_RW leaves the stream open whether or not it decodes, so it is closed here for
    // both outcomes.
    SDL_RWclose(stream);
    if (image == nullptr) {
        // Streaming a null char pointer is undefined, hence the fallback text.
        const char* reason = IMG_GetError();
        LogRecord(std::string(), 1, source.file, source.function, 0)
            << "ERROR: picture \"" << path << "\" does not decode as a PNG picture ("
            << (reason != nullptr && *reason != '\0' ? reason : "no reason given") << ")" << logEnd;
    }
    // The caller owns the surface and frees it with SDL_FreeSurface.
    return image;
}

} // namespace vantor
