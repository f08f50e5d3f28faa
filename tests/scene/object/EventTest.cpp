/*
 * Pins down the numbers and words of object events, what makes two events equal, how events are
 * numbered, traced and archived, and how the small text readers used beside them treat odd input.
 * Many tests run a table of cases under a SCOPED_TRACE, so that a failure names its case. The
 * event counter, the remembered level name and the console lines outlive a single test, so the
 * tests compare neighbouring values, set the name first or count lines before and after. Two tests
 * let a child process exit on purpose and judge it by its exit status.
 */
#include "scene/object/Event.h"

#include <gtest/gtest.h>

#include <boost/archive/xml_oarchive.hpp>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "scene/base/LevelName.h"
#include "scene/logic/Console.h"
#include "support/ArchiveRoundTrip.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// Takes the kind as a plain int so that a case can pass a bare number. Each call goes through the
// full constructor, so it uses up one event number, and an empty module is replaced by the
// remembered level name.
Event makeEvent(std::string source, int type, int typeMod, std::string dst, std::string module, std::string value)
{
    return Event(std::move(source), static_cast<ObjectEvent>(type), typeMod, std::move(dst), std::move(module),
                 std::move(value));
}

TEST(ObjectEventNames, EveryNamedKindReadsBackFromItsPrintedName)
{
    // The numbers are written out instead of being taken from the enum, so a renumbered enumerator
    // fails here even if the printing and the reading still agree with each other.
    const struct {
        const char* name;
        int kind;
    } cases[] = {
        {"ldown_default", 1}, {"before_open", 2}, {"before_close", 3},
        {"opened", 4}, {"closed", 5}, {"ldown_closed", 6},
        {"ldown_opened", 7}, {"pick_up", 8}, {"pick_return", 9},
        {"pick_inv", 10}, {"pressed", 11}, {"unpressed", 12},
        {"done", 13}, {"invoke", 14}, {"revoke", 15},
        {"lock", 16}, {"unlock", 17}, {"content_change", 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(objectEventName(static_cast<ObjectEvent>(c.kind)), c.name);
        EXPECT_EQ(static_cast<int>(parseObjectEvent(c.name)), c.kind);
    }
}

// Kind 5 has two words for reading but one for printing: a text that said "close" comes back as
// "closed" once it has been read and printed again.
TEST(ObjectEventNames, CloseIsReadAsWellAsClosed)
{
    EXPECT_EQ(parseObjectEvent("close"), ObjectEvent::Closed);
    EXPECT_EQ(parseObjectEvent("closed"), ObjectEvent::Closed);
    EXPECT_EQ(objectEventName(ObjectEvent::Closed), "closed");
}

TEST(ObjectEventNames, UnknownWordsReadAsNoEventAndUnnamedKindsPrintEmpty)
{
    // Matching is exact. The near misses differ from real words by case, by a space at either end,
    // by one letter too many, or by being only the beginning of one, as "ldown" is of
    // "ldown_default".
    for (const char* word : {"Opened", "CLOSE", "Done", "", " done", "done ", "closedd", "ldown", "unknown"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(parseObjectEvent(word), ObjectEvent::None);
    }
    // 0 and 19 lie just outside the worded range 1 to 18. 21, 63 and 82 are real kinds that have
    // an identifier but no word, and the rest lie outside the enum's names.
    for (int kind : {0, 19, 21, 63, 82, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(objectEventName(static_cast<ObjectEvent>(kind)), "");
    }
}

// A number's names stand together: its first name, which carries the words, then the names its
// other senders give it. A name that wandered off would read as a second kind with that number.
TEST(ObjectEventTable, EachNumbersNamesStandTogetherAndNoNameHasTwoNumbers)
{
    // With rows numbered 37, 37, 38, the second 37 is an alias, and the 38 ends the run and puts
    // 37 in this set. Another 37 further down would then fail both the rising order and the count
    // against this set.
    std::set<ObjectEvent> finished; // numbers whose run of names has ended
    std::set<std::string_view> identifiers;
    std::set<std::string_view> words; // both columns: a word may read as one kind only
    const ObjectEventName* previous = nullptr;
    for (const ObjectEventName& row : objectEventTable()) {
        SCOPED_TRACE(row.identifier);
        EXPECT_FALSE(row.identifier.empty());
        EXPECT_TRUE(identifiers.insert(row.identifier).second) << " names two kinds";
        // The first row has no predecessor, so it can't be an alias. The null test must come
        // first, before previous is read.
        const bool alias = previous != nullptr && previous->kind == row.kind;
        if (!alias) {
            if (previous != nullptr) {
                EXPECT_LT(previous->kind, row.kind) << " stands out of the rising order";
                finished.insert(previous->kind);
            }
            EXPECT_EQ(finished.count(row.kind), 0u) << static_cast<int>(row.kind) << "'s names stand apart";
        } else {
            EXPECT_TRUE(row.word.empty() && row.alsoReads.empty()) << " an alias carries words";
        }
        // Empty words are left out of the set because many rows have none, and the second empty
        // one would be reported as a word with two meanings.
        for (std::string_view word : {row.word, row.alsoReads}) {
            if (!word.empty()) {
                EXPECT_TRUE(words.insert(word).second) << word << " reads as two kinds";
            }
        }
        // The loop takes its rows by reference, so this address stays good in the next turn. With
        // a copied row it would point at a variable that has already gone.
        previous = &row;
    }
}

TEST(ObjectEventTable, OnlyKindsOneToEighteenHaveWordsAndEveryWordReadsBack)
{
    const ObjectEventName* previous = nullptr;
    for (const ObjectEventName& row : objectEventTable()) {
        const int kind = static_cast<int>(row.kind);
        SCOPED_TRACE(row.identifier);
        // Aliases carry no words (the test above): a number's first name speaks for it.
        const bool alias = previous != nullptr && previous->kind == row.kind;
        // Moved on before the alias is skipped, so that a third name of the same number is still
        // compared with its direct neighbour.
        previous = &row;
        if (alias)
            continue;
        // Compares two truths, so it fails both ways: a kind from 1 to 18 without a word, and a
        // kind outside that range with one.
        EXPECT_EQ(!row.word.empty(), kind >= 1 && kind <= 18);
        EXPECT_EQ(objectEventName(row.kind), row.word);
        if (row.word.empty())
            continue;
        EXPECT_EQ(parseObjectEvent(row.word), row.kind);
        // The second column holds a word that is read but not printed, so it is tried only through
        // the parser.
        if (!row.alsoReads.empty()) {
            EXPECT_EQ(parseObjectEvent(row.alsoReads), row.kind);
        }
    }
}

// Rules in level files match kinds by number: a renumbered name would silently unhook them.
TEST(ObjectEventTable, PostedKindsKeepTheirNumbers)
{
    // One number may stand here under several identifiers, as 7 does for LDownOpened and
    // WidgetClicked. Each needs its own row, since the table is searched by identifier.
    const struct {
        ObjectEvent kind;
        int number;
        std::string_view identifier;
    } cases[] = {
        {ObjectEvent::LDownOpened, 7, "LDownOpened"}, {ObjectEvent::PickInv, 10, "PickInv"},
        {ObjectEvent::Unpressed, 12, "Unpressed"}, {ObjectEvent::FrameChanged, 20, "FrameChanged"},
        {ObjectEvent::LevelLoaded, 21, "LevelLoaded"}, {ObjectEvent::MisclickPenalty, 23, "MisclickPenalty"},
        {ObjectEvent::MovedToInventory, 29, "MovedToInventory"}, {ObjectEvent::ClickOnNothing, 30, "ClickOnNothing"},
        {ObjectEvent::PhraseShown, 44, "PhraseShown"}, {ObjectEvent::ScrollAtBottom, 52, "ScrollAtBottom"},
        {ObjectEvent::WaypointReached, 58, "WaypointReached"}, {ObjectEvent::CustomRule, 63, "CustomRule"},
        {ObjectEvent::ValueChanged, 64, "ValueChanged"}, {ObjectEvent::FullScreen, 75, "FullScreen"},
        {ObjectEvent::PageRemoved, 77, "PageRemoved"}, {ObjectEvent::DifficultyEasy, 78, "DifficultyEasy"},
        {ObjectEvent::DifficultyImpossible, 82, "DifficultyImpossible"},
        // Names the senders give shared numbers.
        {ObjectEvent::Opening, 3, "Opening"}, {ObjectEvent::Closing, 4, "Closing"},
        {ObjectEvent::GroupChecked, 6, "GroupChecked"}, {ObjectEvent::WidgetClicked, 7, "WidgetClicked"},
        {ObjectEvent::FullyClosed, 8, "FullyClosed"}, {ObjectEvent::NoRuleForItem, 11, "NoRuleForItem"},
        {ObjectEvent::WidgetPointerLeft, 16, "WidgetPointerLeft"}, {ObjectEvent::KeyPlaced, 31, "KeyPlaced"},
        {ObjectEvent::SliderReleased, 33, "SliderReleased"}, {ObjectEvent::DoorLocked, 34, "DoorLocked"},
        {ObjectEvent::FullyOpen, 37, "FullyOpen"}, {ObjectEvent::WidgetShown, 37, "WidgetShown"},
        {ObjectEvent::WidgetPointerEntered, 38, "WidgetPointerEntered"},
        {ObjectEvent::DragCancelled, 47, "DragCancelled"}, {ObjectEvent::GroupsExchanged, 48, "GroupsExchanged"},
        {ObjectEvent::PathStarted, 59, "PathStarted"}, {ObjectEvent::LockedDoorClicked, 60, "LockedDoorClicked"},
        {ObjectEvent::PartAtRest, 61, "PartAtRest"}, {ObjectEvent::DoorUnlocked, 62, "DoorUnlocked"},
    };
    // Kept in one variable so that begin and end belong to the same table and the iterator found
    // stays valid for the checks below.
    const auto table = objectEventTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        // The enumerator and the table row are checked apart: this line holds the enum to its
        // number, the search below holds the table to the enum.
        EXPECT_EQ(static_cast<int>(c.kind), c.number);
        const auto row = std::find_if(table.begin(), table.end(),
                                      [&](const ObjectEventName& r) { return r.identifier == c.identifier; });
        // An assertion that ends the test, because reading through the end iterator on the next
        // line would be undefined.
        ASSERT_NE(row, table.end());
        EXPECT_EQ(row->kind, c.kind);
    }
}

TEST(ObjectTypeNames, NamesByValueAndUnknownOutsideTheList)
{
    // 2 is a gap inside the list and reads like a number outside it. 58 is the last named type, so
    // 59 and -1 try both edges. The fallback text is compared exactly as it is spelled.
    const struct {
        std::int32_t type;
        const char* name;
    } cases[] = {
        {0, "OT_UNDEFINED"}, {1, "OT_STATIC"}, {2, "UNKNOW TYPE"}, {3, "OT_ANIMATION"},
        {6, "OT_COLLECTOBJECT"}, {8, "OT_COLLECTSLOT"}, {12, "OT_DIALOG"}, {22, "OT_SCENE"},
        {23, "OT_ZOOM"}, {24, "OT_MENU"}, {35, "OT_PUZZLECOLLECTORELEMENT"}, {42, "OT_LOCKCODE"},
        {51, "OT_TIMER"}, {52, "OT_B2D_WORLD"}, {57, "OT_JOURNAL"}, {58, "OT_ANY"},
        {59, "UNKNOW TYPE"}, {-1, "UNKNOW TYPE"}, {INT_MIN, "UNKNOW TYPE"}, {INT_MAX, "UNKNOW TYPE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(objectTypeName(c.type), c.name);
    }
}

TEST(ObjectTypeNames, EveryNamedTypeHasItsOwnName)
{
    std::set<std::string> names;
    // The bounds are literals. A type named beyond 58 isn't visited here until the limit is
    // raised.
    for (std::int32_t type = 0; type <= 58; ++type) {
        if (type == 2)
            continue;
        const std::string name = objectTypeName(type);
        SCOPED_TRACE(type);
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means the name begins with the prefix.
        EXPECT_EQ(name.rfind("OT_", 0), 0u);
        EXPECT_TRUE(names.insert(name).second) << name << " names two types";
    }
}

TEST(EventEquality, ValueAndIdDoNotCountEveryOtherFieldDoes)
{
    // Each case below changes at most one field of this event, so a wrong answer points straight
    // at the field that was or wasn't compared.
    const Event base = makeEvent("door", 7, 1, "key", "hall", "v");
    const struct {
        const char* what;
        Event other;
        bool equal;
    } cases[] = {
        {"same fields", makeEvent("door", 7, 1, "key", "hall", "v"), true},
        {"other value", makeEvent("door", 7, 1, "key", "hall", "w"), true},
        {"other source", makeEvent("Door", 7, 1, "key", "hall", "v"), false},
        {"other kind", makeEvent("door", 8, 1, "key", "hall", "v"), false},
        {"other modifier", makeEvent("door", 7, 2, "key", "hall", "v"), false},
        {"other destination", makeEvent("door", 7, 1, "lock", "hall", "v"), false},
        {"other module", makeEvent("door", 7, 1, "key", "cellar", "v"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every event made here has taken its own number. The cases that expect equality therefore
        // also prove that the number is left out of the comparison.
        EXPECT_NE(c.other.id_, base.id_);
        EXPECT_EQ(c.other == base, c.equal);
        EXPECT_EQ(base == c.other, c.equal);
    }
}

TEST(EventSerial, EachEventTakesTheNextNumberAndCopiesKeepIt)
{
    // Nothing between these two lines may build another numbered event, or the step of exactly one
    // below would not hold.
    const Event first = makeEvent("a", 1, 0, "", "m", "");
    const Event second = makeEvent("a", 1, 0, "", "m", "");
    EXPECT_EQ(second.id_, first.id_ + 1);

    const Event copy = first;
    Event assigned;
    assigned = second;
    EXPECT_EQ(copy.id_, first.id_);
    EXPECT_EQ(assigned.id_, second.id_);

    // Neither copies nor default-built events (as the archive reader makes them) use a number.
    const Event third = makeEvent("a", 1, 0, "", "m", "");
    // If first took 10 and second 11, this one must take 12: the copy, the default-built event and
    // the assignment in between used none.
    EXPECT_EQ(third.id_, second.id_ + 1);
    // A default-built event carries 0, which is also the number of the first event of a process,
    // so 0 does not tell the two apart.
    EXPECT_EQ(Event().id_, 0u);
}

TEST(EventSerial, TheFirstEventOfTheProcessIsNumberZero)
{
    // Re-runs this test alone in a fresh process, so no earlier event has taken a number.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations that fail in the child would not count in the parent, so the child sends its
    // verdict as an exit status: 0 if the two events got 0 and 1, otherwise 1.
    EXPECT_EXIT(
        {
            const Event first = makeEvent("a", 1, 0, "", "m", "");
            const Event second = makeEvent("b", 1, 0, "", "m", "");
            std::exit(first.id_ == 0 && second.id_ == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EventModule, AnEmptyModuleTakesTheCurrentModuleName)
{
    // The name is taken when the event is built, so it must be remembered before that. A module
    // that is given wins over it.
    rememberLevelName("hall");
    EXPECT_EQ(makeEvent("door", 7, 0, "", "", "").module_, "hall");
    EXPECT_EQ(makeEvent("door", 7, 0, "", "cellar", "").module_, "cellar");

    rememberLevelName("attic");
    EXPECT_EQ(makeEvent("door", 7, 0, "", "", "").module_, "attic");
}

TEST(EventTrace, LogPrintsOneConsoleLineWithTheFieldsThatAreSet)
{
    // The two spaces after "sends" and the empty quotes are expected, since the text for the kind
    // is empty. Kind 7 and modifier 4 therefore appear nowhere in the line.
    const struct {
        const char* dst;
        const char* module;
        const char* value;
        const char16_t* line;
    } cases[] = {
        {"", "", "", u"EVENT: (3) \"a\" sends  \"\""},
        {"b", "", "", u"EVENT: (3) \"a\" sends  \"\", dst: \"b\""},
        {"", "hall", "", u"EVENT: (3) \"a\" sends  \"\", module: \"hall\""},
        {"", "", "true", u"EVENT: (3) \"a\" sends  \"\", value: \"true\""},
        {"b", "hall", "true", u"EVENT: (3) \"a\" sends  \"\", dst: \"b\", module: \"hall\", value: \"true\""},
    };
    consoleClear();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("dst ") + c.dst + ", module " + c.module + ", value " + c.value);
        // The constructor would fill an empty module with the remembered level name. A placeholder
        // goes in and the field is overwritten afterwards, which is the way to get an event whose
        // module is truly empty.
        Event event = makeEvent("a", 7, 4, c.dst, "set below", c.value);
        event.module_ = c.module;
        event.id_ = 3;
        // Counted afresh for each case, so that a call printing no line or two lines fails. The
        // assertion also keeps back() from being called on an empty list.
        const std::size_t before = consoleLines().size();
        EXPECT_TRUE(event.log());
        ASSERT_EQ(consoleLines().size(), before + 1);
        EXPECT_EQ(consoleLines().back(), c.line);
    }
}

TEST(EventTrace, EventTypeTextIsAlwaysEmpty)
{
    for (int kind : {0, 1, 5, 18, 21, 82}) {
        EXPECT_EQ(eventTypeText(static_cast<ObjectEvent>(kind), 0), "");
        EXPECT_EQ(eventTypeText(static_cast<ObjectEvent>(kind), 7), "");
    }
}

TEST(ObjEvCbTargets, WordsGiveTheirValuesAndOthersZero)
{
    // 0 means no target, so the real targets start at 1. The last cases show that case, length and
    // a trailing space all matter.
    const struct {
        const char* word;
        std::int32_t value;
    } cases[] = {
        {"val", 1}, {"reset", 2}, {"on", 3}, {"off", 4}, {"min", 5}, {"max", 6},
        {"hide_bool", 7}, {"hide_bool_inv", 8}, {"disable_bool", 9}, {"disable_bool_inv", 10},
        {"val_vscroll", 11}, {"val_hscroll", 12}, {"set", 13},
        {"", 0}, {"VAL", 0}, {"value", 0}, {"hide", 0}, {"set ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ObjEvCb::targetFromWord(c.word), c.value);
    }
}

TEST(ObjEvCbTargets, BuildingFromTextsEndsTheProcessWithTheCriticalLine)
{
    // Must live until the file has been read at the end of the test.
    test::TempDir dir;
    const std::string out = dir.file("stdout.txt");
    // The death test matches only stderr, but the message goes to stdout, so the child sends
    // stdout to a file. Status 1 means the redirection failed, 2 or 3 that the constructor
    // returned, and 42 that it ended the process itself.
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) == nullptr)
                std::exit(1);
            const ObjEvCb binding("door", "opened", "val");
            std::exit(binding.target_ == 1 ? 2 : 3);
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_EQ(test::readWholeFile(out), "CRITICAL ERROR: unsupported method!\n");
}

TEST(TrailingNumber, TheNumberAfterANonNumericPrefix)
{
    const std::string longPrefix(10000, 'x');
    const std::string longBrackets(10000, '[');
    // Brackets are dropped first, then a prefix without digits is skipped and the first run of
    // digits is read. So "a12b34" gives 12, "a1]2" joins up to 12, and a text that starts with a
    // digit gives 0. Numbers too large stop at INT_MAX.
    const struct {
        std::string text;
        std::int32_t number;
    } cases[] = {
        {"[item12]", 12},
        {"bucket7", 7},
        {"12", 0},
        {"abc", 0},
        {"x-5", 5},
        {"", 0},
        {"[]", 0},
        {"[12]", 0}, // without its brackets the text begins with a digit
        {"a12b34", 12},
        {"a1]2", 12},
        {" 8", 8},
        {"slot007", 7},
        {longPrefix + "42", 42},
        {longPrefix, 0},
        {longBrackets + "7", 0},
        {"a2147483646", 2147483646},
        {"a2147483647", INT_MAX},
        {"a2147483648", INT_MAX},
        {"a" + std::string(400, '9'), INT_MAX},
    };
    for (const auto& c : cases) {
        // Cut short because some texts are 10000 characters long and would flood the failure
        // message.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(parseTrailingNumber(c.text), c.number);
    }
}

template <class T>
std::string asXml(const T& object, const char* name)
{
    std::ostringstream stream;
    {
        // The archive writes its closing tags when it is destroyed, so it gets a scope of its own
        // that ends before the text is taken from the stream.
        boost::archive::xml_oarchive out(stream);
        out << boost::serialization::make_nvp(name, object);
    }
    return stream.str();
}

// The fields appear under these names, in this order.
void expectFieldOrder(const std::string& xml, const std::vector<std::string>& names)
{
    // Each search starts where the last name was found, so a field that stands earlier than its
    // predecessor is reported as missing.
    std::size_t from = 0;
    for (const auto& name : names) {
        const std::size_t at = xml.find("<" + name + ">", from);
        // Leaves only this helper on failure; the calling test carries on with its next line.
        ASSERT_NE(at, std::string::npos) << name << " missing or out of order in\n" << xml;
        from = at;
    }
}

TEST(EventPersistence, ARoundTripKeepsEveryFieldWithTheId)
{
    Event event = makeEvent("__system", 81, -3, "gate", "hall", "false");
    // Needs more than 32 bits: an id cut to 32 would come back as 0x23456789.
    event.id_ = 0x123456789ULL;
    const Event copy = test::binaryRoundTrip(event);
    EXPECT_EQ(copy.source_, "__system");
    EXPECT_EQ(copy.type_, static_cast<ObjectEvent>(81));
    EXPECT_EQ(copy.typeMod_, -3);
    EXPECT_EQ(copy.dst_, "gate");
    EXPECT_EQ(copy.module_, "hall");
    EXPECT_EQ(copy.value_, "false");
    EXPECT_EQ(copy.id_, 0x123456789ULL);
}

TEST(EventPersistence, FieldsAreStoredByNameInOrderAtVersionZero)
{
    const std::string xml = asXml(makeEvent("a", 1, 0, "b", "c", "d"), "event");
    expectFieldOrder(xml, {"source_", "type_", "typeMod_", "dst_", "module_", "value_", "id_"});
    EXPECT_NE(xml.find("<event class_id=\"0\" tracking_level=\"0\" version=\"0\">"), std::string::npos) << xml;
}

TEST(ObjEvCbPersistence, ARoundTripKeepsEveryFieldAndNamesAreInOrder)
{
    // Built empty and filled field by field, because the constructor that takes texts ends the
    // process.
    ObjEvCb binding;
    binding.object_ = "lever";
    binding.type_ = ObjectEvent::Pressed;
    binding.typeMod_ = 2;
    binding.target_ = 13;
    const ObjEvCb copy = test::binaryRoundTrip(binding);
    EXPECT_EQ(copy.object_, "lever");
    EXPECT_EQ(copy.type_, ObjectEvent::Pressed);
    EXPECT_EQ(copy.typeMod_, 2);
    EXPECT_EQ(copy.target_, 13);

    const std::string xml = asXml(binding, "binding");
    expectFieldOrder(xml, {"object_", "type_", "typeMod_", "target_"});
    EXPECT_NE(xml.find("version=\"0\""), std::string::npos) << xml;
}

} // namespace
} // namespace vantor
