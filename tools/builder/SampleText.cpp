#include "builder/SampleText.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/PixelFont.h"
#include "scene/renderer/ImageManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/StringManager.h"

namespace vantor::tools {

namespace {

using paint::rgb;

// Glyphs are the lettering at twice its size, each in a cell with a pixel of room.
constexpr int SCALE = 2;
constexpr int GLYPH_W = PixelFont::GLYPH_WIDTH * SCALE;
constexpr int GLYPH_H = PixelFont::GLYPH_HEIGHT * SCALE;
constexpr int CELL_W = GLYPH_W + 2;
constexpr int CELL_H = GLYPH_H + 2;
constexpr int ADVANCE = (PixelFont::GLYPH_WIDTH + PixelFont::SPACING) * SCALE;
constexpr int LINE_HEIGHT = (PixelFont::GLYPH_HEIGHT + 2) * SCALE;
constexpr int GLYPH_TOP = SCALE; // from the top of the line

// The code page's capital letters 192 to 223 that the font draws: those shaped like a
// Latin capital use its glyph, the others their own. Each small letter is its capital + 32.
struct CyrillicLetter {
    std::uint8_t code;
    char latin;              // the Latin capital with the same shape, or 0
    const char* rows[PixelFont::GLYPH_HEIGHT]; // '#' is ink, when latin is 0
};

constexpr CyrillicLetter CYRILLIC[] = {
    {192, 'A', {}},
    {193, 0, {"#####", "#....", "#....", "####.", "#...#", "#...#", "####."}},
    {194, 'B', {}},
    {195, 0, {"#####", "#....", "#....", "#....", "#....", "#....", "#...."}},
    {196, 0, {".###.", ".#.#.", ".#.#.", ".#.#.", ".#.#.", "#####", "#...#"}},
    {197, 'E', {}},
    {198, 0, {"#.#.#", "#.#.#", ".###.", "..#..", ".###.", "#.#.#", "#.#.#"}},
    {200, 0, {"#...#", "#...#", "#..##", "#.#.#", "##..#", "#...#", "#...#"}},
    {202, 'K', {}},
    {203, 0, {"..###", ".#..#", ".#..#", ".#..#", ".#..#", ".#..#", "#...#"}},
    {204, 'M', {}},
    {205, 'H', {}},
    {206, 'O', {}},
    {207, 0, {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#"}},
    {208, 'P', {}},
    {209, 'C', {}},
    {210, 'T', {}},
    {211, 0, {"#...#", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {213, 'X', {}},
    {223, 0, {".####", "#...#", "#...#", ".####", "..#.#", ".#..#", "#...#"}},
};

// What a character the lettering lacks looks like: an empty box.
constexpr const char* BOX[PixelFont::GLYPH_HEIGHT] = {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"};

// One cell of the page: a character of the lettering, or a pattern of its own.
struct Cell {
    char latin = 0;
    const char* const* rows = nullptr;
};

// The page's cells, and the cell of every glyph id.
struct Layout {
    std::vector<Cell> cells;
    std::map<std::uint32_t, int> cellOf;
};

const Layout& layout()
{
    static const Layout built = [] {
        Layout out;
        std::map<char, int> latinCell;
        const auto cellForLatin = [&](char c) {
            const auto found = latinCell.find(c);
            if (found != latinCell.end())
                return found->second;
            out.cells.push_back(Cell{c, nullptr});
            return latinCell[c] = static_cast<int>(out.cells.size()) - 1;
        };
        out.cells.push_back(Cell{0, BOX});
        const int box = 0;
        for (int c = 32; c < 127; ++c) {
            const char ch = static_cast<char>(c);
            out.cellOf[static_cast<std::uint32_t>(c)] =
                PixelFont::hasGlyph(ch) ? cellForLatin(static_cast<char>(std::toupper(c))) : box;
        }
        for (const CyrillicLetter& letter : CYRILLIC) {
            int cell;
            if (letter.latin != 0) {
                cell = cellForLatin(letter.latin);
            } else {
                out.cells.push_back(Cell{0, letter.rows});
                cell = static_cast<int>(out.cells.size()) - 1;
            }
            out.cellOf[letter.code] = cell;
            out.cellOf[letter.code + 32u] = cell;
        }
        return out;
    }();
    return built;
}

Image drawPage()
{
    const Layout& page = layout();
    Image image(static_cast<int>(page.cells.size()) * CELL_W, CELL_H, Rgba{255, 255, 255, 0});
    const Rgba ink{255, 255, 255, 255};
    for (std::size_t i = 0; i < page.cells.size(); ++i) {
        const int x = static_cast<int>(i) * CELL_W + 1;
        const Cell& cell = page.cells[i];
        if (cell.rows == nullptr) {
            PixelFont::draw(image, x, 1, std::string_view(&cell.latin, 1), SCALE, ink);
            continue;
        }
        for (int row = 0; row < PixelFont::GLYPH_HEIGHT; ++row)
            for (int col = 0; col < PixelFont::GLYPH_WIDTH; ++col)
                if (cell.rows[row][col] == '#')
                    paint::fillRect(image, x + col * SCALE, 1 + row * SCALE, SCALE, SCALE, ink);
    }
    return image;
}

// The parchment pinned to the wall; its opaque pixels are where the note's words may go.
Image drawParchment()
{
    Image image(320, 190, Rgba{0, 0, 0, 0});
    paint::fillEllipse(image, 160, 95, 158, 93, rgb(0x8A6A3A));
    paint::fillEllipse(image, 160, 95, 153, 88, rgb(0xE8D9B0));
    return image;
}

constexpr const char* PARCHMENT = "note.png";
constexpr double NOTE_X = 790;
constexpr double NOTE_Y = 345; // below the window, above the table

} // namespace

std::vector<std::pair<std::string, Image>> drawSampleTextPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back(std::string(TEXT_FONT) + ".png", drawPage());
    pictures.emplace_back(PARCHMENT, drawParchment());
    return pictures;
}

Font makeSampleTextFont()
{
    Font font;
    font.name_ = TEXT_FONT;
    font.baseSize_ = LINE_HEIGHT;
    font.indent_ = LINE_HEIGHT;
    // As a description file gives it: nine tenths of the blank's advance.
    font.space_ = 0.9 * ADVANCE;
    for (const auto& [id, cell] : layout().cellOf) {
        Letter letter;
        letter.rect_ = SDL_Rect{static_cast<Sint16>(cell * CELL_W + 1), 1, static_cast<Uint16>(GLYPH_W),
                                static_cast<Uint16>(GLYPH_H)};
        letter.yoff_ = GLYPH_TOP;
        letter.xadv_ = ADVANCE;
        font.letters_[id] = letter;
    }
    font.texture_ = ImageManager::getTexture(std::string(TEXT_FONT) + ".png", "/textures/");
    if (font.texture_.width_ == 0)
        throw std::runtime_error(std::string("the page of the font \"") + TEXT_FONT + "\" is not in the textures pack");
    return font;
}

void addSampleStrings()
{
    // "^" ends a paragraph, "~" indents.
    StringManager::instance().strings_[NOTE_KEY] =
        "~Moths seek the lamp: light it and watch them gather.^~The owl in the garden knows more.";
}

void addCottageNote(LevelBuilder& level, Scene& cottage)
{
    level.decoration(cottage, "note", PARCHMENT, NOTE_X, NOTE_Y);
    level.staticText(cottage, NOTE_NAME, PARCHMENT, NOTE_X, NOTE_Y, NOTE_KEY, TEXT_FONT, LINE_HEIGHT, "0x3A2414FF");
}

} // namespace vantor::tools
