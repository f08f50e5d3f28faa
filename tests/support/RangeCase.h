#pragma once

#include <ostream>
#include <string>

#include "support/CaseNames.h"

namespace vantor::test {

// A case of a table of stored numbers checked for range as they are read: which number (as
// the test's table of numbers names it), a word for the value given, the value, and whether
// the read refuses it.
struct RangeCase {
    const char* value;
    const char* label;
    double number;
    bool refused;
};

inline std::string nameOf(const RangeCase& c)
{
    return caseName(c.value, c.label);
}

inline void PrintTo(const RangeCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

} // namespace vantor::test
