/*
 * Runs a box that can be checked alone or act as one choice in a named group. The state number
 * carries both the check and the hover, and handlers move between looks by adding to it or
 * subtracting from it, so the order of the constants matters. Pointer handlers and setParam post
 * events about the change, whereas onEvent sets the state silently. Disabling replaces the state,
 * so the check is remembered separately until enable brings it back.
 */
#include "scene/gui/CheckBox.h"

#include <string>

#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/gui/WidgetEvents.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor {

namespace {

// DISABLED counts as unchecked here, which is why enable and disable do not rely on this test
// alone.
bool isChecked(std::int32_t state)
{
    return state == CheckBox::CHECKED || state == CheckBox::CHECKED_HOVERED;
}

} // namespace

CheckBox::CheckBox() = default;

// As a virtual base, Serializable is constructed by the most derived class, so a class derived
// from this one has to pass the name itself.
CheckBox::CheckBox(const std::string& name) : Serializable(name) {}

CheckBox::~CheckBox()
{
    delete onImage_;
    delete offImage_;
    delete onHoveredImage_;
    delete offHoveredImage_;
}

template <class F>
static void forEachImage(CheckBox& box, F f)
{
    for (DynamicObject* image : {box.onImage_, box.offImage_, box.onHoveredImage_, box.offHoveredImage_})
        if (image != nullptr)
            f(*image);
}

// The two checked images stand in for each other when one is missing. The unchecked ones do not,
// so a box without them shows nothing in that state, and DISABLED has no image at all.
DynamicObject* CheckBox::stateImage() const
{
    switch (state_) {
    case UNCHECKED:
        return offImage_;
    case UNCHECKED_HOVERED:
        return offHoveredImage_;
    case CHECKED:
        return onImage_ != nullptr ? onImage_ : onHoveredImage_;
    case CHECKED_HOVERED:
        return onHoveredImage_ != nullptr ? onHoveredImage_ : onImage_;
    default:
        return nullptr;
    }
}

double CheckBox::moveX(double dx)
{
    forEachImage(*this, [dx](DynamicObject& image) { image.moveX(dx); });
    return 0.0;
}

double CheckBox::moveY(double dy)
{
    forEachImage(*this, [dy](DynamicObject& image) { image.moveY(dy); });
    return 0.0;
}

bool CheckBox::updateState()
{
    return true;
}

void CheckBox::onEvent(Event event)
{
    // The new state is always an unhovered one, and no event is posted. Other members of the group
    // are left alone.
    for (const ObjEvCb& binding : cbVector_)
        if (binding.target_ == widgets::BIND_SET && widgets::listensTo(binding, event))
            state_ = event.value_ == "true" ? CHECKED : UNCHECKED;
}

bool CheckBox::setParam(const std::string& name, const std::string& value)
{
    if (name == "checked") {
        // Anything but "true" or "yes" unchecks the box. The event is posted even when the check
        // did not change, and the group's other boxes keep their state.
        const bool checked = value == "true" || value == "yes";
        state_ = checked ? CHECKED : UNCHECKED;
        widgets::post(name_, checked ? widgets::CHECKED : widgets::UNCHECKED);
    } else if (name == "group") {
        group_ = resolveReference(value);
    }
    return DynamicObject::setParam(name, value);
}

bool CheckBox::isInside(int x, int y) const
{
    if (!isSensitive() || state_ == DISABLED)
        return false;
    // The area comes from the checked images whatever the state, so it stays the same as the box
    // is toggled. It is the image's whole position rectangle; a box with neither checked image
    // cannot be hit.
    const DynamicObject* area = onImage_ != nullptr ? onImage_ : onHoveredImage_;
    return area != nullptr && area->getPosition().contains(x, y);
}

bool CheckBox::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    DynamicObject* image = stateImage();
    // A visible but disabled box draws nothing and still reports true.
    if (!isEnabled())
        return true;
    return image != nullptr && image->draw(clip);
}

bool CheckBox::onMouseOver()
{
    if (!isSensitive() || !isEnabled())
        return false;
    // Only a resting state moves on, so a repeated call neither steps the number twice nor posts
    // again. The step of one needs each hovered state to come directly after its resting one.
    if (state_ == UNCHECKED || state_ == CHECKED) {
        ++state_;
        widgets::post(name_, widgets::POINTER_ENTERED);
    }
    return true;
}

bool CheckBox::onMouseOut()
{
    if (!isSensitive() || !isEnabled())
        return false;
    if (state_ == UNCHECKED_HOVERED || state_ == CHECKED_HOVERED) {
        --state_;
        widgets::post(name_, widgets::POINTER_LEFT);
    }
    return true;
}

// A box without a group toggles. In a group a click can only check: a box already checked stays so
// and just posts CLICKED, which keeps one choice made. The order of events is UNCHECKED for the
// others, CHECKED for this box, then CLICKED.
bool CheckBox::onLDown(int /*x*/, int /*y*/)
{
    if (!isSensitive() || !isEnabled() || state_ == DISABLED)
        return false;
    const bool checked = isChecked(state_);
    if (!group_.empty() && !checked) {
        for (Serializable* object : ObjectManager::findObjectsByType(OT_CHECKBOX)) {
            auto* other = dynamic_cast<CheckBox*>(object);
            // Boxes of other groups and the clicked box itself are passed over. The rest are
            // unchecked and announced even if they were unchecked before.
            if (other == nullptr || other == this || other->getGroup() != group_)
                continue;
            other->setState(UNCHECKED);
            widgets::post(other->getName(), widgets::UNCHECKED);
        }
    }
    if (!checked) {
        // The step of two needs the checked pair to follow the unchecked pair: from
        // UNCHECKED_HOVERED it reaches CHECKED_HOVERED.
        state_ += 2; // the hover is kept
        widgets::post(name_, widgets::CHECKED);
    } else if (group_.empty()) {
        state_ -= 2;
        widgets::post(name_, widgets::UNCHECKED);
    }
    widgets::post(name_, widgets::CLICKED);
    return true;
}

bool CheckBox::enable()
{
    // Under the pointer, as enabling follows a click elsewhere in the menu; checked or not
    // as the box was.
    const bool checked = state_ == DISABLED ? checkedBeforeDisable_ : isChecked(state_);
    setFlags(FLAG_ENABLED);
    state_ = checked ? CHECKED_HOVERED : UNCHECKED_HOVERED;
    return true;
}

bool CheckBox::disable()
{
    // A box disabled twice keeps what it showed before the first time.
    if (state_ != DISABLED)
        checkedBeforeDisable_ = isChecked(state_);
    clearFlags(FLAG_ENABLED);
    state_ = DISABLED;
    return true;
}

void CheckBox::sleep()
{
    forEachImage(*this, [](DynamicObject& image) { image.sleep(); });
    Blitable::sleep();
}

void CheckBox::wakeUp()
{
    forEachImage(*this, [](DynamicObject& image) { image.wakeUp(); });
    Blitable::wakeUp();
}

bool CheckBox::setX(double x)
{
    // All images are placed, shown or not, so that toggling does not make the box jump.
    forEachImage(*this, [x](DynamicObject& image) { image.setX(x); });
    return true;
}

bool CheckBox::setY(double y)
{
    forEachImage(*this, [y](DynamicObject& image) { image.setY(y); });
    return true;
}

template <class Archive>
void CheckBox::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    // The box deletes these images itself, so they are stored as owned objects.
    serializeOwners(ar, "onImage_", onImage_);
    serializeOwners(ar, "offImage_", offImage_);
    serializeOwners(ar, "onHoveredImage_", onHoveredImage_);
    serializeOwners(ar, "offHoveredImage_", offHoveredImage_);
    ar& make_nvp("state_", state_);
    ar& make_nvp("group_", group_);
    // A click steps the state by its number: only the five looks are states.
    if constexpr (Archive::is_loading::value)
        if (state_ < UNCHECKED || state_ > DISABLED)
            throw ValueRangeError("\"" + getName() + "\": state_ is " + std::to_string(state_) + ", outside "
                                  + std::to_string(UNCHECKED) + " to " + std::to_string(DISABLED));
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::CheckBox)
