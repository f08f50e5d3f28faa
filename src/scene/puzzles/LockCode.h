#pragma once

#include <cstdint>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/DynamicObject.h"
#include "scene/puzzles/LockCodeGroup.h"

namespace vantor {

// The combination lock: symbol wheels stepped by their buttons until every wheel shows its
// target. The lock owns, moves, hit-tests and draws its wheels' pictures itself; they are
// not children of the scene.
class LockCode : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_LOCKCODE = 42;

    // Named "undefined"; type 1; no wheels.
    LockCode();
    LockCode(const LockCode&) = delete;
    LockCode& operator=(const LockCode&) = delete;
    // Frees every wheel's pictures.
    ~LockCode() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    bool isDone_ = false; // solved; set once, never cleared by the lock
    std::vector<LockCodeGroup> groupList_; // the wheels, in order
};

} // namespace vantor
