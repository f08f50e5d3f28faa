#include "scene/object/DynamicObject.h"

#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectGenerator.h"
#include "scene/object/Event.h"
#include "scene/object/PointerView.h"
#include "scene/object/SceneView.h"

namespace vantor {

namespace {

// Object types that this class tells apart.
constexpr std::int32_t OT_ANIMATION = 3;
constexpr std::int32_t OT_COLLECT = 5;
constexpr std::int32_t OT_COLLECTOBJECT = 6;
constexpr std::int32_t OT_COLLECTGROUP = 7;
constexpr std::int32_t OT_COLLECTSLOT = 8;
constexpr std::int32_t OT_DOOROBJECT = 16;
constexpr std::int32_t OT_PUTOBJECT = 20;
constexpr std::int32_t OT_WALKOBJECT = 25;

// The configuration key naming the cursor animation that "default" stands for, by type.
struct DefaultCursorKey {
    std::int32_t type;
    const char* key;
};

constexpr DefaultCursorKey DEFAULT_CURSOR_KEYS[] = {
    {OT_ANIMATION, "static_anim"},    {OT_COLLECT, "coll_anim"},     {OT_COLLECTSLOT, "coll_anim"},
    {OT_COLLECTOBJECT, "cobj_anim"},  {OT_COLLECTGROUP, "cobj_anim"}, {OT_DOOROBJECT, "door_anim"},
    {OT_PUTOBJECT, "put_anim"},       {OT_WALKOBJECT, "walk_anim"},
};

// The leading number of a text as "%d" reads it (leading blanks skipped), clamped to the
// int range; the default when the text does not begin with one.
int leadingInt(const std::string& text, int defaultValue)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin)
        return defaultValue;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The leading number of a text as "%f" reads it; the default when there is none.
float leadingFloat(const std::string& text, float defaultValue)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    return end == begin ? defaultValue : value;
}

void applyEffect(DynamicObject& object, const std::string& value)
{
    if (value == "clear") {
        object.clearEffects();
        return;
    }
    // name | total count | mean delay (s) | delay variance (s); empty parts are dropped.
    const std::vector<std::string> parts = split(value, "|");
    if (parts.empty())
        return;
    const int totalCount = parts.size() > 1 ? leadingInt(parts[1], 1) : 1;
    const float meanDelay = parts.size() > 2 ? leadingFloat(parts[2], 1.0f) : 1.0f;
    const float variance = parts.size() > 3 ? leadingFloat(parts[3], 0.0f) : 0.0f;
    // Drawn after the object: the post-draw list.
    object.addZoneEffect(parts[0], &object, meanDelay, variance, totalCount, EffectGenerator::MOST_KEPT, false);
}

struct DynamicProperty {
    std::string_view name;
    void (*apply)(DynamicObject& object, const std::string& value);
};

constexpr DynamicProperty PROPERTIES[] = {
    {"hintText", [](DynamicObject& object, const std::string& value) { object.hintText_ = value; }},
    {"hintEffect", [](DynamicObject& object, const std::string& value) { object.hintEffect_ = value; }},
    {"cursor", [](DynamicObject& object, const std::string& value) { object.setCursorAnimation(value); }},
    {"effect", applyEffect},
    // Clickable reads "drag" as the drag type as well.
    {"drag", [](DynamicObject& object, const std::string& value) { object.setShowHint(value != "ignore"); }},
};

void postPointerEvent(const DynamicObject& object, ObjectEvent kind)
{
    postObjectEvent(Event(object.getName(), kind, 0, "", "", ""));
}

} // namespace

DynamicObject::DynamicObject()
{
    setType(OT_STATIC);
}

DynamicObject::DynamicObject(const std::string& name) : Serializable(name), Blitable(name)
{
    setType(OT_STATIC);
    setFlags(FLAG_VISIBLE);
    enable();
    setSensitive();
}

DynamicObject::~DynamicObject() = default;

std::string DynamicObject::getCursorAnimationName() const
{
    return cursorAnimation_;
}

bool DynamicObject::reactsWhileDragging() const
{
    return false;
}

bool DynamicObject::setParam(const std::string& name, const std::string& value)
{
    for (const DynamicProperty& property : PROPERTIES) {
        if (name == property.name) {
            property.apply(*this, value);
            break;
        }
    }
    if (!Clickable::setParam(name, value))
        return false;
    return Blitable::setParam(name, value);
}

bool DynamicObject::onMouseOver()
{
    if (!isEnabled() || !isVisible() || isEntered())
        return false;
    if (PointerView::current().dragged() != nullptr && !reactsWhileDragging())
        return false;

    setEntered(true);
    postPointerEvent(*this, ObjectEvent::PointerEntered);

    // A collectable item showing the item cursor keeps the cursor as it is while a hidden-
    // object list runs, and when it cannot be dragged.
    const std::int32_t type = getType();
    const bool keepCursor = (type == OT_COLLECTOBJECT || type == OT_COLLECTGROUP) &&
                            cursorAnimation_ == getConfigString("cobj_anim", "") &&
                            (SceneView::current().hiddenListOpen() || getDragType() == DRAG_IGNORE);
    if (!keepCursor)
        PointerView::current().setAnimation(getCursorAnimationName());
    return true;
}

bool DynamicObject::onMouseOut()
{
    const bool wasEntered = isEntered();
    clearEntered();
    if ((isEnabled() && isVisible()) || wasEntered)
        postPointerEvent(*this, ObjectEvent::PointerLeft);
    PointerView::current().setAnimation("");
    return true;
}

std::string DynamicObject::getXmlAttributes() const
{
    // Both bases begin their text with the root's attributes; an element may carry each
    // attribute only once, so the drawable adds only its own.
    return Clickable::getXmlAttributes() + Blitable::getOwnXmlAttributes() + " cursor=\"" +
           escapeXmlAttribute(cursorAnimation_) + "\"";
}

std::string DynamicObject::getHintText() const
{
    return hintText_;
}

void DynamicObject::setHintText(const std::string& text)
{
    hintText_ = text;
}

std::string DynamicObject::getHintEffect() const
{
    return hintEffect_;
}

void DynamicObject::setHintEffect(const std::string& effect)
{
    hintEffect_ = effect;
}

void DynamicObject::setCursorAnimation(const std::string& animation)
{
    if (animation != "default") {
        cursorAnimation_ = animation;
        return;
    }
    // Resolved once, now: later changes of the type or the configuration do not reach it.
    const std::int32_t type = getType();
    for (const DefaultCursorKey& entry : DEFAULT_CURSOR_KEYS) {
        if (entry.type == type) {
            cursorAnimation_ = getConfigString(entry.key, "");
            return;
        }
    }
    cursorAnimation_.clear();
}

template <class Archive>
void DynamicObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Clickable", boost::serialization::base_object<Clickable>(*this));
    ar& make_nvp("Blitable", boost::serialization::base_object<Blitable>(*this));
    ar& make_nvp("hintText_", hintText_);
    ar& make_nvp("hintEffect_", hintEffect_);
    ar& make_nvp("cursorAnimation_", cursorAnimation_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::DynamicObject)
