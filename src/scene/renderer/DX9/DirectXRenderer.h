#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Types.h"
#include "scene/renderer/RendererBase.h"
#include "tarnel/Singleton.h"

class IDirect3D9;
class IDirect3DDevice9;
class IDirect3DVertexBuffer9;

namespace vantor {

// The default renderer: draws the game's 2D scene through a Direct3D 9 device (on Linux our
// software device, src/platform/d3d9/) into the SDL window. Textured quads are batched in a
// vertex buffer until the texture or a drawing state changes, thin lines in a second one;
// untextured quads are drawn at once. It builds the stencil masks of highlight outlines,
// draws the two-texture lens, survives device loss through the device-state machine and maps
// window pixels to game coordinates across the letterbox.
class DirectXRenderer : public RendererBase, public tarnel::Singleton<DirectXRenderer> {
public:
    // The one DirectXRenderer, made and initialised on first use.
    static DirectXRenderer& instance();

    // A quad corner as the quad buffer holds it.
    struct TexturedVertex {
        float x, y, z;
        D3DCOLOR colour;
        float u, v;
    };
    // An untextured point, for untextured quads and lines.
    struct PlainVertex {
        float x, y, z;
        D3DCOLOR colour;
    };
    // A lens corner: the object's texture coordinates, then the lens texture's.
    struct LensVertex {
        float x, y, z;
        D3DCOLOR colour;
        float u0, v0;
        float u1, v1;
    };
    static constexpr DWORD TEXTURED_FVF = 0x142; // XYZ | DIFFUSE | TEX1
    static constexpr DWORD PLAIN_FVF = 0x42;     // XYZ | DIFFUSE
    static constexpr DWORD LENS_FVF = 0x242;     // XYZ | DIFFUSE | TEX2

    // Line segments the line batch holds before it is drawn.
    static constexpr std::uint32_t LINE_CAPACITY = 3 * QUAD_CAPACITY;

    DirectXRenderer();
    ~DirectXRenderer() override;

    // The device colour of a vertex colour: alpha is 0 to 1; red, green and blue are 0 to 1
    // unless one of them is above 1, in which case all three are taken on the 0 to 255 scale.
    static D3DCOLOR packColour(float r, float g, float b, float a);
    // The present parameters for a screen mode.
    static D3DPRESENT_PARAMETERS presentParameters(const ScreenMode& mode);

    // --- physics debug drawing (Box2D units: 100 game units per metre) ---
    void DrawPolygon(const b2Vec2*, int32, const b2Color&) override {}
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform&) override {}
    void DrawPoint(const b2Vec2&, float, const b2Color&) override {}
    void DrawStringAt(const b2Vec2&, const char*, ...) override {}
    void DrawString(int, int, const char*, ...) override {}
    void DrawAABB(b2AABB* box, const b2Color& color) override;

    // --- the quad batch ---
    void createBuffers() override;
    void discardQuads() override;
    void flushQuadsImp() override;
    void destroyBuffers() override;
    void preDrawQuadImp(const Texture& texture) override;
    void drawQuadImp(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                     const Texture& texture) override;
    void postDrawQuadImp(const Texture&) override {}
    void drawQuadFrame(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                       const Texture& texture) override;

    // --- device ---
    void initializeDevice() override;
    void releaseDevice() override;
    void resetDevice() override;
    void recoverDevice() override;
    void start() override;
    void stop() override {}
    void restart() override {}
    // Makes the Direct3D object when there is none yet.
    void checkD3D();

    void setProjection(const Vector4d& projection) override;
    void setViewport(const Vector4d& viewport) override;

    bool beginFrame() override;
    bool clearScreen() override;
    bool setDefaultProjection() override;
    bool endFrame() override;
    bool flushLines() override;

    Texture loadTexture(const std::string& name, const std::string& folder) override;
    Texture createTexture(int width, int height, PixelFormat format, const void* pixels,
                          std::uint32_t byteOffset) override;
    Texture updateTexture(const Texture& texture, int width, int height, const void* pixels) override;
    Texture uploadTexture(const Texture&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        return Texture();
    }
    void deleteTexture(Texture& texture) override;
    bool isTextureValid(const Texture& texture) override;
    std::uint32_t getAvailableTextureMemory() override;
    RendererEffectsBase* createEffectsRenderer() override;
    std::uint32_t getAuxiliaryValue() override { return 0; }

    void setTextureMode(std::uint32_t) override {}
    void resetTextureMode() override {}
    void enableTexturing(std::uint32_t) override {}
    void disableTexturing() override {}
    void bindTexture(const Texture& texture, std::uint32_t stage) override;
    void unbindTexture() override;
    void enableDefaultBlending() override;
    void enableBlending(std::uint32_t sourceMode, std::uint32_t destinationMode) override;
    void disableBlending() override;
    void drawLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a) override;

    void beginMask() override;
    void beginMaskSubtract() override;
    void applyMask() override;
    void endMask() override;
    void beginLens() override;
    void drawLensQuad(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4, const Texture& lens,
                      std::uint32_t stage) override;
    void endLens(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4) override;
    void enableAlphaTest(float threshold) override;
    void disableAlphaTest() override;

    bool releaseSnapshot() override { return false; }
    bool takeSnapshot() override { return false; }

    void initScreen(const ScreenMode& mode) override;
    void releaseEffectsRenderers() override;
    void restoreEffectsRenderers() override;
    IntPoint windowToScreen(IntPoint point) override;
    IntPoint screenToWindow(IntPoint point) override;

    // Own operations, after those of RendererBase.
    // The drawing states every frame starts from; also applied after device creation and
    // reset and after each lens.
    virtual void setDefaultStates();
    // Called once by instance(), right after construction.
    virtual void init() {}

    // --- for tests and tools ---
    IDirect3DDevice9* getDevice() const { return device_; }
    IDirect3D9* getDirect3D() const { return d3d_; }
    std::uint32_t getLineCount() const { return lineCount_; }
    std::uint32_t getQuadCount() const { return quadCount_; }

private:
    // Writes the record of a fatal condition and ends the process with exit code 42.
    [[noreturn]] void fatal(std::uint64_t code, const char* operation, int line) const;
    // Draws the pending quads when the batch cannot take another one.
    void makeRoomForQuad();
    void appendSegment(float x1, float y1, float x2, float y2, D3DCOLOR colour);
    // Six plain vertices (two triangles) drawn at once with the current states.
    void drawPlainTriangles(const std::array<PlainVertex, 6>& vertices);
    void setStencil(DWORD func, DWORD mask, DWORD operation);

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DVertexBuffer9* quadBuffer_ = nullptr;  // 6 x C textured vertices
    IDirect3DVertexBuffer9* lensBuffer_ = nullptr;  // 6 lens vertices
    IDirect3DVertexBuffer9* plainBuffer_ = nullptr; // 6 plain vertices
    IDirect3DVertexBuffer9* lineBuffer_ = nullptr;  // 8 x C plain vertices
    std::vector<TexturedVertex> quads_;             // the pending quads, six vertices each
    std::vector<PlainVertex> lines_;                // the pending segments, two vertices each
    std::uint32_t lineCount_ = 0;                   // pending segments
    std::array<LensVertex, 6> lens_{};
    DWORD srcBlend_ = 1; // D3DBLEND values of the blend cache
    DWORD destBlend_ = 1;
    bool blending_ = false;
};

} // namespace vantor
