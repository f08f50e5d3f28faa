#pragma once

#include <string>
#include <vector>

#include "common/PngWriter.h"

namespace vantor::tools {

// The bitmap fonts the sample ships, made from the builder's own lettering: the names the
// configuration's text styles use.
inline const std::vector<std::string>& sampleFontNames()
{
    static const std::vector<std::string> names = {"times", "arial"};
    return names;
}

// The page image of a sample font: every glyph in one row of cells.
Image drawFontPage();

// Fills what "core.dat" carries besides the configuration: the fonts (with "times" the
// current one) and the cursor's pointer picture. The textures pack must be mounted at
// "/textures" (the font pages and "cursor.png" are in it).
void fillSampleCore();

} // namespace vantor::tools
