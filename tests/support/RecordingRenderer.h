/*
 * Declares a RendererBase for tests whose overrides feed one list of entries, calls_, which tests
 * read, filter by name or clear. Small operations are recorded right here; those that change the
 * batch, the textures or the mode, or hand on to RendererBase, are defined in the source file.
 * Accessors open the base's state, so a test can set up a situation, run a base operation and then
 * compare entries and counters.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/renderer/RendererBase.h"

namespace vantor::test {

// A renderer for tests: it draws nothing and writes down every device operation it is
// asked for, with its arguments, so tests can check what RendererBase's own operations ask
// of a device and in which order. Quads are batched like a real device would: drawQuadImp
// appends, flushQuadsImp draws the batch and empties it.
class RecordingRenderer : public RendererBase {
public:
    // Fields an operation has no use for keep their defaults: beginMask leaves the path empty and
    // the values without elements.
    struct Call {
        std::string name;
        std::array<Vertex, 4> corners{}; // quad operations
        std::string texturePath;         // operations with a texture
        // Set by recordTexture alone; loadTexture fills texturePath but leaves this false.
        bool textured = false;           // the texture has a path (an untextured quad has none)
        std::vector<double> values;      // other arguments, in order
        // Taken before the operation changes the batch: the first drawQuadImp on an empty batch
        // has 0, the second 1, and a flush after them 2.
        std::uint32_t pendingQuads = 0;  // quads in the batch when the call came
    };

    RecordingRenderer() = default;

    // A reference to the live list: later operations add to it and clearCalls empties it, so copy
    // it to compare two moments.
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> callNames() const;
    // The calls with this name, in order.
    std::vector<Call> callsNamed(const std::string& name) const;
    // Drops the entries only; the batch and the flushedQuads total keep their values.
    void clearCalls() { calls_.clear(); }

    // What recoverDevice does; without it, RendererBase's (the device is not ready).
    std::function<void(RecordingRenderer&)> onRecoverDevice;

    // Read access to the shared state for tests.
    std::uint32_t pendingQuads() const { return quadCount_; }
    std::uint32_t quadCapacity() const { return quadCapacity_; }
    // The sum over the flushes so far: batches of 2 and 3 quads give 5. Quads dropped by
    // discardQuads or beginFrame are not in it.
    std::uint32_t flushedQuads() const { return flushedQuads_; }
    void setDeviceMode(const ScreenMode& mode) { deviceMode_ = mode; }
    // Hands out the base's own style, so a change through the reference changes this renderer.
    HighlightStyle& style() { return style_; }
    void setSnapshot(const Texture& texture) { snapshot_ = texture; }
    // Dirties every field that start puts back.
    void dirtyStartState();
    const Texture& boundTexture() const { return boundTexture_; }
    const Texture& snapshotTexture() const { return snapshot_; }
    void* snapshotPixels() const { return snapshotPixels_; }

    // The Box2D debug drawing calls are recorded by name alone, without their arguments.
    void DrawPolygon(const b2Vec2*, int32, const b2Color&) override { record("DrawPolygon"); }
    void DrawSolidPolygon(const b2Vec2*, int32, const b2Color&) override { record("DrawSolidPolygon"); }
    void DrawCircle(const b2Vec2&, float, const b2Color&) override { record("DrawCircle"); }
    void DrawSolidCircle(const b2Vec2&, float, const b2Vec2&, const b2Color&) override
    {
        record("DrawSolidCircle");
    }
    void DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) override { record("DrawSegment"); }
    void DrawTransform(const b2Transform&) override { record("DrawTransform"); }
    void DrawPoint(const b2Vec2&, float, const b2Color&) override { record("DrawPoint"); }
    void DrawStringAt(const b2Vec2&, const char*, ...) override { record("DrawStringAt"); }
    void DrawString(int, int, const char*, ...) override { record("DrawString"); }
    void DrawAABB(b2AABB*, const b2Color&) override { record("DrawAABB"); }

    void createBuffers() override { record("createBuffers"); }
    void discardQuads() override;
    void flushQuadsImp() override;
    void destroyBuffers() override { record("destroyBuffers"); }
    // This and postDrawQuadImp note the texture and leave the batch alone; drawQuadImp is what
    // adds the quad.
    void preDrawQuadImp(const Texture& texture) override { recordTexture("preDrawQuadImp", texture); }
    void drawQuadImp(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                     const Texture& texture) override;
    void postDrawQuadImp(const Texture& texture) override { recordTexture("postDrawQuadImp", texture); }
    void drawQuadFrame(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                       const Texture& texture) override;

    void resetDevice() override;
    void recoverDevice() override;
    void restart() override { record("restart"); }

    bool beginFrame() override;
    // The comma operator records first and then yields true, so the operation reports success.
    bool clearScreen() override { return record("clearScreen"), true; }
    bool setDefaultProjection() override { return record("setDefaultProjection"), true; }
    bool endFrame() override;
    bool flushLines() override { return record("flushLines"), true; }

    Texture loadTexture(const std::string& name, const std::string& folder) override;
    Texture createTexture(int width, int height, PixelFormat format, const void*, std::uint32_t offset) override;
    Texture updateTexture(const Texture& texture, int width, int height, const void*) override;
    Texture uploadTexture(const Texture& texture, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                          std::uint32_t height) override;
    void deleteTexture(Texture& texture) override;
    // Judges by size alone: a texture from loadTexture is 1 x 1 and passes without a device id,
    // while one with a zero side fails.
    bool isTextureValid(const Texture& texture) override { return texture.width_ != 0 && texture.height_ != 0; }
    std::uint32_t getAvailableTextureMemory() override { return 0; }
    // No effects renderer is made, and like the queries around it this leaves no entry.
    RendererEffectsBase* createEffectsRenderer() override { return nullptr; }
    std::uint32_t getAuxiliaryValue() override { return 0; }

    // The cast is needed: an integer variable in braces does not convert to double by itself, as
    // that would be narrowing.
    void setTextureMode(std::uint32_t mode) override { record("setTextureMode", {double(mode)}); }
    void resetTextureMode() override { record("resetTextureMode"); }
    void enableTexturing(std::uint32_t enable) override { record("enableTexturing", {double(enable)}); }
    void disableTexturing() override { record("disableTexturing"); }
    void bindTexture(const Texture& texture, std::uint32_t stage) override;
    void unbindTexture() override;
    void enableDefaultBlending() override { record("enableDefaultBlending"); }
    void enableBlending(std::uint32_t source, std::uint32_t destination) override
    {
        record("enableBlending", {double(source), double(destination)});
    }
    void disableBlending() override { record("disableBlending"); }
    // The floats widen to double without a cast, but 0.1f does not equal the double 0.1
    // afterwards, so compare values against floats.
    void drawLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b,
                  float a) override
    {
        record("drawLine", {x1, y1, x2, y2, width, r, g, b, a});
    }

    void beginMask() override { record("beginMask"); }
    void beginMaskSubtract() override { record("beginMaskSubtract"); }
    void applyMask() override { record("applyMask"); }
    void endMask() override { record("endMask"); }
    void beginLens() override { record("beginLens"); }
    void drawLensQuad(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4, const Texture& lens,
                      std::uint32_t stage) override;
    void endLens(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4) override;
    void enableAlphaTest(float threshold) override { record("enableAlphaTest", {threshold}); }
    void disableAlphaTest() override { record("disableAlphaTest"); }

    // Like takeSnapshot, reports success but leaves snapshot_ and snapshotPixels_ untouched.
    bool releaseSnapshot() override { return record("releaseSnapshot"), true; }
    bool takeSnapshot() override { return record("takeSnapshot"), true; }

    void initScreen(const ScreenMode& mode) override;
    void releaseEffectsRenderers() override;
    void restoreEffectsRenderers() override;

private:
    // Each of these helpers returns the new entry so the caller can add to it, as drawLensQuad
    // does with its stage.
    Call& record(const std::string& name, std::vector<double> values = {});
    Call& recordTexture(const std::string& name, const Texture& texture);
    Call& recordQuad(const std::string& name, const Vertex& c1, const Vertex& c2, const Vertex& c3,
                     const Vertex& c4, const Texture& texture);

    std::vector<Call> calls_;
    std::uint32_t flushedQuads_ = 0;
};

} // namespace vantor::test
