/*
 * Draws the item a slot holds into the slot's rectangle, or the caller's, and hands left presses
 * on to that item. incompleteGroup is the shared test: draw uses it to add a piece counter,
 * onLDown to refuse the press. The held item is a bare pointer that is null for an empty slot, so
 * it is checked before it is called.
 */
#include "scene/gui/InventoryPosition.h"

#include "scene/base/Configuration.h"
#include "scene/base/RGBQUAD.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

namespace {

// The group still being assembled, else null.
const CollectGroup* incompleteGroup(const CollectObject* item)
{
    if (item == nullptr || item->getType() != scene_types::OT_COLLECTGROUP)
        return nullptr;
    const auto* group = dynamic_cast<const CollectGroup*>(item);
    // 1 is added to the component count before comparing: with a group count of 5, a component
    // count of 1 gives 2 and the group is returned, while 4 gives 5 and the result is null.
    return group != nullptr && group->getComponentCount() + 1 != group->getGroupCount() ? group : nullptr;
}

} // namespace

InventoryPosition::InventoryPosition() = default;

InventoryPosition::InventoryPosition(const std::string& name) : Serializable("undefined"), DynamicObject(name) {}

bool InventoryPosition::isInside(int x, int y) const
{
    return content_ != nullptr && getPosition().contains(static_cast<double>(x), static_cast<double>(y));
}

bool InventoryPosition::draw(const SDL_Rect* clip)
{
    SDL_Rect rect = clip != nullptr ? *clip : getRect();
    if (content_ == nullptr || content_->isDragged())
        return true;
    content_->draw(&rect);
    const CollectGroup* group = incompleteGroup(content_);
    if (group == nullptr)
        return true;
    const std::string text =
        std::to_string(static_cast<unsigned>(group->getComponentCount() + 1)) + "/" + std::to_string(group->getGroupCount());
    FontManager::setFont(getConfigString("inventory_ftype", ""));
    const Font& font = FontManager::getCurrentFont();
    // Without a named font the counter is left out, and a base size of zero would be divided by
    // below.
    if (font.getName().empty() || font.getBaseSize() == 0.0)
        return true;
    const double size = getConfigFloat("inventory_font", 0.0f) / font.getBaseSize();
    const RGBQUAD colour(getConfigString("inventory_fcolor", ""));
    const int right = rect.x + rect.w;
    const int bottom = rect.y + rect.h;
    int x = right;
    int y = bottom;
    // A first pass at the corner; the drawing then starts as far before the corner as this pass
    // moved x and y. If x goes from 200 to 230, the text starts at 170.
    printText(x, y, text, size, 0, 0, 0, true, true, true);
    drawText(right - (x - right), bottom - (y - bottom), text, size, colour.r_, colour.g_, colour.b_, colour.a_);
    return true;
}

bool InventoryPosition::onLDown(int x, int y)
{
    if (content_ == nullptr || incompleteGroup(content_) != nullptr)
        return false;
    return content_->onLDown(x, y);
}

InventoryPosition::~InventoryPosition() = default;

template <class Archive>
void InventoryPosition::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    // The slot does not own the item, so it goes through the reference helper and not the owner
    // one.
    serializeReferences(ar, "content_", content_);
}

bool InventoryPosition::onLUp(int /*x*/, int /*y*/)
{
    return false;
}

bool InventoryPosition::onRUp(int /*x*/, int /*y*/)
{
    return false;
}

bool InventoryPosition::onRDown(int /*x*/, int /*y*/)
{
    return false;
}

bool InventoryPosition::inputHookA(int /*x*/, int /*y*/)
{
    return false;
}

bool InventoryPosition::inputHookB(int /*x*/, int /*y*/)
{
    return false;
}

bool InventoryPosition::inputHookC(int /*value*/)
{
    return false;
}

bool InventoryPosition::inputHookD(int /*value*/)
{
    return false;
}

bool InventoryPosition::clickHook()
{
    return false;
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::InventoryPosition)
