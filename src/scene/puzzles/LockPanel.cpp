/*
 * Runs a key pad puzzle: clicks on the pad are routed to its keys, the keys entered gather in
 * digits_, and enter() compares their names with key_ to unlock the pad. The two classes call each
 * other: the pad presses a key through onLDown, and the $enter and $reset keys call back into the
 * pad when they pop up. A key press plays out over several frames, with update counting its time
 * and updateState moving its status. solve() takes the same path, with the pad pressing the keys
 * from its own update.
 */
#include "scene/puzzles/LockPanel.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/puzzles/PuzzleRange.h"

namespace vantor {

namespace {

// The pad's event kinds by what they mean here; content stores the numbers.
// The sounds of the pad and its keys, by the event each is bound to.
constexpr ObjectEvent SOUND_PRESSED = ObjectEvent::Pressed;         // "pressed"
constexpr ObjectEvent SOUND_UNPRESSED = ObjectEvent::Unpressed;     // "unpressed"
constexpr ObjectEvent SOUND_RELEASED = ObjectEvent::BeforeClose;    // "before_close"
constexpr ObjectEvent SOUND_LOCK = ObjectEvent::Lock;               // "lock"
constexpr ObjectEvent SOUND_UNLOCK = ObjectEvent::Unlock;           // "unlock"

constexpr const char* ENTER_KEY = "$enter";
constexpr const char* RESET_KEY = "$reset";

std::string boolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

// ---------------------------------------------------------------- the key

LockPanelButton::LockPanelButton() = default;

LockPanelButton::~LockPanelButton()
{
    // The pictures may be shared between the slots: each one is deleted once.
    Serializable* const pictures[] = {on_, off_, digit_};
    for (std::size_t i = 0; i < 3; ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j)
            seen = seen || pictures[j] == pictures[i];
        if (!seen)
            delete pictures[i];
    }
}

// Hit test, rectangle and drawing all go through this choice, so they agree on one picture. A key
// that is popping up still shows on_; off_ comes back only at KEY_UP.
DynamicObject* LockPanelButton::shownPicture() const
{
    if (off_ != nullptr && (status_ == KEY_UP || status_ == KEY_GOING_DOWN))
        return off_;
    return on_;
}

// A click's way through the states: KEY_DOWN, then KEY_RELEASED at the next call, then KEY_UP once
// timer_ has passed delay_. With keepPressed_ set the key waits in KEY_DOWN until clearEntry moves
// it on.
bool LockPanelButton::updateState()
{
    if (delay_ == 0)
        return true;
    switch (status_) {
    case KEY_UP:
        timer_ = 0;
        break;
    case KEY_DOWN:
        if (!keepPressed_) {
            status_ = KEY_RELEASED;
            playSound(SOUND_RELEASED);
        }
        break;
    case KEY_GOING_DOWN:
        status_ = KEY_DOWN;
        playSound(SOUND_PRESSED);
        break;
    case KEY_RELEASED:
        // The comparison is strict: with delay_ 200 and frames of 50 ms the timer reads 200 after
        // four frames, and the key pops up only at 250, after the fifth.
        if (timer_ > delay_) {
            timer_ = 0;
            status_ = KEY_UP;
            playSound(SOUND_UNPRESSED);
            // The pad's own keys act when they pop up, not when they are pressed.
            if (panel_ != nullptr && getName() == ENTER_KEY)
                panel_->enter();
            if (panel_ != nullptr && getName() == RESET_KEY)
                panel_->clearEntry();
        }
        break;
    default:
        break;
    }
    return true;
}

bool LockPanelButton::isInside(int x, int y) const
{
    if (!isSensitive())
        return false;
    const DynamicObject* shown = shownPicture();
    return shown != nullptr && shown->isInside(x, y);
}

SDL_Rect LockPanelButton::getRect() const
{
    const DynamicObject* shown = shownPicture();
    return shown != nullptr ? shown->getRect() : DynamicObject::getRect();
}

bool LockPanelButton::update(int dt)
{
    if (status_ == KEY_RELEASED && delay_ > 0)
        timer_ = saturatingAdd(timer_, dt);
    return Serializable::update(dt);
}

bool LockPanelButton::draw(const SDL_Rect* clip)
{
    DynamicObject* shown = shownPicture();
    return shown != nullptr && shown->draw(clip);
}

bool LockPanelButton::onLDown(int /*x*/, int /*y*/)
{
    if (status_ == KEY_UP) {
        status_ = KEY_DOWN;
        playSound(SOUND_PRESSED);
    }
    return true;
}

void LockPanelButton::sleep()
{
    for (Serializable* picture : {static_cast<Serializable*>(on_), static_cast<Serializable*>(off_),
                                  static_cast<Serializable*>(digit_)})
        if (picture != nullptr)
            picture->sleep();
    Blitable::sleep();
}

void LockPanelButton::wakeUp()
{
    for (Serializable* picture : {static_cast<Serializable*>(on_), static_cast<Serializable*>(off_),
                                  static_cast<Serializable*>(digit_)})
        if (picture != nullptr)
            picture->wakeUp();
    Blitable::wakeUp();
}

// ---------------------------------------------------------------- the pad

LockPanel::LockPanel() = default;

LockPanel::~LockPanel() = default;

void LockPanel::postEvent(ObjectEvent type) const
{
    ObjectManager::postEvent(Event(getName(), type, 0, "", "", ""));
}

// Gives null for an unknown name, a child of another kind and a key that is not fully up, so the
// typing needs one test for all three. The cast has to be dynamic: LockPanelButton inherits its
// base virtually, which rules out a static_cast from a base pointer.
LockPanelButton* LockPanel::upKey(const std::string& name) const
{
    auto* key = dynamic_cast<LockPanelButton*>(findObject(name));
    if (key == nullptr || key->getType() != LockPanelButton::OT_LOCKPANELBUTTON
        || key->status_ != LockPanelButton::KEY_UP)
        return nullptr;
    return key;
}

bool LockPanel::enter()
{
    if (!locked_)
        return true;
    if (digits_.empty()) {
        postEvent(ObjectEvent::WrongCode);
        return false;
    }
    // Length and order both count. For a key_ of "1", "2", "3" an entry of "1", "2" fails on the
    // length, and "1", "3", "2" stops at its second key.
    bool right = digits_.size() == key_.size();
    for (std::size_t i = 0; right && i < digits_.size(); ++i)
        right = digits_[i] != nullptr && digits_[i]->getName() == key_[i];
    clearEntry();
    if (!right) {
        postEvent(ObjectEvent::WrongCode);
        return false;
    }
    postEvent(ObjectEvent::PanelUnlocked);
    playSound(SOUND_UNLOCK);
    locked_ = false;
    return true;
}

bool LockPanel::clearEntry()
{
    // Goes over all children rather than digits_, so that a held $enter or $reset key is let go as
    // well. Setting the status here is what frees a key with keepPressed_; a key already in
    // KEY_RELEASED is left to finish on its own.
    for (Serializable* child : getObjects()) {
        if (child == nullptr || child->getType() != LockPanelButton::OT_LOCKPANELBUTTON
            || child->status_ != LockPanelButton::KEY_DOWN)
            continue;
        child->status_ = LockPanelButton::KEY_RELEASED;
        playSound(SOUND_RELEASED);
    }
    digits_.clear();
    return true;
}

bool LockPanel::setParam(const std::string& name, const std::string& value)
{
    if (name == "locked") {
        locked_ = value == "true";
    } else if (name == "trunc") {
        autoCheckByLength_ = value == "true";
    } else if (name == "stick") {
        keepPressed_ = value == "true";
    } else if (name == "limit") {
        int limit = 0;
        // Text without a leading number gives a limit of 5, not 0, which would let no key in.
        limit_ = std::sscanf(value.c_str(), "%d", &limit) == 1 ? limit : 5;
    }
    CompositeObject::setParam(name, value);
    return true;
}

bool LockPanel::lock()
{
    postEvent(ObjectEvent::PanelLocked);
    playSound(SOUND_LOCK);
    locked_ = true;
    return true;
}

bool LockPanel::unlock()
{
    postEvent(ObjectEvent::PanelUnlocked);
    playSound(SOUND_UNLOCK);
    locked_ = false;
    return true;
}

bool LockPanel::isInside(int x, int y) const
{
    return CompositeObject::isInside(x, y);
}

Serializable* LockPanel::getObjectAt(int x, int y)
{
    return CompositeObject::isInside(x, y) ? this : nullptr;
}

void LockPanel::typeNextKey()
{
    // With a three-key code and no key held, the first three calls type one key each and the
    // fourth presses $enter. The code is then checked when $enter pops up, not here; without an
    // $enter key that is up, the typing just ends.
    if (digits_.size() >= key_.size()) {
        autoSolveTimer_ = -1;
        if (LockPanelButton* enterKey = upKey(ENTER_KEY)) {
            const Vector5d position = enterKey->getPosition();
            enterKey->onLDown(static_cast<int>(position.x_), static_cast<int>(position.y_));
            postEvent(ObjectEvent::EnterPressed);
        }
        return;
    }
    // A key that is missing or held is not typed; the timer then decides: below 0 the
    // typing ends, at 0 the same key is tried again in the next frame.
    if (LockPanelButton* key = upKey(key_[digits_.size()])) {
        digits_.push_back(key);
        const Vector5d position = key->getPosition();
        key->onLDown(static_cast<int>(position.x_), static_cast<int>(position.y_));
        postEvent(ObjectEvent::KeyAccepted);
        autoSolveTimer_ = autoSolveDelay_;
    }
}

bool LockPanel::update(int dt)
{
    // The timer runs down from autoSolveDelay_ and is refilled after each typed key, so at most
    // one key is typed per frame, however long dt is.
    if (autoSolveTimer_ >= 0) {
        autoSolveTimer_ -= dt;
        if (autoSolveTimer_ <= 0)
            typeNextKey();
    }
    return CompositeObject::update(dt);
}

bool LockPanel::draw(const SDL_Rect* clip)
{
    const bool drawn = CompositeObject::draw(clip);
    // The pen runs in wide numbers: past the last column a rectangle can start at, nothing
    // more of the entry can be placed, however many keys it holds.
    std::int64_t penX = indicator_.x;
    for (Serializable* entered : digits_) {
        if (penX > std::numeric_limits<Sint16>::max())
            break;
        auto* key = dynamic_cast<LockPanelButton*>(entered);
        if (key == nullptr || key->getType() != LockPanelButton::OT_LOCKPANELBUTTON || key->digit_ == nullptr)
            continue;
        SDL_Rect at = key->digit_->getRect();
        // The cast holds because penX starts from a 16-bit column, only grows, and was tested
        // against the top value above. From column 100, symbols 20 and 30 wide land at 100 and
        // 120, and the pen ends at 150.
        at.x = static_cast<Sint16>(penX);
        at.y = indicator_.y;
        key->digit_->draw(&at);
        penX += at.w;
    }
    return drawn;
}

bool LockPanel::onLDown(int x, int y)
{
    // While the pad types by itself the mouse is shut out, so a click cannot slip a key into the
    // solution.
    if (autoSolveTimer_ >= 0)
        return false;
    // The qualified call matters: the pad's own getObjectAt would return the pad and not the key.
    Serializable* key = CompositeObject::getObjectAt(x, y);
    if (key == nullptr || key->getType() != LockPanelButton::OT_LOCKPANELBUTTON)
        return false;
    const std::string name = key->getName();
    if (name == RESET_KEY) {
        key->onLDown(x, y);
        postEvent(ObjectEvent::ResetKeyPressed);
    } else if (name == ENTER_KEY) {
        key->onLDown(x, y);
        postEvent(ObjectEvent::EnterPressed);
    } else if (digits_.size() < static_cast<std::uint32_t>(limit_) && key->status_ == LockPanelButton::KEY_UP) {
        // A key that is down cannot be entered again.
        digits_.push_back(key);
        key->onLDown(x, y);
        postEvent(ObjectEvent::KeyAccepted);
    }
    // Without the test for an empty key_, a locked pad with no code would match its empty entry
    // and post WrongCode on every click on $enter or $reset.
    if (autoCheckByLength_ && !key_.empty() && digits_.size() == key_.size())
        enter();
    return true;
}

std::string LockPanel::getXmlAttributes() const
{
    // The four names and the words true and false are those setParam reads back, so the two
    // methods have to change together.
    return CompositeObject::getXmlAttributes() + " locked=\"" + boolText(locked_) + "\" trunc=\""
           + boolText(autoCheckByLength_) + "\" stick=\"" + boolText(keepPressed_) + "\" limit=\""
           + std::to_string(limit_) + "\"";
}

bool LockPanel::isHintable(int level) const
{
    return level == PUZZLE_HINT_LEVEL && isHintShown() && isVisible() && isSensitive() && isEnabled() && locked_;
}

bool LockPanel::hint(int /*level*/)
{
    return false;
}

void LockPanel::sleep()
{
    for (Serializable* entered : digits_)
        if (entered != nullptr)
            entered->sleep();
    CompositeObject::sleep();
}

void LockPanel::wakeUp()
{
    for (Serializable* entered : digits_)
        if (entered != nullptr)
            entered->wakeUp();
    CompositeObject::wakeUp();
}

bool LockPanel::skip()
{
    if (!isVisible() || !isSensitive() || !locked_)
        return false;
    clearEntry();
    postEvent(ObjectEvent::PanelUnlocked);
    playSound(SOUND_UNLOCK);
    locked_ = false;
    return true;
}

bool LockPanel::solve()
{
    if (!isVisible() || !isSensitive() || !locked_)
        return false;
    // Held keys are released first, since only a key that is up can be typed; they have
    // autoSolveDelay_ to pop up before the first one is due.
    clearEntry();
    autoSolveTimer_ = autoSolveDelay_;
    return true;
}

template <class Archive>
void LockPanelButton::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    // The key deletes each of its pictures once, however many of its slots show it.
    serializeOwners(ar, "on_", on_, this);
    serializeOwners(ar, "off_", off_, this);
    serializeOwners(ar, "digit_", digit_, this);
    serializeReferences(ar, "panel_", panel_);
    ar& make_nvp("delay_", delay_);
    ar& make_nvp("timer_", timer_);
    ar& make_nvp("keepPressed_", keepPressed_);
}

template <class Archive>
void LockPanel::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("key_", key_);
    ar& make_nvp("indicator_", indicator_);
    serializeReferences(ar, "digits_", digits_);
    ar& make_nvp("locked_", locked_);
    ar& make_nvp("limit_", limit_);
    ar& make_nvp("autoCheckByLength_", autoCheckByLength_);
    ar& make_nvp("keepPressed_", keepPressed_);
    // The repeated field is part of the stored layout: without it a reader that goes by position
    // would take the second flag for the start of autoSolveDelay_.
    ar& make_nvp("keepPressed_", keepPressed_);
    ar& make_nvp("autoSolveDelay_", autoSolveDelay_);
    ar& make_nvp("autoSolveTimer_", autoSolveTimer_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::LockPanelButton)
VANTOR_INSTANTIATE_SERIALIZE(vantor::LockPanel)
