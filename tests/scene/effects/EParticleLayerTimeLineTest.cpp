// A running layer over time: the emitters' looping curves, the command time line, the
// birth and death commands and the forms a command takes.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/spark/SPK.h"
#include "scene/effects/EParticle.h"
#include "support/LogCapture.h"
#include "support/ParticleTestRenderer.h"

namespace vantor {
namespace {

// Runs layers through chosen numbers of milliseconds and checks what their curves and commands
// have done by then. Definitions give times in seconds, while update takes milliseconds and the
// layer's clocks count them. Commands start copies of the layer's internal templates, which are
// then found in getShowing. The particles those started layers may hold are counted in one total
// shared by all layers, so the tests about room depend on earlier layers being gone.
class EParticleLayerTimeLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (textures_.renderer() == nullptr)
            GTEST_SKIP() << "another renderer was made first";
    }

    // One static emitter that launches nothing unless told to, drawn with "dot.png".
    static EParticleLayerDef layerDef(const std::string& name = "layer")
    {
        EParticleLayerDef def;
        def.name_ = name;
        def.lifeTime_ = 1.0f;
        def.renderer_.texturePath_ = "dot.png";
        EEmitter emitter;
        // Type 5 builds a StraightEmitter, which has a direction, so a direction curve has
        // something to act on.
        emitter.type_ = 5;
        emitter.group_ = 10;
        emitter.tank_ = -1;
        def.emitters_.push_back(emitter);
        return def;
    }

    std::unique_ptr<EParticleLayer> build(const EParticleLayerDef& def, float size = 1.0f)
    {
        parent_.size_ = size;
        return std::make_unique<EParticleLayer>(Vector2d(), &parent_, def);
    }

    // The time is in seconds. A curve reads as many of the three values as it needs: the flow one,
    // the force two (minimum, then maximum) and the direction three.
    static ETimeParam key(float time, float v1, float v2 = 0.0f, float v3 = 0.0f) { return {time, v1, v2, v3}; }

    test::ParticleTextures textures_;
    EParticle parent_;
};

// A curve of type 0 steps from key to key, and one of type 1 interpolates between them. The
// expected clock falls back to 0 once the last key has been reached.
struct CurveCase {
    const char* name;
    int type;
    std::vector<ETimeParam> keys;
    int dt;           // ms, one frame
    float flow;       // expected after that frame
    int clockAfter;   // ms
};

TEST_F(EParticleLayerTimeLineTest, FlowCurvesStepOrInterpolateAndLoop)
{
    // For the linear case 250 ms is a quarter of the second between the keys, so the flow is 10 +
    // 0.25 * (30 - 10) = 15. At 1000 ms the last key is reached: its 30 applies in that frame and
    // the clock starts again at 0. A lone key is first and last at once, so it applies even before
    // its time.
    const CurveCase cases[] = {
        {"one key applies and restarts every frame", 0, {key(0.5f, 9.0f)}, 250, 9.0f, 0},
        {"stepped keeps the first key until the next", 0, {key(0, 10), key(1, 30)}, 250, 10.0f, 250},
        {"linear is a quarter of the way at a quarter", 1, {key(0, 10), key(1, 30)}, 250, 15.0f, 250},
        {"before the first key its values hold", 1, {key(0.5f, 10), key(1, 30)}, 100, 10.0f, 100},
        {"the last key ends a round", 1, {key(0, 10), key(1, 30)}, 1000, 30.0f, 0},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EParticleLayerDef def = layerDef();
        // The flow built in is 1, which no case expects, so a curve that was never applied would
        // show.
        def.emitters_[0].flow_ = 1.0f;
        def.emitters_[0].flowTimeLine_.type_ = c.type;
        def.emitters_[0].flowTimeLine_.timeLines_ = c.keys;
        const auto layer = build(def);
        layer->update(c.dt);
        EXPECT_FLOAT_EQ(layer->spkEmitters_[0].first->getFlow(), c.flow);
        EXPECT_EQ(layer->emittersFlowData_[0].first, c.clockAfter);
    }
    // Without keys the clock stands and the flow stays as built.
    const auto still = build(layerDef());
    still->update(300);
    EXPECT_EQ(still->emittersFlowData_[0].first, 0);
}

TEST_F(EParticleLayerTimeLineTest, ForceAndDirectionCurvesScaleAndRaiseTheMaximumToTheMinimum)
{
    EParticleLayerDef def = layerDef();
    // The maximum of 3 lies below the minimum of 8. With the scale of 2 the minimum becomes 16,
    // and the maximum is raised to it. The direction is not scaled.
    def.emitters_[0].forceTimeLine_.timeLines_ = {key(0, 8.0f, 3.0f)};
    def.emitters_[0].directionTimeLine_.timeLines_ = {key(0, 1.0f, -1.0f, 0.5f)};
    const auto layer = build(def, 2.0f);
    // A frame of 0 ms is enough to apply a key at time 0.
    layer->update(0);
    const auto* emitter = dynamic_cast<SPK::StraightEmitter*>(layer->spkEmitters_[0].first);
    EXPECT_FLOAT_EQ(emitter->getForceMin(), 16.0f);
    EXPECT_FLOAT_EQ(emitter->getForceMax(), 16.0f) << "exactly the minimum";
    EXPECT_EQ(emitter->getDirection(), SPK::Vector3D(1.0f, -1.0f, 0.5f));

    // Emitters without a direction leave that curve alone.
    EParticleLayerDef random = def;
    random.emitters_[0].type_ = 2;
    const auto other = build(random);
    other->update(100);
    EXPECT_EQ(other->emittersDirectionsData_[0].first, 0);
}

TEST_F(EParticleLayerTimeLineTest, TimeLineCommandsRunOnceEachWhenTheirTimeComes)
{
    EParticleLayerDef def = layerDef();
    def.internalParticles_ = {layerDef("flash")};
    // The second command is due at 0.1 s, or 100 ms: not yet after the first 50 ms, but reached
    // exactly by the second.
    def.emitterTimeLine_.timeLines_ = {{0.0f, "createParticle|flash"}, {0.1f, "createParticle|flash"}};
    const auto layer = build(def);
    ASSERT_TRUE(layer->isEmitterTimeLine_);
    layer->update(0);
    EXPECT_EQ(layer->getShowing().size(), 1u) << "a command at 0 s runs on the first update";
    layer->update(50);
    EXPECT_EQ(layer->getShowing().size(), 1u);
    layer->update(50);
    EXPECT_EQ(layer->getShowing().size(), 2u);
    for (int i = 0; i < 10; ++i)
        layer->update(50);
    EXPECT_EQ(layer->getShowing().size(), 2u) << "never again";
    // Unlike the emitters' curves, this clock does not loop. It counts on past the last command:
    // 50 + 50 + 10 * 50 = 600.
    EXPECT_EQ(layer->emitterCurrentTime_, 600);
}

TEST_F(EParticleLayerTimeLineTest, CommandFormsStartTemplatesOrPlaySounds)
{
    // A sound needs its third part: "playSound|ghost" does nothing, while "playSound|ghost|2"
    // tries to play. A command that is empty, incomplete or names no template is passed over
    // without an error.
    const struct {
        const char* command;
        std::size_t started;
        bool played;
    } cases[] = {
        {"createParticle", 0, false},
        {"createParticle|twin", 2, false}, // two templates of that name
        {"createParticle|nobody", 0, false},
        {"playSound|ghost", 0, false},
        {"playSound|ghost|2", 0, true},
        {"", 0, false},
    };
    EParticleLayerDef def = layerDef();
    def.internalParticles_ = {layerDef("twin"), layerDef("twin"), layerDef("other")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case gets a layer of its own, so the started layers counted below come from its
        // command alone.
        const auto layer = build(def);
        // The started layers take the name the running layer has at that moment, not the "twin" of
        // their template.
        layer->setName("named");
        test::LogCapture log;
        layer->runCommand(c.command, 30, 40);
        ASSERT_EQ(layer->getShowing().size(), c.started);
        for (const auto& [finished, started] : layer->getShowing()) {
            EXPECT_FALSE(finished);
            EXPECT_EQ(started->getPosition().x_, 30);
            EXPECT_EQ(started->getPosition().y_, 40);
            EXPECT_EQ(started->getName(), "named");
        }
        // There is no sound called ghost, so the complaint in the log is the sign that playing was
        // tried.
        bool played = false;
        for (const std::string& text : log.takeTexts())
            played = played || text.find("sound ghost is not found") != std::string::npos;
        EXPECT_EQ(played, c.played);
    }
}

TEST_F(EParticleLayerTimeLineTest, BirthAndDeathCommandsReachTheCopyWhoseParticleItWas)
{
    EParticleLayerDef def = layerDef();
    def.emitters_[0].flow_ = -1.0f; // the whole tank at once
    def.emitters_[0].tank_ = 3;
    def.lifeTime_ = 0.05f;
    def.internalParticles_ = {layerDef("born"), layerDef("died")};
    // The boolean is false for a command run at a birth and true for one run at a death.
    def.particleTimeLine_.timeLines_ = {{false, "createParticle|born"}, {true, "createParticle|died"}};
    const auto templateLayer = build(def);
    auto first = std::make_unique<EParticleLayer>(*templateLayer);
    // Copies share their model, so a birth or death has to be led back to the copy that is being
    // updated. The second copy is made last and stays idle to show that the latest copy is not
    // simply taken.
    auto second = std::make_unique<EParticleLayer>(*templateLayer);

    first->update(20);
    EXPECT_EQ(first->getShowing().size(), 3u) << "one start per birth";
    EXPECT_TRUE(second->getShowing().empty()) << "the copy made last heard nothing";

    // The copy made last is destroyed before any particle of the first one dies, so the death
    // commands cannot lean on it.
    second.reset();
    // The particles live 50 ms, so this frame ends all three and adds three starts to the three
    // from their births.
    first->update(100);
    EXPECT_EQ(first->getShowing().size(), 6u) << "and one per death";

    auto third = std::make_unique<EParticleLayer>(*templateLayer);
    third->update(20);
    EXPECT_EQ(third->getShowing().size(), 3u);
    EXPECT_EQ(first->getShowing().size(), 6u);
    EXPECT_TRUE(templateLayer->getShowing().empty());
}

// A layer that runs for weeks keeps its time line's clock at its limit.
TEST_F(EParticleLayerTimeLineTest, TimeLineClockNeverOverflows)
{
    EParticleLayerDef def = layerDef();
    def.internalParticles_ = {layerDef("flash")};
    def.emitterTimeLine_.timeLines_ = {{1.0e5f, "createParticle|flash"}};
    const auto layer = build(def);
    // Adding 20 ms here would pass the largest value by 15. The clock must stop at the limit, and
    // the command, due at 100,000,000 ms, must still run.
    layer->emitterCurrentTime_ = std::numeric_limits<std::int32_t>::max() - 5;
    layer->update(20);
    EXPECT_EQ(layer->emitterCurrentTime_, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(layer->getShowing().size(), 1u) << "the command is due";
}

// Started layers, of every effect together, keep at most as many particles as one effect
// may: a command that would pass that starts nothing, says so once, and the room comes back
// as started layers go.
TEST_F(EParticleLayerTimeLineTest, StartedLayersKeepWithinTheirRoom)
{
    const std::size_t most = EParticleLayer::MOST_STARTED_PARTICLES;
    EParticleLayerDef big = layerDef("big");
    // Each started layer takes a quarter of the room, so four fill it exactly. Nothing is updated
    // in this test, so it is the groups' capacity that counts, not living particles.
    big.emitters_[0].group_ = static_cast<std::int32_t>(most / 4);
    EParticleLayerDef def = layerDef();
    def.internalParticles_ = {big};
    const std::size_t before = EParticleLayer::startedParticles();
    // The total is shared by all layers in the process. If anything were left over from before,
    // the sums below would not hold, so the test stops here.
    ASSERT_EQ(before, 0u);
    {
        const auto layer = build(def);
        const auto other = build(def);
        test::LogCapture log;
        for (int i = 0; i < 3; ++i)
            layer->runCommand("createParticle|big", 0, 0);
        other->runCommand("createParticle|big", 0, 0);
        EXPECT_EQ(EParticleLayer::startedParticles(), most);
        // The room is full after three starts from one layer and one from the other, so both of
        // these are refused. Only the first refusal is logged, even though the second comes from
        // another layer.
        layer->runCommand("createParticle|big", 0, 0);
        other->runCommand("createParticle|big", 0, 0);
        EXPECT_EQ(layer->getShowing().size(), 3u);
        EXPECT_EQ(other->getShowing().size(), 1u);
        const std::vector<std::string> texts = log.takeTexts();
        ASSERT_EQ(texts.size(), 1u) << "the first refusal is told";
        EXPECT_NE(texts[0].find("WARNING: effect layer \"big\" not started"), std::string::npos) << texts[0];
    }
    EXPECT_EQ(EParticleLayer::startedParticles(), 0u) << "the layers gone, their room is back";
    // A copy's started layers count as the original's do.
    const auto layer = build(def);
    layer->runCommand("createParticle|big", 0, 0);
    // The copy brings a started layer of its own, which takes a second quarter, so half the room
    // is in use.
    const EParticleLayer copy(*layer);
    EXPECT_EQ(copy.getShowing().size(), 1u);
    EXPECT_EQ(EParticleLayer::startedParticles(), most / 2);
}

// A started layer whose particles have all died and that launches no more goes at the next
// drawing, and gives its room back.
TEST_F(EParticleLayerTimeLineTest, EndedStartedLayersGo)
{
    EParticleLayerDef once = layerDef("once");
    once.lifeTime_ = 0.05f;
    once.emitters_[0].flow_ = -1.0f;
    once.emitters_[0].tank_ = 1;
    EParticleLayerDef def = layerDef();
    def.internalParticles_ = {once};
    const auto layer = build(def);
    layer->runCommand("createParticle|once", 0, 0);
    layer->update(20);
    layer->doDraw();
    ASSERT_EQ(layer->getShowing().size(), 1u) << "its particle lives";
    EXPECT_GT(EParticleLayer::startedParticles(), 0u);
    // The particle lives 50 ms and these frames add 200 ms. Each update is followed by a drawing
    // because ended layers are removed when drawing.
    for (int i = 0; i < 10; ++i) {
        layer->update(20);
        layer->doDraw();
    }
    EXPECT_TRUE(layer->getShowing().empty());
    EXPECT_EQ(EParticleLayer::startedParticles(), 0u);
}

} // namespace
} // namespace vantor
