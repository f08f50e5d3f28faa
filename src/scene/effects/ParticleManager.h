#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "scene/effects/IEffects.h"

namespace vantor {

class Serializable;

// The particle effects of the game: the library of effects by name, from which the
// generators make their running effects, and the systems attached to objects, drawn just
// before (pre) or just after (post) an object's own picture.
class ParticleManager {
public:
    // The one manager, made on first use and destroyed at process exit.
    static ParticleManager& instance();

    ParticleManager() = default;
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // Draws the system attached to the object on that side, when effects are enabled.
    void drawObjectEffects(const Serializable* object, bool pre, int unused);
    // Attaches a running system to the object on that side, replacing the one there.
    void attachEffect(const Serializable* object, bool pre, std::unique_ptr<IEffects> effect);
    // Destroys every attached system.
    void clear();

    // Enters an effect in the library under the name (replacing one of that name).
    void addEffect(const std::string& name, std::unique_ptr<IEffects> effect);
    // A new running copy of the named effect; null for the empty name. A name the library
    // does not hold is fatal: "CRITICAL ERROR: requested effect <name> not found among
    // <count> effects", exit code 42.
    std::unique_ptr<IEffects> createEffect(const std::string& name) const;
    std::size_t getEffectCount() const { return lib_.size(); }

private:
    std::map<std::string, std::unique_ptr<IEffects>> lib_;
    std::map<const Serializable*, std::unique_ptr<IEffects>> preSystems_;
    std::map<const Serializable*, std::unique_ptr<IEffects>> postSystems_;
};

} // namespace vantor
