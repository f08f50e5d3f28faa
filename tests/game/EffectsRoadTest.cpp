// End-to-end: the sample game's particle effects, built from the definitions in its
// "core.dat", spawned by the garden signpost's generators and drawn with the garden
// through each renderer, over the real program.
#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/MainRoad.h"
#include "platform/d3d9/Direct3DDevice9.h"
#include "scene/effects/EParticle.h"
#include "scene/effects/ParticleManager.h"
#include "scene/object/Blitable.h"
#include "scene/renderer/DX9/DirectXRenderer.h"

namespace vantor {
namespace {

// Around the sparkle above the signpost: its glow rises at most about 40 pixels.
struct Area {
    int left, top, right, bottom;
};
constexpr Area SPARKLE_AREA{130, 460, 250, 580};

// One frame's worth of screen pixels (red, green, blue) in the area, row by row.
using Pixels = std::vector<std::uint32_t>;

class EffectsRoad : public MainRoad, public ::testing::WithParamInterface<bool> {
protected:
    bool openGL() const { return GetParam(); }

    void startInTheGarden()
    {
        if (openGL())
            startWithOpenGL();
        else
            start();
        if (IsSkipped() || HasFatalFailure())
            return;
        movePointer(POINTER_AT_REST);
        frames(1);
        click(BEGIN);
        click(NEW_GAME);
        click(DOOR);
        ASSERT_EQ(scene(), "garden");
    }

    Pixels screen(const Area& area) const
    {
        Pixels out;
        if (openGL()) {
            std::vector<std::uint8_t> rgba(1024 * 768 * 4);
            // The frame just presented is still in the back buffer.
            glReadBuffer(GL_BACK);
            glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) {
                    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(767 - y) * 1024 + x) * 4];
                    out.push_back(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
                }
        } else {
            auto& renderer = dynamic_cast<DirectXRenderer&>(getRenderer());
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    out.push_back(renderer.getDevice()->pixel(x, y) & 0xFFFFFFu);
        }
        return out;
    }

    static Blitable& signpost() { return dynamic_cast<Blitable&>(object("signpost")); }

    static EffectGenerator* generator(const std::string& effect)
    {
        for (int i = 0; i < signpost().getPostEffectCount(); ++i)
            if (signpost().getPostEffect(i)->getEffectName() == effect)
                return signpost().getPostEffect(i);
        return nullptr;
    }

    static std::vector<EParticle*> running(const std::string& effect)
    {
        std::vector<EParticle*> out;
        if (EffectGenerator* found = generator(effect))
            for (const auto& held : found->getEffects())
                if (auto* particle = dynamic_cast<EParticle*>(held.get()))
                    out.push_back(particle);
        return out;
    }
};

TEST_P(EffectsRoad, TheSignpostsSparkleIsBuiltFromItsTwoLayersAndLightsTheGarden)
{
    startInTheGarden();
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(ParticleManager::instance().lib_.count("sparkle"), 1u) << "the definitions come with core.dat";

    // With the signpost's effects stopped, every particle runs out and its effects end.
    signpost().setGenerate(false);
    framesUntil([] { return running("sparkle").empty() && running("hint").empty(); });
    EXPECT_TRUE(running("sparkle").empty());
    EXPECT_TRUE(running("hint").empty());
    const Pixels ground = screen(SPARKLE_AREA);

    signpost().setGenerate(true);
    frames(15);
    const std::vector<EParticle*> sparkles = running("sparkle");
    ASSERT_EQ(sparkles.size(), 1u) << "one sparkle is kept";
    ASSERT_EQ(sparkles[0]->getLayers().size(), 2u);
    EXPECT_EQ(sparkles[0]->getLayers()[0]->getName(), "sparkle");
    for (EParticleLayer* layer : sparkles[0]->getLayers())
        EXPECT_GT(layer->getParticleCount(), 0u) << "each layer runs its own particles";

    // The glow adds its gold to what is below: no pixel darker, many brighter.
    const Pixels lit = screen(SPARKLE_AREA);
    ASSERT_EQ(lit.size(), ground.size());
    int brighter = 0;
    int darker = 0;
    for (std::size_t i = 0; i < lit.size(); ++i) {
        for (int shift : {16, 8, 0}) {
            const int before = static_cast<int>(ground[i] >> shift & 0xFF);
            const int after = static_cast<int>(lit[i] >> shift & 0xFF);
            // OpenGL may round a blended channel by one either way.
            if (after + 1 < before)
                ++darker;
        }
        if (lit[i] != ground[i])
            ++brighter;
    }
    EXPECT_EQ(darker, 0);
    EXPECT_GT(brighter, 40) << "the sparkle's dots are drawn";

    // Frame by frame the glow keeps drawing while its dots come and go.
    for (int frame = 0; frame < 5; ++frame) {
        frames(1);
        EXPECT_NE(screen(SPARKLE_AREA), ground) << "frame " << frame;
    }
}

TEST_P(EffectsRoad, HintsBurstOnTheSignpostsPictureAndFlashAMomentLater)
{
    startInTheGarden();
    if (IsSkipped() || HasFatalFailure())
        return;
    const Vector5d area = dynamic_cast<Placable&>(object("signpost")).getPosition();
    bool flashed = false;
    int seen = 0;
    // Hints come every two to three seconds, two at most at a time.
    for (int frame = 0; frame < 200; ++frame) {
        frames(1);
        const std::vector<EParticle*> hints = running("hint");
        EXPECT_LE(hints.size(), 2u);
        for (EParticle* hint : hints) {
            ++seen;
            EXPECT_NEAR(hint->getPosition().x_, area.x_, area.w_ / 2 + 0.5);
            EXPECT_NEAR(hint->getPosition().y_, area.y_, area.h_ / 2 + 0.5);
            for (EParticleLayer* layer : hint->getLayers())
                if (!layer->getShowing().empty())
                    flashed = true;
        }
    }
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(flashed) << "the burst's time line starts its flash";
}

INSTANTIATE_TEST_SUITE_P(Renderers, EffectsRoad, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OpenGL") : std::string("Software");
                         });

} // namespace
} // namespace vantor
