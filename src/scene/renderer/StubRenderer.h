/*
 * Lets code that works through the RendererBase interface run without a graphics device.
 * instance() constructs the object and then calls init(). Drawing calls drop their arguments,
 * texture calls hand back default records, and the frame calls answer false, apart from
 * flushLines. The class adds no state, so none of its calls depends on an earlier one.
 */
#pragma once

#include "scene/renderer/RendererBase.h"
#include "tarnel/Singleton.h"

namespace vantor {

// A renderer with no implementation (renderer kind 3): every operation is empty or answers
// with an empty value, no texture is ever valid and no frame is ever drawn.
class StubRenderer : public RendererBase, public tarnel::Singleton<StubRenderer> {
public:
    // The one StubRenderer, made and initialised on first use.
    static StubRenderer& instance();

    StubRenderer() = default;
    ~StubRenderer() override;

    // These take Box2D's geometry types, in the form of its debug drawing; outlines sent here
    // leave no mark.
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

    void stop() override {}
    void restart() override {}

    bool beginFrame() override { return false; }
    bool clearScreen() override { return false; }
    bool setDefaultProjection() override { return false; }
    bool endFrame() override { return false; }
    // True, unlike the calls above: drawLine() drops its line at once, so none can be left waiting
    // to be flushed.
    bool flushLines() override { return true; }

    // A default record has neither an OpenGL id nor a Direct3D pointer, so its getHandle() is 0.
    // Its path_ is empty too: the path asked for is not carried over.
    Texture loadTexture(const std::string&, const std::string&) override { return Texture(); }
    Texture createTexture(int, int, PixelFormat, const void*, std::uint32_t) override { return Texture(); }
    // The result is a fresh record, not the one passed in, so a caller that assigns it over its
    // own texture loses that texture's size and region.
    Texture updateTexture(const Texture&, int, int, const void*) override { return Texture(); }
    Texture uploadTexture(const Texture&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        return Texture();
    }
    // The record stays as it is: a handle set in it is still set afterwards.
    void deleteTexture(Texture&) override {}
    // Texture::isValid() asks the current renderer through this method, so with this one selected
    // the answer is false whatever the handle.
    bool isTextureValid(const Texture&) override { return false; }
    std::uint32_t getAvailableTextureMemory() override { return 0; }
    // Null stands for no effects renderer, so a caller has to test the pointer before using it.
    RendererEffectsBase* createEffectsRenderer() override { return nullptr; }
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
    // CreditsFigure::draw() sends its strokes here, so the figure does not appear on this
    // renderer.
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

    bool releaseSnapshot() override { return false; }
    bool takeSnapshot() override { return false; }

    void initScreen(const ScreenMode&) override {}

    // Called once by instance(), right after construction.
    virtual void init() {}
};

} // namespace vantor
