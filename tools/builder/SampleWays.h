#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor::tools {

// The ways between the story's rooms: signs, doors, a gate, a hatch, a passage, a ladder
// and a trapdoor, each a picture whose label names the room it leads to. A way that leads
// where another leads may share its picture; ways to different rooms never do.

// What the labels call a room: a word or two that every way to it carries.
struct RoomTitle {
    const char* room; // the screen's name, or the level's for a way that loads one
    const char* title;
};
inline constexpr RoomTitle ROOM_TITLES[] = {
    {"cottage", "COTTAGE"}, {"garden", "GARDEN"},     {"hollow", "HOLLOW"}, {"moor", "MOOR"},
    {"vault", "VAULT"},     {"cellar", "CELLAR"},     {"workshop", "WORKSHOP"},
    {"boards", "BOARDS ROOM"}, {"mill", "MILL"},      {"loft", "LOFT"},
};

// The title of the room, or "" for a screen that is no room of the story.
std::string_view roomTitle(std::string_view room);

// The label drawn on the way's picture (a file name under "/textures/"), its lines joined
// by a blank; "" for a picture that is no way's.
std::string wayLabel(std::string_view picture);

// The ways' pictures.
std::vector<std::pair<std::string, Image>> drawWayPictures();

} // namespace vantor::tools
