#pragma once

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace vantor::test {

// A table case's name as gtest and ctest list it: letters and digits kept, every run of
// anything else one underscore, none at either end ("group, other checked" gives
// "group_other_checked"). Pieces are joined by underscores.
inline std::string caseName(std::string_view text)
{
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            if (gap && !name.empty())
                name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? std::string("empty") : name;
}

template <class First, class... Rest>
std::string caseName(const First& first, const Rest&... rest)
{
    std::string joined{std::string_view(first)};
    ((joined += ' ', joined += std::string_view(rest)), ...);
    return caseName(std::string_view(joined));
}

// The name generator for a table whose case type has a `nameOf` overload beside it (found by
// argument-dependent lookup). Give the type a `PrintTo` printing the same name too: ctest
// shows every case's printed value, and without one that is its raw bytes.
struct NamedCases {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return nameOf(info.param);
    }
};

} // namespace vantor::test
