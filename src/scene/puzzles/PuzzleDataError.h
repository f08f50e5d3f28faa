#pragma once

#include <stdexcept>
#include <string>

namespace vantor {

// Thrown while a puzzle is read from a snapshot whose data contradict each other (a count
// or index that does not fit its list): the file is refused rather than read into an
// object that would index past its lists.
class PuzzleDataError : public std::runtime_error {
public:
    explicit PuzzleDataError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace vantor
