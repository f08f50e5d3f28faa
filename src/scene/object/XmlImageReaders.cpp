#include "scene/object/XmlImageReaders.h"

#include <string>

#include "scene/base/XmlReaders.h"
#include "scene/renderer/ImageManager.h"

namespace vantor {

namespace {
const std::string TEXTURE_FOLDER = "/textures/";
constexpr std::size_t COLOUR_CENTRES = 5; // red, green, blue, opacity, brightness

std::vector<b2Vec2> markerCentres(const xmlNode* node)
{
    return ImageManager::getColorCenters(getXmlString(node, "file"), TEXTURE_FOLDER);
}

b2Vec2 markedPoint(const xmlNode* node, const std::vector<b2Vec2>& centres, bool shift, int index)
{
    // Any other count means the image gave no colour centres; an index beyond the list
    // has no point to give.
    if (centres.size() != COLOUR_CENTRES || index < 0 || static_cast<std::size_t>(index) >= centres.size())
        return b2Vec2(0.0f, 0.0f);
    b2Vec2 point = centres[static_cast<std::size_t>(index)];
    if (shift) {
        const SDL_Rect rect = getXmlRect(node);
        point.x += rect.x;
        point.y += rect.y;
    }
    return point;
}

} // namespace

Texture getXmlTexture(const xmlNode* node)
{
    return ImageManager::getTexture(getXmlString(node, "file"), TEXTURE_FOLDER);
}

b2Vec2 getXmlColorPoint(const xmlNode* node, bool shift, int index)
{
    return markedPoint(node, markerCentres(node), shift, index);
}

std::vector<b2Vec2> getXmlColorPoints(const xmlNode* node, bool shift)
{
    // One look at the marker image serves all three points.
    const std::vector<b2Vec2> centres = markerCentres(node);
    std::vector<b2Vec2> points;
    points.reserve(3);
    for (int index = 0; index < 3; ++index)
        points.push_back(markedPoint(node, centres, shift, index));
    return points;
}

} // namespace vantor
