#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"

namespace vantor {

// Shows a value as a number, a text or a pointer turned over a dial. Most indicators are
// charge timers that climb from the minimum to the maximum over a set time and gate the
// hint, skip and solve buttons.
class Indicator : public virtual CompositeObject {
public:
    static constexpr std::int32_t OT_INDICATOR = 44;
    // status_ values
    static constexpr std::int32_t FULL = 0;
    static constexpr std::int32_t CHARGING = 1;
    static constexpr std::int32_t RESETTING = 2;
    // style_ values
    static constexpr std::int32_t STYLE_NUMBER = 0;
    static constexpr std::int32_t STYLE_FRACTION = 1; // number "/" maximum
    static constexpr std::int32_t STYLE_DIAL = 2;
    static constexpr std::int32_t STYLE_TEXT = 3;

    // Named "undefined"; every field comes from the snapshot.
    Indicator();
    // A text indicator charging over a second, visible and answering the mouse. The skip
    // and solve indicators start hidden: their buttons show them when a puzzle allows it.
    explicit Indicator(const std::string& name);
    // The pointer object is not owned.
    ~Indicator() override;

    // --- CompositeObject ---
    // The pointer first (it need not be a child), then the indicator and its children.
    void sleep() override;
    void wakeUp() override;
    // "minVal", "val", "maxVal", "minAngle"/"maxAngle" (degrees), "time", "resetTime",
    // "direction", "perspective", "timeOn", "style" ("text" only), "font", "size"; every
    // attribute also reaches the composite. A number that does not read changes nothing.
    bool setParam(const std::string& name, const std::string& value) override;
    // Bindings "val", "reset", "min" and "max" of the event's source and kind.
    void onEvent(Event event) override;
    // The charge clock (event 35 when full) or the reset clock, then the composite.
    bool update(int dt) override;
    // The value follows the charge clock and stays within the limits.
    bool updateState() override;
    // Style 2 turns the pointer over the dial; the other styles draw the text alone.
    bool draw(const SDL_Rect* clip) override;
    // Runs the charge back down over the reset time (event 36), then charges again.
    bool reset() override;

    // The setters rebuild the shown text.
    void setValue(float value);
    void setMinVal(float value);
    void setMaxVal(float value);
    void updateText();
    // 0 counts as 1 ms; a running clock is kept below the new time.
    void setMaxTimer(std::int32_t ms);
    // Starts charging from the minimum with the charge time the difficulty gives hint,
    // skip and solve indicators.
    void applyDifficultyDelays();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
    // The angles and the dial's centre as read: ValueRangeError naming the first one outside
    // its range.
    void checkStored() const;

    std::int32_t style_ = 0;        // 0 number, 1 number "/" maximum, 2 dial, 3 text
    std::string str_;               // the text shown
    std::int32_t maxTimer_ = 0;     // charge time in ms
    std::int32_t curTimer_ = 0;     // charge clock in ms
    bool timerActive_ = false;      // the value follows the charge clock
    std::int32_t resetCurTimer_ = 0; // reset clock in ms, counting down
    std::int32_t resetMaxTimer_ = 0; // reset time in ms
    float val_ = 0.0f;
    float minVal_ = 0.0f;
    float maxVal_ = 0.0f;
    std::string font_;
    float size_ = 0.0f;
    // Angles in radians, within -1e4 to 1e4.
    float direction_ = 0.0f;        // first angle of the turned text
    float perspective_ = 0.0f;      // second angle of the turned text
    float minAngle_ = 0.0f;         // pointer angle at minVal_
    float maxAngle_ = 0.0f;         // pointer angle at maxVal_
    Blitable* pointer_ = nullptr;   // not owned: the dial's pointer
    Vector2d center_;               // point the pointer turns about
    // 1 charging, 0 full, 2 resetting. Persisted as "status_"; named apart so that it does
    // not hide the root's status.
    std::int32_t indicatorStatus_ = 0;
};

} // namespace vantor
