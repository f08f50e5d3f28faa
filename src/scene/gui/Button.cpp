/*
 * Keeps a state number and four owned images in step: pointer handlers, enable and disable, and
 * event bindings change state_, and the image is looked up from it on demand. Entering, leaving
 * and pressing also post events under the button's name. A press lasts until updateState has
 * counted enough frame time or the pointer leaves. Updating, sleeping, fading and moving are
 * passed to all images present, not just the shown one, so a change of state finds the next image
 * in the same condition.
 */
#include "scene/gui/Button.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "scene/base/Configuration.h"
#include "scene/gui/WidgetEvents.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectObject.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

// What a binding of each method word does with the event's value.
struct ButtonBinding {
    // Compared with a binding's target_ in onEvent; a binding that matches no row does nothing.
    std::int32_t target;
    void (*apply)(Button& button, const std::string& value);
};

// The plain and inverse rows are opposites only for "true" and "false". Any other value, such as
// an empty one, hides the button in both hide rows and gives NORMAL in both disable rows. The
// disable rows change state_ alone and leave the enabled flag as it is, unlike enable() and
// disable().
constexpr std::array<ButtonBinding, 4> BUTTON_BINDINGS = {{
    {widgets::BIND_HIDE_BOOL,
     [](Button& b, const std::string& v) { v == "true" ? static_cast<void>(b.show()) : static_cast<void>(b.hide()); }},
    {widgets::BIND_HIDE_BOOL_INV,
     [](Button& b, const std::string& v) { v == "false" ? static_cast<void>(b.show()) : static_cast<void>(b.hide()); }},
    {widgets::BIND_DISABLE_BOOL,
     [](Button& b, const std::string& v) { b.state_ = v == "true" ? Button::DISABLED : Button::NORMAL; }},
    {widgets::BIND_DISABLE_BOOL_INV,
     [](Button& b, const std::string& v) { b.state_ = v == "false" ? Button::DISABLED : Button::NORMAL; }},
}};

} // namespace

Button::Button() = default;

Button::~Button()
{
    delete disabledImage_;
    delete pressedImage_;
    delete depressedImage_;
    delete hoveredImage_;
}

// Any of the four images may be missing, so each pointer is tested before the call.
template <class F>
static void forEachImage(Button& button, F f)
{
    for (DynamicObject* image :
         {button.disabledImage_, button.pressedImage_, button.depressedImage_, button.hoveredImage_})
        if (image != nullptr)
            f(*image);
}

DynamicObject* Button::stateImage() const
{
    switch (state_) {
    case NORMAL:
        return depressedImage_;
    case HOVERED:
        return hoveredImage_;
    case PRESSED:
        return pressedImage_;
    case DISABLED:
        return disabledImage_;
    default:
        return nullptr;
    }
}

// The enabled flag outranks state_: without it the disabled image is chosen even if the state says
// otherwise.
DynamicObject* Button::shownImage() const
{
    return isEnabled() ? stateImage() : disabledImage_;
}

bool Button::updateState()
{
    if (state_ != PRESSED)
        return true;
    // Summed wide: a stored time however long never wraps; the pressed look ends once it
    // reaches the press time.
    const std::int64_t shown = std::int64_t(timer_) + getFrameTime();
    if (shown >= getConfigInt("press_time", 0)) {
        timer_ = 0;
        state_ = HOVERED;
    } else {
        timer_ = static_cast<std::int32_t>(shown);
    }
    return true;
}

void Button::onEvent(Event event)
{
    // Bindings run in their stored order, so when several listen to the same event the last one
    // has the final word.
    for (const ObjEvCb& binding : cbVector_) {
        if (!widgets::listensTo(binding, event))
            continue;
        for (const ButtonBinding& row : BUTTON_BINDINGS)
            if (row.target == binding.target_)
                row.apply(*this, event.value_);
    }
}

bool Button::isInside(int x, int y) const
{
    if (!isSensitive() || changeVisibleStateModificator_ != 0)
        return false;
    // The hit test follows state_, not the enabled flag, so the area can change with the state. A
    // state without an image cannot be hit.
    const DynamicObject* image = stateImage();
    return image != nullptr && image->isInside(x, y);
}

bool Button::update(int dt)
{
    forEachImage(*this, [dt](DynamicObject& image) { image.update(dt); });
    return Blitable::update(dt);
}

bool Button::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    DynamicObject* image = shownImage();
    return image != nullptr && image->draw(clip);
}

bool Button::onMouseOver()
{
    if (!isSensitive() || !isEnabled())
        return false;
    // A button disabled through its state alone still answers true, but keeps its look and posts
    // nothing.
    if (state_ == DISABLED)
        return true;
    state_ = HOVERED;
    widgets::post(name_, widgets::POINTER_ENTERED);
    return true;
}

bool Button::onMouseOut()
{
    if (!isSensitive() || !isEnabled())
        return false;
    if (state_ == DISABLED)
        return true;
    state_ = NORMAL;
    // Leaving cuts a press short; clearing the time here gives the next press its full length.
    timer_ = 0;
    widgets::post(name_, widgets::POINTER_LEFT);
    return true;
}

bool Button::onLDown(int /*x*/, int /*y*/)
{
    if (!isSensitive() || !isEnabled() || state_ == DISABLED)
        return false;
    state_ = PRESSED;
    widgets::post(name_, widgets::CLICKED);
    return true;
}

// Sets flag and state together, as disable() does in reverse, because shownImage reads the flag
// while the pointer handlers test both. Any hover or press is lost.
bool Button::enable()
{
    setFlags(FLAG_ENABLED);
    state_ = NORMAL;
    return true;
}

bool Button::disable()
{
    clearFlags(FLAG_ENABLED);
    state_ = DISABLED;
    return true;
}

bool Button::hide()
{
    // A hover or press is dropped so that the button comes back at rest, but a disabled button
    // stays disabled through hiding.
    if (state_ != DISABLED)
        state_ = NORMAL;
    return Serializable::hide();
}

bool Button::hint(int level)
{
    Serializable::hint(level);
    const DynamicObject* image = shownImage();
    if (image == nullptr)
        return true;
    std::string effect = getHintEffect();
    if (effect.empty())
        effect = getConfigString("button_hint_effect", "");
    // The effect stands at the position of the image, since moving the button moves its images and
    // not its own placement.
    const Vector5d place = image->getPosition();
    auto* object = new EffectObject(effect, Vector3d(place.x_, place.y_, 0.0), 1);
    // A refused effect has no other owner and is deleted here.
    if (!SceneManager::addEffectObject(object))
        delete object;
    return true;
}

void Button::sleep()
{
    forEachImage(*this, [](DynamicObject& image) { image.sleep(); });
    Blitable::sleep();
}

void Button::wakeUp()
{
    forEachImage(*this, [](DynamicObject& image) { image.wakeUp(); });
    Blitable::wakeUp();
}

bool Button::fadeIn(int ms)
{
    // An already visible button refuses, so its images do not start a second fade; fadeOut mirrors
    // this for a hidden one.
    if (isVisible())
        return false;
    forEachImage(*this, [ms](DynamicObject& image) { image.fadeIn(ms); });
    return Blitable::fadeIn(ms);
}

bool Button::fadeOut(int ms)
{
    if (!isVisible())
        return false;
    forEachImage(*this, [ms](DynamicObject& image) { image.fadeOut(ms); });
    return Blitable::fadeOut(ms);
}

void Button::setOwnOpacity(float opacity)
{
    // Not-a-number is kept away from the images, while the base call below receives it unchanged.
    if (!std::isnan(opacity))
        forEachImage(*this, [opacity](DynamicObject& image) { image.setOwnOpacity(opacity); });
    Blitable::setOwnOpacity(opacity);
}

// Hidden-state images move too, or the picture would jump at the next state change. The result is
// a fixed 0.0, not the distance moved.
double Button::moveX(double dx)
{
    forEachImage(*this, [dx](DynamicObject& image) { image.moveX(dx); });
    return 0.0;
}

double Button::moveY(double dy)
{
    forEachImage(*this, [dy](DynamicObject& image) { image.moveY(dy); });
    return 0.0;
}

bool Button::setX(double x)
{
    forEachImage(*this, [x](DynamicObject& image) { image.setX(x); });
    return true;
}

bool Button::setY(double y)
{
    forEachImage(*this, [y](DynamicObject& image) { image.setY(y); });
    return true;
}

template <class Archive>
void Button::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    // The images are stored through the owner helper because the button deletes them; the names
    // are part of the stored format.
    serializeOwners(ar, "disabledImage_", disabledImage_);
    serializeOwners(ar, "pressedImage_", pressedImage_);
    serializeOwners(ar, "depressedImage_", depressedImage_);
    serializeOwners(ar, "hoveredImage_", hoveredImage_);
    ar& make_nvp("timer_", timer_);
    ar& make_nvp("state_", state_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Button)
