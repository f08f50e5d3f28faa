// Generators spawning real particle effects from the manager's library: timing, pausing,
// fading with their owner, failing spawns and effects made anew after loading.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/spark/Emitter.h"
#include "scene/effects/EParticle.h"
#include "scene/effects/ParticleManager.h"
#include "scene/object/EffectContainer.h"
#include "support/ArchiveRoundTrip.h"
#include "support/LogCapture.h"
#include "support/ParticleTestRenderer.h"

namespace vantor {
namespace {

// Lets generators in a container spawn effects from the particle manager's library and checks when
// they come, how they pause and fade, and what loading restores. SetUp fills the library with one
// effect that works and one that cannot be built, and the generators find them by name. A test
// adds generators, steps the container in frames of 20 ms and then collects the spawned effects
// from all its generators.
class EffectGeneratorParticlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (textures_.renderer() == nullptr)
            GTEST_SKIP() << "another renderer was made first";
        // The manager is a single instance shared by all tests in the process, so the library is
        // emptied before it is filled and again in TearDown.
        auto& library = ParticleManager::instance().lib_;
        library.clear();
        library["glow"] = effect("glow", "dot.png");
        // With no texture path the layers get no renderer, so building this effect throws. The
        // definition itself can still be stored.
        library["broken"] = effect("broken", "");
    }
    void TearDown() override { ParticleManager::instance().lib_.clear(); }

    // Two layers of endless dots with an alpha of 0.8.
    static EParticleDef effect(const std::string& name, const std::string& texture)
    {
        EParticleLayerDef layer;
        layer.renderer_.texturePath_ = texture;
        layer.lifeTime_ = 10.0f;
        EEmitter emitter;
        emitter.type_ = 4;
        emitter.group_ = 20;
        emitter.flow_ = 100.0f;
        emitter.tank_ = -1;
        layer.emitters_.push_back(emitter);
        // Parameter 3 is the alpha, given on the byte scale: 204 / 255 = 0.8.
        layer.model_.params_.push_back(EModelParam{3, false, false, false, {EModelParamTimeLine{0, 1, 204, 0, 0, 0}}});
        EParticleDef def;
        def.name_ = name;
        def.baseSize_ = 1.0f;
        def.layers_ = {layer, layer};
        return def;
    }

    // The pointers belong to the container and are good only until it drops or replaces its
    // effects. An entry that is not an EParticle comes out as null.
    static std::vector<EParticle*> effects(EffectContainer& container)
    {
        std::vector<EParticle*> out;
        for (int i = 0; i < container.getPostEffectCount(); ++i)
            for (const auto& held : container.getPostEffect(i)->getEffects())
                out.push_back(dynamic_cast<EParticle*>(held.get()));
        return out;
    }

    static void frames(EffectContainer& container, int count)
    {
        for (int i = 0; i < count; ++i)
            container.update(20);
    }

    test::ParticleTextures textures_;
};

TEST_F(EffectGeneratorParticlesTest, SpawnTimingFollowsCountsAndDelays)
{
    // Frames are 20 ms, so 45 of them make 0.9 s, short of the mean delay of 1 s, and 55 make 1.1
    // s, just past it. A limit of -1 means none, for the effects kept as well as for the total.
    const struct {
        const char* name;
        int maxCount, totalCount;
        float mean;
        int frames;
        std::size_t expected;
    } cases[] = {
        {"the first waits for its delay", 1, -1, 1.0f, 45, 0},
        {"then one comes", 1, -1, 1.0f, 55, 1},
        {"and no second while one is kept", 1, -1, 1.0f, 200, 1},
        {"no delay fills up to the most kept", 5, -1, 0.0f, 1, 5},
        {"no limit spawns the whole count", -1, 4, 0.0f, 1, 4},
        {"a count of 0 spawns nothing", 3, 0, 0.0f, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EffectContainer container;
        // The total comes before the most kept here, the other way round from the table. The 0
        // after the mean leaves the delay without any spread.
        container.addEffect("glow", Vector3d(50, 60, 0), c.mean, 0.0f, c.totalCount, c.maxCount, false);
        frames(container, c.frames);
        const std::vector<EParticle*> made = effects(container);
        ASSERT_EQ(made.size(), c.expected);
        for (EParticle* particle : made) {
            ASSERT_NE(particle, nullptr);
            EXPECT_EQ(particle->getName(), "glow");
            EXPECT_EQ(particle->getLayers().size(), 2u);
            EXPECT_EQ(particle->getPosition().x_, 50);
            EXPECT_GT(particle->getParticleCount(), 0u);
        }
    }
}

TEST_F(EffectGeneratorParticlesTest, PausedGeneratorsStopTheirEmittersAndSpawnAtOnceWhenResumed)
{
    EffectContainer container;
    container.addEffect("glow", Vector3d(), 0.0f, 0.0f, -1, 2, false);
    frames(container, 1);
    ASSERT_EQ(effects(container).size(), 2u);
    container.setGenerate(false);
    // At 100 launches a second, five more frames would add about ten particles to each emitter.
    // None dies meanwhile, as they live 10 s, so an equal count means that nothing was launched.
    const std::size_t before = effects(container)[0]->getParticleCount();
    frames(container, 5);
    EXPECT_EQ(effects(container)[0]->getParticleCount(), before) << "no launches while stopped";
    EXPECT_EQ(container.getPostEffect(0)->delayUntilNext_, 0);

    // The two effects kept are all the generator may hold, so they are removed by hand to make
    // room for new ones.
    container.getPostEffect(0)->particles.clear();
    container.setGenerate(true);
    frames(container, 1);
    EXPECT_EQ(effects(container).size(), 2u) << "spawned in the first frame after resuming";
}

TEST_F(EffectGeneratorParticlesTest, OwnOpacityScalesEveryLiveParticleAndRestoresIt)
{
    EffectContainer container;
    container.addEffect("glow", Vector3d(), 0.0f, 0.0f, -1, 1, false);
    frames(container, 3);
    EParticle& particle = *effects(container).at(0);
    const std::size_t count = particle.getParticleCount();
    ASSERT_GT(count, 2u);
    // The opacity multiplies the alpha each particle has, 0.8 * 0.5 = 0.4. Restoring must bring
    // back 0.8 without another frame being run.
    container.setOwnOpacity(0.5f);
    for (std::size_t i = 0; i < count; ++i) {
        float alpha = 0.0f;
        ASSERT_TRUE(particle.getParticleAlpha(i, alpha));
        EXPECT_FLOAT_EQ(alpha, 0.4f) << i;
    }
    container.restoreEffectsAlpha();
    for (std::size_t i = 0; i < count; ++i) {
        float alpha = 0.0f;
        ASSERT_TRUE(particle.getParticleAlpha(i, alpha));
        EXPECT_FLOAT_EQ(alpha, 0.8f) << i;
    }
}

TEST_F(EffectGeneratorParticlesTest, AnEffectThatCannotBeBuiltEndsItsGeneratorAndIsLogged)
{
    test::LogCapture log;
    EffectContainer container;
    // The broken generator is added first, so once it is dropped the working one moves up to index
    // 0. One failure must not stop the generators after it.
    container.addEffect("broken", Vector3d(), 0.0f, 0.0f, -1, 1, false);
    container.addEffect("glow", Vector3d(), 0.0f, 0.0f, -1, 1, false);
    frames(container, 1);
    ASSERT_EQ(container.getPostEffectCount(), 1);
    EXPECT_EQ(container.getPostEffect(0)->getEffectName(), "glow");
    bool logged = false;
    for (const std::string& text : log.takeTexts())
        logged = logged || text.find("Error create system for EParticle") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(EffectGeneratorParticlesTest, LoadingMakesAsManyFreshEffectsAsWereRunning)
{
    for (bool generating : {true, false}) {
        SCOPED_TRACE(generating);
        EffectContainer container;
        container.addEffect("glow", Vector3d(7, 8, 0), 0.0f, 0.0f, -1, 2, false);
        frames(container, 2);
        container.setGenerate(generating);
        // Loading builds the effects again from the library, so "glow" must still be in it at this
        // point.
        const EffectContainer loaded = test::binaryRoundTrip(container);
        ASSERT_EQ(loaded.postEffects_.size(), 1u);
        const auto& made = loaded.postEffects_[0].getEffects();
        ASSERT_EQ(made.size(), 2u);
        for (const auto& held : made) {
            auto* particle = dynamic_cast<EParticle*>(held.get());
            ASSERT_NE(particle, nullptr);
            ASSERT_EQ(particle->getLayers().size(), 2u);
            EXPECT_EQ(particle->getPosition().x_, 7);
            // The emitters of the new effects must follow the saved state: a container that was
            // paused when saved must not start launching once loaded.
            EXPECT_EQ(particle->getLayers()[0]->spkEmitters_[0].first->isActive(), generating);
        }
    }
}

} // namespace
} // namespace vantor
