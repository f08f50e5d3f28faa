// How fast the software Direct3D device draws sprites, beside SDL 1.2's own alpha blitter.
//
// Sprites: 64 x 64 pictures with per-pixel alpha (an opaque disc with a soft rim on a
// transparent square) at random places in a 1024 x 768 target.
// - DeviceSprites: drawn through the device as the renderer batches them (one texture, one
//   draw call), source alpha over the destination, the alpha test on; point sampling with
//   texels on pixels (the work SDL does), and bilinear filtering a third of a pixel off.
// - RendererSprites: drawn through DirectXRenderer::drawQuad, with its colour packing,
//   half-texel inset and bilinear filtering, and presented to the window (the frame's clear
//   and present not timed).
// - SdlBlitSprites: SDL_BlitSurface of the same picture (SDL_SRCALPHA) into a 32-bit software
//   surface.
// - RendererFrame: a whole frame: an opaque 1024 x 768 background, 300 sprites, present.
// Counters: "per_sprite" is the time of one sprite (frames: of one frame).

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/d3d9/D3DX9.h"
#include "platform/d3d9/Direct3D9.h"
#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/RendererSelection.h"

namespace {

constexpr int TARGET_W = 1024;
constexpr int TARGET_H = 768;
constexpr int SPRITE = 64;

// The sprite picture, A8R8G8B8.
std::vector<std::uint32_t> spritePicture()
{
    std::vector<std::uint32_t> texels(SPRITE * SPRITE);
    for (int y = 0; y < SPRITE; ++y)
        for (int x = 0; x < SPRITE; ++x) {
            const double d = std::hypot(x + 0.5 - SPRITE / 2.0, y + 0.5 - SPRITE / 2.0);
            const double a = std::clamp((30.0 - d) / 4.0, 0.0, 1.0);
            const auto alpha = static_cast<std::uint32_t>(a * 255.0 + 0.5);
            texels[y * SPRITE + x] = alpha << 24 | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 4) << 8 | 0x80;
        }
    return texels;
}

struct Place {
    float x, y;
};

std::vector<Place> randomPlaces(std::size_t count)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> x(-SPRITE / 2, TARGET_W - SPRITE / 2), y(-SPRITE / 2, TARGET_H - SPRITE / 2);
    std::vector<Place> places(count);
    for (Place& p : places)
        p = Place{float(x(random)), float(y(random))};
    return places;
}

struct TexVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

void addQuad(std::vector<TexVertex>& out, float x0, float y0, float w, float h)
{
    const TexVertex a{x0 + w, y0 + h, 0.5f, 0xFFFFFFFF, 1, 1}, b{x0, y0 + h, 0.5f, 0xFFFFFFFF, 0, 1};
    const TexVertex c{x0, y0, 0.5f, 0xFFFFFFFF, 0, 0}, d{x0 + w, y0, 0.5f, 0xFFFFFFFF, 1, 0};
    out.insert(out.end(), {a, b, c, a, c, d});
}

void DeviceSprites(benchmark::State& state, DWORD filter, float offset)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = TARGET_W;
    p.BackBufferHeight = TARGET_H;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.hDeviceWindow = reinterpret_cast<HWND>(1);
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice9* device = nullptr;
    d3d->CreateDevice(0, D3DDEVTYPE_HAL, p.hDeviceWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device);

    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(SPRITE, SPRITE, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    const std::vector<std::uint32_t> picture = spritePicture();
    std::memcpy(locked.pBits, picture.data(), picture.size() * 4);
    texture->UnlockRect(0);

    D3DXMATRIX projection, unit;
    D3DXMatrixOrthoOffCenterLH(&projection, 0, TARGET_W, TARGET_H, 0, 0, 1);
    D3DXMatrixIdentity(&unit);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetTransform(D3DTS_WORLD, &unit);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device->SetTexture(0, texture);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);

    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<TexVertex> vertices;
    for (const Place& place : randomPlaces(count))
        addQuad(vertices, place.x + offset, place.y + offset, SPRITE, SPRITE);
    for (auto _ : state) {
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(2 * count), vertices.data(), sizeof(TexVertex));
        benchmark::DoNotOptimize(device->backBuffer());
    }
    state.counters["per_sprite"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    texture->Release();
    device->Release();
    d3d->Release();
}

// Texels on pixels, as SDL copies them.
void DeviceSpritesPoint(benchmark::State& state) { DeviceSprites(state, D3DTEXF_POINT, 0.0f); }
// A third of a pixel off, so that every pixel mixes four texels.
void DeviceSpritesBilinear(benchmark::State& state) { DeviceSprites(state, D3DTEXF_LINEAR, 0.33f); }
BENCHMARK(DeviceSpritesPoint)->Arg(300)->Arg(1000);
BENCHMARK(DeviceSpritesBilinear)->Arg(300)->Arg(1000);

void SdlBlitSprites(benchmark::State& state)
{
    SDL_Surface* target =
        SDL_CreateRGBSurface(SDL_SWSURFACE, TARGET_W, TARGET_H, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    SDL_Surface* sprite = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, SPRITE, SPRITE, 32, 0x00FF0000, 0x0000FF00,
                                               0x000000FF, 0xFF000000);
    const std::vector<std::uint32_t> picture = spritePicture();
    for (int y = 0; y < SPRITE; ++y)
        std::memcpy(static_cast<std::uint8_t*>(sprite->pixels) + y * sprite->pitch, &picture[y * SPRITE], SPRITE * 4);
    SDL_SetAlpha(sprite, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);

    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<Place> places = randomPlaces(count);
    for (auto _ : state) {
        for (const Place& place : places) {
            SDL_Rect to{Sint16(place.x), Sint16(place.y), SPRITE, SPRITE};
            SDL_BlitSurface(sprite, nullptr, target, &to);
        }
        benchmark::DoNotOptimize(target->pixels);
    }
    state.counters["per_sprite"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(target);
}
BENCHMARK(SdlBlitSprites)->Arg(300)->Arg(1000);

// The renderer with a 1024 x 768 window on SDL's dummy driver.
struct RendererScene {
    RendererScene()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        vantor::rendererKind_ = vantor::RENDERER_DIRECTX;
        renderer.start();
        renderer.initScreen(vantor::ScreenMode::fit(TARGET_W, TARGET_H, 32, false, 0, 0));
        sprite = renderer.createTexture(SPRITE, SPRITE, vantor::PixelFormat::BGRA, spritePicture().data(), 0);
        std::vector<std::uint32_t> ground(TARGET_W * TARGET_H);
        for (std::size_t n = 0; n < ground.size(); ++n)
            ground[n] = 0xFF000000u | std::uint32_t(n * 2654435761u >> 8);
        background = renderer.createTexture(TARGET_W, TARGET_H, vantor::PixelFormat::BGRA, ground.data(), 0);
    }
    ~RendererScene()
    {
        renderer.deleteTexture(sprite);
        renderer.deleteTexture(background);
        renderer.start();
        SDL_Quit();
    }
    void draw(const vantor::Texture& t, float x, float y, float w, float h)
    {
        using vantor::Vertex;
        renderer.drawQuad(Vertex(x, y + h, t.txo_, t.tyc_, 1, 1, 1, 1), Vertex(x, y, t.txo_, t.tyo_, 1, 1, 1, 1),
                          Vertex(x + w, y, t.txc_, t.tyo_, 1, 1, 1, 1),
                          Vertex(x + w, y + h, t.txc_, t.tyc_, 1, 1, 1, 1), t);
    }
    vantor::DirectXRenderer& renderer = vantor::DirectXRenderer::instance();
    vantor::Texture sprite;
    vantor::Texture background;
};

void RendererSprites(benchmark::State& state)
{
    RendererScene scene;
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<Place> places = randomPlaces(count);
    for (auto _ : state) {
        // Clearing the window and presenting it are costs of the frame, not of its sprites
        // (RendererFrame has them); SdlBlitSprites neither clears nor presents.
        state.PauseTiming();
        scene.renderer.checkDevice();
        scene.renderer.beginFrame();
        scene.renderer.clearScreen();
        state.ResumeTiming();
        for (const Place& place : places)
            scene.draw(scene.sprite, place.x, place.y, SPRITE, SPRITE);
        scene.renderer.flushQuads();
        state.PauseTiming();
        scene.renderer.endFrame();
        state.ResumeTiming();
    }
    state.counters["per_sprite"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RendererSprites)->Arg(300)->Arg(1000);

void RendererFrame(benchmark::State& state)
{
    RendererScene scene;
    const std::vector<Place> places = randomPlaces(300);
    for (auto _ : state) {
        scene.renderer.checkDevice();
        scene.renderer.beginFrame();
        scene.renderer.clearScreen();
        scene.draw(scene.background, 0, 0, TARGET_W, TARGET_H);
        for (const Place& place : places)
            scene.draw(scene.sprite, place.x, place.y, SPRITE, SPRITE);
        scene.renderer.endFrame();
    }
    state.counters["per_frame"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RendererFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
