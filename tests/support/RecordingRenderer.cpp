/*
 * Turns device operations into entries of calls_ and keeps the batch and texture state that goes
 * with them. The record helpers build on one another: a bare call, one with a texture, one with a
 * quad. An operation records itself first and changes state or calls RendererBase afterwards, so
 * an entry shows the batch as it was, and calls made by the base follow it.
 */
#include "support/RecordingRenderer.h"

namespace vantor::test {

std::vector<std::string> RecordingRenderer::callNames() const
{
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const Call& call : calls_)
        names.push_back(call.name);
    return names;
}

std::vector<RecordingRenderer::Call> RecordingRenderer::callsNamed(const std::string& name) const
{
    std::vector<Call> found;
    for (const Call& call : calls_)
        if (call.name == name)
            found.push_back(call);
    return found;
}

void RecordingRenderer::dirtyStartState()
{
    snapshotMode_ = true;
    boundTexture_.path_ = "/textures/bound.png";
    boundTexture_.glId_ = 7;
    snapshot_.path_ = "/textures/snapshot.png";
    snapshot_.glId_ = 8;
    snapshotPixels_ = this;
    quadCount_ = 12;
    quadCapacity_ = 3;
    // The object's own address merely serves as a non-null value; it is no surface and must not be
    // used as one.
    surface_ = reinterpret_cast<SDL_Surface*>(this);
    deviceState_ = DEVICE_LOST;
}

// The reference points into calls_ and holds only until the next record, which may move the
// entries; callers fill in the rest at once.
RecordingRenderer::Call& RecordingRenderer::record(const std::string& name, std::vector<double> values)
{
    Call& call = calls_.emplace_back();
    call.name = name;
    call.values = std::move(values);
    call.pendingQuads = quadCount_;
    return call;
}

RecordingRenderer::Call& RecordingRenderer::recordTexture(const std::string& name, const Texture& texture)
{
    Call& call = record(name);
    call.texturePath = texture.path_;
    call.textured = !texture.path_.empty();
    return call;
}

RecordingRenderer::Call& RecordingRenderer::recordQuad(const std::string& name, const Vertex& c1, const Vertex& c2,
                                                       const Vertex& c3, const Vertex& c4, const Texture& texture)
{
    Call& call = recordTexture(name, texture);
    call.corners = {c1, c2, c3, c4};
    return call;
}

void RecordingRenderer::discardQuads()
{
    record("discardQuads");
    quadCount_ = 0;
}

// With two quads in the batch the entry has pendingQuads 2, flushedQuads_ grows by 2 and the batch
// is empty again. discardQuads empties it without counting.
void RecordingRenderer::flushQuadsImp()
{
    record("flushQuadsImp");
    flushedQuads_ += quadCount_;
    quadCount_ = 0;
}

void RecordingRenderer::drawQuadImp(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                    const Texture& texture)
{
    recordQuad("drawQuadImp", c1, c2, c3, c4, texture);
    ++quadCount_;
}

void RecordingRenderer::drawQuadFrame(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                      const Texture& texture)
{
    recordQuad("drawQuadFrame", c1, c2, c3, c4, texture);
    // What the base asks of the device while drawing the quad appears as further entries after
    // this one.
    RendererBase::drawQuadFrame(c1, c2, c3, c4, texture);
}

void RecordingRenderer::resetDevice()
{
    record("resetDevice");
    RendererBase::resetDevice();
}

void RecordingRenderer::recoverDevice()
{
    record("recoverDevice");
    // Calling an empty std::function would throw, so the base takes over when no hook is set.
    if (onRecoverDevice)
        onRecoverDevice(*this);
    else
        RendererBase::recoverDevice();
}

bool RecordingRenderer::beginFrame()
{
    record("beginFrame");
    enableFrames(true);
    enableOutlines(true);
    // Quads left over from an earlier frame are dropped without a flush and do not count as
    // flushed.
    quadCount_ = 0;
    return true;
}

bool RecordingRenderer::endFrame()
{
    record("endFrame");
    // Called directly, so a frame without quads records flushQuadsImp too, with pendingQuads 0.
    flushQuadsImp();
    return true;
}

// Folder and name are joined without a separator: "/textures/" and "a.png" give "/textures/a.png".
// No file is read; the size of 1 x 1 makes isTextureValid accept the result.
Texture RecordingRenderer::loadTexture(const std::string& name, const std::string& folder)
{
    record("loadTexture");
    calls_.back().texturePath = folder + name;
    Texture texture;
    texture.path_ = folder + name;
    texture.width_ = 1;
    texture.height_ = 1;
    return texture;
}

Texture RecordingRenderer::createTexture(int width, int height, PixelFormat format, const void*,
                                         std::uint32_t offset)
{
    // The order is width, height, format, offset; the pixels are not looked at.
    record("createTexture", {double(width), double(height), double(static_cast<int>(format)), double(offset)});
    Texture texture;
    texture.width_ = width;
    texture.height_ = height;
    texture.format_ = format;
    return texture;
}

Texture RecordingRenderer::updateTexture(const Texture& texture, int width, int height, const void*)
{
    recordTexture("updateTexture", texture).values = {double(width), double(height)};
    return Texture();
}

Texture RecordingRenderer::uploadTexture(const Texture& texture, std::uint32_t x, std::uint32_t y,
                                         std::uint32_t width, std::uint32_t height)
{
    recordTexture("uploadTexture", texture).values = {double(x), double(y), double(width), double(height)};
    return Texture();
}

void RecordingRenderer::deleteTexture(Texture& texture)
{
    // Recorded before the handle is cleared, while the texture is as the caller passed it.
    recordTexture("deleteTexture", texture);
    texture.clearHandle();
}

void RecordingRenderer::bindTexture(const Texture& texture, std::uint32_t stage)
{
    recordTexture("bindTexture", texture).values = {double(stage)};
    boundTexture_ = texture;
}

void RecordingRenderer::unbindTexture()
{
    record("unbindTexture");
    boundTexture_ = Texture();
}

void RecordingRenderer::drawLensQuad(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                     const Texture& lens, std::uint32_t stage)
{
    recordQuad("drawLensQuad", c1, c2, c3, c4, lens).values = {double(stage)};
}

void RecordingRenderer::endLens(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4)
{
    recordQuad("endLens", c1, c2, c3, c4, Texture());
}

void RecordingRenderer::initScreen(const ScreenMode& mode)
{
    record("initScreen");
    // Only requestedMode_ is set; deviceMode_ stays as it was.
    requestedMode_ = mode;
}

void RecordingRenderer::releaseEffectsRenderers()
{
    record("releaseEffectsRenderers");
    RendererBase::releaseEffectsRenderers();
}

void RecordingRenderer::restoreEffectsRenderers()
{
    record("restoreEffectsRenderers");
    RendererBase::restoreEffectsRenderers();
}

} // namespace vantor::test
