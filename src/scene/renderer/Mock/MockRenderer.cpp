#include "scene/renderer/Mock/MockRenderer.h"

#include <SDL/SDL_image.h>

#include "platform/win32/Process.h"
#include "scene/object/Logger.h"
#include "scene/object/MathHelpers.h"
#include "vfs/PhysFS.h"
#include "vfs/PhysFSRWops.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/renderer/Mock/MockRenderer";
constexpr std::uint64_t MISSING_TEXTURE_CODE = 0x40324;
constexpr std::uint64_t EXIT_FILE_NOT_FOUND = 2000;

} // namespace

MockRenderer::~MockRenderer() = default;

Texture MockRenderer::loadTexture(const std::string& name, const std::string& folder)
{
    const std::string path = folder + name;
    Texture texture;
    if (!PhysFS::exists(path)) {
        VLOG(MISSING_TEXTURE_CODE, FILE_CONST, "vantor::MockRenderer::loadTexture")
            << writeLogPrefix(MISSING_TEXTURE_CODE) << " '" << path << "'" << logEnd;
        platform::exitProcess(EXIT_FILE_NOT_FOUND);
    }
    SDL_RWops* stream = PHYSFSRWOPS_openRead(path.c_str());
    if (stream == nullptr)
        return texture;
    // An image that does not decode is no error: the texture stays empty.
    if (SDL_Surface* image = IMG_LoadPNG_RW(stream)) {
        texture.path_ = path;
        texture.width_ = image->w;
        texture.height_ = image->h;
        texture.txc_ = static_cast<float>(image->w) / static_cast<float>(nextPowerOfTwo(image->w));
        texture.tyc_ = static_cast<float>(image->h) / static_cast<float>(nextPowerOfTwo(image->h));
        SDL_FreeSurface(image);
    }
    SDL_RWclose(stream);
    return texture;
}

} // namespace vantor
