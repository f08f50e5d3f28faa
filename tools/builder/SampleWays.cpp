#include "builder/SampleWays.h"

#include <algorithm>
#include <stdexcept>

#include "builder/Painter.h"
#include "builder/PixelFont.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba INK = rgb(0xF4E9C8);      // light lettering on dark wood and stone
constexpr Rgba INK_DARK = rgb(0x2A1B10); // dark lettering on a light plaque
constexpr Rgba WOOD = rgb(0x6A4A2A);
constexpr Rgba WOOD_EDGE = rgb(0x2E1E10);
constexpr Rgba WOOD_GRAIN = rgb(0x4E3420, 150);
constexpr Rgba PLAQUE = rgb(0xE8D9B0);
constexpr Rgba IRON = rgb(0x3A3A40);
constexpr int SCALE = 2;         // the lettering of every label
constexpr int LINE_GAP = 4;      // pixels between the lines of a label
constexpr int MARGIN = 12;       // pixels between a label and the edge of its board

enum class Shape {
    Board,         // a board on the wall
    SignpostRight, // a board with an arrow end on a post, pointing right
    SignpostLeft,
    Door,
    Gate,
    Hatch,   // a trapdoor in the ground
    Ladder,  // a ladder going up
    Trapdoor // an opening in the floor with a ladder going down
};

// A way's picture: its file and its label, lines split by '|'.
struct Way {
    const char* picture;
    const char* label;
    Shape shape;
};

constexpr Way WAYS[] = {
    {"door.png", "GARDEN", Shape::Door},
    {"gate.png", "COTTAGE", Shape::Gate},
    {"signpost.png", "TO THE MOOR", Shape::SignpostRight},
    {"way_garden.png", "TO THE GARDEN", Shape::Board},
    {"signpost_workshop.png", "TO THE WORKSHOP", Shape::SignpostRight},
    {"signpost_cellar.png", "TO THE CELLAR", Shape::SignpostLeft},
    {"vault_hatch.png", "TO THE VAULT", Shape::Hatch},
    {"way_up.png", "UP TO THE MOOR", Shape::Board},
    {"way_moor.png", "TO THE MOOR", Shape::Board},
    {"way_workshop.png", "TO THE WORKSHOP", Shape::Board},
    {"way_boards.png", "TO THE BOARDS ROOM", Shape::Board},
    {"way_mill.png", "TO THE MILL", Shape::Board},
    {"ladder_up.png", "UP TO|THE LOFT", Shape::Ladder},
    {"ladder_down.png", "DOWN TO|THE MILL", Shape::Trapdoor},
};

std::vector<std::string_view> lines(std::string_view label)
{
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t bar = label.find('|', start);
        out.push_back(label.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            return out;
        start = bar + 1;
    }
}

int labelWidth(std::string_view label)
{
    int widest = 0;
    for (std::string_view line : lines(label))
        widest = std::max(widest, PixelFont::textWidth(line, SCALE));
    return widest;
}

int labelHeight(std::string_view label)
{
    const int count = static_cast<int>(lines(label).size());
    return count * PixelFont::textHeight(SCALE) + (count - 1) * LINE_GAP;
}

// The label's lines centred on (cx, cy).
void drawLabel(Image& image, int cx, int cy, std::string_view label, Rgba ink)
{
    const std::vector<std::string_view> all = lines(label);
    int y = cy - labelHeight(label) / 2 + PixelFont::textHeight(SCALE) / 2;
    for (std::string_view line : all) {
        PixelFont::drawCentred(image, cx, y, line, SCALE, ink);
        y += PixelFont::textHeight(SCALE) + LINE_GAP;
    }
}

// A light plaque with the label in dark letters, centred on (cx, cy), as wide as the label.
void plaque(Image& image, int cx, int cy, std::string_view label)
{
    const int w = labelWidth(label) + 2 * MARGIN;
    const int h = labelHeight(label) + MARGIN;
    paint::fillRoundedRect(image, cx - w / 2 + 2, cy - h / 2 + 2, w, h, 6, rgb(0x000000, 80));
    paint::fillRoundedRect(image, cx - w / 2, cy - h / 2, w, h, 6, PLAQUE);
    paint::strokeRoundedRect(image, cx - w / 2, cy - h / 2, w, h, 6, 2, rgb(0x8A6A3A));
    drawLabel(image, cx, cy, label, INK_DARK);
}

// A wooden board with grain, nailed at both ends, the label in light letters.
void woodBoard(Image& image, int x, int y, int w, int h)
{
    paint::fillRoundedRect(image, x, y, w, h, 8, WOOD_EDGE);
    paint::fillRoundedRect(image, x + 3, y + 3, w - 6, h - 6, 6, WOOD);
    for (int line = y + 10; line < y + h - 6; line += 9)
        paint::fillRect(image, x + 8, line, w - 16, 1, WOOD_GRAIN);
    for (int nail : {x + 9, x + w - 10})
        paint::fillDisc(image, nail, y + h / 2.0, 2.5, rgb(0x9A9AA0));
}

Image board(std::string_view label)
{
    const int w = labelWidth(label) + 2 * MARGIN + 8;
    const int h = labelHeight(label) + 2 * MARGIN + 6;
    Image image(w, h, CLEAR);
    woodBoard(image, 0, 0, w, h);
    drawLabel(image, w / 2, h / 2, label, INK);
    return image;
}

// A post with a board whose end is an arrow, pointing towards the room.
Image signpost(std::string_view label, bool right)
{
    const int boardW = labelWidth(label) + 2 * MARGIN + 8;
    const int boardH = 44;
    const int arrow = 22;
    const int w = boardW + arrow;
    Image image(w, 220, CLEAR);
    paint::fillRect(image, w / 2 - 9, 40, 18, 180, rgb(0x5A4632));
    paint::fillRect(image, w / 2 - 9, 40, 5, 180, rgb(0x6E5840));
    const int boardX = right ? 0 : arrow;
    const double tip = right ? w : 0;
    const double base = right ? boardW - 4 : arrow + 4;
    paint::fillTriangle(image, base, 20, base, 20 + boardH, tip, 20 + boardH / 2.0, WOOD_EDGE);
    paint::fillTriangle(image, base, 24, base, 16 + boardH, tip + (right ? -4 : 4), 20 + boardH / 2.0, WOOD);
    woodBoard(image, boardX, 20, boardW, boardH);
    drawLabel(image, boardX + boardW / 2, 20 + boardH / 2, label, INK);
    return image;
}

// The cottage's door into the garden, its plaque on the middle panel.
Image door(std::string_view label)
{
    Image image(150, 260, CLEAR);
    paint::fillRoundedRect(image, 0, 0, 150, 260, 8, rgb(0x2A1A0E));
    paint::fillRoundedRect(image, 8, 8, 134, 252, 6, rgb(0x6A4426));
    for (int x = 8; x < 142; x += 33)
        paint::fillRect(image, x, 8, 2, 252, rgb(0x3A2414, 180));
    paint::fillRect(image, 8, 60, 134, 8, rgb(0x3A2414));
    paint::fillRect(image, 8, 190, 134, 8, rgb(0x3A2414));
    paint::fillDisc(image, 122, 140, 7, rgb(0xC9A66B));
    plaque(image, 75, 105, label);
    return image;
}

// The garden's gate home, its plaque above the bars.
Image gate(std::string_view label)
{
    Image image(160, 200, CLEAR);
    paint::fillRect(image, 0, 20, 18, 180, rgb(0x4A3826));
    paint::fillRect(image, 142, 20, 18, 180, rgb(0x4A3826));
    for (int x = 26; x < 140; x += 22)
        paint::fillRect(image, x, 50, 12, 140, rgb(0x7A6044));
    paint::fillRect(image, 18, 70, 124, 10, rgb(0x5A4632));
    paint::fillRect(image, 18, 160, 124, 10, rgb(0x5A4632));
    paint::line(image, 24, 165, 136, 75, 8, rgb(0x5A4632));
    plaque(image, 80, 17, label);
    return image;
}

// A trapdoor of planks bound in iron, lying in the heather, with a ring to lift it.
Image hatch(std::string_view label)
{
    const int w = std::max(150, labelWidth(label) + 2 * MARGIN + 8);
    Image image(w, 96, CLEAR);
    paint::fillEllipse(image, w / 2.0, 62, w / 2.0 - 2, 30, rgb(0x1E221C, 200)); // the pit's shadow
    paint::fillRoundedRect(image, w / 2 - 65, 38, 130, 52, 6, rgb(0x2E2418));
    for (int x = w / 2 - 60; x < w / 2 + 60; x += 24)
        paint::fillRect(image, x, 42, 22, 44, rgb(0x6A5034));
    for (int y : {48, 76})
        paint::fillRect(image, w / 2 - 62, y, 124, 5, IRON);
    paint::strokeRoundedRect(image, w / 2 - 10, 54, 20, 20, 10, 3, rgb(0x9A9AA0));
    plaque(image, w / 2, 16, label);
    return image;
}

// Rails and rungs of a ladder going up, the plaque on its rungs.
Image ladder(std::string_view label)
{
    const int w = std::max(120, labelWidth(label) + 2 * MARGIN + 8);
    Image image(w, 200, CLEAR);
    for (int rail : {w / 2 - 36, w / 2 + 28})
        paint::fillRect(image, rail, 0, 8, 200, rgb(0x7A5A34));
    for (int y = 14; y < 200; y += 26)
        paint::fillRect(image, w / 2 - 30, y, 60, 6, rgb(0x8E6C40));
    paint::fillTriangle(image, w / 2.0 - 14, 40, w / 2.0 + 14, 40, w / 2.0, 22, INK); // up
    plaque(image, w / 2, 120, label);
    return image;
}

// The opening of a trapdoor in the floor, the top of a ladder in it and the lid laid back.
Image trapdoor(std::string_view label)
{
    const int w = std::max(150, labelWidth(label) + 2 * MARGIN + 8);
    Image image(w, 140, CLEAR);
    paint::fillRect(image, w / 2 - 60, 0, 120, 20, rgb(0x6A5034)); // the lid, laid back
    paint::fillRect(image, w / 2 - 60, 18, 120, 3, rgb(0x3A2A18));
    paint::fillRect(image, w / 2 - 64, 24, 128, 70, rgb(0x3A2A18));
    paint::fillRect(image, w / 2 - 58, 28, 116, 62, rgb(0x0A0806));
    for (int rail : {w / 2 - 30, w / 2 + 24})
        paint::fillRect(image, rail, 28, 6, 62, rgb(0x7A5A34));
    for (int y = 40; y < 90; y += 18)
        paint::fillRect(image, w / 2 - 26, y, 52, 5, rgb(0x8E6C40));
    paint::fillTriangle(image, w / 2.0 - 12, 30, w / 2.0 + 12, 30, w / 2.0, 44, INK); // down
    plaque(image, w / 2, 114, label);
    return image;
}

Image draw(const Way& way)
{
    switch (way.shape) {
    case Shape::Board: return board(way.label);
    case Shape::SignpostRight: return signpost(way.label, true);
    case Shape::SignpostLeft: return signpost(way.label, false);
    case Shape::Door: return door(way.label);
    case Shape::Gate: return gate(way.label);
    case Shape::Hatch: return hatch(way.label);
    case Shape::Ladder: return ladder(way.label);
    case Shape::Trapdoor: return trapdoor(way.label);
    }
    throw std::logic_error("a way of no known shape");
}

} // namespace

std::string_view roomTitle(std::string_view room)
{
    for (const RoomTitle& entry : ROOM_TITLES)
        if (room == entry.room)
            return entry.title;
    return {};
}

std::string wayLabel(std::string_view picture)
{
    for (const Way& way : WAYS) {
        if (picture != way.picture)
            continue;
        std::string label(way.label);
        std::replace(label.begin(), label.end(), '|', ' ');
        return label;
    }
    return {};
}

std::vector<std::pair<std::string, Image>> drawWayPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    for (const Way& way : WAYS)
        pictures.emplace_back(way.picture, draw(way));
    return pictures;
}

} // namespace vantor::tools
