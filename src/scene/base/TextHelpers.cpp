/*
 * Splits, trims, searches and converts text, and turns it into numbers and back. The name=value
 * parsers are layered: split cuts a text at "{" and at the caller's delimiters, splitAssignment
 * takes one pair apart, and parseKeyValues reads the options block. The readers from parseInt to
 * parseBool first check for an "@" reference and, if there is one, take the value from the
 * configuration instead of the text. Input that does not read gives the caller's default or an
 * empty result, and failures of the regular-expression and iconv libraries are logged. The
 * compiled pattern in parseKeyValues is the only thing kept between calls.
 */
#include "scene/base/TextHelpers.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include <iconv.h>

#include <boost/regex.hpp>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/Utils";
// Code 1 lies in the error range of logLevelOf, so these records are logged as errors.
constexpr std::uint64_t TEXT_ERROR = 1;

// Delimiters are a set of single characters, and a run of them counts as one cut, so no piece is
// ever empty: "a,,b," split at "," gives "a" and "b". With no delimiters a non-empty text comes
// back whole.
template <class Char>
std::vector<std::basic_string<Char>> splitRuns(std::basic_string_view<Char> text,
                                               std::basic_string_view<Char> delimiters)
{
    using View = std::basic_string_view<Char>;
    std::vector<std::basic_string<Char>> pieces;
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != View::npos) {
        const std::size_t end = text.find_first_of(delimiters, start);
        pieces.emplace_back(text.substr(start, end == View::npos ? View::npos : end - start));
        if (end == View::npos)
            break;
        start = text.find_first_not_of(delimiters, end);
    }
    return pieces;
}

// A reference is "@" followed by a configuration key; "@" alone is an ordinary text.
bool isReference(const std::string& text)
{
    return text.size() > 1 && text[0] == '@';
}

// The default travels in `value`: sscanf leaves it alone when nothing matches, so "abc" gives the
// default and "12px" read with "%d" gives 12. The format must fit T, since sscanf writes through
// the pointer unchecked.
template <class T>
T scanOr(const std::string& text, const char* format, T value)
{
    std::sscanf(text.c_str(), format, &value);
    return value;
}

// Uses the stream's default format, which keeps six significant digits of a floating-point value.
template <class T>
std::string toText(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The name=value pair of one item; name and value empty when the item has neither.
std::pair<std::string, std::string> splitAssignment(std::string_view item)
{
    // Only the first two pieces count, so "a=b=c" gives a and b, and "a" or "a=" gives a with an
    // empty value.
    std::vector<std::string> parts = split(item, "=");
    std::pair<std::string, std::string> result;
    if (!parts.empty())
        result.first = std::move(parts[0]);
    if (parts.size() > 1)
        result.second = std::move(parts[1]);
    return result;
}

// Converts with iconv. Output is sized for `maxRatio` bytes per input byte; should a
// converter ever need more, the buffer grows. A sequence that does not convert becomes
// one "?" and the input moves past it, so the loop always makes progress.
std::string convertText(std::string_view text, const char* to, const char* from, std::size_t maxRatio,
                        bool fromUtf8, const char* function)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        VLOG(TEXT_ERROR, FILE_CONST, function)
            << "ERROR: no converter from " << from << " to " << to << logEnd;
        return {};
    }
    // The extra byte keeps the buffer from being empty, because doubling a size of 0 would never
    // make room.
    std::string out(text.size() * maxRatio + 1, '\0');
    std::size_t written = 0;
    // iconv does not write through its input pointer; the cast only fits its signature.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    bool done = false;
    while (!done) {
        // Worked out afresh on each pass, because a resize may have moved the buffer.
        char* outPtr = out.data() + written;
        std::size_t outLeft = out.size() - written;
        // Once the input is consumed, a call without input writes any closing state.
        const bool flushing = inLeft == 0;
        const std::size_t result = flushing ? iconv(converter, nullptr, nullptr, &outPtr, &outLeft)
                                            : iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        // Read straight after iconv, before another library call can change errno.
        const int error = errno;
        written = out.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            // A successful pass over the input is not the end: the loop runs once more with
            // nothing left to read, and that flushing pass finishes it. An empty text goes
            // straight to the flush.
            done = flushing;
        } else if (error == E2BIG) {
            // iconv has already moved `in` and `inLeft` past what it converted, so the next pass
            // carries on from there into the larger buffer.
            out.resize(out.size() * 2);
        } else if (!flushing && (error == EILSEQ || error == EINVAL)) {
            // A byte that does not convert, or a sequence cut off by the end of the text:
            // skip it (with its continuation bytes in UTF-8) and mark the spot.
            ++in;
            --inLeft;
            // Bytes of the form 10xxxxxx belong to the character just skipped. For E4 B8 AD, which
            // has no place in CP1251, B8 and AD go with E4 and leave one "?" instead of three.
            while (fromUtf8 && inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                ++in;
                --inLeft;
            }
            if (written == out.size())
                out.resize(out.size() * 2);
            out[written++] = '?';
        } else {
            // An error of another kind ends the loop, and the caller gets what was converted up to
            // here.
            VLOG(TEXT_ERROR, FILE_CONST, function) << "ERROR: text conversion failed, errno " << error << logEnd;
            done = true;
        }
    }
    iconv_close(converter);
    out.resize(written);
    return out;
}

// Converts with truncation towards zero and holds the result at the limits of To: 2.9 gives 2, and
// 1e12 gives the largest int. The range and NaN are tested first because casting a value that does
// not fit is undefined behaviour.
template <class To, class From>
To saturate(From value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<From>(std::numeric_limits<To>::min()))
        return std::numeric_limits<To>::min();
    if (value >= static_cast<From>(std::numeric_limits<To>::max()))
        return std::numeric_limits<To>::max();
    return static_cast<To>(value);
}

} // namespace

std::vector<std::string> split(std::string_view text, std::string_view delimiters)
{
    return splitRuns(text, delimiters);
}

// Equal pieces merge and the order of the text is lost: "b,a,b" split at "," gives a, b.
std::set<std::string> splitToSet(std::string_view text, std::string_view delimiters)
{
    std::vector<std::string> pieces = split(text, delimiters);
    return {std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end())};
}

std::vector<std::u16string> splitWide(std::u16string_view text, std::u16string_view delimiters)
{
    return splitRuns(text, delimiters);
}

std::string removeChar(std::string_view text, char c)
{
    std::string result;
    result.reserve(text.size());
    for (char ch : text)
        if (ch != c)
            result += ch;
    return result;
}

// Acts only when the text both starts with "[" and ends with "]", but then removes the inner
// brackets too: "[a[b]c]" gives "abc", while "[a" stays as it is.
std::string stripBrackets(std::string_view text)
{
    if (text.empty() || text.front() != '[' || text.back() != ']')
        return std::string(text);
    return removeChar(removeChar(text, '['), ']');
}

// Keeps what stands before the options block: "name{x=1}" gives "name". Leading braces are skipped
// first, so a text of braces alone gives an empty result.
std::string stripOptions(std::string_view text)
{
    const std::string_view::size_type start = text.find_first_not_of('{');
    if (start == std::string_view::npos)
        return {};
    const std::string_view::size_type end = text.find('{', start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// Gives an empty text when the start marker is missing, and the rest of the text when the end
// marker is missing or empty. For "k=[v]" with "[" and "]", a is found at 2 and moves to 3, b is
// 4, and the result is "v".
std::string substringBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker)
{
    std::string_view::size_type a = text.find(startMarker);
    if (a == std::string_view::npos) {
        if (!startMarker.empty())
            return {};
        a = 0;
    }
    if (a != 0)
        a += startMarker.size();
    std::string_view::size_type b = text.find(endMarker, a);
    if (b == a || b == std::string_view::npos)
        b = text.size();
    return std::string(text.substr(a, b - a));
}

namespace {

// The expression without its comment groups "(?#...)", which match nothing: the platform's
// regular-expression library loops for ever on one that follows a possessive repeat ("a*+")
// when more of the expression follows. Escaped characters, quoted runs (\Q...\E) and
// character classes keep what looks like a comment in them; an unclosed comment is left for
// the library to refuse.
std::string withoutComments(const std::string& expression)
{
    std::string kept;
    kept.reserve(expression.size());
    bool inClass = false;
    for (std::size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        // Tested before the class state, so an escaped "]" does not end a class. A lone backslash
        // at the very end falls through and is copied like any other character.
        if (c == '\\' && i + 1 < expression.size()) {
            if (expression[i + 1] == 'Q') {
                const std::size_t quoteEnd = expression.find("\\E", i + 2);
                // A quoted run without its \E reaches to the end of the expression.
                const std::size_t end = quoteEnd == std::string::npos ? expression.size() : quoteEnd + 2;
                kept.append(expression, i, end - i);
                // One short of the end, because the loop's own step adds the last one.
                i = end - 1;
            } else {
                kept.append(expression, i, 2);
                ++i;
            }
            continue;
        }
        if (inClass) {
            inClass = c != ']';
        } else if (c == '[') {
            inClass = true;
            // A "]" first in the class (after a "^") is one of its characters.
            for (const char first : {'^', ']'})
                if (i + 1 < expression.size() && expression[i + 1] == first)
                    kept += expression[++i];
        } else if (expression.compare(i, 3, "(?#") == 0) {
            const std::size_t close = expression.find(')', i + 3);
            if (close != std::string::npos) {
                // Drops everything up to the first ")". In "a(?#x)b" the comment opens at 1 and
                // closes at 5, so the loop goes on at 6 and "ab" is kept.
                i = close;
                continue;
            }
        }
        kept += c;
    }
    return kept;
}

} // namespace

// Returns whole matches in text order, not their groups. The expression is compiled on each call.
std::vector<std::string> regexFindAll(const std::string& text, const std::string& expression)
{
    std::vector<std::string> matches;
    try {
        const boost::regex pattern(withoutComments(expression), boost::regex::perl);
        // The iterator moves on by one character after an empty match, so expressions
        // that can match nothing do not spin.
        for (boost::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
            matches.push_back(it->str());
    } catch (const std::runtime_error& e) {
        VLOG(TEXT_ERROR, FILE_CONST, "vantor::regexFindAll")
            << "ERROR: regular expression \"" << expression << "\" failed: " << e.what() << logEnd;
        // Matching can also fail part of the way through, so the matches found before the failure
        // are dropped: the caller gets the full list or an empty one.
        matches.clear();
    }
    return matches;
}

KeyValues parseKeyValues(const std::string& text)
{
    // Key: anything but ; | ^ } {; value: anything but ; | ^ }.
    static const boost::regex pattern("[^;|^\\}|^\\{]*=[^;|^\\}]*", boost::regex::perl);
    KeyValues result;
    for (boost::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        // A view into `text`, which outlives the loop, so only accepted pairs are copied.
        const std::string_view item(text.data() + it->position(), static_cast<std::size_t>(it->length()));
        const std::string_view::size_type equals = item.find('=');
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        // The key part of the pattern can itself take in "=", so "a=b=c" arrives as one item. Its
        // value would be "b=c", and the item is dropped whole, as are "=1" and "a=".
        if (key.empty() || value.empty() || value.find('=') != std::string_view::npos)
            continue;
        // When a key is repeated, the last value wins.
        result.insert_or_assign(std::string(key), std::string(value));
    }
    return result;
}

// For "a=1,b=2{x=3}" with "," the blocks are "a=1,b=2" and "x=3}", giving two assignments and the
// option x = 3. The closing brace needs no handling because parseKeyValues stops a value at it.
// Assignments keep their order and duplicates, and blocks after the second are ignored.
VarAssignments parseVarAssignments(std::string_view text, std::string_view delimiters)
{
    VarAssignments result;
    const std::vector<std::string> blocks = split(text, "{");
    if (blocks.empty())
        return result;
    if (blocks.size() > 1)
        result.options_ = parseKeyValues(blocks[1]);
    for (const std::string& item : split(blocks[0], delimiters)) {
        auto assignment = splitAssignment(item);
        // An item of "=" alone names nothing.
        if (!assignment.first.empty())
            result.assignments_.push_back(std::move(assignment));
    }
    return result;
}

// Reads a single pair without item delimiters, so "a=1,2{x=3}" has the value "1,2". Unlike
// parseVarAssignments it does not filter out an empty name.
VarAssignment parseVarAssignment(std::string_view text)
{
    VarAssignment result;
    const std::vector<std::string> blocks = split(text, "{");
    if (blocks.empty())
        return result;
    std::tie(result.name_, result.value_) = splitAssignment(blocks[0]);
    if (blocks.size() > 1)
        result.options_ = parseKeyValues(blocks[1]);
    return result;
}

// The whole text must be the reference: "@name" asks for the key "name", while an "@" further on
// is ordinary text.
std::string resolveReference(const std::string& text)
{
    if (isReference(text))
        return getConfigString(text.substr(1), std::string());
    return text;
}

// Reads a leading number and ignores what follows it, so "12px" gives 12. A reference passes the
// default on to the configuration getter.
int parseInt(const std::string& text, int defaultValue)
{
    if (isReference(text))
        return getConfigInt(text.substr(1), defaultValue);
    return scanOr(text, "%d", defaultValue);
}

unsigned int parseUInt(const std::string& text, unsigned int defaultValue)
{
    if (isReference(text))
        return static_cast<unsigned int>(getConfigInt(text.substr(1), static_cast<int>(defaultValue)));
    return scanOr(text, "%u", defaultValue);
}

float parseFloat(const std::string& text, float defaultValue)
{
    if (isReference(text))
        return getConfigFloat(text.substr(1), defaultValue);
    return scanOr(text, "%f", defaultValue);
}

// Goes through parseFloat, so both the result and the default have float precision: "16777217"
// gives 16777216.
double parseDouble(const std::string& text, double defaultValue)
{
    return parseFloat(text, static_cast<float>(defaultValue));
}

bool parseBool(const std::string& text, bool defaultValue)
{
    // The default is handed over as "1" or "0", so that it reads back as itself in the tests
    // below.
    const std::string value = isReference(text) ? getConfigString(text.substr(1), defaultValue ? "1" : "0") : text;
    if (value == "true" || value == "1" || value == "yes")
        return true;
    if (value == "false" || value == "0" || value == "no")
        return false;
    // The words are matched exactly, so "True" or " 1" also ends up here.
    return defaultValue;
}

std::string intToString(int value)
{
    return toText(value);
}

std::string uintToString(unsigned int value)
{
    return toText(value);
}

std::string ulongToString(unsigned long value)
{
    return toText(value);
}

// Six significant digits at most: 1234567 becomes "1.23457e+06", so reading the text back may not
// give the same number.
std::string floatToString(float value)
{
    return toText(value);
}

std::string doubleToString(double value)
{
    return toText(value);
}

// Widens byte by byte without a code page, so the result has one unit per byte. The step through
// unsigned char matters where char is signed: byte 0xE9 becomes 0x00E9 and not 0xFFE9.
std::u16string toWide(std::string_view text)
{
    std::u16string result(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    return result;
}

// Undoes toWide by keeping the low byte of each unit. A unit above 0xFF loses its high byte:
// 0x0416 becomes 0x16.
std::string toNarrow(std::u16string_view text)
{
    std::string result(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<char>(text[i] & 0xFF);
    return result;
}

std::string cp1251ToUtf8(std::string_view text)
{
    // A CP1251 character takes at most three bytes in UTF-8.
    return convertText(text, "UTF-8", "CP1251", 3, false, "vantor::cp1251ToUtf8");
}

std::string utf8ToCp1251(std::string_view text)
{
    // Never longer than the input: one byte per character, one "?" per bad sequence.
    return convertText(text, "CP1251", "UTF-8", 1, true, "vantor::utf8ToCp1251");
}

// Accepts both kinds of slash, and a path that ends in one gives an empty name.
std::string fileStem(std::string_view path, bool keepExtension)
{
    const std::string_view::size_type slash = path.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!keepExtension) {
        // The search starts at 1 so that a leading dot stays part of the name: ".profile" is kept
        // whole. The cut is at the first dot after that, so "b.tar.gz" gives "b".
        const std::string_view::size_type dot = name.find('.', 1);
        if (dot != std::string_view::npos)
            name = name.substr(0, dot);
    }
    return std::string(name);
}

int doubleToInt(double value)
{
    return saturate<int>(value);
}

int floatToInt(float value)
{
    // Widened because a double holds both int limits exactly, while a float rounds 2147483647 up
    // to 2147483648.
    return saturate<int>(static_cast<double>(value));
}

// Whole numbers beyond 2^24 may be rounded: 16777217 becomes 16777216.
float intToFloat(int value)
{
    return static_cast<float>(value);
}

double intToDouble(int value)
{
    return static_cast<double>(value);
}

int intToInt(int value)
{
    return value;
}

// Returns false and leaves `out` untouched when the text does not start with a number; leading
// white space is allowed and trailing text is ignored.
bool scanLeadingInt(const std::string& text, int& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // Read as long long so that a number too large for an int can be held at its limit:
    // "3000000000" gives 2147483647. strtoll itself stops at the long long limits, so longer
    // numbers end up there too.
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin)
        return false;
    if (value < std::numeric_limits<int>::min())
        out = std::numeric_limits<int>::min();
    else if (value > std::numeric_limits<int>::max())
        out = std::numeric_limits<int>::max();
    else
        out = static_cast<int>(value);
    return true;
}

// Follows the same contract as scanLeadingInt, but without a clamp: a number too large for a float
// comes back as infinity, and strtof also accepts "inf" and "nan".
bool scanLeadingFloat(const std::string& text, float& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    if (end == begin)
        return false;
    out = value;
    return true;
}

} // namespace vantor
