#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace vantor {

// The engine's exception: where it was thrown and a code whose range gives its severity.
// It writes itself to the log the moment it is built.
class Exception : public std::exception {
public:
    Exception(std::string file, std::string function, int line, std::uint64_t code);

    const char* what() const noexcept override { return message_.c_str(); }
    void log() const;

    std::string message_;
    std::string file_;
    std::string function_;
    int line_;
    std::uint64_t code_;
};

} // namespace vantor
