// The same small scenes drawn through RendererBase by the Direct3D renderer (software
// device, SDL's dummy driver) and by the OpenGL renderer (an X display, e.g. xvfb-run),
// one after the other in the same test process, must give the same picture.
//
// Agreement: a pixel agrees when no channel differs by more than 8 (OpenGL blends and
// modulates in floating point, the software device in 8-bit steps, and both filter
// bilinearly: a few rounding steps apart at most). Pixels along edges may disagree: the
// Direct3D renderer moves the picture half a unit and insets texture coordinates by half a
// texel, the OpenGL renderer moves it 0.375 units and samples without an inset, so a pixel
// that straddles a quad's edge, a turned edge or a boundary between texels of different
// colours may go either way. So a pixel that differs by more must lie on an edge (its
// 3 x 3 neighbourhood is not one colour in one of the pictures), and at most 1% of the
// picture may differ. A fault such as a wrong blend factor, a lost tint or an alpha test
// off by one step changes pixels away from any edge; a quad moved by two pixels or turned
// a few degrees further breaks the 1%. A shift of one pixel is accepted: the renderers'
// own offsets differ by a fraction of one.
//
// Where a colour follows from the drawing rules alone (solid, blended and tinted quads,
// the alpha test and the outline), the picture is also checked against a reference worked
// out here: exactly for the software device, within 2 for OpenGL. Only pixels whose 3 x 3
// neighbourhood has one reference colour are checked, which leaves out the edges.
#include "scene/renderer/OpenGL/OpenGLTestWindow.h"

#include "scene/renderer/DX9/DirectXWindow.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vantor {
namespace {

using test::Rgba;
using test::TestImage;

constexpr int WIDTH = 128; // the window (and game) size of every scene but the letterbox
constexpr int HEIGHT = 96;
constexpr int TOLERANCE = 8;          // largest channel difference of agreeing pixels
constexpr double DISAGREEING = 0.01; // share of the window's pixels allowed to disagree
constexpr Rgba BLACK{0, 0, 0, 255};

// --- pictures -------------------------------------------------------------------------

struct Picture {
    Picture() = default;
    Picture(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), BLACK) {}
    Rgba& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const Rgba& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }

    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

int difference(const Rgba& a, const Rgba& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string describe(const Rgba& c)
{
    std::ostringstream out;
    out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
    return out.str();
}

// Whether the pixel lies on an edge of the picture: some pixel of its 3 x 3 neighbourhood
// differs from it by more than the tolerance.
bool onEdge(const Picture& p, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, p.width - 1), ny = std::clamp(y + dy, 0, p.height - 1);
            if (difference(p.at(nx, ny), p.at(x, y)) > TOLERANCE)
                return true;
        }
    return false;
}

// Both pictures agree: a pixel that differs by more than the tolerance lies on an edge of
// one of them, and such pixels are at most 1% of the picture.
::testing::AssertionResult agree(const Picture& direct3D, const Picture& openGL)
{
    if (direct3D.width != openGL.width || direct3D.height != openGL.height)
        return ::testing::AssertionFailure() << "sizes differ: " << direct3D.width << " x " << direct3D.height
                                             << " and " << openGL.width << " x " << openGL.height;
    int beyond = 0, offEdge = 0, largest = 0;
    std::ostringstream first;
    for (int y = 0; y < direct3D.height; ++y)
        for (int x = 0; x < direct3D.width; ++x) {
            const int d = difference(direct3D.at(x, y), openGL.at(x, y));
            largest = std::max(largest, d);
            if (d <= TOLERANCE)
                continue;
            ++beyond;
            const bool edge = onEdge(direct3D, x, y) || onEdge(openGL, x, y);
            if (!edge && offEdge++ < 5)
                first << " (" << x << ", " << y << "): " << describe(direct3D.at(x, y)) << " / "
                      << describe(openGL.at(x, y)) << ";";
        }
    const int allowed = int(DISAGREEING * direct3D.width * direct3D.height);
    if (offEdge == 0 && beyond <= allowed)
        return ::testing::AssertionSuccess() << beyond << " edge pixels beyond " << TOLERANCE << ", largest "
                                             << largest;
    return ::testing::AssertionFailure() << beyond << " pixels differ by more than " << TOLERANCE << " (allowed "
                                         << allowed << " on edges), " << offEdge
                                         << " of them away from any edge; largest difference " << largest
                                         << "; first ones away from edges (Direct3D / OpenGL):" << first.str();
}

int countNotBlack(const Picture& p)
{
    int n = 0;
    for (const Rgba& c : p.pixels)
        n += difference(c, BLACK) > TOLERANCE ? 1 : 0;
    return n;
}

// --- the reference worked out from the drawing rules ------------------------------------

// round(a * b / 255)
std::uint8_t product(int a, int b) { return std::uint8_t(std::lround(a * b / 255.0)); }

// The vertex colour times the texel, per channel, alpha included.
Rgba modulate(const Rgba& texel, const Rgba& tint)
{
    return Rgba{product(texel.r, tint.r), product(texel.g, tint.g), product(texel.b, tint.b),
                product(texel.a, tint.a)};
}

// Source-alpha blending: source × a + destination × (1 − a).
Rgba blendOver(const Rgba& source, const Rgba& destination)
{
    const auto mix = [&](int s, int d) {
        return std::uint8_t(std::lround((s * source.a + d * (255 - source.a)) / 255.0));
    };
    return Rgba{mix(source.r, destination.r), mix(source.g, destination.g), mix(source.b, destination.b), 255};
}

// A picture painted rectangle by rectangle over black, each blended over what is there.
struct Reference {
    Reference() : picture(WIDTH, HEIGHT) {}
    Reference& paint(int x, int y, int w, int h, Rgba colour)
    {
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px)
                picture.at(px, py) = blendOver(colour, picture.at(px, py));
        return *this;
    }
    // Whether the pixel lies away from every edge: its 3 x 3 neighbourhood is one colour.
    bool isFlat(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = std::clamp(x + dx, 0, WIDTH - 1), ny = std::clamp(y + dy, 0, HEIGHT - 1);
                if (!(picture.at(nx, ny) == picture.at(x, y)))
                    return false;
            }
        return true;
    }
    Picture picture;
};

::testing::AssertionResult matches(const Picture& actual, const Reference& reference, int tolerance)
{
    if (actual.width != WIDTH || actual.height != HEIGHT)
        return ::testing::AssertionFailure() << "picture of " << actual.width << " x " << actual.height;
    int wrong = 0, checked = 0;
    std::ostringstream first;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            if (!reference.isFlat(x, y))
                continue;
            ++checked;
            if (difference(actual.at(x, y), reference.picture.at(x, y)) > tolerance && wrong++ < 5)
                first << " (" << x << ", " << y << "): " << describe(actual.at(x, y)) << " instead of "
                      << describe(reference.picture.at(x, y)) << ";";
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess() << checked << " pixels checked";
    return ::testing::AssertionFailure() << wrong << " of " << checked << " pixels off by more than " << tolerance
                                         << ":" << first.str();
}

// --- the images and the scenes ------------------------------------------------------------

constexpr Rgba GROUND{32, 64, 192, 255};
constexpr Rgba OVERLAY{240, 128, 16, 128};
constexpr Rgba TILE{200, 120, 40, 255};
constexpr Rgba OBJECT{255, 255, 0, 255};
constexpr Rgba BLOCKS[4] = {{255, 128, 0, 255}, {0, 200, 100, 255}, {60, 60, 255, 255}, {255, 255, 255, 255}};
constexpr std::uint8_t STEPS[4] = {100, 127, 128, 255}; // alphas of the alpha-test strip, left to right

// The images every scene may use, loaded by the renderer under test.
struct SceneImages {
    Texture ground;  // 4 x 4 opaque
    Texture overlay; // 4 x 4, alpha 128
    Texture tile;    // 4 x 4 opaque
    Texture object;  // 4 x 4 opaque, the outlined object
    Texture blocks;  // 32 x 32: four 16 x 16 blocks of BLOCKS
    Texture steps;   // 64 x 8 red: four 16-texel steps of STEPS alphas
};

using WriteAndLoad = std::function<Texture(const std::string& name, const TestImage& image)>;

SceneImages loadImages(const WriteAndLoad& load)
{
    SceneImages images;
    images.ground = load("ground.png", TestImage(4, 4, GROUND));
    images.overlay = load("overlay.png", TestImage(4, 4, OVERLAY));
    images.tile = load("tile.png", TestImage(4, 4, TILE));
    images.object = load("object.png", TestImage(4, 4, OBJECT));
    TestImage blocks(32, 32);
    for (int n = 0; n < 4; ++n)
        blocks.fill(16 * (n % 2), 16 * (n / 2), 16, 16, BLOCKS[n]);
    images.blocks = load("blocks.png", blocks);
    TestImage steps(64, 8);
    for (int n = 0; n < 4; ++n)
        steps.fill(16 * n, 0, 16, 8, Rgba{255, 0, 0, STEPS[n]});
    images.steps = load("steps.png", steps);
    return images;
}

struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
};
constexpr float unit(int channel) { return float(channel) / 255.0f; }

// The texture on [x, x + w) x [y, y + h), corners in the scene objects' order.
void sprite(RendererBase& r, const Texture& t, float x, float y, float w, float h, Tint c = {})
{
    r.drawQuad(Vertex(x, y + h, t.txo_, t.tyc_, c.r, c.g, c.b, c.a), Vertex(x, y, t.txo_, t.tyo_, c.r, c.g, c.b, c.a),
               Vertex(x + w, y, t.txc_, t.tyo_, c.r, c.g, c.b, c.a),
               Vertex(x + w, y + h, t.txc_, t.tyc_, c.r, c.g, c.b, c.a), t);
}

struct Scene {
    const char* name;
    ScreenMode mode;
    std::function<void(RendererBase&, const SceneImages&)> draw;
    std::function<Reference()> reference; // empty: no colours follow from the rules alone
};

const Tint SOLID{unit(51), unit(153), unit(204), 1.0f};
const Tint TRANSLUCENT_WHITE{1, 1, 1, unit(102)};
const Tint TINT{unit(128), 1.0f, unit(64), 1.0f};
constexpr Rgba TINT_RGBA{128, 255, 64, 255};

// The letterboxed game: the usual game size full screen on a 400 x 192 desktop, shown
// twice as large with bars of 72 pixels left and right.
ScreenMode letterboxMode() { return ScreenMode::fit(WIDTH, HEIGHT, 32, true, 400, 192); }

const std::vector<Scene>& scenes()
{
    static const ScreenMode window = ScreenMode::fit(WIDTH, HEIGHT, 32, false, 0, 0);
    static const std::vector<Scene> all = {
        {"SolidQuad", window,
         [](RendererBase& r, const SceneImages&) {
             r.enableDefaultBlending();
             sprite(r, Texture(), 16, 12, 64, 48, SOLID);
         },
         [] { return Reference().paint(16, 12, 64, 48, Rgba{51, 153, 204, 255}); }},
        {"AlphaBlendedQuadOverAnother", window,
         [](RendererBase& r, const SceneImages& im) {
             r.enableDefaultBlending();
             sprite(r, im.ground, 8, 8, 72, 56);
             sprite(r, im.overlay, 48, 40, 64, 48);
             // An untextured quad whose alpha comes from its vertices, over both.
             sprite(r, Texture(), 64, 16, 48, 40, TRANSLUCENT_WHITE);
         },
         [] {
             return Reference()
                 .paint(8, 8, 72, 56, GROUND)
                 .paint(48, 40, 64, 48, OVERLAY)
                 .paint(64, 16, 48, 40, Rgba{255, 255, 255, 102});
         }},
        {"TintedSprite", window,
         [](RendererBase& r, const SceneImages& im) {
             r.enableDefaultBlending();
             sprite(r, im.blocks, 24, 16, 32, 32, TINT);
         },
         [] {
             Reference ref;
             for (int n = 0; n < 4; ++n)
                 ref.paint(24 + 16 * (n % 2), 16 + 16 * (n / 2), 16, 16, modulate(BLOCKS[n], TINT_RGBA));
             return ref;
         }},
        {"RotatedSprite", window,
         [](RendererBase& r, const SceneImages& im) {
             r.enableDefaultBlending();
             // A 40 x 40 square turned by 30 degrees about the window's centre.
             const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
             const auto at = [&](float dx, float dy, float u, float v) {
                 return Vertex(64.0f + dx * c - dy * s, 48.0f + dx * s + dy * c, u, v, 1, 1, 1, 1);
             };
             const Texture& t = im.tile;
             r.drawQuad(at(-20, 20, t.txo_, t.tyc_), at(-20, -20, t.txo_, t.tyo_), at(20, -20, t.txc_, t.tyo_),
                        at(20, 20, t.txc_, t.tyc_), t);
         },
         {}},
        {"StencilOutline", window,
         [](RendererBase& r, const SceneImages& im) {
             r.enableDefaultBlending();
             r.setFillColor(RGBQUAD(0, 255, 0, 255));
             r.setOutlineColor(RGBQUAD(255, 0, 0, 255));
             r.requestOutline(true);
             sprite(r, im.object, 40, 30, 32, 32);
             // Drawn after the outline's mask has ended: it must not be clipped.
             sprite(r, im.tile, 90, 60, 20, 20);
         },
         [] {
             // The ring reaches 3 units beyond the object; the opaque fill covers the object.
             return Reference()
                 .paint(37, 27, 38, 38, Rgba{255, 0, 0, 255})
                 .paint(40, 30, 32, 32, Rgba{0, 255, 0, 255})
                 .paint(90, 60, 20, 20, TILE);
         }},
        {"AlphaTest", window,
         [](RendererBase& r, const SceneImages& im) {
             r.enableDefaultBlending();
             r.enableAlphaTest(128.0f);
             sprite(r, im.steps, 32, 10, 64, 8);
             r.enableAlphaTest(0.5f); // a fraction of 255: 127
             sprite(r, im.steps, 32, 30, 64, 8);
             r.disableAlphaTest(); // only fully transparent texels are left out
             sprite(r, im.steps, 32, 50, 64, 8);
         },
         [] {
             Reference ref;
             const std::uint8_t lowest[3] = {128, 127, 1};
             for (int strip = 0; strip < 3; ++strip)
                 for (int n = 0; n < 4; ++n)
                     if (STEPS[n] >= lowest[strip])
                         ref.paint(32 + 16 * n, 10 + 20 * strip, 16, 8, Rgba{255, 0, 0, STEPS[n]});
             return ref;
         }},
        {"Letterbox", letterboxMode(),
         [](RendererBase& r, const SceneImages& im) {
             r.enableDefaultBlending();
             sprite(r, im.ground, 0, 0, WIDTH, HEIGHT);
             sprite(r, Texture(), 10, 8, 40, 28, SOLID);
             sprite(r, im.blocks, 64, 40, 32, 32, TINT);
         },
         {}},
    };
    return all;
}

// --- drawing with each renderer ---------------------------------------------------------

// One frame as the scene manager draws it, read back before it is presented.
Picture render(RendererBase& r, const Scene& scene, const SceneImages& images,
               const std::function<Picture()>& readBack)
{
    EXPECT_TRUE(r.checkDevice());
    EXPECT_TRUE(r.beginFrame());
    r.clearScreen();
    scene.draw(r, images);
    r.flushQuads();
    Picture picture = readBack();
    r.endFrame();
    return picture;
}

// The Direct3D renderer's window, as its own tests open it.
class Direct3DSide : public test::DirectXWindow {
public:
    void TestBody() override {}

    Picture draw(const Scene& scene)
    {
        // The OpenGL fixture switches SDL to X11 for the rest of the process; the software
        // device draws on the dummy driver like every other Direct3D test.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SetUp();
        Picture picture;
        if (!HasFatalFailure()) {
            openWindow(scene.mode);
            const SceneImages images = loadImages([this](const std::string& name, const TestImage& image) {
                images_.writePng(name, image);
                return load(name);
            });
            picture = render(renderer_, scene, images, [this] {
                Picture p(device().width(), device().height());
                for (int y = 0; y < p.height; ++y)
                    for (int x = 0; x < p.width; ++x) {
                        const std::uint32_t argb = pixel(x, y);
                        p.at(x, y) = Rgba{std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), 255};
                    }
                return p;
            });
        }
        TearDown();
        return picture;
    }
};

// The OpenGL renderer's window, as its own tests open it, then opened again in the scene's
// mode. Nothing when there is no display (the test is then skipped, or failed in CI).
class OpenGLSide : public test::OpenGLWindow {
public:
    void TestBody() override {}
    bool keepsVideoForTheNextTest() const override { return false; }

    std::optional<Picture> draw(const Scene& scene)
    {
        SetUp();
        std::optional<Picture> picture;
        if (!IsSkipped() && !HasFatalFailure()) {
            {
                const test::IgnoringSystemLeaks ignoring;
                renderer_.start();
                renderer_.initScreen(scene.mode);
            }
            EXPECT_EQ(renderer_.getDeviceState(), DEVICE_READY) << SDL_GetError();
            const SceneImages images = loadImages([this](const std::string& name, const TestImage& image) {
                images_.writePng(name, image);
                return renderer_.loadTexture(name, "/textures/");
            });
            picture = render(renderer_, scene, images, [this] {
                const SDL_Surface* screen = renderer_.getSurface();
                Picture p(screen->w, screen->h);
                std::vector<Rgba> rows(p.pixels.size());
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
                // OpenGL's rows run bottom to top.
                for (int y = 0; y < p.height; ++y)
                    for (int x = 0; x < p.width; ++x) {
                        p.at(x, y) = rows[std::size_t(p.height - 1 - y) * std::size_t(p.width) + std::size_t(x)];
                        p.at(x, y).a = 255;
                    }
                return p;
            });
        }
        TearDown();
        return picture;
    }
};

// The game picture inside the letterbox, one window pixel per game pixel: the one under
// the game pixel's centre.
Picture gamePicture(const Picture& window, const ScreenMode& mode)
{
    Picture game(mode.gameWidth, mode.gameHeight);
    const double sx = double(mode.scaledWidth) / mode.gameWidth, sy = double(mode.scaledHeight) / mode.gameHeight;
    for (int y = 0; y < game.height; ++y)
        for (int x = 0; x < game.width; ++x)
            game.at(x, y) = window.at(mode.offsetX + int(sx * (x + 0.5)), mode.offsetY + int(sy * (y + 0.5)));
    return game;
}

std::string sceneName(const ::testing::TestParamInfo<const Scene*>& info) { return info.param->name; }

// Test listings show the scene's name, not its address.
void PrintTo(const Scene* scene, std::ostream* out) { *out << scene->name; }

std::vector<const Scene*> allScenes()
{
    std::vector<const Scene*> out;
    for (const Scene& s : scenes())
        out.push_back(&s);
    return out;
}

std::vector<const Scene*> referencedScenes()
{
    std::vector<const Scene*> out;
    for (const Scene& s : scenes())
        if (s.reference)
            out.push_back(&s);
    return out;
}

// --- the tests -------------------------------------------------------------------------

class SoftwareDeviceAgainstFirstPrinciples : public ::testing::TestWithParam<const Scene*> {};

TEST_P(SoftwareDeviceAgainstFirstPrinciples, ColoursFollowFromTheDrawingRules)
{
    const Scene& scene = *GetParam();
    Direct3DSide direct3D;
    const Picture picture = direct3D.draw(scene);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(matches(picture, scene.reference(), 0));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SoftwareDeviceAgainstFirstPrinciples, ::testing::ValuesIn(referencedScenes()),
                         sceneName);

class CrossRenderer : public ::testing::TestWithParam<const Scene*> {};

TEST_P(CrossRenderer, Direct3DAndOpenGLDrawTheSamePicture)
{
    const Scene& scene = *GetParam();
    Picture direct3D;
    {
        Direct3DSide side;
        direct3D = side.draw(scene);
    }
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(countNotBlack(direct3D), 200) << "the scene draws something";

    std::optional<Picture> openGL;
    {
        OpenGLSide side;
        openGL = side.draw(scene);
    }
    if (!openGL)
        return; // skipped: no display
    ASSERT_FALSE(HasFatalFailure());

    const ScreenMode& mode = scene.mode;
    if (mode.windowWidth != mode.gameWidth || mode.windowHeight != mode.gameHeight) {
        // The OpenGL window always has the game's size; the Direct3D renderer scales the
        // picture into the desktop and keeps the bars outside it black.
        ASSERT_EQ(direct3D.width, mode.windowWidth);
        ASSERT_EQ(direct3D.height, mode.windowHeight);
        for (int y = 0; y < direct3D.height; ++y)
            for (int x = 0; x < direct3D.width; ++x) {
                const bool bar = x < mode.offsetX || x >= mode.offsetX + mode.scaledWidth || y < mode.offsetY ||
                                 y >= mode.offsetY + mode.scaledHeight;
                if (bar) {
                    ASSERT_EQ(direct3D.at(x, y), BLACK) << "bar pixel " << x << ", " << y;
                }
            }
        direct3D = gamePicture(direct3D, mode);
    }
    EXPECT_TRUE(agree(direct3D, *openGL));
    if (scene.reference) {
        EXPECT_TRUE(matches(*openGL, scene.reference(), 2)) << "OpenGL against the drawing rules";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CrossRenderer, ::testing::ValuesIn(allScenes()), sceneName);

} // namespace
} // namespace vantor
