#pragma once

#include <string>
#include <vector>

#include "platform/spark/Group.h"
#include "scene/renderer/Mock/MockRenderer.h"
#include "scene/renderer/RendererEffectsBase.h"
#include "support/PngWriter.h"
#include "support/TextureFolder.h"

namespace vantor::test {

// A particle renderer that keeps its settings and counts what it is asked to draw.
class CountingEffectsRenderer : public RendererEffectsBase {
public:
    std::string getClassName() const override { return "CountingEffectsRenderer"; }
    Registerable* clone() const override { return new CountingEffectsRenderer(*this); }
    void setBlending(SPK::BlendingMode blending) override { SPK::Renderer::setBlending(blending); }
    void render(const SPK::Group& group) override
    {
        ++renders_;
        particles_ += group.getNbParticles();
    }

    int renders_ = 0;
    std::size_t particles_ = 0; // particles drawn, over every render
};

// The process's renderer for tests that build running particle effects: images read from
// "/textures" get device ids (so their uses are counted), and every particle renderer it
// makes is a CountingEffectsRenderer. Must be made before anything asks for the renderer;
// ctest runs every test in a process of its own.
class ParticleTestRenderer : public MockRenderer {
public:
    static ParticleTestRenderer* install()
    {
        static ParticleTestRenderer* current = hasInstance() ? nullptr : new ParticleTestRenderer();
        return current;
    }

    RendererEffectsBase* createEffectsRenderer() override
    {
        auto* made = new CountingEffectsRenderer();
        made_.push_back(made);
        return made;
    }
    Texture loadTexture(const std::string& name, const std::string& folder) override
    {
        Texture texture = MockRenderer::loadTexture(name, folder);
        if (texture.width_ != 0)
            texture.glId_ = nextId_++;
        return texture;
    }
    // Textures made from pixels get device ids too; the last block made is kept.
    Texture createTexture(int width, int height, PixelFormat format, const void* pixels,
                          std::uint32_t /*byteOffset*/) override
    {
        Texture texture;
        texture.width_ = width;
        texture.height_ = height;
        texture.glId_ = nextId_++;
        const auto* bytes = static_cast<const std::uint8_t*>(pixels);
        lastPixels_.assign(bytes, bytes + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        lastFormat_ = format;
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

    std::vector<CountingEffectsRenderer*> made_; // not owned: the layers free them
    std::vector<std::uint8_t> lastPixels_;       // RGBA, of the last texture made from pixels
    PixelFormat lastFormat_ = PixelFormat::Unset;
    std::vector<std::uint32_t> deleted_; // ids of the textures given back

private:
    ParticleTestRenderer() = default;
    std::uint32_t nextId_ = 100;
};

// The renderer above with "dot.png" (4 x 4, white) in a mounted textures folder.
class ParticleTextures {
public:
    ParticleTextures() : renderer_(ParticleTestRenderer::install())
    {
        folder_.writePng("dot.png", TestImage(4, 4, Rgba{255, 255, 255, 255}));
    }
    ParticleTestRenderer* renderer() const { return renderer_; }
    const TextureFolder& folder() const { return folder_; }

private:
    ParticleTestRenderer* renderer_;
    TextureFolder folder_;
};

} // namespace vantor::test
