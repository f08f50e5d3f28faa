#pragma once

#include <cstdint>

namespace vantor {

// The states of a thing that opens and closes over time: a door, a container's moving part and
// a close-up. They are the root's status, stored in snapshots, so the numbers stay.
struct OpenState {
    enum Value : std::int32_t {
        CLOSED = 2,
        OPEN = 3,
        OPENING = 4,
        CLOSING = 5,
    };
};

} // namespace vantor
