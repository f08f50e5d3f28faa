#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_math.h>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "scene/renderer/TexMapping.h"
#include "scene/renderer/Texture.h"

struct SDL_Surface;

namespace vantor {

// The shared store of images: one device texture per image path with a use count (every
// owner retains what it keeps and releases it by handle), the texture-atlas regions read
// from the core file, and the hit masks and colour centres read from the images' pixels.
// All of its data is process-wide; objects of the class carry none, so the core-file
// reader can read the region map through a temporary object.
class ImageManager {
public:
    // One cached device texture and the number of owners holding it.
    struct CacheEntry {
        Texture texture_;
        std::uint64_t useCount_ = 0;
    };

    // The manager; created on first use and never destroyed.
    static ImageManager& instance();
    static void init() {}

    // The texture of folder + name, or of the atlas region registered under name (or under
    // folder + name); loads the image when it is not cached. Changes no use count.
    static Texture getTexture(const std::string& name, const std::string& folder);
    // The cached texture of folder + name when usable, else a newly loaded one entered in the
    // cache with no uses.
    static Texture loadTexture(const std::string& name, const std::string& folder);
    static void retainTexture(const Texture& texture);
    static void retainHandle(std::uint64_t handle);
    // Gives one use back; the device texture is deleted with its last use.
    static void releaseTexture(std::uint64_t handle);
    // Deletes every cached texture (before a device reset), warning about those still held.
    static void destroyAll();
    // Frees the decoded images, deletes the cached textures and forgets the atlas regions.
    static void reset();

    // The hit mask of an image or atlas region: one byte per pixel, row after row, 1 where
    // the alpha exceeds "alpha_threshold". width and height give the wanted size; when both
    // are 0 they receive the image's (or region's) size. The caller frees the mask (free).
    static std::uint8_t* loadSensibleMap(const std::string& name, int& width, int& height, const std::string& folder);
    // The centres of the red, green, blue, opaque and bright pixels of an image or region,
    // relative to its top-left corner; (0, 0) for a kind with no such pixels.
    static std::vector<b2Vec2> getColorCenters(const std::string& name, const std::string& folder);

    // The decoded-image cache of the mask and colour readers (the last 10 images). A cached
    // surface belongs to the cache.
    static SDL_Surface* findSurface(const std::string& path);
    static void cacheSurface(const std::string& path, SDL_Surface* surface);
    static void freeSurfaces();

    // Reads one TexturePacker ".pack" atlas description from the disk into the region map.
    static void parsePack(const std::string& filePath);
    // parsePack on every "*.pack" file of the working folder.
    static void loadPacks();

    static int getUseCount(std::uint64_t handle);
    static int getUseCountByName(const std::string& name);
    // The path of the cached texture with this handle, quoted.
    static std::string describeHandle(std::uint64_t handle);
    static Texture createEmptyTexture(int width, int height);

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const
    {
        ar& boost::serialization::make_nvp("texelMap_", texelMap_);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/)
    {
        reset();
        ar& boost::serialization::make_nvp("texelMap_", texelMap_);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr std::size_t SURFACE_CACHE_SIZE = 10;

    // Atlas regions by file name (region name + ".png").
    static std::map<std::string, TexMapping> texelMap_;
    // Cached textures by image path (folder + file name).
    static std::map<std::string, CacheEntry> textures_;
    // Decoded images, the most recently used last; each surface is owned by the cache.
    static std::vector<std::pair<std::string, SDL_Surface*>> surfaces_;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::ImageManager, 0)
