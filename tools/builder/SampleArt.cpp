/*
 * Paints the sample game's own pictures pixel by pixel and gathers them, with those drawn by the
 * other sample modules, into one list of file names and images. Each helper starts a fresh image,
 * paints it from back to front and returns it, so the order of the calls within a helper decides
 * what covers what. The helpers share constants and small painters for sky, moon, hills and
 * buttons but no changing state, and scattered stars use fixed seeds. The collecting function at
 * the end calls them one after another, giving each result the name it is stored under.
 */
#include "builder/SampleArt.h"

#include <cmath>
#include <string_view>

#include "builder/Painter.h"
#include "builder/PixelFont.h"
#include "builder/SampleCore.h"
#include "builder/SampleDialogs.h"
#include "builder/SampleHollow.h"
#include "builder/SampleOptions.h"
#include "builder/SampleMenu.h"
#include "builder/SampleText.h"
#include "builder/SampleVault.h"
#include "builder/SampleCursor.h"
#include "builder/SampleLever.h"
#include "builder/SampleCircles.h"
#include "builder/SamplePointer.h"
#include "builder/SampleWays.h"
#include "builder/SampleBoards.h"
#include "builder/SampleCellar.h"
#include "builder/SampleCollector.h"
#include "builder/SampleGroups.h"
#include "builder/SamplePhysics.h"
#include "builder/SampleRoomArt.h"

namespace vantor::tools {

namespace {

using paint::rgb;

// The backgrounds, the cover and the veil take this size, but many positions inside them are plain
// numbers laid out for it, so changing it alone would not move the scenery.
constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;
// With an alpha of 0, painting this over a pixel changes nothing. Parts are therefore erased by
// assigning it straight to the pixel, as in the feather and the amulet.
constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba INK = rgb(0xF4E9C8);      // parchment white for lettering
constexpr Rgba NIGHT_TOP = rgb(0x0B1030);
constexpr Rgba NIGHT_BOTTOM = rgb(0x3A2A55);

// Rolling hills: a sum of slow waves at a base height.
double hill(int x, double base, double a1, double f1, double a2, double f2, double phase)
{
    // The result is a row, so a larger value means lower ground. It stays within a1 + a2 of the
    // base: 520 with 30 and 12 lies between 478 and 562. Doubling the phase for the second wave
    // shifts the two waves differently.
    return base + a1 * std::sin(x * f1 + phase) + a2 * std::sin(x * f2 + 2.0 * phase);
}

// The gradient stops at the horizon and leaves the rows below untouched, so the caller must cover
// them or start from a suitable colour.
void nightSky(Image& image, int horizon, std::uint32_t seed)
{
    paint::verticalGradient(image, 0, 0, image.width, horizon, NIGHT_TOP, NIGHT_BOTTOM);
    // Stars keep to the upper part, so few rows near the horizon need hiding: with a horizon of
    // 560 the many faint ones end at row 373 and the 60 bright ones at row 280. The second scatter
    // has its own seed so that it does not follow the first one's places.
    paint::speckle(image, 0, 0, image.width, horizon * 2 / 3, 260, seed, rgb(0xFFFFFF, 200));
    paint::speckle(image, 0, 0, image.width, horizon / 2, 60, seed + 7, rgb(0xFFF6D0, 255));
}

// All sizes follow from r, so the moon scales as a whole. The glow goes first because it is
// strongest at its centre and would otherwise tint the disc.
void moon(Image& image, double x, double y, double r)
{
    paint::radialGlow(image, x, y, r * 3.2, rgb(0xCFD8FF, 70));
    paint::fillDisc(image, x, y, r, rgb(0xF3F0DC));
    paint::fillDisc(image, x - r * 0.3, y - r * 0.2, r * 0.18, rgb(0xD8D3BC));
    paint::fillDisc(image, x + r * 0.35, y + r * 0.25, r * 0.12, rgb(0xD8D3BC));
}

// x is the left wall and ground the row where the walls end; the roof reaches 18 pixels beyond the
// walls on either side.
void cottageSilhouette(Image& image, int x, int ground, Rgba colour, Rgba window)
{
    paint::fillRect(image, x, ground - 90, 150, 90, colour);
    // The roof's base lies 2 rows below the top of the walls, so the two shapes overlap and no sky
    // shows between them.
    paint::fillTriangle(image, x - 18, ground - 88, x + 168, ground - 88, x + 75, ground - 160, colour);
    paint::fillRect(image, x + 110, ground - 150, 18, 40, colour); // chimney
    paint::radialGlow(image, x + 45, ground - 50, 40, rgb(0xFFC45A, 110));
    paint::fillRect(image, x + 32, ground - 64, 28, 26, window);
    // The bars take the wall's colour and come after the window, dividing the lit square into four
    // panes.
    paint::fillRect(image, x + 45, ground - 64, 2, 26, colour);
    paint::fillRect(image, x + 32, ground - 52, 28, 2, colour);
}

// A wooden or stone button with a centred label.
Image button(int w, int h, std::string_view label, Rgba face, Rgba edge, Rgba ink, int scale)
{
    Image image(w, h, CLEAR);
    // The shadow reaches the picture's last row while the plate above it ends 3 rows earlier,
    // which leaves a dark lip along the bottom.
    paint::fillRoundedRect(image, 0, 2, w, h - 2, 14, rgb(0x000000, 90)); // shadow
    paint::fillRoundedRect(image, 0, 0, w, h - 3, 14, edge);
    // Inset by 4 pixels on every side of the plate, with a radius of 10 against 14, so the border
    // keeps its width round the corners.
    paint::fillRoundedRect(image, 4, 4, w - 8, h - 11, 10, face);
    paint::verticalGradient(image, 8, 6, w - 16, (h - 11) / 3, rgb(0xFFFFFF, 40), rgb(0xFFFFFF, 0));
    // The label keeps 14 pixels free at each side and its scale is only ever reduced. MENU at
    // scale 3 is 23 columns, or 69 pixels, which fits the 92 left on a button 120 wide.
    const int fitted = PixelFont::fittingScale(label, w - 28, scale);
    // Centred on the plate, which is 3 rows shorter than the picture, and not on the picture
    // itself.
    PixelFont::drawCentred(image, w / 2 + 1, (h - 3) / 2 + 1, label, fitted, rgb(0x000000, 110));
    PixelFont::drawCentred(image, w / 2, (h - 3) / 2, label, fitted, ink);
    return image;
}

Image loadingCover()
{
    Image image(SCREEN_W, SCREEN_H, rgb(0x0B1030));
    // The full height is passed as the horizon, so the gradient fills the whole cover and the
    // stars reach down to row 512, behind the lettering drawn next.
    nightSky(image, SCREEN_H, 11);
    PixelFont::drawCentred(image, SCREEN_W / 2, SCREEN_H / 2, "LOADING...", 5, INK);
    return image;
}

Image introBackground()
{
    Image image(SCREEN_W, SCREEN_H, NIGHT_TOP);
    // The sky ends at row 560, just under the lowest point of the farthest ridge, about row 553,
    // so the join stays hidden. Lowering that ridge means lowering this horizon too.
    nightSky(image, 560, 1);
    moon(image, 820, 150, 56);
    // The ridges run from far to near, each darker than the last. Each one fills down to the
    // bottom of the picture, so in the reverse order the far ridge would bury the nearer ones.
    paint::fillBelow(image, [](int x) { return hill(x, 520, 30, 0.006, 12, 0.017, 0.4); }, rgb(0x1E2440));
    paint::fillBelow(image, [](int x) { return hill(x, 590, 22, 0.009, 9, 0.023, 1.9); }, rgb(0x151A2E));
    cottageSilhouette(image, 170, 585, rgb(0x0E1120), rgb(0xFFD27A));
    paint::fillBelow(image, [](int x) { return hill(x, 660, 14, 0.004, 6, 0.031, 2.7); }, rgb(0x0C0F1C));
    // The shadow goes down first, 5 pixels right of and below the title, and is translucent so
    // that the sky still shows through.
    PixelFont::drawCentred(image, SCREEN_W / 2 + 5, 255, "QUILLMOOR", 12, rgb(0x000000, 140));
    PixelFont::drawCentred(image, SCREEN_W / 2, 250, "QUILLMOOR", 12, INK);
    PixelFont::drawCentred(image, SCREEN_W / 2, 335, "A TALE OF THE MOOR", 3, rgb(0xC9C2E8));
    return image;
}

Image cottageBackground()
{
    Image image(SCREEN_W, SCREEN_H, rgb(0x4A3020));
    // Plank wall.
    paint::verticalGradient(image, 0, 0, SCREEN_W, 560, rgb(0x5C3B24), rgb(0x3E2716));
    for (int x = 0; x < SCREEN_W; x += 64)
        paint::fillRect(image, x, 0, 3, 560, rgb(0x2A1A0E, 160));
    paint::speckle(image, 0, 0, SCREEN_W, 560, 1500, 5, rgb(0x2A1A0E, 90));
    // Window with the night outside.
    paint::fillRect(image, 700, 110, 220, 180, rgb(0x2A1A0E));
    // Inset by 12 pixels on all sides, which leaves the dark rectangle beneath visible as the
    // window's frame.
    paint::verticalGradient(image, 712, 122, 196, 156, NIGHT_TOP, NIGHT_BOTTOM);
    paint::speckle(image, 712, 122, 196, 100, 40, 9, rgb(0xFFFFFF, 200));
    paint::fillDisc(image, 860, 160, 18, rgb(0xF3F0DC));
    // The two bars are centred on the pane, at column 810 and row 200, and come after the stars so
    // that they cross in front of them.
    paint::fillRect(image, 807, 122, 6, 156, rgb(0x2A1A0E));
    paint::fillRect(image, 712, 197, 196, 6, rgb(0x2A1A0E));
    // Floor boards.
    paint::verticalGradient(image, 0, 560, SCREEN_W, 208, rgb(0x6E4A2C), rgb(0x3A2414));
    // The seams start 20 rows into the floor and then repeat every 36, the last one at row 760.
    for (int y = 580; y < SCREEN_H; y += 36)
        paint::fillRect(image, 0, y, SCREEN_W, 2, rgb(0x2A1A0E, 150));
    // The table the lamp stands on.
    paint::fillRect(image, 400, 470, 300, 24, rgb(0x7A5232));
    // This darker strip overlaps the last 4 rows of the table top and ends at row 498, where the
    // legs begin. The lamp is a picture of its own, so moving the table here does not move it.
    paint::fillRect(image, 400, 490, 300, 8, rgb(0x4A3020));
    paint::fillRect(image, 420, 498, 22, 130, rgb(0x5A3A22));
    paint::fillRect(image, 658, 498, 22, 130, rgb(0x5A3A22));
    // A rug.
    paint::fillEllipse(image, 560, 680, 260, 50, rgb(0x7D2E2E));
    paint::fillEllipse(image, 560, 680, 220, 36, rgb(0x9C4A3A));
    return image;
}

Image lamp()
{
    // The parts overlap from foot to cap so that no gap opens between them. The wick comes after
    // the translucent glass to keep its full colour, and the flame is painted in the glow picture
    // instead.
    Image image(72, 112, CLEAR);
    paint::fillEllipse(image, 36, 104, 30, 7, rgb(0x6B5A3A));           // foot
    paint::fillRect(image, 28, 84, 16, 20, rgb(0x8C7448));              // stem
    paint::fillEllipse(image, 36, 80, 24, 12, rgb(0xA88A50));           // oil well
    paint::fillEllipse(image, 36, 46, 17, 28, rgb(0xDCE6EE, 150));      // glass
    paint::fillEllipse(image, 30, 40, 4, 14, rgb(0xFFFFFF, 120));       // shine
    paint::fillRect(image, 33, 52, 6, 16, rgb(0x3A2A18));               // wick
    paint::fillRect(image, 24, 12, 24, 6, rgb(0x8C7448));               // cap
    paint::line(image, 36, 12, 36, 2, 3, rgb(0x8C7448));                // handle
    return image;
}

Image lampGlow()
{
    Image image(360, 360, CLEAR);
    // The radius is half the picture's side, so the light has faded to nothing at the edges and no
    // square outline shows.
    paint::radialGlow(image, 180, 180, 180, rgb(0xFFC45A, 150));
    paint::radialGlow(image, 180, 180, 60, rgb(0xFFE9A8, 200));
    paint::fillEllipse(image, 180, 186, 6, 11, rgb(0xFFF4D0)); // the flame
    return image;
}

Image shadowVeil()
{
    Image image(SCREEN_W, SCREEN_H, rgb(0x05040C, 150));
    // Darker towards the corners.
    for (int y = 0; y < SCREEN_H; y += 1)
        for (int x = 0; x < SCREEN_W; x += 1) {
            const double dx = (x - SCREEN_W / 2.0) / (SCREEN_W / 2.0);
            const double dy = (y - SCREEN_H / 2.0) / (SCREEN_H / 2.0);
            // Both offsets run from -1 to 1, so their squares add up to 2 at a corner and halving
            // brings that to 1. The middle of a side gives 0.5, and the centre 0.
            const double v = std::min(1.0, (dx * dx + dy * dy) / 2.0);
            // This adds to the veil's base alpha of 150: nothing at the centre, 35 at the middle
            // of a side and 70 at a corner, where source-over blending gives about 179.
            paint::blendPixel(image, x, y, rgb(0x05040C, static_cast<std::uint8_t>(70 * v)));
        }
    return image;
}

Image moth()
{
    Image image(40, 32, CLEAR);
    paint::fillEllipse(image, 11, 12, 11, 9, rgb(0xD9CDB0));
    paint::fillEllipse(image, 29, 12, 11, 9, rgb(0xD9CDB0));
    paint::fillEllipse(image, 13, 23, 7, 6, rgb(0xBFAF8E));
    paint::fillEllipse(image, 27, 23, 7, 6, rgb(0xBFAF8E));
    paint::fillDisc(image, 10, 12, 3, rgb(0x7A6A4E));
    paint::fillDisc(image, 30, 12, 3, rgb(0x7A6A4E));
    // The body comes last to cover the middle, where the left and right wings overlap.
    paint::fillEllipse(image, 20, 17, 3, 11, rgb(0x5A4A36));
    return image;
}

// The garden's acorn: a glossy nut in its scaly cup, the stalk standing up.
Image acorn()
{
    Image image(40, 50, CLEAR);
    paint::fillEllipse(image, 20, 31, 14, 17, rgb(0x8A5A22));
    paint::fillEllipse(image, 17, 31, 8, 12, rgb(0xB07A34));
    paint::fillEllipse(image, 15, 27, 3, 6, rgb(0xE0B070, 200)); // the gloss
    // The cup is painted over the top of the nut, so it must follow the nut and its gloss.
    paint::fillEllipse(image, 20, 16, 17, 9, rgb(0x5A4020));
    // Two rows of six scales, 5.2 pixels apart; the second row is shifted by 2.5, about half a
    // step, so that the scales are staggered.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 6; ++k)
            paint::fillDisc(image, 7 + k * 5.2 + row * 2.5, 13 + row * 5, 2.2, rgb(0x7A5A30));
    paint::line(image, 20, 8, 23, 1, 3, rgb(0x4A3018));
    return image;
}

// The garden's feather: a jay's, barred blue, black and white along its vane.
Image jayFeather()
{
    Image image(28, 56, CLEAR);
    paint::fillEllipse(image, 14, 26, 11, 24, rgb(0x3A78C8));
    paint::fillEllipse(image, 14, 30, 7, 18, rgb(0x5A9AE0));
    // The bars are plain rectangles, wider than the vane near its ends, and rely on the clearing
    // loop below to trim them.
    for (int bar = 6; bar < 46; bar += 7)
        paint::fillRect(image, 3, bar, 22, 2, rgb(0x101820));
    paint::fillEllipse(image, 14, 47, 9, 6, rgb(0x1A1A20)); // the black tip
    // The vane's edge cleared again outside the feather's shape.
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 28; ++x) {
            // The half pixel measures from the pixel's centre. The middle (14, 26) and radii 11
            // and 24 repeat those of the first ellipse, so a change to the vane's shape must be
            // made in both places.
            const double dx = (x + 0.5 - 14) / 11.0;
            const double dy = (y + 0.5 - 26) / 24.0;
            if (dx * dx + dy * dy > 1.0)
                image.at(x, y) = CLEAR;
        }
    // The quill runs down to row 55 while the vane ends at row 50, so it has to follow the
    // clearing or its lower end would be cut off.
    paint::line(image, 14, 2, 14, 55, 2, rgb(0xE8E0D0));
    return image;
}

// The garden's butterfly: orange wings edged in black with white spots.
Image butterfly()
{
    Image image(52, 40, CLEAR);
    // The sign mirrors each part about column 26: the upper wings sit at columns 13 and 39. Every
    // dark ellipse is followed by an orange one 3 pixels smaller, which leaves the black rim.
    for (const double side : {-1.0, 1.0}) {
        paint::fillEllipse(image, 26 + side * 13, 14, 13, 12, rgb(0x1A1410));
        paint::fillEllipse(image, 26 + side * 13, 14, 10, 9, rgb(0xE8862A));
        paint::fillEllipse(image, 26 + side * 10, 28, 9, 8, rgb(0x1A1410));
        paint::fillEllipse(image, 26 + side * 10, 28, 6, 5, rgb(0xD8702A));
        paint::fillDisc(image, 26 + side * 22, 9, 2, rgb(0xF4F0E8));
        paint::fillDisc(image, 26 + side * 19, 20, 1.5, rgb(0xF4F0E8));
    }
    paint::fillEllipse(image, 26, 21, 2.5, 13, rgb(0x2A2018));
    paint::line(image, 25, 9, 20, 1, 1, rgb(0x2A2018));
    paint::line(image, 27, 9, 32, 1, 1, rgb(0x2A2018));
    return image;
}

// A firefly of the moor: a small dark beetle whose tail glows green-yellow.
Image firefly()
{
    Image image(40, 40, CLEAR);
    // The glow lies under the beetle and shares its centre with the tail, so the light appears to
    // come from there.
    paint::radialGlow(image, 20, 25, 18, rgb(0xD8FF60, 170));
    paint::fillEllipse(image, 20, 16, 5, 8, rgb(0x3A2A1A));
    paint::fillEllipse(image, 20, 25, 4, 5, rgb(0xF0FF90));
    paint::fillEllipse(image, 14, 14, 5, 3, rgb(0xC8D0E0, 140));
    paint::fillEllipse(image, 26, 14, 5, 3, rgb(0xC8D0E0, 140));
    return image;
}

Image gardenBackground()
{
    Image image(SCREEN_W, SCREEN_H, NIGHT_TOP);
    nightSky(image, 460, 21);
    moon(image, 180, 120, 44);
    // The skyline stays between rows 395 and 445, above the sky's end at row 460, and so hides
    // that edge.
    paint::fillBelow(image, [](int x) { return hill(x, 420, 18, 0.008, 7, 0.021, 1.1); }, rgb(0x1B2A2A));
    paint::verticalGradient(image, 0, 470, SCREEN_W, 298, rgb(0x24402A), rgb(0x122016));
    // Fence, from the trees at the left edge to the right.
    const int fenceFrom = HOLLOW_WAY.x + 70;
    for (int x = fenceFrom; x < SCREEN_W; x += 46) {
        paint::fillRect(image, x, 400, 16, 90, rgb(0x5A4632));
        paint::fillTriangle(image, x, 400, x + 16, 400, x + 8, 388, rgb(0x5A4632));
    }
    // The rails follow the posts so that they run across the front of them.
    paint::fillRect(image, fenceFrom, 420, SCREEN_W - fenceFrom, 8, rgb(0x4A3826));
    paint::fillRect(image, fenceFrom, 460, SCREEN_W - fenceFrom, 8, rgb(0x4A3826));
    // The way into the hollow: a dark opening between old trees at the left edge, a trodden
    // path leading to it and a little board on the tree that names it.
    const int hx = HOLLOW_WAY.x;
    const int hy = HOLLOW_WAY.y;
    paint::fillEllipse(image, hx, hy - 70, 120, 110, rgb(0x12201A));
    for (int trunk : {hx - 58, hx + 52})
        paint::fillRect(image, trunk - 14, hy - 120, 28, 190, rgb(0x3A2A1C));
    // The opening is 80 pixels wide and fills the space between the trunks, whose inner edges lie
    // at hx - 44 and hx + 38.
    paint::fillEllipse(image, hx, hy + 4, 40, 56, rgb(0x05080A));
    // The path overlaps the foot of the opening by 10 rows, so the two meet without a strip of
    // grass between them.
    paint::fillEllipse(image, hx + 6, hy + 66, 54, 16, rgb(0x3A3424, 200));
    paint::fillRoundedRect(image, hx + 6, hy - 118, 96, 28, 5, rgb(0x8A6A48));
    PixelFont::drawCentred(image, hx + 54, hy - 104, "HOLLOW", 2, rgb(0x2A1B10));
    // Flowers.
    const Rgba petals[] = {rgb(0xE86A7A), rgb(0xF2D24B), rgb(0xB58CE8), rgb(0xF4F0E8)};
    for (int i = 0; i < 46; ++i) {
        // Multiplying and taking the remainder scatters the flowers without a random source.
        // Flower 11 has 1067 % 980 = 87, so x is 117, and 583 % 180 = 43, so y is 603. The lowest
        // possible stem ends at row 761, still inside the picture.
        const double x = 30 + (i * 97) % 980;
        const double y = 560 + (i * 53) % 180;
        paint::line(image, x, y, x, y + 22, 2, rgb(0x2E5A30));
        paint::fillDisc(image, x, y, 6, petals[i % 4]);
        paint::fillDisc(image, x, y, 2, rgb(0x5A3A10));
    }
    return image;
}

Image moorBackground()
{
    Image image(SCREEN_W, SCREEN_H, NIGHT_TOP);
    paint::verticalGradient(image, 0, 0, SCREEN_W, 500, rgb(0x2A3350), rgb(0x8A8CA0));
    moon(image, 520, 110, 40);
    paint::fillBelow(image, [](int x) { return hill(x, 470, 24, 0.005, 10, 0.016, 0.3); }, rgb(0x4A5048));
    paint::fillBelow(image, [](int x) { return hill(x, 540, 16, 0.007, 8, 0.029, 1.3); }, rgb(0x3A4036));
    // Standing stones.
    const int stones[][3] = {{180, 120, 36}, {300, 90, 30}, {760, 110, 34}, {870, 80, 28}};
    // Each entry holds the left edge, the height and the width. All the stones stand on row 520,
    // so the first, 120 high, has its top at row 400.
    for (const auto& s : stones) {
        paint::fillRoundedRect(image, s[0], 520 - s[1], s[2], s[1], 10, rgb(0x6A6E68));
        paint::fillRect(image, s[0] + 4, 520 - s[1] + 8, 5, s[1] - 16, rgb(0x8A8E88));
    }
    // The ground begins in the same colour as the nearer ridge, so no line shows where it takes
    // over.
    paint::verticalGradient(image, 0, 540, SCREEN_W, 228, rgb(0x3A4036), rgb(0x1E221C));
    // Mist.
    for (int i = 0; i < 7; ++i)
        paint::fillEllipse(image, 80 + i * 150, 520 + (i % 3) * 18, 140, 22, rgb(0xDDE2EE, 40));
    return image;
}

// The amulet: a gold disc set with a green stone. Each half is the whole with the other
// side cleared, so the two lie side by side as one.
constexpr int AMULET_SIZE = 40;
// The kept columns run from keepFrom up to but not including keepTo, so at a split of 20 no column
// belongs to both halves. A half keeps the full 40 x 40 canvas, and the two placed at the same
// point form the whole. The defaults clear nothing.
Image amulet(int keepFrom = 0, int keepTo = AMULET_SIZE)
{
    Image image(AMULET_SIZE, AMULET_SIZE, CLEAR);
    paint::fillDisc(image, 20, 20, 18, rgb(0x8A6A20));
    paint::fillDisc(image, 20, 20, 16, rgb(0xE0B848));
    paint::fillDisc(image, 20, 20, 8, rgb(0x2E8A4E));
    paint::fillDisc(image, 17, 17, 3, rgb(0xB8F0C8));
    for (int y = 0; y < AMULET_SIZE; ++y)
        for (int x = 0; x < AMULET_SIZE; ++x)
            if (x < keepFrom || x >= keepTo)
                image.at(x, y) = CLEAR;
    return image;
}

Image wisp()
{
    Image image(96, 96, CLEAR);
    // The glow's radius is half the canvas, so it fades out exactly at the border.
    paint::radialGlow(image, 48, 48, 48, rgb(0x9CF2E8, 160));
    paint::fillDisc(image, 48, 48, 7, rgb(0xEFFFFC));
    return image;
}

// The pointer: an arrow whose tip is the picture's centre, where the pointer is.
Image pointer()
{
    Image image(64, 64, CLEAR);
    // These values are tied to the 64 x 64 canvas: resizing it without moving the tip would put
    // the arrow off the pointer's position. The arrow and its shadow use only the lower right
    // quarter.
    const double tipX = 32, tipY = 32;
    // Shadow, dark outline and light face are stacked in that order; the face is smaller than the
    // outline, which shows as a border round it.
    paint::fillTriangle(image, tipX + 1, tipY + 2, tipX + 1, tipY + 27, tipX + 19, tipY + 20, rgb(0x000000, 90));
    paint::fillTriangle(image, tipX, tipY, tipX, tipY + 24, tipX + 17, tipY + 17, rgb(0x2A1B10));
    paint::fillTriangle(image, tipX + 2, tipY + 5, tipX + 2, tipY + 19, tipX + 12, tipY + 15, rgb(0xF4E9C8));
    return image;
}

Image menuButton()
{
    return button(120, 44, "MENU", rgb(0x3B2A4A), rgb(0x1A1024), INK, 3);
}

} // namespace

std::vector<std::pair<std::string, Image>> drawSampleTextures()
{
    // Rooms ask for pictures by these file names, and the boards room throws when one is not in
    // the textures pack, so a rename here must be repeated wherever the picture is used.
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("cover.png", loadingCover());
    pictures.emplace_back("intro_bg.png", introBackground());
    pictures.emplace_back("intro_begin.png",
                          button(360, 64, "CLICK TO BEGIN", rgb(0x2E3A6A), rgb(0x141A34), INK, 3));
    pictures.emplace_back("button_menu.png", menuButton());
    pictures.emplace_back("cottage_bg.png", cottageBackground());
    pictures.emplace_back("lamp.png", lamp());
    pictures.emplace_back("lamp_glow.png", lampGlow());
    pictures.emplace_back("shadow.png", shadowVeil());
    pictures.emplace_back("moth.png", moth());
    pictures.emplace_back("amulet.png", amulet());
    // Both halves split at the same column, so together they cover the amulet with neither a gap
    // nor an overlap.
    pictures.emplace_back("amulet_left.png", amulet(0, AMULET_SIZE / 2));
    pictures.emplace_back("amulet_right.png", amulet(AMULET_SIZE / 2, AMULET_SIZE));
    pictures.emplace_back("garden_bg.png", gardenBackground());
    pictures.emplace_back("acorn.png", acorn());
    pictures.emplace_back("feather.png", jayFeather());
    pictures.emplace_back("butterfly.png", butterfly());
    pictures.emplace_back("firefly.png", firefly());
    pictures.emplace_back("moor_bg.png", moorBackground());
    pictures.emplace_back("wisp.png", wisp());
    pictures.emplace_back("cursor.png", pointer());
    // Every font name gets a page from the same call, stored under that font's name.
    for (const std::string& font : sampleFontNames())
        pictures.emplace_back(font + ".png", drawFontPage());
    // Here and in the loops below, the pictures are moved out of the returned list, which is
    // discarded afterwards.
    for (auto& picture : drawSampleTextPictures())
        pictures.push_back(std::move(picture));
    for (auto& picture : drawSampleDialogPictures())
        pictures.push_back(std::move(picture));
    for (auto& picture : drawVaultPictures())
        pictures.push_back(std::move(picture));
    for (auto& picture : drawMainMenuPictures())
        pictures.push_back(std::move(picture));
    for (auto& picture : drawOptionsPictures())
        pictures.push_back(std::move(picture));
    for (auto& picture : drawHollowPictures())
        pictures.push_back(std::move(picture));
    for (auto& picture : drawCursorPictures())
        pictures.push_back(std::move(picture));
    for (auto& picture : drawLeverPictures())
        pictures.push_back(std::move(picture));
    for (auto& picture : drawCirclesPictures())
        pictures.push_back(std::move(picture));
    // The pointer's looks by kind and the in-game buttons' hovered and pressed looks.
    for (auto& picture : drawPointerPictures())
        pictures.push_back(std::move(picture));
    // The ways between the rooms, the rooms beyond the moor and their things.
    for (auto& picture : drawWayPictures())
        pictures.push_back(std::move(picture));
    // The braced list needs all its functions to have the same type, so one with another signature
    // needs a loop of its own. Each function is called once, and its pictures follow those of the
    // one before it.
    for (auto* draw : {drawRoomPictures, drawCellarPictures, drawWorkshopPictures, drawBoardsPictures,
                       drawCollectorPictures, drawGroupsPictures})
        for (auto& picture : draw())
            pictures.push_back(std::move(picture));
    return pictures;
}

} // namespace vantor::tools
