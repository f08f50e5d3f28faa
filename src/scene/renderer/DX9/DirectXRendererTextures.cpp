/*
 * Makes, refreshes and releases the device textures behind Texture records. loadTexture() decodes
 * a picture, has SDL convert it to a display format and copies its rows unchanged, while
 * createTexture() and updateTexture() repack raw pixels into 0xAARRGGBB words. New textures have
 * sides from nextPowerOfTwo(), with the picture in the top left corner, and the record's txc_ and
 * tyc_ tell which fraction of the texture it fills. Failing to create a texture ends the process
 * through fatal(), whereas a picture that cannot be decoded or a refused update gives an empty
 * Texture.
 */
#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/DX9/DirectXRendererEffects.h"

#include <algorithm>
#include <cstring>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include "platform/d3d9/Direct3D9.h"
#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/base/MathHelpers.h"
#include "scene/renderer/PictureFile.h"
#include "vfs/PhysFS.h"
#include "vfs/PhysFSRWops.h"

// The Direct3D renderer's textures: images loaded through the virtual file system into
// managed textures, textures made and refreshed from pixels.
namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/renderer/DX9/DirectXRenderer";
constexpr const char* LOAD_FUNCTION = "vantor::DirectXRenderer::loadTexture";
constexpr std::uint64_t MISSING_FILE_EXIT = 2000;
constexpr std::uint64_t CODE_MISSING_TEXTURE = 0x40324;
constexpr std::uint64_t CODE_RGB_LAYOUT = 0x52D;
constexpr std::uint64_t CODE_PIXEL_SIZE = 0x62D;
constexpr std::uint64_t CODE_CREATE_TEXTURE = 0x758;
constexpr std::uint64_t CODE_LOCK_TEXTURE = 0x82D;

} // namespace

// The path is folder and name simply joined, so folder has to bring its own trailing separator.
// ImageManager::loadTexture calls this when its cache holds no valid texture for the path.
Texture DirectXRenderer::loadTexture(const std::string& name, const std::string& folder)
{
    const std::string path = folder + name;
    const PictureSource source{FILE_CONST, LOAD_FUNCTION};
    if (!PhysFS::exists(path))
        bailOutMissingPicture(path, CODE_MISSING_TEXTURE, source, 309, MISSING_FILE_EXIT);
    // A file that is not a picture gives an empty texture (logged).
    SDL_Surface* image = decodePicture(path, source);
    if (image == nullptr)
        return Texture();
    // The conversion returns a new surface, so the decoded one is freed at once, whether or not
    // the conversion worked.
    SDL_Surface* converted = SDL_DisplayFormatAlpha(image);
    SDL_FreeSurface(image);
    if (converted == nullptr)
        return Texture();

    const SDL_PixelFormat& pixelFormat = *converted->format;
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    // For four-byte pixels the red mask picks the format. Direct3D names formats from the high
    // byte down, so red in the lowest byte is A8B8G8R8, and the rows can then be copied without
    // swapping channels.
    if (pixelFormat.BytesPerPixel == 4)
        format = pixelFormat.Rmask == 0xFF ? D3DFMT_A8B8G8R8 : D3DFMT_A8R8G8B8;
    else if (pixelFormat.BytesPerPixel == 3 && pixelFormat.Rmask == 0xFF)
        format = D3DFMT_R8G8B8;
    else if (pixelFormat.BytesPerPixel == 3)
        fatal(CODE_RGB_LAYOUT, "loadTexture", 339);
    else
        fatal(CODE_PIXEL_SIZE, "loadTexture", 343);

    // A picture of 300 x 200 gets a device texture of 512 x 256.
    const int deviceWidth = nextPowerOfTwo(converted->w);
    const int deviceHeight = nextPowerOfTwo(converted->h);
    flushQuadsImp();
    IDirect3DTexture9* texture = nullptr;
    // The null test comes first, so a missing device takes the same fatal path without being
    // called. Managed textures are kept by Direct3D in system memory as well and survive a device
    // reset.
    if (device_ == nullptr ||
        FAILED(device_->CreateTexture(static_cast<UINT>(deviceWidth), static_cast<UINT>(deviceHeight), 1, 0, format,
                                      D3DPOOL_MANAGED, &texture, nullptr)))
        fatal(CODE_CREATE_TEXTURE, "loadTexture", 373);
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0)))
        fatal(CODE_LOCK_TEXTURE, "loadTexture", 393);
    if (SDL_MUSTLOCK(converted))
        SDL_LockSurface(converted);
    // Rows are copied one at a time because the two pitches can differ. At four bytes a pixel, a
    // picture 300 wide copies 1200 bytes a row, while a device row 512 wide takes at least 2048;
    // the space to the right and below is not written.
    const std::size_t rowBytes = static_cast<std::size_t>(pixelFormat.BytesPerPixel) * converted->w;
    for (int y = 0; y < converted->h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch,
                    static_cast<const std::uint8_t*>(converted->pixels) +
                        static_cast<std::size_t>(y) * converted->pitch,
                    rowBytes);
    if (SDL_MUSTLOCK(converted))
        SDL_UnlockSurface(converted);
    texture->UnlockRect(0);

    Texture result;
    result.d3dTexture_ = texture;
    result.path_ = path;
    result.width_ = converted->w;
    result.height_ = converted->h;
    result.deviceWidth_ = deviceWidth;
    result.deviceHeight_ = deviceHeight;
    result.txo_ = 0.0f;
    result.tyo_ = 0.0f;
    // For 300 pixels in a 512 wide texture this is about 0.586; a coordinate of 1 would reach into
    // the unused space.
    result.txc_ = static_cast<float>(converted->w) / static_cast<float>(deviceWidth);
    result.tyc_ = static_cast<float>(converted->h) / static_cast<float>(deviceHeight);
    result.atlasRows_ = 1;
    result.atlasCols_ = 1;
    // Freed only now, because pixelFormat refers into this surface and its size is read just
    // above.
    SDL_FreeSurface(converted);
    return result;
}

// The device texture is A8R8G8B8 whatever the source format; format only tells how to read pixels.
// The source starts byteOffset bytes in, and its rows must follow one another without padding.
// ImageManager::createEmptyTexture passes null pixels to get a texture without content.
Texture DirectXRenderer::createTexture(int width, int height, PixelFormat format, const void* pixels,
                                       std::uint32_t byteOffset)
{
    const int deviceWidth = nextPowerOfTwo(width);
    const int deviceHeight = nextPowerOfTwo(height);
    flushQuadsImp();
    IDirect3DTexture9* texture = nullptr;
    // A width or height of zero or less is as fatal as a failed creation, and is caught before the
    // device is asked.
    if (device_ == nullptr || width <= 0 || height <= 0 ||
        FAILED(device_->CreateTexture(static_cast<UINT>(deviceWidth), static_cast<UINT>(deviceHeight), 1, 0,
                                      D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        fatal(CODE_CREATE_TEXTURE, "createTexture", 443);

    // Pixels handed in are the texture's first content (the texture is transparent black
    // without them).
    D3DLOCKED_RECT locked{};
    if (pixels != nullptr && SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        const bool threeBytes = format == PixelFormat::RGB || format == PixelFormat::BGR;
        const bool redFirst = format == PixelFormat::RGBA || format == PixelFormat::RGB;
        const std::size_t size = threeBytes ? 3 : 4;
        const auto* source = static_cast<const std::uint8_t*>(pixels) + byteOffset;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                         static_cast<std::size_t>(y) * locked.Pitch);
            for (int x = 0; x < width; ++x) {
                // With three-byte pixels and a width of 10, the pixel at x = 2, y = 1 starts at
                // byte (10 + 2) * 3 = 36.
                const std::uint8_t* p = source + (static_cast<std::size_t>(y) * width + x) * size;
                // The bytes 10 20 30 40 (hex) become 0x40102030 when read as RGBA and 0x40302010
                // as BGRA. Three-byte formats have no fourth byte to read and come out opaque.
                const std::uint32_t red = redFirst ? p[0] : p[2];
                const std::uint32_t blue = redFirst ? p[2] : p[0];
                const std::uint32_t alpha = threeBytes ? 0xFF : p[3];
                row[x] = alpha << 24 | red << 16 | std::uint32_t(p[1]) << 8 | blue;
            }
        }
        texture->UnlockRect(0);
    }

    // The path, the texture offsets and the atlas counts are not set here and keep the defaults of
    // Texture.
    Texture result;
    result.d3dTexture_ = texture;
    result.width_ = width;
    result.height_ = height;
    result.deviceWidth_ = deviceWidth;
    result.deviceHeight_ = deviceHeight;
    result.txc_ = static_cast<float>(width) / static_cast<float>(deviceWidth);
    result.tyc_ = static_cast<float>(height) / static_cast<float>(deviceHeight);
    return result;
}

// Overwrites the existing device texture from tightly packed three-byte pixels, red first, and
// makes them opaque. The result is a copy of the record naming the same device texture, not a new
// texture. An invalid record, null pixels, a size of zero or less or a failed lock returns an
// empty Texture and writes nothing.
Texture DirectXRenderer::updateTexture(const Texture& texture, int width, int height, const void* pixels)
{
    if (!isTextureValid(texture) || pixels == nullptr || width <= 0 || height <= 0)
        return Texture();
    D3DLOCKED_RECT locked{};
    if (FAILED(texture.d3dTexture_->LockRect(0, &locked, nullptr, 0)))
        return Texture();
    // Only what fits in the device texture is written; the source rows stay width pixels long.
    const int columns = std::min(width, texture.d3dTexture_->width());
    // The limits are the device texture's own sides, which can be larger than the picture size in
    // the record, so an update may grow into the padding.
    const int rows = std::min(height, texture.d3dTexture_->height());
    const auto* source = static_cast<const std::uint8_t*>(pixels);
    for (int y = 0; y < rows; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                     static_cast<std::size_t>(y) * locked.Pitch);
        const std::uint8_t* p = source + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < columns; ++x, p += 3)
            row[x] = 0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    texture.d3dTexture_->UnlockRect(0);
    // The record with its coordinates set to the part now in use.
    Texture updated = texture;
    updated.txo_ = 0.0f;
    updated.tyo_ = 0.0f;
    updated.txc_ = static_cast<float>(width) / static_cast<float>(texture.width_);
    updated.tyc_ = static_cast<float>(height) / static_cast<float>(texture.height_);
    return updated;
}

// Only the device pointer is passed on, so the rest of the record stays readable:
// ImageManager::destroyAll still logs path_ after this call.
void DirectXRenderer::deleteTexture(Texture& texture) { releaseAndClear(texture.d3dTexture_); }

// Looks at the record alone and does not ask the device.
bool DirectXRenderer::isTextureValid(const Texture& texture)
{
    return texture.d3dTexture_ != nullptr && texture.width_ != 0 && texture.height_ != 0;
}

std::uint32_t DirectXRenderer::getAvailableTextureMemory()
{
    return device_ != nullptr ? device_->GetAvailableTextureMem() : 0;
}

RendererEffectsBase* DirectXRenderer::createEffectsRenderer()
{
    // create() registers the new object with the renderer getRenderer() returns, which this method
    // does not check to be the present one.
    DirectXRendererEffects* renderer = DirectXRendererEffects::create(1.0f, 1.0f);
    renderer->setTexturingMode(SPK::TEXTURE_2D);
    return renderer;
}

void DirectXRenderer::releaseEffectsRenderers()
{
    // The particle renderers draw from the caller's memory, so their textures are all they
    // hold on the device.
    RendererBase::releaseEffectsRenderers();
}

void DirectXRenderer::restoreEffectsRenderers() { RendererBase::restoreEffectsRenderers(); }

} // namespace vantor
