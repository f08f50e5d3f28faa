/*
 * Keeps one counted use of a texture in the image manager for a particle renderer and turns single
 * particles into textured quads. Copying, setting, releasing, restoring and destroying balance
 * retains against releases, with released_ telling whether the use is currently given back.
 * Registration puts the object's own address into an engine renderer's list, so it must leave that
 * list before it dies. computeQuad only reads this state and fills the caller's quad.
 */
#include "scene/renderer/RendererEffectsBase.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "platform/spark/Model.h"
#include "platform/spark/Particle.h"
#include "platform/win32/Process.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererBase.h"

namespace vantor {

RendererEffectsBase::RendererEffectsBase(const RendererEffectsBase& other)
    : SPK::Oriented3DRendererInterface(other),
      SPK::QuadRendererInterface(other),
      SPK::Renderer(other),
      texture_(other.texture_),
      released_(other.released_)
{
    // A copy of a released renderer takes no use here; it carries released_ and the path, so its
    // own restoreResources can fetch the texture later.
    if (!released_ && texture_.getHandle() != 0)
        ImageManager::retainTexture(texture_);
    // The pointer isn't copied in the initialiser list: the copy has a different address and needs
    // its own entry in the list.
    if (other.registeredWith_ != nullptr)
        registerWith(*other.registeredWith_);
}

RendererEffectsBase::~RendererEffectsBase()
{
    // Leaves first, so that the list never holds a pointer to a destroyed object.
    unregister();
    if (texture_.getHandle() != 0)
        ImageManager::releaseTexture(texture_.getHandle());
}

void RendererEffectsBase::registerWith(RendererBase& renderer)
{
    // Leaving any earlier list keeps the object in one list at most, the one registeredWith_ names
    // and unregister can undo.
    unregister();
    registeredWith_ = &renderer;
    renderer.addEffectsRenderer(this);
}

void RendererEffectsBase::unregister()
{
    if (registeredWith_ != nullptr)
        registeredWith_->removeEffectsRenderer(this);
    registeredWith_ = nullptr;
}

void RendererEffectsBase::setTexture(Texture texture)
{
    if (!texture.isValid() || texture.path_.empty()) {
        std::cout << "CRITICAL ERROR: RendererEffectsBase::setTexture texture \"" << texture.path_ << "\" "
                  << static_cast<const void*>(texture.d3dTexture_) << " " << texture.getHandle() << " is invalid"
                  << std::endl;
        platform::exitProcess(42);
    }
    // The new use first: the old texture may be the same one.
    ImageManager::retainTexture(texture);
    // Saved before the assignment overwrites it; otherwise the old use could no longer be given
    // back.
    const std::uint64_t old = texture_.getHandle();
    texture_ = texture;
    released_ = false;
    if (old != 0)
        ImageManager::releaseTexture(old);
}

void RendererEffectsBase::releaseResources()
{
    if (released_)
        return;
    if (texture_.getHandle() != 0)
        ImageManager::releaseTexture(texture_.getHandle());
    // The path and coordinates stay in texture_ because restoreResources rebuilds from them.
    texture_.clearHandle();
    released_ = true;
}

void RendererEffectsBase::restoreResources()
{
    if (!released_)
        return;
    released_ = false;
    if (texture_.path_.empty())
        return; // nothing was held
    Texture again = ImageManager::getTexture(texture_.path_, "");
    again.width_ = texture_.width_;
    again.height_ = texture_.height_;
    again.atlasRows_ = texture_.atlasRows_;
    again.atlasCols_ = texture_.atlasCols_;
    again.txo_ = texture_.txo_;
    again.tyo_ = texture_.tyo_;
    again.txc_ = texture_.txc_;
    again.tyc_ = texture_.tyc_;
    // Goes through the virtual setTexture, which takes the new use; a texture that comes back
    // invalid therefore ends the process here too.
    setTexture(again);
}

bool RendererEffectsBase::computeQuad(const SPK::Particle& particle, const SPK::Model& model, CornerOrder order,
                                      Quad& quad) const
{
    const float size = particle.getParamCurrentValue(SPK::PARAM_SIZE);
    const float halfW = 0.5f * size * getScaleX();
    const float halfH = 0.5f * size * getScaleY();
    // Written as a negated "greater than" so that NaN fails it as well. A negative scale passes
    // and mirrors the quad.
    if (!(std::fabs(halfW) > 0.0f && std::fabs(halfH) > 0.0f) || !std::isfinite(halfW) || !std::isfinite(halfH))
        return false;
    const SPK::Vector3D& p = particle.position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;

    float angle = model.isEnabled(SPK::PARAM_ANGLE) ? particle.getParamCurrentValue(SPK::PARAM_ANGLE) : 0.0f;
    if (getOrientation() == SPK::DIRECTION_ALIGNED) {
        const SPK::Vector3D& v = particle.velocity();
        // At rest there is no direction, so only the particle's own angle counts. Motion straight
        // down, (0, 1), gives a quarter turn minus a quarter turn, so the quad stays upright.
        if (v.x != 0.0f || v.y != 0.0f)
            angle += std::atan2(v.y, v.x) - 1.57079632679f; // the quad's height along the motion
    }
    // Offsets of left-top, right-top, right-bottom, left-bottom (y grows downwards).
    std::array<float, 4> dx{-halfW, halfW, halfW, -halfW};
    std::array<float, 4> dy{-halfH, -halfH, halfH, halfH};
    if (angle != 0.0f) {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        for (int i = 0; i < 4; ++i) {
            // Both results need the old dx and dy, hence the temporaries.
            const float rx = dx[i] * c - dy[i] * s;
            const float ry = dx[i] * s + dy[i] * c;
            dx[i] = rx;
            dy[i] = ry;
        }
    }

    // The texture's rectangle, then the atlas cell inside it.
    float left = texture_.txo_;
    float top = texture_.tyo_;
    float right = texture_.txc_;
    float bottom = texture_.tyc_;
    if (model.isEnabled(SPK::PARAM_TEXTURE_INDEX)) {
        const int across = getAtlasDimensionX();
        const int down = getAtlasDimensionY();
        const float raw = particle.getParamCurrentValue(SPK::PARAM_TEXTURE_INDEX);
        // Clamped while still a float: a frame number beyond the int range is no int.
        const double last = std::min(static_cast<double>(across) * static_cast<double>(down) - 1.0,
                                     static_cast<double>(std::numeric_limits<int>::max()));
        // Negative and NaN frames become cell 0, and fractions are cut off. With 4 across and 2
        // down, 5.7 gives index 5: column 1, row 1, so a0 = 0.25, a1 = 0.5, b0 = 0.5 and b1 = 1.
        const int index = raw >= 0.0f ? static_cast<int>(std::min(static_cast<double>(raw), last)) : 0;
        const float a0 = static_cast<float>(index % across) / static_cast<float>(across);
        const float a1 = static_cast<float>(index % across + 1) / static_cast<float>(across);
        const float b0 = static_cast<float>(index / across) / static_cast<float>(down);
        const float b1 = static_cast<float>(index / across + 1) / static_cast<float>(down);
        const float w = right - left;
        const float h = bottom - top;
        // The right edge comes before the left one because both start from the old left; bottom
        // and top likewise. For a rectangle from 0.5 to 1.0, column 1 of 4 spans 0.625 to 0.75.
        right = left + a1 * w;
        left = left + a0 * w;
        bottom = top + b1 * h;
        top = top + b0 * h;
    }
    const std::array<float, 4> u{left, right, right, left};
    const std::array<float, 4> v{top, top, bottom, bottom};
    // Right-top first: the corners 1, 0, 3, 2 of the left-top order.
    static constexpr std::array<int, 4> LEFT_TOP{0, 1, 2, 3};
    static constexpr std::array<int, 4> RIGHT_TOP{1, 0, 3, 2};
    const auto& pick = order == CornerOrder::LeftTopFirst ? LEFT_TOP : RIGHT_TOP;
    for (int i = 0; i < 4; ++i) {
        // One index picks both position and texture coordinate, so changing the order never shifts
        // the image on the quad.
        const int k = pick[i];
        quad.x[i] = p.x + dx[k];
        quad.y[i] = p.y + dy[k];
        quad.u[i] = u[k];
        quad.v[i] = v[k];
    }
    return true;
}

} // namespace vantor
