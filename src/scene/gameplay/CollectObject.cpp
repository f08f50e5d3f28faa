#include "scene/gameplay/CollectObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/core/ArchiveTypes.h"
#include "scene/core/Configuration.h"
#include "scene/object/TextHelpers.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

// The sparkle effects shared by every item, read once from the configuration.
std::vector<std::string>& blickEffects()
{
    static std::vector<std::string> effects;
    if (effects.empty())
        effects = split(getConfigString("blick_effects", ""), ";");
    return effects;
}

// Whole pixels of a placement value, kept to a range an int holds: a float cast outside
// it (huge or not a number) is undefined, and a huge size would make the search endless.
constexpr double MAX_GLINT_EXTENT = 4096.0;     // pixels; far beyond any screen
constexpr double MAX_GLINT_COORDINATE = 1 << 20; // pixels either side of the origin

int wholePixels(double value, double low, double high)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, low, high));
}

} // namespace

CollectObject::CollectObject() = default;

CollectObject::~CollectObject()
{
    delete inventory_;
    delete dragImage_;
}

bool CollectObject::setInventorized(bool inventorized)
{
    inventorized_ = inventorized;
    if (inventory_ != nullptr) {
        if (inventorized)
            Blitable::sleep();
        else if (isSleeping())
            Blitable::wakeUp();
    }
    return true;
}

bool CollectObject::moveToInventory(bool slideIn)
{
    const bool moved = SceneManager::moveToInventory(this, slideIn);
    setOwnOpacity(1.0f);
    setBrightness(1.0f);
    return moved;
}

bool CollectObject::startBlick()
{
    const std::vector<std::string>& effects = blickEffects();
    if (effects.empty())
        return false;
    if (getPostEffectCount() > 0)
        clearEffects();
    const std::string& effect = effects[static_cast<std::size_t>(std::rand()) % effects.size()];

    // A random point of the item's rectangle where nothing lies over the item; the number
    // of tries grows with the item's area (a tenth of it, in hundreds of pixels).
    const Vector5d place = getPosition();
    const int w = wholePixels(place.w_, 0.0, MAX_GLINT_EXTENT);
    const int h = wholePixels(place.h_, 0.0, MAX_GLINT_EXTENT);
    const auto randomPoint = [&](int centre, int size) {
        return size == 0 ? centre : centre + std::rand() % size - size / 2;
    };
    const int cx = wholePixels(place.x_, -MAX_GLINT_COORDINATE, MAX_GLINT_COORDINATE);
    const int cy = wholePixels(place.y_, -MAX_GLINT_COORDINATE, MAX_GLINT_COORDINATE);
    int x = randomPoint(cx, w);
    int y = randomPoint(cy, h);
    const long tries = static_cast<long>(std::floor(static_cast<double>(w) * h * 10.0 / 100.0));
    for (long i = 0; i < tries && SceneManager::getObjectAt(x, y) != this; ++i) {
        x = randomPoint(cx, w);
        y = randomPoint(cy, h);
    }
    if (SceneManager::getObjectAt(x, y) != this)
        return false;
    return addEffect(effect, Vector3d(x, y, 0.0), 0.0f, 0.0f, 1, 1, false);
}

template <class Archive>
void CollectObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("done_", itemDone_);
    ar& make_nvp("dragged_", itemDragged_);
    ar& make_nvp("dragRectOrig_", dragRectOrig_);
    ar& make_nvp("inventorized_", inventorized_);
    ar& make_nvp("inventory_", inventory_);
    ar& make_nvp("dragImage_", dragImage_);
    ar& make_nvp("cursorX_", cursorX_);
    ar& make_nvp("cursorY_", cursorY_);
    ar& make_nvp("autoHint_", autoHint_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::CollectObject)
