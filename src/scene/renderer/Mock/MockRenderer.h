#pragma once

#include <string>

#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererEffectsBase.h"
#include "tarnel/Singleton.h"

namespace vantor {

// The renderer that draws nothing: current from program start until start-up selects the
// real renderer (and for every renderer kind other than 1, 2 and 3). It opens no window and
// its device is never ready, so no frame is drawn; it still reads the size of PNG images so
// that texture records made while it is current carry their real sizes. It is its own
// particle renderer, one that draws nothing; marked shared, so that destroying a particle
// system never deletes it.
class MockRenderer : public RendererBase, public RendererEffectsBase, public tarnel::Singleton<MockRenderer> {
public:
    // The one MockRenderer, made and initialised on first use.
    static MockRenderer& instance();

    MockRenderer();
    ~MockRenderer() override;

    // Both bases have these: the renderer's are meant when the renderer is named.
    using RendererBase::releaseResources;
    using RendererBase::restoreResources;

    void DrawPolygon(const b2Vec2*, int32, const b2Color&) override {}
    void DrawSolidPolygon(const b2Vec2*, int32, const b2Color&) override {}
    void DrawCircle(const b2Vec2&, float, const b2Color&) override {}
    void DrawSolidCircle(const b2Vec2&, float, const b2Vec2&, const b2Color&) override {}
    void DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) override {}
    void DrawTransform(const b2Transform&) override {}
    void DrawPoint(const b2Vec2&, float, const b2Color&) override {}
    void DrawStringAt(const b2Vec2&, const char*, ...) override {}
    void DrawString(int, int, const char*, ...) override {}
    void DrawAABB(b2AABB*, const b2Color&) override {}

    void createBuffers() override {}
    void discardQuads() override {}
    void flushQuadsImp() override {}
    void destroyBuffers() override {}
    void preDrawQuadImp(const Texture&) override {}
    void drawQuadImp(const Vertex&, const Vertex&, const Vertex&, const Vertex&, const Texture&) override {}
    void postDrawQuadImp(const Texture&) override {}

    void restart() override {}

    bool beginFrame() override { return true; }
    bool clearScreen() override { return true; }
    bool setDefaultProjection() override { return true; }
    bool endFrame() override { return true; }
    bool flushLines() override { return true; }

    // A texture record with the size of the PNG image at folder + name and no device
    // texture; a missing file ends the process (exit code 2000).
    Texture loadTexture(const std::string& name, const std::string& folder) override;
    Texture createTexture(int, int, PixelFormat, const void*, std::uint32_t) override { return Texture(); }
    Texture updateTexture(const Texture&, int, int, const void*) override { return Texture(); }
    Texture uploadTexture(const Texture&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        return Texture();
    }
    void deleteTexture(Texture&) override {}
    // Any texture with a size counts as drawable.
    bool isTextureValid(const Texture& texture) override { return texture.width_ != 0 && texture.height_ != 0; }
    std::uint32_t getAvailableTextureMemory() override { return 0; }
    RendererEffectsBase* createEffectsRenderer() override { return this; }
    std::uint32_t getAuxiliaryValue() override { return 0; }

    void setTextureMode(std::uint32_t) override {}
    void resetTextureMode() override {}
    void enableTexturing(std::uint32_t) override {}
    void disableTexturing() override {}
    void bindTexture(const Texture&, std::uint32_t) override {}
    void unbindTexture() override {}
    void enableDefaultBlending() override {}
    void enableBlending(std::uint32_t, std::uint32_t) override {}
    void disableBlending() override {}
    void drawLine(float, float, float, float, float, float, float, float, float) override {}

    void beginMask() override {}
    void beginMaskSubtract() override {}
    void applyMask() override {}
    void endMask() override {}
    void beginLens() override {}
    void drawLensQuad(const Vertex&, const Vertex&, const Vertex&, const Vertex&, const Texture&,
                      std::uint32_t) override
    {
    }
    void endLens(const Vertex&, const Vertex&, const Vertex&, const Vertex&) override {}
    void enableAlphaTest(float) override {}
    void disableAlphaTest() override {}

    bool releaseSnapshot() override { return true; }
    bool takeSnapshot() override { return true; }

    // No window and no view.
    void initScreen(const ScreenMode&) override {}
    // It has no particle renderers of its own to give up or remake.
    void releaseEffectsRenderers() override {}
    void restoreEffectsRenderers() override {}

    // --- as a particle renderer: draws nothing and holds no texture ---
    std::string getClassName() const override { return "MockRenderer"; }
    Registerable* clone() const override { return nullptr; }
    void setBlending(SPK::BlendingMode) override {}
    void render(const SPK::Group&) override {}
    void setTexture(Texture) override {}

    // Called once by instance(), right after construction.
    virtual void init() {}
};

} // namespace vantor
