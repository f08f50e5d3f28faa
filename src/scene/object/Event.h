#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

namespace vantor {

// What happened to an object. Content (rules, sound bindings, archives) stores the number, so
// no enumerator's value may ever change. The kinds 1 to 18 also have words that scene
// descriptions use (sound bindings, default sound names); every other kind is matched by number
// only, and any 32-bit value is a valid kind: a number read from data becomes one with
// static_cast<ObjectEvent>(n). Every kind the engine posts or matches is named here. Unrelated
// senders share some numbers: each sender's name for such a number is an alias standing right
// after the first name, with what it posts it for. Every name has one row, in this order, in
// the table behind objectEventTable.
enum class ObjectEvent : std::int32_t {
    None = 0,
    LDownDefault = 1, // also a timer firing; a journal page added (source the page)
    WordTyped = LDownDefault, // a word grid: a word typed in
    BeforeOpen = 2, // also a journal page removed (source the page)
    BeforeClose = 3, // also a pop-up message starts appearing
    WidgetAppearing = BeforeClose, // a widget starts appearing
    Opening = BeforeClose, // a door or a container part starts opening
    Opened = 4, // also a pop-up message starts fading out
    WidgetDisappearing = Opened, // a widget starts disappearing
    Closing = Opened, // a door or a container part starts closing
    Closed = 5,
    KeyAccepted = Closed, // a key pad: a key pressed and taken
    LDownClosed = 6,
    WidgetChecked = LDownClosed, // a check box ticked
    GroupChecked = LDownClosed, // a puzzle group: its first part clicked
    PartMoving = LDownClosed, // a lock puzzle's part starts moving
    ElementDone = LDownClosed, // a collector puzzle's element filled
    LDownOpened = 7, // a left click on an object
    WidgetClicked = LDownOpened, // a button clicked
    LifeLost = LDownOpened, // a word grid: a life lost
    PickUp = 8,
    WidgetHidden = PickUp, // a widget fully hidden
    FullyClosed = PickUp, // a door, a container part or a whole container has closed
    PickReturn = 9,
    PickInv = 10, // an item used on a target (destination the target)
    Pressed = 11,
    NoRuleForItem = Pressed, // a put target: an item used on it that no rule takes
    Unpressed = 12,
    Done = 13, // also a close-up's items all taken, a put target filled, a lock puzzle locked
    Invoke = 14,
    Revoke = 15,
    PartEnteredZone = Revoke, // a lock puzzle's part entered its zone
    TypingStarted = Revoke, // a word grid: typing started
    Lock = 16,
    WidgetPointerLeft = Lock, // the pointer left a widget
    PartLeftZone = Lock, // a lock puzzle's part left its zone
    TypingStopped = Lock, // a word grid: typing stopped
    Unlock = 17,
    EnterPressed = Unlock, // a key pad's "$enter" key pressed
    ContentChange = 18,
    WrongCode = 19, // a key pad's entry was wrong, empty or of the wrong length
    FrameChanged = 20, // type modifier the new frame
    LevelLoaded = 21, // from "__system", once a snapshot has been read
    MisclickPenaltyOver = 22, // from "__ui": a penalty's window has passed
    MisclickPenalty = 23, // from "__ui": too many misclicks in a row
    HintShown = 24,
    PointerEntered = 25, // the pointer entered a put target
    PointerLeft = 26, // the pointer left a put target
    NothingToHint = 27,
    MovedToInventory = 29,
    ClickOnNothing = 30, // from the top scene
    KeyPlaced = 31, // a key put in a door's lock; a part placed on a put target, posted with type
                   // modifier 0 and again with the count of parts placed so far
    SliderReleased = 33, // a scroll bar's handle let go
    PanelLocked = 34, // a key pad locked by script
    DoorLocked = PanelLocked, // a door locked
    IndicatorFull = 35,
    IndicatorResetStarted = 36,
    FullyOpen = 37, // a door or a container part has opened; a container all of whose parts are open
    WidgetShown = FullyOpen, // a widget fully shown
    WidgetPointerEntered = 38, // the pointer entered a widget
    PageNumber = 39, // the journal's current page, counted from 1
    FirstPage = 40,
    LastPage = 41,
    PageCount = 42,
    PhraseShown = 44, // a dialog row's start rule
    ResetKeyPressed = 46, // a key pad's "$reset" key pressed
    OutOfLives = 47, // a word grid's last life lost
    OutOfAttempts = OutOfLives, // a lock puzzle's last attempt used
    DragCancelled = OutOfLives, // a dragged item let go with the right button
    ControllerReleased = OutOfLives, // a puzzle controller let go with the right button
    GroupsExchanged = 48, // a shift puzzle: two groups swapped (each group posts it)
    HorizontalScrolled = 49, // value the new position, 0 to 1
    VerticalScrolled = 50,
    ScrollAtRight = 51,
    ScrollAtBottom = 52, // also a roster's last profile shown
    ScrollAtLeft = 53,
    ScrollAtTop = 54, // also a roster scrolled to its top
    RampUpDone = 55,
    RampDownDone = 56,
    PathDone = 57,
    WaypointReached = 58, // type modifier the waypoint, counted from 1
    PathStarted = 59, // a path motion set off
    LockedDoorClicked = 60, // a click on a locked door
    WidgetUnchecked = 61, // a check box cleared
    GroupUnchecked = WidgetUnchecked, // a puzzle group or a shift puzzle's group let go unsolved
    StepFellBack = WidgetUnchecked, // a sequence puzzle's step undone
    PartAtRest = WidgetUnchecked, // a lock puzzle's part came to rest
    ElementUndone = WidgetUnchecked, // a collector puzzle's element no longer done
    PanelUnlocked = 62, // a key pad's code found, or the pad unlocked by script or skip
    DoorUnlocked = PanelUnlocked, // a door unlocked
    CustomRule = 63, // from "__game", type modifier the rule's position, counted from 1
    ValueChanged = 64, // a scroll bar's new value; a roster's newly selected profile
    EffectsVolume = 65, // 65 to 82 from "__system", value the option's new setting
    MusicVolume = 66,
    GameSolved = 69, // 69 to 72 from "__game": "$solve" and "$skip" ran
    GameSkipped = 70,
    NothingSolved = 71,
    NothingSkipped = 72,
    DrawnCursor = 73,
    LowPerformance = 74,
    FullScreen = 75,
    PageAdded = 76,
    PageRemoved = 77,
    DifficultyEasy = 78, // 78 + the difficulty's index; value "true" for the one applied
    DifficultyMedium = 79,
    DifficultyHard = 80,
    DifficultyNightmare = 81,
    DifficultyImpossible = 82,
};

// One name of a kind: its enumerator's name and, for the kinds scene descriptions name, the word
// printed for it and a second word that also reads as it ("" when there is none). Only a
// number's first name carries words; its aliases carry none.
struct ObjectEventName {
    ObjectEvent kind;
    std::string_view identifier;
    std::string_view word;
    std::string_view alsoReads;
};

// Every name, None first, in rising order of number; the names of one number stand together,
// its first name before its aliases.
std::span<const ObjectEventName> objectEventTable();

// The kind named by a scene description's word (case-sensitive); None for any other word.
// Kind 5 reads from both "close" and "closed", so a name that objectEventName printed
// always reads back.
ObjectEvent parseObjectEvent(std::string_view name);

// The name of a kind, "" for None and every kind without a name.
std::string objectEventName(ObjectEvent type);

// The "OT_" name of an object type; "UNKNOW TYPE" for 2 and every value outside 0 to 58.
std::string objectTypeName(std::int32_t type);

// The text shown for an event kind in traces and rule listings: always empty.
std::string eventTypeText(ObjectEvent type, std::int32_t typeMod);

// The number behind a non-numeric prefix, brackets ignored: "[item12]" gives 12, "x-5"
// gives 5 (a minus sign belongs to the prefix), "12" and "abc" give 0. A number too large
// for an int gives INT_MAX.
std::int32_t parseTrailingNumber(std::string_view text);

// Turning a method or event text into an event kind is not supported for any text: this
// writes "CRITICAL ERROR: unsupported method!" to standard output and ends the process with
// exit code 42.
[[noreturn]] ObjectEvent unsupportedMethod(std::string_view method);

class Event;

// The event bus sits above the objects: it installs the function every posted event goes to
// when the program starts. Without one (a program without the bus) an event goes nowhere.
using EventPoster = bool (*)(Event event);
// True, so that a static initialiser can install it.
bool installEventPoster(EventPoster poster);
// Hands the event to the bus; what the bus answers, false without a bus.
bool postObjectEvent(Event event);

// One message on the event bus: an object (or an engine name such as "__system") reports
// an event of some kind, optionally aimed at a destination object, within a module (scene).
class Event {
public:
    // An empty event, as the archive reader starts it; takes no serial number.
    Event() = default;
    // An empty module is replaced by the current module's name. Each event built this way
    // takes the next serial number of the process.
    Event(std::string source, ObjectEvent type, std::int32_t typeMod, std::string dst, std::string module,
          std::string value);

    // Equal events describe the same happening; value and serial number do not count.
    bool operator==(const Event& other) const;

    // Prints the event's trace line on the console; always true.
    bool log() const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar & BOOST_SERIALIZATION_NVP(source_);
        ar & BOOST_SERIALIZATION_NVP(type_);
        ar & BOOST_SERIALIZATION_NVP(typeMod_);
        ar & BOOST_SERIALIZATION_NVP(dst_);
        ar & BOOST_SERIALIZATION_NVP(module_);
        ar & BOOST_SERIALIZATION_NVP(value_);
        ar & BOOST_SERIALIZATION_NVP(id_);
    }

    std::string source_;
    ObjectEvent type_ = ObjectEvent::None;
    std::int32_t typeMod_ = 0;
    std::string dst_;
    std::string module_;
    std::string value_;
    std::uint64_t id_ = 0; // serial number, unique among the events built in one run
};

// A binding of an object's event to what a target does with it. Bindings only arrive
// from snapshots: building one from texts ends the process (unsupportedMethod).
class ObjEvCb {
public:
    ObjEvCb() = default;
    ObjEvCb(std::string object, std::string method, std::string target);

    // The value of a target word ("val" 1 ... "set" 13); 0 for any other word.
    static std::int32_t targetFromWord(std::string_view word);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar & BOOST_SERIALIZATION_NVP(object_);
        ar & BOOST_SERIALIZATION_NVP(type_);
        ar & BOOST_SERIALIZATION_NVP(typeMod_);
        ar & BOOST_SERIALIZATION_NVP(target_);
    }

    std::string object_;
    ObjectEvent type_ = ObjectEvent::None;
    std::int32_t typeMod_ = 0;
    std::int32_t target_ = 0;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Event, 0)
BOOST_CLASS_VERSION(vantor::ObjEvCb, 0)
