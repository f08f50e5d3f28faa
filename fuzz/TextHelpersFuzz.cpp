// The text helpers that take scene descriptions, property values and configuration values
// apart. The first line of an input is used as a pattern where a helper takes one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "scene/base/TextHelpers.h"

using namespace vantor;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    fuzz::useScratchUserFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = text.find('\n');
    const std::string pattern = text.substr(0, lineEnd);
    const std::string rest = lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);

    split(text, ",; ");
    splitToSet(text, ",");
    splitWide(toWide(text), u"^~");
    removeChar(text, ' ');
    stripBrackets(text);
    stripOptions(text);
    substringBetween(rest, pattern, "}");
    regexFindAll(rest, pattern);
    parseKeyValues(text);
    parseVarAssignments(text, ",");
    parseVarAssignment(text);
    resolveReference(text);
    parseInt(text, 0);
    parseUInt(text, 0);
    parseFloat(text, 0.0f);
    parseDouble(text, 0.0);
    parseBool(text, false);
    toNarrow(toWide(text));
    utf8ToCp1251(cp1251ToUtf8(text));
    fileStem(text, false);
    fileStem(text, true);
    int number = 0;
    scanLeadingInt(text, number);
    float real = 0.0f;
    scanLeadingFloat(text, real);
    return 0;
}
