/*
 * Turns a picture painted in memory into the bytes of a PNG file, using zlib for the compression
 * and the checksums. The encoder picks the colour type, lays the pixels out as unfiltered rows,
 * deflates them in one go and wraps the result in chunks. Nothing is kept between calls, and a
 * failure ends the program instead of reaching the caller.
 */
#include "common/PngWriter.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <zlib.h>

namespace vantor::tools {

namespace {

// PNG stores integers with the most significant byte first: 300 (0x0000012C) becomes 00 00 01 2C.
void appendBigEndian(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// The length counts the data alone, while the CRC covers the type and the data, so those two are
// joined first. An empty IEND thus has length 0 but still a CRC over its four letters.
void appendChunk(std::string& out, const char type[4], const std::string& data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

[[noreturn]] void fail(const char* what)
{
    std::cerr << "PngWriter: " << what << std::endl;
    std::abort();
}

} // namespace

// Nothing is clipped, so the rectangle must lie inside the picture. A zero or negative width or
// height paints nothing.
void Image::fill(int x, int y, int w, int h, Rgba colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            at(i, j) = colour;
}

const char* layoutName(PngLayout layout)
{
    switch (layout) {
    case PngLayout::Rgba8:
        return "Rgba8";
    case PngLayout::Rgb8:
        return "Rgb8";
    case PngLayout::Paletted:
        return "Paletted";
    }
    return "?";
}

Image storedImage(const Image& image, PngLayout layout)
{
    Image stored = image;
    if (layout == PngLayout::Rgb8)
        for (Rgba& pixel : stored.pixels)
            pixel.a = 255;
    return stored;
}

std::string encodePng(const Image& image, PngLayout layout)
{
    std::uint8_t colourType = 6;
    int bytesPerPixel = 4;
    std::vector<Rgba> palette;
    if (layout == PngLayout::Rgb8) {
        colourType = 2;
        bytesPerPixel = 3;
    } else if (layout == PngLayout::Paletted) {
        colourType = 3;
        bytesPerPixel = 1;
        // Colours enter in order of first appearance. The comparison includes alpha, so two that
        // differ only in alpha take two entries.
        for (const Rgba& pixel : image.pixels)
            if (std::find(palette.begin(), palette.end(), pixel) == palette.end())
                palette.push_back(pixel);
        if (palette.size() > 256)
            fail("more than 256 colours for a paletted image");
    }

    // Every row starts with filter type 0 (none).
    std::string raw;
    // For example, 64 x 48 in Rgba8 needs 48 * (1 + 256) = 12336 bytes.
    raw.reserve(static_cast<std::size_t>(image.height) * (1 + image.width * bytesPerPixel));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.at(x, y);
            if (layout == PngLayout::Paletted) {
                // The search always succeeds, as the palette was gathered from these same pixels,
                // and the limit of 256 entries keeps the index within a byte.
                const auto index = std::find(palette.begin(), palette.end(), p) - palette.begin();
                raw.push_back(static_cast<char>(index));
                continue;
            }
            raw.push_back(static_cast<char>(p.r));
            raw.push_back(static_cast<char>(p.g));
            raw.push_back(static_cast<char>(p.b));
            if (layout == PngLayout::Rgba8)
                raw.push_back(static_cast<char>(p.a));
        }
    }

    // Starts as the worst-case size; compress() replaces it with the real one, to which the buffer
    // is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK)
        fail("zlib compress failed");
    packed.resize(packedSize);

    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(image.width));
    appendBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.push_back(8); // bit depth
    header.push_back(static_cast<char>(colourType));
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // Both chunks must precede IDAT, with PLTE first. Entry i of tRNS is the alpha of colour i in
    // PLTE.
    if (layout == PngLayout::Paletted) {
        std::string colours;
        std::string alphas;
        for (const Rgba& entry : palette) {
            colours.push_back(static_cast<char>(entry.r));
            colours.push_back(static_cast<char>(entry.g));
            colours.push_back(static_cast<char>(entry.b));
            alphas.push_back(static_cast<char>(entry.a));
        }
        appendChunk(png, "PLTE", colours);
        appendChunk(png, "tRNS", alphas);
    }
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", std::string());
    return png;
}

} // namespace vantor::tools
