/*
 * Passes a composite's operations on to the children in objects_ and combines them with its own
 * drawable, clickable and root behaviour. The search for the child under the pointer walks the
 * list from index 0 and stops at the first match, while drawing walks it backwards, so what lies
 * on top is also hit first. A child may itself be a composite, so calls recurse down the tree.
 * Base versions are called by qualified name, which keeps an override from calling itself. In
 * setX, setY and moveTo the distance is measured first, then the children are moved, and only then
 * does the composite take its new position.
 */
#include "scene/object/CompositeObject.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "scene/object/ArchiveTypes.h"
#include "scene/object/PointerView.h"

namespace vantor {

CompositeObject::CompositeObject() = default;

// Serializable is a virtual base, so this initialiser counts only when CompositeObject is the most
// derived class; a class derived from it must pass the name to the root itself.
CompositeObject::CompositeObject(const std::string& name) : Serializable(name)
{
    revoke();
}

CompositeObject::~CompositeObject()
{
    // Runs while the Blitable and Clickable parts still exist, since base parts are destroyed only
    // after this body.
    CompositeObject::clearChildren();
}

void CompositeObject::destroyChild(Serializable* child)
{
    if (child == nullptr)
        return;
    delete child;
}

// ------------------------------------------------------------------------------- children

bool CompositeObject::addObject(Serializable* child, bool atFront)
{
    if (child == nullptr)
        return false;
    child->setOwner(getName());
    if (std::find(objects_.begin(), objects_.end(), child) != objects_.end())
        return false;
    if (atFront)
        objects_.insert(objects_.begin(), child);
    else
        objects_.push_back(child);
    return true;
}

Serializable* CompositeObject::findObject(const std::string& name) const
{
    // Only direct children are compared; nested composites are not searched. With duplicate names
    // the one nearest the front wins.
    for (Serializable* child : objects_)
        if (child != nullptr && child->getName() == name)
            return child;
    return nullptr;
}

bool CompositeObject::removeObject(Serializable* object)
{
    // A reverse iterator's base() points one entry further back in the list, hence the std::next
    // below. In {a, b, c} with b sought, it.base() is c and std::next(it).base() is b, the entry
    // to erase.
    const auto it = std::find(objects_.rbegin(), objects_.rend(), object);
    if (it == objects_.rend())
        return false;
    objects_.erase(std::next(it).base());
    return true;
}

bool CompositeObject::deleteObjectsOfType(std::int32_t type)
{
    bool deleted = false;
    for (auto it = objects_.begin(); it != objects_.end();) {
        Serializable* child = *it;
        if (child != nullptr && child->getType() == type) {
            // Unlink first: a child's destructor must not find itself in the list.
            it = objects_.erase(it);
            destroyChild(child);
            deleted = true;
        } else {
            // Advances only here, because erase above already returned the position of the
            // following entry.
            ++it;
        }
    }
    return deleted;
}

std::vector<Serializable*> CompositeObject::getObjects() const
{
    // The caller gets a copy of the list and may walk it while children come and go; the pointers
    // in it still belong to the composite.
    return objects_;
}

int CompositeObject::countObjects(std::int32_t type) const
{
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [type](const Serializable* child) {
        return child != nullptr && (type == OT_ANY || child->getType() == type);
    }));
}

template <class Chosen>
bool CompositeObject::applyCommandTo(Chosen&& chosen, int command)
{
    // Stays true when no child is chosen, so the command then runs on the composite alone.
    bool all = true;
    forEachChild([&](Serializable& child) {
        if (chosen(child))
            all = child.applyCommand(command) && all;
    });
    return all ? Serializable::applyCommand(command) : false;
}

bool CompositeObject::applyCommandByTypes(const std::vector<std::int32_t>& types, int command, bool exclude)
{
    return applyCommandTo(
        [&](const Serializable& child) {
            // Comparing with exclude flips the choice. For types {3, 5} and exclude true, a child
            // of type 5 gives true != true and is left out, while type 8 gives false != true and
            // is chosen. An empty list with exclude true chooses every child.
            return (std::find(types.begin(), types.end(), child.getType()) != types.end()) != exclude;
        },
        command);
}

bool CompositeObject::applyCommandByNames(const std::vector<std::string>& names, int command, bool exclude)
{
    return applyCommandTo(
        [&](const Serializable& child) {
            return (std::find(names.begin(), names.end(), child.getName()) != names.end()) != exclude;
        },
        command);
}

bool CompositeObject::applyCommand(int command)
{
    return applyCommandTo([](const Serializable&) { return true; }, command);
}

bool CompositeObject::hasChild(const std::string& name) const
{
    return findObject(name) != nullptr;
}

bool CompositeObject::hasNamedChild(const std::string& name) const
{
    return findObject(name) != nullptr;
}

bool CompositeObject::clearChildren()
{
    // Detach the list first, so that no child's destructor sees its siblings half gone.
    std::vector<Serializable*> children;
    children.swap(objects_);
    for (Serializable* child : children)
        destroyChild(child);
    return true;
}

Serializable* CompositeObject::getFocused()
{
    for (Serializable* child : objects_) {
        if (child == nullptr)
            continue;
        // A nested composite answers with its own focused descendant, so the search goes depth
        // first; the composite's own answer is used only when no child has one.
        if (Serializable* focused = child->getFocused())
            return focused;
    }
    return Serializable::getFocused();
}

void CompositeObject::collectHintables(HintableMap& hintables)
{
    forEachChild([&hintables](Serializable& child) { child.collectHintables(hintables); });
    Serializable::collectHintables(hintables);
}

// ------------------------------------------------------------------------ update and draw

bool CompositeObject::update(int dt)
{
    // A child may leave the list during its own update (its steps hand it over to the
    // inventory panel): the next child then stands in its place and must not be skipped.
    for (std::size_t i = 0; i < objects_.size();) {
        Serializable* child = objects_[i];
        if (child != nullptr && child->isVisible())
            child->update(dt);
        // If a leaves {a, b, c} during its update at index 0, b now stands there, so i stays 0 and
        // b is updated next. The size test covers the last entry having left. The old pointer is
        // only compared here, not followed.
        if (i < objects_.size() && objects_[i] == child)
            ++i;
    }
    Blitable::update(dt);
    return true;
}

bool CompositeObject::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    // The composite's own picture goes first so that the children cover it; its result alone is
    // returned, whatever the children's draws answer.
    const bool drawn = Blitable::draw(clip);
    // From the back to the front, so index 0 ends on top.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (*it != nullptr && (*it)->isVisible())
            (*it)->draw(clip);
    return drawn;
}

bool CompositeObject::beforeDraw()
{
    return true;
}

// ----------------------------------------------------------------------------- the pointer

Serializable* CompositeObject::childAt(int x, int y) const
{
    for (Serializable* child : objects_)
        if (child != nullptr && child->isVisible() && child->isSensitive() && child->isInside(x, y))
            return child;
    return nullptr;
}

bool CompositeObject::isInside(int x, int y) const
{
    if (!isSensitive())
        return false;
    // Every child is asked, hidden ones too, with no early exit.
    bool inside = false;
    for (Serializable* child : objects_)
        if (child != nullptr && child->isInside(x, y))
            inside = true;
    return inside;
}

Serializable* CompositeObject::getObjectAt(int x, int y)
{
    for (Serializable* child : objects_) {
        // The held object lies under the pointer itself; skipping it lets whatever is beneath be
        // found.
        if (child == nullptr || PointerView::current().isDragged(child))
            continue;
        if (child->isVisible() && child->isSensitive() && child->isInside(x, y)) {
            // Entered before descending, so with nested composites the outer one is reported
            // before the inner one.
            PointerView::current().enter(this);
            // The first match settles the search: if this child answers null, the siblings behind
            // it are not tried.
            return child->getObjectAt(x, y);
        }
    }
    return nullptr;
}

bool CompositeObject::passButton(int x, int y, bool (Serializable::*button)(int, int))
{
    Serializable* child = childAt(x, y);
    // A call through a member pointer still dispatches virtually, so a nested composite passes the
    // button further down.
    return child != nullptr ? (child->*button)(x, y) : true;
}

bool CompositeObject::onLDown(int x, int y)
{
    return passButton(x, y, &Serializable::onLDown);
}

bool CompositeObject::onRDown(int x, int y)
{
    return passButton(x, y, &Serializable::onRDown);
}

bool CompositeObject::onLUp(int x, int y)
{
    return passButton(x, y, &Serializable::onLUp);
}

bool CompositeObject::onRUp(int x, int y)
{
    return passButton(x, y, &Serializable::onRUp);
}

bool CompositeObject::onMouseMove(int x, int y)
{
    if (!isInside(x, y))
        return false;
    // isInside also counts hidden children, so a point can pass the test above and still have no
    // child that may receive the move.
    Serializable* child = childAt(x, y);
    if (child == nullptr)
        return false;
    child->onMouseMove(x, y);
    return true;
}

// ------------------------------------------------------------------ opacity, colour, state

void CompositeObject::setOwnOpacity(float opacity)
{
    if (!std::isnan(opacity))
        forEachChild([opacity](Serializable& child) { child.setOwnOpacity(opacity); });
    Blitable::setOwnOpacity(opacity);
}

void CompositeObject::setOpacity(float opacity)
{
    if (!std::isnan(opacity))
        forEachChild([opacity](Serializable& child) { child.setOpacity(opacity); });
    Blitable::setOpacity(opacity);
}

void CompositeObject::setBrightness(float brightness)
{
    if (!std::isnan(brightness))
        forEachChild([brightness](Serializable& child) { child.setBrightness(brightness); });
    Blitable::setBrightness(brightness);
}

void CompositeObject::setColor(RGBQUAD color)
{
    forEachChild([&color](Serializable& child) { child.setColor(color); });
    Blitable::setColor(color);
}

bool CompositeObject::enable()
{
    // Own state first, then the children. No child's earlier state is remembered, so a child
    // disabled on its own is enabled again along with the rest.
    Serializable::enable();
    forEachChild([](Serializable& child) { child.enable(); });
    return true;
}

bool CompositeObject::disable()
{
    Serializable::disable();
    forEachChild([](Serializable& child) { child.disable(); });
    return true;
}

void CompositeObject::sleep()
{
    Blitable::sleep();
    forEachChild([](Serializable& child) { child.sleep(); });
}

void CompositeObject::wakeUp()
{
    Blitable::wakeUp();
    forEachChild([](Serializable& child) { child.wakeUp(); });
}

// -------------------------------------------------------------------------------- moving

double CompositeObject::moveX(double dx)
{
    forEachChild([dx](Serializable& child) {
        // The child held by the pointer is left where it is, so that moving the composite does not
        // pull it away from the cursor.
        if (!PointerView::current().isDragged(&child))
            child.moveX(dx);
    });
    return 0.0;
}

double CompositeObject::moveY(double dy)
{
    forEachChild([dy](Serializable& child) {
        if (!PointerView::current().isDragged(&child))
            child.moveY(dy);
    });
    return 0.0;
}

// The children are moved through this class's own moveX and moveY, not the virtual ones:
// a derived class whose moveX moves itself through setX would otherwise recurse.

bool CompositeObject::setX(double x)
{
    // Must be read before Blitable::setX changes the centre. From 100 to 130 the children move by
    // 30, then the composite is placed at 130.
    const float d = static_cast<float>(x - getX());
    if (d != 0.0f)
        CompositeObject::moveX(d);
    return Blitable::setX(x);
}

bool CompositeObject::setY(double y)
{
    const float d = static_cast<float>(y - getY());
    if (d != 0.0f)
        CompositeObject::moveY(d);
    return Blitable::setY(y);
}

bool CompositeObject::moveTo(double x, double y)
{
    const double dx = x - getX();
    const double dy = y - getY();
    if (dx != 0.0)
        CompositeObject::moveX(dx);
    if (dy != 0.0)
        CompositeObject::moveY(dy);
    // Uses the drawable's setters, not this class's own: getX still gives the old centre here, so
    // CompositeObject::setX would move the children a second time.
    Blitable::setX(x);
    return Blitable::setY(y);
}

bool CompositeObject::updateMotion()
{
    // Taken before the step, since the amount of turning is known only as the difference
    // afterwards.
    const double oldX = x_;
    const double oldY = y_;
    const double oldRho = rho_;
    // The step places the composite through setX and setY, which carry the children along.
    const bool result = Blitable::updateMotion();
    const double dx = x_ - oldX;
    const double dy = y_ - oldY;
    const double dRho = rho_ - oldRho;
    if (dx != 0.0 || dy != 0.0 || dRho != 0.0) {
        const float c = static_cast<float>(std::cos(dRho));
        const float s = static_cast<float>(std::sin(dRho));
        const float cx = static_cast<float>(getX());
        const float cy = static_cast<float>(getY());
        for (Serializable* object : objects_) {
            // Null entries and children that are not drawables both come out as null. The cast has
            // to be dynamic because the root is a virtual base.
            auto* child = dynamic_cast<Blitable*>(object);
            if (child == nullptr)
                continue;
            // Both offsets are read before either setter runs, so the new y is computed from the
            // old x. For a quarter turn c is about 0 and s about 1, and an offset of (10, 0)
            // becomes (0, 10).
            const float rx = static_cast<float>(child->getX()) - cx;
            const float ry = static_cast<float>(child->getY()) - cy;
            child->setX(cx + (c * rx - s * ry));
            child->setY(cy + (s * rx + c * ry));
            // The drawn angle follows when the child's own motion runs.
            child->rho_ += dRho;
        }
    }
    drawDebug();
    return result;
}

bool CompositeObject::updateOffset()
{
    // The shift before the base step is kept so that children receive only its change. If it grows
    // from 2 to 5, they are moved by 3, not by 5 again.
    const double shiftX = position_.x_ - truePosition_.x_;
    const double shiftY = position_.y_ - truePosition_.y_;
    Blitable::updateOffset();
    if (!isMoveOffset_)
        return true;
    const double changeX = (position_.x_ - truePosition_.x_) - shiftX;
    const double changeY = (position_.y_ - truePosition_.y_) - shiftY;
    for (Serializable* object : objects_) {
        auto* child = dynamic_cast<Placable*>(object);
        if (child == nullptr)
            continue;
        // Starts from the child's whole position so that the components other than x_ and y_ are
        // handed back unchanged.
        Vector5d placement = child->getPosition();
        placement.x_ += changeX;
        placement.y_ += changeY;
        child->setPlacement(placement);
    }
    return true;
}

// ------------------------------------------------------------------------------- geometry

SDL_Rect CompositeObject::getBounds() const
{
    // Starting from the first child keeps the composite's own rectangle out of the union; it
    // counts only when the list is empty or its first entry is null.
    SDL_Rect bounds = (!objects_.empty() && objects_.front() != nullptr) ? objects_.front()->getBounds() : getRect();
    for (const Serializable* child : objects_) {
        if (child == nullptr)
            continue;
        const SDL_Rect r = child->getBounds();
        // All four edges are computed as int before bounds is written, because right and bottom
        // need the old x and y. Children (10, 10, 20, 20) and (40, 5, 10, 10) give edges 10, 5,
        // 50, 30 and so the rectangle (10, 5, 40, 25).
        const int left = std::min<int>(bounds.x, r.x);
        const int top = std::min<int>(bounds.y, r.y);
        const int right = std::max<int>(bounds.x + bounds.w, r.x + r.w);
        const int bottom = std::max<int>(bounds.y + bounds.h, r.y + r.h);
        bounds.x = static_cast<Sint16>(left);
        bounds.y = static_cast<Sint16>(top);
        bounds.w = static_cast<Uint16>(right - left);
        bounds.h = static_cast<Uint16>(bottom - top);
    }
    return bounds;
}

// ------------------------------------------------------------------------ scene description

std::string CompositeObject::getXmlAttributes() const
{
    // Both bases begin their text with the root's attributes; an element may carry each
    // attribute only once, so the drawable adds only its own.
    return Clickable::getXmlAttributes() + Blitable::getOwnXmlAttributes();
}

bool CompositeObject::setParam(const std::string& name, const std::string& value)
{
    // Both bases see every pair and their answers are dropped, so a name unknown to one cannot
    // keep it from the other.
    Clickable::setParam(name, value);
    Blitable::setParam(name, value);
    return true;
}

template <class Archive>
void CompositeObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Saving and loading both run through this function, so the order and the names are the stored
    // format; changing either breaks the reading of existing snapshots.
    ar& make_nvp("Blitable", boost::serialization::base_object<Blitable>(*this));
    ar& make_nvp("Clickable", boost::serialization::base_object<Clickable>(*this));
    serializeOwners(ar, "objects_", objects_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::CompositeObject)
