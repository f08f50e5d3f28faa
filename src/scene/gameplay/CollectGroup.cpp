/*
 * Lets collectable pieces whose names share the part before the last '#' be joined into one
 * object. Dropping a piece on another of its group goes through acceptItem, which hands the
 * dropped piece to the target's addComponent; the target then owns it, takes a joined name and is
 * registered again under that name. The group count, refreshed whenever a named piece is built,
 * decides when the joined name becomes the final one. Drawing, sleeping and draw effects are
 * passed on to the joined components, and drawing switches to the group picture once the group is
 * complete.
 */
#include "scene/gameplay/CollectGroup.h"

#include <algorithm>

#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {

using scene_types::OT_COLLECTGROUP;

CollectGroup::CollectGroup() = default;

// The group name is cut from the name in the initializer list because countGroup searches with it.
// A new piece starts hidden and not answering the mouse.
CollectGroup::CollectGroup(const std::string& name)
    : Serializable(name), DynamicObject(name), CollectObject(name), groupName_(groupNameOf(name))
{
    setType(OT_COLLECTGROUP);
    setCursorAnimation("default");
    countGroup();
    tempInventoryBounds_ = SDL_Rect{0, 0, 0, 0};
    clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
}

// Joined components and the group picture are owned here, so deleting a piece deletes everything
// that was joined to it.
CollectGroup::~CollectGroup()
{
    for (CollectObject* component : components_)
        delete component;
    delete groupInventory_;
}

// Splits at the last '#': "lamp#2" gives "lamp", and partNameOf gives "2". A name without the mark
// yields an empty string from both.
std::string CollectGroup::groupNameOf(const std::string& name)
{
    const std::size_t mark = name.rfind('#');
    return mark == std::string::npos ? std::string() : name.substr(0, mark);
}

std::string CollectGroup::partNameOf(const std::string& name)
{
    const std::size_t mark = name.rfind('#');
    return mark == std::string::npos ? std::string() : name.substr(mark + 1);
}

void CollectGroup::countGroup()
{
    // This piece is not registered yet while it is built.
    const std::vector<Serializable*> pieces = ObjectManager::findObjects(groupName_ + "#*");
    // The extra one stands for this piece: with two registered pieces, the third counts 3 and
    // writes 3 into the other two, so the whole group agrees.
    groupCount_ = static_cast<std::int32_t>(pieces.size()) + 1;
    for (Serializable* other : pieces)
        if (other->getType() == OT_COLLECTGROUP)
            if (auto* piece = dynamic_cast<CollectGroup*>(other))
                piece->groupCount_ = groupCount_;
}

bool CollectGroup::belongsToGroup(const Serializable* other) const
{
    return other != nullptr && groupNameOf(other->getName()) == groupName_;
}

bool CollectGroup::hasComponent(const CollectGroup* piece) const
{
    return std::find(components_.begin(), components_.end(), piece) != components_.end();
}

// Takes ownership of the piece. In a group of three, "lamp#1" taking "lamp#2" becomes "lamp#2&1";
// when the last piece joins, the name is just "lamp#".
bool CollectGroup::addComponent(CollectGroup* piece)
{
    components_.push_back(piece);
    piece->setParent(this);
    const std::string oldName = getName();
    const std::string pieceName = piece->getName();
    // Neither old name may keep a key once the piece carries the joined name: the registry
    // would point at a piece under a name it no longer has.
    ObjectManager::eraseObject(oldName);
    ObjectManager::eraseObject(pieceName);
    // Counted up from the pieces joined: a stored count of any size compares without overflow.
    if (getComponentCount() + 1 < groupCount_)
        setName(piece->getGroupName() + "#" + partNameOf(pieceName) + "&" + partNameOf(oldName));
    else
        setName(groupName_ + "#");
    ObjectManager::registerObject(this);
    tempInventoryBounds_ = computeInventoryBounds();
    return true;
}

SDL_Rect CollectGroup::computeInventoryBounds() const
{
    // Tells whether bounds already holds a real picture. Without it the empty start rectangle
    // would pull the union to the origin.
    bool any = inventory_ != nullptr;
    SDL_Rect bounds = any ? inventory_->getRect() : SDL_Rect{0, 0, 0, 0};
    for (const CollectObject* component : components_) {
        const Blitable* picture = component != nullptr ? component->getInventoryImage() : nullptr;
        if (picture == nullptr)
            continue;
        const SDL_Rect r = picture->getRect();
        if (!any) {
            bounds = r;
            any = true;
            continue;
        }
        // Union by edges: 20x20 at (10,10) with 10x10 at (40,5) gives left 10, top 5, right 50,
        // bottom 30, so 40x25 at (10,5).
        const int left = std::min<int>(bounds.x, r.x);
        const int top = std::min<int>(bounds.y, r.y);
        const int right = std::max<int>(bounds.x + bounds.w, r.x + r.w);
        const int bottom = std::max<int>(bounds.y + bounds.h, r.y + r.h);
        bounds = SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                          static_cast<Uint16>(bottom - top)};
    }
    return bounds;
}

// Takes ownership of the picture and deletes the previous one; null just removes it.
void CollectGroup::setGroupInventory(Blitable* picture)
{
    delete groupInventory_;
    groupInventory_ = picture;
    if (picture == nullptr)
        return;
    // The new picture is brought in line with the current global sleep state, which it may have
    // missed.
    if (Blitable::isSleeping())
        picture->sleep();
    else
        picture->wakeUp();
}

bool CollectGroup::setInventoryImage(Blitable* image)
{
    CollectObject::setInventoryImage(image);
    tempInventoryBounds_ = computeInventoryBounds();
    return true;
}

// Here this piece is the one being dropped, and the target is the one that survives as the joined
// object.
bool CollectGroup::acceptItem(Serializable* target)
{
    if (target == nullptr)
        return false;
    if (!isEnabled() || !isSensitive() || !target->isEnabled() || !target->isSensitive())
        return false;
    auto* other = target->getType() == OT_COLLECTGROUP ? dynamic_cast<CollectGroup*>(target) : nullptr;
    if (other == nullptr || !belongsToGroup(other))
        return CollectObject::acceptItem(target);
    // Unless combining in place is allowed, the target must already be in the inventory.
    if (!combineInSitu_ && !other->isInventorized())
        return false;
    other->addComponent(this);
    // Tested before the flag is set below, so a piece that came straight from the scene is not
    // removed from an inventory it was never in.
    if (isInventorized())
        SceneManager::getUI().removeFromInventory(this);
    if (other->isInventorized())
        inventorized_ = true;
    if (Cursor::getDragged() == this)
        Cursor::dropDragged();
    // A joined piece no longer answers the mouse and fails the sensitivity test above if it is
    // offered again.
    clearFlags(FLAG_SENSITIVE);
    return true;
}

bool CollectGroup::draw(const SDL_Rect* rect)
{
    // A hidden piece draws nothing, whatever picture stands for it.
    if (!isVisible())
        return false;
    const bool held = Cursor::getDragged() == this;
    Blitable* picture = this;
    if (inventorized_ || held)
        picture = inventory_ != nullptr ? inventory_ : groupInventory_;
    // The group picture wins once the group is complete, even outside the inventory, and also
    // fills in when no other picture was found. A drag image still overrides it while the piece is
    // held.
    if ((isComplete() || picture == nullptr) && groupInventory_ != nullptr)
        picture = groupInventory_;
    if (held && dragImage_ != nullptr)
        picture = dragImage_;
    if (picture == nullptr)
        return false;

    SDL_Rect q;
    if (rect != nullptr) {
        q = *rect;
        const SDL_Rect own = picture->getRect();
        // A picture that fits with room to spare is centred at its own size: 40x20 in a 100x60 box
        // at (0,0) lands at (30,20). Otherwise the given rectangle is used as it is.
        if (own.w <= q.w && own.h <= q.h && (own.w < q.w || own.h < q.h))
            q = SDL_Rect{static_cast<Sint16>(rect->x + rect->w / 2 - own.w / 2),
                         static_cast<Sint16>(rect->y + rect->h / 2 - own.h / 2), own.w, own.h};
    } else {
        q = picture->getRect();
        // Without a target rectangle, a held picture is centred on the mouse.
        if (held)
            q = SDL_Rect{static_cast<Sint16>(Cursor::getMouseX() - q.w / 2),
                         static_cast<Sint16>(Cursor::getMouseY() - q.h / 2), q.w, q.h};
    }
    if (picture != this)
        picture->drawClipped(&q);
    // Components get the caller's rectangle, not the centred one, so each works out its own
    // placement. A complete group skips them.
    if (!isComplete())
        for (CollectObject* component : components_)
            if (component != nullptr)
                component->draw(rect);
    if (picture != this)
        return true;
    return CollectObject::draw(rect != nullptr ? &q : nullptr);
}

void CollectGroup::sleep()
{
    for (CollectObject* component : components_)
        if (component != nullptr)
            component->sleep();
    if (groupInventory_ != nullptr)
        groupInventory_->sleep();
    CollectObject::sleep();
}

void CollectGroup::wakeUp()
{
    for (CollectObject* component : components_)
        if (component != nullptr)
            component->wakeUp();
    if (groupInventory_ != nullptr)
        groupInventory_->wakeUp();
    CollectObject::wakeUp();
}

// Passed on to the components so that joined pieces change their look together.
void CollectGroup::setDrawEffect(int effect)
{
    for (CollectObject* component : components_)
        if (component != nullptr)
            component->setDrawEffect(effect);
    CollectObject::setDrawEffect(effect);
}

void CollectGroup::setDrawEffectProgress(float progress)
{
    for (CollectObject* component : components_)
        if (component != nullptr)
            component->setDrawEffectProgress(progress);
    CollectObject::setDrawEffectProgress(progress);
}

template <class Archive>
void CollectGroup::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CollectObject", boost::serialization::base_object<CollectObject>(*this));
    ar& make_nvp("combineInSitu_", combineInSitu_);
    // Components are stored as owned objects but the parent only as a reference, matching the
    // destructor, which deletes the former and leaves the latter alone.
    serializeOwners(ar, "components_", components_);
    serializeReferences(ar, "parent_", parent_);
    ar& make_nvp("groupName_", groupName_);
    ar& make_nvp("groupCount_", groupCount_);
    serializeOwners(ar, "groupInventory_", groupInventory_);
    ar& make_nvp("tempInventoryBounds_", tempInventoryBounds_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::CollectGroup)
