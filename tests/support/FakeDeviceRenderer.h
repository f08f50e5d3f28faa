#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/renderer/Mock/MockRenderer.h"

namespace vantor::test {

// A draw-nothing renderer that hands out device textures: each loaded image gets a fresh
// OpenGL-style id, and deletions are recorded, so the image manager's use counting can be
// watched. It takes the place of the MockRenderer, which is what getRenderer returns
// before start-up selects a renderer: make it (through install) before anything asks for
// the renderer. Lives until the process ends, as renderers do.
class FakeDeviceRenderer : public MockRenderer {
public:
    // The process's fake renderer, or null when a plain MockRenderer was made first (then
    // the test must run in a process of its own, as ctest runs every test).
    static FakeDeviceRenderer* install()
    {
        static FakeDeviceRenderer* fake = hasInstance() ? nullptr : new FakeDeviceRenderer();
        return fake;
    }

    Texture loadTexture(const std::string& name, const std::string& folder) override
    {
        loads_.push_back(folder + name);
        if (failLoads_)
            return Texture();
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

    // Forgets what earlier tests of the same process did.
    void clearRecords()
    {
        loads_.clear();
        deleted_.clear();
        failLoads_ = false;
    }

    std::vector<std::string> loads_;      // folder + name of every load, in order
    std::vector<std::uint32_t> deleted_;  // ids of the deleted textures, in order
    bool failLoads_ = false;              // loads give an empty (invalid) texture
    std::uint32_t nextId_ = 100;

private:
    FakeDeviceRenderer() = default;
};

} // namespace vantor::test
