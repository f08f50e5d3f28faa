#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/ValueRange.h"
#include "scene/base/Vectors.h"
#include "scene/object/Clickable.h"
#include "scene/object/EffectBudget.h"
#include "scene/object/IEffects.h"

namespace vantor {

// Spawns the running effects of one named effect over time, at a fixed point (kind 0) or
// at random points inside another object's clickable area (kind 3), and owns them until
// they end. Generators are kept by value in their container's lists; copying one clones
// its effects (as many as the game has room for), so no two generators ever hold the same
// effect.
//
// A generator keeps at most its maximum of effects at once, and never more than MOST_KEPT:
// a negative maximum, which reads as "no limit", keeps MOST_KEPT too, so that no level, save
// or command can make one generator carry more. Every effect a generator makes or clones also
// takes its place in the game's budget (EffectBudget): while the game runs as many as it may,
// no generator makes one, and none ends for it; the first effect so refused in a level is
// logged with its effect's name.
class EffectGenerator {
public:
    // Spawn positions: every kind other than GEN_ZONE spawns at position_.
    static constexpr std::int32_t GEN_POINT = 0;
    static constexpr std::int32_t GEN_ZONE = 3;
    // The most effects one generator keeps at once, whatever its maximum: as many as the
    // engine's own effect objects and zone effects ask for. Each effect is a particle system of
    // its own, updated and drawn every frame: in the release game on one core, the garden's
    // signpost sparkle kept this many times takes the garden's frame from about 1.3 to 26 ms
    // (software renderer) and under a megabyte more (bench BM_GardenFrame); kept 32,769 times,
    // as a damaged save once asked, it took over half a gigabyte and a third of a second a
    // frame.
    static constexpr std::int32_t MOST_KEPT = 256;
    // Where a stored generator may start its effects, far beyond any screen: whatever places
    // the generators (a path, a hint) keeps within it, and the particle library computes the
    // effects' zones from it in floats.
    static constexpr ValueRange SPAWN_POINT{"pixels", -1.0e6, 1.0e6};

    // As the archive reader starts a generator.
    EffectGenerator() = default;
    EffectGenerator(const std::string& effectName, std::int32_t genType, const Vector3d& position);
    // The zone is not owned; null makes a generator that never spawns.
    EffectGenerator(const std::string& effectName, std::int32_t genType, Clickable* zone);
    EffectGenerator(const EffectGenerator& other);
    EffectGenerator(EffectGenerator&& other) noexcept = default;
    EffectGenerator& operator=(const EffectGenerator& other);
    EffectGenerator& operator=(EffectGenerator&& other) noexcept = default;

    // The spawn timing of one frame; false when the generator cannot spawn (a zone
    // generator without its zone, an effect that cannot be made), which ends it. A spawn due
    // while the generator or the game has no room waits for room, the delay spent.
    virtual bool generate(int dt);
    // Makes one effect now, started or stopped as the generator is, without touching the
    // counts or the delay. False, and nothing made, while the generator keeps as many as it
    // may (mostKept) or the game runs as many as it may (EffectBudget).
    virtual bool spawnEffect();
    virtual ~EffectGenerator();
    // generate, then every effect's update; effects that end are deleted. False ends the
    // generator.
    virtual bool update(int dt);
    // Draws every effect; those that report false are deleted. True.
    virtual bool draw();
    // Mean and half-width of the delay between spawns, in seconds; draws the next delay.
    virtual void setDelays(float mean, float variance);
    // Nothing alive and nothing left to spawn.
    virtual bool isFinished() const;
    // Some effect has a live particle (effects still to come do not count).
    virtual bool isAlive() const;
    virtual Vector3d getPosition() const;
    // Takes x, y and the angle of the placement and moves every effect to (x, y).
    virtual void setPosition(const Vector5d& placement);
    virtual std::string getEffectName() const;
    virtual bool isGenerating() const;

    // Starts or stops every effect; a stopped generator spawns nothing.
    void setGenerate(bool generate);
    const std::vector<std::unique_ptr<IEffects>>& getEffects() const { return particles; }
    // The most effects the generator keeps at once: its maximum when that is 0 to MOST_KEPT,
    // else MOST_KEPT.
    std::int32_t mostKept() const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::int32_t genType_ = GEN_POINT;
    std::string effectName_;
    std::vector<std::unique_ptr<IEffects>> particles; // owned, oldest first
    // Most effects kept at once; negative, or above MOST_KEPT: MOST_KEPT (see mostKept).
    std::int32_t maxCount_ = 1;
    // Effects still to spawn; negative: no end. Counts down while positive.
    std::int32_t totalCount_ = -1;
    std::int32_t delayUntilNext_ = 0; // ms
    float meanDelay_ = 1.0f;          // s
    float varDelay_ = 0.0f;           // s, half-width of the spread
    bool generate_ = true;
    Vector3d position_;
    Clickable* zone_ = nullptr; // kind 3's area; not owned

private:
    // Room for one more effect, in the generator and in the game; no room in the game is logged
    // the first time in a level (EffectBudget::firstRefusalInLevel).
    bool hasRoom() const;
    // One new effect at the spawn point, appended to particles; false when none was made.
    bool spawnOne(bool applyGenerate);
    // |(u * var + mean) * 1000| ms with u uniform in [-1, 1].
    void drawDelay();
    // Refuses (ValueRangeError) stored numbers out of their range: the delays, the spawn
    // point and the count of effects running (none below 0, none above mostKept), and that
    // count when it brings the effects the file's generators run together (`together`, this
    // generator's included) past what the game runs at once.
    void checkStored(std::int32_t running, std::int64_t together) const;
    bool pickZonePoint(double& x, double& y) const;

    EffectBudget::Share share_; // the effects of particles, in the game's count
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::EffectGenerator, 0)
