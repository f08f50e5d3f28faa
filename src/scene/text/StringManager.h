#pragma once

#include <map>
#include <string>

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

namespace vantor {

// The game's localized texts: text key to the text shown to the player. Filled from
// "core.dat" and kept for the whole run.
class StringManager {
public:
    // The one table, empty until "core.dat" is read; destroyed at exit.
    static StringManager& instance();

    StringManager() = default;
    // Copyable member by member: the core-file reader reads into a copy and assigns it back.
    StringManager(const StringManager&) = default;
    StringManager& operator=(const StringManager&) = default;
    virtual ~StringManager() = default;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar & boost::serialization::make_nvp("strings_", strings_);
    }

    std::map<std::string, std::string> strings_;
};

} // namespace vantor
