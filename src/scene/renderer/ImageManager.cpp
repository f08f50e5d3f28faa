#include "scene/renderer/ImageManager.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <regex>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "vfs/PhysFS.h"
#include "vfs/PhysFSRWops.h"

namespace vantor {

std::map<std::string, TexMapping> ImageManager::texelMap_;
std::map<std::string, ImageManager::CacheEntry> ImageManager::textures_;
std::vector<std::pair<std::string, SDL_Surface*>> ImageManager::surfaces_;

namespace {

constexpr const char* FILE_NAME = "src/scene/ImageManager";

constexpr std::uint64_t EXIT_FILE_NOT_FOUND = 2000;
constexpr std::uint64_t EXIT_FATAL = 42;

// The layout every decoded image is converted to before its pixels are read: 32 bits per
// pixel with an alpha channel, bytes R, G, B, A in memory.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
constexpr Uint32 RMASK = 0xFF000000u, GMASK = 0x00FF0000u, BMASK = 0x0000FF00u, AMASK = 0x000000FFu;
#else
constexpr Uint32 RMASK = 0x000000FFu, GMASK = 0x0000FF00u, BMASK = 0x00FF0000u, AMASK = 0xFF000000u;
#endif

std::string joinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + name;
}

// A region coordinate in whole pixels; values no int can hold are clamped.
int truncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// A log record without function, file or line, as the image readers' fatal messages are.
LogRecord bareRecord(std::uint64_t code)
{
    return LogRecord(std::string(), code, std::string(), std::string(), 0);
}

bool isRgba32(const SDL_Surface* surface)
{
    const SDL_PixelFormat* f = surface->format;
    return f->BitsPerPixel == 32 && f->Rmask == RMASK && f->Gmask == GMASK && f->Bmask == BMASK &&
           f->Amask == AMASK;
}

// A copy of the image in the RGBA layout above (paletted, 24-bit and colour-keyed images
// included: colour-keyed pixels come out transparent); null when SDL cannot convert it.
SDL_Surface* convertToRgba32(SDL_Surface* surface)
{
    SDL_Surface* layout = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, RMASK, GMASK, BMASK, AMASK);
    if (layout == nullptr)
        return nullptr;
    SDL_Surface* converted = SDL_ConvertSurface(surface, layout->format, SDL_SWSURFACE);
    SDL_FreeSurface(layout);
    return converted;
}

// Who reports a failed image read, and how: the mask reader logs, the colour reader
// writes to standard output.
struct ImageReader {
    const char* name; // as in "... load sensible map encountered unexpected error ..."
    bool logs;

    [[noreturn]] void fail(std::uint64_t exitCode, const std::string& text) const
    {
        if (logs)
            bareRecord(LOG_DEBUG) << text << logEnd;
        else
            std::cout << text << std::endl;
        platform::exitProcess(exitCode);
    }
    [[noreturn]] void missing(const std::string& path) const
    {
        fail(EXIT_FILE_NOT_FOUND, "BAILING OUT: file not found \"" + path + "\"");
    }
    [[noreturn]] void notOpened(const std::string& path) const
    {
        fail(EXIT_FATAL, std::string("DEBUG: ") + name + " encountered unexpected error, " + path + " is not opened!");
    }
};

constexpr ImageReader MASK_READER{"load sensible map", true};
constexpr ImageReader COLOUR_READER{"get color centers", false};

// The decoded image of path in the RGBA layout, from the decoded-image cache or decoded
// from the virtual file system and cached. Ends the program when the file is missing or
// cannot be decoded.
SDL_Surface* decodedImage(const std::string& path, const ImageReader& reader)
{
    SDL_Surface* image = ImageManager::findSurface(path);
    if (image != nullptr && isRgba32(image))
        return image;

    if (image == nullptr) {
        if (!PhysFS::exists(path))
            reader.missing(path);
        SDL_RWops* stream = PHYSFSRWOPS_openRead(path.c_str());
        SDL_Surface* decoded = stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr;
        if (decoded == nullptr || decoded->w == 0 || decoded->h == 0) {
            if (decoded != nullptr)
                SDL_FreeSurface(decoded);
            reader.notOpened(path);
        }
        image = decoded;
    } else {
        // A surface that someone cached in another layout: take it out, it is replaced below.
        ImageManager::surfaces_.pop_back();
    }

    SDL_Surface* converted = isRgba32(image) ? image : convertToRgba32(image);
    if (converted != image)
        SDL_FreeSurface(image);
    if (converted == nullptr)
        reader.notOpened(path);
    ImageManager::cacheSurface(path, converted);
    return converted;
}

// The part of an image a reader looks at: an atlas region of a page, or the whole image.
struct ImageArea {
    std::string path;
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
};

ImageArea areaOf(const std::string& name, const std::string& folder)
{
    ImageArea area;
    const auto region = ImageManager::texelMap_.find(name);
    if (region == ImageManager::texelMap_.end()) {
        area.path = folder + name;
        return area;
    }
    const TexMapping& mapping = region->second;
    area.path = folder + mapping.name_;
    area.x0 = truncateToInt(mapping.x_);
    area.y0 = truncateToInt(mapping.y_);
    area.width = truncateToInt(mapping.width_);
    area.height = truncateToInt(mapping.height_);
    return area;
}

// Reads an image's 32-bit RGBA pixels, row by row at the surface's pitch; holds the
// surface's lock while it lives. A pixel outside the image reads as transparent black,
// so a region reaching over its page's edge sees nothing there.
class PixelReader {
public:
    PixelReader(SDL_Surface* surface, const ImageReader& reader, const std::string& path) : surface_(surface)
    {
        if (SDL_MUSTLOCK(surface_)) {
            if (SDL_LockSurface(surface_) != 0)
                reader.notOpened(path);
            locked_ = true;
        }
    }
    ~PixelReader()
    {
        if (locked_)
            SDL_UnlockSurface(surface_);
    }
    PixelReader(const PixelReader&) = delete;
    PixelReader& operator=(const PixelReader&) = delete;

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < surface_->w && y < surface_->h; }

    void read(int x, int y, Uint8& r, Uint8& g, Uint8& b, Uint8& a) const
    {
        if (!inside(x, y)) {
            r = g = b = a = 0;
            return;
        }
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::size_t>(y) * surface_->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, sizeof pixel);
        SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
    }

private:
    SDL_Surface* surface_;
    bool locked_ = false;
};

} // namespace

ImageManager& ImageManager::instance()
{
    static ImageManager* manager = [] {
        auto* created = new ImageManager();
        init();
        return created;
    }();
    return *manager;
}

Texture ImageManager::getTexture(const std::string& name, const std::string& folder)
{
    const std::string path = joinPath(folder, name);
    auto region = texelMap_.find(name);
    if (region == texelMap_.end())
        region = texelMap_.find(path);
    if (region == texelMap_.end())
        return loadTexture(name, folder);

    // The page is always an image of its own, never looked up as a region again: a region
    // named like its page would otherwise lead the lookup round in a circle.
    const TexMapping& mapping = region->second;
    Texture texture = loadTexture(mapping.name_, folder);
    if (texture.width_ > 0 && texture.height_ > 0) {
        const float pageWidth = static_cast<float>(texture.width_);
        const float pageHeight = static_cast<float>(texture.height_);
        texture.txo_ = mapping.x_ / pageWidth;
        texture.tyo_ = mapping.y_ / pageHeight;
        texture.txc_ = (mapping.x_ + mapping.width_) / pageWidth;
        texture.tyc_ = (mapping.y_ + mapping.height_) / pageHeight;
    }
    texture.customTexels_ = true;
    texture.width_ = truncateToInt(mapping.width_);
    texture.height_ = truncateToInt(mapping.height_);
    return texture;
}

Texture ImageManager::loadTexture(const std::string& name, const std::string& folder)
{
    const std::string key = folder + name;
    const auto cached = textures_.find(key);
    if (cached != textures_.end() && cached->second.texture_.isValid())
        return cached->second.texture_;
    // An image the renderer could not decode is entered too: it is not valid, so the next
    // request tries again.
    CacheEntry& entry = textures_[key];
    entry.texture_ = getRenderer().loadTexture(name, folder);
    entry.useCount_ = 0;
    return entry.texture_;
}

void ImageManager::retainTexture(const Texture& texture)
{
    if (texture.isValid())
        retainHandle(texture.getHandle());
}

void ImageManager::retainHandle(std::uint64_t handle)
{
    if (handle == 0)
        return;
    for (auto& [path, entry] : textures_)
        if (entry.texture_.getHandle() == handle)
            ++entry.useCount_;
}

void ImageManager::releaseTexture(std::uint64_t handle)
{
    if (handle == 0)
        return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        CacheEntry& entry = it->second;
        if (entry.texture_.getHandle() != handle)
            continue;
        // A release nobody retained for would wrap the count and keep the texture forever.
        if (entry.useCount_ == 0) {
            VLOG(LOG_VERBOSE, FILE_NAME, "vantor::ImageManager::releaseTexture")
                << "WARNING: texture \"" << entry.texture_.path_ << "\" released more often than retained"
                << logEnd;
            continue;
        }
        if (--entry.useCount_ == 0) {
            getRenderer().deleteTexture(entry.texture_);
            textures_.erase(it);
            return;
        }
    }
}

void ImageManager::destroyAll()
{
    for (auto& [path, entry] : textures_) {
        if (!entry.texture_.isValid())
            continue;
        getRenderer().deleteTexture(entry.texture_);
        if (entry.useCount_ != 0)
            bareRecord(LOG_VERBOSE) << "WARNING: hanging texture \"" << entry.texture_.path_ << "\" of "
                                    << entry.useCount_ << " instances!" << logEnd;
    }
    textures_.clear();
}

void ImageManager::reset()
{
    freeSurfaces();
    for (auto& [path, entry] : textures_)
        if (entry.texture_.isValid())
            getRenderer().deleteTexture(entry.texture_);
    textures_.clear();
    texelMap_.clear();
}

std::uint8_t* ImageManager::loadSensibleMap(const std::string& name, int& width, int& height,
                                            const std::string& folder)
{
    const ImageArea area = areaOf(name, folder);
    if (texelMap_.count(name) != 0) {
        width = area.width;
        height = area.height;
    }
    SDL_Surface* image = decodedImage(area.path, MASK_READER);
    if (width == 0 && height == 0) {
        width = image->w;
        height = image->h;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto* mask = static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(1, std::size_t(width) * height)));
    if (mask == nullptr)
        return nullptr;
    const int threshold = getConfigInt("alpha_threshold", 0);
    const PixelReader pixels(image, MASK_READER, area.path);
    Uint8 r, g, b, a;
    for (int j = 0; j < height; ++j) {
        std::uint8_t* out = mask + static_cast<std::size_t>(j) * width;
        for (int i = 0; i < width; ++i) {
            pixels.read(area.x0 + i, area.y0 + j, r, g, b, a);
            out[i] = a > threshold ? 1 : 0;
        }
    }
    return mask;
}

std::vector<b2Vec2> ImageManager::getColorCenters(const std::string& name, const std::string& folder)
{
    ImageArea area = areaOf(name, folder);
    SDL_Surface* image = decodedImage(area.path, COLOUR_READER);
    if (area.width == 0 && area.height == 0) {
        area.width = image->w;
        area.height = image->h;
    }

    enum { RED, GREEN, BLUE, OPACITY, BRIGHTNESS, KINDS };
    double weightSum[KINDS] = {};
    double xSum[KINDS] = {};
    double ySum[KINDS] = {};
    const PixelReader pixels(image, COLOUR_READER, area.path);
    Uint8 r, g, b, a;
    for (int dy = 0; dy < area.height; ++dy) {
        for (int dx = 0; dx < area.width; ++dx) {
            // Pixels beyond the page's edge are transparent black and weigh nothing.
            if (!pixels.inside(area.x0 + dx, area.y0 + dy))
                continue;
            pixels.read(area.x0 + dx, area.y0 + dy, r, g, b, a);
            const int total = r + g + b;
            const double s = total == 0 ? 1.0 : total;
            double weight[KINDS];
            weight[OPACITY] = a / 255.0;
            const bool visible = weight[OPACITY] > 0.01;
            weight[RED] = visible && r > 0.5 * s ? 1.0 : 0.0;
            weight[GREEN] = visible && g > 0.5 * s ? 1.0 : 0.0;
            weight[BLUE] = visible && b > 0.5 * s ? 1.0 : 0.0;
            weight[BRIGHTNESS] = total / 765.0;
            for (int k = 0; k < KINDS; ++k) {
                weightSum[k] += weight[k];
                xSum[k] += weight[k] * dx;
                ySum[k] += weight[k] * dy;
            }
        }
    }

    std::vector<b2Vec2> centres;
    centres.reserve(KINDS);
    for (int k = 0; k < KINDS; ++k) {
        if (weightSum[k] > 0.0)
            centres.emplace_back(static_cast<float>(xSum[k] / weightSum[k]), static_cast<float>(ySum[k] / weightSum[k]));
        else
            centres.emplace_back(0.0f, 0.0f);
    }
    return centres;
}

SDL_Surface* ImageManager::findSurface(const std::string& path)
{
    if (surfaces_.empty())
        return nullptr;
    if (surfaces_.back().first == path)
        return surfaces_.back().second;
    const auto found =
        std::find_if(surfaces_.begin(), surfaces_.end(), [&](const auto& entry) { return entry.first == path; });
    if (found == surfaces_.end())
        return nullptr;
    std::iter_swap(found, surfaces_.end() - 1);
    return surfaces_.back().second;
}

void ImageManager::cacheSurface(const std::string& path, SDL_Surface* surface)
{
    while (surfaces_.size() >= SURFACE_CACHE_SIZE) {
        if (surfaces_.front().second != nullptr)
            SDL_FreeSurface(surfaces_.front().second);
        surfaces_.erase(surfaces_.begin());
    }
    surfaces_.emplace_back(path, surface);
}

void ImageManager::freeSurfaces()
{
    for (auto& [path, surface] : surfaces_)
        if (surface != nullptr)
            SDL_FreeSurface(surface);
    surfaces_.clear();
}

void ImageManager::parsePack(const std::string& filePath)
{
    std::ifstream in(filePath);
    if (!in)
        return;

    // Files written on Windows end their lines with "\r\n".
    auto nextLine = [&in](std::string& line) {
        if (!std::getline(in, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    };
    auto isAttribute = [](const std::string& line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); };

    // A page starts with an empty line, then the page image's file name and its settings
    // ("format: ...", "filter: ...", "repeat: ..."). Each region is its name followed by
    // indented "key: value" lines; only "xy" and "size" matter here, and a missing one
    // reads as 0 without disturbing the lines after it.
    std::string page;
    std::string line;
    bool pageExpected = true;
    bool pending = nextLine(line);
    while (pending) {
        if (line.empty()) {
            pageExpected = true;
            pending = nextLine(line);
            continue;
        }
        if (pageExpected) {
            page = line;
            pageExpected = false;
            while ((pending = nextLine(line)) && !line.empty() && !isAttribute(line) &&
                   line.find(':') != std::string::npos) {
            }
            continue;
        }
        const std::string region = line;
        int x = 0, y = 0, w = 0, h = 0;
        while ((pending = nextLine(line)) && isAttribute(line)) {
            const std::size_t start = line.find_first_not_of(" \t");
            // A line of blanks only is indented but holds no attribute.
            if (start == std::string::npos)
                continue;
            const char* attribute = line.c_str() + start;
            if (std::sscanf(attribute, "xy: %d, %d", &x, &y) == 0)
                std::sscanf(attribute, "size: %d, %d", &w, &h);
        }
        TexMapping& mapping = texelMap_[region + ".png"];
        mapping.name_ = page;
        mapping.x_ = static_cast<float>(x);
        mapping.y_ = static_cast<float>(y);
        mapping.width_ = static_cast<float>(w);
        mapping.height_ = static_cast<float>(h);
    }
}

void ImageManager::loadPacks()
{
    const std::regex packName(".*.pack");
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(".", error)) {
        if (file.is_regular_file(error) && std::regex_match(file.path().filename().string(), packName))
            parsePack(file.path().string());
    }
}

int ImageManager::getUseCount(std::uint64_t handle)
{
    if (handle == 0)
        return -1;
    for (const auto& [path, entry] : textures_)
        if (entry.texture_.getHandle() == handle)
            return static_cast<int>(static_cast<std::uint32_t>(entry.useCount_));
    return -1;
}

int ImageManager::getUseCountByName(const std::string& name)
{
    if (name.empty())
        return -1;
    const auto region = texelMap_.find(name);
    const std::string& key = region != texelMap_.end() ? region->second.name_ : name;
    const auto cached = textures_.find(key);
    if (cached == textures_.end())
        return -1;
    return static_cast<int>(static_cast<std::uint32_t>(cached->second.useCount_));
}

std::string ImageManager::describeHandle(std::uint64_t handle)
{
    for (const auto& [path, entry] : textures_)
        if (entry.texture_.getHandle() == handle)
            return "\"" + entry.texture_.path_ + "\"";
    return "\"\"";
}

Texture ImageManager::createEmptyTexture(int width, int height)
{
    return getRenderer().createTexture(width, height, PixelFormat::RGBA, nullptr, 0);
}

} // namespace vantor
