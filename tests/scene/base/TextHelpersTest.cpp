/*
 * Checks the helpers that cut, match, parse and convert text, mostly by running a table of inputs
 * and comparing with the exact result. Splitting and key=value parsing work on plain strings,
 * while the value parsers also take "@key" and look the key up in configuration_. The TextValues
 * fixture fills that shared map before a test and clears it after. A regular expression that
 * cannot be compiled is reported through the logger, so its test sets up a data folder first.
 */
#include "scene/base/TextHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

using Pieces = std::vector<std::string>;

struct SplitCase {
    const char* text;
    const char* delimiters;
    Pieces pieces;
};

// The delimiter text is a set of characters, not one separator: ",;" cuts "a,b;c" at both marks.
// Empty runs are dropped, so ";a;;b;" gives two pieces and ";;;" none, and an empty set leaves the
// text whole.
TEST(TextSplit, RunsBetweenAnyDelimiterCharacterWithoutEmptyPieces)
{
    const SplitCase cases[] = {
        {";a;;b;", ";", {"a", "b"}},
        {"", ";", {}},
        {";;;", ";", {}},
        {"a,b;c", ",;", {"a", "b", "c"}},
        {"abc", ";", {"abc"}},
        {"abc", "", {"abc"}},
        {"  x  y ", " ", {"x", "y"}},
        {"a;b;a", ";", {"a", "b", "a"}}, // duplicates kept, order kept
        {"k=v;w", "=", {"k", "v;w"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at \"" << c.delimiters << '"');
        EXPECT_EQ(split(c.text, c.delimiters), c.pieces);
    }
}

TEST(TextSplit, SetCollapsesDuplicates)
{
    EXPECT_EQ(splitToSet("b,a,,b,c", ","), (std::set<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(splitToSet(",,", ",").empty());
}

TEST(TextSplit, WideTextSplitsOnWideDelimiters)
{
    EXPECT_EQ(splitWide(u"\u0444;;\u044E|x;", u";|"),
              (std::vector<std::u16string>{u"\u0444", u"\u044E", u"x"}));
    EXPECT_TRUE(splitWide(u"", u";").empty());
}

struct StripCase {
    const char* text;
    const char* result;
};

// Both ends must be brackets before anything goes; then the inner ones go as well, so "[a[b]]"
// gives "ab". A lone "[" cannot serve as both ends and stays.
TEST(TextStrip, BracketsGoOnlyFromBracketedTexts)
{
    const StripCase cases[] = {
        {"[a[b]]", "ab"}, {"[a]", "a"},   {"[]", ""},       {"[a", "[a"},
        {"a]", "a]"},     {"", ""},       {"x[y]z", "x[y]z"}, {"[", "["},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stripBrackets(c.text), c.result);
    }
}

TEST(TextStrip, OptionsBlockAndCharacters)
{
    const StripCase cases[] = {
        {"box{a=1}", "box"}, {"box", "box"}, {"", ""}, {"box{a{b}", "box"}, {"box{", "box"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stripOptions(c.text), c.result);
    }
    EXPECT_EQ(removeChar("a-b--c-", '-'), "abc");
    EXPECT_EQ(removeChar("---", '-'), "");
}

struct BetweenCase {
    const char* text;
    const char* start;
    const char* end;
    const char* result;
};

// An empty start marker means the beginning of the text. A missing end marker gives the rest, a
// missing start marker gives nothing, and "#2" comes back whole because the part before its end
// marker is empty.
TEST(TextStrip, SubstringBetweenMarkers)
{
    const BetweenCase cases[] = {
        {"door#2", "", "#", "door"},
        {"#2", "", "#", "#2"},       // nothing before the end marker: the whole text
        {"door", "", "#", "door"},
        {"door#", "", "#", "door"},
        {"a<b>c", "<", ">", "b"},
        {"a<bc", "<", ">", "bc"},    // no end marker: to the end
        {"abc", "<", ">", ""},       // no start marker: nothing
        {"", "", "#", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " between " << c.start << " and " << c.end);
        EXPECT_EQ(substringBetween(c.text, c.start, c.end), c.result);
    }
}

TEST(TextRegex, FindAllReturnsEveryMatchInOrder)
{
    EXPECT_EQ(regexFindAll("a1b22c333", "\\d+"), (Pieces{"1", "22", "333"}));
    EXPECT_EQ(regexFindAll("atlas.pack font.png gui.pack", "\\w+\\.pack"), (Pieces{"atlas.pack", "gui.pack"}));
    EXPECT_TRUE(regexFindAll("abc", "x").empty());
}

TEST(TextRegex, ExpressionMatchingNothingStillEnds)
{
    // "x*" matches the empty text without moving on, so the search has to step forward itself or
    // it would repeat for ever. "abc" has four positions, before a, b and c and at the end, hence
    // at most four matches.
    const Pieces matches = regexFindAll("abc", "x*");
    ASSERT_FALSE(matches.empty());
    EXPECT_LE(matches.size(), 4u);
    for (const std::string& m : matches)
        EXPECT_EQ(m, "");
}

// A comment group matches nothing wherever it stands, after a possessive repeat too (where
// the regular-expression library looped for ever); what only looks like one is matched as
// written.
TEST(TextRegex, CommentsMatchNothingAndLookAlikesMatchAsWritten)
{
    // The first three expressions put a comment right after a possessive repeat. The other four
    // hold similar characters in another role: \(?#c\) starts with an optional escaped bracket,
    // [(?#)] is a character class, a "]" that comes first in a class is a member of it, and \Q to
    // \E quotes its content.
    const struct {
        const char* text;
        const char* expression;
        Pieces matches;
    } cases[] = {
        {"aab aab", "a*+(?#run)b", {"aab", "aab"}},
        {"aab", "a{2}+(?#two)b", {"aab"}},
        {"xy", "(\\w?+(?#one)(?#two))y", {"xy"}},
        {"(#c)", "\\(?#c\\)", {"(#c)"}},
        {"(?#)", "[(?#)]+", {"(?#)"}},
        {"]#", "[]#]+", {"]#"}},
        {"(?#c)", "\\Q(?#c)\\E", {"(?#c)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(regexFindAll(c.text, c.expression), c.matches);
    }
}

TEST(TextRegex, MalformedExpressionGivesNoMatchesAndIsLogged)
{
    // The folder is set before the failing call, since reporting the error opens the logger there.
    // The expression "(" is an unclosed group, and the failure shows as an empty result plus a
    // logged error, not an exception.
    test::TempDir home;
    test::useUserDataFolder(home);

    EXPECT_TRUE(regexFindAll("a(b", "(").empty());

    bool logged = false;
    for (const LogRecord& record : Logger::instance().records())
        logged = logged || record.text_.find("ERROR: regular expression \"(\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

struct KeyValueCase {
    const char* text;
    KeyValues values;
};

// An item counts when it has text on both sides of a single "=", so "x=" and "=5" give nothing and
// "a=b=c" is dropped whole while "d=1" beside it stays. Braces, ";", "|" and "^" end an item, and
// the later of two equal keys wins.
TEST(TextKeyValues, ParsesMatchesOfTheKeyValueExpression)
{
    const KeyValueCase cases[] = {
        {"a=1;b=2}c=3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"a=1;a=2", {{"a", "2"}}},
        {"x=", {}},
        {"=5", {}},
        {"", {}},
        {"no pairs here", {}},
        {"a=b=c;d=1", {{"d", "1"}}},   // a second "=" spoils the item
        {"a==b;d=1", {{"d", "1"}}},
        {"name{hint=open door|sound=click}", {{"hint", "open door"}, {"sound", "click"}}},
        {"k = v", {{"k ", " v"}}},     // nothing is trimmed
        {"p=1^q=2", {{"p", "1"}, {"q", "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseKeyValues(c.text), c.values);
    }
}

// The part in braces goes to options_ and the rest is cut at the given delimiter. Unlike
// parseKeyValues this keeps a bare name, "c", with an empty value, but it drops an item without a
// name, such as "=". The assignments stay in the order of the text.
TEST(TextKeyValues, VariableAssignmentsWithOptions)
{
    const VarAssignments list = parseVarAssignments("a=1,b=2,c{x=5;y=6}", ",");
    const std::vector<std::pair<std::string, std::string>> expected = {{"a", "1"}, {"b", "2"}, {"c", ""}};
    EXPECT_EQ(list.assignments_, expected);
    EXPECT_EQ(list.options_, (KeyValues{{"x", "5"}, {"y", "6"}}));

    const VarAssignments noOptions = parseVarAssignments("=;v=on", ";");
    EXPECT_EQ(noOptions.assignments_, (std::vector<std::pair<std::string, std::string>>{{"v", "on"}}));
    EXPECT_TRUE(noOptions.options_.empty());

    const VarAssignments empty = parseVarAssignments("", ",");
    EXPECT_TRUE(empty.assignments_.empty());
    EXPECT_TRUE(empty.options_.empty());
}

TEST(TextKeyValues, SingleVariableAssignment)
{
    const VarAssignment full = parseVarAssignment("speed=10{mode=fast}");
    EXPECT_EQ(full.name_, "speed");
    EXPECT_EQ(full.value_, "10");
    EXPECT_EQ(full.options_, (KeyValues{{"mode", "fast"}}));

    const VarAssignment bare = parseVarAssignment("flag");
    EXPECT_EQ(bare.name_, "flag");
    EXPECT_EQ(bare.value_, "");
    EXPECT_TRUE(bare.options_.empty());

    for (const char* nothing : {"", "=", "{"}) {
        SCOPED_TRACE(nothing);
        const VarAssignment none = parseVarAssignment(nothing);
        EXPECT_EQ(none.name_, "");
        EXPECT_EQ(none.value_, "");
        EXPECT_TRUE(none.options_.empty());
    }
}

class TextValues : public testing::Test {
protected:
    void SetUp() override
    {
        configuration_.clear();
        configuration_["screen_width"] = "1024";
        configuration_["gravity"] = "9.5";
        configuration_["fullscreen"] = "yes";
        configuration_["muted"] = "0";
    }
    void TearDown() override { configuration_.clear(); }
};

struct IntCase {
    const char* text;
    int defaultValue;
    int result;
};

// A reference is first replaced by its configuration text and then read like plain text:
// "@gravity" becomes "9.5" and stops at the point, giving 9. A lone "@" names no key and, like a
// missing key, ends in the default.
TEST_F(TextValues, IntegersReadLikeScanfOrFromTheConfiguration)
{
    const IntCase cases[] = {
        {"12abc", 5, 12},  {" 7", 5, 7},       {"abc", 5, 5},   {"", 5, 5},          {"-3", 0, -3},
        {"@", 5, 5},       {"@screen_width", 5, 1024}, {"@gravity", 5, 9}, {"@missing_key", 5, 5},
        {"+8", 0, 8},      {"3.9", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseInt(c.text, c.defaultValue), c.result);
    }
    EXPECT_EQ(parseUInt("42", 1), 42u);
    EXPECT_EQ(parseUInt("x", 7), 7u);
    EXPECT_EQ(parseUInt("@screen_width", 1), 1024u);
    EXPECT_EQ(parseUInt("@missing_key", 9), 9u);
}

struct FloatCase {
    const char* text;
    float defaultValue;
    float result;
};

TEST_F(TextValues, FloatsReadLikeScanfOrFromTheConfiguration)
{
    const FloatCase cases[] = {
        {"2.5x", 1.0f, 2.5f}, {"  -0.25", 1.0f, -0.25f}, {"nope", 1.5f, 1.5f}, {"@", 1.5f, 1.5f},
        {"@gravity", 0.0f, 9.5f}, {"@screen_width", 0.0f, 1024.0f}, {"@missing_key", 4.0f, 4.0f},
        {"1e3", 0.0f, 1000.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFloat(c.text, c.defaultValue), c.result);
    }
}

// The value passes through a float on its way to double, so "0.1" comes back as about 0.100000001.
// 9.5 is exact in a float and survives unchanged.
TEST_F(TextValues, DoublesCarryFloatPrecisionOnly)
{
    EXPECT_EQ(parseDouble("0.1", 0.0), static_cast<double>(0.1f));
    EXPECT_NE(parseDouble("0.1", 0.0), 0.1);
    // The default is narrowed too.
    EXPECT_EQ(parseDouble("x", 0.1), static_cast<double>(0.1f));
    EXPECT_EQ(parseDouble("@gravity", 0.0), 9.5);
    EXPECT_EQ(parseDouble("@missing_key", 0.3), static_cast<double>(0.3f));
}

struct BoolCase {
    const char* text;
    bool whenDefaultFalse;
    bool whenDefaultTrue;
};

// Running a text with both defaults tells a recognised word from a fallback: where the results
// differ, the default decided. "@screen_width" falls back because its value, "1024", is none of
// the words.
TEST_F(TextValues, BooleansAreExactWordsOrTheDefault)
{
    const BoolCase cases[] = {
        {"true", true, true},    {"1", true, true},       {"yes", true, true},
        {"false", false, false}, {"0", false, false},     {"no", false, false},
        {"Yes", false, true},    {"TRUE", false, true},   {"", false, true},
        {"yes ", false, true},   {"@", false, true},      {"@fullscreen", true, true},
        {"@muted", false, false}, {"@screen_width", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseBool(c.text, false), c.whenDefaultFalse);
        EXPECT_EQ(parseBool(c.text, true), c.whenDefaultTrue);
    }
}

TEST_F(TextValues, ReferencesResolveToConfigurationText)
{
    EXPECT_EQ(resolveReference("@screen_width"), "1024");
    EXPECT_EQ(resolveReference("plain"), "plain");
    EXPECT_EQ(resolveReference("@"), "@");
    EXPECT_EQ(resolveReference("x@gravity"), "x@gravity");
}

TEST(TextNumbers, DefaultStreamFormatting)
{
    EXPECT_EQ(intToString(-42), "-42");
    EXPECT_EQ(intToString(INT_MIN), "-2147483648");
    EXPECT_EQ(uintToString(4000000000u), "4000000000");
    EXPECT_EQ(ulongToString(18446744073709551615UL), "18446744073709551615");
    EXPECT_EQ(floatToString(0.1f), "0.1");
    EXPECT_EQ(floatToString(1234567.0f), "1.23457e+06");
    EXPECT_EQ(floatToString(2.0f), "2");
    EXPECT_EQ(doubleToString(1.0 / 3.0), "0.333333");
    EXPECT_EQ(doubleToString(-2.5), "-2.5");
}

// Casting a double outside the int range is undefined in C++, so the range has to be checked
// before the cast, and values beyond it stop at INT_MAX or INT_MIN. NaN has no order to clamp by
// and gives 0.
TEST(TextNumbers, ConversionsTruncateAndSaturate)
{
    EXPECT_EQ(doubleToInt(2.9), 2);
    EXPECT_EQ(doubleToInt(-2.9), -2);
    EXPECT_EQ(doubleToInt(1e20), INT_MAX);
    EXPECT_EQ(doubleToInt(-1e20), INT_MIN);
    EXPECT_EQ(doubleToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(doubleToInt(2147483646.5), 2147483646);
    EXPECT_EQ(floatToInt(-0.5f), 0);
    EXPECT_EQ(floatToInt(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(intToFloat(3), 3.0f);
    EXPECT_EQ(intToDouble(-7), -7.0);
    EXPECT_EQ(intToInt(11), 11);
}

TEST(TextForms, WideningIsBytewiseAndNarrowingKeepsLowByte)
{
    EXPECT_EQ(toWide("A\xC0"), (std::u16string{u'A', u'\u00C0'}));
    EXPECT_EQ(toNarrow(u"\u0441B"), "AB"); // U+0441 keeps its low byte 0x41

    // The bytes include 0 and the values above 127: the conversion must go by length rather than
    // stop at a zero, and must not sign-extend, or 0xFF would not arrive as U+00FF.
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    const std::u16string wide = toWide(everyByte);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[255], u'\u00FF');
    EXPECT_EQ(toNarrow(wide), everyByte);
}

TEST(TextForms, CyrillicSurvivesCodePageRoundTrip)
{
    const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80 "
                             "\xD0\x81\xD1\x91 \xE2\x82\xAC"; // "Привет, мир Ёё €"
    const std::string cp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 \xA8\xB8 \x88";

    EXPECT_EQ(utf8ToCp1251(utf8), cp1251); // one byte per letter
    EXPECT_EQ(cp1251ToUtf8(cp1251), utf8);
    EXPECT_EQ(cp1251ToUtf8(""), "");
    EXPECT_EQ(utf8ToCp1251(""), "");

    // Every CP1251 letter widens to at most three bytes; the longest case must fit.
    const std::string euros(1000, '\x88');
    const std::string wide = cp1251ToUtf8(euros);
    EXPECT_EQ(wide.size(), 3000u);
    EXPECT_EQ(utf8ToCp1251(wide), euros);
}

TEST(TextForms, UnconvertibleSequencesBecomeOneQuestionMark)
{
    // A broken or unmappable run gives one mark, and the letters around it survive: three stray
    // 0x80 bytes give one "?", as does the three-byte character U+4E2D. The first literal is
    // closed before "b" because b is a hex digit and would otherwise join the escape.
    const StripCase toCp1251[] = {
        {"a\xFF" "b", "a?b"},           // not UTF-8 at all
        {"x\xD0", "x?"},                // cut off at the end
        {"\xE4\xB8\xAD" "a", "?a"},     // valid UTF-8 with no CP1251 letter
        {"\x80\x80\x80z", "?z"},        // stray continuation bytes
        {"\xD0\x9F\xFF\xD1\x80", "\xCF?\xF0"},
    };
    for (const auto& c : toCp1251) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(utf8ToCp1251(c.text), c.result);
    }
    // 0x98 is the one byte CP1251 leaves undefined.
    EXPECT_EQ(cp1251ToUtf8("a\x98" "b"), "a?b");
    EXPECT_EQ(cp1251ToUtf8(std::string(50, '\x98')), std::string(50, '?'));
}

struct StemCase {
    const char* path;
    bool keepExtension;
    const char* stem;
};

// Both slash styles end a folder, and the extension begins at the first dot of the name, so
// "atlas.tar.gz" gives "atlas". Dots in folders do not count, and a dot that opens the name stays,
// or ".hidden" would come out empty.
TEST(TextForms, FileStemIsTheNameAfterTheLastSeparator)
{
    const StemCase cases[] = {
        {"C:\\games\\data\\door.png", false, "door"},
        {"C:\\games\\data\\door.png", true, "door.png"},
        {"textures/v1.2/atlas.tar.gz", false, "atlas"},
        {"textures/v1.2/atlas", false, "atlas"},
        {"mixed\\dir/name.ext", false, "name"},
        {"door.png", false, "door"},
        {".hidden", false, ".hidden"},
        {"folder/", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " keep " << c.keepExtension);
        EXPECT_EQ(fileStem(c.path, c.keepExtension), c.stem);
    }
}

// The outputs start at 99 and must still hold it after a failed scan, which lets a caller preset a
// default. Numbers beyond the int range clamp and still count as read. The lowest int is written
// as -2147483647 - 1 because 2147483648 does not fit an int.
TEST(TextForms, LeadingNumbersReadLikeScanfOrLeaveTheOutputAlone)
{
    const struct {
        const char* text;
        bool isNumber;
        int asInt;
        float asFloat;
    } cases[] = {
        {"12.5fps", true, 12, 12.5f}, {"  -3", true, -3, -3.0f},   {"+7x", true, 7, 7.0f},
        {"fast", false, 99, 99.0f},   {"", false, 99, 99.0f},      {"99999999999", true, 2147483647, 1e11f},
        {"-99999999999", true, -2147483647 - 1, -1e11f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int i = 99;
        float f = 99.0f;
        EXPECT_EQ(scanLeadingInt(c.text, i), c.isNumber);
        EXPECT_EQ(scanLeadingFloat(c.text, f), c.isNumber);
        EXPECT_EQ(i, c.asInt);
        EXPECT_FLOAT_EQ(f, c.asFloat);
    }
}

} // namespace
} // namespace vantor
