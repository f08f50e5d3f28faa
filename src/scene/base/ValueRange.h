#pragma once

#include <stdexcept>
#include <string>

namespace vantor {

// A number from a file or from content that lies outside the range of its kind. A file
// being read is refused as damaged.
class ValueRangeError : public std::runtime_error {
public:
    explicit ValueRangeError(const std::string& what) : std::runtime_error(what) {}
};

// The range a number from a file or from content must lie in before it reaches code that
// computes in floats or turns it into a count (the physics and the particle libraries):
// far beyond anything a level needs, and far enough below the float and int limits that
// what is computed from it stays finite and countable.
struct ValueRange {
    const char* unit;
    double low;
    double high;
    bool zeroToo = false; // 0 is in range as well

    // Not a number is never in range.
    bool contains(double value) const;
    // Why the value is refused: "<what> is <value>, outside <low> to <high> <unit>".
    std::string refusal(double value, const std::string& what) const;
    // The value as a float; ValueRangeError naming `what` when it is not in range.
    float check(double value, const std::string& what) const;
};

} // namespace vantor
