/*
 * Draws a particle group as textured quads straight on the Direct3D device, outside the engine's
 * quad batch. render() has the engine draw its pending quads, then drawGroup() turns the particles
 * into triangles in vertices_, sets its own device states, issues one draw and puts the saved
 * states back. setTexture() keeps deviceTexture_ and the atlas dimensions in step with the held
 * texture_, and drawGroup() binds that pointer. Nothing is drawn while the resources are released
 * or when the current engine renderer is not a DirectXRenderer.
 */
#include "scene/renderer/DX9/DirectXRendererEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d9/Direct3DDevice9.h"
#include "platform/spark/Group.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

namespace {
constexpr float Z = 0.5f; // the depth the engine's own quads are drawn at

// Packs the colour as 0xAARRGGBB, rounding to the nearest step: 0.5 becomes 0.5 * 255 + 0.5 = 128.
// NaN and infinity become 0 before the cast, because clamp lets NaN through and converting NaN to
// an integer is undefined.
D3DCOLOR particleColour(const SPK::Particle& p)
{
    const auto channel = [&p](SPK::ModelParam param) {
        const float value = p.getParamCurrentValue(param);
        return std::isfinite(value) ? static_cast<DWORD>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f) : 0u;
    };
    return (channel(SPK::PARAM_ALPHA) << 24) | (channel(SPK::PARAM_RED) << 16) | (channel(SPK::PARAM_GREEN) << 8) |
           channel(SPK::PARAM_BLUE);
}
} // namespace

DirectXRendererEffects::DirectXRendererEffects(float scaleX, float scaleY)
{
    SPK::Renderer::setBlending(SPK::BLENDING_ALPHA);
    setTextureBlending(D3DTOP_MODULATE);
    setTexturingMode(SPK::TEXTURE_2D);
    setScale(scaleX, scaleY);
}

// The two SPK interfaces are virtual bases, so this most derived class must construct them; left
// out of the list, they would be default-constructed instead of copied. vertices_ is scratch space
// and starts empty in the copy.
DirectXRendererEffects::DirectXRendererEffects(const DirectXRendererEffects& other)
    : SPK::Oriented3DRendererInterface(other),
      SPK::QuadRendererInterface(other),
      RendererEffectsBase(other),
      deviceTexture_(other.deviceTexture_)
{
}

DirectXRendererEffects::~DirectXRendererEffects() { unregister(); }

DirectXRendererEffects* DirectXRendererEffects::create(float scaleX, float scaleY)
{
    auto* renderer = new DirectXRendererEffects(scaleX, scaleY);
    renderer->registerWith(getRenderer());
    return renderer;
}

void DirectXRendererEffects::setTexture(Texture texture)
{
    if (getBlending() == SPK::BLENDING_NONE)
        SPK::Renderer::setBlending(SPK::BLENDING_ALPHA);
    // The same texture again is kept as it is; a renderer holding none checks what it gets.
    if (texture_.getHandle() == 0 || texture.getHandle() != texture_.getHandle())
        RendererEffectsBase::setTexture(texture);
    // Both values come from texture_ rather than from the argument, so they match the texture
    // really held after the base class has checked it.
    deviceTexture_ = texture_.d3dTexture_;
    setAtlasDimensions(texture_.atlasRows_, texture_.atlasCols_);
}

void DirectXRendererEffects::restoreResources()
{
    // The base class goes first because the atlas dimensions below are read from the texture_ it
    // leaves behind.
    RendererEffectsBase::restoreResources();
    if (getBlending() == SPK::BLENDING_NONE)
        SPK::Renderer::setBlending(SPK::BLENDING_ALPHA);
    setTexturingMode(SPK::TEXTURE_2D);
    setTextureBlending(D3DTOP_MODULATE);
    setAtlasDimensions(texture_.atlasRows_, texture_.atlasCols_);
}

void DirectXRendererEffects::render(const SPK::Group& group)
{
    RendererBase& engine = getRenderer();
    engine.resetTextureMode();
    engine.unbindTexture();
    engine.disableBlending();
    engine.flushQuads(); // the engine's pending quads lie below the particles
    drawGroup(group);
    engine.resetTextureMode();
    engine.unbindTexture();
    engine.disableBlending();
}

void DirectXRendererEffects::drawGroup(const SPK::Group& group)
{
    // The pointer cast gives null for any other kind of engine renderer, and the group is then
    // skipped.
    auto* engine = dynamic_cast<DirectXRenderer*>(&getRenderer());
    IDirect3DDevice9* device = engine != nullptr ? engine->getDevice() : nullptr;
    if (device == nullptr || group.getModel() == nullptr || released_)
        return;
    const SPK::Model& model = *group.getModel();
    // clear() keeps the capacity, so later groups reuse the memory. Six vertices a particle is an
    // upper bound, since computeQuad can turn particles down.
    vertices_.clear();
    vertices_.reserve(group.getNbParticles() * 6);
    Quad quad;
    for (const SPK::Particle& p : group.getParticles()) {
        if (!computeQuad(p, model, CornerOrder::LeftTopFirst, quad))
            continue;
        const D3DCOLOR colour = particleColour(p);
        const auto corner = [&](int i) {
            return DirectXRenderer::TexturedVertex{quad.x[i], quad.y[i], Z, colour, quad.u[i], quad.v[i]};
        };
        // Two triangles: left-top, right-top, right-bottom and left-top, right-bottom, left-bottom.
        vertices_.insert(vertices_.end(), {corner(0), corner(1), corner(2), corner(0), corner(2), corner(3)});
    }
    // Leaves before any device state has been touched.
    if (vertices_.empty())
        return;

    // The device states the engine keeps are put back after the draw.
    DWORD blend = 0, source = 0, destination = 0, colourOp = 0, alphaOp = 0, fvf = 0;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    device->GetRenderState(D3DRS_SRCBLEND, &source);
    device->GetRenderState(D3DRS_DESTBLEND, &destination);
    device->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp);
    device->GetTextureStageState(0, D3DTSS_ALPHAOP, &alphaOp);
    device->GetFVF(&fvf);

    const SPK::BlendingMode blending = getBlending();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blending != SPK::BLENDING_NONE ? 1 : 0);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // With source alpha 0.25, a channel of 200 over 100 gives 50 + 75 = 125 in alpha mode and 50 +
    // 100 = 150 in additive mode.
    device->SetRenderState(D3DRS_DESTBLEND, blending == SPK::BLENDING_ADD ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    // Without a texture the stage passes on its second argument, by Direct3D's default the vertex
    // colour at stage 0, instead of combining it with a texture.
    const DWORD op = deviceTexture_ != nullptr ? static_cast<DWORD>(getTextureBlending()) : D3DTOP_SELECTARG2;
    device->SetTextureStageState(0, D3DTSS_COLOROP, op);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, op);
    device->SetTexture(0, deviceTexture_);
    device->SetFVF(DirectXRenderer::TEXTURED_FVF);
    // The count is in triangles: 10 particles make 60 vertices and 20 triangles.
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices_.size() / 3), vertices_.data(),
                            sizeof(DirectXRenderer::TexturedVertex));
    // Stage 0 is left empty rather than given its earlier texture back; the six values read above
    // are restored.
    device->SetTexture(0, nullptr);
    device->SetFVF(fvf);
    device->SetTextureStageState(0, D3DTSS_COLOROP, colourOp);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    device->SetRenderState(D3DRS_SRCBLEND, source);
    device->SetRenderState(D3DRS_DESTBLEND, destination);
}

} // namespace vantor
