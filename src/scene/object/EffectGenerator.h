#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Clickable.h"
#include "scene/object/IEffects.h"

namespace vantor {

// Spawns the running effects of one named effect over time, at a fixed point (kind 0) or
// at random points inside another object's clickable area (kind 3), and owns them until
// they end. Generators are kept by value in their container's lists; copying one clones
// its effects, so no two generators ever hold the same effect.
class EffectGenerator {
public:
    // Spawn positions: every kind other than GEN_ZONE spawns at position_.
    static constexpr std::int32_t GEN_POINT = 0;
    static constexpr std::int32_t GEN_ZONE = 3;
    // The most effects of one generator a level can have running, far above what any level
    // keeps. A load makes a fresh effect for every one a file says was running: a file that
    // says more is damaged, and would have the game make as many (a generator without a
    // maximum that made more is written with this many). A total or a maximum above it bounds
    // a burst no better than none: the burst would go on for hours, 256 effects an update.
    static constexpr std::int32_t MOST_RUNNING = 65536;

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
    // generator without its zone, an effect that cannot be made), which ends it.
    virtual bool generate(int dt);
    // Makes one effect now, started or stopped as the generator is, without touching the
    // counts or the delay.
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

    // Why the generator would start effects without end, a burst every update: every delay
    // it can draw is under a millisecond, and neither its maximum nor its total bounds the
    // burst. Empty when it would not.
    std::string endlessReason() const;
    // Starts or stops every effect; a stopped generator spawns nothing.
    void setGenerate(bool generate);
    const std::vector<std::unique_ptr<IEffects>>& getEffects() const { return particles; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::int32_t genType_ = GEN_POINT;
    std::string effectName_;
    std::vector<std::unique_ptr<IEffects>> particles; // owned, oldest first
    // Most effects kept at once, compared unsigned: a negative value sets no limit.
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
    // One new effect at the spawn point, appended to particles; false when none was made.
    bool spawnOne(bool applyGenerate);
    // Makes, at most a burst at a time, the fresh effects a load still owes.
    void respawnOwed();
    // |(u * var + mean) * 1000| ms with u uniform in [-1, 1].
    void drawDelay();
    // The delay drawn for u, in ms.
    std::int32_t delayFor(double u) const;
    // The most effects a file may say are running: the maximum, or MOST_RUNNING when that is
    // lower or there is none.
    std::int32_t mostRunningStored() const;
    // Refuses (ValueRangeError) stored numbers out of their range: the delays, the spawn
    // point and the count of effects running (none below 0, none above the maximum, none
    // above MOST_RUNNING); and a generator that would start effects without end.
    void checkStored(std::int32_t running) const;
    bool pickZonePoint(double& x, double& y) const;

    // The fresh effects a load still owes for the running ones it read: they count as
    // running, and are stored as such.
    std::int32_t respawnsOwed_ = 0;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::EffectGenerator, 0)
