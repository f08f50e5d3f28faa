// End-to-end: a particle system attached to the garden's gate, stepped by the program's
// frames and drawn with the gate through the engine's own particle renderer, over the
// real program on the sample game.
#include "game/MainRoad.h"

#include <algorithm>
#include <memory>

#include "platform/d3d9/Direct3DDevice9.h"
#include "platform/spark/SPK.h"
#include "scene/effects/ParticleManager.h"
#include "scene/object/IEffects.h"
#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/RendererEffectsBase.h"

namespace vantor {
namespace {

// Where the sparks rise: above the gate, over the garden's background.
constexpr Spot SPARKS{700, 200};

// A running effect of one group: magenta quads of 16 pixels, added to what is below,
// launched from a point two a frame and living half a second, drawn by the particle
// renderer of the current renderer. Its system is placed by its transform.
class Sparks : public IEffects {
public:
    explicit Sparks(const Texture* texture)
    {
        SPK::Model* model = SPK::Model::create(SPK::FLAG_RED | SPK::FLAG_GREEN | SPK::FLAG_BLUE | SPK::FLAG_SIZE);
        model->setLifeTime(0.5f, 0.5f);
        model->setParam(SPK::PARAM_GREEN, 0.0f);
        model->setParam(SPK::PARAM_SIZE, 16.0f);
        emitter_ = SPK::StaticEmitter::create();
        emitter_->setFlow(100.0f);
        group_ = SPK::Group::create(model, 200);
        group_->addEmitter(emitter_);
        renderer_ = getRenderer().createEffectsRenderer();
        renderer_->setBlending(SPK::BLENDING_ADD);
        if (texture != nullptr)
            renderer_->setTexture(*texture);
        group_->setRenderer(renderer_);
        system_ = SPK::System::create();
        system_->addGroup(group_);
    }
    ~Sparks() override { SPK::Factory::destroy(system_); }
    Sparks(const Sparks&) = delete;
    Sparks& operator=(const Sparks&) = delete;

    bool isAlive() override { return system_->getNbParticles() > 0; }
    bool isEmpty() override { return false; }
    bool doDraw() override
    {
        system_->render();
        return true;
    }
    bool update(int dt) override { return system_->update(static_cast<float>(dt) * 0.001f); }
    void stop() override { emitter_->setActive(false); }
    void start() override { emitter_->setActive(true); }
    void setPosition(double x, double y) override
    {
        system_->setTransformPosition(SPK::Vector3D(static_cast<float>(x), static_cast<float>(y), 0.0f));
        system_->updateTransform();
    }
    void setName(const std::string&) override {}
    std::unique_ptr<IEffects> clone() const override { return nullptr; }
    std::size_t getParticleCount() override { return system_->getNbParticles(); }
    bool getParticleAlpha(std::size_t, float&) override { return false; }
    bool setParticleAlpha(std::size_t, float) override { return false; }

    RendererEffectsBase& renderer() { return *renderer_; }

private:
    SPK::System* system_ = nullptr;
    SPK::Group* group_ = nullptr;
    SPK::Emitter* emitter_ = nullptr;
    RendererEffectsBase* renderer_ = nullptr; // owned by the group
};

class ParticlesRoad : public MainRoad {
protected:
    // The attached sparks go before the program's own ending takes the renderer away.
    void TearDown() override
    {
        ParticleManager::instance().clear();
        MainRoad::TearDown();
    }

    static std::uint32_t screenPixel(Spot at)
    {
        auto* renderer = dynamic_cast<DirectXRenderer*>(&getRenderer());
        return renderer != nullptr ? renderer->getDevice()->pixel(at.x, at.y) & 0xFFFFFFu : 0u;
    }
    // The sparks on the gate; the manager owns them.
    Sparks& attachSparks(const Texture* texture = nullptr)
    {
        auto sparks = std::make_unique<Sparks>(texture);
        Sparks& attached = *sparks;
        sparks->setPosition(SPARKS.x, SPARKS.y);
        ParticleManager::instance().attachEffect(&object("gate"), false, std::move(sparks));
        return attached;
    }
};

TEST_F(ParticlesRoad, SparksOnTheGateRiseWithTheFramesAndAddTheirColourToTheGarden)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    movePointer(POINTER_AT_REST);
    frames(1);
    const std::uint32_t ground = screenPixel(SPARKS);
    // The garden's own effects have particle renderers of their own.
    const std::size_t renderersBefore = getRenderer().getEffectsRenderers().size();
    Sparks& sparks = attachSparks();
    EXPECT_EQ(getRenderer().getEffectsRenderers().size(), renderersBefore + 1)
        << "the particle renderer goes through device resets";

    // Frames of 20 ms at 100 a second: two a frame, none old enough to die. A frame's step
    // (0.02 s as a float) falls a hair short of 0.02, so one launch may still be owed.
    frames(5);
    EXPECT_GE(sparks.getParticleCount(), 9u);
    EXPECT_LE(sparks.getParticleCount(), 10u);
    const std::uint32_t lit = screenPixel(SPARKS);
    // Red and blue added at full strength, green as the garden had it.
    EXPECT_EQ(lit, 0xFF0000u | 0x0000FFu | (ground & 0x00FF00u))
        << std::hex << "garden " << ground << ", with the sparks " << lit;

    frames(30); // the first ones have lived their half second (25 or 26 steps)
    EXPECT_GE(sparks.getParticleCount(), 48u) << "as many born as die once the flow is steady";
    EXPECT_LE(sparks.getParticleCount(), 52u);
    sparks.stop();
    frames(30);
    EXPECT_EQ(sparks.getParticleCount(), 0u);
    EXPECT_FALSE(sparks.isAlive());
    EXPECT_EQ(screenPixel(SPARKS), ground) << "the garden as before";
}

TEST_F(ParticlesRoad, SwitchingToFullScreenGivesTheSparksTextureBackAndTakesItAgain)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    const Texture gate = ImageManager::getTexture("gate.png", "/textures/");
    const int usesBefore = ImageManager::getUseCountByName(gate.path_);
    Sparks& sparks = attachSparks(&gate);
    EXPECT_EQ(ImageManager::getUseCountByName(gate.path_), usesBefore + 1);
    frames(2);

    ASSERT_TRUE(getRenderer().setFullScreen(!getRenderer().isFullScreen()));
    frames(2);
    EXPECT_FALSE(sparks.renderer().isReleased());
    EXPECT_EQ(sparks.renderer().getTexture().path_, gate.path_);
    EXPECT_NE(sparks.renderer().getTexture().getHandle(), 0u);
    EXPECT_EQ(ImageManager::getUseCountByName(gate.path_), usesBefore + 1) << "one use, as before the switch";
    EXPECT_GT(sparks.getParticleCount(), 0u);

    const RendererEffectsBase* attached = &sparks.renderer();
    ParticleManager::instance().clear();
    EXPECT_EQ(ImageManager::getUseCountByName(gate.path_), usesBefore);
    const auto& renderers = getRenderer().getEffectsRenderers();
    EXPECT_EQ(std::find(renderers.begin(), renderers.end(), attached), renderers.end());
}

} // namespace
} // namespace vantor
