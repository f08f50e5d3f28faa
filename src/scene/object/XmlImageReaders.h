#pragma once

#include <vector>

#include <box2d/b2_math.h>
#include <libxml/tree.h>

#include "scene/renderer/Texture.h"

namespace vantor {

// Attribute readers that reach for images: scene descriptions name an object's picture and
// its marker image (up to three special points painted red, green and blue) by the
// attribute "file", relative to "/textures/".

// The texture of the image named by the attribute "file".
Texture getXmlTexture(const xmlNode* node);
// The point marked in colour index (0 red, 1 green, 2 blue) of the marker image named by
// "file"; with shift set, moved by the node's rectangle ("left", "top"). Indexes 3 and 4
// give the centres of the opaque and of the bright pixels; any other index gives (0, 0).
b2Vec2 getXmlColorPoint(const xmlNode* node, bool shift, int index);
// The three marked points, red, green and blue.
std::vector<b2Vec2> getXmlColorPoints(const xmlNode* node, bool shift);

} // namespace vantor
