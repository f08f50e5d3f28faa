/*
 * Plays a door as a row of frames, the first closed and the last open, with optional keyholes
 * drawn over them. A press only sets the status to OPENING or CLOSING; updateState counts time,
 * steps curFrame_ and settles the door, while draw and isInside work from the frame that curFrame_
 * names. A keyhole's visibility is its state: visible means filled, and isLocked, dropOn, lock and
 * unlock all rest on that. The door owns its frames and keyholes and passes highlighting, sleep
 * and offsets on to them.
 */
#include "scene/gameplay/DoorObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "scene/base/Configuration.h"
#include "scene/base/MathHelpers.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Event.h"
#include "scene/object/PointerView.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {


// Cross-fades between frames: the next frame comes in after the current one has gone
// (sequential) or while it goes (parallel).
enum Blend : int { BLEND_NONE = 0, BLEND_SEQUENTIAL = 1, BLEND_PARALLEL = 2 };

// Hint levels that isHintable answers to; it refuses any other level.
constexpr int HINT_KEY_FOR_LOCK = 3;
constexpr int HINT_CLOSED_DOOR = 7;

// "%d" as the scene descriptions write numbers: false when nothing reads.
bool readInt(const std::string& text, int& value)
{
    // On failure value is left alone, so callers preset it with what should hold when nothing
    // reads.
    return std::sscanf(text.c_str(), "%d", &value) == 1;
}

// Draws the frame at the opacity, then gives it back its own.
void drawAtOpacity(DynamicObject& frame, float opacity, const SDL_Rect* clip)
{
    const float before = frame.getOpacity();
    frame.setOwnOpacity(opacity);
    frame.draw(clip);
    frame.setOwnOpacity(before);
}

} // namespace

DoorObject::DoorObject() = default;

DoorObject::~DoorObject()
{
    // Both lists own their objects. An entry may be null, which delete accepts.
    for (DynamicObject* keyhole : keyholes_)
        delete keyhole;
    for (DynamicObject* frame : doorframes_)
        delete frame;
}

void DoorObject::post(ObjectEvent type) const
{
    ObjectManager::postEvent(Event(getName(), type, 0, "", "", ""));
}

void DoorObject::showLookUnderPointer() const
{
    // A door can lock or finish moving while the pointer is elsewhere, and must not change the
    // look then.
    if (isEntered())
        PointerView::current().setAnimation(getCursorAnimationName());
}

int DoorObject::frameLength() const
{
    // Saturated: a rate near 0 gives a frame that lasts for good, not a length no int holds.
    return std::max(1, floatToInt(1000.0f / fps_));
}

bool DoorObject::isLocked() const
{
    // The flag decides only for a door without keyholes. Otherwise one empty keyhole is enough to
    // lock it: with two keyholes and one filled, the door is still locked, whatever locked_ says.
    if (keyholes_.empty())
        return locked_;
    return std::any_of(keyholes_.begin(), keyholes_.end(),
                       [](const DynamicObject* keyhole) { return keyhole != nullptr && !keyhole->isVisible(); });
}

std::string DoorObject::getCursorAnimationName() const
{
    // A door that a press cannot switch offers no look of its own: it is locked, or it stands open
    // and may not be switched again.
    if (isLocked() || (status_ == OpenState::OPEN && !repeat_))
        return "none";
    return DynamicObject::getCursorAnimationName();
}

// ---------------------------------------------------------------------- properties

bool DoorObject::setParam(const std::string& name, const std::string& value)
{
    if (name == "cur_frame") {
        int frame = 0;
        if (readInt(value, frame))
            curFrame_ = frame;
    } else if (name == "keep") {
        keepKeys_ = value == "true";
    } else if (name == "first_switch") {
        firstSwitch_ = value == "true";
    } else if (name == "locked") {
        locked_ = value == "true";
    } else if (name == "keys") {
        keysOnly_ = value == "true";
    } else if (name == "repeat") {
        repeat_ = value == "true";
    } else if (const std::vector<std::string> pieces = split(name, "_");
               pieces.size() == 2 && pieces[0] == "key") {
        // "key_2" addresses the third keyhole. For "key_x" the index stays -1 and the range test
        // drops it.
        int index = -1;
        readInt(pieces[1], index);
        if (index >= 0 && index < static_cast<int>(keyholes_.size()) && keyholes_[index] != nullptr) {
            // A value that does not read counts as 0 and empties the keyhole.
            int filled = 0;
            if (readInt(value, filled) && filled != 0)
                keyholes_[index]->setFlags(FLAG_VISIBLE);
            else
                keyholes_[index]->clearFlags(FLAG_VISIBLE);
        }
    }
    // Pairs handled above go on to the base as well, so it sees every property.
    return DynamicObject::setParam(name, value);
}

std::string DoorObject::getXmlAttributes() const
{
    const auto flag = [](bool on) { return on ? "\"true\"" : "\"false\""; };
    // The names written below are the ones setParam understands, so the text can be fed back pair
    // by pair.
    std::string text = Clickable::getXmlAttributes() + Blitable::getOwnXmlAttributes();
    text += " cur_frame=\"" + std::to_string(curFrame_) + "\"";
    text += std::string(" first_switch=") + flag(firstSwitch_);
    text += std::string(" repeat=") + flag(repeat_);
    text += std::string(" keys=") + flag(keysOnly_);
    text += std::string(" locked=") + flag(locked_);
    text += std::string(" keep=") + flag(keepKeys_);
    for (std::size_t i = 0; i < keyholes_.size(); ++i) {
        // A null entry is written as 0 and keeps its number, so the keyholes after it are not
        // shifted.
        const bool filled = keyholes_[i] != nullptr && keyholes_[i]->isVisible();
        text += " key_" + std::to_string(i) + "=\"" + (filled ? "1" : "0") + "\"";
    }
    return text;
}

// ------------------------------------------------------------------- lock and keys

bool DoorObject::lock()
{
    locked_ = true;
    // Emptying the keyholes is what locks a door that has some, as isLocked then ignores the flag.
    // It must precede the look update, which asks isLocked.
    for (DynamicObject* keyhole : keyholes_)
        if (keyhole != nullptr)
            keyhole->clearFlags(FLAG_VISIBLE);
    showLookUnderPointer();
    post(ObjectEvent::DoorLocked);
    playSound(ObjectEvent::Lock);
    return true;
}

bool DoorObject::unlock()
{
    locked_ = false;
    // Fills all keyholes, including those that never received a key, so a door opened by a rule
    // counts as unlocked too.
    for (DynamicObject* keyhole : keyholes_)
        if (keyhole != nullptr)
            keyhole->setFlags(FLAG_VISIBLE);
    showLookUnderPointer();
    post(ObjectEvent::DoorUnlocked);
    playSound(ObjectEvent::Unlock);
    return true;
}

bool DoorObject::dropOn(Serializable* item)
{
    if (item == nullptr || !isLocked())
        return false;
    const std::string key = item->getName();
    const int mouseX = Cursor::getMouseX();
    const int mouseY = Cursor::getMouseY();
    // Only an empty keyhole takes a key, in both modes: a key dropped on a filled one stays
    // with the player instead of being used up for nothing.
    const auto fits = [&](const DynamicObject* keyhole) {
        // A key fits by name: the keyhole bears the name of the item it takes.
        if (keyhole == nullptr || keyhole->isVisible() || keyhole->getName() != key)
            return false;
        // With keysOnly_ the pointer must be on the keyhole itself; otherwise a drop anywhere on
        // the door will do.
        return !keysOnly_ || keyhole->isInside(mouseX, mouseY);
    };
    // The first fitting keyhole is taken, so two keyholes of the same name need two drops. A door
    // locked by its flag alone has no keyhole to find and refuses every item.
    const auto keyhole = std::find_if(keyholes_.begin(), keyholes_.end(), fits);
    if (keyhole == keyholes_.end())
        return false;
    (*keyhole)->setFlags(FLAG_VISIBLE);

    post(ObjectEvent::KeyPlaced);
    // True once the last keyhole is filled. unlock() then brings locked_ into line and posts
    // DoorUnlocked after KeyPlaced.
    if (!isLocked())
        unlock();
    // False here does not mean the key failed: the keyhole is filled, but the item is left as it
    // was.
    if (keepKeys_)
        return false;
    // A used key is hidden and made inactive rather than deleted, and the drag is ended so that
    // the cursor lets go of it.
    item->clearFlags(FLAG_ENABLED | FLAG_SENSITIVE | FLAG_VISIBLE);
    Cursor::dropDragged();
    return true;
}

// ---------------------------------------------------------------- the click and animation

bool DoorObject::onLDown(int /*x*/, int /*y*/)
{
    if (isLocked()) {
        post(ObjectEvent::LockedDoorClicked);
        return true;
    }
    // A door already used up still takes the press, without an event or a sound.
    if (firstSwitch_ && !repeat_)
        return true;
    // Neither branch matches while the door is moving, so a press then cannot reverse it.
    if (status_ == OpenState::CLOSED) {
        firstSwitch_ = true;
        post(ObjectEvent::Opening);
        playSound(ObjectEvent::BeforeOpen);
        status_ = OpenState::OPENING;
    } else if (status_ == OpenState::OPEN) {
        firstSwitch_ = true;
        post(ObjectEvent::Closing);
        playSound(ObjectEvent::BeforeClose);
        status_ = OpenState::CLOSING;
    }
    return true;
}

bool DoorObject::updateState()
{
    const int frames = static_cast<int>(doorframes_.size());
    // Without frames there is no valid index, and the base update is skipped.
    if (frames == 0) {
        curFrame_ = -1;
        return false;
    }
    // At rest the frame follows from the status on each update, so a "cur_frame" property has a
    // lasting effect only while the door moves.
    if (status_ == OpenState::CLOSED) {
        curFrame_ = 0;
    } else if (status_ == OpenState::OPEN) {
        curFrame_ = frames - 1;
    } else if (status_ == OpenState::OPENING || status_ == OpenState::CLOSING) {
        const int step = status_ == OpenState::OPENING ? 1 : -1;
        // Saturated: a door without a frame rate counts for as long as it stands moving.
        frameDelay_ = saturatingAdd(frameDelay_, getFrameTime());
        if (fps_ > 0.0f && frameDelay_ >= frameLength()) {
            // A frame index a property or a file left outside the frames steps from the nearer end.
            curFrame_ = std::clamp(curFrame_, -1, frames) + step;
            // The surplus time is dropped and one update steps one frame at most: with 40 ms
            // frames, an update after 100 ms moves on by one frame, not two.
            frameDelay_ = 0;
        }
        // Tested on every update, not just after a step, so a door with a single frame settles at
        // once. The status is set before the look, which depends on it.
        if (status_ == OpenState::OPENING && curFrame_ >= frames - 1) {
            curFrame_ = frames - 1;
            status_ = OpenState::OPEN;
            showLookUnderPointer();
            post(ObjectEvent::FullyOpen);
            playSound(ObjectEvent::Opened);
        } else if (status_ == OpenState::CLOSING && curFrame_ <= 0) {
            curFrame_ = 0;
            status_ = OpenState::CLOSED;
            showLookUnderPointer();
            post(ObjectEvent::FullyClosed);
            playSound(ObjectEvent::Closed);
        }
    }
    return Blitable::updateState();
}

bool DoorObject::draw(const SDL_Rect* clip)
{
    const int frames = static_cast<int>(doorframes_.size());
    // An index of -1 can still stand if the door is drawn before its first update; the status
    // gives the frame then.
    if (curFrame_ < 0) {
        if (status_ == OpenState::CLOSED)
            curFrame_ = 0;
        else if (status_ == OpenState::OPEN)
            curFrame_ = frames - 1;
    }
    if (!hasFrame(curFrame_) || !isVisible())
        return false;
    DynamicObject* current = doorframes_[curFrame_];
    const int blend = getBlendType();
    const bool moving = status_ == OpenState::OPENING || status_ == OpenState::CLOSING;
    if ((blend == BLEND_SEQUENTIAL || blend == BLEND_PARALLEL) && fps_ > 0.0f && moving) {
        // The share of the current frame's time that has passed. At 0.25 the parallel blend draws
        // the current frame at 0.75 and the next at 0.25, the sequential one at 0.5 and 0. At 0.75
        // the sequential blend gives 0 and 0.5.
        const float t = static_cast<float>(frameDelay_) / static_cast<float>(frameLength());
        // Held within the list, so at either end the next frame is the current one.
        const int nextIndex =
            status_ == OpenState::OPENING ? std::min(curFrame_ + 1, frames - 1) : std::max(0, curFrame_ - 1);
        DynamicObject* next = doorframes_[nextIndex];
        const float currentOpacity = blend == BLEND_PARALLEL ? 1.0f - t : std::max(0.0f, 1.0f - 2.0f * t);
        const float nextOpacity = blend == BLEND_PARALLEL ? t : std::max(0.0f, 2.0f * t - 1.0f);
        if (current != nullptr)
            drawAtOpacity(*current, currentOpacity, clip);
        if (next != nullptr)
            drawAtOpacity(*next, nextOpacity, clip);
    } else if (current != nullptr) {
        current->draw(clip);
    }
    // Drawn after the frames so that the keys lie on top of the door.
    for (DynamicObject* keyhole : keyholes_)
        if (keyhole != nullptr)
            keyhole->draw(nullptr);
    return true;
}

bool DoorObject::isInside(int x, int y) const
{
    // The area that answers the pointer is that of the frame now shown, so it changes as the door
    // swings.
    if (!isSensitive() || !hasFrame(curFrame_) || doorframes_[curFrame_] == nullptr)
        return false;
    const DynamicObject* frame = doorframes_[curFrame_];
    return frame->isInside(x, y) && frame->hitTest(static_cast<double>(x), static_cast<double>(y));
}

// ----------------------------------------------------------- highlight, sleep, offset

void DoorObject::setFrameHighlight(bool highlight)
{
    Blitable::setFrameHighlight(highlight);
    for (auto* list : {&doorframes_, &keyholes_})
        for (DynamicObject* object : *list)
            if (object != nullptr)
                object->setFrameHighlight(highlight);
}

void DoorObject::setOutlineHighlight(bool highlight)
{
    Blitable::setOutlineHighlight(highlight);
    for (auto* list : {&doorframes_, &keyholes_})
        for (DynamicObject* object : *list)
            if (object != nullptr)
                object->setOutlineHighlight(highlight);
}

void DoorObject::sleep()
{
    for (auto* list : {&doorframes_, &keyholes_})
        for (DynamicObject* object : *list)
            if (object != nullptr)
                object->sleep();
    Blitable::sleep();
}

void DoorObject::wakeUp()
{
    for (auto* list : {&doorframes_, &keyholes_})
        for (DynamicObject* object : *list)
            if (object != nullptr)
                object->wakeUp();
    Blitable::wakeUp();
}

bool DoorObject::updateOffset()
{
    // The offset before the base changes it. Frames and keyholes already carry this much, so they
    // are moved by the difference: if the offset goes from 5 to 8 they move by 3. Adding the full
    // 8 each time would make them drift off the door.
    const double shiftX = position_.x_ - truePosition_.x_;
    const double shiftY = position_.y_ - truePosition_.y_;
    Blitable::updateOffset();
    if (!isMoveOffset_)
        return true;
    const double changeX = (position_.x_ - truePosition_.x_) - shiftX;
    const double changeY = (position_.y_ - truePosition_.y_) - shiftY;
    for (auto* list : {&doorframes_, &keyholes_}) {
        for (DynamicObject* object : *list) {
            if (object == nullptr)
                continue;
            Vector5d placement = object->getPosition();
            placement.x_ += changeX;
            placement.y_ += changeY;
            object->Blitable::setPlacement(placement);
        }
    }
    return true;
}

// -------------------------------------------------------------------------- hints

bool DoorObject::isHintable(int level) const
{
    if (!isHintShown() || !isVisible() || !isSensitive() || !isEnabled())
        return false;
    if (level == HINT_KEY_FOR_LOCK) {
        // The hint says that a key at hand belongs here, so the door must be locked and the
        // inventory must hold an item named like one of its keyholes, the same match dropOn makes.
        if (!isLocked())
            return false;
        const UI& ui = SceneManager::getUI();
        return std::any_of(keyholes_.begin(), keyholes_.end(), [&](const DynamicObject* keyhole) {
            return keyhole != nullptr && ui.hasInInventory(keyhole->getName());
        });
    }
    if (level == HINT_CLOSED_DOOR)
        return status_ == OpenState::CLOSED && !isLocked();
    return false;
}

bool DoorObject::hint(int level)
{
    Serializable::hint(level);
    // The effect is placed at the frame now shown; with no such frame the call still returns true
    // but shows nothing.
    if (hasFrame(curFrame_) && doorframes_[curFrame_] != nullptr) {
        std::string effect = getHintEffect();
        // The door's own effect takes precedence over the configured one for all doors.
        if (effect.empty())
            effect = getConfigString("door_hint_effect", "");
        const Vector5d place = doorframes_[curFrame_]->getPosition();
        SceneManager::pushEffectObject(new EffectObject(effect, Vector3d(place.x_, place.y_, 0.0), 1));
    }
    return true;
}

// --------------------------------------------------------- pointer input it ignores

bool DoorObject::onMouseMove(int /*x*/, int /*y*/) { return true; }
bool DoorObject::onDrag(int /*x*/, int /*y*/) { return true; }
bool DoorObject::onDragStart(int /*x*/, int /*y*/) { return true; }
bool DoorObject::onDragEnd(int /*x*/, int /*y*/) { return true; }
bool DoorObject::onLUp(int /*x*/, int /*y*/) { return true; }
bool DoorObject::onRUp(int /*x*/, int /*y*/) { return true; }
bool DoorObject::onRDown(int /*x*/, int /*y*/) { return true; }
bool DoorObject::onWheelDown(int /*x*/, int /*y*/) { return true; }
bool DoorObject::onWheelUp(int /*x*/, int /*y*/) { return true; }
bool DoorObject::inputHookA(int /*x*/, int /*y*/) { return true; }
bool DoorObject::inputHookB(int /*x*/, int /*y*/) { return true; }
bool DoorObject::clickHook() { return true; }

template <class Archive>
void DoorObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    serializeOwners(ar, "doorframes_", doorframes_);
    serializeOwners(ar, "keyholes_", keyholes_);
    // The frame time and index are stored too, so a door saved in mid-movement keeps its place in
    // the row of frames.
    ar& make_nvp("frameDelay_", frameDelay_);
    ar& make_nvp("curFrame_", curFrame_);
    ar& make_nvp("locked_", locked_);
    ar& make_nvp("firstSwitch_", firstSwitch_);
    ar& make_nvp("repeat_", repeat_);
    ar& make_nvp("keepKeys_", keepKeys_);
    ar& make_nvp("keysOnly_", keysOnly_);
    if constexpr (Archive::is_loading::value) {
        // Only ever counted up from 0: a negative time would hold the door for weeks.
        if (frameDelay_ < 0)
            throw ValueRangeError("\"" + getName() + "\": frameDelay_ is " + std::to_string(frameDelay_)
                                  + " ms, below 0");
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::DoorObject)
