#pragma once

// Particle scenes drawn by both particle renderers and the colours they must give: each
// scene is a background of one colour with a few particles over it, and a list of pixels
// whose colour follows from the drawing rules alone (texture rectangle or atlas cell,
// tint, blending, rotation). The Direct3D test checks them within 2 per channel, the
// OpenGL test within 8 (it blends and modulates in floating point, the software device in
// 8-bit steps, and the two place pixel centres half a unit apart).
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/spark/SPK.h"
#include "scene/renderer/Texture.h"
#include "support/PngWriter.h"

namespace vantor::test {

struct SceneParticle {
    float x, y, size;
    float r, g, b, a;
    float angle = 0.0f;
    float index = 0.0f; // texture index (atlas cell)
};

struct PixelCheck {
    int x, y;
    Rgba expected;
};

struct ParticleScene {
    const char* name;
    const char* texture; // "quadrants.png" (8 x 8: red, green / blue, white) or "white.png"
    float txo, tyo, txc, tyc; // the texture's rectangle
    int atlasRows, atlasCols;
    SPK::BlendingMode blending;
    std::uint32_t flags; // model parameters beyond colour and size
    std::vector<SceneParticle> particles;
    std::vector<PixelCheck> checks;
};

inline void PrintTo(const ParticleScene& scene, std::ostream* out) { *out << scene.name; }

// The texture with the scene's rectangle and atlas.
inline Texture withSceneRegion(Texture texture, const ParticleScene& scene)
{
    texture.txo_ = scene.txo;
    texture.tyo_ = scene.tyo;
    texture.txc_ = scene.txc;
    texture.tyc_ = scene.tyc;
    texture.atlasRows_ = scene.atlasRows;
    texture.atlasCols_ = scene.atlasCols;
    return texture;
}

inline constexpr Rgba SCENE_GROUND{0, 0, 128, 255};
inline constexpr float QUARTER_TURN_HALF = 0.785398163f;

inline void writeSceneImages(const std::function<void(const std::string&, const TestImage&)>& write)
{
    TestImage quadrants(8, 8);
    quadrants.fill(0, 0, 4, 4, Rgba{255, 0, 0, 255});
    quadrants.fill(4, 0, 4, 4, Rgba{0, 255, 0, 255});
    quadrants.fill(0, 4, 4, 4, Rgba{0, 0, 255, 255});
    quadrants.fill(4, 4, 4, 4, Rgba{255, 255, 255, 255});
    write("quadrants.png", quadrants);
    write("white.png", TestImage(8, 8, Rgba{255, 255, 255, 255}));
}

inline const std::vector<ParticleScene>& particleScenes()
{
    constexpr Rgba RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255};
    static const std::vector<ParticleScene> scenes = {
        {"WholeTexture", "quadrants.png", 0, 0, 1, 1, 1, 1, SPK::BLENDING_ALPHA, 0,
         {{20, 20, 8, 1, 1, 1, 1}},
         {{17, 17, RED}, {22, 17, GREEN}, {17, 22, BLUE}, {22, 22, WHITE}, {10, 10, SCENE_GROUND}}},
        {"TextureRectangle", "quadrants.png", 0.5f, 0, 1, 0.5f, 1, 1, SPK::BLENDING_ALPHA, 0,
         {{20, 20, 8, 1, 1, 1, 1}},
         {{17, 17, GREEN}, {22, 21, GREEN}}},
        {"AtlasCells", "quadrants.png", 0, 0, 1, 1, 2, 2, SPK::BLENDING_ALPHA, SPK::FLAG_TEXTURE_INDEX,
         {{20, 20, 8, 1, 1, 1, 1, 0, 2}, {40, 20, 8, 1, 1, 1, 1, 0, 1}},
         {{17, 17, BLUE}, {22, 21, BLUE}, {37, 17, GREEN}, {42, 21, GREEN}}},
        {"TintAndAlphaBlending", "white.png", 0, 0, 1, 1, 1, 1, SPK::BLENDING_ALPHA, 0,
         {{20, 20, 8, 1, 0, 0, 0.5f}, {40, 20, 8, 0.5f, 1, 0.25f, 1}},
         {{20, 20, Rgba{128, 0, 64, 255}}, {40, 20, Rgba{128, 255, 64, 255}}}},
        {"AdditiveBlending", "white.png", 0, 0, 1, 1, 1, 1, SPK::BLENDING_ADD, 0,
         {{20, 20, 8, 1, 0, 0, 0.5f}, {40, 20, 8, 0.5f, 1, 0.25f, 1}},
         {{20, 20, Rgba{128, 0, 128, 255}}, {40, 20, Rgba{128, 255, 192, 255}}}},
        // A square of 16 turned by 45 degrees reaches 11.3 from its centre along the axes.
        {"Rotated", "white.png", 0, 0, 1, 1, 1, 1, SPK::BLENDING_ALPHA, SPK::FLAG_ANGLE,
         {{32, 24, 16, 0, 1, 0, 1, QUARTER_TURN_HALF}},
         {{32, 24, GREEN}, {32, 14, GREEN}, {41, 24, GREEN}, {25, 17, SCENE_GROUND}, {38, 30, SCENE_GROUND}}},
        {"Unrotated", "white.png", 0, 0, 1, 1, 1, 1, SPK::BLENDING_ALPHA, 0,
         {{32, 24, 16, 0, 1, 0, 1, QUARTER_TURN_HALF}},
         {{32, 24, GREEN}, {25, 17, GREEN}, {32, 14, SCENE_GROUND}, {41, 24, SCENE_GROUND}}},
    };
    return scenes;
}

// The scene's particles in a system of one group drawn by the renderer (not owned by it).
class SceneSystem {
public:
    SceneSystem(const ParticleScene& scene, SPK::Renderer* renderer)
    {
        model_ = SPK::Model::create(SPK::FLAG_RED | SPK::FLAG_GREEN | SPK::FLAG_BLUE | SPK::FLAG_ALPHA |
                                    SPK::FLAG_SIZE | scene.flags);
        model_->setImmortal(true);
        SPK::Emitter* emitter = SPK::StaticEmitter::create();
        emitter->setFlow(-1.0f);
        emitter->setTank(static_cast<int>(scene.particles.size()));
        SPK::Group* group = SPK::Group::create(model_, 100);
        group->addEmitter(emitter);
        renderer->setShared(true);
        renderer->setBlending(scene.blending);
        group->setRenderer(renderer);
        system_ = SPK::System::create();
        system_->addGroup(group);
        SPK::System::useRealStep();
        system_->update(0.0f);
        for (std::size_t n = 0; n < scene.particles.size(); ++n) {
            const SceneParticle& s = scene.particles[n];
            SPK::Particle& p = group->getParticle(n);
            p.position() = SPK::Vector3D(s.x, s.y, 0.0f);
            p.setParamCurrentValue(SPK::PARAM_SIZE, s.size);
            p.setParamCurrentValue(SPK::PARAM_RED, s.r);
            p.setParamCurrentValue(SPK::PARAM_GREEN, s.g);
            p.setParamCurrentValue(SPK::PARAM_BLUE, s.b);
            p.setParamCurrentValue(SPK::PARAM_ALPHA, s.a);
            p.setParamCurrentValue(SPK::PARAM_ANGLE, s.angle);
            p.setParamCurrentValue(SPK::PARAM_TEXTURE_INDEX, s.index);
        }
    }
    ~SceneSystem() { SPK::Factory::destroy(system_); }
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    void render() const { system_->render(); }
    SPK::System& system() { return *system_; }

private:
    SPK::Model* model_ = nullptr;
    SPK::System* system_ = nullptr;
};

} // namespace vantor::test
