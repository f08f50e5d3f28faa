#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/renderer/Mock/MockRenderer.h"
#include "support/RecordingRenderer.h"

namespace vantor::test {

// The renderer getRenderer returns, for tests of code that draws through it: it takes the
// MockRenderer's place (made through install before anything asks for the renderer) and
// hands every device operation to a RecordingRenderer, whose calls() the test reads.
// RendererBase's own drawQuad runs here, so the highlight requests decide which of the
// quad, its outline (beginMask ...) and its frame (drawQuadFrame) reach the recording.
// Loaded images get fresh OpenGL-style ids so that texture use counts can be watched.
class CurrentRecordingRenderer : public MockRenderer {
public:
    // The process's renderer, or null when a plain MockRenderer was made first (then the
    // test must run in a process of its own, as ctest runs every test).
    static CurrentRecordingRenderer* install()
    {
        static CurrentRecordingRenderer* current = hasInstance() ? nullptr : new CurrentRecordingRenderer();
        return current;
    }

    RecordingRenderer& recorder() { return recorder_; }
    const std::vector<RecordingRenderer::Call>& calls() const { return recorder_.calls(); }
    std::vector<RecordingRenderer::Call> callsNamed(const std::string& name) const
    {
        return recorder_.callsNamed(name);
    }
    void clearCalls() { recorder_.clearCalls(); }

    void flushQuadsImp() override { recorder_.flushQuadsImp(); }
    void preDrawQuadImp(const Texture& texture) override { recorder_.preDrawQuadImp(texture); }
    void drawQuadImp(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                     const Texture& texture) override
    {
        recorder_.drawQuadImp(c1, c2, c3, c4, texture);
    }
    void postDrawQuadImp(const Texture& texture) override { recorder_.postDrawQuadImp(texture); }
    void drawQuadFrame(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                       const Texture& texture) override
    {
        recorder_.drawQuadFrame(c1, c2, c3, c4, texture);
    }

    // The physics debug view's shapes (drawn only for the debug-draw flags set).
    void DrawPolygon(const b2Vec2* v, int32 n, const b2Color& c) override { recorder_.DrawPolygon(v, n, c); }
    void DrawSolidPolygon(const b2Vec2* v, int32 n, const b2Color& c) override
    {
        recorder_.DrawSolidPolygon(v, n, c);
    }
    void DrawCircle(const b2Vec2& p, float r, const b2Color& c) override { recorder_.DrawCircle(p, r, c); }
    void DrawSolidCircle(const b2Vec2& p, float r, const b2Vec2& axis, const b2Color& c) override
    {
        recorder_.DrawSolidCircle(p, r, axis, c);
    }

    // The frame operations, so that a frame's layers can be told apart in the recording.
    bool beginFrame() override { return recorder_.beginFrame(); }
    bool clearScreen() override { return recorder_.clearScreen(); }
    bool setDefaultProjection() override { return recorder_.setDefaultProjection(); }
    bool endFrame() override { return recorder_.endFrame(); }
    bool flushLines() override { return recorder_.flushLines(); }
    void drawLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a) override
    {
        recorder_.drawLine(x1, y1, x2, y2, width, r, g, b, a);
    }
    bool takeSnapshot() override { return recorder_.takeSnapshot(); }
    // The mode the device is in (full screen, window size), as a mode switch leaves it.
    void setDeviceMode(const ScreenMode& mode) { deviceMode_ = mode; }
    // A picture the renderer holds as its snapshot.
    void holdSnapshot(const Texture& texture) { snapshot_ = texture; }

    void setTextureMode(std::uint32_t mode) override { recorder_.setTextureMode(mode); }
    void enableDefaultBlending() override { recorder_.enableDefaultBlending(); }
    void bindTexture(const Texture& texture, std::uint32_t stage) override { recorder_.bindTexture(texture, stage); }
    void beginMask() override { recorder_.beginMask(); }
    void beginMaskSubtract() override { recorder_.beginMaskSubtract(); }
    void applyMask() override { recorder_.applyMask(); }
    void endMask() override { recorder_.endMask(); }
    void enableAlphaTest(float threshold) override { recorder_.enableAlphaTest(threshold); }
    void disableAlphaTest() override { recorder_.disableAlphaTest(); }
    void beginLens() override { recorder_.beginLens(); }
    void drawLensQuad(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4, const Texture& lens,
                      std::uint32_t stage) override
    {
        recorder_.drawLensQuad(c1, c2, c3, c4, lens, stage);
    }
    void endLens(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4) override
    {
        recorder_.endLens(c1, c2, c3, c4);
    }

    Texture loadTexture(const std::string& name, const std::string& folder) override
    {
        Texture texture = MockRenderer::loadTexture(name, folder);
        if (texture.width_ != 0)
            texture.glId_ = nextId_++;
        return texture;
    }
    void deleteTexture(Texture& texture) override
    {
        deleted_.push_back(texture.glId_);
        texture.clearHandle();
    }
    bool isTextureValid(const Texture& texture) override
    {
        return texture.glId_ != 0 && texture.width_ != 0 && texture.height_ != 0;
    }

    std::vector<std::uint32_t> deleted_; // ids of the deleted textures, in order
    std::uint32_t nextId_ = 100;

private:
    CurrentRecordingRenderer() = default;

    RecordingRenderer recorder_;
};

} // namespace vantor::test
