#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"
#include "scene/renderer/Texture.h"

namespace vantor {

// One glyph of a bitmap font: where it lies in the page image and how it sits on the pen.
struct Letter {
    SDL_Rect rect_{0, 0, 0, 0}; // in the page image, pixels
    // Pixels at the font's base size. The description file gives them as unsigned numbers;
    // they are read back as signed, so a stored -1 means one pixel left or up.
    std::int32_t xoff_ = 0;
    std::int32_t yoff_ = 0;
    std::int32_t xadv_ = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

// A bitmap font: one page image and the glyph table of its description file. Fonts are
// values; the font manager keeps them by name.
class Font {
public:
    // The largest line height, blank width, glyph offset or advance a font may have, in
    // pixels either way: far beyond any bitmap font, and small enough that text laid out in
    // it stays far inside int. A description or a core file with another is damaged.
    static constexpr std::int32_t MOST_METRIC = 4096;

    // An empty font, as fonts read from "core.dat" start.
    Font() = default;
    // A font from its files: the page image "/textures/<name>.png" (throws the engine's
    // Exception when it cannot be loaded) and the description "/fonts/<name>.fnt". An
    // empty name is "times".
    explicit Font(const std::string& name);

    // Reads the glyph table, the space width and the line height from "/fonts/<name>.fnt"
    // (BMFont text format). A missing file ends the program; one that exists but cannot be
    // read is logged and gives false.
    bool configure(const std::string& name);
    std::string getName() const { return name_; }
    double getBaseSize() const { return static_cast<double>(baseSize_); }
    // The glyph of a byte; all zeros for a byte without one.
    Letter getLetter(std::uint32_t id) const;
    // What "~" stands for at the start of a word: an indent of four blanks.
    static std::string getTabText() { return "    "; }
    // The glyph's texture coordinates on the page (left, top, right, bottom, 0 to 1 of the
    // page or atlas region); true when written. A page without a size leaves them as they
    // are; a byte without a glyph writes -1 four times. Both give false.
    bool getLetterTexCoords(std::uint32_t id, float& uL, float& vT, float& uR, float& vB) const;
    // The page texture, taken again from the image manager when the renderer cannot use the
    // one held (a font read from "core.dat", or one woken after a device reset). A page that
    // cannot be had ends the program.
    const Texture& getTexture();
    // Gives the page back to the image manager before a device reset, and takes it again
    // after it. A font that never took its page has nothing to give back. True.
    bool sleep();
    bool wakeUp();
    bool isSleeping() const { return sleeping_; }
    // The glyph of a byte, or null; what the drawing loops use, so one lookup serves both
    // the coordinates and the metrics.
    const Letter* findLetter(std::uint32_t id) const
    {
        const auto found = letters_.find(id);
        return found != letters_.end() ? &found->second : nullptr;
    }
    // Why the metrics lie outside MOST_METRIC, naming the member; empty when they do not.
    std::string metricsOutOfRange() const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    double indent_ = 0.0; // pixels; the line height
    double space_ = 0.0;  // pixels between words at base size
    std::string name_;
    std::map<std::uint32_t, Letter> letters_; // glyph id (a CP1251 byte) -> glyph
    Texture texture_;                         // "/textures/" + name + ".png"
    std::uint32_t baseSize_ = 0;              // the line height: glyphs are drawn at scale 1 at this size
    bool sleeping_ = false;                   // not persisted: the texture was given back
};

// Every font of the game by name, and the current one that text drawing uses. The data
// are class-wide; objects of the class are only the handle through which "core.dat" reads
// and writes them.
class FontManager {
public:
    // The handle; the first call runs init.
    static FontManager& instance();
    // Nothing to set up: the fonts arrive from "core.dat" or are loaded on demand.
    static void init();
    // Every font gives its page texture back (before a device reset) and takes it again
    // (after it), in name order.
    static void sleep();
    static void wakeUp();

    // Makes the named font current, loading it from its files when it is not held; a font
    // that cannot be loaded ends the program.
    static void setFont(const std::string& name);
    // The current font (the first one held when none was chosen); ends the program when
    // there is no font at all or the chosen one cannot be loaded.
    static Font& getCurrentFont();
    // The named font; a font not held yet is loaded and becomes current (ends the program
    // when it cannot be loaded).
    static Font& getFont(const std::string& name);
    // Loads the named font from its files into the manager, replacing one of that name;
    // false when it cannot be loaded. The current font stays.
    static bool loadFont(const std::string& name);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    static std::map<std::string, Font> fonts_; // by name, in byte order
    static std::string currentFont_;           // empty: the first font of fonts_
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Letter, 0)
BOOST_CLASS_VERSION(vantor::Font, 0)
BOOST_CLASS_VERSION(vantor::FontManager, 0)
