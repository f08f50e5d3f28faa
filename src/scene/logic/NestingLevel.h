#pragma once

#include <string>

#include "scene/base/ValueRange.h"

namespace vantor {

// One level of a structure that is read by recursion (sub-actions in actions, variables under
// variables), held while what lies inside it is read: a damaged file nested thousands deep
// would exhaust the stack before anything else noticed. `depth` counts the levels around
// what is being read.
class NestingLevel {
public:
    // ValueRangeError naming `what` when more than `most` levels lie around it already.
    NestingLevel(int& depth, int most, const std::string& what) : depth_(depth)
    {
        if (depth_ > most)
            throw ValueRangeError(what + " nested more than " + std::to_string(most) + " deep");
        ++depth_;
    }
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& depth_;
};

} // namespace vantor
