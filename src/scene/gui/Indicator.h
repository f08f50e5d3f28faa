#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/Vectors.h"

namespace vantor {

// Shows a value as a number, a text or a pointer turned over a dial. Most indicators are
// charge timers that climb from the minimum to the maximum over a set time and gate the
// hint, skip and solve buttons.
//
// So far this holds the indicator's data and its stored form.
class Indicator : public virtual CompositeObject {
public:
    // Named "undefined"; every field comes from the snapshot.
    Indicator();
    // The pointer object is not owned.
    ~Indicator() override;

    // --- CompositeObject ---
    // The pointer first (it need not be a child), then the indicator and its children.
    void sleep() override;
    void wakeUp() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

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
