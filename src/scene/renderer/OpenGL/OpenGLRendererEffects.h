#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/renderer/RendererEffectsBase.h"

namespace vantor {

// Draws a particle group through OpenGL vertex arrays: every particle a textured quad,
// the whole group in one glDrawArrays, blended additively unless told otherwise. It is in
// the engine renderer's list of particle renderers like the Direct3D one, so that a
// screen-mode switch (which makes a new context) gives its texture back and takes it again
// instead of drawing with a texture of the old context.
class OpenGLRendererEffects : public RendererEffectsBase {
public:
    OpenGLRendererEffects(float scaleX, float scaleY);
    OpenGLRendererEffects(const OpenGLRendererEffects& other);
    ~OpenGLRendererEffects() override;
    // A new renderer, registered with the current engine renderer.
    static OpenGLRendererEffects* create(float scaleX = 1.0f, float scaleY = 1.0f);

    std::string getClassName() const override { return "OpenGLRendererEffects"; }
    Registerable* clone() const override { return new OpenGLRendererEffects(*this); }

    void setBlending(SPK::BlendingMode blending) override { SPK::Renderer::setBlending(blending); }
    void setTexture(Texture texture) override;
    void render(const SPK::Group& group) override;

    // The texture of the quad renderer: the particle texture's OpenGL id.
    std::uint32_t getTextureId() const { return textureId_; }

private:
    std::uint32_t textureId_ = 0;
    std::vector<float> vertices_;  // per vertex x, y, z, r, g, b, a
    std::vector<float> texCoords_; // per vertex u, v
};

} // namespace vantor
