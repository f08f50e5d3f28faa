/*
 * Builds scene events, hands them to one installed poster, and translates between the words of
 * scene descriptions and the numbers behind them. An event gets its id on construction, and the
 * current level name as its module when none was given; postObjectEvent then passes it on, or
 * returns false while there is no poster. Two pieces of state last for the whole process: the id
 * counter and the poster pointer. The look-ups rest on constant tables whose order matters, since
 * event kinds must not fall and object types and targets are numbered by position.
 */
#include "scene/object/Event.h"

#include <array>
#include <climits>
#include <iostream>
#include <utility>

#include "platform/win32/Process.h"
#include "scene/base/LevelName.h"
#include "scene/base/Logger.h"

namespace vantor {

namespace {

// Serial number of the next event built. Starts at 0 with the process; neither persisted
// nor reset by a level load, so ids stay unique within one run.
std::uint64_t nextEventId = 0;

// Constant-initialised, so a poster installed during static initialisation finds it ready.
EventPoster eventPoster = nullptr;

// Scene descriptions write kind 5 "close"; the engine prints it "closed", and both read back.
constexpr ObjectEventName EVENT_TABLE[] = {
    {ObjectEvent::None, "None", "", ""},
    {ObjectEvent::LDownDefault, "LDownDefault", "ldown_default", ""},
    {ObjectEvent::WordTyped, "WordTyped", "", ""},
    {ObjectEvent::BeforeOpen, "BeforeOpen", "before_open", ""},
    {ObjectEvent::BeforeClose, "BeforeClose", "before_close", ""},
    {ObjectEvent::WidgetAppearing, "WidgetAppearing", "", ""},
    {ObjectEvent::Opening, "Opening", "", ""},
    {ObjectEvent::Opened, "Opened", "opened", ""},
    {ObjectEvent::WidgetDisappearing, "WidgetDisappearing", "", ""},
    {ObjectEvent::Closing, "Closing", "", ""},
    {ObjectEvent::Closed, "Closed", "closed", "close"},
    {ObjectEvent::KeyAccepted, "KeyAccepted", "", ""},
    {ObjectEvent::LDownClosed, "LDownClosed", "ldown_closed", ""},
    {ObjectEvent::WidgetChecked, "WidgetChecked", "", ""},
    {ObjectEvent::GroupChecked, "GroupChecked", "", ""},
    {ObjectEvent::PartMoving, "PartMoving", "", ""},
    {ObjectEvent::ElementDone, "ElementDone", "", ""},
    {ObjectEvent::LDownOpened, "LDownOpened", "ldown_opened", ""},
    {ObjectEvent::WidgetClicked, "WidgetClicked", "", ""},
    {ObjectEvent::LifeLost, "LifeLost", "", ""},
    {ObjectEvent::PickUp, "PickUp", "pick_up", ""},
    {ObjectEvent::WidgetHidden, "WidgetHidden", "", ""},
    {ObjectEvent::FullyClosed, "FullyClosed", "", ""},
    {ObjectEvent::PickReturn, "PickReturn", "pick_return", ""},
    {ObjectEvent::PickInv, "PickInv", "pick_inv", ""},
    {ObjectEvent::Pressed, "Pressed", "pressed", ""},
    {ObjectEvent::NoRuleForItem, "NoRuleForItem", "", ""},
    {ObjectEvent::Unpressed, "Unpressed", "unpressed", ""},
    {ObjectEvent::Done, "Done", "done", ""},
    {ObjectEvent::Invoke, "Invoke", "invoke", ""},
    {ObjectEvent::Revoke, "Revoke", "revoke", ""},
    {ObjectEvent::PartEnteredZone, "PartEnteredZone", "", ""},
    {ObjectEvent::TypingStarted, "TypingStarted", "", ""},
    {ObjectEvent::Lock, "Lock", "lock", ""},
    {ObjectEvent::WidgetPointerLeft, "WidgetPointerLeft", "", ""},
    {ObjectEvent::PartLeftZone, "PartLeftZone", "", ""},
    {ObjectEvent::TypingStopped, "TypingStopped", "", ""},
    {ObjectEvent::Unlock, "Unlock", "unlock", ""},
    {ObjectEvent::EnterPressed, "EnterPressed", "", ""},
    {ObjectEvent::ContentChange, "ContentChange", "content_change", ""},
    {ObjectEvent::WrongCode, "WrongCode", "", ""},
    {ObjectEvent::FrameChanged, "FrameChanged", "", ""},
    {ObjectEvent::LevelLoaded, "LevelLoaded", "", ""},
    {ObjectEvent::MisclickPenaltyOver, "MisclickPenaltyOver", "", ""},
    {ObjectEvent::MisclickPenalty, "MisclickPenalty", "", ""},
    {ObjectEvent::HintShown, "HintShown", "", ""},
    {ObjectEvent::PointerEntered, "PointerEntered", "", ""},
    {ObjectEvent::PointerLeft, "PointerLeft", "", ""},
    {ObjectEvent::NothingToHint, "NothingToHint", "", ""},
    {ObjectEvent::MovedToInventory, "MovedToInventory", "", ""},
    {ObjectEvent::ClickOnNothing, "ClickOnNothing", "", ""},
    {ObjectEvent::KeyPlaced, "KeyPlaced", "", ""},
    {ObjectEvent::SliderReleased, "SliderReleased", "", ""},
    {ObjectEvent::PanelLocked, "PanelLocked", "", ""},
    {ObjectEvent::DoorLocked, "DoorLocked", "", ""},
    {ObjectEvent::IndicatorFull, "IndicatorFull", "", ""},
    {ObjectEvent::IndicatorResetStarted, "IndicatorResetStarted", "", ""},
    {ObjectEvent::FullyOpen, "FullyOpen", "", ""},
    {ObjectEvent::WidgetShown, "WidgetShown", "", ""},
    {ObjectEvent::WidgetPointerEntered, "WidgetPointerEntered", "", ""},
    {ObjectEvent::PageNumber, "PageNumber", "", ""},
    {ObjectEvent::FirstPage, "FirstPage", "", ""},
    {ObjectEvent::LastPage, "LastPage", "", ""},
    {ObjectEvent::PageCount, "PageCount", "", ""},
    {ObjectEvent::PhraseShown, "PhraseShown", "", ""},
    {ObjectEvent::ResetKeyPressed, "ResetKeyPressed", "", ""},
    {ObjectEvent::OutOfLives, "OutOfLives", "", ""},
    {ObjectEvent::OutOfAttempts, "OutOfAttempts", "", ""},
    {ObjectEvent::DragCancelled, "DragCancelled", "", ""},
    {ObjectEvent::ControllerReleased, "ControllerReleased", "", ""},
    {ObjectEvent::GroupsExchanged, "GroupsExchanged", "", ""},
    {ObjectEvent::HorizontalScrolled, "HorizontalScrolled", "", ""},
    {ObjectEvent::VerticalScrolled, "VerticalScrolled", "", ""},
    {ObjectEvent::ScrollAtRight, "ScrollAtRight", "", ""},
    {ObjectEvent::ScrollAtBottom, "ScrollAtBottom", "", ""},
    {ObjectEvent::ScrollAtLeft, "ScrollAtLeft", "", ""},
    {ObjectEvent::ScrollAtTop, "ScrollAtTop", "", ""},
    {ObjectEvent::RampUpDone, "RampUpDone", "", ""},
    {ObjectEvent::RampDownDone, "RampDownDone", "", ""},
    {ObjectEvent::PathDone, "PathDone", "", ""},
    {ObjectEvent::WaypointReached, "WaypointReached", "", ""},
    {ObjectEvent::PathStarted, "PathStarted", "", ""},
    {ObjectEvent::LockedDoorClicked, "LockedDoorClicked", "", ""},
    {ObjectEvent::WidgetUnchecked, "WidgetUnchecked", "", ""},
    {ObjectEvent::GroupUnchecked, "GroupUnchecked", "", ""},
    {ObjectEvent::StepFellBack, "StepFellBack", "", ""},
    {ObjectEvent::PartAtRest, "PartAtRest", "", ""},
    {ObjectEvent::ElementUndone, "ElementUndone", "", ""},
    {ObjectEvent::PanelUnlocked, "PanelUnlocked", "", ""},
    {ObjectEvent::DoorUnlocked, "DoorUnlocked", "", ""},
    {ObjectEvent::CustomRule, "CustomRule", "", ""},
    {ObjectEvent::ValueChanged, "ValueChanged", "", ""},
    {ObjectEvent::EffectsVolume, "EffectsVolume", "", ""},
    {ObjectEvent::MusicVolume, "MusicVolume", "", ""},
    {ObjectEvent::GameSolved, "GameSolved", "", ""},
    {ObjectEvent::GameSkipped, "GameSkipped", "", ""},
    {ObjectEvent::NothingSolved, "NothingSolved", "", ""},
    {ObjectEvent::NothingSkipped, "NothingSkipped", "", ""},
    {ObjectEvent::DrawnCursor, "DrawnCursor", "", ""},
    {ObjectEvent::LowPerformance, "LowPerformance", "", ""},
    {ObjectEvent::FullScreen, "FullScreen", "", ""},
    {ObjectEvent::PageAdded, "PageAdded", "", ""},
    {ObjectEvent::PageRemoved, "PageRemoved", "", ""},
    {ObjectEvent::DifficultyEasy, "DifficultyEasy", "", ""},
    {ObjectEvent::DifficultyMedium, "DifficultyMedium", "", ""},
    {ObjectEvent::DifficultyHard, "DifficultyHard", "", ""},
    {ObjectEvent::DifficultyNightmare, "DifficultyNightmare", "", ""},
    {ObjectEvent::DifficultyImpossible, "DifficultyImpossible", "", ""},
};

// Numbers never fall through the table, so the names of one number stand together and the
// first of them, the one with the words, is the one a look-up finds.
constexpr bool neverFalls(std::span<const ObjectEventName> table)
{
    // Compares each row with the one before it, so equal neighbours pass and a table of one row or
    // none is in order. Kinds 3, 5, 5, 8 pass; 3, 8, 5 do not.
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i - 1].kind > table[i].kind)
            return false;
    }
    return true;
}
// Evaluated at compile time, so a row added in the wrong place stops the build. objectEventName
// depends on this order whenever two rows share a kind.
static_assert(neverFalls(EVENT_TABLE), "event kinds must not fall through the table");

// Indexed by object type; 2 has no name.
constexpr std::array<std::string_view, 59> OBJECT_TYPE_NAMES = {
    "OT_UNDEFINED",
    "OT_STATIC",
    "",
    "OT_ANIMATION",
    "OT_BUTTON",
    "OT_COLLECT",
    "OT_COLLECTOBJECT",
    "OT_COLLECTGROUP",
    "OT_COLLECTSLOT",
    "OT_CONTAINER",
    "OT_CONTAINEROBJECT",
    "OT_CURSOR",
    "OT_DIALOG",
    "OT_DIALOGELEMENT",
    "OT_DIALOGEMOTION",
    "OT_DIALOGPERSON",
    "OT_DOOROBJECT",
    "OT_FRAMEOVERLAY",
    "OT_LOCKPANEL",
    "OT_LOCKPANELBUTTON",
    "OT_PUTOBJECT",
    "OT_PUTSLOT",
    "OT_SCENE",
    "OT_ZOOM",
    "OT_MENU",
    "OT_WALKOBJECT",
    "OT_EFFECT",
    "OT_PUZZLEMOZAIC",
    "OT_PUZZLEMOZAICTILE",
    "OT_PUZZLEGROUPS",
    "OT_PUZZLEGROUP",
    "OT_PUZZLELOCK",
    "OT_PUZZLEBAC",
    "OT_PUZZLELOCKELEMENT",
    "OT_PUZZLECONTROLLER",
    "OT_PUZZLECOLLECTORELEMENT",
    "OT_PUZZLECOLLECTOR",
    "OT_PUZZLECIRCLES",
    "OT_PUZZLEPHYSICMAZE",
    "OT_PUZZLESEQUENCE",
    "OT_PUZZLESHIFT",
    "OT_PUZZLESHIFTGROUP",
    "OT_LOCKCODE",
    "OT_SCROLLBAR",
    "OT_INDICATOR",
    "OT_ROSTER",
    "OT_EDITBOX",
    "OT_HIDDEN",
    "OT_CHECKBOX",
    "OT_PLAYER",
    "OT_POPUPMESSAGE",
    "OT_TIMER",
    "OT_B2D_WORLD",
    "OT_PHYSICALCLOTH",
    "OT_PHYSICALCLOTHTILE",
    "OT_PHYSICALFIXED",
    "OT_PHYSICALWIND",
    "OT_JOURNAL",
    "OT_ANY",
};

constexpr std::string_view UNKNOWN_TYPE_NAME = "UNKNOW TYPE";

// Indexed by target value - 1.
constexpr std::array<std::string_view, 13> TARGET_WORDS = {
    "val", "reset", "on", "off", "min", "max", "hide_bool", "hide_bool_inv",
    "disable_bool", "disable_bool_inv", "val_vscroll", "val_hscroll", "set",
};

// A plain range test that does not depend on the locale. Unlike std::isdigit it accepts negative
// char values, as bytes of non-ASCII text can be, and it can run at compile time.
constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool installEventPoster(EventPoster poster)
{
    // There is one slot: a second call replaces the earlier poster, and null removes it. The
    // constant true lets the call initialise a namespace-scope variable, so that a poster can be
    // in place before main runs.
    eventPoster = poster;
    return true;
}

bool postObjectEvent(Event event)
{
    // The null test comes first, so nothing is called without a poster and the result is then
    // false. Otherwise the poster's own answer is returned. The event arrives by value and is
    // moved on, which saves a further copy of its strings.
    return eventPoster != nullptr && eventPoster(std::move(event));
}

// The span views a constant array with static storage, so it stays valid for the whole run and the
// caller owns nothing. Rows come in rising order of kind.
std::span<const ObjectEventName> objectEventTable()
{
    return EVENT_TABLE;
}

ObjectEvent parseObjectEvent(std::string_view name)
{
    // Many rows hold an empty word or an empty second spelling, and an empty name would match the
    // first of them. Answering here keeps the result independent of which row stands first.
    if (name.empty())
        return ObjectEvent::None;
    for (const ObjectEventName& row : EVENT_TABLE) {
        // Both spellings are compared, and case counts: "closed" and "close" give Closed, while
        // "Closed", the text of the second column, matches nothing.
        if (name == row.word || name == row.alsoReads)
            return row.kind;
    }
    // Unknown text gets the same answer as empty text, so a caller that must tell a misspelt word
    // from a missing one has to test for empty itself.
    return ObjectEvent::None;
}

// Goes the other way from parseObjectEvent, but not for every kind. It returns the main word and
// never the second spelling, so "close" read from a scene comes back as "closed". An empty result
// means either a kind without a word, such as Opening, or one that is not in the table.
std::string objectEventName(ObjectEvent type)
{
    for (const ObjectEventName& row : EVENT_TABLE) {
        if (row.kind == type)
            return std::string(row.word);
    }
    return {};
}

std::string objectTypeName(std::int32_t type)
{
    // Both ends are tested while the number is still signed, because a negative one would turn
    // into a huge index in the cast below. 26 gives "OT_EFFECT"; -1 and 59 lie outside the 59
    // entries.
    if (type < 0 || type >= static_cast<std::int32_t>(OBJECT_TYPE_NAMES.size()))
        return std::string(UNKNOWN_TYPE_NAME);
    const std::string_view name = OBJECT_TYPE_NAMES[static_cast<std::size_t>(type)];
    // Type 2 lies within the table but has an empty entry, so it gets the same text as a number
    // out of range.
    return std::string(name.empty() ? UNKNOWN_TYPE_NAME : name);
}

std::string eventTypeText(ObjectEvent /*type*/, std::int32_t /*typeMod*/)
{
    return {};
}

// Returns the first run of digits that stands behind a prefix. "slot12" and "slot[12]" both give
// 12, "x-5" gives 5 because the sign is part of the prefix, and "a12b3" gives 12 because the b
// ends the run.
std::int32_t parseTrailingNumber(std::string_view text)
{
    // Brackets are dropped wherever they stand, as if removed before reading. The prefix
    // is every character before the first digit, so it has no length limit and a sign in
    // front of the digits belongs to it.
    bool hasPrefix = false;
    std::size_t i = 0;
    for (; i < text.size() && !isDigit(text[i]); ++i) {
        if (text[i] != '[' && text[i] != ']')
            hasPrefix = true;
    }
    // Digits alone are not enough: "12" and "[12]" have no prefix and give 0, as does "slot",
    // which has no digits. "slot0" gives 0 too, so the result does not show whether a number was
    // found.
    if (!hasPrefix || i == text.size())
        return 0;

    std::int32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets do not end the number either: "a1[2]3" gives 123.
        if (c == '[' || c == ']')
            continue;
        if (!isDigit(c))
            break;
        const int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. With value 214748364, a
        // digit of 7 still fits and gives exactly 2147483647, while for 8 the limit drops to
        // 214748363 and INT_MAX is returned. Digits after that point are not looked at.
        if (value > (INT_MAX - digit) / 10)
            return INT_MAX;
        value = value * 10 + digit;
    }
    return value;
}

ObjectEvent unsupportedMethod(std::string_view /*method*/)
{
    // std::endl flushes the message before the process is ended, so it does not depend on any
    // clean-up at exit. The function has no return statement and relies on exitProcess not coming
    // back.
    std::cout << "CRITICAL ERROR: unsupported method!" << std::endl;
    platform::exitProcess(42);
}

Event::Event(std::string source, ObjectEvent type, std::int32_t typeMod, std::string dst, std::string module,
             std::string value)
    : source_(std::move(source)),
      type_(type),
      typeMod_(typeMod),
      dst_(std::move(dst)),
      module_(std::move(module)),
      value_(std::move(value))
{
    // The member is tested, not the parameter, which has already been moved from. Filling in the
    // level here ties the event to the level current when it was built, not the one current when
    // it is handled.
    if (module_.empty())
        module_ = getLevelName();
    // The first event gets 0. An id is used up by construction, whether or not the event is ever
    // posted, so the ids a poster sees can have gaps.
    id_ = nextEventId++;
}

// Leaves out id_ and value_: two events built at different times are equal when they say the same
// thing about the same objects, even if one carries the value "3" and the other "7". The two
// numbers are compared before the strings, which cost more.
bool Event::operator==(const Event& other) const
{
    return type_ == other.type_ && typeMod_ == other.typeMod_ && source_ == other.source_ && dst_ == other.dst_
        && module_ == other.module_;
}

bool Event::log() const
{
    std::string line = "EVENT: (" + std::to_string(id_) + ") \"" + source_ + "\" sends  \""
        + eventTypeText(type_, 0) + "\"";
    // Holds pointers to the members, so no string is copied. The order of the rows is the order in
    // which the parts are printed.
    const std::pair<std::string_view, const std::string*> optionalParts[] = {
        {", dst: ", &dst_},
        {", module: ", &module_},
        {", value: ", &value_},
    };
    for (const auto& [label, field] : optionalParts) {
        // An empty field is dropped together with its label. The module usually appears, since the
        // constructor replaces an empty one with the level name.
        if (!field->empty())
            line.append(label).append("\"").append(*field).append("\"");
    }
    printOnConsole(line);
    return true;
}

ObjEvCb::ObjEvCb(std::string object, std::string method, std::string target)
    : object_(std::move(object)),
      type_(unsupportedMethod(method)),
      typeMod_(0),
      target_(targetFromWord(target))
{
}

// The number is the word's place in TARGET_WORDS counted from 1: "val" gives 1 and "set" gives 13.
// Inserting a word anywhere but at the end would renumber those after it. The match is exact,
// including case.
std::int32_t ObjEvCb::targetFromWord(std::string_view word)
{
    for (std::size_t i = 0; i < TARGET_WORDS.size(); ++i) {
        if (TARGET_WORDS[i] == word)
            return static_cast<std::int32_t>(i + 1);
    }
    // 0 is free to mean an unknown or empty word, because the numbering of the table starts at 1.
    return 0;
}

} // namespace vantor
