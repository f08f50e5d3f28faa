#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

// An interactive object that plays its frames at a rate ramping from a rest rate up to a
// running rate when started and back down when stopped, counts its loops against the run
// limit, and can travel and resize itself and its frames from a start placement to an end
// placement a set number of times. It reports the ramp's ends (events 55 and 56), the end
// of its loops or moves (event 13) and clicks (event 7).
//
// animDirection_ and animCount_ are this class's own: the Blitable fields of those names
// stay with the Blitable frame stepping.
class AnimationObject : public virtual DynamicObject {
public:
    // Named "undefined" when it builds the root part itself, as objects read from a
    // snapshot start; at rest.
    AnimationObject();
    // Visible, enabled and answering the mouse; at rest.
    explicit AnimationObject(const std::string& name);
    AnimationObject(const AnimationObject&) = delete;
    AnimationObject& operator=(const AnimationObject&) = delete;
    ~AnimationObject() override;

    // --- own virtual operations, in table order ---
    virtual bool isTransparent() const;
    // A transparent object stops answering the mouse at once.
    virtual void setTransparent(bool transparent);
    // Puts the object at start_ and its frames at their base placements moved and scaled
    // like the object, and works out the speeds that carry it to end_ in moveTime_ ms.
    // Nothing happens unless isMove_ is set.
    virtual void prepareMove();

    // --- Serializable ---
    // The frame-rate ramp, then Blitable's state update.
    bool updateState() override;
    // "startFPS", "runFPS", "runTime", "animCount", "moveTime", "moveCount", and every pair
    // then goes on to DynamicObject; true.
    bool setParam(const std::string& name, const std::string& value) override;
    bool update(int dt) override;
    bool draw(const SDL_Rect* clip) override;
    // Posts event 7, then Blitable's handling of the button.
    bool onLDown(int x, int y) override;
    // Ramps up from the rest rate and counts loops from 0; the object stays where it is.
    bool start() override;
    // Ramps down from the running rate; ends the loop count and the moves.
    bool stop() override;
    // Visible; answering the mouse unless transparent.
    bool show() override;
    bool hide() override;
    std::string getXmlAttributes() const override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    float animRunFPS_ = 10.0f;     // frames per second when running
    float animStartFPS_ = 0.0f;    // frames per second at rest
    float animTransTime_ = 1000.0f; // ms the ramp takes
    float animTransTimer_ = 0.0f;  // ms, position in the ramp: 0 to animTransTime_
    bool animDirection_ = false;   // true while started: the ramp goes up
    float animCount_ = -1.0f;      // loops since start, fractional; -1 when stopped
    std::int32_t transparent_ = 0; // non-zero: never answers the mouse
    std::int32_t moveCount_ = 0;   // move cycles; 0 endless; negative: no moving
    std::int32_t moveTransTime_ = 0;  // ms spent in the current cycle
    std::int32_t moveTransCount_ = 0; // cycles completed
    Vector5d start_;               // placement at the start of each cycle
    Vector5d end_;                 // placement at the end of each cycle
    bool isMove_ = false;
    float moveTime_ = 0.0f;        // ms, length of one cycle
    Vector2d moveOffset_;          // pixels per ms in x and y
    Vector2d sizeOffset_;          // pixels per ms: x width, y height
    // Entry 0 the object's reference placement, entry i that of frame i - 1.
    std::vector<Vector5d> basePositions_;

private:
    // Event kind 13, from this object.
    void postDone();
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::AnimationObject, 0)
