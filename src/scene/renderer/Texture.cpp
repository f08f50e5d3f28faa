/*
 * Builds texture records and keeps their device handle, pixel block and atlas region. Validity is
 * not stored: isValid() asks the current renderer each time. The functions that change a record
 * change that one alone, so its copies keep their old values.
 */
#include "scene/renderer/Texture.h"

#include <cstdlib>

#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

Texture::Texture(std::uint32_t glId, int width, int height, int deviceWidth, int deviceHeight, float txc, float tyc,
                 float txo, float tyo, int atlasRows, int atlasCols)
    : glId_(glId), deviceWidth_(deviceWidth), deviceHeight_(deviceHeight), width_(width), height_(height),
      atlasRows_(atlasRows), atlasCols_(atlasCols), txo_(txo), tyo_(tyo), txc_(txc), tyc_(tyc)
{
}

Texture::Texture(void* pixels, std::uint32_t pixelBytes) : pixels_(pixels), pixelBytes_(pixelBytes) {}

std::uint64_t Texture::getHandle() const
{
    if (glId_ != 0)
        return glId_;
    // The address, sign-extended as a pointer-sized integer.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(d3dTexture_)));
}

void Texture::clearHandle()
{
    glId_ = 0;
    d3dTexture_ = nullptr;
}

bool Texture::isValid() const
{
    return getRenderer().isTextureValid(*this);
}

void Texture::releasePixels()
{
    // Both pointer and byte count must be set, or nothing is freed. Copies still hold the freed
    // address afterwards, so only one of them may release the block.
    if (pixels_ != nullptr && pixelBytes_ != 0) {
        std::free(pixels_);
        pixels_ = nullptr;
        pixelBytes_ = 0;
    }
}

void Texture::keepRegionOf(const Texture& shown)
{
    // Without a region in shown, this record keeps its own coordinates and size.
    if (!shown.customTexels_)
        return;
    txo_ = shown.txo_;
    tyo_ = shown.tyo_;
    txc_ = shown.txc_;
    tyc_ = shown.tyc_;
    width_ = shown.width_;
    height_ = shown.height_;
    customTexels_ = true;
}

} // namespace vantor
