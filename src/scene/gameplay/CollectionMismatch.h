#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace vantor {

// Thrown while a snapshot is read when an object's per-child flag list does not hold one
// flag per child: the object would index past one of the two lists later, so the file is
// refused instead.
class CollectionMismatch : public std::runtime_error {
public:
    CollectionMismatch(const std::string& className, std::size_t flags, std::size_t children)
        : std::runtime_error(className + ": collection size (" + std::to_string(flags) +
                             ") and object count (" + std::to_string(children) +
                             ") mismatch in the stored data")
    {
    }
};

} // namespace vantor
