#pragma once

#include <cstdint>

namespace vantor::scene_types {

// The object types the scenes and the scene manager tell apart (Serializable::type_).
inline constexpr std::int32_t OT_COLLECT = 5;
inline constexpr std::int32_t OT_COLLECTOBJECT = 6;
inline constexpr std::int32_t OT_COLLECTGROUP = 7;
inline constexpr std::int32_t OT_CONTAINER = 9;
inline constexpr std::int32_t OT_DIALOG = 12;
inline constexpr std::int32_t OT_FRAME_OVERLAY = 17;
inline constexpr std::int32_t OT_PUTOBJECT = 20;
inline constexpr std::int32_t OT_SCENE = 22;
inline constexpr std::int32_t OT_ZOOM = 23;
inline constexpr std::int32_t OT_MENU = 24;
inline constexpr std::int32_t OT_WALKOBJECT = 25;
inline constexpr std::int32_t OT_EDITBOX = 46;
inline constexpr std::int32_t OT_HIDDEN = 47;
inline constexpr std::int32_t OT_POPUP = 50;
inline constexpr std::int32_t OT_ANY = 58;

// Drag types of items (Clickable::getDragType).
inline constexpr std::int32_t DRAG_TO_INVENTORY = 2;
inline constexpr std::int32_t DRAG_IGNORE = 3;

} // namespace vantor::scene_types
