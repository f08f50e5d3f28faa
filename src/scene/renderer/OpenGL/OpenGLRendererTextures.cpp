// The OpenGL renderer's textures: PNG images, textures made from pixel blocks, and the
// snapshot copied from the screen.

#include "scene/renderer/OpenGL/OpenGLRenderer.h"
#include "scene/renderer/OpenGL/OpenGLRendererEffects.h"

#include <GL/glew.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <vector>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/MathHelpers.h"
#include "scene/renderer/OpenGL/OpenGLRendererDetail.h"
#include "scene/renderer/PictureFile.h"
#include "vfs/PhysFS.h"
#include "vfs/PhysFSRWops.h"

namespace vantor {

using namespace opengl;

namespace {

constexpr std::uint64_t EXIT_FILE_NOT_FOUND = 2000;

int bytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::RGBA:
    case PixelFormat::BGRA:
        return 4;
    case PixelFormat::RGB:
    case PixelFormat::BGR:
        return 3;
    default:
        return 0;
    }
}

GLenum glFormatOf(PixelFormat format)
{
    switch (format) {
    case PixelFormat::RGBA:
        return GL_RGBA;
    case PixelFormat::RGB:
        return GL_RGB;
    case PixelFormat::BGRA:
        return GL_BGRA;
    default:
        return GL_BGR;
    }
}

// Uploads a decoded image whose rows are `pitch` bytes apart into the bound texture's
// top-left corner. SDL pads rows to 4 bytes, so a 3-byte image of odd width does not
// have tightly packed rows; an unusual pitch goes up row by row.
void uploadImage(int width, int height, GLenum format, int bytesPerPixel, const std::uint8_t* pixels, int pitch)
{
    const int rowBytes = width * bytesPerPixel;
    for (int alignment : {1, 2, 4, 8}) {
        if (pitch == (rowBytes + alignment - 1) / alignment * alignment) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            return;
        }
    }
    for (int row = 0; row < height; ++row)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width, 1, format, GL_UNSIGNED_BYTE,
                        pixels + static_cast<std::ptrdiff_t>(row) * pitch);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Textures

Texture OpenGLRenderer::loadTexture(const std::string& name, const std::string& folder)
{
    const std::string path = folder + name;
    if (!PhysFS::exists(path)) {
        std::cout << "BAILING OUT: file not found \"" << path << "\"" << std::endl;
        platform::exitProcess(EXIT_FILE_NOT_FOUND);
    }
    // A file that is not a picture gives an empty texture (logged).
    SDL_Surface* image = decodePicture(path, PictureSource{FILE_CONST, "vantor::OpenGLRenderer::loadTexture"});
    if (image == nullptr)
        return Texture();

    SDL_Surface* source = image;
    int bytes = image->format->BytesPerPixel;
    GLenum format = GL_RGBA;
    if (bytes == 4) {
        format = image->format->Rmask == 0xFF ? GL_RGBA : GL_BGRA;
    } else if (bytes == 3) {
        format = image->format->Rmask == 0xFF ? GL_RGB : GL_BGR;
    } else {
        bareRecord(LOG_VERBOSE) << "Warning: the image is not truecolor..  this will probably break" << logEnd;
        // Paletted and other images go up as 32-bit RGBA; a transparent colour key
        // becomes alpha 0.
        SDL_PixelFormat rgba{};
        rgba.BitsPerPixel = 32;
        rgba.BytesPerPixel = 4;
        rgba.Rmask = 0x000000FF;
        rgba.Gmask = 0x0000FF00;
        rgba.Bmask = 0x00FF0000;
        rgba.Amask = 0xFF000000;
        rgba.Gshift = 8;
        rgba.Bshift = 16;
        rgba.Ashift = 24;
        rgba.alpha = 255;
        source = SDL_ConvertSurface(image, &rgba, SDL_SWSURFACE);
        if (source == nullptr) {
            SDL_FreeSurface(image);
            return Texture();
        }
        bytes = 4;
        format = GL_RGBA;
    }

    const int width = source->w;
    const int height = source->h;
    const int deviceWidth = nextPowerOfTwo(width);
    const int deviceHeight = nextPowerOfTwo(height);

    flushQuadsImp();
    enableTexturing(1);
    GLuint id = 0;
    glGenTextures(1, &id);
    Texture texture(id, width, height, deviceWidth, deviceHeight,
                    static_cast<float>(width) / static_cast<float>(deviceWidth),
                    static_cast<float>(height) / static_cast<float>(deviceHeight));
    texture.path_ = path;
    bindTexture(texture, 0);
    setTextureParameters(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The texels beyond the image are cleared: linear filtering reads them at its edges.
    const bool padded = deviceWidth != width || deviceHeight != height;
    const std::vector<std::uint8_t> clear(padded ? static_cast<std::size_t>(deviceWidth) * deviceHeight * bytes : 0);
    glTexImage2D(GL_TEXTURE_2D, 0, bytes == 4 ? GL_RGBA : GL_RGB, deviceWidth, deviceHeight, 0,
                 bytes == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, padded ? clear.data() : nullptr);
    if (SDL_MUSTLOCK(source))
        SDL_LockSurface(source);
    uploadImage(width, height, format, bytes, static_cast<const std::uint8_t*>(source->pixels), source->pitch);
    if (SDL_MUSTLOCK(source))
        SDL_UnlockSurface(source);
    unbindTexture();

    if (source != image)
        SDL_FreeSurface(source);
    SDL_FreeSurface(image);
    return texture;
}

Texture OpenGLRenderer::createTexture(int width, int height, PixelFormat format, const void* pixels,
                                      std::uint32_t byteOffset)
{
    const int bytes = bytesPerPixel(format);
    if (bytes == 0)
        critical("undefined texture format " + std::to_string(static_cast<int>(format)));
    if (width <= 0 || height <= 0)
        return Texture();

    GLuint id = 0;
    glGenTextures(1, &id);
    // The device texture has exactly the asked size.
    Texture texture(id, width, height, width, height);
    texture.format_ = format;
    bindTexture(texture, 0);
    std::vector<std::uint8_t> zeros;
    const void* data = nullptr;
    if (pixels != nullptr) {
        data = static_cast<const std::uint8_t*>(pixels) + byteOffset;
    } else {
        zeros.assign(static_cast<std::size_t>(width) * height * bytes, 0);
        data = zeros.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, bytes == 4 ? GL_RGBA : GL_RGB, width, height, 0, glFormatOf(format),
                 GL_UNSIGNED_BYTE, data);
    setTextureParameters(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return texture;
}

Texture OpenGLRenderer::updateTexture(const Texture& texture, int width, int height, const void* pixels)
{
    Texture updated = texture;
    const int deviceWidth = texture.deviceWidth_ > 0 ? texture.deviceWidth_ : texture.width_;
    const int deviceHeight = texture.deviceHeight_ > 0 ? texture.deviceHeight_ : texture.height_;
    // Pixels that do not fit the texture would be refused by OpenGL; nothing changes.
    if (!isTextureValid(texture) || pixels == nullptr || width <= 0 || height <= 0 || width > deviceWidth ||
        height > deviceHeight)
        return updated;
    // Pending quads are drawn with the texture as it was, and the batch's texture stays
    // bound afterwards.
    flushQuadsImp();
    glBindTexture(GL_TEXTURE_2D, texture.glId_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, boundTexture_.glId_);
    updated.txo_ = 0.0f;
    updated.tyo_ = 0.0f;
    updated.txc_ = static_cast<float>(width) / static_cast<float>(deviceWidth);
    updated.tyc_ = static_cast<float>(height) / static_cast<float>(deviceHeight);
    return updated;
}

Texture OpenGLRenderer::uploadTexture(const Texture& texture, std::uint32_t, std::uint32_t, std::uint32_t width,
                                      std::uint32_t height)
{
    // The record's block is read from its start and must hold the whole picture.
    const std::uint64_t needed =
        std::uint64_t{width} * height * static_cast<std::uint64_t>(bytesPerPixel(texture.format_));
    if (texture.pixels_ != nullptr && texture.pixelBytes_ < needed) {
        VLOG(LOG_VERBOSE, FILE_CONST, "vantor::OpenGLRenderer::uploadTexture")
            << "Warning: a pixel block of " << texture.pixelBytes_ << " bytes is too small for " << width << "x"
            << height << logEnd;
        return Texture();
    }
    constexpr auto largest = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    if (width > largest || height > largest)
        return Texture();
    return createTexture(static_cast<int>(width), static_cast<int>(height), texture.format_, texture.pixels_, 0);
}

void OpenGLRenderer::deleteTexture(Texture& texture)
{
    if (texture.glId_ == 0)
        return;
    if (boundTexture_.glId_ == texture.glId_) {
        // Pending quads still use it; and OpenGL unbinds a deleted texture, so the next
        // texture that gets the same id must be bound again.
        flushQuadsImp();
        boundTexture_.glId_ = 0;
    }
    if (hasContext())
        glDeleteTextures(1, &texture.glId_);
    texture.glId_ = 0;
}

bool OpenGLRenderer::isTextureValid(const Texture& texture)
{
    return texture.glId_ != 0 && texture.width_ != 0 && texture.height_ != 0;
}

RendererEffectsBase* OpenGLRenderer::createEffectsRenderer()
{
    OpenGLRendererEffects* renderer = OpenGLRendererEffects::create(1.0f, 1.0f);
    renderer->setTexturingMode(SPK::TEXTURE_2D);
    return renderer;
}

// ---------------------------------------------------------------------------------------
// The snapshot

void OpenGLRenderer::dropSnapshot()
{
    // The texture itself stays for the next copy.
    snapshot_ = Texture();
}

bool OpenGLRenderer::releaseSnapshot()
{
    dropSnapshot();
    snapshotMode_ = false;
    return true;
}

bool OpenGLRenderer::takeSnapshot()
{
    flushQuadsImp();
    dropSnapshot();

    int gameWidth = getConfigInt("screen_width", 0);
    int gameHeight = getConfigInt("screen_height", 0);
    if (gameWidth <= 0 || gameHeight <= 0) {
        gameWidth = deviceMode_.gameWidth;
        gameHeight = deviceMode_.gameHeight;
    }
    int screenWidth = gameWidth;
    int screenHeight = gameHeight;
    if (getConfigString("full_screen", "") == "true") {
        const SDL_VideoInfo* info = SDL_GetVideoInfo();
        if (info != nullptr && info->current_w > 0 && info->current_h > 0) {
            screenWidth = info->current_w;
            screenHeight = info->current_h;
        }
    }
    if (gameWidth <= 0 || gameHeight <= 0 || !hasContext())
        return false;

    // The game's picture on the screen, its aspect ratio kept: bars left and right or
    // above and below.
    int x = 0;
    int y = 0;
    int copyWidth = screenWidth;
    int copyHeight = screenHeight;
    const double gameRatio = static_cast<double>(gameWidth) / gameHeight;
    const double screenRatio = static_cast<double>(screenWidth) / screenHeight;
    if (gameRatio <= screenRatio) {
        copyWidth = static_cast<int>(gameWidth * (static_cast<double>(screenHeight) / gameHeight));
        x = (screenWidth - copyWidth) / 2;
    } else {
        copyHeight = static_cast<int>(gameHeight * (static_cast<double>(screenWidth) / gameWidth));
        y = (screenHeight - copyHeight) / 2;
    }
    copyWidth = std::min(copyWidth, SNAPSHOT_SIZE);
    copyHeight = std::min(copyHeight, SNAPSHOT_SIZE);
    if (copyWidth <= 0 || copyHeight <= 0)
        return false;

    if (snapshotTexture_ == 0) {
        // Made once and reused by every copy; only the copied corner is ever drawn.
        glGenTextures(1, &snapshotTexture_);
        glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, snapshotTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, SNAPSHOT_SIZE, SNAPSHOT_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        setTextureParameters(GL_NEAREST, GL_CLAMP);
        glPopAttrib();
    }
    snapshot_ = Texture(snapshotTexture_, copyWidth, copyHeight, SNAPSHOT_SIZE, SNAPSHOT_SIZE,
                        static_cast<float>(copyWidth) / SNAPSHOT_SIZE, static_cast<float>(copyHeight) / SNAPSHOT_SIZE);
    bindTexture(snapshot_, 0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, copyWidth, copyHeight);
    unbindTexture();
    return true;
}

} // namespace vantor
