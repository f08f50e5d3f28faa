#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"

namespace vantor {

// The interactive, drawn scene object: hit testing from Clickable, drawing from Blitable,
// plus a hint text, a hint effect and the cursor animation shown while the pointer is over
// it. Entering and leaving the object post events 25 and 26. Animation and effect objects,
// buttons, doors, walk zones, collectable items and many puzzle parts derive from it.
//
// Clickable comes first among the bases: a dynamic object destroys its Blitable part before
// its Clickable part.
class DynamicObject : public virtual Clickable, public virtual Blitable {
public:
    // The object type a dynamic object starts with, 1 "OT_STATIC"; derived classes set
    // their own.
    static constexpr std::int32_t OT_STATIC = 1;

    // Named "undefined" when it builds the root part itself, as objects read from a
    // snapshot start; object type 1.
    DynamicObject();
    // Object type 1; visible, enabled and answering the mouse.
    explicit DynamicObject(const std::string& name);
    DynamicObject(const DynamicObject&) = delete;
    DynamicObject& operator=(const DynamicObject&) = delete;
    ~DynamicObject() override;

    // --- own virtual operation ---
    // The cursor animation the pointer shows over the object ("" for none). The root's
    // getCursorAnimation is left alone and keeps answering "".
    virtual std::string getCursorAnimationName() const;
    // Whether the pointer's entering counts while an item is dragged; false.
    virtual bool reactsWhileDragging() const;

    // --- Serializable ---
    // "hintText", "hintEffect", "cursor", "effect", "drag"; every pair then goes on to
    // Clickable and, only when Clickable accepts it, to Blitable. True when both accept.
    bool setParam(const std::string& name, const std::string& value) override;
    // Marks the object entered, posts event 25 and shows its cursor animation; false
    // (nothing done) when it is disabled, hidden, already entered, or while the cursor
    // holds an object over anything but a zooming walk object.
    bool onMouseOver() override;
    // Clears the entered mark, posts event 26 when the object was entered or is enabled
    // and visible, and always switches the cursor animation off. True.
    bool onMouseOut() override;
    // Clickable's attributes, Blitable's, then ` cursor="name"` with the resolved name.
    std::string getXmlAttributes() const override;
    std::string getHintText() const override;
    void setHintText(const std::string& text) override;
    std::string getHintEffect() const override;
    void setHintEffect(const std::string& effect) override;
    // Stores the name; "default" takes the configured animation of the object's type,
    // resolved now (later changes of the type or the configuration do not reach it).
    void setCursorAnimation(const std::string& animation) override;

    // Operations that both bases define: the pointer tests belong to Clickable, the rest
    // (drawing, placement, motion, mouse buttons) to Blitable.
    bool isEntered() const override { return Clickable::isEntered(); }
    bool isInside(int x, int y) const override { return Clickable::isInside(x, y); }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // Declared in this order; persisted as hintText_, hintEffect_, cursorAnimation_.
    std::string hintEffect_;
    std::string hintText_;
    std::string cursorAnimation_; // "" for none
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::DynamicObject, 0)
