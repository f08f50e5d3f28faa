#pragma once

#include <string>

#include "scene/logic/ObjectManager.h"
#include "scene/object/Event.h"

namespace vantor::widgets {

// The event numbers the widgets post to the rules, by what they mean for a widget. The
// rules match the numbers, so these stay as they are.
inline constexpr ObjectEvent APPEARING = ObjectEvent::BeforeClose;     // 3
inline constexpr ObjectEvent DISAPPEARING = ObjectEvent::Opened;       // 4
inline constexpr ObjectEvent CHECKED = ObjectEvent::LDownClosed;       // 6
inline constexpr ObjectEvent CLICKED = ObjectEvent::LDownOpened;       // 7
inline constexpr ObjectEvent HIDDEN = ObjectEvent::PickUp;             // 8
inline constexpr ObjectEvent POINTER_LEFT = ObjectEvent::Lock;         // 16
inline constexpr ObjectEvent RELEASED = static_cast<ObjectEvent>(33);  // a slider's handle let go
inline constexpr ObjectEvent SHOWN = static_cast<ObjectEvent>(37);     // fully shown
inline constexpr ObjectEvent POINTER_ENTERED = static_cast<ObjectEvent>(38);
inline constexpr ObjectEvent UNCHECKED = static_cast<ObjectEvent>(61);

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
