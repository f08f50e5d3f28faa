#pragma once

#include <map>
#include <string>

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

namespace vantor {

// The game's localized texts: text key to the text shown to the player. Filled from
// "core.dat" and kept for the whole run. Keys and values are kept as the bytes they came
// in.
class StringManager {
public:
    // The one table, empty until "core.dat" is read; destroyed at exit.
    static StringManager& instance();

    StringManager() = default;
    // Copyable member by member: the core-file reader reads into a copy and assigns it back.
    StringManager(const StringManager&) = default;
    StringManager& operator=(const StringManager&) = default;
    virtual ~StringManager() = default;

    // The text of the key (exact, case-sensitive). For a key the table does not hold: ""
    // while empty-for-missing is set (the default, captions off for unnamed objects), else
    // the key itself.
    std::string getString(const std::string& key) const;
    void setEmptyForMissing(bool empty) { emptyForMissing_ = empty; }
    bool isEmptyForMissing() const { return emptyForMissing_; }
    // Adds the entries of the text source "/textual/" + name from the virtual file system:
    // one "key<TAB>value" per line (runs of tabs count as one), a later key replacing an
    // earlier one; empty lines, lines beginning with ";" and lines of any other shape are
    // skipped. A missing file ends the program ("BAILING OUT: file not found", exit code
    // 2000).
    void load(const std::string& name);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::map<std::string, std::string> strings_;
    // Run-time only, not part of the stored table.
    bool emptyForMissing_ = true;
};

} // namespace vantor
