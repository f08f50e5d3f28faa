// The ready-made systems the particle manager attaches to objects: what each preset
// builds, the trail following its object, sparks over a hit area, drawing before and after
// an object, switching an object's emitters, and the renderers and bitmaps they draw with.
#include <SDL/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/spark/SPK.h"
#include "scene/effects/ClickableZone.h"
#include "scene/effects/ParticleManager.h"
#include "scene/object/Clickable.h"
#include "scene/scenes/SceneManager.h"
#include "support/ParticleTestRenderer.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// A clickable object at a fixed rectangle whose hit test accepts every point, or none.
class Target : public Clickable {
public:
    // Tests change rect_ directly, and its area sets how many sparks the zone preset launches.
    SDL_Rect getRect() const override { return rect_; }
    // The point is ignored: with hits_ false the object has an area but no point in it that counts
    // as hit.
    bool hitTest(double /*x*/, double /*y*/) const override { return hits_; }
    SDL_Rect rect_{100, 200, 60, 40};
    bool hits_ = true;
};

// Writes a 24-bit BMP of one grey level with one brighter pixel at (0, 0).
void writeBitmap(const std::string& path, Uint8 grey, Uint8 corner)
{
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    ASSERT_NE(image, nullptr);
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, grey, grey, grey));
    SDL_Rect first{0, 0, 1, 1};
    // Painted after the grey fill, which would otherwise cover it. The one differing pixel lets a
    // test see where the first pixel ends up and how brightness is carried over.
    SDL_FillRect(image, &first, SDL_MapRGB(image->format, corner, corner, corner));
    ASSERT_EQ(SDL_SaveBMP(image, path.c_str()), 0);
    SDL_FreeSurface(image);
}

class ParticleManagerPresetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests read uploads, deletions and draw counts from this fixture's own renderer, so
        // they cannot run with another one. TearDown still runs after a skip.
        if (textures_.renderer() == nullptr)
            GTEST_SKIP() << "another renderer was made first";
        // The presets read their bitmaps from the working folder.
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        for (const char* name : {"flare.bmp", "fire2.bmp", "explosion.bmp"})
            writeBitmap(name, 128, 255);
        // This switch is static and one test turns it off, so it is set again for each test.
        SceneManager::setEffectsEnabled(true);
        // Every frame count below builds on this step of 20 ms: 5 frames are 100 ms and 50 frames
        // a second.
        setFrameTime(20);
    }
    void TearDown() override
    {
        // Detaches the systems while target_ and the texture renderer still exist, since the
        // members are destroyed only after TearDown.
        manager_.clear();
        // old_ stays empty when SetUp skipped before changing the folder. Otherwise the process
        // leaves the temporary folder here, before dir_ is destroyed.
        if (!old_.empty())
            std::filesystem::current_path(old_);
    }

    void makeAllRenderers()
    {
        // Kinds 0 to 4 are the renderers the presets draw with. They have to exist before a preset
        // is built, as a group takes its renderer at that moment.
        for (int kind = 0; kind <= 4; ++kind)
            ASSERT_TRUE(manager_.createWalkEffects(kind));
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            manager_.update();
    }
    // A system that has ended is looked up as null, and counts here as having no particles.
    static std::size_t particles(SPK::System* system) { return system != nullptr ? system->getNbParticles() : 0; }

    // Declared before manager_ and so destroyed after it: the renderer outlives the textures the
    // manager gives back.
    test::ParticleTextures textures_;
    test::TempDir dir_;
    std::filesystem::path old_;
    ParticleManager manager_;
    Target target_;
};

TEST_F(ParticleManagerPresetsTest, EachKindBuildsItsPreset)
{
    makeAllRenderers();
    const SPK::Vector3D at(50.0f, 60.0f, 0.0f);
    const SPK::Vector3D gravity(1.0f, 2.0f, 0.0f);
    const struct {
        int kind;
        const char* name;
        std::uint32_t enabled, mutableFlags, random, interpolated;
        std::size_t capacity;
        float lifeMin, lifeMax;
        std::vector<std::string> emitters;
        // For kind 2 the flow follows the object's area: 60 by 40 pixels divided by 1200 is 2
        // sparks a second.
        float firstFlow;
        int firstTank;
        // Fire and smoke are built at fixed places with a gravity of their own, whatever is passed
        // in; the other kinds take both from the arguments. Kind 9, which has no preset, comes out
        // as the splash of kind 0.
        SPK::Vector3D zoneAt; // the first emitter's zone
        SPK::Vector3D gravity;
        float friction;
        int rendererKind;
    } cases[] = {
        {1, "PET_TRAIL", 15, 8, 7, 0, 50, 0.2f, 0.5f, {"RandomEmitter"}, 100.0f, -1, at, gravity, 1.0f, 1},
        {2, "PET_ZONE", 15, 0, 7, 8, 50, 0.5f, 1.0f, {"RandomEmitter"}, 60.0f * 40.0f / 1200.0f, -1, at, gravity,
         0.5f, 2},
        {3, "PET_FIRE", 223, 75, 195, 16, 135, 1.0f, 1.5f,
         {"StraightEmitter", "StraightEmitter", "StraightEmitter", "StraightEmitter", "StraightEmitter"}, 40.0f,
         -1, SPK::Vector3D(600.0f, 600.0f, 0.0f), SPK::Vector3D(0.0f, -50.0f, 0.0f), 0.0f, 3},
        {4, "PET_SMOKE", 223, 83, 192, 8, 135, 5.0f, 5.0f, {"StraightEmitter"}, 35.0f, -1,
         SPK::Vector3D(600.0f, 580.0f, 0.0f), SPK::Vector3D(0.0f, -5.0f, 0.0f), 0.0f, 4},
        {0, "PET_SPLASH", 15, 8, 7, 0, 500, 1.0f, 2.0f, {"RandomEmitter"}, -1.0f, 500, at, gravity, 1.0f, 0},
        {9, "PET_SPLASH", 15, 8, 7, 0, 500, 1.0f, 2.0f, {"RandomEmitter"}, -1.0f, 500, at, gravity, 1.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        SPK::Group* group =
            manager_.createPresetGroup(c.kind, at, SPK::Vector3D(0.5f, 0.5f, 0.5f), gravity, &target_);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getName(), c.name);
        const SPK::Model& model = *group->getModel();
        // The flags are compared as whole masks, so a parameter added to or dropped from a
        // preset's model shows up here.
        EXPECT_EQ(model.getFlags(), c.enabled);
        EXPECT_EQ(model.getMutableFlags(), c.mutableFlags);
        EXPECT_EQ(model.getRandomFlags(), c.random);
        EXPECT_EQ(model.getInterpolatedFlags(), c.interpolated);
        EXPECT_FLOAT_EQ(model.getLifeTimeMin(), c.lifeMin);
        EXPECT_FLOAT_EQ(model.getLifeTimeMax(), c.lifeMax);
        EXPECT_EQ(group->getCapacity(), c.capacity);
        ASSERT_EQ(group->getEmitters().size(), c.emitters.size());
        for (std::size_t i = 0; i < c.emitters.size(); ++i)
            EXPECT_EQ(group->getEmitters()[i]->getClassName(), c.emitters[i]);
        const SPK::Emitter& first = *group->getEmitters().front();
        EXPECT_FLOAT_EQ(first.getFlow(), c.firstFlow);
        EXPECT_EQ(first.getTank(), c.firstTank);
        ASSERT_NE(first.getZone(), nullptr);
        EXPECT_EQ(first.getZone()->getPosition().x, c.zoneAt.x);
        EXPECT_EQ(first.getZone()->getPosition().y, c.zoneAt.y);
        EXPECT_EQ(group->getGravity().y, c.gravity.y);
        EXPECT_FLOAT_EQ(group->getFriction(), c.friction);
        // The group points at the manager's own renderer, not a copy, and destroying the group
        // below must leave that renderer usable for the next case.
        EXPECT_EQ(group->getRenderer(), manager_.getWalkRenderer(c.rendererKind));
        SPK::Factory::destroy(group);
    }
}

TEST_F(ParticleManagerPresetsTest, TheFireLaunchesFromFiveRingsAndTheColourGivesClampedRanges)
{
    // The caller owns a group from createPresetGroup and gives it back through SPK's factory,
    // hence the deleter. Fire needs no object, so null is fine here.
    const std::unique_ptr<SPK::Group, void (*)(SPK::Group*)> fire(
        manager_.createPresetGroup(3, SPK::Vector3D(), SPK::Vector3D(), SPK::Vector3D(), nullptr),
        [](SPK::Group* g) { SPK::Factory::destroy(g); });
    // The rings lie in pairs round x = 600, at 4 and 7 to each side, and weaken outwards. Together
    // they launch 40 + 15 + 15 + 10 + 10 = 90 particles a second, which at the longest life of 1.5
    // seconds makes 135, the capacity the fire preset has.
    const struct {
        float x, y, radius, flow, forceMin, forceMax;
    } rings[] = {{600, 600, 5, 40, 10, 25}, {604, 600, 3, 15, 5, 15}, {596, 600, 3, 15, 5, 15},
                 {607, 600, 2, 10, 5, 15},  {593, 600, 2, 10, 5, 15}};
    ASSERT_EQ(fire->getEmitters().size(), std::size(rings));
    for (std::size_t i = 0; i < std::size(rings); ++i) {
        SCOPED_TRACE(i);
        const SPK::Emitter& emitter = *fire->getEmitters()[i];
        // A cast to a reference throws if the zone is not a ring, so a wrong shape fails the test
        // instead of being read as one.
        const auto& ring = dynamic_cast<const SPK::Ring&>(*emitter.getZone());
        EXPECT_EQ(ring.getPosition().x, rings[i].x);
        EXPECT_EQ(ring.getPosition().y, rings[i].y);
        EXPECT_EQ(ring.getMinRadius(), 0.0f);
        EXPECT_EQ(ring.getMaxRadius(), rings[i].radius);
        EXPECT_EQ(emitter.getFlow(), rings[i].flow);
        EXPECT_EQ(emitter.getForceMin(), rings[i].forceMin);
        EXPECT_EQ(emitter.getForceMax(), rings[i].forceMax);
    }
    EXPECT_EQ(fire->getRenderer(), nullptr) << "no renderer made yet: the fire is built without one";

    const std::unique_ptr<SPK::Group, void (*)(SPK::Group*)> trail(
        manager_.createPresetGroup(1, SPK::Vector3D(), SPK::Vector3D(0.1f, 0.5f, 0.9f), SPK::Vector3D(), nullptr),
        [](SPK::Group* g) { SPK::Factory::destroy(g); });
    // Each colour channel spreads by 0.25 to both sides and is cut to the range 0 to 1. Red 0.1
    // would run from -0.15 to 0.35 and starts at 0 instead; blue 0.9 would reach 1.15 and stops at
    // 1; green 0.5 is not cut.
    const struct {
        SPK::ModelParam param;
        float min, max;
    } ranges[] = {{SPK::PARAM_RED, 0.0f, 0.35f}, {SPK::PARAM_GREEN, 0.25f, 0.75f}, {SPK::PARAM_BLUE, 0.65f, 1.0f}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.param);
        EXPECT_FLOAT_EQ(trail->getModel()->getValues(r.param)[0], r.min);
        EXPECT_FLOAT_EQ(trail->getModel()->getValues(r.param)[1], r.max);
    }
}

TEST_F(ParticleManagerPresetsTest, SparksAreNotMadeWithoutTheirRendererOrAnArea)
{
    // The zone preset refuses to be built without its renderer, unlike the fire, which is built
    // with none.
    EXPECT_EQ(manager_.createPresetGroup(2, SPK::Vector3D(), SPK::Vector3D(), SPK::Vector3D(), &target_), nullptr);
    manager_.attachZonePreset(&target_, SPK::Vector3D(), true, SPK::Vector3D());
    EXPECT_EQ(manager_.getPreSystem(&target_), nullptr) << "nothing attached";
    ASSERT_TRUE(manager_.createWalkEffects(2));
    // The renderer is there now, so the null result comes from the missing object, whose area the
    // flow is worked out from.
    EXPECT_EQ(manager_.createPresetGroup(2, SPK::Vector3D(), SPK::Vector3D(), SPK::Vector3D(), nullptr), nullptr);
}

TEST_F(ParticleManagerPresetsTest, ATrailFollowsItsObjectWhileItLives)
{
    makeAllRenderers();
    target_.setPosition(10.0, 20.0, 0.0);
    manager_.attachPreset(&target_, 1, SPK::Vector3D(), SPK::Vector3D(1.0f, 1.0f, 1.0f), false, SPK::Vector3D(),
                          nullptr);
    SPK::System* system = manager_.getPostSystem(&target_);
    ASSERT_NE(system, nullptr);
    // The reference is held across the updates on purpose: the trail has to move this same zone,
    // not put a new one in its place.
    const SPK::Zone& zone = *system->getGroups().front()->getEmitters().front()->getZone();
    // The last point has a negative x, which must reach the zone uncut.
    const struct {
        double x, y;
    } path[] = {{10.0, 20.0}, {300.0, 120.0}, {-40.0, 5.5}};
    for (const auto& at : path) {
        target_.setPosition(at.x, at.y, 0.0);
        manager_.update();
        EXPECT_FLOAT_EQ(zone.getPosition().x, static_cast<float>(at.x));
        EXPECT_FLOAT_EQ(zone.getPosition().y, static_cast<float>(at.y));
    }
    EXPECT_GT(system->getNbParticles(), 0u);
}

TEST_F(ParticleManagerPresetsTest, SparksOverAClearMaskStillRunFrameByFrame)
{
    makeAllRenderers();
    target_.rect_ = SDL_Rect{100, 200, 600, 400}; // 200 sparks a second
    target_.hits_ = false;
    manager_.attachZonePreset(&target_, SPK::Vector3D(0.5f, 0.5f, 0.5f), true, SPK::Vector3D());
    SPK::System* system = manager_.getPreSystem(&target_);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getGroups().front()->getName(), "PET_ZONE");
    frames(10); // would never return if a launch searched the mask for ever
    EXPECT_GT(system->getNbParticles(), 0u);

    target_.hits_ = true;
    // clear() drops the renderers along with the systems, so the one for kind 2 is made again
    // before attaching; without it nothing would be attached and the lookup below would be null.
    manager_.clear();
    manager_.createWalkEffects(2);
    manager_.attachZonePreset(&target_, SPK::Vector3D(0.5f, 0.5f, 0.5f), true, SPK::Vector3D());
    // One frame of 20 ms at 200 sparks a second launches about 4, and they have hardly moved when
    // their places are checked.
    frames(1);
    const SPK::Group& sparks = *manager_.getPreSystem(&target_)->getGroups().front();
    ASSERT_GT(sparks.getNbParticles(), 0u);
    // Launched on the hit area, then moved by at most one short step.
    for (const SPK::Particle& p : sparks.getParticles()) {
        // The object spans x from 100 to 700; the bounds leave 10 pixels on each side for the
        // first step.
        EXPECT_GT(p.position().x, 90.0f);
        EXPECT_LT(p.position().x, 710.0f);
    }
}

TEST_F(ParticleManagerPresetsTest, PreAndPostSystemsDrawOnTheirSideAndEndWhenSpent)
{
    makeAllRenderers();
    // The last argument picks the side: true attaches the system drawn before the object, false
    // the one drawn after it.
    manager_.attachSplash(&target_, SPK::Vector3D(5.0f, 5.0f, 0.0f), SPK::Vector3D(1.0f, 0.0f, 0.0f), true);
    manager_.attachFireAndSmoke(&target_, false);
    SPK::System* pre = manager_.getPreSystem(&target_);
    SPK::System* post = manager_.getPostSystem(&target_);
    ASSERT_NE(pre, nullptr);
    ASSERT_NE(post, nullptr);
    ASSERT_EQ(post->getGroups().size(), 2u);
    EXPECT_EQ(post->getGroups()[0]->getName(), "PET_FIRE");
    EXPECT_EQ(post->getGroups()[1]->getName(), "PET_SMOKE");
    EXPECT_EQ(manager_.getPreSystem(nullptr), nullptr);

    frames(5);
    // After 100 ms none can have died yet, as the shortest splash life is one second, so the full
    // 500 are still counted.
    EXPECT_EQ(pre->getNbParticles(), 500u) << "a splash launches its whole tank at once";
    // The walk renderers are the counting kind from the test support, which lets the draws be
    // counted without a screen.
    auto* splash = dynamic_cast<test::CountingEffectsRenderer*>(manager_.getWalkRenderer(0));
    auto* fire = dynamic_cast<test::CountingEffectsRenderer*>(manager_.getWalkRenderer(3));
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(fire, nullptr);
    manager_.drawObjectEffects(&target_, true, 0);
    EXPECT_EQ(splash->renders_, 1);
    EXPECT_EQ(fire->renders_, 0);
    manager_.drawObjectEffects(&target_, false, 0);
    EXPECT_EQ(fire->renders_, 1);

    SceneManager::setEffectsEnabled(false);
    const std::size_t before = post->getNbParticles();
    manager_.drawObjectEffects(&target_, true, 0);
    manager_.drawObjectEffects(&target_, false, 0);
    frames(5);
    EXPECT_EQ(splash->renders_, 1) << "switched off: nothing drawn";
    EXPECT_EQ(fire->renders_, 1);
    EXPECT_GT(post->getNbParticles(), before) << "but the systems still run";

    // The splash lives at most two seconds after its one launch; the fire burns on.
    frames(2100 / 20);
    EXPECT_EQ(manager_.getPreSystem(&target_), nullptr);
    EXPECT_EQ(manager_.getPostSystem(&target_), post);
}

TEST_F(ParticleManagerPresetsTest, SwitchingAnObjectsEffectsStopsAndRestartsItsLaunches)
{
    makeAllRenderers();
    Target other;
    manager_.attachPreset(&target_, 1, SPK::Vector3D(), SPK::Vector3D(), true, SPK::Vector3D(), nullptr);
    manager_.attachFireAndSmoke(&target_, false);
    manager_.attachPreset(&other, 1, SPK::Vector3D(), SPK::Vector3D(), true, SPK::Vector3D(), nullptr);
    // Three frames are 60 ms, about 6 particles at the trail's flow of 100 a second.
    frames(3);

    manager_.stopObjectEffects(&target_);
    for (SPK::System* system : {manager_.getPreSystem(&target_), manager_.getPostSystem(&target_)})
        for (SPK::Group* group : system->getGroups())
            for (SPK::Emitter* emitter : group->getEmitters())
                EXPECT_FALSE(emitter->isActive()) << group->getName();
    EXPECT_TRUE(manager_.getPreSystem(&other)->getGroups().front()->getEmitters().front()->isActive())
        << "another object's effects are left alone";
    // Stopping ends the launches but leaves the particles already there. They live 0.2 seconds at
    // least, so the count can stay level over the next frames, and the check allows for that.
    const std::size_t stopped = particles(manager_.getPreSystem(&target_));
    frames(3);
    const std::size_t runningOut = particles(manager_.getPreSystem(&target_));
    EXPECT_LE(runningOut, stopped) << "no launches while stopped";

    manager_.setObjectEffectsActive(&target_, true);
    // These 100 ms bring about 10 new trail particles, more than can run out meanwhile.
    frames(5);
    EXPECT_GT(particles(manager_.getPreSystem(&target_)), runningOut) << "launching again";

    // Stopped for good: once its particles have run out the system is gone.
    manager_.stopObjectEffects(&target_);
    frames(1000 / 20); // the trail's particles live half a second at most
    EXPECT_EQ(manager_.getPreSystem(&target_), nullptr);
    EXPECT_GT(particles(manager_.getPreSystem(&other)), 0u);
}

TEST_F(ParticleManagerPresetsTest, WalkEffectsDrawTheirBitmapThroughTheCurrentRenderer)
{
    // Kind 6 is no preset's renderer and draws at scale 1. It comes last, so the pixels checked
    // after the loop are those of its bitmap.
    const struct {
        int kind;
        float scale;
    } cases[] = {{0, 5.0f}, {1, 15.0f}, {2, 30.0f}, {3, 3.0f}, {4, 3.0f}, {6, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(manager_.createWalkEffects(c.kind));
        RendererEffectsBase* renderer = manager_.getWalkRenderer(c.kind);
        ASSERT_NE(renderer, nullptr);
        EXPECT_FLOAT_EQ(renderer->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(renderer->getScaleY(), c.scale);
        EXPECT_EQ(renderer->getTexturingMode(), SPK::TEXTURE_2D);
        EXPECT_NE(renderer->getTexture().glId_, 0u);
        EXPECT_EQ(renderer->getTexture().atlasRows_, 1);
        EXPECT_EQ(renderer->getTexture().atlasCols_, 1);
        EXPECT_TRUE(renderer->isShared()) << "the systems using it must not free it";
    }
    // An alpha-only bitmap: white everywhere, its brightness becoming the coverage.
    const std::vector<std::uint8_t>& pixels = textures_.renderer()->lastPixels_;
    // The bitmap is 4 by 2 pixels and is uploaded with 4 bytes for each.
    ASSERT_EQ(pixels.size(), 4u * 2u * 4u);
    // The first two pixels: the corner of brightness 255 gets full coverage, and its grey
    // neighbour of 128 gets a coverage of 128. The colour bytes are 255 in both.
    EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 8)),
              (std::vector<std::uint8_t>{255, 255, 255, 255, 255, 255, 255, 128}));

    // Read before clear(), after which the renderer can no longer be asked for its texture.
    const std::uint32_t id = manager_.getWalkRenderer(1)->getTexture().glId_;
    manager_.clear();
    EXPECT_EQ(manager_.getWalkRenderer(1), nullptr);
    const std::vector<std::uint32_t>& deleted = textures_.renderer()->deleted_;
    EXPECT_NE(std::find(deleted.begin(), deleted.end(), id), deleted.end()) << "clear gives the textures back";
}

TEST_F(ParticleManagerPresetsTest, AMissingBitmapEndsTheProgram)
{
    // Removes the copy in the test's temporary folder, which is the working folder at this point.
    std::filesystem::remove("fire2.bmp");
    const std::string out = (dir_.path() / "stdout.txt").string();
    // The call runs in a child process whose stdout goes to a file, because EXPECT_EXIT looks at
    // stderr alone. The parent's manager lives on and is used again below.
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) == nullptr)
                std::exit(1);
            manager_.createWalkEffects(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
    // rfind with position 0 tests for a prefix: the text after the colon is left open.
    EXPECT_EQ(test::readWholeFile(out).rfind("CRITICAL ERROR: unable to load bitmap \"fire2.bmp\" :", 0), 0u)
        << test::readWholeFile(out);
    EXPECT_TRUE(manager_.createWalkEffects(4)) << "the other bitmaps are there";
}

} // namespace
} // namespace vantor
