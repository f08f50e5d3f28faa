#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/access.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

// The Direct3D texture object of the software device (src/platform/d3d9/).
struct IDirect3DTexture9;

namespace vantor {

// Pixel layouts a renderer can make textures from; the values are stored in snapshots.
// (No enumerator is called None: X11, which the window code includes, defines it as a macro.)
enum class PixelFormat : std::int32_t { Unset = 0, RGBA = 1, RGB = 2, BGRA = 3, BGR = 4 };

// One drawable image: the image path, the device texture the current renderer made for it,
// its size, the part of the device texture to draw (an atlas region) and its grid of
// animation frames. A plain value copied everywhere: a copy shares the device texture and
// the pixel block, and destroying a record frees neither (the device texture belongs to the
// image manager's cache, or to whoever made it outside the cache).
class Texture {
public:
    Texture() = default;
    // A texture made directly on the device (OpenGL id) by a renderer or by code that owns
    // its device textures; it has no path and is not in the image manager's cache.
    Texture(std::uint32_t glId, int width, int height, int deviceWidth, int deviceHeight, float txc = 1.0f,
            float tyc = 1.0f, float txo = 0.0f, float tyo = 0.0f, int atlasRows = 1, int atlasCols = 1);
    // A record carrying a pixel block (allocated with malloc) for a later upload.
    Texture(void* pixels, std::uint32_t pixelBytes);

    Texture(const Texture&) = default;
    Texture(Texture&&) = default;
    Texture& operator=(const Texture&) = default;
    Texture& operator=(Texture&&) = default;
    virtual ~Texture() = default;

    // The device texture's identity in the cache: the OpenGL id when there is one, else the
    // Direct3D texture's address; 0 when there is no device texture. Every copy and every
    // atlas region cut from the same page has the same handle.
    std::uint64_t getHandle() const;
    // Forgets the device texture without freeing it (the owner has given it back).
    void clearHandle();
    // Whether the current renderer can draw this texture.
    bool isValid() const;
    // Frees the pixel block, when there is one.
    void releasePixels();
    // A page taken again for something that shows a region of it keeps showing that region:
    // takes the region (texture coordinates and size) of `shown` when it has one.
    void keepRegionOf(const Texture& shown);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("path_", path_);
        ar& boost::serialization::make_nvp("width_", width_);
        ar& boost::serialization::make_nvp("height_", height_);
        ar& boost::serialization::make_nvp("atlasRows_", atlasRows_);
        ar& boost::serialization::make_nvp("atlasCols_", atlasCols_);
        ar& boost::serialization::make_nvp("txo_", txo_);
        ar& boost::serialization::make_nvp("tyo_", tyo_);
        ar& boost::serialization::make_nvp("txc_", txc_);
        ar& boost::serialization::make_nvp("tyc_", tyc_);
        ar& boost::serialization::make_nvp("format_", format_);
        ar& boost::serialization::make_nvp("customTexels_", customTexels_);
    }

    std::string path_;                        // folder + file name; empty for textures made from pixels
    std::uint32_t glId_ = 0;                  // OpenGL texture id
    IDirect3DTexture9* d3dTexture_ = nullptr; // Direct3D texture
    void* pixels_ = nullptr;                  // pixel block for the OpenGL renderer's uploadTexture
    std::uint32_t pixelBytes_ = 0;
    PixelFormat format_ = PixelFormat::Unset;
    int deviceWidth_ = 0; // device texture size (powers of two where the device needs them)
    int deviceHeight_ = 0;
    int width_ = 0; // image (or atlas region) size in pixels
    int height_ = 0;
    int atlasRows_ = 1; // grid of animation frames
    int atlasCols_ = 1;
    bool customTexels_ = false; // the texture coordinates select an atlas region
    float txo_ = 0.0f;          // texture coordinates of the top-left corner
    float tyo_ = 0.0f;
    float txc_ = 1.0f; // texture coordinates of the bottom-right corner
    float tyc_ = 1.0f;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Texture, 0)
