#include "scene/object/EffectContainer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/archive/binary_oarchive.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Logger.h"
#include "scene/base/ValueRange.h"
#include "scene/effects/ParticleManager.h"
#include "scene/object/Clickable.h"
#include "scene/object/EffectBudget.h"
#include "scene/object/SnapshotIArchive.h"
#include "support/ArchiveRoundTrip.h"
#include "support/FullGameLine.h"
#include "support/LogCapture.h"
#include "support/StoredGenerators.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// A running effect that lives a fixed time and carries a few particle alphas. Every
// effect made (by the library's clone) and destroyed is counted, so tests can see how
// many a generator spawned and that each is deleted exactly once.
class TestEffect : public IEffects {
public:
    static inline int made = 0;
    static inline int destroyed = 0;
    // While set, no effect can be made (the library's clone throws); the refusals are counted.
    static inline bool refusing = false;
    static inline int refused = 0;

    TestEffect(int lifeMs, std::vector<float> alphas) : life_(lifeMs), alphas_(std::move(alphas)) {}
    TestEffect(const TestEffect& other) : IEffects(other), life_(other.life_), alphas_(other.alphas_)
    {
        if (refusing) {
            ++refused;
            throw std::runtime_error("no room for another effect");
        }
        ++made;
    }
    ~TestEffect() override { ++destroyed; }

    bool isAlive() override { return life_ > 0; }
    bool isEmpty() override { return alphas_.empty(); }
    bool doDraw() override
    {
        ++draws_;
        return drawable_;
    }
    bool update(int dt) override
    {
        life_ -= dt;
        return life_ > 0;
    }
    void stop() override { running_ = false; }
    void start() override { running_ = true; }
    void setPosition(double x, double y) override
    {
        x_ = x;
        y_ = y;
    }
    void setName(const std::string& name) override { name_ = name; }
    std::unique_ptr<IEffects> clone() const override { return std::make_unique<TestEffect>(*this); }
    std::size_t getParticleCount() override { return alphas_.size(); }
    bool getParticleAlpha(std::size_t index, float& alpha) override
    {
        if (index >= alphas_.size())
            return false;
        alpha = alphas_[index];
        return true;
    }
    bool setParticleAlpha(std::size_t index, float alpha) override
    {
        if (index >= alphas_.size())
            return false;
        alphas_[index] = alpha;
        return true;
    }

    int life_;
    std::vector<float> alphas_;
    bool running_ = true;
    bool drawable_ = true;
    int draws_ = 0;
    double x_ = 0.0;
    double y_ = 0.0;
    std::string name_;
};

TestEffect& effectOf(EffectGenerator& generator, std::size_t i)
{
    return static_cast<TestEffect&>(*generator.particles.at(i));
}

class EffectContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "spark" lives 1.5 s, "long" practically forever.
        ParticleManager::instance().addEffect("spark", std::make_unique<TestEffect>(1500, std::vector<float>{0.8f, 0.4f}));
        ParticleManager::instance().addEffect("long", std::make_unique<TestEffect>(1000000, std::vector<float>{1.0f}));
        TestEffect::made = 0;
        TestEffect::destroyed = 0;
        ASSERT_EQ(EffectBudget::running(), 0) << "effects counted that no generator holds";
    }
    // Whatever a test made and dropped, each effect left the game's count once.
    void TearDown() override { EXPECT_EQ(EffectBudget::running(), 0); }

    // Generators of "long" effects, each keeping as many as one may, together as many as the
    // game runs: it stays full while they are kept.
    static std::vector<std::unique_ptr<EffectContainer>> fillTheGame()
    {
        std::vector<std::unique_ptr<EffectContainer>> full;
        for (int i = 0; i < EffectBudget::MOST_RUNNING / EffectGenerator::MOST_KEPT; ++i) {
            full.push_back(std::make_unique<EffectContainer>());
            full.back()->addEffect("long", Vector3d(), 0.0f, 0.0f, -1, EffectGenerator::MOST_KEPT, false);
            full.back()->update(20);
        }
        EXPECT_EQ(EffectBudget::running(), EffectBudget::MOST_RUNNING);
        return full;
    }

    // Runs frames of dt ms; the number of effects made after each frame.
    std::vector<int> run(EffectContainer& container, int frames, int dt)
    {
        std::vector<int> made;
        for (int i = 0; i < frames; ++i) {
            container.update(dt);
            made.push_back(TestEffect::made);
        }
        return made;
    }
};

// ---------------------------------------------------------------------------- spawning

TEST_F(EffectContainerTest, SpawnCountsFollowTotalAndMaximumAlive)
{
    const struct {
        const char* what;
        int totalCount;
        int maxCount;
        int expectedAfterOneFrame;
    } cases[] = {
        {"five kept at once spawn in the first frame", -1, 5, 5},
        {"a negative maximum keeps as many as a generator may", 4, -1, 4},
        {"the total stops spawning", 2, 10, 2},
        {"a total of 0 never spawns", 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEffect::made = 0;
        EffectContainer container;
        container.addEffect("long", Vector3d(1, 2, 0), 0.0f, 0.0f, c.totalCount, c.maxCount, false);
        container.update(20);
        EXPECT_EQ(TestEffect::made, c.expectedAfterOneFrame);
        EXPECT_EQ(container.getPostEffect(0)->particles.size(), static_cast<std::size_t>(c.expectedAfterOneFrame));
        container.update(20);
        EXPECT_EQ(TestEffect::made, c.expectedAfterOneFrame) << "nothing more while the effects live";
    }
}

// However large its maximum or its total, or with none, a generator keeps at most its maximum
// or MOST_KEPT effects at once, never more in any update; a zero delay starts as many as it
// keeps in one update, and a total ends the spawning once spent.
TEST_F(EffectContainerTest, NoGeneratorKeepsMoreThanItsMaximumOrTheMostKept)
{
    constexpr int MOST = EffectGenerator::MOST_KEPT;
    const struct {
        const char* what;
        const char* effect; // "spark" ends after 1.5 s, "long" runs on
        float meanDelay;    // s
        int totalCount;
        int maxCount;
        int updates;
        int afterFirst; // effects kept after the first update
        int kept;       // the most kept after any update, and after the last
        int made;       // effects made in all
    } cases[] = {
        {"zero delay, one bit of the sparkle's maximum: 32,769", "long", 0.0f, -1, 32769, 5, MOST, MOST, MOST},
        {"zero delay, a maximum just above the most kept", "long", 0.0f, -1, MOST + 1, 3, MOST, MOST, MOST},
        {"zero delay, a maximum of the most kept", "long", 0.0f, -1, MOST, 3, MOST, MOST, MOST},
        {"zero delay, a maximum under the most kept", "long", 0.0f, -1, MOST - 1, 3, MOST - 1, MOST - 1, MOST - 1},
        {"a delay, no maximum, no total: one effect an update up to the most kept", "long", 0.02f, -1, -1, 1500, 1,
         MOST, MOST},
        // Each 256 live 75 updates; the last 220 of the total end at the 450th.
        {"zero delay, no maximum, a total of 1,500 effects that end: the most kept at a time until it is spent",
         "spark", 0.0f, 1500, -1, 600, MOST, MOST, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEffect::made = 0;
        EffectContainer container;
        container.addEffect(c.effect, Vector3d(1, 2, 0), c.meanDelay, 0.0f, c.totalCount, c.maxCount, false);
        const EffectGenerator& generator = *container.getPostEffect(0);
        std::size_t mostSeen = 0;
        for (int update = 0; update < c.updates; ++update) {
            container.update(20);
            if (update == 0)
                EXPECT_EQ(generator.particles.size(), static_cast<std::size_t>(c.afterFirst));
            mostSeen = std::max(mostSeen, generator.particles.size());
        }
        EXPECT_EQ(mostSeen, static_cast<std::size_t>(c.kept));
        EXPECT_EQ(TestEffect::made, c.made);
        if (c.totalCount > 0)
            EXPECT_TRUE(generator.isFinished()) << "the total spent and its effects ended";
        else
            EXPECT_EQ(generator.particles.size(), static_cast<std::size_t>(c.kept));
    }
}

// Asked for one effect more than it may keep, a generator makes none.
TEST_F(EffectContainerTest, SpawningAnEffectBeyondWhatTheGeneratorKeepsMakesNone)
{
    const struct {
        int maxCount;
        int kept;
    } cases[] = {{2, 2}, {0, 0}, {-1, EffectGenerator::MOST_KEPT}, {32769, EffectGenerator::MOST_KEPT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxCount);
        TestEffect::made = 0;
        EffectGenerator generator("long", EffectGenerator::GEN_POINT, Vector3d());
        generator.maxCount_ = c.maxCount;
        for (int i = 0; i < c.kept; ++i)
            ASSERT_TRUE(generator.spawnEffect()) << "effect " << i + 1;
        EXPECT_FALSE(generator.spawnEffect());
        EXPECT_EQ(generator.particles.size(), static_cast<std::size_t>(c.kept));
        EXPECT_EQ(TestEffect::made, c.kept);
    }
}

// However many generators the game holds, together they keep no more effects than the game runs
// at once, whoever asks: a spawn past it makes nothing and ends no generator, a spawn due waits
// for room, and once effects end the generators spawn again, a total to its end.
TEST_F(EffectContainerTest, ManyGeneratorsTogetherKeepNoMoreThanTheGameRuns)
{
    constexpr int MOST = EffectGenerator::MOST_KEPT;
    constexpr int BUDGET = EffectBudget::MOST_RUNNING;
    // "spark" lives 1.5 s: a burst made in the first update ends in the 75th, each generator's
    // effects after the generator has spawned in that update, in the order they are updated.
    constexpr int BURST_ENDED = 75;
    // As many generators keeping as many as one may as the budget holds.
    constexpr int FULL = BUDGET / MOST;
    const struct {
        const char* what;
        int generators;
        bool zone;
        int maxCount, totalCount;
        int keptFirst; // all of them together after the first update
        int madeAgain; // made in the two updates after the first burst ended
        int madeInAll; // made once every burst has ended; 0: without end
    } cases[] = {
        // The last generator fills the room the others leave as their bursts end, the others
        // the rest in the next update.
        {"one generator of 256 more than the budget holds, zero delay", FULL + 1, false, MOST, -1, BUDGET, BUDGET, 0},
        {"in zones", FULL + 1, true, MOST, -1, BUDGET, BUDGET, 0},
        {"with no maximum and no total", FULL + 1, false, -1, -1, BUDGET, BUDGET, 0},
        {"one generator of one more than the budget holds", BUDGET + 1, false, 1, -1, BUDGET, BUDGET, 0},
        // The first spend 256 of their 300 at once; then the last its first 256, and the first
        // their last 44 each.
        {"with a total of 300 each", FULL + 1, false, MOST, 300, BUDGET, MOST + FULL * 44, (FULL + 1) * 300},
        {"under the budget, nothing held back", FULL - 1, false, MOST, -1, BUDGET - MOST, BUDGET - MOST, 0},
    };
    Clickable zone;
    zone.setPlacement(Vector5d(100, 50, 20, 10, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<EffectContainer>> owners;
        for (int i = 0; i < c.generators; ++i) {
            owners.push_back(std::make_unique<EffectContainer>());
            if (c.zone)
                owners.back()->addZoneEffect("spark", &zone, 0.0f, 0.0f, c.totalCount, c.maxCount, false);
            else
                owners.back()->addEffect("spark", Vector3d(i, 0, 0), 0.0f, 0.0f, c.totalCount, c.maxCount, false);
        }
        const auto kept = [&owners] {
            std::size_t all = 0;
            for (const auto& owner : owners)
                for (int g = 0; g < owner->getPostEffectCount(); ++g)
                    all += owner->getPostEffect(g)->particles.size();
            return static_cast<int>(all);
        };
        const auto update = [&owners] {
            for (const auto& owner : owners)
                owner->update(20);
        };
        TestEffect::made = 0;
        update();
        EXPECT_EQ(kept(), c.keptFirst);
        EXPECT_EQ(TestEffect::made, c.keptFirst);
        for (int u = 1; u < BURST_ENDED - 1; ++u)
            update();
        EXPECT_EQ(TestEffect::made, c.keptFirst) << "nothing made while the room was taken";
        update();
        update();
        EXPECT_EQ(TestEffect::made, c.keptFirst + c.madeAgain) << "spawning again once effects ended";
        EXPECT_EQ(EffectBudget::running(), kept());
        for (int u = 0; u < 4 * BURST_ENDED; ++u) {
            update();
            ASSERT_LE(kept(), BUDGET);
            ASSERT_EQ(EffectBudget::running(), kept());
        }
        if (c.madeInAll > 0)
            EXPECT_EQ(TestEffect::made, c.madeInAll) << "every total spent, none lost to the budget";
        for (const auto& owner : owners)
            ASSERT_EQ(owner->getPostEffectCount(), 1) << "no generator ended for want of room";
    }
}

// With the game's budget full, asked for one effect a generator makes none, a point or a zone
// generator alike, and a copy clones only what there is room for; with room again, it does.
TEST_F(EffectContainerTest, NothingIsMadePastTheGamesBudgetWhoeverAsks)
{
    constexpr int MOST = EffectGenerator::MOST_KEPT;
    const std::vector<std::unique_ptr<EffectContainer>> full = fillTheGame();
    Clickable zone;
    zone.setPlacement(Vector5d(100, 50, 20, 10, 0));
    EffectGenerator point("long", EffectGenerator::GEN_POINT, Vector3d());
    EffectGenerator inZone("long", EffectGenerator::GEN_ZONE, &zone);
    TestEffect::made = 0;
    EXPECT_FALSE(point.spawnEffect());
    EXPECT_FALSE(inZone.spawnEffect());
    EXPECT_TRUE(inZone.update(20)) << "a zone generator without room goes on";
    const EffectGenerator copy(*full.back()->getPostEffect(0));
    EXPECT_TRUE(copy.particles.empty());
    EXPECT_EQ(TestEffect::made, 0);

    full.back()->removeEffect("long");
    EXPECT_TRUE(point.spawnEffect());
    EXPECT_TRUE(inZone.spawnEffect());
    const EffectGenerator second(*full.front()->getPostEffect(0));
    EXPECT_EQ(second.particles.size(), static_cast<std::size_t>(MOST - 2)) << "cloned as far as there was room";
    EXPECT_EQ(EffectBudget::running(), EffectBudget::MOST_RUNNING);
}

// The log's lines since the last look that tell an effect refused for want of room in the game.
std::vector<LogRecord> fullGameLines(test::LogCapture& log)
{
    std::vector<LogRecord> lines;
    for (LogRecord& record : log.take())
        if (record.text_.find(test::fullGameWords()) != std::string::npos)
            lines.push_back(std::move(record));
    return lines;
}

// With the game full, the first effect refused is logged as a warning naming the effect and the
// most the game runs, whoever asked for it: a spawn due in an update, one asked for at once, or
// the clone of a copy. The same generator asking again adds nothing. Nothing is logged where
// the game refuses nothing: a generator that keeps as many as it may itself, one paused or with
// no spawn due, the copy of one without effects.
TEST_F(EffectContainerTest, AnEffectTheFullGameRefusesIsLoggedWhoeverAskedForIt)
{
    const struct {
        const char* what;
        std::function<void(EffectGenerator& asking, const EffectGenerator& full)> ask;
        const char* logged; // the effect the line names; null: no line
    } cases[] = {
        {"a spawn due in an update", [](EffectGenerator& asking, const EffectGenerator&) { asking.update(20); },
         "spark"},
        {"a spawn asked for at once", [](EffectGenerator& asking, const EffectGenerator&) { asking.spawnEffect(); },
         "spark"},
        {"a copy cloning the effects of one that fills the game",
         [](EffectGenerator&, const EffectGenerator& full) { const EffectGenerator copy(full); }, "long"},
        {"a generator that keeps as many as its maximum",
         [](EffectGenerator& asking, const EffectGenerator&) {
             asking.maxCount_ = 0;
             asking.update(20);
             asking.spawnEffect();
         },
         nullptr},
        {"a paused generator",
         [](EffectGenerator& asking, const EffectGenerator&) {
             asking.setGenerate(false);
             asking.update(20);
         },
         nullptr},
        {"a spawn not yet due",
         [](EffectGenerator& asking, const EffectGenerator&) {
             asking.setDelays(1.0f, 0.0f);
             asking.update(20);
         },
         nullptr},
        {"a copy of a generator without effects",
         [](EffectGenerator& asking, const EffectGenerator&) { const EffectGenerator copy(asking); }, nullptr},
    };
    test::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::unique_ptr<EffectContainer>> full = fillTheGame();
        EffectGenerator asking("spark", EffectGenerator::GEN_POINT, Vector3d());
        EffectBudget::newLevel();
        log.take();
        c.ask(asking, *full.front()->getPostEffect(0));
        const std::vector<LogRecord> lines = fullGameLines(log);
        EXPECT_EQ(lines.size(), c.logged == nullptr ? 0u : 1u);
        if (c.logged == nullptr || lines.empty())
            continue;
        EXPECT_EQ(lines[0].text_, "WARNING: effect \"" + std::string(c.logged)
                                      + "\" not made: the game runs at most 512 effects at once and runs as many; "
                                        "later refusals in this level are not logged");
        EXPECT_EQ(lines[0].level_, LEVEL_WARNING);
        EXPECT_EQ(lines[0].function_, "vantor::EffectGenerator::spawnEffect");
        EXPECT_EQ(lines[0].file_, "src/scene/effects/EffectGenerator");
        c.ask(asking, *full.front()->getPostEffect(0));
        EXPECT_TRUE(fullGameLines(log).empty()) << "asked again";
    }
}

// A level that keeps the game full logs its first refused effect only: not again however long
// it stays full, its effects ending and the game filling again, nor once it has emptied and
// filled anew. Another level logs its own.
TEST_F(EffectContainerTest, AFullGameIsLoggedOnceALevel)
{
    constexpr int MOST = EffectGenerator::MOST_KEPT;
    // One generator more than fill the game, of "spark" effects that end after 1.5 s: the game
    // fills again whenever a burst ends.
    std::vector<std::unique_ptr<EffectContainer>> owners;
    const auto fill = [&owners] {
        owners.clear();
        for (int i = 0; i <= EffectBudget::MOST_RUNNING / MOST; ++i) {
            owners.push_back(std::make_unique<EffectContainer>());
            owners.back()->addEffect("spark", Vector3d(i, 0, 0), 0.0f, 0.0f, -1, MOST, false);
        }
    };
    const auto update = [&owners](int count) {
        for (int u = 0; u < count; ++u)
            for (const auto& owner : owners)
                owner->update(20);
    };
    const struct {
        const char* what;
        std::function<void()> step;
        std::size_t logged; // lines logged by the step
    } steps[] = {
        {"the game filled",
         [&] {
             fill();
             update(1);
         },
         1},
        {"full for ten seconds, bursts ending and made again", [&] { update(500); }, 0},
        {"emptied and filled again",
         [&] {
             owners.clear();
             ASSERT_EQ(EffectBudget::running(), 0);
             fill();
             update(1);
         },
         0},
        {"another level, still full",
         [&] {
             EffectBudget::newLevel();
             update(500);
         },
         1},
    };
    test::LogCapture log;
    EffectBudget::newLevel();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        EXPECT_EQ(fullGameLines(log).size(), s.logged);
    }
}

// Each effect a generator holds counts once in the game's budget, however the generator is
// copied, moved, emptied, read or dropped.
TEST_F(EffectContainerTest, TheGameCountsEachEffectOnceWhereverItsGeneratorGoes)
{
    std::vector<std::unique_ptr<EffectContainer>> live;
    const auto held = [&live] {
        std::int64_t all = 0;
        for (const auto& container : live)
            for (const auto* list : {&container->preEffects_, &container->postEffects_})
                for (const EffectGenerator& generator : *list)
                    all += static_cast<std::int64_t>(generator.particles.size());
        return all;
    };
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"a container spawns a burst",
         [&] {
             live.push_back(std::make_unique<EffectContainer>());
             live.back()->addEffect("long", Vector3d(), 0.0f, 0.0f, -1, 3, false);
             live.back()->addEffect("spark", Vector3d(), 0.0f, 0.0f, -1, 2, true);
             live.back()->update(20);
         }},
        {"copied", [&] { live.push_back(std::make_unique<EffectContainer>(*live.front())); }},
        {"assigned over one with effects of its own", [&] { *live.back() = *live.front(); }},
        {"its lists grown, moving the generators",
         [&] {
             for (int i = 0; i < 40; ++i)
                 live.front()->postEffects_.push_back(*live.front()->getPostEffect(0));
         }},
        {"read back", [&] { live.push_back(std::make_unique<EffectContainer>(test::binaryRoundTrip(*live.front()))); }},
        {"one generator removed", [&] { live.front()->removeEffect("spark"); }},
        {"its effects end", [&] { live.back()->warmUp(1600, 20, false); }},
        {"a list moved out", [&] { live.back()->postEffects_ = std::move(live.front()->postEffects_); }},
        {"emptied", [&] { live.front()->clearEffects(); }},
        {"dropped", [&] { live.erase(live.begin()); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        EXPECT_EQ(EffectBudget::running(), held());
    }
    EXPECT_GT(held(), 0);
    live.clear();
    EXPECT_EQ(EffectBudget::running(), 0);
}

TEST_F(EffectContainerTest, NextSpawnWaitsForTheDelayAndForRoomToKeepIt)
{
    // One kept at a time, one second apart; each effect lives 1.5 s.
    EffectContainer container;
    container.addEffect("spark", Vector3d(), 1.0f, 0.0f, -1, 1, true);
    const std::vector<int> made = run(container, 30, 100);
    // The first after the first second; the second only when the first has ended (its
    // last update at 2.4 s), in the frame after.
    for (int frame = 0; frame < 30; ++frame) {
        const int t = (frame + 1) * 100;
        const int expected = t < 1000 ? 0 : (t < 2500 ? 1 : 2);
        EXPECT_EQ(made[frame], expected) << "at " << t << " ms";
    }
}

TEST_F(EffectContainerTest, FiniteGeneratorIsFinishedOnceItsEffectsEnded)
{
    EffectContainer container;
    EXPECT_TRUE(container.allEffectsDone()) << "no generators at all";
    container.addEffect("spark", Vector3d(), 0.0f, 0.0f, 3, 5, false);
    EXPECT_FALSE(container.allEffectsDone());
    container.update(20);
    EXPECT_EQ(TestEffect::made, 3);
    EXPECT_TRUE(container.hasLiveEffects());
    EXPECT_FALSE(container.allEffectsDone());
    run(container, 100, 20);
    EXPECT_EQ(TestEffect::made, 3) << "exactly the total is ever spawned";
    EXPECT_FALSE(container.hasLiveEffects());
    EXPECT_TRUE(container.allEffectsDone());
    EXPECT_EQ(container.getPostEffectCount(), 1) << "finished generators stay in their list";
    EXPECT_EQ(TestEffect::destroyed, 3);
}

TEST_F(EffectContainerTest, PausedGeneratorStopsItsEffectsAndSpawnsAtOnceWhenResumed)
{
    EffectContainer container;
    container.addEffect("long", Vector3d(), 5.0f, 0.0f, -1, 2, false);
    EffectGenerator& generator = *container.getPostEffect(0);
    EXPECT_EQ(generator.delayUntilNext_, 5000);
    ASSERT_TRUE(generator.spawnEffect());
    EXPECT_TRUE(effectOf(generator, 0).running_);

    container.setGenerate(false);
    EXPECT_FALSE(container.isGenerating());
    EXPECT_FALSE(generator.isGenerating());
    EXPECT_FALSE(effectOf(generator, 0).running_);
    container.update(20);
    EXPECT_EQ(generator.delayUntilNext_, 0);
    EXPECT_EQ(generator.particles.size(), 1u) << "a paused generator spawns nothing";
    ASSERT_TRUE(generator.spawnEffect());
    EXPECT_FALSE(effectOf(generator, 1).running_) << "spawned while paused: stopped";
    generator.particles.pop_back();

    container.setGenerate(true);
    EXPECT_TRUE(effectOf(generator, 0).running_);
    container.update(20);
    EXPECT_EQ(generator.particles.size(), 2u) << "the delay ran out while paused";

    // A generator added to a paused container starts paused.
    container.setGenerate(false);
    container.addEffect("spark", Vector3d(), 0.0f, 0.0f, -1, 1, true);
    EXPECT_FALSE(container.getPreEffect(0)->generate_);
}

TEST_F(EffectContainerTest, SpawnDelayIsTheMeanSpreadByTheVariance)
{
    EffectGenerator generator("spark", EffectGenerator::GEN_POINT, Vector3d());
    generator.setDelays(2.0f, 0.0f);
    EXPECT_EQ(generator.delayUntilNext_, 2000);
    int lowest = 1 << 30;
    int highest = 0;
    for (int i = 0; i < 500; ++i) {
        generator.setDelays(2.0f, 1.0f);
        lowest = std::min(lowest, generator.delayUntilNext_);
        highest = std::max(highest, generator.delayUntilNext_);
    }
    EXPECT_GE(lowest, 1000);
    EXPECT_LE(highest, 3000);
    EXPECT_LT(lowest, 1500) << "the spread reaches towards mean - variance";
    EXPECT_GT(highest, 2500) << "and towards mean + variance";
    generator.setDelays(-1.0f, 0.0f);
    EXPECT_EQ(generator.delayUntilNext_, 1000) << "folded to a positive delay";
}

TEST_F(EffectContainerTest, DelaysBeyondTheCounterWaitAsLongAsItHolds)
{
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float INF = std::numeric_limits<float>::infinity();
    const struct {
        float mean, variance;
    } cases[] = {{1.0e30f, 0.0f}, {0.0f, 1.0e30f}, {-INF, 0.0f}, {NaN, 0.0f}, {1.0f, NaN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mean << " +- " << c.variance);
        EffectGenerator generator("spark", EffectGenerator::GEN_POINT, Vector3d());
        generator.setDelays(c.mean, c.variance);
        EXPECT_EQ(generator.delayUntilNext_, std::numeric_limits<std::int32_t>::max());
    }
}

TEST_F(EffectContainerTest, SpawnedEffectsTakeTheGeneratorsPointAndName)
{
    EffectContainer container;
    container.addEffect("long", Vector3d(30, 40, 0), 0.0f, 0.0f, 1, 1, false);
    container.update(20);
    TestEffect& effect = effectOf(*container.getPostEffect(0), 0);
    EXPECT_EQ(effect.x_, 30.0);
    EXPECT_EQ(effect.y_, 40.0);
    EXPECT_EQ(effect.name_, "long");
}

TEST_F(EffectContainerTest, ZoneGeneratorSpawnsInsideItsZoneAndEndsWithoutOne)
{
    Clickable zone;
    zone.setPlacement(Vector5d(100, 50, 20, 10, 0));
    EffectContainer container;
    container.addZoneEffect("long", &zone, 0.0f, 0.0f, 30, -1, false);
    container.addZoneEffect("spark", nullptr, 0.0f, 0.0f, -1, 1, true);
    container.update(20);
    ASSERT_EQ(container.getPostEffectCount(), 1);
    EffectGenerator& generator = *container.getPostEffect(0);
    ASSERT_EQ(generator.particles.size(), 30u);
    for (std::size_t i = 0; i < generator.particles.size(); ++i) {
        const TestEffect& effect = effectOf(generator, i);
        EXPECT_TRUE(effect.x_ >= 90.0 && effect.x_ <= 110.0 && effect.y_ >= 45.0 && effect.y_ <= 55.0)
            << effect.x_ << ", " << effect.y_;
    }
    EXPECT_EQ(container.getPreEffectCount(), 0) << "a zone generator without its zone is dropped";
}

TEST_F(EffectContainerTest, UnknownEffectNameEndsTheProgram)
{
    EffectContainer container;
    container.addEffect("nosuch", Vector3d(), 0.0f, 0.0f, -1, 1, false);
    const std::size_t known = ParticleManager::instance().getEffectCount();
    test::TempDir dir;
    const std::string out = dir.file("stdout.txt");
    EXPECT_EXIT(
        {
            // The message goes to standard output, wherever the log has sent it.
            std::ofstream file(out);
            std::cout.rdbuf(file.rdbuf());
            container.update(20);
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_EQ(test::readWholeFile(out),
              "CRITICAL ERROR: requested effect nosuch not found among " + std::to_string(known) + " effects\n");
}

TEST_F(EffectContainerTest, ReadingBackSpawnsAsManyFreshEffects)
{
    EffectContainer container;
    container.addEffect("long", Vector3d(4, 5, 0.5), 2.0f, 0.5f, 7, 3, true);
    container.addEffect("spark", Vector3d(), 0.0f, 0.0f, -1, 1, false);
    container.update(20);
    container.getPreEffect(0)->spawnEffect();
    container.getPreEffect(0)->spawnEffect();
    container.setGenerate(false);

    const EffectContainer back = test::binaryRoundTrip(container);
    EXPECT_FALSE(back.generate_);
    ASSERT_EQ(back.preEffects_.size(), 1u);
    ASSERT_EQ(back.postEffects_.size(), 1u);
    const EffectGenerator& pre = back.preEffects_[0];
    EXPECT_EQ(pre.getEffectName(), "long");
    EXPECT_EQ(pre.particles.size(), 2u);
    EXPECT_FALSE(static_cast<const TestEffect&>(*pre.particles[1]).running_) << "stopped, as it was stored";
    EXPECT_EQ(pre.maxCount_, 3);
    EXPECT_EQ(pre.totalCount_, 7);
    EXPECT_EQ(pre.delayUntilNext_, container.getPreEffect(0)->delayUntilNext_);
    EXPECT_EQ(pre.meanDelay_, 2.0f);
    EXPECT_EQ(pre.varDelay_, 0.5f);
    EXPECT_EQ(pre.getPosition().rho_, 0.5);
    EXPECT_EQ(back.postEffects_[0].particles.size(), 1u);
}

// A stored generator's numbers that its effects are given: out of range the container is
// refused as a damaged file is, naming the generator's effect, the number and its value, before
// a single effect is made; at the edge of the range it reads back.
TEST_F(EffectContainerTest, StoredNumbersOutOfRangeAreRefusedBeforeAnEffectIsMade)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* number;
        double value;
        bool refused;
        void (*set)(EffectGenerator& generator, double value);
    } cases[] = {
        {"meanDelay_", 1.0e30, true, [](EffectGenerator& g, double v) { g.meanDelay_ = static_cast<float>(v); }},
        {"meanDelay_", -1.0e5, false, [](EffectGenerator& g, double v) { g.meanDelay_ = static_cast<float>(v); }},
        {"varDelay_", NaN, true, [](EffectGenerator& g, double v) { g.varDelay_ = static_cast<float>(v); }},
        {"varDelay_", 1.0e5, false, [](EffectGenerator& g, double v) { g.varDelay_ = static_cast<float>(v); }},
        {"position_.x", 2.0e6, true, [](EffectGenerator& g, double v) { g.position_.x_ = v; }},
        {"position_.y", -1.0e6, false, [](EffectGenerator& g, double v) { g.position_.y_ = v; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.number << " " << c.value);
        EffectContainer container;
        container.addEffect("long", Vector3d(4, 5, 0), 2.0f, 0.5f, -1, -1, false);
        c.set(*container.getPostEffect(0), c.value);
        TestEffect::made = 0;
        if (!c.refused) {
            const EffectContainer back = test::binaryRoundTrip(container);
            ASSERT_EQ(back.postEffects_.size(), 1u);
            EXPECT_EQ(back.postEffects_[0].particles.size(), container.getPostEffect(0)->particles.size());
            continue;
        }
        try {
            test::binaryRoundTrip(container);
            ADD_FAILURE() << "read without an error";
        } catch (const ValueRangeError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith(std::string("EffectGenerator \"long\": ") + c.number + " is "));
        }
        EXPECT_EQ(TestEffect::made, 0);
    }
}

// The number of effects running is read as it was written, up to the most a generator keeps:
// a load makes as many fresh ones at once, and writing them again writes as many.
TEST_F(EffectContainerTest, ReadingBackMakesTheStoredCountOfEffectsAtOnce)
{
    constexpr int MOST = EffectGenerator::MOST_KEPT;
    for (const int count : {0, 1, MOST - 1, MOST}) {
        SCOPED_TRACE(count);
        auto container = std::make_unique<EffectContainer>();
        container->addEffect("long", Vector3d(4, 5, 0), 20.0f, 0.5f, -1, -1, false);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(container->getPostEffect(0)->spawnEffect());
        TestEffect::made = 0;
        const EffectContainer back = test::binaryRoundTrip(*container);
        ASSERT_EQ(back.postEffects_.size(), 1u);
        EXPECT_EQ(back.postEffects_[0].particles.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(TestEffect::made, count);
        // As a level ends once the next is read, leaving its effects' room to the next.
        container.reset();
        const EffectContainer again = test::binaryRoundTrip(back);
        EXPECT_EQ(again.postEffects_[0].particles.size(), static_cast<std::size_t>(count));
    }
}

// A container whose generators, all of the effect "long" with the maximum `maxCount`, are
// written with none running and then said to have `running[i]` effects running, the i-th as
// stored.
std::string storedWithRunning(const EffectContainer& container, std::int32_t maxCount,
                              const std::vector<std::int32_t>& running)
{
    EXPECT_EQ(container.preEffects_.size() + container.postEffects_.size(), running.size())
        << "a count for each generator";
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        out << container;
    }
    std::string bytes = buffer.str();
    EXPECT_EQ(test::setStoredRunning(bytes, "long", maxCount, running), running.size())
        << "a generator stored for each count";
    return bytes;
}

EffectContainer readContainer(const std::string& bytes)
{
    std::stringstream buffer(bytes);
    SnapshotIArchive in(buffer);
    EffectContainer back;
    in >> back;
    return back;
}

// A stored generator that says more effects are running than it may keep is refused as a
// damaged file is, naming its effect and why, before a single effect is made. A maximum or a
// total of any size, or none, with any delay, is read as it is, and the generator then keeps no
// more than its maximum or MOST_KEPT, whatever was stored.
TEST_F(EffectContainerTest, StoredGeneratorsAreReadOnlyWithTheEffectsTheyMayKeep)
{
    constexpr std::int32_t MOST = EffectGenerator::MOST_KEPT;
    constexpr int UPDATES = 40;
    const struct {
        const char* what;
        std::int32_t maxCount, totalCount;
        float meanDelay, varDelay; // s
        std::int32_t running;
        const char* refusal; // null: read
        std::int32_t kept;   // read: the most kept after any of the updates, and after the last
    } cases[] = {
        {"the signpost's sparkle", 1, -1, 0.0f, 0.0f, 1, nullptr, 1},
        {"the signpost's hint", 2, -1, 2.5f, 0.5f, 2, nullptr, 2},
        {"bit 15 of the sparkle's maximum: 32,769, zero delay", 32769, -1, 0.0f, 0.0f, 1, nullptr, MOST},
        {"a maximum above the most kept, zero delay, as many running as the most kept", 1000, -1, 0.0f, 0.0f, MOST,
         nullptr, MOST},
        {"no maximum, a delay, as many running as the most kept", -1, -1, 1.0f, 0.0f, MOST, nullptr, MOST},
        {"zero delay, no maximum, a total: read with its total still to spawn", -1, 4, 0.0f, 0.0f, 4, nullptr, 8},
        {"zero delay, no maximum, a total of 70,000", -1, 70000, 0.0f, 0.0f, 0, nullptr, MOST},
        {"a delay reaching a millisecond at its spread's end", -1, -1, 0.0f, 0.001f, 0, nullptr, MOST},
        // A burst every update, each as large as a generator keeps.
        {"zero delay, no maximum, no total", -1, -1, 0.0f, 0.0f, 0, nullptr, MOST},
        {"the sign bit of the sparkle's maximum", -2147483647, -1, 0.0f, 0.0f, 1, nullptr, MOST},
        {"a delay under a millisecond that is not 0", -1, -1, 0.0004f, 0.0005f, 0, nullptr, MOST},
        {"more running than its maximum", 1, -1, 0.0f, 0.0f, 2, "particles is 2, outside 0 to 1 effects", 0},
        {"bit 30 of the sparkle's count", 1, -1, 0.0f, 0.0f, 1 << 30,
         "particles is 1073741824, outside 0 to 1 effects", 0},
        {"a negative count", 2, -1, 2.5f, 0.5f, -1, "particles is -1, outside 0 to 2 effects", 0},
        {"no maximum, one running more than the most kept", -1, -1, 1.0f, 0.0f, MOST + 1,
         "particles is 257, outside 0 to 256 effects", 0},
        {"a maximum of 600 read back with 600 running", 600, -1, 1.0f, 0.0f, 600,
         "particles is 600, outside 0 to 256 effects", 0},
        {"every garden generator's maximum and count at 65,536", 65536, -1, 0.0f, 0.0f, 65536,
         "particles is 65536, outside 0 to 256 effects", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EffectGenerator generator("long", EffectGenerator::GEN_POINT, Vector3d(4, 5, 0));
        generator.maxCount_ = c.maxCount;
        generator.totalCount_ = c.totalCount;
        generator.meanDelay_ = c.meanDelay;
        generator.varDelay_ = c.varDelay;
        EffectContainer container;
        container.postEffects_.push_back(generator);
        const std::string bytes = storedWithRunning(container, c.maxCount, {c.running});
        TestEffect::made = 0;
        if (c.refusal == nullptr) {
            EffectContainer back = readContainer(bytes);
            ASSERT_EQ(back.postEffects_.size(), 1u);
            EffectGenerator& read = back.postEffects_[0];
            EXPECT_EQ(read.maxCount_, c.maxCount);
            EXPECT_EQ(read.totalCount_, c.totalCount);
            EXPECT_EQ(read.particles.size(), static_cast<std::size_t>(c.running)) << "made at the load";
            std::size_t mostSeen = read.particles.size();
            for (int update = 0; update < UPDATES; ++update) {
                read.update(20);
                mostSeen = std::max(mostSeen, read.particles.size());
            }
            EXPECT_EQ(mostSeen, static_cast<std::size_t>(c.kept));
            EXPECT_EQ(read.particles.size(), static_cast<std::size_t>(c.kept));
            continue;
        }
        try {
            readContainer(bytes);
            ADD_FAILURE() << "read without an error";
        } catch (const ValueRangeError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith("EffectGenerator \"long\": "));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.refusal));
        }
        EXPECT_EQ(TestEffect::made, 0);
    }
}

// A load's spawns that fail would all fail alike: after the first, a stored count (which a
// damaged file may make as large as an int holds) is not worked through, then or later.
TEST_F(EffectContainerTest, ReadingBackStopsMakingEffectsAtTheFirstThatCannotBeMade)
{
    EffectContainer container;
    container.addEffect("long", Vector3d(4, 5, 0), 2.0f, 0.5f, -1, -1, false);
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(container.getPostEffect(0)->spawnEffect());
    TestEffect::refused = 0;
    TestEffect::refusing = true;
    EffectContainer back = test::binaryRoundTrip(container);
    back.postEffects_[0].update(20);
    TestEffect::refusing = false;
    ASSERT_EQ(back.postEffects_.size(), 1u);
    EXPECT_TRUE(back.postEffects_[0].particles.empty());
    EXPECT_EQ(TestEffect::refused, 1);
}

// The counts of running effects a file's generators store may together reach what the game runs
// at once, in one list or both: read, each generator making its effects at the load. One more
// in all refuses the file as damaged, naming the generator that passes it, and what the read
// had made is deleted with it.
TEST_F(EffectContainerTest, StoredGeneratorsTogetherRunNoMoreThanTheGame)
{
    constexpr std::int32_t MOST = EffectGenerator::MOST_KEPT;
    constexpr std::int32_t BUDGET = EffectBudget::MOST_RUNNING;
    // `count` effects over generators each keeping as many as one may, the last the rest.
    const auto filling = [](std::int32_t count, std::vector<std::int32_t> before = {}) {
        for (; count > 0; count -= EffectGenerator::MOST_KEPT)
            before.push_back(std::min(count, EffectGenerator::MOST_KEPT));
        return before;
    };
    const auto past = [](std::int32_t last, std::int32_t together) {
        return "particles is " + std::to_string(last) + ", bringing the effects the file runs to "
               + std::to_string(together) + ", more than the " + std::to_string(BUDGET) + " the game runs at once";
    };
    const struct {
        const char* what;
        std::vector<std::int32_t> pre, post; // each generator's stored running count
        std::string refusal;                 // empty: read
    } cases[] = {
        {"together at the budget, each keeping as many as it may", {}, filling(BUDGET), ""},
        {"together at the budget over both lists", {MOST / 2}, filling(BUDGET - MOST, {MOST / 2}), ""},
        {"together at the budget, one each", {}, std::vector<std::int32_t>(BUDGET, 1), ""},
        {"one past the budget, in the last generator", {}, filling(BUDGET - 1, {2}), past(MOST - 1, BUDGET + 1)},
        {"one past the budget, one each", std::vector<std::int32_t>(BUDGET, 1), {1}, past(1, BUDGET + 1)},
        {"the garden's signpost sparkle ten times more, each at 256", {}, std::vector<std::int32_t>(11, MOST),
         past(MOST, BUDGET + MOST)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EffectContainer container;
        for (std::size_t i = 0; i < c.pre.size() + c.post.size(); ++i) {
            EffectGenerator generator("long", EffectGenerator::GEN_POINT, Vector3d(4, 5, 0));
            generator.maxCount_ = MOST;
            (i < c.pre.size() ? container.preEffects_ : container.postEffects_).push_back(generator);
        }
        std::vector<std::int32_t> running = c.pre;
        running.insert(running.end(), c.post.begin(), c.post.end());
        const std::string bytes = storedWithRunning(container, MOST, running);
        TestEffect::made = 0;
        TestEffect::destroyed = 0;
        std::stringstream buffer(bytes);
        SnapshotIArchive in(buffer);
        EffectContainer back;
        if (c.refusal.empty()) {
            in >> back;
            std::vector<std::int32_t> made;
            for (const auto* list : {&back.preEffects_, &back.postEffects_})
                for (const EffectGenerator& generator : *list)
                    made.push_back(static_cast<std::int32_t>(generator.particles.size()));
            EXPECT_EQ(made, running) << "each generator's effects made at the load";
            EXPECT_EQ(EffectBudget::running(), BUDGET);
            continue;
        }
        try {
            in >> back;
            ADD_FAILURE() << "read without an error";
        } catch (const ValueRangeError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith("EffectGenerator \"long\": "));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.refusal));
        }
        back.clearEffects();
        EXPECT_EQ(TestEffect::made, TestEffect::destroyed) << "what the read made is gone with it";
        EXPECT_LE(TestEffect::made, BUDGET);
    }
}

// ---------------------------------------------------------------------------- lists

TEST_F(EffectContainerTest, AddingAnEffectNameReplacesItInEitherList)
{
    EffectContainer container;
    container.addEffect("spark", Vector3d(1, 1, 0), 1.0f, 0.0f, -1, 1, true);
    container.addEffect("long", Vector3d(2, 2, 0), 1.0f, 0.0f, -1, 1, true);
    container.addEffect("spark", Vector3d(3, 3, 0), 1.0f, 0.0f, -1, 1, false);
    ASSERT_EQ(container.getPreEffectCount(), 1);
    EXPECT_EQ(container.getPreEffect(0)->getEffectName(), "long");
    ASSERT_EQ(container.getPostEffectCount(), 1);
    EXPECT_EQ(container.getPostEffect(0)->getPosition().x_, 3.0);
    EXPECT_EQ(container.getPreEffect(1), nullptr);
    EXPECT_EQ(container.getPostEffect(-1), nullptr);

    container.removeEffect("long");
    EXPECT_EQ(container.getPreEffectCount(), 0);
    EXPECT_TRUE(container.clearEffects());
    EXPECT_EQ(container.getPostEffectCount(), 0);
}

// Whatever it is asked for, a container adds the generator in place of the one of that name it
// had, without an error; the generator then keeps no more than its maximum or the most a
// generator keeps, a burst an update without a delay, a maximum or a total included.
TEST_F(EffectContainerTest, EveryGeneratorAskedForIsAddedAndKeepsNoMoreThanItMay)
{
    constexpr int MOST = EffectGenerator::MOST_KEPT;
    const struct {
        const char* what;
        bool zone; // addZoneEffect, else addEffect
        float meanDelay, variance;
        int totalCount, maxCount;
        std::size_t keptAfterAnUpdate;
    } cases[] = {
        {"the signpost's sparkle", false, 0.0f, 0.0f, -1, 1, 1},
        {"the signpost's hint", true, 2.5f, 0.5f, -1, 2, 0},
        {"zero delay, no maximum, a total: one burst", false, 0.0f, 0.0f, 4, -1, 4},
        {"zero delay, no maximum, a total of 1,500", false, 0.0f, 0.0f, 1500, -1, MOST},
        {"zero delay, a maximum of 32,769", true, 0.0f, 0.0f, -1, 32769, MOST},
        {"a delay of a millisecond, no maximum, no total", true, 0.001f, 0.0f, -1, -1, 1},
        {"zero delay, no maximum, no total", false, 0.0f, 0.0f, -1, -1, MOST},
        {"zero delay, no maximum, no total, in a zone", true, 0.0f, 0.0f, -1, -1, MOST},
        {"a delay under a millisecond that is not 0", true, 0.0004f, -0.0005f, -1, -1, MOST},
    };
    Clickable zone;
    zone.setPlacement(Vector5d(100, 50, 20, 10, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        EffectContainer container;
        container.addEffect("long", Vector3d(1, 2, 0), 1.0f, 0.0f, 3, 1, false);
        log.take();
        const bool added =
            c.zone ? container.addZoneEffect("long", &zone, c.meanDelay, c.variance, c.totalCount, c.maxCount, false)
                   : container.addEffect("long", Vector3d(7, 8, 0), c.meanDelay, c.variance, c.totalCount, c.maxCount,
                                         false);
        EXPECT_TRUE(added);
        ASSERT_EQ(container.getPostEffectCount(), 1);
        const EffectGenerator& generator = *container.getPostEffect(0);
        EXPECT_EQ(generator.genType_, c.zone ? EffectGenerator::GEN_ZONE : EffectGenerator::GEN_POINT);
        container.update(20);
        EXPECT_EQ(generator.particles.size(), c.keptAfterAnUpdate);
        EXPECT_EQ(generator.maxCount_, c.maxCount);
        EXPECT_EQ(generator.totalCount_, c.totalCount - static_cast<int>(c.totalCount > 0 ? c.keptAfterAnUpdate : 0));
        for (const LogRecord& record : log.take())
            EXPECT_NE(record.level_, LEVEL_ERROR) << record.text_;
    }
}

TEST_F(EffectContainerTest, RemovingOneGeneratorLeavesTheOthersEffectsWorking)
{
    EffectContainer container;
    container.addEffect("spark", Vector3d(), 0.0f, 0.0f, 2, 2, false);
    container.addEffect("long", Vector3d(), 0.0f, 0.0f, 2, 2, false);
    container.update(20);
    container.removeEffect("spark");
    ASSERT_EQ(container.getPostEffectCount(), 1);
    EffectGenerator& survivor = *container.getPostEffect(0);
    ASSERT_EQ(survivor.particles.size(), 2u);
    container.update(20);
    container.drawPostEffects();
    EXPECT_EQ(effectOf(survivor, 0).draws_, 1);
    EXPECT_EQ(TestEffect::destroyed, 2) << "the removed generator's effects, once each";
}

TEST_F(EffectContainerTest, CopiesOwnTheirOwnEffects)
{
    auto original = std::make_unique<EffectContainer>();
    original->addEffect("long", Vector3d(), 0.0f, 0.0f, 2, 2, true);
    original->update(20);
    EffectContainer copy(*original);
    EffectContainer assigned;
    assigned = *original;
    original.reset();
    EXPECT_EQ(TestEffect::destroyed, 2);
    ASSERT_EQ(copy.getPreEffect(0)->particles.size(), 2u);
    copy.update(20);
    copy.drawPreEffects();
    assigned.update(20);
    EXPECT_EQ(effectOf(*copy.getPreEffect(0), 1).draws_, 1);
}

TEST_F(EffectContainerTest, DrawingDropsEffectsThatReportTheirEnd)
{
    EffectContainer container;
    container.addEffect("long", Vector3d(), 0.0f, 0.0f, 2, 2, true);
    container.update(20);
    EffectGenerator& generator = *container.getPreEffect(0);
    effectOf(generator, 0).drawable_ = false;
    EXPECT_TRUE(container.drawPreEffects());
    ASSERT_EQ(generator.particles.size(), 1u);
    EXPECT_EQ(effectOf(generator, 0).draws_, 1);
    EXPECT_EQ(container.getPreEffectCount(), 1);
}

// ---------------------------------------------------------------------------- positions

TEST_F(EffectContainerTest, PositionsOfGeneratorsByIndex)
{
    EffectContainer container;
    container.addEffect("long", Vector3d(1, 2, 0.5), 0.0f, 0.0f, 1, 1, true);
    container.addEffect("spark", Vector3d(3, 4, 0), 0.0f, 0.0f, 1, 1, true);
    container.update(20);

    const Vector5d first = container.getPreEffectPosition(0);
    EXPECT_EQ(first.x_, 1.0);
    EXPECT_EQ(first.y_, 2.0);
    EXPECT_EQ(first.w_, 0.0);
    EXPECT_EQ(first.rho_, 0.0) << "the angle is not reported";
    const Vector5d none = container.getPreEffectPosition(5);
    EXPECT_TRUE(none.x_ == 0.0 && none.y_ == 0.0 && none.w_ == 0.0 && none.h_ == 0.0 && none.rho_ == 0.0);
    EXPECT_EQ(container.getPostEffectPosition(0).x_, 0.0);

    container.setPreEffectPosition(Vector5d(7, 8, 9, 9, 0.25), 1);
    EXPECT_EQ(container.getPreEffectPosition(0).x_, 1.0);
    EXPECT_EQ(container.getPreEffectPosition(1).x_, 7.0);
    EXPECT_EQ(effectOf(*container.getPreEffect(1), 0).y_, 8.0) << "live effects move along";
    EXPECT_EQ(container.getPreEffect(1)->getPosition().rho_, 0.25);

    container.setPreEffectPosition(Vector5d(50, 60, 0, 0, 0), 2);
    EXPECT_EQ(container.getPreEffectPosition(1).x_, 7.0) << "an index past the end changes nothing";

    EXPECT_TRUE(container.setPlacement(Vector5d(-5, -6, 0, 0, 0)));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(container.getPreEffectPosition(i).x_, -5.0);
        EXPECT_EQ(effectOf(*container.getPreEffect(i), 0).x_, -5.0);
    }
}

// ---------------------------------------------------------------------------- opacity

TEST_F(EffectContainerTest, OwnOpacityScalesParticleAlphasUntilRestored)
{
    EffectContainer container;
    container.addEffect("spark", Vector3d(), 0.0f, 0.0f, 1, 1, true);
    container.addEffect("long", Vector3d(), 0.0f, 0.0f, 1, 1, false);
    container.update(20);
    TestEffect& pre = effectOf(*container.getPreEffect(0), 0);
    TestEffect& post = effectOf(*container.getPostEffect(0), 0);

    container.setOwnOpacity(0.5f);
    EXPECT_THAT(pre.alphas_, ::testing::ElementsAre(0.4f, 0.2f));
    EXPECT_THAT(post.alphas_, ::testing::ElementsAre(0.5f));
    EXPECT_TRUE(container.restoreEffectsAlpha());
    EXPECT_THAT(pre.alphas_, ::testing::ElementsAre(0.8f, 0.4f));
    EXPECT_THAT(post.alphas_, ::testing::ElementsAre(1.0f));

    // The next update forgets the kept alphas: restoring then changes nothing.
    container.setOwnOpacity(0.5f);
    container.update(20);
    container.restoreEffectsAlpha();
    EXPECT_THAT(post.alphas_, ::testing::ElementsAre(0.5f));
}

TEST_F(EffectContainerTest, RestoringAnEffectThatEndedMeanwhileIsWarnedAbout)
{
    test::TempDir home;
    test::useUserDataFolder(home);
    EffectContainer container;
    container.addEffect("long", Vector3d(), 0.0f, 0.0f, 2, 2, true);
    container.update(20);
    EffectGenerator& generator = *container.getPreEffect(0);
    container.setOwnOpacity(0.5f);
    effectOf(generator, 0).drawable_ = false;
    container.drawPreEffects(); // ends the first effect
    ASSERT_EQ(generator.particles.size(), 1u);
    EXPECT_TRUE(container.restoreEffectsAlpha());
    EXPECT_THAT(effectOf(generator, 0).alphas_, ::testing::ElementsAre(1.0f)) << "the living one is restored";
    EXPECT_THAT(test::readWholeFile(Logger::instance().path()),
                ::testing::HasSubstr("WARNING! particle 0x"));
}

// ---------------------------------------------------------------------------- warm-up

// A container whose update reports the steps it was given and fails from a given call on.
class StepRecorder : public EffectContainer {
public:
    bool update(int dt) override
    {
        steps.push_back(dt);
        return static_cast<int>(steps.size()) < failFrom;
    }
    std::vector<int> steps;
    int failFrom = 1000;
};

TEST_F(EffectContainerTest, WarmUpRunsTheObjectsUpdateInSteps)
{
    const struct {
        int total;
        int step;
        bool stopEarly;
        int failFrom;
        std::vector<int> steps;
        bool result;
    } cases[] = {
        {50, 20, false, 1000, {20, 20, 10}, true},
        {40, 20, false, 1000, {20, 20, 0}, true},
        {50, 20, false, 2, {20, 20, 10}, false},
        {50, 20, true, 2, {20, 20}, false},
        {5, 20, false, 1000, {5}, true},
        // No step to divide by: the whole time in one go.
        {50, 0, false, 1000, {50, 0}, true},
        // No time to run backwards, and no more than the longest warm-up.
        {-50, 20, false, 1000, {0}, true},
        {EffectContainer::MOST_WARM_UP_MS, 4000, false, 1000, {4000, 4000, 2000}, true},
        {EffectContainer::MOST_WARM_UP_MS + 1, 4000, false, 1000, {4000, 4000, 2000}, true},
        {std::numeric_limits<int>::max(), 4000, false, 1000, {4000, 4000, 2000}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.total << "/" << c.step << " stop " << c.stopEarly);
        StepRecorder container;
        container.failFrom = c.failFrom;
        EXPECT_EQ(container.warmUp(c.total, c.step, c.stopEarly), c.result);
        EXPECT_EQ(container.steps, c.steps);
    }
}

} // namespace
} // namespace vantor
