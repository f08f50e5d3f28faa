#pragma once

#include <stdexcept>

namespace tarnel {

// Thrown when a second instance of a single-instance class is built.
class SingletonInstanceException : public std::logic_error {
public:
    SingletonInstanceException() : std::logic_error("tarnel::Singleton: instance already exists") {}
};

// Records the first default-constructed object of T as the class's single instance.
// Copies neither check nor register: the snapshot readers read a manager into a copy
// and assign it to the live one. The record is never cleared, so a destroyed instance
// cannot be replaced by a new one during the process.
template <class T>
class Singleton {
public:
    static bool hasInstance() { return instance_ != nullptr; }

protected:
    Singleton()
    {
        if (instance_ != nullptr)
            throw SingletonInstanceException();
        // Only the base is complete here: keep it as a base pointer and cast when asked.
        instance_ = this;
    }
    Singleton(const Singleton&) {}
    Singleton& operator=(const Singleton&) { return *this; }
    ~Singleton() = default;

    static T* registeredInstance() { return static_cast<T*>(instance_); }

private:
    static inline Singleton* instance_ = nullptr;
};

} // namespace tarnel
