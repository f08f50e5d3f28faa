#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor {

// Free helpers that take scene descriptions, property values, action arguments and
// configuration values apart. They keep no state.

using KeyValues = std::map<std::string, std::string>;

// The runs of characters between delimiters, in order; every character of `delimiters`
// is a delimiter, and empty runs are dropped.
std::vector<std::string> split(std::string_view text, std::string_view delimiters);
std::set<std::string> splitToSet(std::string_view text, std::string_view delimiters);
std::vector<std::u16string> splitWide(std::u16string_view text, std::u16string_view delimiters);

std::string removeChar(std::string_view text, char c);
// "[a[b]]" -> "ab": when the text is bracketed, every bracket in it goes.
std::string stripBrackets(std::string_view text);
// A name without its option block: "box{a=1}" -> "box".
std::string stripOptions(std::string_view text);
// The text from after `startMarker` up to `endMarker`; an empty start marker starts at the
// beginning, a missing end marker runs to the end.
std::string substringBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker);
// Every match of a Perl-syntax expression, in order. A malformed expression is logged and
// gives no matches.
std::vector<std::string> regexFindAll(const std::string& text, const std::string& expression);

// "a=1;b=2}c=3" -> {a: 1, b: 2, c: 3}; a later key replaces an earlier one, and items with
// an empty key or value or a second "=" are skipped.
KeyValues parseKeyValues(const std::string& text);

// "name=value" items separated by delimiters, then an optional "{options}" block.
struct VarAssignments {
    std::vector<std::pair<std::string, std::string>> assignments_;
    KeyValues options_;
};
VarAssignments parseVarAssignments(std::string_view text, std::string_view delimiters);

// A single "name=value{options}".
struct VarAssignment {
    std::string name_;
    std::string value_;
    KeyValues options_;
};
VarAssignment parseVarAssignment(std::string_view text);

// Values that may refer to the configuration: a text longer than one character that
// begins with "@" names a configuration key. Texts that do not read give the default;
// numbers are read like sscanf reads them ("12abc" is 12, " 7" is 7).
std::string resolveReference(const std::string& text);
int parseInt(const std::string& text, int defaultValue);
unsigned int parseUInt(const std::string& text, unsigned int defaultValue);
float parseFloat(const std::string& text, float defaultValue);
// Read with float precision and widened, as the scene data were authored against.
double parseDouble(const std::string& text, double defaultValue);
// "true", "1", "yes" and "false", "0", "no", case-sensitive; anything else the default.
bool parseBool(const std::string& text, bool defaultValue);

std::string intToString(int value);
std::string uintToString(unsigned int value);
std::string ulongToString(unsigned long value);
std::string floatToString(float value);
std::string doubleToString(double value);

// Byte for byte, no code-page conversion: each byte becomes the character of its unsigned
// value, and narrowing keeps each character's low 8 bits.
std::u16string toWide(std::string_view text);
std::string toNarrow(std::u16string_view text);

// Code-page conversions. A byte sequence that does not convert becomes one "?" and the
// conversion goes on; an empty result means the converter could not be opened (logged).
std::string cp1251ToUtf8(std::string_view text);
std::string utf8ToCp1251(std::string_view text);

// The file name of a path (after its last "\" or "/"); without keepExtension, cut at the
// first "." of the name that does not begin it.
std::string fileStem(std::string_view path, bool keepExtension);

// Numeric conversions: truncation toward zero, saturating at the int range, NaN giving 0.
int doubleToInt(double value);
int floatToInt(float value);
float intToFloat(int value);
double intToDouble(int value);
int intToInt(int value);

// Leading numbers of property values, read as the C "%d" and "%f" conversions read them
// (leading blanks and a sign allowed, the rest ignored), for properties that keep their own
// default when the text holds no number: false then, and `out` untouched. An integer
// beyond the int range saturates.
bool scanLeadingInt(const std::string& text, int& out);
bool scanLeadingFloat(const std::string& text, float& out);

} // namespace vantor
