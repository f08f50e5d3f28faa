/*
 * Draws a particle group as textured quads through OpenGL client-side vertex arrays. create()
 * builds an instance and registers it with the engine's renderer, and the destructor unregisters
 * it. setTexture() keeps the texture's OpenGL name, which render() binds later. render() first
 * puts the engine into a neutral state, gathers the quads on the CPU, then sets its own OpenGL
 * state, draws everything in one call and restores the state.
 */
#include "scene/renderer/OpenGL/OpenGLRendererEffects.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/spark/Group.h"
#include "platform/win32/Process.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

OpenGLRendererEffects::OpenGLRendererEffects(float scaleX, float scaleY)
{
    setTextureBlending(GL_MODULATE);
    SPK::Renderer::setBlending(SPK::BLENDING_ADD);
    setScale(scaleX, scaleY);
}

// The copy refers to the same OpenGL texture name; no second texture is made.
OpenGLRendererEffects::OpenGLRendererEffects(const OpenGLRendererEffects& other)
    : SPK::Oriented3DRendererInterface(other),
      SPK::QuadRendererInterface(other),
      RendererEffectsBase(other),
      textureId_(other.textureId_)
{
}

OpenGLRendererEffects::~OpenGLRendererEffects() { unregister(); }

OpenGLRendererEffects* OpenGLRendererEffects::create(float scaleX, float scaleY)
{
    auto* renderer = new OpenGLRendererEffects(scaleX, scaleY);
    renderer->registerWith(getRenderer());
    return renderer;
}

void OpenGLRendererEffects::setTexture(Texture texture)
{
    if (!texture.isValid()) {
        std::cout << "CRITICAL ERROR: texture is invalid" << std::endl;
        platform::exitProcess(42);
    }
    // Must come before the next two lines, which read texture_.
    RendererEffectsBase::setTexture(texture);
    setAtlasDimensions(texture_.atlasRows_, texture_.atlasCols_);
    textureId_ = texture_.glId_;
}

void OpenGLRendererEffects::render(const SPK::Group& group)
{
    RendererBase& engine = getRenderer();
    engine.resetTextureMode();
    engine.unbindTexture();
    engine.disableBlending();
    // Quads the engine still holds are drawn now, so that the particles land on top of them.
    engine.flushQuads();
    if (group.getModel() == nullptr || released_)
        return;

    // The quads first: nothing to draw, nothing changed.
    const SPK::Model& model = *group.getModel();
    vertices_.clear();
    texCoords_.clear();
    Quad quad;
    for (const SPK::Particle& p : group.getParticles()) {
        if (!computeQuad(p, model, CornerOrder::RightTopFirst, quad))
            continue;
        // The finite check is needed because std::clamp passes NaN through. So 1.7 becomes 1, -0.2
        // becomes 0, and NaN or infinity becomes 0.
        const auto channel = [&p](SPK::ModelParam param) {
            const float value = p.getParamCurrentValue(param);
            return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
        };
        const float r = channel(SPK::PARAM_RED), g = channel(SPK::PARAM_GREEN), b = channel(SPK::PARAM_BLUE),
                    a = channel(SPK::PARAM_ALPHA);
        for (int i = 0; i < 4; ++i) {
            // Seven floats per corner: position x, y, z, then r, g, b, a. STRIDE and the colour
            // offset of 3 below depend on this layout.
            vertices_.insert(vertices_.end(), {quad.x[i], quad.y[i], 0.0f, r, g, b, a});
            texCoords_.insert(texCoords_.end(), {quad.u[i], quad.v[i]});
        }
    }
    if (vertices_.empty())
        return;

    switch (getBlending()) {
    case SPK::BLENDING_ADD:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case SPK::BLENDING_ALPHA:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    default:
        glDisable(GL_BLEND);
        break;
    }
    // The engine's alpha test would drop fully transparent fragments; it is switched on again at
    // the end.
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    engine.enableTexturing(1);
    Texture bound;
    bound.glId_ = textureId_;
    engine.bindTexture(bound, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, getTextureBlending());

    constexpr GLsizei STRIDE = 7 * sizeof(float);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, STRIDE, vertices_.data());
    glColorPointer(4, GL_FLOAT, STRIDE, vertices_.data() + 3);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords_.data());
    // Ten particles give 280 floats, hence 40 vertices. The arrays are read during this call, so
    // they must stay unchanged since the pointers were set.
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices_.size() / 7));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The engine's blending flag was off all along: the blending set here goes with it.
    glDisable(GL_BLEND);

    engine.resetTextureMode();
    engine.unbindTexture();
    engine.disableBlending();
    // Same test as the renderer's default: only fragments with non-zero alpha pass.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0.0f);
}

} // namespace vantor
