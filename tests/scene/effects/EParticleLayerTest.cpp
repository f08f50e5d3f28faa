// Building running layers from their definitions: zones, emitters, modifiers, the
// renderer, the model, and what a layer takes from its effect.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "platform/spark/SPK.h"
#include "scene/base/Exception.h"
#include "scene/effects/EParticle.h"
#include "scene/renderer/ImageManager.h"
#include "support/ParticleTestRenderer.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// Builds running layers from small definitions and reads back the SPK objects they hold. A test
// takes the plain definition from layerDef, changes the fields it is about and hands it to build,
// which sets the scale on the shared parent effect and constructs the layer under it. The checks
// then look straight into the layer's emitters, modifiers, renderer, model and system. Textures
// come from the fixture's own folder and renderer, and without that renderer the tests are
// skipped.
class EParticleLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests can use
        // textures_.renderer() without checking it for null.
        if (textures_.renderer() == nullptr)
            GTEST_SKIP() << "another renderer was made first";
    }

    // A layer of one emitter drawn with "dot.png".
    static EParticleLayerDef layerDef()
    {
        EParticleLayerDef def;
        def.renderer_.texturePath_ = "dot.png";
        EEmitter emitter;
        emitter.group_ = 10;
        emitter.flow_ = 100.0f;
        // A tank of -1 never runs dry, so the emitter goes on launching for as long as its group
        // has room.
        emitter.tank_ = -1;
        def.emitters_.push_back(emitter);
        return def;
    }

    // The layer built inside an effect whose scale is size.
    std::unique_ptr<EParticleLayer> build(const EParticleLayerDef& def, float size = 1.0f)
    {
        // The scale has to be set before the layer is constructed, because a layer whose
        // definition gives no size of its own takes the parent's while it is being built.
        parent_.size_ = size;
        return std::make_unique<EParticleLayer>(Vector2d(), &parent_, def);
    }

    // Members are destroyed in reverse order, so the textures and their renderer are still there
    // when parent_ goes.
    test::ParticleTextures textures_;
    EParticle parent_;
};

// One kind of zone and what the emitter should hold after building. An empty className means that
// the definition adds no zone, and position is then not compared.
struct ZoneCase {
    const char* name;
    EZone zone;
    const char* className; // "" for none of the layer's own
    SPK::Vector3D position;
};

TEST_F(EParticleLayerTest, ZonesOfEachKindSitAtTheLayersPointPlusBothOffsets)
{
    // Layer at (10, 20) with delta (1, 2); zone delta (3, 4): P = (14, 26).
    auto zone = [](int kind) {
        // Every field is filled whatever the kind, so each kind has to pick out the ones it uses:
        // the ring its two radii, the line its two ends.
        EZone z;
        z.type_ = kind;
        z.delta_ = Vector2d(3, 4);
        z.minradius_ = 2.0f;
        z.radius_ = 5.0f;
        z.p0_ = Vector2d(-6, 0);
        z.p1_ = Vector2d(6, 0);
        z.dimension_ = Vector3d(8, 4, 2);
        return z;
    };
    // Kinds 1 to 5 each build a zone of their own. 0 and 6 lie just outside that range on either
    // side, and both leave the emitter as it was.
    const ZoneCase cases[] = {
        {"plane", zone(1), "Plane", {14, 26, 0}}, {"ring", zone(2), "Ring", {14, 26, 0}},
        {"point", zone(3), "Point", {14, 26, 0}}, {"line", zone(4), "Line", {14, 26, 0}},
        {"box", zone(5), "AABox", {14, 26, 0}},   {"none", zone(0), "", {}},
        {"unknown", zone(6), "", {}},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        EParticleLayerDef def = layerDef();
        def.position_ = Vector2d(10, 20);
        def.delta_ = Vector2d(1, 2);
        def.emitters_[0].zone_ = c.zone;
        // The scale of 2 doubles the ring's radii, 2 and 5 becoming 4 and 10, but moves no point:
        // the expected place stays 10 + 1 + 3 = 14 and 20 + 2 + 4 = 26.
        const auto layer = build(def, 2.0f);
        const SPK::Zone* built = layer->spkEmitters_[0].first->getZone();
        if (std::string(c.className).empty()) {
            // The emitter keeps the engine's own point at its origin.
            EXPECT_EQ(built->getClassName(), "Point");
            // A definition of kind 3 gives the class name "Point" too, so it is the position at
            // the origin that tells the untouched zone from a built one.
            EXPECT_EQ(built->getPosition(), SPK::Vector3D());
            continue;
        }
        EXPECT_EQ(built->getClassName(), c.className);
        EXPECT_EQ(built->getPosition(), c.position);
        if (const auto* ring = dynamic_cast<const SPK::Ring*>(built)) {
            EXPECT_FLOAT_EQ(ring->getMinRadius(), 4.0f) << "radii scale with the layer";
            EXPECT_FLOAT_EQ(ring->getMaxRadius(), 10.0f);
        }
        if (const auto* line = dynamic_cast<const SPK::Line*>(built)) {
            const SPK::Vector3D offset = line->getTransformOffset();
            // A transformed bound includes the system's transform, so the offset is taken off
            // first. What remains is the zone's point plus the unscaled end: 14 - 6 = 8 here and
            // 14 + 6 = 20 for the other end.
            EXPECT_EQ(line->getTransformedBound(0) - offset, SPK::Vector3D(8, 26, 0));
            EXPECT_EQ(line->getTransformedBound(1) - offset, SPK::Vector3D(20, 26, 0));
        }
        // The system's transform places the zone at the layer's point.
        EXPECT_EQ(built->getTransformOffset(), SPK::Vector3D(10, 20, 0));
    }
}

TEST_F(EParticleLayerTest, EmitterKindsWithTheirSettingsAndTheNormalEmitterAsFallback)
{
    // Kinds 0 and 9 lie outside 1 to 5. They still give a working NormalEmitter and raise no
    // error, unlike an unknown kind of modifier, which ends the program.
    const struct {
        int kind;
        const char* className;
    } cases[] = {{1, "NormalEmitter"},  {2, "RandomEmitter"},   {3, "SphericEmitter"}, {4, "StaticEmitter"},
                 {5, "StraightEmitter"}, {0, "NormalEmitter"}, {9, "NormalEmitter"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EParticleLayerDef def = layerDef();
        EEmitter& e = def.emitters_[0];
        e.type_ = c.kind;
        e.flow_ = 7.0f;
        e.tank_ = 30;
        e.forceMin_ = 2.0f;
        e.forceMax_ = 5.0f;
        e.group_ = 17;
        e.direction_ = Vector3d(0, -1, 0);
        e.angleA_ = 0.25f;
        e.angleB_ = 0.5f;
        // With a scale of 3 the forces 2 and 5 become 6 and 15, while the flow, the tank and the
        // group's capacity stay as the definition gives them.
        const auto layer = build(def, 3.0f);
        ASSERT_EQ(layer->spkEmitters_.size(), 1u);
        const SPK::Emitter* emitter = layer->spkEmitters_[0].first;
        EXPECT_EQ(emitter->getClassName(), c.className);
        EXPECT_TRUE(emitter->isPlanar());
        EXPECT_FLOAT_EQ(emitter->getFlow(), 7.0f);
        EXPECT_EQ(emitter->getTank(), 30);
        EXPECT_FLOAT_EQ(emitter->getForceMin(), 6.0f) << "forces scale with the layer";
        EXPECT_FLOAT_EQ(emitter->getForceMax(), 15.0f);
        ASSERT_EQ(layer->spkSystem_->getGroups().size(), 1u);
        EXPECT_EQ(layer->spkSystem_->getGroups()[0]->getCapacity(), 17u);
        // The cast gives null for the other classes, so the direction is compared for kind 5
        // alone.
        if (const auto* straight = dynamic_cast<const SPK::StraightEmitter*>(emitter)) {
            EXPECT_EQ(straight->getDirection(), SPK::Vector3D(0, -1, 0));
        }
    }
}

TEST_F(EParticleLayerTest, ModifiersByKindWithTheirWordsSharedByEveryGroup)
{
    // The trigger words are matched with their case: "ALWAYS" is known, but "always" is not and
    // falls back to INSIDE_ZONE, just as an empty word does.
    const struct {
        int kind;
        const char* className;
        const char* trigger;
        int expectedTrigger;
    } cases[] = {
        {1, "Collision", "", SPK::INSIDE_ZONE},
        {2, "Destroyer", "OUTSIDE_ZONE", SPK::OUTSIDE_ZONE},
        {3, "LinearForce", "ALWAYS", SPK::ALWAYS},
        {4, "ModifierGroup", "EXIT_ZONE", SPK::EXIT_ZONE},
        {5, "Obstacle", "INTERSECT_ZONE", SPK::INTERSECT_ZONE},
        {6, "PointMass", "always", SPK::INSIDE_ZONE}, // an unknown word reads as none
        {7, "Vortex", "", SPK::INSIDE_ZONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        EParticleLayerDef def = layerDef();
        // The definition has two emitters but one modifier, and the layer must still build that
        // modifier once. The groups are compared by pointer below, so a copy made for each group
        // would fail.
        def.emitters_.push_back(def.emitters_[0]);
        EModifier modifier;
        modifier.type_ = c.kind;
        modifier.trigger_ = c.trigger;
        // A point zone is offered to every kind, so a null zone afterwards means that the kind
        // does not take one, not that none was given.
        modifier.zone_.type_ = 3;
        def.modifiers_.push_back(modifier);
        const auto layer = build(def);
        ASSERT_EQ(layer->spkModifiers_.size(), 1u);
        SPK::Modifier* built = layer->spkModifiers_[0];
        EXPECT_EQ(built->getClassName(), c.className);
        EXPECT_TRUE(built->isAnchor());
        // Collision (1) and Vortex (7) end up without a zone. Their trigger is not compared, so
        // the expectedTrigger in those two rows has no effect.
        const bool takesZone = c.kind >= 2 && c.kind <= 6;
        EXPECT_EQ(built->getZone() != nullptr, takesZone);
        if (takesZone) {
            EXPECT_EQ(built->getTrigger(), c.expectedTrigger);
        }
        for (SPK::Group* group : layer->spkSystem_->getGroups()) {
            // The group's own rotator first, then the layer's modifiers.
            ASSERT_EQ(group->getModifiers().size(), 2u);
            EXPECT_EQ(group->getModifiers()[0]->getClassName(), "Rotator");
            EXPECT_EQ(group->getModifiers()[1], built);
        }
    }
}

TEST_F(EParticleLayerTest, AnUnknownModifierKindEndsTheProgram)
{
    EParticleLayerDef def = layerDef();
    EModifier modifier;
    // Known kinds run from 1 to 7, so 8 is the first one past the end.
    modifier.type_ = 8;
    def.modifiers_.push_back(modifier);
    test::TempDir dir;
    const std::string out = dir.file("stdout.txt");
    // EXPECT_EXIT runs the block in a child process and matches only its stderr, so stdout is sent
    // to a file whose path was settled beforehand. The codes 1 for a failed redirect and 0 for a
    // build that went through both differ from the expected 42.
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) == nullptr)
                std::exit(1);
            build(def);
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
    // The parent reads the file once the child has ended. TempDir is declared outside the block,
    // so the folder is still there.
    EXPECT_EQ(test::readWholeFile(out), "CRITICAL ERROR: modifier type is unrecognized\n");
}

TEST_F(EParticleLayerTest, RendererTakesBlendingScaleAlignmentAndTheFrameGrid)
{
    // A scale of 0 reads as 1. The stretched scale of 2 by 0.5 turns the particles along their
    // direction unless noAlign is set, and noGlow swaps additive blending for alpha blending.
    const struct {
        bool noGlow, noAlign;
        float scaleX, scaleY;
        int rows, cols;
        SPK::BlendingMode blending;
        float expectX, expectY;
        SPK::OrientationMode orientation;
    } cases[] = {
        {false, false, 1.0f, 1.0f, 1, 1, SPK::BLENDING_ADD, 1.0f, 1.0f, SPK::FACING_CAMERA},
        {true, false, 0.0f, 0.0f, 1, 1, SPK::BLENDING_ALPHA, 1.0f, 1.0f, SPK::FACING_CAMERA},
        {false, false, 2.0f, 0.5f, 2, 3, SPK::BLENDING_ADD, 2.0f, 0.5f, SPK::DIRECTION_ALIGNED},
        {false, true, 2.0f, 0.5f, 0, 3, SPK::BLENDING_ADD, 2.0f, 0.5f, SPK::FACING_CAMERA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.noGlow << c.noAlign << c.scaleX << c.scaleY);
        EParticleLayerDef def = layerDef();
        def.renderer_.noGlow_ = c.noGlow;
        def.renderer_.noAlign_ = c.noAlign;
        def.renderer_.scaleX_ = c.scaleX;
        def.renderer_.scaleY_ = c.scaleY;
        def.renderer_.rowTextureCount_ = c.rows;
        def.renderer_.columnTextureCount_ = c.cols;
        const auto layer = build(def);
        const RendererEffectsBase* renderer = layer->spkRenderer_;
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->getBlending(), c.blending);
        EXPECT_FLOAT_EQ(renderer->getScaleX(), c.expectX);
        EXPECT_FLOAT_EQ(renderer->getScaleY(), c.expectY);
        EXPECT_EQ(renderer->getOrientation(), c.orientation);
        EXPECT_FALSE(renderer->isRenderingHintEnabled(SPK::DEPTH_TEST));
        EXPECT_FALSE(renderer->isRenderingHintEnabled(SPK::DEPTH_WRITE));
        EXPECT_EQ(renderer->getTexture().path_, "/textures/dot.png");
        // Two rows of three columns make 6 frames, so each particle gets a random one. A grid of 1
        // by 1 has nothing to choose from, and 0 by 3 multiplies to 0 and counts as no grid.
        const bool grid = c.rows * c.cols > 1;
        // The comparison binds before the conditional: 0 by 3 gives 0 and falls back to 1 row,
        // while 2 by 3 gives 6 and keeps its 2 rows.
        EXPECT_EQ(layer->textureParticle_.atlasRows_, c.rows * c.cols > 0 ? c.rows : 1);
        EXPECT_EQ(layer->spkModel_->isEnabled(SPK::PARAM_TEXTURE_INDEX), grid) << "a random frame per particle";
        EXPECT_EQ(layer->spkModel_->isRandom(SPK::PARAM_TEXTURE_INDEX), grid);
    }
}

TEST_F(EParticleLayerTest, LayersThatCannotBeBuiltThrowWhatTheSpawnCatches)
{
    EParticleLayerDef noTexture = layerDef();
    noTexture.renderer_.texturePath_.clear();
    try {
        // The line after this is reached only if the constructor did not throw. ADD_FAILURE
        // records the failure without throwing, so the catch below sees nothing but what the build
        // threw.
        build(noTexture);
        ADD_FAILURE() << "built without a renderer";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Error create system for EParticle");
    }
    // The file exists but holds no image, so the failure comes from decoding it and not from a
    // missing file. The error is of another type than the one above and names its code and
    // function.
    textures_.folder().writeFile("broken.png", "not a picture");
    EParticleLayerDef broken = layerDef();
    broken.renderer_.texturePath_ = "broken.png";
    try {
        build(broken);
        ADD_FAILURE() << "built with a texture that does not decode";
    } catch (const Exception& error) {
        EXPECT_EQ(error.code_, 45u);
        EXPECT_EQ(error.function_, "vantor::EParticleLayer::unseriaRenderer");
    }
}

TEST_F(EParticleLayerTest, ALayerAndEachOfItsCopiesHoldOneUseOfTheTexture)
{
    auto layer = build(layerDef());
    const std::string path = layer->textureParticle_.path_;
    // The renderer holds a use of the texture as well, so the count after building serves as the
    // base and no fixed number is assumed. From there it goes up by one with the copy, back down
    // when the first layer goes, and to -1 when the name is no longer held.
    const int built = ImageManager::getUseCountByName(path);
    auto copy = std::make_unique<EParticleLayer>(*layer);
    EXPECT_EQ(ImageManager::getUseCountByName(path), built + 1);
    EXPECT_EQ(copy->spkModel_, layer->spkModel_) << "copies share the model";
    EXPECT_EQ(copy->spkRenderer_, layer->spkRenderer_);
    EXPECT_NE(copy->spkEmitters_[0].first, layer->spkEmitters_[0].first) << "and run emitters of their own";
    // The first layer goes before its copy on purpose: the model and renderer are shared, and the
    // copy must still update and draw afterwards.
    layer.reset();
    EXPECT_EQ(ImageManager::getUseCountByName(path), built);
    EXPECT_TRUE(copy->update(20)) << "the shared parts outlive the template";
    EXPECT_TRUE(copy->doDraw());
    copy.reset();
    EXPECT_EQ(ImageManager::getUseCountByName(path), -1) << "the last use (with the renderer's) frees it";
}

TEST_F(EParticleLayerTest, LayersInheritScaleAndLifeTimesUnlessTheirDefinitionGivesThem)
{
    EParticleDef effect;
    effect.baseSize_ = 2.0f;
    effect.lifeTimeMin_ = 0.5f;
    effect.lifeTimeMax_ = 1.5f;
    EParticleLayerDef inherits = layerDef();
    // Parameter 4 is the size. Its single value of 6 is multiplied by the inherited scale of 2,
    // which gives the 12 expected below.
    inherits.model_.params_.push_back(EModelParam{4, false, false, false, {EModelParamTimeLine{0, 1, 6, 0, 0, 0}}});
    EParticleLayerDef own = layerDef();
    // A layer's own size replaces the effect's and is not multiplied by it: the result is 3, not
    // 6. Its single life time likewise becomes both the minimum and the maximum.
    own.baseSize_ = 3.0f;
    own.lifeTime_ = 4.0f;
    effect.layers_ = {inherits, own};
    EParticle particle(effect);
    ASSERT_EQ(particle.getLayers().size(), 2u);
    const EParticleLayer& first = *particle.getLayers()[0];
    EXPECT_FLOAT_EQ(first.size_, 2.0f);
    EXPECT_FLOAT_EQ(first.spkModel_->getLifeTimeMin(), 0.5f);
    EXPECT_FLOAT_EQ(first.spkModel_->getLifeTimeMax(), 1.5f);
    EXPECT_FLOAT_EQ(first.spkModel_->getValues(SPK::PARAM_SIZE)[0], 12.0f) << "sizes scale with the layer";
    const EParticleLayer& second = *particle.getLayers()[1];
    EXPECT_FLOAT_EQ(second.size_, 3.0f);
    EXPECT_FLOAT_EQ(second.spkModel_->getLifeTimeMin(), 4.0f);
    EXPECT_FLOAT_EQ(second.spkModel_->getLifeTimeMax(), 4.0f);

    EParticleDef immortal;
    immortal.layers_ = {layerDef()};
    EXPECT_TRUE(EParticle(immortal).getLayers()[0]->spkModel_->isImmortal()) << "no life time at all";
}

TEST_F(EParticleLayerTest, ModelFlagsFollowTheParametersAndColoursComeOnTheByteScale)
{
    EParticleLayerDef def = layerDef();
    // The three booleans are mutable, random and interpolated, in that order. In a time line entry
    // the second number tells its form: 1 for one value, 2 for two and 3 for four.
    def.model_.params_ = {
        EModelParam{0, true, true, false, {EModelParamTimeLine{0, 3, 255, 0, 51, 102}}},
        EModelParam{3, false, false, true, {EModelParamTimeLine{0, 1, 0, 0, 0, 0}, EModelParamTimeLine{1, 2, 255, 51, 0, 0},
                                            EModelParamTimeLine{0.5f, 3, 1, 1, 1, 1}}},
        EModelParam{7, true, true, true, {}},
        EModelParam{11, false, false, false, {EModelParamTimeLine{0, 1, 9, 0, 0, 0}}},
    };
    const auto layer = build(def);
    const SPK::Model& model = *layer->spkModel_;
    // Parameters 0, 3 and 11 set their flags. Parameter 7 has no entries, so it sets none,
    // although all its booleans are true.
    EXPECT_EQ(model.getFlags(), SPK::FLAG_RED | SPK::FLAG_ALPHA | SPK::FLAG_CUSTOM_0);
    EXPECT_EQ(model.getMutableFlags(), SPK::FLAG_RED);
    EXPECT_EQ(model.getRandomFlags(), SPK::FLAG_RED);
    EXPECT_EQ(model.getInterpolatedFlags(), SPK::FLAG_ALPHA);
    const auto& red = model.getValues(SPK::PARAM_RED);
    // Colour values are divided by 255: 255 gives 1, 51 gives 0.2 and 102 gives 0.4.
    EXPECT_FLOAT_EQ(red[0], 1.0f);
    EXPECT_FLOAT_EQ(red[2], 0.2f);
    EXPECT_FLOAT_EQ(red[3], 0.4f);
    const auto& curve = model.getInterpolator(SPK::PARAM_ALPHA)->getGraph();
    ASSERT_EQ(curve.size(), 2u) << "a four-value entry adds nothing to a curve";
    EXPECT_FLOAT_EQ(curve[1].x, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].y0, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].y1, 0.2f);
}

TEST_F(EParticleLayerTest, HiddenLayersAreDroppedAtTheFirstUpdateAndEmptyDefinitionsGiveEmptyEffects)
{
    EParticleLayerDef hidden = layerDef();
    hidden.hide_ = true;
    EParticleDef def;
    // The hidden layer comes first, so the renderer made last belongs to the visible one, and that
    // is the one whose single drawing is counted below.
    def.layers_ = {hidden, layerDef()};
    EParticle particle(def);
    ASSERT_EQ(particle.getLayers().size(), 2u);
    EXPECT_NE(particle.getLayers()[0]->spkSystem_, nullptr) << "built all the same";
    EXPECT_TRUE(particle.update(20));
    EXPECT_EQ(particle.getLayers().size(), 1u);
    EXPECT_GT(particle.getParticleCount(), 0u);
    EXPECT_TRUE(particle.doDraw());
    EXPECT_EQ(textures_.renderer()->made_.back()->renders_, 1);

    EXPECT_TRUE(EParticle(EParticleDef()).isEmpty());
}

TEST_F(EParticleLayerTest, MovingALayerCarriesItsSystemAndItsVortexButNotTheOtherZones)
{
    EParticleLayerDef def = layerDef();
    def.delta_ = Vector2d(5, 6);
    def.emitters_[0].zone_.type_ = 3;
    EModifier vortex;
    vortex.type_ = 7;
    vortex.position_ = Vector3d(0, 0, 3);
    def.modifiers_.push_back(vortex);
    const auto layer = build(def);
    // The system goes to the position plus the delta, 100 + 5 and 200 + 6. The vortex takes the
    // bare position and keeps its own z of 3.
    layer->setPosition(100, 200);
    EXPECT_EQ(layer->spkSystem_->getTransformPosition(), SPK::Vector3D(105, 206, 0));
    EXPECT_EQ(dynamic_cast<SPK::Vortex*>(layer->spkModifiers_[0])->getPosition(), SPK::Vector3D(100, 200, 3));
    const SPK::Zone* zone = layer->spkEmitters_[0].first->getZone();
    EXPECT_EQ(zone->getPosition(), SPK::Vector3D(5, 6, 0)) << "zones keep their own coordinates";
    // The zone's own (5, 6) is added to the system's (105, 206), so the layer's delta counts in
    // both parts.
    EXPECT_EQ(zone->getTransformedPosition(), SPK::Vector3D(110, 212, 0));
    // No new setPosition is needed: the layer remembers (100, 200) and places its system again
    // from that and the new delta.
    layer->setDelta(0, 0);
    EXPECT_EQ(layer->spkSystem_->getTransformPosition(), SPK::Vector3D(100, 200, 0)) << "re-placed at once";
}

} // namespace
} // namespace vantor
