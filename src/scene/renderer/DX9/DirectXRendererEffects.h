#pragma once

#include <string>
#include <vector>

#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/RendererEffectsBase.h"

namespace vantor {

// Draws a particle group through the Direct3D renderer's device: every particle a textured
// quad, the whole group in one draw call, blended by the renderer's blending (alpha or
// additive). It is entered into the engine renderer's list of particle renderers, so a
// device reset gives its texture back and takes it again.
class DirectXRendererEffects : public RendererEffectsBase {
public:
    DirectXRendererEffects(float scaleX, float scaleY);
    DirectXRendererEffects(const DirectXRendererEffects& other);
    ~DirectXRendererEffects() override;
    // A new renderer, registered with the current engine renderer.
    static DirectXRendererEffects* create(float scaleX = 1.0f, float scaleY = 1.0f);

    std::string getClassName() const override { return "DirectXRendererEffects"; }
    Registerable* clone() const override { return new DirectXRendererEffects(*this); }

    void setBlending(SPK::BlendingMode blending) override { SPK::Renderer::setBlending(blending); }
    void setTexture(Texture texture) override;
    void restoreResources() override;
    void render(const SPK::Group& group) override;

    // The texture of the quad renderer: the particle texture's device texture.
    IDirect3DTexture9* getDeviceTexture() const { return deviceTexture_; }

private:
    // The group's quads in one draw call on the device.
    void drawGroup(const SPK::Group& group);

    IDirect3DTexture9* deviceTexture_ = nullptr;
    std::vector<DirectXRenderer::TexturedVertex> vertices_; // six a particle, reused
};

} // namespace vantor
