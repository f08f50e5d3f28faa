#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

class Scene;

// A walk zone: an invisible clickable area of a scene that leads to another scene (walk
// kind 0) or into a closer view (walk kind 1, a zoom). Scenes own their walk zones in a
// list of their own; the zones come into being only by reading a level. A click queues the
// transition as steps on the scenes involved; hovering may start the zone's particles.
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

    // --- DynamicObject ---
    // "" over a zone into a close-up that is open (status other than 2): the plain
    // cursor; otherwise the zone's own animation.
    std::string getCursorAnimationName() const override;
    // A zone that opens a closer view is the only thing that still reacts to the pointer
    // while an item is dragged.
    bool reactsWhileDragging() const override;

    // --- Serializable ---
    // "dimm", "autosave", "noWalk" (parseBool, the current value as default), "particles"
    // (exactly "true"), "particleCoef" (1.0 when it does not read); every pair then goes
    // on to DynamicObject. True.
    bool setParam(const std::string& name, const std::string& value) override;
    // Only the zone's particles, when it has them; the zone itself is invisible. False.
    bool draw(const SDL_Rect* clip) override;
    // A zoom zone under a held item opens its close-up when the close-up holds a place
    // for that item; false when the target is missing.
    bool onMouseMove(int x, int y) override;
    // Starting and stopping the zone's particles ("walk_effect_enable" or
    // "zoom_effect_enable" set to "true"), then DynamicObject's. A disabled zone: true.
    bool onMouseOver() override;
    bool onMouseOut() override;
    // An item used on the zone: event 10 for the rules, and event 11 when no rule takes
    // it. Always false (the item goes back).
    bool dropOn(Serializable* item) override;
    // Posts the click (event 7) and queues the walk or the zoom on the scenes; a missing
    // target or a transition already under way consumes the click silently. True.
    bool onLDown(int x, int y) override;
    // Shows the directional hint effect when something worth a hint lies behind the zone;
    // false for a close-up or nothing reachable.
    bool hint(int level) override;
    // Zones take no drags, releases or right clicks.
    bool onDrag(int x, int y) override;
    bool onLUp(int x, int y) override;
    bool onRUp(int x, int y) override;
    bool onRDown(int x, int y) override;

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

private:
    // A transition from the zone's click still queued on the zone or the current scene.
    bool transitionQueued(const Serializable* current) const;
    // The zone's rectangle's centre.
    Vector2d centre() const;
    void queueZoomView(Scene& current) const;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::WalkObject, 0)
