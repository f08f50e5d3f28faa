#pragma once

#include <array>

#include "platform/spark/Renderer.h"
#include "scene/renderer/Texture.h"

namespace SPK {
class Model;
class Particle;
} // namespace SPK

namespace vantor {

class RendererBase;

// The particle renderer's common part: the particles' texture, held as one use of the
// image manager's cache, given back before a device reset and taken again after it.
// The subclasses draw the particles of a group as quads through the current renderer.
class RendererEffectsBase : public SPK::Renderer,
                            public virtual SPK::Oriented3DRendererInterface,
                            public virtual SPK::QuadRendererInterface {
public:
    RendererEffectsBase() = default;
    // A copy holds the same texture with a use of its own.
    RendererEffectsBase(const RendererEffectsBase& other);
    ~RendererEffectsBase() override;

    void setBlending(SPK::BlendingMode /*blending*/) override {}
    void render(const SPK::Group& /*group*/) override {}

    // Takes one use of the texture and gives back the one held before. An invalid texture,
    // or one without a path, ends the program.
    virtual void setTexture(Texture texture);
    // Gives the texture back, keeping its description (path, size, coordinates).
    virtual void releaseResources();
    // Takes the texture of the kept path again, with the kept size and coordinates.
    virtual void restoreResources();

    const Texture& getTexture() const { return texture_; }
    bool isReleased() const { return released_; }

    // A particle's quad: corners (x, y) and texture coordinates (u, v), in drawing order.
    struct Quad {
        std::array<float, 4> x{};
        std::array<float, 4> y{};
        std::array<float, 4> u{};
        std::array<float, 4> v{};
    };
    enum class CornerOrder {
        LeftTopFirst,  // left-top, right-top, right-bottom, left-bottom
        RightTopFirst, // right-top, left-top, left-bottom, right-bottom
    };
    // The quad of a particle: centred on its position, size x scale wide and high, turned by
    // its angle when the model carries one (or along its velocity when aligned), textured
    // with the texture's rectangle or, with a texture index, its atlas cell inside that
    // rectangle. False for a particle too small to show.
    bool computeQuad(const SPK::Particle& particle, const SPK::Model& model, CornerOrder order, Quad& quad) const;

protected:
    // Registers the renderer with an engine renderer's list of particle renderers (the list
    // that device resets go through) and leaves it again when destroyed.
    void registerWith(RendererBase& renderer);
    void unregister();

    Texture texture_;
    bool released_ = false;

private:
    RendererBase* registeredWith_ = nullptr;
};

} // namespace vantor
