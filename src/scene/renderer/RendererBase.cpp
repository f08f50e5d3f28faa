#include "scene/renderer/RendererBase.h"

#include <algorithm>

#include "scene/base/Configuration.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererEffectsBase.h"
#include "scene/renderer/RendererHost.h"

namespace vantor {

namespace {

// A corner with its colour replaced by a 0-255 colour scaled to 0-1.
Vertex tinted(Vertex corner, const RGBQUAD& colour)
{
    corner.r_ = colour.r_ / 255.0f;
    corner.g_ = colour.g_ / 255.0f;
    corner.b_ = colour.b_ / 255.0f;
    corner.a_ = colour.a_ / 255.0f;
    return corner;
}

Vertex moved(Vertex corner, float dx, float dy)
{
    corner.x_ += dx;
    corner.y_ += dy;
    return corner;
}

} // namespace

void HighlightStyle::reset()
{
    frameRequested = false;
    outlineRequested = false;
    plainDraw = true;
    frameWidth = defaultFrameWidth;
    frameColor = defaultFrameColor;
    outlineWidth = defaultOutlineWidth;
    outlineColor = defaultOutlineColor;
    fillColor = defaultFillColor;
}

RendererBase::~RendererBase() = default;

void RendererBase::drawQuadParts(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                 const Texture& texture)
{
    preDrawQuadImp(texture);
    drawQuadImp(c1, c2, c3, c4, texture);
    postDrawQuadImp(texture);
}

void RendererBase::drawQuad(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                            const Texture& texture)
{
    if (style_.plainDraw)
        drawQuadParts(c1, c2, c3, c4, texture);
    if (style_.outlineRequested && style_.outlinesEnabled)
        drawQuadOutline(c1, c2, c3, c4, texture);
    if (style_.frameRequested && style_.framesEnabled)
        drawQuadFrame(c1, c2, c3, c4, texture);
    if (!style_.plainDraw || style_.frameRequested || style_.outlineRequested)
        style_.reset();
}

void RendererBase::drawQuadOutline(const Vertex& c1, const Vertex& c2, const Vertex& c3, const Vertex& c4,
                                   const Texture& texture)
{
    static const Texture untextured;

    // First pass: the silhouette (texels passing the hit-mask threshold) tinted with the
    // fill colour. Pending quads are drawn first so that none of them is masked.
    flushQuads();
    enableAlphaTest(static_cast<float>(getConfigInt("alpha_threshold", 0)));
    beginMask();
    drawQuadParts(c1, c2, c3, c4, texture);
    applyMask();
    const RGBQUAD& fill = style_.fillColor;
    drawQuadParts(tinted(c1, fill), tinted(c2, fill), tinted(c3, fill), tinted(c4, fill), untextured);
    endMask();
    flushQuads();

    // Second pass: the opaque silhouette grown by the outline width, minus the silhouette
    // itself, leaves a ring; the ring is painted in the outline colour.
    const float w = style_.outlineWidth;
    const Vertex g1 = moved(c1, -w, +w); // bottom-left
    const Vertex g2 = moved(c2, -w, -w); // top-left
    const Vertex g3 = moved(c3, +w, -w); // top-right
    const Vertex g4 = moved(c4, +w, +w); // bottom-right
    enableAlphaTest(255.0f);
    beginMask();
    drawQuadParts(g1, g2, g3, g4, texture);
    beginMaskSubtract();
    drawQuadParts(c1, c2, c3, c4, texture);
    applyMask();
    disableAlphaTest();
    const RGBQUAD& ring = style_.outlineColor;
    drawQuadParts(tinted(g1, ring), tinted(g2, ring), tinted(g3, ring), tinted(g4, ring), untextured);
    endMask();
    flushQuads();
}

void RendererBase::drawQuadFrame(const Vertex&, const Vertex&, const Vertex&, const Vertex&, const Texture&) {}

void RendererBase::setDeviceState(std::uint32_t state) { deviceState_ = state; }

std::uint32_t RendererBase::getDeviceState() { return deviceState_; }

void RendererBase::initializeDevice() { setDeviceState(DEVICE_NOT_READY); }

void RendererBase::releaseDevice() { setDeviceState(DEVICE_NOT_READY); }

void RendererBase::resetDevice() { setDeviceState(DEVICE_NOT_READY); }

void RendererBase::recoverDevice() { setDeviceState(DEVICE_NOT_READY); }

void RendererBase::start()
{
    // Device objects named by the two textures are not freed here: a renderer that owns
    // some drops them in its own start, after this.
    snapshotMode_ = false;
    boundTexture_ = Texture();
    snapshot_ = Texture();
    snapshotPixels_ = nullptr;
    quadCount_ = 0;
    quadCapacity_ = QUAD_CAPACITY;
    surface_ = nullptr;
    deviceState_ = DEVICE_NOT_READY;
}

void RendererBase::stop() { deviceState_ = DEVICE_NOT_READY; }

void RendererBase::setProjection(const Vector4d& projection) { projection_ = projection; }

void RendererBase::setViewport(const Vector4d& viewport) { viewport_ = viewport; }

Vector4d RendererBase::getProjection() { return projection_; }

Vector4d RendererBase::getViewport() { return viewport_; }

bool RendererBase::flushQuads()
{
    flushQuadsImp();
    return true;
}

bool RendererBase::hasSnapshot() { return isTextureValid(snapshot_); }

Texture RendererBase::getSnapshot() { return snapshot_; }

void RendererBase::releaseEffectsRenderers()
{
    // In registration order; a copy of the list, as nothing here may change it.
    const std::deque<RendererEffectsBase*> renderers = effectsRenderers_;
    for (RendererEffectsBase* renderer : renderers)
        renderer->releaseResources();
}

void RendererBase::restoreEffectsRenderers()
{
    const std::deque<RendererEffectsBase*> renderers = effectsRenderers_;
    for (RendererEffectsBase* renderer : renderers)
        renderer->restoreResources();
}

void RendererBase::releaseResources()
{
    // Scenes, dialogs, fonts, the cursor and the panels give their textures back first.
    RendererHost::current().releaseTextures();
    releaseEffectsRenderers();
    destroyBuffers();
    ImageManager::destroyAll();
}

void RendererBase::restoreResources()
{
    createBuffers();
    restoreEffectsRenderers();
    RendererHost::current().reloadTextures();
}

bool RendererBase::checkDevice()
{
    if (getDeviceState() != DEVICE_READY)
        recoverDevice();
    return getDeviceState() == DEVICE_READY;
}

bool RendererBase::setFullScreen(bool wanted)
{
    if (wanted == isFullScreen())
        return false;
    // The new mode is built from the configuration alone; the window handle is asked again
    // because SDL may re-create the window on a mode change.
    const int width = getConfigInt("screen_width", 0);
    const int height = getConfigInt("screen_height", 0);
    requestedMode_ = ScreenMode(width, height, 32, wanted);
    requestedMode_.windowHandle = getWindowHandle();
    resetDevice();
    return true;
}

void RendererBase::onActivate() {}

void RendererBase::onDeactivate() {}

IntPoint RendererBase::windowToScreen(IntPoint point) { return point; }

IntPoint RendererBase::screenToWindow(IntPoint point) { return point; }

void RendererBase::setSnapshotEnabled(bool enabled)
{
    if (enabled == snapshotMode_)
        return;
    if (!enabled)
        releaseSnapshot();
    snapshotMode_ = enabled;
}

void RendererBase::addEffectsRenderer(RendererEffectsBase* renderer)
{
    if (std::find(effectsRenderers_.begin(), effectsRenderers_.end(), renderer) == effectsRenderers_.end())
        effectsRenderers_.push_back(renderer);
}

void RendererBase::removeEffectsRenderer(RendererEffectsBase* renderer)
{
    std::erase(effectsRenderers_, renderer);
}

} // namespace vantor
