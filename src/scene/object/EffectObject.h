#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/TrajectoryPoint.h"
#include "scene/base/Vectors.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Event.h"

namespace vantor {

// A scene object that only shows particle effects: it has no picture of its
// own, draws the generators it carries (clipped to the drawn shape of a mask
// object when asked) and can fly them along a path of waypoints, posting event
// 58 at each waypoint reached and 57 when the path is done. Buttons, items,
// doors, step sequences and the like create them for transient effects; the
// list that holds one deletes it once all its effects are done.
class EffectObject : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_EFFECT = 26;
    // warmStart advances the object in updates of this many ms.
    static constexpr int WARM_START_STEP_MS = 100;

    // Named "undefined", as objects read from a snapshot start; everything else
    // comes from the archive.
    EffectObject();
    // Visible but neither enabled nor answering the mouse, carrying one post-draw
    // generator of the effect at the position that spawns count effects in all
    // (-1: no end).
    EffectObject(const std::string& effectName, const Vector3d& position, std::int32_t count);
    EffectObject(const EffectObject&) = delete;
    EffectObject& operator=(const EffectObject&) = delete;
    // Deletes the mask object.
    ~EffectObject() override;

    // --- own virtual operations, in table order ---
    virtual bool hasTrajectory() const;
    // Two slots of the interface this class leaves empty.
    virtual void reservedHook(std::int32_t value);
    virtual void reservedHook();
    // Appends a waypoint and heads for the second one, so a path built point by
    // point starts flying at once.
    virtual void addTrajectoryPoint(const Vector5d& coord, float speed, std::int32_t time, bool active);
    // Runs the object's own update (waypoints included) for warmStartDelay_ ms in
    // steps of WARM_START_STEP_MS, so the effects appear already under way. True
    // without a delay.
    virtual bool warmStart();

    // --- Serializable ---
    bool updateState() override;
    // Fades the effects only: the object has no picture.
    void setOwnOpacity(float opacity) override;
    // The effect object's own properties; every pair is accepted (true) and none
    // reaches the bases.
    bool setParam(const std::string& name, const std::string& value) override;
    // Never under the pointer.
    bool isInside(int x, int y) const override;
    // Travel along the waypoints (not in the low-performance mode unless the
    // object is enabled for it), then the drawable's update.
    bool update(int dt) override;
    // Nothing while hidden, while effects are switched off or in the
    // low-performance mode (unless enabled for it); else drawClipped.
    bool draw(const SDL_Rect* clip) override;
    // Switches generation on and, when not travelling yet, puts the generators on
    // the first waypoint and heads for the second (event 58, waypoint 1). True.
    bool start() override;
    // Switches generation off; the live effects run out. True.
    bool stop() override;
    // DynamicObject's attributes, then maxCount, totalCount, mask, meanDelay,
    // varDelay and effect.
    std::string getXmlAttributes() const override;
    void sleep() override;
    void wakeUp() override;
    // Carries the mask and the waypoints along with the parallax shift. True.
    bool updateOffset() override;

    // --- Blitable ---
    // The live effects, clipped to where the mask object draws when useMask_ is
    // set and there is a mask.
    bool drawClipped(const SDL_Rect* clip) override;

    // Takes ownership of the mask, deleting the one held before (null: no mask).
    void setMask(Blitable* mask);
    Blitable* getMask() const { return mask_; }
    std::int32_t getTrajectoryIndex() const { return trajectoryIdx_; }
    const std::vector<TrajectoryPoint>& getTrajectory() const { return trajectory_; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // Declared in this order; persisted in the order of serialize.
    std::int32_t maxCount_ = 0;
    std::int32_t totalCount_ = 0; // effects to spawn; -1: no end
    float meanDelay_ = 0.0f;      // s between spawns
    float varDelay_ = 0.0f;       // s, spread of that delay
    bool useMask_ = false;
    std::string effect_;
    Blitable* mask_ = nullptr; // owned; its drawn shape clips the effects
    bool stopOnTrajectoryDone_ = false;
    std::vector<TrajectoryPoint> trajectory_;
    std::int32_t trajectoryIdx_ = -1; // waypoint flown to; -1: not travelling
    float warmStartDelay_ = 0.0f;     // ms; none unless above 0; at most MOST_WARM_UP_MS

private:
    // One frame of travel towards waypoint trajectoryIdx_.
    void travel(int dt);
    // Moves the generators of one list towards the target; true when all of them
    // are on it.
    bool moveGenerators(bool preDraw, const Vector5d& target, double step);
    void postPathEvent(ObjectEvent kind, std::int32_t typeMod) const;
    // Refuses (ValueRangeError) stored numbers out of their range: a warm start longer than
    // MOST_WARM_UP_MS, a waypoint outside EffectGenerator::SPAWN_POINT.
    void checkStored() const;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::EffectObject, 0)
