#pragma once

#include <memory>

namespace vantor {

// A member kept behind a pointer that behaves as a plain member: always present, copied
// with its holder. The holder's header then needs only a declaration of the member's
// class, so the many units that include the holder do not parse the member's header. The
// holder defines its constructors, assignment and destructor where T is complete.
template <class T>
class ValueBox {
public:
    ValueBox() : value_(std::make_unique<T>()) {}
    ValueBox(const ValueBox& other) : value_(std::make_unique<T>(*other.value_)) {}
    ValueBox& operator=(const ValueBox& other)
    {
        *value_ = *other.value_;
        return *this;
    }
    ~ValueBox() = default;

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return value_.get(); }
    const T* operator->() const { return value_.get(); }

private:
    std::unique_ptr<T> value_;
};

} // namespace vantor
