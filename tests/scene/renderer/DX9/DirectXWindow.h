#pragma once

#include <SDL/SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d9/Direct3D9.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererSelection.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"

namespace vantor::test {

// The Direct3D renderer as the current renderer, with a game window of 64 x 48 opened on
// SDL's dummy driver (game coordinates and window pixels coincide), images in "/textures/"
// and the log in a private folder. Pixels are read back from the software device's back
// buffer.
class DirectXWindow : public ::testing::Test {
protected:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    void SetUp() override
    {
        useUserDataFolder(home_);
        previousKind_ = rendererKind_;
        rendererKind_ = RENDERER_DIRECTX;
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        openWindow(ScreenMode::fit(WIDTH, HEIGHT, 32, false, 0, 0));
        Logger::instance().setListThreshold(LEVEL_VERBOSE);
        firstRecord_ = Logger::instance().records().size();
    }

    void TearDown() override
    {
        for (Texture& t : loaded_)
            renderer_.deleteTexture(t);
        ImageManager::reset();
        renderer_.start(); // gives the device up
        SDL_Quit();
        rendererKind_ = previousKind_;
        configuration_.erase("physics_debug");
    }

    void openWindow(const ScreenMode& mode)
    {
        renderer_.start();
        renderer_.initScreen(mode);
        ASSERT_EQ(renderer_.getDeviceState(), DEVICE_READY);
    }

    IDirect3DDevice9& device() { return *renderer_.getDevice(); }
    std::uint32_t pixel(int x, int y) { return device().pixel(x, y); }

    // A frame as the scene manager draws one: check the device, begin, set the view, draw,
    // end and present.
    template <class Draw>
    void frame(Draw draw)
    {
        ASSERT_TRUE(renderer_.checkDevice());
        ASSERT_TRUE(renderer_.beginFrame());
        renderer_.clearScreen();
        draw();
        renderer_.endFrame();
    }

    // The texture's picture on the rectangle (x, y, w, h), corners in the scene objects'
    // order: bottom-left, top-left, top-right, bottom-right.
    void sprite(const Texture& t, float x, float y, float w, float h, float r = 1, float g = 1, float b = 1,
                float a = 1)
    {
        renderer_.drawQuad(Vertex(x, y + h, t.txo_, t.tyc_, r, g, b, a), Vertex(x, y, t.txo_, t.tyo_, r, g, b, a),
                           Vertex(x + w, y, t.txc_, t.tyo_, r, g, b, a),
                           Vertex(x + w, y + h, t.txc_, t.tyc_, r, g, b, a), t);
    }

    // The image "/textures/" + name through the renderer; deleted when the test ends.
    Texture load(const std::string& name)
    {
        loaded_.push_back(renderer_.loadTexture(name, "/textures/"));
        return loaded_.back();
    }

    // A picture of one colour (0xAARRGGBB) written as name and loaded.
    Texture solid(const std::string& name, std::uint32_t argb, int width = 1, int height = 1)
    {
        const Rgba colour{std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb),
                          std::uint8_t(argb >> 24)};
        images_.writePng(name, TestImage(width, height, colour));
        return load(name);
    }

    // The texts of the records written since the test began.
    std::vector<std::string> newRecordTexts() const
    {
        std::vector<std::string> texts;
        const auto& all = Logger::instance().records();
        for (std::size_t n = firstRecord_; n < all.size(); ++n)
            texts.push_back(all[n].text_);
        return texts;
    }

    std::string logFile() const { return readWholeFile(home_.file("Morvane/Quillmoor/1.0/work.log")); }

    TempDir home_;
    TextureFolder images_;
    DirectXRenderer& renderer_ = DirectXRenderer::instance();
    int previousKind_ = 0;
    std::size_t firstRecord_ = 0;
    std::vector<Texture> loaded_;
};

// 0xFFRRGGBB of round(a * b / 255) per channel of two colours.
inline std::uint32_t modulated(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const double c = ((x >> shift) & 0xFF) * double((y >> shift) & 0xFF) / 255.0;
        out |= std::uint32_t(c + 0.5) << shift;
    }
    return out;
}

} // namespace vantor::test
