/*
 * Makes texture records from image files without a device: the picture is decoded only to learn
 * its dimensions, and its pixels are freed before the record is returned.
 */
#include "scene/renderer/Mock/MockRenderer.h"

#include <SDL/SDL_image.h>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/base/MathHelpers.h"
#include "scene/renderer/PictureFile.h"
#include "vfs/PhysFS.h"
#include "vfs/PhysFSRWops.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/renderer/Mock/MockRenderer";
constexpr std::uint64_t MISSING_TEXTURE_CODE = 0x40324;
constexpr std::uint64_t EXIT_FILE_NOT_FOUND = 2000;

} // namespace

MockRenderer::MockRenderer()
{
    setScale(1.0f, 1.0f);
    setShared(true);
}

MockRenderer::~MockRenderer() = default;

Texture MockRenderer::loadTexture(const std::string& name, const std::string& folder)
{
    const std::string path = folder + name;
    Texture texture;
    const PictureSource source{FILE_CONST, "vantor::MockRenderer::loadTexture"};
    if (!PhysFS::exists(path))
        bailOutMissingPicture(path, MISSING_TEXTURE_CODE, source, __LINE__, EXIT_FILE_NOT_FOUND);
    // An image that does not decode leaves the texture empty (logged).
    if (SDL_Surface* image = decodePicture(path, source)) {
        // Filled in only after a successful decode, so a picture that fails to decode returns the
        // record just as it was constructed, without even its path.
        texture.path_ = path;
        texture.width_ = image->w;
        texture.height_ = image->h;
        // The share of the power-of-two width that the image fills: 100 pixels in 128 give
        // 0.78125. Without the casts, integer division would cut such a fraction to 0.
        texture.txc_ = static_cast<float>(image->w) / static_cast<float>(nextPowerOfTwo(image->w));
        texture.tyc_ = static_cast<float>(image->h) / static_cast<float>(nextPowerOfTwo(image->h));
        SDL_FreeSurface(image);
    }
    return texture;
}

} // namespace vantor
