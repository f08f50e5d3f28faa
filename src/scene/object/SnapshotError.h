#pragma once

#include <stdexcept>

namespace vantor {

// A snapshot that cannot be used: missing, unreadable, not a gzip stream, damaged
// (CRC-32 or length mismatch, truncated, trailing bytes) or without a valid archive header.
class SnapshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vantor
