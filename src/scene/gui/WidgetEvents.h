#pragma once

#include <string>

#include "scene/logic/ObjectManager.h"
#include "scene/object/Event.h"

namespace vantor::widgets {

// The widgets' names for the kinds they post, as Event.h names them.
inline constexpr ObjectEvent APPEARING = ObjectEvent::WidgetAppearing;
inline constexpr ObjectEvent DISAPPEARING = ObjectEvent::WidgetDisappearing;
inline constexpr ObjectEvent CHECKED = ObjectEvent::WidgetChecked;
inline constexpr ObjectEvent CLICKED = ObjectEvent::WidgetClicked;
inline constexpr ObjectEvent HIDDEN = ObjectEvent::WidgetHidden;
inline constexpr ObjectEvent POINTER_LEFT = ObjectEvent::WidgetPointerLeft;
inline constexpr ObjectEvent RELEASED = ObjectEvent::SliderReleased;
inline constexpr ObjectEvent SHOWN = ObjectEvent::WidgetShown;
inline constexpr ObjectEvent POINTER_ENTERED = ObjectEvent::WidgetPointerEntered;
inline constexpr ObjectEvent UNCHECKED = ObjectEvent::WidgetUnchecked;

// The binding words a widget answers (ObjEvCb::target_).
inline constexpr std::int32_t BIND_VAL = 1;
inline constexpr std::int32_t BIND_HIDE_BOOL = 7;
inline constexpr std::int32_t BIND_HIDE_BOOL_INV = 8;
inline constexpr std::int32_t BIND_DISABLE_BOOL = 9;
inline constexpr std::int32_t BIND_DISABLE_BOOL_INV = 10;
inline constexpr std::int32_t BIND_SET = 13;

// An event of the widget with nothing but its name and kind.
inline void post(const std::string& source, ObjectEvent type)
{
    ObjectManager::postEvent(Event(source, type, 0, "", "", ""));
}

// True when the binding listens to exactly this event.
inline bool listensTo(const ObjEvCb& binding, const Event& event)
{
    return binding.object_ == event.source_ && binding.type_ == event.type_ && binding.typeMod_ == event.typeMod_;
}

} // namespace vantor::widgets
