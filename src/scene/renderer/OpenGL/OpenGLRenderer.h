#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "scene/renderer/RendererBase.h"
#include "tarnel/Singleton.h"

namespace vantor {

// The renderer chosen with "-opengl": OpenGL 1.x in an SDL window of exactly the game's
// size (no letterbox). Quads are batched in client-side vertex arrays and drawn with one
// glDrawArrays per batch; lines are batched the same way; the physics debug view and the
// lens are drawn at once in immediate mode. Textures are loaded from PNG images into
// power-of-two OpenGL textures; the highlight masks use the stencil buffer.
//
// The window and the OpenGL context belong to the frame loop's thread.
class OpenGLRenderer : public RendererBase, public tarnel::Singleton<OpenGLRenderer> {
public:
    // The one OpenGLRenderer, made and initialised on first use.
    static OpenGLRenderer& instance();

    OpenGLRenderer() = default;
    ~OpenGLRenderer() override;

    // --- physics debug drawing: Box2D metres become game units (100 per metre) ---
    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;
    void DrawStringAt(const b2Vec2&, const char*, ...) override {}
    void DrawString(int, int, const char*, ...) override {}
    void DrawAABB(b2AABB* box, const b2Color& color) override;

    // --- the quad batch ---
    void createBuffers() override {}
    void discardQuads() override {}
    void flushQuadsImp() override;
    void destroyBuffers() override {}
    void preDrawQuadImp(const Texture& texture) override;
    // A full batch is drawn first, so any number of quads can be drawn in one go.
    void drawQuadImp(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                     const Texture& texture) override;
    void postDrawQuadImp(const Texture& texture) override;
    // The four edges in the style's frame colour, added to the line batch.
    void drawQuadFrame(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                       const Texture& texture) override;

    // --- device ---
    void start() override;
    void restart() override {}
    // Re-creates the window and the context with the requested mode (a full-screen
    // switch), gives every device resource up before and makes it again after.
    void resetDevice() override;

    // --- frames ---
    void setProjection(const Vector4d& projection) override;
    bool beginFrame() override;
    bool clearScreen() override;
    bool setDefaultProjection() override;
    bool endFrame() override;
    bool flushLines() override;

    // --- textures ---
    Texture loadTexture(const std::string& name, const std::string& folder) override;
    Texture createTexture(int width, int height, PixelFormat format, const void* pixels,
                          std::uint32_t byteOffset) override;
    // Replaces the top-left width x height texels with tightly packed RGB pixels; the
    // result is the texture with its texture coordinates set to the replaced part.
    Texture updateTexture(const Texture& texture, int width, int height, const void* pixels) override;
    Texture uploadTexture(const Texture& texture, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                          std::uint32_t height) override;
    void deleteTexture(Texture& texture) override;
    bool isTextureValid(const Texture& texture) override;
    std::uint32_t getAvailableTextureMemory() override { return 0; }
    RendererEffectsBase* createEffectsRenderer() override;
    std::uint32_t getAuxiliaryValue() override { return 0; }

    // --- drawing states ---
    void setTextureMode(std::uint32_t mode) override;
    void resetTextureMode() override { textureMode_ = 0; }
    void enableTexturing(std::uint32_t enable) override;
    void disableTexturing() override;
    void bindTexture(const Texture& texture, std::uint32_t stage) override;
    void unbindTexture() override;
    void enableDefaultBlending() override { enableBlending(1, 2); }
    void enableBlending(std::uint32_t sourceMode, std::uint32_t destinationMode) override;
    void disableBlending() override;
    // The outline of the thin band around the line, added to the line batch.
    void drawLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b,
                  float a) override;

    // --- stencil masks ---
    void beginMask() override;
    void beginMaskSubtract() override;
    void applyMask() override;
    void endMask() override;

    // --- the lens: the bound texture times the lens texture on one quad ---
    void beginLens() override;
    void drawLensQuad(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4, const Texture& lens,
                      std::uint32_t stage) override;
    void endLens(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4) override;

    void enableAlphaTest(float threshold) override;
    // Back to the renderer's own test: fully transparent texels are not drawn.
    void disableAlphaTest() override;

    // --- the snapshot ---
    bool releaseSnapshot() override;
    // Copies the back buffer into the snapshot texture (2048 x 2048 texels, rows bottom-up
    // from its corner); false when there is nothing to copy.
    bool takeSnapshot() override;

    // --- window ---
    void initScreen(const ScreenMode& mode) override;

    // Called once by instance(), right after construction: looks up the buffer-object and
    // vertex-array entry points (again once the window's context exists).
    virtual void init();

    // Diagnostics: one line per buffer and vertex-array entry point, "<name> found!" or
    // "<name> is not found"; whether the seven core buffer-object entry points are there.
    void reportEntryPoints(std::ostream& out) const;
    bool hasBufferObjects() const;

    // For tests and diagnostics.
    std::uint32_t pendingQuads() const { return quadCount_; }
    std::uint32_t pendingLineSegments() const { return lineCount_; }
    bool isTexturingEnabled() const { return texturingOn_; }
    std::uint32_t getTextureMode() const { return textureMode_; }

    // The quad arrays hold this many quads; a fuller batch is drawn and started again.
    static constexpr std::uint32_t MAX_QUADS = 65535;
    // The line batch: as many segments before it is drawn and started again.
    static constexpr std::uint32_t MAX_LINE_SEGMENTS = 3 * QUAD_CAPACITY;
    // The snapshot texture's side, in texels.
    static constexpr int SNAPSHOT_SIZE = 2048;
    // The sixteen buffer and vertex-array entry points, in lookup order.
    static constexpr std::size_t ENTRY_POINT_COUNT = 16;

private:
    // Opens the window for the mode and puts the context into the renderer's state;
    // false (logged) when SDL refuses the video mode.
    bool openWindow(const ScreenMode& mode);
    // The context's drawing states as the renderer's flags say after start.
    void resetDrawingState();
    // Whether an OpenGL window exists, so that OpenGL may be called.
    static bool hasContext();
    void lookUpEntryPoints();
    // The batch holds this many quads before it is drawn.
    std::uint32_t batchLimit() const;
    void addLineSegment(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
    // Forgets the snapshot without touching the snapshot mode.
    void dropSnapshot();

    bool texturingOn_ = false;         // GL_TEXTURE_2D is enabled
    std::uint32_t textureMode_ = 0;    // 0 or 1 (modulate)
    std::uint32_t blendSource_ = 0;    // OpenGL factors; 0 while blending is off
    std::uint32_t blendDestination_ = 0;
    bool blendingOn_ = false;
    std::uint32_t lineCount_ = 0;      // segments waiting in the line batch
    std::uint32_t snapshotTexture_ = 0; // the one snapshot texture, reused by every copy
    std::uint32_t lensTexture_ = 0;    // set by drawLensQuad, drawn by endLens
    std::array<Vertex, 4> lensCorners_{}; // positions, colours and lens texels of the lens quad
    std::array<bool, ENTRY_POINT_COUNT> entryPointFound_{};
};

} // namespace vantor
