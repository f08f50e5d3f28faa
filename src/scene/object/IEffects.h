#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace vantor {

// One running effect as its generator drives it: updated and drawn every frame, moved
// with its generator, started and stopped with its owner. The particle effects implement
// it; an effect that reports false from update or doDraw has ended and is deleted by its
// generator, which owns it.
class IEffects {
public:
    IEffects() = default;
    IEffects(const IEffects&) = default;
    IEffects& operator=(const IEffects&) = default;
    virtual ~IEffects() = default;

    // Whether some particle is alive.
    virtual bool isAlive() = 0;
    virtual bool isEmpty() = 0;
    // Draws the effect; false when it has ended.
    virtual bool doDraw() = 0;
    // Advances the effect by dt milliseconds; false when it has ended.
    virtual bool update(int dt) = 0;
    // Stops emitting; the live particles run out.
    virtual void stop() = 0;
    virtual void start() = 0;

    // Places the effect's emitters at (x, y), carrying its live particles along.
    virtual void setPosition(double x, double y) = 0;
    // Carries the emitters' transform on to their zones after the effect was moved; nothing
    // for an effect without zones.
    virtual void updateTransforms() {}
    virtual void setName(const std::string& name) = 0;
    // A running copy of the effect.
    virtual std::unique_ptr<IEffects> clone() const = 0;

    // The live particles' alphas (0 to 1), for fading an effect with its owner. An index
    // past the current count is refused with false.
    virtual std::size_t getParticleCount() = 0;
    virtual bool getParticleAlpha(std::size_t index, float& alpha) = 0;
    virtual bool setParticleAlpha(std::size_t index, float alpha) = 0;
};

} // namespace vantor
