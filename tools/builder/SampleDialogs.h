#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor {
class Scene;
} // namespace vantor

namespace vantor::tools {

class LevelBuilder;

// The garden's owl and the keeper talk: a click on the owl starts the table "owl_talk",
// three rows in two boxes ("dlg_cabin" at the bottom, the configured default, and
// "dlg_perch" by the owl), whose rules set "garden.talk", light the garden and hand the
// player two journal pages, the second taller than the journal's viewing zone.

inline constexpr const char* OWL_TALK = "owl_talk";
inline constexpr const char* OWL_PAGE = "page_owl";
inline constexpr const char* MOTHS_PAGE = "page_moths";

// The boxes' frame pieces, the portraits, the owl and the journal's pictures.
std::vector<std::pair<std::string, Image>> drawSampleDialogPictures();

// The owl in the garden, its rule, the persons, boxes and table of the dialog manager, and
// the journal's pages. The textures pack must be mounted.
void addOwlTalk(LevelBuilder& level, Scene& garden);

} // namespace vantor::tools
