#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/logic/Rule.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Vectors.h"

namespace vantor {

// The handle of mechanical puzzles: a lever, key or knob that is clicked through its key
// positions or dragged between drop zones, with pictures attached to it, and rules of its
// own that it runs itself.
class PuzzleController : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_PUZZLECONTROLLER = 34;

    // One picture attached to the controller.
    struct keyElement {
        Blitable* object_ = nullptr; // owned by the controller
        std::int32_t dragDX_ = 0;    // picture centre minus controller centre, at the last press
        std::int32_t dragDY_ = 0;
        float angle_ = 0.0f; // radians; in key_: the angle the rotating parts take there

        template <class Archive>
        void serialize(Archive& ar, const unsigned int /*version*/);
    };

    // Named "undefined"; type 1; no keys, parts, rules or zones.
    PuzzleController();
    PuzzleController(const PuzzleController&) = delete;
    PuzzleController& operator=(const PuzzleController&) = delete;
    // Deletes the pictures of key_, movable_ and rotable_; not those of drawableList_.
    ~PuzzleController() override;

    // Adds a rule index to the blocked list; the list may hold an index more than once.
    void blockRule(std::int32_t index) { blockedRules_.push_back(index); }

    // dragZone_ is stored before isVisibleDragable_.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::int32_t timeForPress_ = 0; // ms: a longer press drags, a shorter one clicks
    // Drawn by the controller; an entry of type 34 stands for its own picture. Not owned.
    std::vector<Serializable*> drawableList_;
    std::int32_t dragDX_ = 0; // controller centre minus the press point
    std::int32_t dragDY_ = 0;
    std::int32_t rotateSpeed_ = 0; // speed at which rotating parts turn back to 0
    bool isDraggable_ = false;
    std::int32_t pressTime_ = 0; // ms held since the press
    bool isPressed_ = false;
    std::vector<keyElement> key_; // the key positions; entry 0 is the rest position
    std::int32_t keyStatus_ = 0;  // current key position
    std::vector<keyElement> movable_; // parts that move with the controller
    std::vector<keyElement> rotable_; // parts that also turn to the key's angle
    std::vector<std::int32_t> blockedRules_; // blocked combinations, 2 * zone + key - 2
    std::vector<std::pair<std::string, Rule>> rules_; // indexed 2 * zone + key - 3
    bool isDragX_ = false;
    bool isDragY_ = false;
    // Drop zones (centre form), each with the point the controller snaps to.
    std::vector<std::pair<Vector4d, Vector2d>> zoneList_;
    std::int32_t zoneIndex_ = 0; // 1-based zone of the last drop; 0 for none
    Vector4d dragZone_;          // holds the controller while dragged; no limit when empty
    bool isVisibleDragable_ = false; // the controller's own picture is drawn
};

} // namespace vantor
