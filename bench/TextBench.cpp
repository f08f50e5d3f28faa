// Text through the default renderer on the software Direct3D device.
//
// - TextScreen: a full 1024 x 768 screen of text, 42 lines of 96 glyphs (4032 glyphs) at
//   16 px, each line one drawText call with the current font.
// - TextScreenBareQuads: the same glyph quads handed straight to the renderer's drawQuad,
//   worked out once beforehand: what drawing text costs beyond its quads is the difference.
//   Both time the quads and their flush, not the frame's clear and present.
// - StaticTextLayout: laying out a static text of 1000 words at 12 px in a masked area (the
//   whole screen but for a round hole of radius 200 in its middle).
// Counters: "per_frame" and "per_layout" are the time of one frame or layout.

#include <SDL/SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/text/FontManager.h"
#include "scene/text/StaticText.h"
#include "scene/text/TextDrawing.h"

namespace {

constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;
constexpr int BASE_SIZE = 16;  // the font's line height, pixels
constexpr int GLYPH_W = 9;
constexpr int ADVANCE = 10;
constexpr int LINES = 42;
constexpr int LINE_GLYPHS = 96;
constexpr int LINE_SPACING = 18;
// The page: 16 x 6 cells of 10 x 16 for the ids 32 to 127.
constexpr int PAGE_COLUMNS = 16;
constexpr int PAGE_W = 160;
constexpr int PAGE_H = 96;

// A glyph-like page: in every cell a ring of ink on clear texels.
std::vector<std::uint32_t> pagePixels()
{
    std::vector<std::uint32_t> texels(PAGE_W * PAGE_H, 0);
    for (int y = 0; y < PAGE_H; ++y)
        for (int x = 0; x < PAGE_W; ++x) {
            const double dx = (x % ADVANCE) - 4.5;
            const double dy = (y % BASE_SIZE) - 8.0;
            const double d = std::sqrt(dx * dx + dy * dy * 0.3);
            if (d > 2.0 && d < 4.0)
                texels[y * PAGE_W + x] = 0xFFFFFFFFu;
        }
    return texels;
}

// The renderer on SDL's dummy driver with a 1024 x 768 window, and the font "bench" on a
// page it made, current.
struct TextScene {
    TextScene()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        vantor::rendererKind_ = vantor::RENDERER_DIRECTX;
        renderer.start();
        renderer.initScreen(vantor::ScreenMode::fit(SCREEN_W, SCREEN_H, 32, false, 0, 0));
        const std::vector<std::uint32_t> texels = pagePixels();
        page = renderer.createTexture(PAGE_W, PAGE_H, vantor::PixelFormat::BGRA, texels.data(), 0);

        vantor::Font font;
        font.name_ = "bench";
        font.baseSize_ = BASE_SIZE;
        font.indent_ = BASE_SIZE;
        font.space_ = 0.9 * ADVANCE;
        for (std::uint32_t id = 32; id < 128; ++id) {
            const int cell = static_cast<int>(id) - 32;
            vantor::Letter letter;
            letter.rect_ = SDL_Rect{static_cast<Sint16>(cell % PAGE_COLUMNS * ADVANCE),
                                    static_cast<Sint16>(cell / PAGE_COLUMNS * BASE_SIZE), GLYPH_W, BASE_SIZE};
            letter.xadv_ = ADVANCE;
            font.letters_[id] = letter;
        }
        font.texture_ = page;
        vantor::FontManager::fonts_["bench"] = font;
        vantor::FontManager::setFont("bench");
    }
    ~TextScene()
    {
        vantor::FontManager::fonts_.clear();
        renderer.deleteTexture(page);
        renderer.start();
        SDL_Quit();
    }

    vantor::DirectXRenderer& renderer = vantor::DirectXRenderer::instance();
    vantor::Texture page;
};

// The screen's lines: printable characters in a fixed random order.
std::vector<std::string> screenLines()
{
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> printable(33, 126);
    std::vector<std::string> lines(LINES);
    for (std::string& line : lines)
        for (int i = 0; i < LINE_GLYPHS; ++i)
            line.push_back(static_cast<char>(printable(random)));
    return lines;
}

template <class Draw>
void timeFrames(benchmark::State& state, TextScene& scene, Draw draw)
{
    for (auto _ : state) {
        state.PauseTiming();
        scene.renderer.checkDevice();
        scene.renderer.beginFrame();
        scene.renderer.clearScreen();
        state.ResumeTiming();
        draw();
        scene.renderer.flushQuads();
        state.PauseTiming();
        scene.renderer.endFrame();
        state.ResumeTiming();
    }
    state.counters["glyphs"] = LINES * LINE_GLYPHS;
    state.counters["per_frame"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void TextScreen(benchmark::State& state)
{
    TextScene scene;
    const std::vector<std::string> lines = screenLines();
    timeFrames(state, scene, [&] {
        for (int i = 0; i < LINES; ++i)
            vantor::drawText(0, i * LINE_SPACING, lines[static_cast<std::size_t>(i)], 1.0, 255, 255, 255, 255);
    });
}
BENCHMARK(TextScreen)->Unit(benchmark::kMillisecond);

void TextScreenBareQuads(benchmark::State& state)
{
    TextScene scene;
    const vantor::Texture& t = scene.page;
    const float du = (t.txc_ - t.txo_) / PAGE_W;
    const float dv = (t.tyc_ - t.tyo_) / PAGE_H;
    std::vector<vantor::Vertex> quads;
    const std::vector<std::string> lines = screenLines();
    for (int i = 0; i < LINES; ++i) {
        float x = 0.0f;
        const auto y = static_cast<float>(i * LINE_SPACING);
        for (const char c : lines[static_cast<std::size_t>(i)]) {
            const int cell = static_cast<unsigned char>(c) - 32;
            const float uL = t.txo_ + static_cast<float>(cell % PAGE_COLUMNS * ADVANCE) * du;
            const float vT = t.tyo_ + static_cast<float>(cell / PAGE_COLUMNS * BASE_SIZE) * dv;
            const float uR = uL + GLYPH_W * du;
            const float vB = vT + BASE_SIZE * dv;
            quads.insert(quads.end(), {vantor::Vertex(x, y + BASE_SIZE, uL, vB, 1, 1, 1, 1),
                                       vantor::Vertex(x, y, uL, vT, 1, 1, 1, 1),
                                       vantor::Vertex(x + GLYPH_W, y, uR, vT, 1, 1, 1, 1),
                                       vantor::Vertex(x + GLYPH_W, y + BASE_SIZE, uR, vB, 1, 1, 1, 1)});
            x += ADVANCE;
        }
    }
    timeFrames(state, scene, [&] {
        scene.renderer.enableDefaultBlending();
        scene.renderer.setTextureMode(1);
        for (std::size_t q = 0; q < quads.size(); q += 4)
            scene.renderer.drawQuad(quads[q], quads[q + 1], quads[q + 2], quads[q + 3], t);
    });
}
BENCHMARK(TextScreenBareQuads)->Unit(benchmark::kMillisecond);

void StaticTextLayout(benchmark::State& state)
{
    TextScene scene;
    vantor::StaticText text;
    text.fontType_ = "bench";
    text.fontSize_ = 12;
    text.setRect(SDL_Rect{0, 0, SCREEN_W, SCREEN_H});
    auto* mask = static_cast<std::uint8_t*>(std::malloc(SCREEN_W * SCREEN_H));
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            mask[y * SCREEN_W + x] = std::hypot(x - SCREEN_W / 2, y - SCREEN_H / 2) > 200.0 ? 1 : 0;
    text.maskData_.reset(mask);
    text.maskWidth_ = SCREEN_W;
    text.maskHeight_ = SCREEN_H;
    text.useCustomArea_ = true;
    text.show();

    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(3, 8);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int word = 0; word < 1000; ++word) {
        if (word > 0)
            text.text_ += word % 120 == 0 ? "^" : " ";
        for (int n = length(random); n > 0; --n)
            text.text_.push_back(static_cast<char>(letter(random)));
    }
    std::size_t placedInside = 0;
    for (auto _ : state) {
        text.prepare();
        benchmark::DoNotOptimize(text.words_.data());
    }
    for (const vantor::StaticWord& word : text.words_)
        placedInside += word.position_.y_ + word.position_.h_ < SCREEN_H ? 1 : 0;
    state.counters["words"] = static_cast<double>(text.words_.size());
    state.counters["inside"] = static_cast<double>(placedInside);
    state.counters["per_layout"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(StaticTextLayout)->Unit(benchmark::kMillisecond);

} // namespace
