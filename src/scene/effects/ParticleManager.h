#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "platform/spark/Vector3D.h"
#include "scene/effects/EParticleDef.h"
#include "scene/object/IEffects.h"
#include "scene/renderer/Texture.h"

namespace SPK {
class Group;
class System;
} // namespace SPK

namespace vantor {

class Clickable;
class RendererEffectsBase;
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
    // Destroys every attached system and the preset renderers with their textures.
    void clear();

    // --- preset systems made in place for an object ---
    // Kinds of preset: 1 a trail that follows its object, 2 sparks over a clickable
    // object's hit area, 3 fire, 4 smoke, 0 (and any other) a one-shot splash.
    // Adds the preset's group to the object's system on that side, making the system when
    // the object has none. A zone preset without its renderer or clickable adds nothing.
    void attachPreset(const Serializable* object, int kind, const SPK::Vector3D& position,
                      const SPK::Vector3D& colour, bool pre, const SPK::Vector3D& gravity, Clickable* clickable);
    void attachSplash(const Serializable* object, const SPK::Vector3D& position, const SPK::Vector3D& colour,
                      bool pre);
    void attachZonePreset(Clickable* object, const SPK::Vector3D& colour, bool pre, const SPK::Vector3D& gravity);
    void attachFireAndSmoke(const Serializable* object, bool pre);
    // The preset's group, owned by the caller (null for a zone preset that cannot be made).
    // The colour's channels become random ranges a quarter wide on each side.
    SPK::Group* createPresetGroup(int kind, const SPK::Vector3D& position, const SPK::Vector3D& colour,
                                  const SPK::Vector3D& gravity, Clickable* clickable);
    // Makes the particle renderer and texture the presets of that kind draw with. A missing
    // renderer or texture is fatal: "CRITICAL ERROR: walk effects not created, ...", exit 42.
    bool createWalkEffects(int kind);
    // The BMP image at the path (relative to the working folder) as a texture of the current
    // renderer. An alpha-only image keeps each pixel's brightness as its coverage on white.
    // An unreadable file or a texture the renderer refuses is fatal, exit code 42.
    static Texture loadBitmapTexture(const std::string& path, bool alphaOnly, bool mipmaps);
    // The preset renderer made for the kind; null when there is none.
    RendererEffectsBase* getWalkRenderer(int kind) const;

    SPK::System* getPreSystem(const Serializable* object) const;
    SPK::System* getPostSystem(const Serializable* object) const;
    // Starts or stops every emitter of the object's preset systems; live particles run out.
    void setObjectEffectsActive(const Serializable* object, bool active);
    void stopObjectEffects(const Serializable* object) { setObjectEffectsActive(object, false); }

    // --- the library ---
    // A copy of the named definition; an empty definition for the empty name. A name the
    // library does not hold is fatal: "CRITICAL ERROR: requested effect <name> not found
    // among <count> effects", exit code 42.
    EParticleDef getEffect(const std::string& name) const;
    // Replaces the stored definition of the definition's name; false (and nothing changed)
    // for a name the library does not hold.
    bool updateEffect(const EParticleDef& def);
    // The named definition, taken out of the library; an empty one for an unknown name.
    EParticleDef takeEffect(const std::string& name);
    std::size_t getEffectCount() const { return lib_.size(); }

    // A running effect registered under a name stands in for a library definition of
    // that name: the effects made by that name are copies of it. Tools and tests drive
    // generators with effects of their own this way.
    void addEffect(const std::string& name, std::unique_ptr<IEffects> effect);
    // Fails as getEffect does for a name that is neither registered nor in the library;
    // true when the name makes an effect (false for the empty name).
    bool checkEffect(const std::string& name) const;
    // A new running effect of that name: a copy of the registered effect, or one built
    // from the library's definition; null for the empty name. Fatal as getEffect.
    std::unique_ptr<IEffects> createEffect(const std::string& name) const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // The effect definitions by name; the only stored part. A library read with a number
    // out of its range (ParticleRange.h) is refused: ValueRangeError naming the effect
    // and the number, the library as it was.
    std::map<std::string, EParticleDef> lib_;

private:
    [[noreturn]] void missingEffect(const std::string& name) const;

    std::map<std::string, std::shared_ptr<IEffects>> prototypes_;
    std::map<const Serializable*, std::shared_ptr<IEffects>> preSystems_;
    std::map<const Serializable*, std::shared_ptr<IEffects>> postSystems_;

    // The preset systems of an object, before and after its picture; either may be absent.
    struct ObjectSystems {
        std::shared_ptr<SPK::System> pre;
        std::shared_ptr<SPK::System> post;
    };
    struct WalkRenderer {
        std::shared_ptr<RendererEffectsBase> renderer;
        Texture texture;
    };
    std::shared_ptr<SPK::System>& presetSlot(const Serializable* object, bool pre);

    std::map<const Serializable*, ObjectSystems> objectEffects_;
    std::map<int, WalkRenderer> walkRenderers_;
};

} // namespace vantor
