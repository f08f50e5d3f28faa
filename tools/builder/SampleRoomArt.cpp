#include "builder/SampleRoomArt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "builder/Painter.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;
constexpr double TWO_PI = 6.283185307179586;

// A window onto the night with the moon in it, framed in dark wood, with a cross bar.
void moonWindow(Image& image, int x, int y, int w, int h)
{
    paint::fillRect(image, x - 8, y - 8, w + 16, h + 16, rgb(0x2A1A0E));
    paint::verticalGradient(image, x, y, w, h, rgb(0x0B1030), rgb(0x3A2A55));
    paint::speckle(image, x, y, w, h * 2 / 3, w * h / 600, static_cast<std::uint32_t>(x + y), rgb(0xFFFFFF, 190));
    paint::fillDisc(image, x + w * 0.7, y + h * 0.3, std::min(w, h) * 0.13, rgb(0xF3F0DC));
    paint::fillRect(image, x + w / 2 - 3, y, 6, h, rgb(0x2A1A0E));
    paint::fillRect(image, x, y + h / 2 - 3, w, 6, rgb(0x2A1A0E));
}

// A torch in an iron bracket on the wall, its flame lighting the stones around it.
void torch(Image& image, int x, int y)
{
    paint::radialGlow(image, x, y - 10, 170, rgb(0xFFB050, 70));
    paint::fillRect(image, x - 4, y, 8, 40, rgb(0x3A3028));
    paint::fillRect(image, x - 12, y + 36, 24, 6, rgb(0x2A221C));
    paint::fillEllipse(image, x, y - 6, 10, 16, rgb(0xFF9A30));
    paint::fillEllipse(image, x, y - 2, 5, 9, rgb(0xFFE8A0));
}

// A cobweb spun in the corner at (x, y), opening towards (dx, dy) (each +1 or -1).
void cobweb(Image& image, int x, int y, int dx, int dy)
{
    const Rgba silk = rgb(0xD8D8E0, 70);
    for (int k = 0; k <= 4; ++k) {
        const double a = k * (TWO_PI / 4) / 4;
        paint::line(image, x, y, x + dx * 110 * std::cos(a), y + dy * 110 * std::sin(a), 1, silk);
    }
    for (int r = 25; r <= 100; r += 25)
        for (int k = 0; k < 4; ++k) {
            const double a0 = k * (TWO_PI / 4) / 4;
            const double a1 = (k + 1) * (TWO_PI / 4) / 4;
            paint::line(image, x + dx * r * std::cos(a0), y + dy * r * std::sin(a0), x + dx * r * std::cos(a1),
                        y + dy * r * std::sin(a1), 1, silk);
        }
}

// The cellar: a vaulted room of old stone, lit by two torches. The door stands in an arch in
// the middle of the back wall (x 437 to 587, y 250 to 510), steps climb to the moor on the
// right, barrels stand on the left, and the floor is flagged from y 560 down.
Image cellarBackground()
{
    Image image(SCREEN_W, SCREEN_H, rgb(0x1A1612));
    paint::masonry(image, 0, 0, SCREEN_W, 560, 96, 40, rgb(0x5A4E44), rgb(0x3A322C), rgb(0x1A1612), 31);
    // The vault's arches: shadow under the ceiling between the ribs.
    for (int cx : {170, 512, 854})
        paint::fillEllipse(image, cx, -40, 190, 110, rgb(0x0E0C0A, 200));
    for (int rib : {0, 341, 683, 1024})
        paint::fillRect(image, rib - 14, 0, 28, 560, rgb(0x2A241E, 160));
    paint::verticalGradient(image, 0, 400, SCREEN_W, 160, rgb(0x000000, 0), rgb(0x000000, 110));
    // The door's arch in the back wall.
    paint::fillRoundedRect(image, 417, 226, 190, 300, 60, rgb(0x6A5E52));
    paint::fillRoundedRect(image, 429, 238, 166, 288, 52, rgb(0x0C0A08));
    // The floor of flags.
    paint::masonry(image, 0, 560, SCREEN_W, 208, 128, 52, rgb(0x4A443E), rgb(0x2E2A26), rgb(0x16130F), 37);
    paint::fillRect(image, 0, 556, SCREEN_W, 6, rgb(0x221C16));
    paint::fillEllipse(image, 600, 665, 70, 14, rgb(0x4A6A80, 120)); // a puddle under the drip
    // Steps up to the moor, on the right.
    for (int step = 0; step < 6; ++step) {
        const int top = 560 - (step + 1) * 30;
        paint::fillRect(image, 880 + step * 24, top, SCREEN_W - 880 - step * 24, 30, rgb(0x5E564E));
        paint::fillRect(image, 880 + step * 24, top, SCREEN_W - 880 - step * 24, 4, rgb(0x7A7268));
    }
    // Barrels against the left wall.
    for (int bx : {40, 120}) {
        paint::fillRoundedRect(image, bx - 36, 450, 72, 110, 22, rgb(0x5A3A20));
        for (int band : {466, 536})
            paint::fillRect(image, bx - 36, band, 72, 6, rgb(0x2E2A26));
        paint::fillRect(image, bx - 4, 450, 8, 110, rgb(0x4A2E18, 120));
    }
    torch(image, 330, 200);
    torch(image, 700, 200);
    cobweb(image, 0, 0, 1, 1);
    cobweb(image, SCREEN_W, 0, -1, 1);
    return image;
}

// The workshop: a room of planks under a beam, from which the lamp swings (its hook at
// (300, 160)); a window on the moon, tools on the wall, the cart's track on a platform at the
// right (y 570), the bench where the ball comes to rest (x 360 to 880, top at y 690), and a
// post on the left that carries the signs.
Image workshopBackground()
{
    Image image(SCREEN_W, SCREEN_H, rgb(0x3A2616));
    paint::planks(image, 0, 0, SCREEN_W, 620, 56, true, rgb(0x7A5434), rgb(0x5A3A22), 41);
    paint::verticalGradient(image, 0, 0, SCREEN_W, 620, rgb(0x000000, 90), rgb(0x000000, 10));
    paint::fillRect(image, 0, 130, SCREEN_W, 30, rgb(0x3A2414));
    paint::fillRect(image, 0, 130, SCREEN_W, 5, rgb(0x5A3A22));
    paint::strokeRoundedRect(image, 292, 150, 16, 18, 6, 3, rgb(0x8A8A90)); // the lamp's hook
    moonWindow(image, 800, 200, 160, 130);
    // Tools hung on the wall: a saw, a hammer, pliers.
    paint::fillTriangle(image, 540, 220, 660, 220, 540, 250, rgb(0xB8BCC4));
    paint::fillRoundedRect(image, 510, 212, 36, 44, 8, rgb(0x7A4A22));
    paint::line(image, 700, 200, 700, 290, 6, rgb(0x8A5A2E));
    paint::fillRect(image, 684, 196, 32, 16, rgb(0x6A6A70));
    paint::line(image, 740, 210, 752, 290, 4, rgb(0x6A6A70));
    paint::line(image, 760, 210, 748, 290, 4, rgb(0x6A6A70));
    // The floor.
    paint::planks(image, 0, 620, SCREEN_W, 148, 22, false, rgb(0x6A4A2C), rgb(0x4A3018), 43);
    // The cart's platform and rails.
    paint::fillRect(image, 520, 570, SCREEN_W - 520, 50, rgb(0x4A3422));
    paint::fillRect(image, 520, 566, SCREEN_W - 520, 6, rgb(0x8A8A90));
    // The bench.
    paint::fillRect(image, 360, 690, 520, 22, rgb(0x8A6236));
    paint::fillRect(image, 360, 708, 520, 6, rgb(0x4A3018));
    for (int leg : {376, 848})
        paint::fillRect(image, leg, 712, 18, 56, rgb(0x5A3A20));
    // The post of the signs.
    paint::fillRect(image, 122, 520, 18, 248, rgb(0x5A4632));
    return image;
}

// The boards room: panelled walls with a board for each puzzle. The mosaic's frame holds its
// tiles (x 50 to 250, y 120 to 380); the bells hang from a beam (x 280 to 580) over y 560;
// the three pictures hang from a rail (x 640 to 960) over y 560; the maze brings its own
// board. The ways out stand at the bottom left.
Image boardsBackground()
{
    Image image(SCREEN_W, SCREEN_H, rgb(0x14282A));
    paint::verticalGradient(image, 0, 0, SCREEN_W, 520, rgb(0x16302E), rgb(0x224440));
    for (int x = 0; x < SCREEN_W; x += 128) {
        paint::strokeRoundedRect(image, x + 10, 24, 108, 220, 6, 2, rgb(0x0E2220, 160));
        paint::strokeRoundedRect(image, x + 10, 268, 108, 220, 6, 2, rgb(0x0E2220, 160));
    }
    paint::planks(image, 0, 520, SCREEN_W, 170, 64, true, rgb(0x5A3A22), rgb(0x3E2614), 47);
    paint::fillRect(image, 0, 514, SCREEN_W, 10, rgb(0x7A5434));
    paint::planks(image, 0, 690, SCREEN_W, 78, 20, false, rgb(0x4A3018), rgb(0x2E1E10), 53);
    paint::radialGlow(image, 512, 0, 420, rgb(0xFFE0A0, 40));
    // The mosaic's frame.
    paint::fillRoundedRect(image, 30, 100, 240, 300, 10, rgb(0x2E1E10));
    paint::fillRoundedRect(image, 40, 110, 220, 280, 6, rgb(0x0E1412));
    // The bells' beam and posts.
    paint::fillRect(image, 276, 540, 308, 16, rgb(0x5A3A20));
    for (int post : {276, 568})
        paint::fillRect(image, post, 540, 16, 150, rgb(0x4A2E18));
    // The pictures' rail.
    paint::fillRect(image, 636, 540, 328, 8, rgb(0xB08A3E));
    return image;
}

// The mill's ground floor: timber walls and posts, a great wheel of the works behind the
// bolts, the hoist's pulley over the sack (x 600), sacks of flour by the ladder, boards on the
// floor from y 640.
Image millBackground()
{
    Image image(SCREEN_W, SCREEN_H, rgb(0x2E2820));
    paint::planks(image, 0, 0, SCREEN_W, 640, 72, true, rgb(0x6A5E4E), rgb(0x4A4034), 59);
    paint::verticalGradient(image, 0, 0, SCREEN_W, 640, rgb(0x000000, 110), rgb(0x000000, 20));
    for (int post : {320, 660})
        paint::fillRect(image, post - 14, 0, 28, 640, rgb(0x3A2E20));
    paint::fillRect(image, 0, 60, SCREEN_W, 26, rgb(0x3A2E20));
    // The great wheel of the works, behind the bolts.
    paint::fillDisc(image, 830, 350, 150, rgb(0x3A2E20, 200));
    paint::fillDisc(image, 830, 350, 126, rgb(0x5A4A38, 200));
    for (int k = 0; k < 8; ++k) {
        const double a = TWO_PI * k / 8;
        paint::line(image, 830, 350, 830 + 124 * std::cos(a), 350 + 124 * std::sin(a), 10, rgb(0x3A2E20, 200));
    }
    paint::fillDisc(image, 830, 350, 22, rgb(0x2A2018));
    // The hoist: a pulley on the beam and its rope.
    paint::fillDisc(image, 600, 100, 20, rgb(0x4A3A28));
    paint::fillDisc(image, 600, 100, 6, rgb(0x8A8A90));
    paint::line(image, 620, 100, 620, 300, 3, rgb(0xB89A6A));
    // Flour sacks.
    for (const auto& [x, y] : {std::pair{760, 630}, std::pair{820, 640}, std::pair{790, 596}}) {
        paint::fillEllipse(image, x, y, 34, 28, rgb(0xD8CCB0));
        paint::fillRect(image, x - 6, y - 34, 12, 10, rgb(0xA89A7A));
    }
    paint::planks(image, 0, 640, SCREEN_W, 128, 24, false, rgb(0x6A5A44), rgb(0x4A3C2C), 61);
    return image;
}

// The loft under the mill's roof: rafters slope down to both sides, a round window shows the
// moon, a beam across the right half carries the lanterns' hooks, boards from y 620.
Image loftBackground()
{
    Image image(SCREEN_W, SCREEN_H, rgb(0x241C16));
    paint::planks(image, 0, 0, SCREEN_W, 620, 48, true, rgb(0x4E3E30), rgb(0x342820), 67);
    // The roof's slopes.
    paint::fillTriangle(image, 0, 0, 512, 0, 0, 420, rgb(0x1A140F));
    paint::fillTriangle(image, SCREEN_W, 0, 512, 0, SCREEN_W, 420, rgb(0x1A140F));
    // The rafters along both slopes and the collar beams across them.
    paint::line(image, 512, 0, 0, 420, 16, rgb(0x5A4230));
    paint::line(image, 512, 0, SCREEN_W, 420, 16, rgb(0x5A4230));
    for (const int y : {190, 330}) {
        const double half = 512.0 * y / 420.0;
        paint::fillRect(image, static_cast<int>(512 - half), y, static_cast<int>(2 * half), 14, rgb(0x4A3626));
    }
    paint::fillRect(image, 504, 0, 16, 620, rgb(0x4A3626)); // the king post
    // A round window.
    paint::fillDisc(image, 512, 118, 62, rgb(0x2A1A0E));
    paint::fillDisc(image, 512, 118, 54, rgb(0x1A1C3A));
    paint::speckle(image, 470, 76, 84, 60, 30, 71, rgb(0xFFFFFF, 180));
    paint::fillDisc(image, 530, 104, 14, rgb(0xF3F0DC));
    paint::line(image, 458, 118, 566, 118, 5, rgb(0x2A1A0E));
    paint::line(image, 512, 64, 512, 172, 5, rgb(0x2A1A0E));
    // The lanterns' beam.
    paint::fillRect(image, 640, 430, 384, 18, rgb(0x5A4230));
    paint::planks(image, 0, 620, SCREEN_W, 148, 26, false, rgb(0x5E4A36), rgb(0x3E2E20), 73);
    paint::speckle(image, 0, 0, SCREEN_W, 620, 500, 79, rgb(0xE0D0B0, 40)); // dust in the air
    cobweb(image, 0, 420, 1, -1);
    return image;
}

} // namespace

std::vector<std::pair<std::string, Image>> drawRoomPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("cellar_bg.png", cellarBackground());
    pictures.emplace_back("workshop_bg.png", workshopBackground());
    pictures.emplace_back("boards_bg.png", boardsBackground());
    pictures.emplace_back("mill_bg.png", millBackground());
    pictures.emplace_back("loft_bg.png", loftBackground());
    return pictures;
}

} // namespace vantor::tools
