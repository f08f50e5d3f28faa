#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "scene/object/DynamicObject.h"
#include "scene/object/Vectors.h"

namespace vantor {

// A walk zone: an invisible clickable area of a scene that leads to another scene (walk
// kind 0) or into a closer view (walk kind 1, a zoom). Scenes own their walk zones in a
// list of their own; the zones come into being only by reading a level.
//
// So far this holds the zone's data and the accessors the object model needs; the click,
// hover effects and hints come with the gameplay objects.
class WalkObject : public virtual DynamicObject {
public:
    static constexpr std::int32_t WALK = 0;
    static constexpr std::int32_t ZOOM = 1;

    // Named "undefined"; no target, zoom point (0, 0).
    WalkObject();
    ~WalkObject() override;

    // --- own virtual operations ---
    virtual Vector2d setZoomPoint(const Vector2d& point);
    virtual Vector2d getZoomPoint() const;
    virtual float getParticleCoef() const;
    virtual void setParticleCoef(float coef);
    // Whether something worth a hint lies behind the zone: only a visible, sensitive and
    // enabled zone whose target is a scene not yet in `visited` asks that scene (which adds
    // itself to `visited`, so cycles of scenes end).
    virtual bool hasHintTargets(std::set<std::string>& visited);

    // --- not virtual ---
    std::string getTarget() const { return target_; }
    // The zone's own walk kind (WALK or ZOOM), not its object type.
    std::int32_t getWalkType() const { return walkType_; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    bool useDimm_ = false;     // a walk dims the screen out and in
    bool useAutosave_ = false; // a walk saves on arrival
    bool particles_ = false;   // the zone draws its particle effects
    bool noWalk_ = false;      // a click only posts the click event
    std::string target_;       // the scene, zoom or collector the zone leads to
    // Persisted as "type_"; named apart so that it does not hide the root's object type.
    std::int32_t walkType_ = WALK;
    float particleCoef_ = 1.0f; // density factor of the zone's particle effect
    Vector2d zoomPoint_;        // centre of the zoomed view
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::WalkObject, 0)
