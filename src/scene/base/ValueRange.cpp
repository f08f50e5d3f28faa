#include "scene/base/ValueRange.h"

#include <algorithm>
#include <sstream>

namespace vantor {

bool ValueRange::contains(double value) const
{
    // A limit is in range whether a field holds it as a double or as a float (rounded either
    // way). Written so that NaN fails every comparison.
    const double lowest = std::min(low, static_cast<double>(static_cast<float>(low)));
    const double highest = std::max(high, static_cast<double>(static_cast<float>(high)));
    return (value >= lowest && value <= highest) || (zeroToo && value == 0.0);
}

std::string ValueRange::refusal(double value, const std::string& what) const
{
    std::ostringstream text;
    text << what << " is " << value << ", outside " << (zeroToo ? "0 and " : "") << low << " to " << high;
    if (*unit != '\0')
        text << " " << unit;
    return text.str();
}

float ValueRange::check(double value, const std::string& what) const
{
    if (!contains(value))
        throw ValueRangeError(refusal(value, what));
    return static_cast<float>(value);
}

} // namespace vantor
