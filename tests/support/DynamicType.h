#pragma once

#include <ostream>
#include <typeinfo>

namespace vantor::test {

// The class of the object a pointer (raw or smart) points at, comparable with typeid(X) and
// with another DynamicType, and printed by name when an expectation fails. The pointer is
// read outside typeid, so reading it through a call is not mistaken for a side effect there.
struct DynamicType {
    const std::type_info* info;

    bool operator==(const std::type_info& other) const { return *info == other; }
    bool operator==(const DynamicType& other) const { return *info == *other.info; }
    friend std::ostream& operator<<(std::ostream& out, const DynamicType& type) { return out << type.info->name(); }
};

template <class Pointer>
DynamicType dynamicType(const Pointer& pointer)
{
    const auto& object = *pointer;
    return DynamicType{&typeid(object)};
}

} // namespace vantor::test
