/*
 * Moves a text balloon through hidden, appearing, shown and disappearing, and draws it faded to
 * match. invoke, revoke and dismiss switch the phase from outside; updateState moves it on by the
 * frame time, keeping the progress as a fraction of the phase's length. Drawing and hit tests read
 * the same status, so a hidden balloon is neither drawn nor hit. tellPlayer picks a pop-up from
 * the UI's fixed objects, invokes it and gives it a looked-up text.
 */
#include "scene/gui/PopupMessage.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "scene/base/TextHelpers.h"
#include "scene/gui/UI.h"
#include "scene/gui/WidgetEvents.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/StringManager.h"

namespace vantor {

namespace {

void postPopupEvent(const std::string& name, ObjectEvent type)
{
    ObjectManager::postEvent(Event(name, type, 0, "", "", ""));
}

// An unreadable number keeps the old one.
void readMs(const std::string& value, std::uint32_t& field)
{
    int ms = 0;
    if (std::sscanf(value.c_str(), "%d", &ms) == 1)
        field = static_cast<std::uint32_t>(ms);
}

// Any other word gives 0, so a misspelt alignment replaces the old one, unlike an unreadable
// number.
std::int32_t alignFromWord(const std::string& word)
{
    if (word == "center")
        return 1;
    if (word == "right")
        return 2;
    if (word == "width")
        return 3;
    return 0;
}

struct PopupProperty {
    std::string_view name;
    void (*apply)(PopupMessage& popup, const std::string& value);
};

// The size must match the entries: more entries do not compile, and fewer leave one with an empty
// name and a null function. dynamicSwitching is on for exactly "true" and off for anything else,
// while revokeByClick hands its present value to parseBool.
constexpr std::array<PopupProperty, 9> POPUP_PROPERTIES = {{
    {"startTime", [](PopupMessage& p, const std::string& v) { readMs(v, p.startTime_); }},
    {"runTime", [](PopupMessage& p, const std::string& v) { readMs(v, p.runTime_); }},
    {"stopTime", [](PopupMessage& p, const std::string& v) { readMs(v, p.stopTime_); }},
    {"fontColor", [](PopupMessage& p, const std::string& v) { p.block_.color_ = RGBQUAD(v); }},
    {"fontHeight",
     [](PopupMessage& p, const std::string& v) {
         float size = 0.0f;
         if (std::sscanf(v.c_str(), "%f", &size) == 1)
             p.block_.size_ = size;
     }},
    {"font", [](PopupMessage& p, const std::string& v) { p.block_.font_ = v; }},
    {"textAlignH", [](PopupMessage& p, const std::string& v) { p.block_.align_ = alignFromWord(v); }},
    {"dynamicSwitching", [](PopupMessage& p, const std::string& v) { p.dynamicSwitching_ = v == "true"; }},
    {"revokeByClick", [](PopupMessage& p, const std::string& v) { p.revokeByClick_ = parseBool(v, p.revokeByClick_); }},
}};

} // namespace

bool tellPlayer(const std::string& key)
{
    const std::string text = StringManager::instance().getString(key);
    if (text.empty())
        return false;
    PopupMessage* chosen = nullptr;
    for (Serializable* object : SceneManager::getUI().getFixed()) {
        if (object == nullptr || object->getType() != scene_types::OT_POPUP)
            continue;
        auto* popup = dynamic_cast<PopupMessage*>(object);
        if (popup == nullptr)
            continue;
        if (popup->getName() == PLAYER_MESSAGE_POPUP) {
            chosen = popup;
            break;
        }
        // The first pop-up is only a fallback; the search goes on, as a later one may have the
        // wanted name.
        if (chosen == nullptr)
            chosen = popup;
    }
    if (chosen == nullptr)
        return false;
    // The result is not looked at: a balloon already up that may not be switched keeps its phase
    // and progress, and still gets the new text.
    chosen->invoke();
    chosen->setText(text);
    return true;
}

PopupMessage::PopupMessage() = default;

PopupMessage::~PopupMessage() = default;

bool PopupMessage::setText(const std::string& text)
{
    block_.setText(text);
    return true;
}

bool PopupMessage::invoke()
{
    const std::int32_t phase = getStatus();
    if (!dynamicSwitching_ && phase != HIDDEN)
        return false;
    // Invoked again while fading, the fade-in goes on from where the balloon stands.
    setStatus(APPEARING);
    if (phase == HIDDEN)
        setAnimProgress(0.0f);
    postPopupEvent(getName(), widgets::APPEARING);
    for (Serializable* child : objects_)
        if (child != nullptr)
            child->invoke();
    // Both results are stored before they are combined, so Blitable::start runs even when the
    // composite's invoke returns false.
    const bool invoked = CompositeObject::invoke();
    const bool started = Blitable::start();
    return invoked && started;
}

bool PopupMessage::revoke()
{
    const std::int32_t phase = getStatus();
    if (!dynamicSwitching_ || phase == DISAPPEARING || phase == HIDDEN)
        return false;
    setStatus(DISAPPEARING);
    // From fully shown the fade-out runs its whole length; from the fade-in it mirrors the
    // progress made so far.
    if (phase == SHOWN)
        setAnimProgress(0.0f);
    postPopupEvent(getName(), widgets::DISAPPEARING);
    return true;
}

bool PopupMessage::dismiss()
{
    setStatus(HIDDEN);
    setAnimProgress(0.0f);
    setOwnOpacity(0.0f);
    for (Serializable* child : objects_)
        if (child != nullptr)
            child->dismiss();
    return CompositeObject::dismiss();
}

bool PopupMessage::updateState()
{
    const float dt = static_cast<float>(getFrameTime());
    // Ends the current phase: the next one starts from the beginning.
    const auto next = [this](std::int32_t phase, ObjectEvent event, float opacity) {
        // Time past the end is dropped: a 100 ms phase left at 108 ms gives the next one nothing
        // of the 8 ms.
        setAnimProgress(0.0f);
        setStatus(phase);
        widgets::post(name_, event);
        setOwnOpacity(opacity);
    };
    // Turns the stored fraction back into time: 0.25 of 400 ms is 100 ms, and a 16 ms frame makes
    // it 116, stored as 0.29. For a length of 0 the sum is the frame time alone, which ends the
    // phase before the division by the length.
    const auto elapsedOf = [this, dt](std::uint32_t length) {
        return getAnimProgress() * static_cast<float>(length) + dt;
    };
    switch (getStatus()) {
    case HIDDEN:
        setAnimProgress(0.0f);
        setOwnOpacity(0.0f);
        break;
    case APPEARING: {
        const float elapsed = elapsedOf(startTime_);
        if (elapsed >= static_cast<float>(startTime_)) {
            next(SHOWN, widgets::SHOWN, 1.0f);
        } else {
            setAnimProgress(elapsed / static_cast<float>(startTime_));
            setOwnOpacity(getAnimProgress());
        }
        break;
    }
    case SHOWN: {
        // Checked first because a length of 0 means no limit here; the elapsed test would end the
        // phase on its first frame.
        if (runTime_ == 0) {
            setOwnOpacity(1.0f);
            break;
        }
        const float elapsed = elapsedOf(runTime_);
        if (elapsed >= static_cast<float>(runTime_)) {
            next(DISAPPEARING, widgets::DISAPPEARING, 1.0f);
        } else {
            setAnimProgress(elapsed / static_cast<float>(runTime_));
            setOwnOpacity(1.0f);
        }
        break;
    }
    case DISAPPEARING: {
        const float elapsed = elapsedOf(stopTime_);
        if (elapsed >= static_cast<float>(stopTime_)) {
            next(HIDDEN, widgets::HIDDEN, 0.0f);
        } else {
            setAnimProgress(elapsed / static_cast<float>(stopTime_));
            setOwnOpacity(1.0f - getAnimProgress());
        }
        break;
    }
    default:
        break;
    }
    return Blitable::updateState();
}

bool PopupMessage::setParam(const std::string& name, const std::string& value)
{
    for (const PopupProperty& property : POPUP_PROPERTIES)
        if (property.name == name)
            property.apply(*this, value);
    return CompositeObject::setParam(name, value);
}

bool PopupMessage::isInside(int x, int y) const
{
    if (getStatus() == HIDDEN || !transp_)
        return false;
    return CompositeObject::isInside(x, y);
}

Serializable* PopupMessage::getObjectAt(int x, int y)
{
    // Gives the balloon and not the child under the point, so the press goes to the balloon's own
    // onLDown.
    return getStatus() != HIDDEN && isInside(x, y) ? this : nullptr;
}

bool PopupMessage::draw(const SDL_Rect* clip)
{
    if (getStatus() == HIDDEN)
        return true;
    // A copy is faded so that the block keeps its full colour; fading it in place would multiply
    // the alpha again on each frame.
    RGBQUAD colour = block_.color_;
    colour.a_ *= getOpacity();
    const bool drawn = CompositeObject::draw(clip);
    block_.drawInRectColored(colour);
    return drawn;
}

bool PopupMessage::onLDown(int /*x*/, int /*y*/)
{
    if (getStatus() == HIDDEN)
        return false;
    widgets::post(name_, widgets::CLICKED);
    // revoke keeps its own condition: without dynamicSwitching_ the click is posted and taken, but
    // the balloon stays.
    if (revokeByClick_)
        revoke();
    return true;
}

template <class Archive>
void PopupMessage::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Saving and loading share this list and the version is not looked at, so adding, dropping or
    // moving a line changes the snapshot's layout.
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("startTime_", startTime_);
    ar& make_nvp("runTime_", runTime_);
    ar& make_nvp("stopTime_", stopTime_);
    ar& make_nvp("phrase_", phrase_);
    ar& make_nvp("block_", block_);
    ar& make_nvp("dynamicSwitching_", dynamicSwitching_);
    ar& make_nvp("revokeByClick_", revokeByClick_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PopupMessage)
