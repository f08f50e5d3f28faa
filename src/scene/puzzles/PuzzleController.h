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

#include "scene/base/Vectors.h"
#include "scene/logic/Rule.h"
#include "scene/object/DynamicObject.h"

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

    // Named "undefined"; type 34; no keys, parts, rules or zones. It draws itself in place
    // while carried, so the cursor layer does not draw it a second time.
    PuzzleController();
    PuzzleController(const PuzzleController&) = delete;
    PuzzleController& operator=(const PuzzleController&) = delete;
    // Deletes the pictures of key_, movable_ and rotable_; not those of drawableList_.
    ~PuzzleController() override;

    // --- own virtual operations ---
    // The short click: the next free key position, its rule armed, its picture shown and
    // the rotating parts turned to its angle. The point is not used. True.
    virtual bool onClick(int x, int y);
    virtual void addDrawable(Serializable* object);
    // Removes every occurrence of the object from the draw list.
    virtual void removeDrawable(Serializable* object);

    // Adds a rule index to the blocked list; the list may hold an index more than once.
    void blockRule(std::int32_t index) { blockedRules_.push_back(index); }
    // keyStatus_ one on; past the last entry it wraps to 1 (to 0 with fewer than two keys),
    // so only a reset brings the rest position back.
    void advanceKey();
    // The first key picture on the draw list gives way to the picture of key k (of the
    // current key for k < 0). Nothing changes for a key out of range or without picture.
    void showKey(std::int32_t k);
    // While a press has lasted long enough to be a drag, the controller follows the point
    // (along its drag axes, kept in dragZone_) and carries its parts. The point itself.
    Vector2d adjustDragPosition(int x, int y);

    // --- Serializable ---
    // "rotatespeed", "dragX", "dragY", "pressTime"; every name then goes on to the bases.
    // Always true.
    bool setParam(const std::string& name, const std::string& value) override;
    // Counts the press, runs the armed rules, turns the rotating parts back towards 0.
    bool update(int dt) override;
    // The draw list from its last entry to its first; false when hidden.
    bool draw(const SDL_Rect* clip) override;
    // The cursor asks a held object for its allowed point through a const query and then
    // hands it that point here: a draggable controller moves now.
    bool onDrag(int x, int y) override;
    // The press: offsets of the controller and its parts taken, handed to the cursor.
    bool onLDown(int x, int y) override;
    // The release of a held controller: event 47, then a click or a drop into a zone.
    bool onRDown(int x, int y) override;
    // The Blitable attributes, then the Clickable ones; none of the controller's own.
    std::string getXmlAttributes() const override;
    void sleep() override;
    void wakeUp() override;
    bool acceptsDrop() const override { return isDraggable_; }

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

private:
    // Every non-null picture of key_, movable_ and rotable_.
    template <class F>
    void forEachPart(F&& f);
    // The parts at the controller's centre plus their offsets.
    void placeParts();
    // Arms the rule at the index; a bad index or an empty key list arms nothing.
    void activateRule(std::int64_t index);
    // 2 * zone + key + offset, in wide numbers: content may name any zone.
    std::int64_t combination(int offset) const;
};

} // namespace vantor
