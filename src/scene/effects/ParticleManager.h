#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/effects/EParticleDef.h"
#include "scene/effects/IEffects.h"

namespace vantor {

class Serializable;

// The particle effects of the game: the library of effect definitions by name (stored in
// "core.dat"), the running prototypes from which the generators make their effects, and
// the systems attached to objects, drawn just before (pre) or just after (post) an
// object's own picture.
//
// "core.dat" is read into a copy that is then assigned to the live manager, so the
// manager copies member by member: a copy shares the attached systems and prototypes
// with the original (destroying a copy frees none of them).
class ParticleManager {
public:
    // The one manager, made on first use and destroyed at process exit.
    static ParticleManager& instance();

    ParticleManager() = default;
    ParticleManager(const ParticleManager&) = default;
    ParticleManager& operator=(const ParticleManager&) = default;

    // Draws the system attached to the object on that side, when effects are enabled.
    void drawObjectEffects(const Serializable* object, bool pre, int unused);
    // Attaches a running system to the object on that side, replacing the one there.
    void attachEffect(const Serializable* object, bool pre, std::unique_ptr<IEffects> effect);
    // Advances every attached system by the frame's length.
    void update();
    // Destroys every attached system.
    void clear();

    // Enters an effect in the library under the name (replacing one of that name).
    void addEffect(const std::string& name, std::unique_ptr<IEffects> effect);
    // A new running copy of the named effect; null for the empty name. A name the library
    // does not hold is fatal: "CRITICAL ERROR: requested effect <name> not found among
    // <count> effects", exit code 42.
    std::unique_ptr<IEffects> createEffect(const std::string& name) const;
    std::size_t getEffectCount() const { return prototypes_.size(); }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // The effect definitions by name; the only stored part.
    std::map<std::string, EParticleDef> lib_;

private:
    std::map<std::string, std::shared_ptr<IEffects>> prototypes_;
    std::map<const Serializable*, std::shared_ptr<IEffects>> preSystems_;
    std::map<const Serializable*, std::shared_ptr<IEffects>> postSystems_;
};

} // namespace vantor
