/*
 * Holds the state shared by scene objects and a plain default for each operation, so a derived
 * class overrides only what differs. Text configuration takes one path: setName hands a decorated
 * name to applyNameParams, which feeds each option to the virtual setParam, which looks it up in a
 * table whose entries change the object. Visibility, enabling and mouse response are bits of
 * flags_, changed by show, hide, invoke and their kin and read by the is... queries. A fade is
 * started by fadeIn or fadeOut and finished by update, which must therefore be called with each
 * frame's length; update also runs the step queue. Saving goes two ways: a short attribute text
 * and the full field list in serialize.
 */
#include "scene/object/Serializable.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/DestructionHooks.h"
#include "scene/object/SoundView.h"
#include "scene/object/Stepper.h"

namespace vantor {

namespace {

// Object names that begin with "__" belong to the engine; these three may still be given
// to scene objects.
bool isAllowedReservedName(std::string_view name)
{
    // Whole names are compared, so "__ui2" is still reserved.
    return name == "__ui" || name == "__cursor" || name == "__journal";
}

// The leading number of a text, read as the C "%d", "%llu" and "%f" conversions read it
// (leading blanks and a sign allowed, the rest ignored). False when the text holds none.
// A decimal too large for 32 bits saturates instead of being undefined.
bool scanInt(const std::string& text, std::int32_t& out)
{
    return scanLeadingInt(text, out);
}

// Reads base 10 only: "0x10" yields 0 and counts as success, because the leading "0" is a number.
// Where no digits are found, out keeps its value.
bool scanUInt64(const std::string& text, std::uint64_t& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    // strtoull leaves end at the start when it converted nothing; this is what tells "no number"
    // from a real 0.
    if (end == begin)
        return false;
    out = value;
    return true;
}

bool scanFloat(const std::string& text, float& out)
{
    return scanLeadingFloat(text, out);
}

// The properties every scene object knows. Derived classes handle their own names and pass
// the rest on to their bases.
using PropertySetter = void (*)(Serializable& object, const std::string& value);

// One entry of the property table. The lambdas capture nothing, so they convert to plain function
// pointers and the table can be constexpr.
struct RootProperty {
    std::string_view name;
    PropertySetter apply;
};

constexpr RootProperty rootProperties[] = {
    {"visible",
     [](Serializable& object, const std::string& value) {
         // Only the exact text "true" shows the object; "1", "TRUE" or an empty value hides it.
         // The calls are virtual, so a derived show or hide runs.
         if (value == "true")
             object.show();
         else
             object.hide();
     }},
    {"ext", [](Serializable& object, const std::string&) { object.isEnableOnLowPerformance_ = false; }},
    {"fps",
     [](Serializable& object, const std::string& value) {
         // A value without a number sets 1 frame per second; it does not keep the current rate,
         // unlike "flags" and "status" below, which stay as they were.
         float fps = 1.0f;
         if (!scanFloat(value, fps))
             fps = 1.0f;
         object.setFps(fps);
     }},
    {"flags",
     [](Serializable& object, const std::string& value) {
         // Replaces the whole set instead of adding bits, so the order of properties matters:
         // "visible=false" followed by "flags=7" ends visible, since 7 contains FLAG_VISIBLE
         // (0x2).
         std::uint64_t flags = 0;
         if (scanUInt64(value, flags))
             object.flags_ = flags;
     }},
    {"status",
     [](Serializable& object, const std::string& value) {
         std::int32_t status = 0;
         if (scanInt(value, status))
             object.status_ = status;
     }},
    {"sound",
     [](Serializable& object, const std::string& value) {
         // The form is "event:sound". Any other number of parts, such as a sound name that itself
         // holds a colon, or an unknown event leaves the bindings unchanged.
         const std::vector<std::string> parts = split(value, ":");
         if (parts.size() != 2)
             return;
         const ObjectEvent event = parseObjectEvent(parts[0]);
         if (event != ObjectEvent::None)
             object.setSound(event, parts[1]);
     }},
};

void appendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    // The leading blank lets attributes be appended one after another, or straight behind an
    // element name.
    out += ' ';
    out += name;
    out += "=\"";
    out += escapeXmlAttribute(value);
    out += '"';
}

} // namespace

std::string escapeXmlAttribute(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // A single pass over the input, so the "&" of an entity just written is not escaped again:
    // a<b&c becomes a&lt;b&amp;c. Apostrophes stay as they are, which is enough for values between
    // double quotes.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

Serializable::Serializable() : Serializable(std::string("undefined")) {}

Serializable::Serializable(const std::string& name) : name_(name)
{
    // setStatus is not virtual, so it can be called during construction. The check for reserved
    // "__" names is not made here; only setName makes it.
    setStatus(2);
    // Derived parts are not built yet: this is the root's own cut, whatever overrides it.
    Serializable::stripNameOptions();
}

// Out of line, where the step queue's class is complete.
Serializable::Serializable(const Serializable&) = default;
// Memberwise, like the copy constructor: the copy also takes over uid_, the drag state, the sound
// bindings and a running fade.
Serializable& Serializable::operator=(const Serializable&) = default;

Serializable::~Serializable()
{
    // By now the derived parts are gone, while the root's fields still exist. A hook may use the
    // pointer as an identity or read root fields, but virtual calls on it reach only the versions
    // in this class.
    DestructionHooks::run(this);
}

std::uint64_t Serializable::setFlags(std::uint64_t mask)
{
    flags_ |= mask;
    return flags_;
}

std::uint64_t Serializable::clearFlags(std::uint64_t mask)
{
    flags_ &= ~mask;
    return flags_;
}

bool Serializable::hasFlags(std::uint64_t mask) const
{
    // Compares with the mask instead of with 0, so all its bits are required: flags 0x2 fail the
    // mask 0x6. An empty mask is met by any object.
    return (flags_ & mask) == mask;
}

bool Serializable::setStatus(std::int32_t status)
{
    status_ = status;
    return status_ != 0;
}

float Serializable::setFps(float fps)
{
    fps_ = fps;
    return fps_;
}

std::int32_t Serializable::countDownFade(int dt)
{
    // The subtraction is done in 64 bits so that it cannot overflow before the clamp. The result
    // may go below zero: 30 ms left and a 50 ms frame give -20, which update treats as finished.
    const std::int64_t left = std::int64_t{changeVisibleStateTimer_} - dt;
    changeVisibleStateTimer_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, INT32_MIN, INT32_MAX));
    return changeVisibleStateTimer_;
}

bool Serializable::setOwner(const std::string& owner)
{
    owner_ = owner;
    return !owner.empty();
}

bool Serializable::addStep(const Step& step)
{
    stepper_->steps_.push_back(step);
    return true;
}

bool Serializable::clearSteps()
{
    stepper_->clear();
    return true;
}

bool Serializable::removeSteps(std::int32_t kind)
{
    stepper_->removeSteps(kind);
    return true;
}

bool Serializable::stripNameOptions()
{
    // "door{visible=false}" splits into "door" and "visible=false}"; the first part becomes the
    // name and the rest is dropped unread.
    std::vector<std::string> parts = split(name_, "{");
    if (parts.size() < 2)
        return true;
    name_ = std::move(parts[0]);
    return false;
}

bool Serializable::isEntered() const
{
    return false;
}

int Serializable::setFadeTime(int ms)
{
    // Sets only the times. Without a direction in changeVisibleStateModificator_, which fadeIn and
    // fadeOut set, update does not count them down.
    changeVisibleStateTimer_ = ms;
    changeVisibleStateTotalTime_ = ms;
    return ms;
}

bool Serializable::getDestroy() const
{
    return destroy_;
}

void Serializable::setDestroy(bool destroy)
{
    destroy_ = destroy;
}

void Serializable::setSound(ObjectEvent event, const std::string& sound)
{
    // Overwriting in place keeps one entry per event, which getSound relies on because it stops at
    // the first match.
    for (auto& binding : sounds_) {
        if (binding.first == event) {
            binding.second = sound;
            return;
        }
    }
    sounds_.emplace_back(event, sound);
}

std::string Serializable::getSound(ObjectEvent event) const
{
    for (const auto& binding : sounds_) {
        if (binding.first == event)
            return binding.second;
    }
    return {};
}

void Serializable::playSound(ObjectEvent event)
{
    // An event bound to "" is treated like an unbound one, so binding an empty name brings back
    // the type's default sound and does not silence the event.
    const std::string sound = getSound(event);
    if (sound.empty())
        SoundView::current().playDefault(getType(), event);
    else
        SoundView::current().play(sound);
}

bool Serializable::hasStep(std::int32_t kind) const
{
    // Looks through the whole queue, whereas isCurrentStep below asks only about the step at the
    // front.
    return std::any_of(stepper_->steps_.begin(), stepper_->steps_.end(),
                       [kind](const Step& step) { return step.type_ == kind; });
}

bool Serializable::isCurrentStep(std::int32_t kind) const
{
    return !stepper_->steps_.empty() && stepper_->steps_.front().type_ == kind;
}

bool Serializable::updateStepper()
{
    return stepper_->update(this);
}

double Serializable::moveX(double /*dx*/)
{
    return 0.0;
}

double Serializable::moveY(double /*dy*/)
{
    return 0.0;
}

bool Serializable::prepare()
{
    return true;
}

bool Serializable::updateState()
{
    // True means nothing is left to do: update combines this with the step queue's result.
    return true;
}

float Serializable::getOpacity() const
{
    return 1.0f;
}

void Serializable::setOwnOpacity(float /*opacity*/) {}

void Serializable::setOpacity(float /*opacity*/) {}

float Serializable::getBrightness() const
{
    return 1.0f;
}

void Serializable::setBrightness(float /*brightness*/) {}

RGBQUAD Serializable::getColor() const
{
    return RGBQUAD(255.0f, 255.0f, 255.0f, 255.0f);
}

void Serializable::setColor(RGBQUAD /*color*/) {}

void Serializable::setOverlaysVisible(bool /*visible*/) {}

void Serializable::onEvent(Event /*event*/) {}

bool Serializable::setName(const std::string& name)
{
    // The options are applied while name_ still holds the old name, so a setParam override that
    // reads the name during this call sees the previous one.
    name_ = applyNameParams(name);
    if (name_.size() > 1 && name_.starts_with("__") && !isAllowedReservedName(name_)) {
        std::cout << "CRITICAL ERROR: double underscore is not allowed for object names!" << std::endl;
        platform::exitProcess(42);
    }
    // Judges the text passed in, not the name that remains: "[]" leaves an empty name and still
    // returns true.
    return !name.empty();
}

std::string Serializable::getName() const
{
    return name_;
}

std::string Serializable::applyNameParams(const std::string& text)
{
    if (text.empty())
        return {};

    // Decoration around a name: [name], <name>, (name); each kind goes only when the text
    // (as left by the previous one) begins with it.
    std::string plain = text;
    // The order of the three checks matters for nested decoration: "[<door>]" loses both pairs and
    // becomes "door", while "<[door]>" keeps its square brackets because their check has already
    // passed.
    if (plain.starts_with('['))
        plain = removeChar(removeChar(plain, '['), ']');
    if (plain.starts_with('<'))
        plain = removeChar(removeChar(plain, '<'), '>');
    if (plain.starts_with('('))
        plain = removeChar(removeChar(plain, '('), ')');

    std::vector<std::string> pieces = split(plain, "{");
    // Guards the use of pieces[0] below when the split yields nothing.
    if (pieces.empty())
        return {};
    if (pieces.size() >= 2) {
        // A view into pieces[1], so pieces must stay unchanged until the loop ends. Text behind a
        // second "{" is not read.
        std::string_view options = pieces[1];
        if (options.ends_with('}'))
            options.remove_suffix(1);
        // For "door{visible=false;ext}" this calls setParam("visible", "false") and then
        // setParam("ext", "true"). An item with more than one "=" splits into more than two parts
        // and is skipped. setParam is virtual, so derived classes see their own options here.
        for (const std::string& item : split(options, ";")) {
            const std::vector<std::string> pair = split(item, "=");
            if (pair.size() == 1)
                setParam(pair[0], "true");
            else if (pair.size() == 2)
                setParam(pair[0], pair[1]);
        }
    }
    // An element of a vector is not moved implicitly on return; without std::move the string would
    // be copied.
    return std::move(pieces[0]);
}

bool Serializable::isNameValid(const std::string& /*name*/) const
{
    return true;
}

bool Serializable::setParam(const std::string& name, const std::string& value)
{
    // An unknown name changes nothing and the result is still true, so the return value does not
    // tell whether the property exists.
    for (const RootProperty& property : rootProperties) {
        if (property.name == name) {
            property.apply(*this, value);
            break;
        }
    }
    return true;
}

bool Serializable::hasParam(const std::string& /*name*/) const
{
    return false;
}

std::int32_t Serializable::getType() const
{
    return type_;
}

bool Serializable::setType(std::int32_t type)
{
    type_ = type;
    return true;
}

bool Serializable::lock()
{
    return true;
}

bool Serializable::unlock()
{
    return true;
}

bool Serializable::isSensitive() const
{
    return (flags_ & FLAG_SENSITIVE) != 0;
}

bool Serializable::isVisible() const
{
    return (flags_ & FLAG_VISIBLE) != 0;
}

bool Serializable::isActive() const
{
    return (flags_ & FLAG_ACTIVE) != 0;
}

bool Serializable::isCollectable() const
{
    return (flags_ & FLAG_COLLECTABLE) != 0;
}

bool Serializable::isEnabled() const
{
    return (flags_ & FLAG_ENABLED) != 0;
}

bool Serializable::isInside(int /*x*/, int /*y*/) const
{
    return false;
}

Serializable* Serializable::getObjectAt(int /*x*/, int /*y*/)
{
    // The point is not tested, so the root returns itself even though its isInside is false for
    // every point.
    return this;
}

SDL_Rect Serializable::getRect() const
{
    return SDL_Rect{0, 0, 0, 0};
}

SDL_Rect Serializable::getBounds() const
{
    // Goes through the virtual getRect, so a class that overrides only that gets matching bounds.
    return getRect();
}

bool Serializable::update(int dt)
{
    // Counts a running fade down and finishes it. After fadeOut(100), frames of 40 ms leave 60, 20
    // and -20, so the object hides in the third frame.
    if (changeVisibleStateModificator_ != 0) {
        if (countDownFade(dt) <= 0) {
            // The direction is saved and the fade fields are cleared before show or hide runs. An
            // override of those that starts a new fade would otherwise have it wiped out right
            // away.
            const bool showing = changeVisibleStateModificator_ > 0;
            changeVisibleStateTimer_ = 0;
            changeVisibleStateTotalTime_ = 0;
            changeVisibleStateModificator_ = 0;
            if (showing)
                show();
            else
                hide();
        }
    }
    // Both results are taken before they are combined; writing the calls directly into the &&
    // would skip updateState whenever steps are still queued.
    const bool stepsDone = updateStepper();
    const bool stateDone = updateState();
    return stepsDone && stateDone;
}

bool Serializable::draw(const SDL_Rect* /*clip*/)
{
    return true;
}

bool Serializable::onMouseMove(int /*x*/, int /*y*/)
{
    return true;
}

bool Serializable::onMouseOver()
{
    return true;
}

bool Serializable::onMouseOut()
{
    return true;
}

bool Serializable::dropOn(Serializable* /*target*/)
{
    return false;
}

bool Serializable::hasNamedChild(const std::string& /*name*/) const
{
    return false;
}

bool Serializable::onDrag(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::onDragStart(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::onDragEnd(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::onWheelDown(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::onWheelUp(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::onLUp(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::onRUp(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::inputHookA(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::onLDown(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::onRDown(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::inputHookB(int /*x*/, int /*y*/)
{
    return false;
}

bool Serializable::inputHookC(int /*value*/)
{
    return false;
}

bool Serializable::inputHookD(int /*value*/)
{
    return false;
}

bool Serializable::start()
{
    return true;
}

bool Serializable::stop()
{
    return true;
}

bool Serializable::pause()
{
    return true;
}

bool Serializable::reset()
{
    return true;
}

bool Serializable::invoke()
{
    // On a new object (0x7) this adds FLAG_SENSITIVE and gives 0x107. FLAG_ACTIVE is not touched.
    setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return true;
}

bool Serializable::revoke()
{
    // Clears FLAG_ENABLED as well, so a later show alone does not bring the object fully back;
    // that takes invoke, or enable in addition.
    clearFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return true;
}

bool Serializable::dismiss()
{
    // Keeps FLAG_ENABLED, unlike revoke, so show is enough to undo it. The bits are the same as in
    // hide, but the two are separate virtual operations.
    clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    return true;
}

bool Serializable::setSensitive()
{
    setFlags(FLAG_SENSITIVE);
    return true;
}

bool Serializable::setInsensitive()
{
    clearFlags(FLAG_SENSITIVE);
    return true;
}

bool Serializable::enable()
{
    setFlags(FLAG_ENABLED);
    return true;
}

bool Serializable::disable()
{
    clearFlags(FLAG_ENABLED);
    return true;
}

bool Serializable::show()
{
    // Also turns mouse response on, so hiding and showing an object cancels an earlier
    // setInsensitive.
    setFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    return true;
}

bool Serializable::hide()
{
    clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    return true;
}

bool Serializable::acceptItem(Serializable* /*item*/)
{
    return false;
}

bool Serializable::isDragged() const
{
    return dragged_;
}

bool Serializable::setDragged(bool dragged)
{
    dragged_ = dragged;
    return dragged_;
}

std::string Serializable::getXmlAttributes() const
{
    std::string out;
    // The type comes from the virtual getter, so an override decides what is written, while the
    // fields below are read directly. Flags are written in decimal, the base in which the "flags"
    // property reads them.
    appendAttribute(out, "type", std::to_string(getType()));
    appendAttribute(out, "flags", std::to_string(flags_));
    appendAttribute(out, "uid", uid_);
    appendAttribute(out, "name", name_);
    appendAttribute(out, "status", std::to_string(status_));
    for (const auto& [event, sound] : sounds_) {
        // Written as "event:sound", the form the "sound" property takes. A binding whose event has
        // no name is left out.
        const std::string eventName = objectEventName(event);
        if (!eventName.empty())
            appendAttribute(out, "sound", eventName + ":" + sound);
    }
    return out;
}

void Serializable::setParams(const ParamList& params)
{
    // When a name occurs twice, both values are applied in turn, so for simple values the last one
    // wins.
    for (const auto& [name, value] : params)
        setParam(name, value);
}

bool Serializable::hasChild(const std::string& /*name*/) const
{
    return false;
}

bool Serializable::clearChildren()
{
    return true;
}

std::string Serializable::getHintText() const
{
    return {};
}

void Serializable::setHintText(const std::string& /*text*/) {}

std::string Serializable::getHintEffect() const
{
    return {};
}

void Serializable::setHintEffect(const std::string& /*effect*/) {}

std::string Serializable::getCursorAnimation() const
{
    return {};
}

void Serializable::setCursorAnimation(const std::string& /*animation*/) {}

bool Serializable::isHintable(int /*level*/) const
{
    return false;
}

bool Serializable::hint(int level)
{
    printOnConsole(name_ + " (" + std::to_string(type_) + ") is hinted with level " + std::to_string(level));
    return true;
}

void Serializable::collectHintables(HintableMap& hintables)
{
    // Only levels that already have an entry in the map are asked for, so the caller must put in
    // the levels it wants; an empty map collects nothing. The lists hold plain pointers and do not
    // keep the objects alive.
    for (auto& [level, objects] : hintables) {
        if (isHintable(level))
            objects.push_back(this);
    }
}

std::string Serializable::getTypeName() const
{
    return objectTypeName(getType());
}

void Serializable::sleep() {}

void Serializable::wakeUp() {}

float Serializable::getValue() const
{
    return 0.0f;
}

std::string Serializable::getText() const
{
    return {};
}

Serializable* Serializable::getFocused()
{
    return nullptr;
}

void Serializable::adjustDragRect(int& /*x*/, int& /*y*/, int& /*w*/, int& /*h*/) {}

bool Serializable::acceptsDrop() const
{
    return false;
}

Vector2d Serializable::constrainDrag(const Vector2d& point) const
{
    return point;
}

bool Serializable::skip()
{
    return false;
}

bool Serializable::solve()
{
    return false;
}

bool Serializable::updateOffset()
{
    return true;
}

void Serializable::setMoveOffset(bool /*moveOffset*/) {}

void Serializable::setMaxOffsetX(float /*factor*/) {}

void Serializable::setMaxOffsetY(float /*factor*/) {}

bool Serializable::fadeIn(int ms)
{
    // Starting a fade replaces one in progress, because timer, total and direction are all
    // overwritten. With 0 ms the next update finishes it.
    changeVisibleStateTimer_ = ms;
    changeVisibleStateTotalTime_ = ms;
    changeVisibleStateModificator_ = 1;
    // The object is visible and answers the mouse from the start of the fade; update calls show
    // once more when the time is up.
    show();
    return true;
}

bool Serializable::fadeOut(int ms)
{
    // The flags stay as they are until update calls hide, so an object that is fading out can
    // still be visible and answer the mouse.
    changeVisibleStateTimer_ = ms;
    changeVisibleStateTotalTime_ = ms;
    changeVisibleStateModificator_ = -1;
    return true;
}

bool Serializable::applyCommand(int command)
{
    // Each case calls a virtual operation and passes on its result, so a derived class changes a
    // command by overriding the operation.
    switch (command) {
    case 1: return invoke();
    case 2: return revoke();
    case 3: return dismiss();
    case 4: return lock();
    case 5: return unlock();
    case 6: return start();
    case 7: return stop();
    case 8: return pause();
    case 9: return reset();
    case 10: return show();
    case 11: return hide();
    case 12: return enable();
    case 13: return disable();
    default: return true;
    }
}

template <class Archive>
void Serializable::serialize(Archive& ar, const unsigned int /*version*/)
{
    // Reading and writing share this one list, so the order and names of the fields are part of
    // the stored format. Moving, renaming or removing one makes existing archives unreadable
    // unless the class version is raised and handled here.
    ar & BOOST_SERIALIZATION_NVP(name_);
    ar & BOOST_SERIALIZATION_NVP(flags_);
    ar & BOOST_SERIALIZATION_NVP(type_);
    ar & BOOST_SERIALIZATION_NVP(owner_);
    ar & BOOST_SERIALIZATION_NVP(hintBrightness_);
    ar & BOOST_SERIALIZATION_NVP(fps_);
    ar & BOOST_SERIALIZATION_NVP(status_);
    // Stores the stepper itself, not the box around it. The name is given by hand because the
    // macro would build it from the expression "*stepper_", which is not a valid XML element name.
    ar & boost::serialization::make_nvp("stepper_", *stepper_);
    ar & BOOST_SERIALIZATION_NVP(dragged_);
    ar & BOOST_SERIALIZATION_NVP(uid_);
    ar & BOOST_SERIALIZATION_NVP(sounds_);
    ar & BOOST_SERIALIZATION_NVP(cbVector_);
    ar & BOOST_SERIALIZATION_NVP(destroy_);
    ar & BOOST_SERIALIZATION_NVP(changeVisibleStateModificator_);
    ar & BOOST_SERIALIZATION_NVP(changeVisibleStateTimer_);
    ar & BOOST_SERIALIZATION_NVP(changeVisibleStateTotalTime_);
    ar & BOOST_SERIALIZATION_NVP(isEnableOnLowPerformance_);
}

} // namespace vantor

// The body of the serialize template is visible only in this file, so the versions other files
// link against have to be instantiated here.
VANTOR_INSTANTIATE_SERIALIZE(vantor::Serializable)
