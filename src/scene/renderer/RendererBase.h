#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include <box2d/box2d.h>

#include "scene/base/RGBQUAD.h"
#include "scene/base/Vectors.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/renderer/Texture.h"
#include "scene/renderer/Vertex.h"

struct SDL_Surface;

namespace vantor {

// A particle renderer that draws through a renderer; it gives its device resources up
// before a device reset and makes them again after it.
class RendererEffectsBase;

// Device states of a renderer; a frame is drawn only while the device is ready.
inline constexpr std::uint32_t DEVICE_NOT_READY = 0;
inline constexpr std::uint32_t DEVICE_READY = 1;
inline constexpr std::uint32_t DEVICE_LOST = 2;

// How the next quad is highlighted. Requests and the suppressed plain draw last for one
// quad; the enabled flags are per layer (the scene manager allows highlights only for the
// topmost scene and for what is drawn after the scenes).
struct HighlightStyle {
    bool framesEnabled = false;  // frames may be drawn for the current layer
    bool frameRequested = false; // the next quad asks for a frame
    bool plainDraw = true;       // the next quad itself is drawn
    float frameWidth = 3.0f;     // no renderer reads it: frames are thin lines
    float defaultFrameWidth = 3.0f;
    RGBQUAD frameColor{0.0f, 0.0f, 255.0f, 170.0f};
    RGBQUAD defaultFrameColor{0.0f, 0.0f, 255.0f, 170.0f};
    bool outlinesEnabled = false;  // outlines may be drawn for the current layer
    bool outlineRequested = false; // the next quad asks for an outline
    float outlineWidth = 3.0f;     // width of the ring, in game units
    float defaultOutlineWidth = 3.0f;
    RGBQUAD outlineColor{0.0f, 0.0f, 255.0f, 170.0f};
    RGBQUAD defaultOutlineColor{0.0f, 0.0f, 255.0f, 170.0f};
    RGBQUAD fillColor{0.0f, 0.0f, 255.0f, 170.0f}; // laid over an outlined object's silhouette
    RGBQUAD defaultFillColor{0.0f, 0.0f, 255.0f, 170.0f};

    // Forgets the requests of the quad just drawn: both requests off, plain draw on, every
    // width and colour back to its default. The enabled flags stay.
    void reset();
};

// The one drawing interface of the engine. Everything that reaches the window is drawn as
// batched textured quads, lines and stencil masks through the current renderer (getRenderer);
// the Direct3D, OpenGL and draw-nothing renderers implement the device operations. The
// renderer is also the physics world's debug drawer.
//
// RendererBase itself keeps the state every renderer shares and does what is the same for
// every device: the highlight outline and frame around drawQuad, the device check before a
// frame, the full-screen switch, the SDL window, and giving up and remaking the device
// resources around a device reset.
//
// Quads, vertices and textures are taken by const reference: a Texture carries its path as
// a string, and copying it for every quad of every frame would allocate.
class RendererBase : public b2Draw {
public:
    RendererBase() = default;
    RendererBase(const RendererBase&) = delete;
    RendererBase& operator=(const RendererBase&) = delete;
    ~RendererBase() override;

    // --- physics debug drawing (b2Draw's operations first) ---
    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override = 0;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override = 0;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override = 0;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override = 0;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override = 0;
    void DrawTransform(const b2Transform& xf) override = 0;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override = 0;
    virtual void DrawStringAt(const b2Vec2& position, const char* format, ...) = 0;
    virtual void DrawString(int x, int y, const char* format, ...) = 0;
    virtual void DrawAABB(b2AABB* box, const b2Color& color) = 0;

    // --- the quad batch ---
    // Creates the device buffers for quads and lines.
    virtual void createBuffers() = 0;
    // Drops the pending quads without drawing them.
    virtual void discardQuads() = 0;
    // Draws the pending quads and empties the batch (quadCount_ 0).
    virtual void flushQuadsImp() = 0;
    virtual void destroyBuffers() = 0;
    // Prepares a textured quad (texturing on, the texture bound).
    virtual void preDrawQuadImp(const Texture& texture) = 0;
    // Adds the quad to the batch (an untextured one may be drawn at once).
    virtual void drawQuadImp(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                             const Texture& texture) = 0;
    virtual void postDrawQuadImp(const Texture& texture) = 0;
    // A ring of the style's outline width around the object's visible texels, in two stencil
    // passes; the corners must come bottom-left, top-left, top-right, bottom-right.
    virtual void drawQuadOutline(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                 const Texture& texture);
    // The highlight frame; only the Direct3D renderer draws one.
    virtual void drawQuadFrame(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                               const Texture& texture);

    // --- device state ---
    virtual void setDeviceState(std::uint32_t state);
    virtual std::uint32_t getDeviceState();
    virtual void initializeDevice();
    virtual void releaseDevice();
    virtual void resetDevice();
    virtual void recoverDevice();
    // Puts the shared state back when the renderer becomes current; an override calls this
    // first and then drops its own device objects.
    virtual void start();
    virtual void stop();
    virtual void restart() = 0;

    // --- projection and viewport (centre x, centre y, width, height) ---
    virtual void setProjection(const Vector4d& projection);
    virtual void setViewport(const Vector4d& viewport);
    virtual Vector4d getProjection();
    virtual Vector4d getViewport();

    // --- frames ---
    // Starts a frame: allows frames and outlines and empties the batch.
    virtual bool beginFrame() = 0;
    virtual bool clearScreen() = 0;
    // The fixed 1024 x 768 projection.
    virtual bool setDefaultProjection() = 0;
    // Draws what is pending and presents the frame.
    virtual bool endFrame() = 0;
    virtual bool flushQuads();
    virtual bool flushLines() = 0;

    // --- textures ---
    // The PNG image at folder + name, read through the virtual file system.
    virtual Texture loadTexture(const std::string& name, const std::string& folder) = 0;
    virtual Texture createTexture(int width, int height, PixelFormat format, const void* pixels,
                                  std::uint32_t byteOffset) = 0;
    // Replaces the pixels of a texture.
    virtual Texture updateTexture(const Texture& texture, int width, int height, const void* pixels) = 0;
    // Makes a device texture from the record's own pixel block; the third and fourth values
    // are its width and height.
    virtual Texture uploadTexture(const Texture& texture, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                  std::uint32_t height) = 0;
    // Frees the device texture and clears the record's handle.
    virtual void deleteTexture(Texture& texture) = 0;
    // Whether this renderer can draw the texture.
    virtual bool isTextureValid(const Texture& texture) = 0;
    // 0 where the device does not tell.
    virtual std::uint32_t getAvailableTextureMemory() = 0;
    // The particle renderer of this renderer kind.
    virtual RendererEffectsBase* createEffectsRenderer() = 0;
    virtual std::uint32_t getAuxiliaryValue() = 0;

    // --- device states for drawing ---
    // Only mode 1 (modulate: texel colour times vertex colour) exists.
    virtual void setTextureMode(std::uint32_t mode) = 0;
    virtual void resetTextureMode() = 0;
    virtual void enableTexturing(std::uint32_t enable) = 0;
    virtual void disableTexturing() = 0;
    // A change of texture first draws the pending quads.
    virtual void bindTexture(const Texture& texture, std::uint32_t stage) = 0;
    virtual void unbindTexture() = 0;
    // enableBlending(1, 2).
    virtual void enableDefaultBlending() = 0;
    // 1 is the source alpha, 2 its inverse.
    virtual void enableBlending(std::uint32_t sourceMode, std::uint32_t destinationMode) = 0;
    virtual void disableBlending() = 0;

    // The quad entry every drawing of the engine uses: the quad itself, then its outline and
    // frame when requested and enabled. A request or a suppressed plain draw lasts for exactly
    // one quad; a quad that asks for nothing leaves the style as it is.
    virtual void drawQuad(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                          const Texture& texture);
    virtual void drawLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b,
                          float a) = 0;

    // --- stencil masks ---
    // What is drawn next adds to the mask and changes no colour.
    virtual void beginMask() = 0;
    // What is drawn next removes from the mask.
    virtual void beginMaskSubtract() = 0;
    // What is drawn next is drawn only inside the mask.
    virtual void applyMask() = 0;
    // Clears the mask and turns it off.
    virtual void endMask() = 0;

    // --- the lens: two textures on one quad ---
    virtual void beginLens() = 0;
    virtual void drawLensQuad(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                              const Texture& lens, std::uint32_t stage) = 0;
    virtual void endLens(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4) = 0;

    // Texels whose alpha is below the threshold are not drawn; a threshold below 1 is a
    // fraction of 255.
    virtual void enableAlphaTest(float threshold) = 0;
    virtual void disableAlphaTest() = 0;

    // --- the snapshot: a copy of the screen ---
    virtual bool hasSnapshot();
    virtual Texture getSnapshot();
    virtual bool releaseSnapshot() = 0;
    // Copies the picture drawn so far into snapshot_.
    virtual bool takeSnapshot() = 0;

    // --- window ---
    // Opens the window and the device for the mode.
    virtual void initScreen(const ScreenMode& mode) = 0;
    // The letterboxed area of the mode becomes the viewport.
    virtual void setViewportRect(const ScreenMode& mode);
    // Opens (or re-opens) the SDL window for the mode.
    virtual void createWindow(const ScreenMode& mode);
    virtual WindowHandle getWindowHandle();

    // --- device resources around a device reset ---
    virtual void releaseEffectsRenderers();
    virtual void restoreEffectsRenderers();
    // Gives up everything on the device, before a reset.
    virtual void releaseResources();
    // Makes again what releaseResources gave up, after a successful reset.
    virtual void restoreResources();
    // Tries to recover a device that is not ready; whether a frame can be drawn now.
    virtual bool checkDevice();
    // Switches between full screen and a window; false when the device is already in the
    // wanted mode.
    virtual bool setFullScreen(bool wanted);
    virtual void onActivate();
    virtual void onDeactivate();
    // Window pixels to logical coordinates and back.
    virtual IntPoint windowToScreen(IntPoint point);
    virtual IntPoint screenToWindow(IntPoint point);

    // --- not virtual ---
    bool isFullScreen() const { return deviceMode_.fullScreen; }
    void setPlainDraw(bool plain) { style_.plainDraw = plain; }
    void requestFrame(bool request) { style_.frameRequested = request; }
    void requestOutline(bool request) { style_.outlineRequested = request; }
    bool isFrameRequested() const { return style_.frameRequested; }
    bool isOutlineRequested() const { return style_.outlineRequested; }
    void enableFrames(bool enable) { style_.framesEnabled = enable; }
    void enableOutlines(bool enable) { style_.outlinesEnabled = enable; }
    void setFrameColor(const RGBQUAD& colour) { style_.frameColor = colour; }
    void setOutlineColor(const RGBQUAD& colour) { style_.outlineColor = colour; }
    void setFillColor(const RGBQUAD& colour) { style_.fillColor = colour; }
    const HighlightStyle& getStyle() const { return style_; }
    // Switching the snapshot mode off gives the snapshot up.
    void setSnapshotEnabled(bool enabled);
    bool isSnapshotEnabled() const { return snapshotMode_; }
    // Registers a particle renderer once; removing drops every entry of it.
    void addEffectsRenderer(RendererEffectsBase* renderer);
    void removeEffectsRenderer(RendererEffectsBase* renderer);
    const std::deque<RendererEffectsBase*>& getEffectsRenderers() const { return effectsRenderers_; }
    const ScreenMode& getRequestedMode() const { return requestedMode_; }
    const ScreenMode& getDeviceMode() const { return deviceMode_; }
    SDL_Surface* getSurface() const { return surface_; }

    // The largest number of quads one batch holds.
    static constexpr std::uint32_t QUAD_CAPACITY = 8192;

protected:
    SDL_Surface* surface_ = nullptr; // the window's surface from SDL_SetVideoMode; owned by SDL
    ScreenMode requestedMode_;       // the mode asked for, with the window handle
    ScreenMode deviceMode_;          // the mode in force on the device
    std::uint32_t deviceState_ = DEVICE_NOT_READY;
    bool snapshotMode_ = false;
    Texture boundTexture_;             // bound for the pending quads
    Texture snapshot_;                 // a copy of the screen
    void* snapshotPixels_ = nullptr;   // the pixels behind snapshot_, where a renderer keeps them
    std::uint32_t quadCount_ = 0;      // quads waiting in the batch
    std::uint32_t quadCapacity_ = 0;   // set by start
    std::deque<RendererEffectsBase*> effectsRenderers_; // not owned, in order of registration
    Vector4d projection_;              // game coordinates
    Vector4d viewport_;                // window pixels
    HighlightStyle style_;

private:
    // One quad through the three quad operations.
    void drawQuadParts(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                       const Texture& texture);
};

} // namespace vantor
