#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/binary_oarchive.hpp>

#include "scene/base/Logger.h"
#include "scene/core/LevelItems.h"
#include "scene/core/TypeRegistration.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor::test {

// The running level as the engine writes it: equal bytes, equal level.
inline std::string levelBytes()
{
    std::ostringstream bytes;
    {
        boost::archive::binary_oarchive archive(bytes, 0);
        registerTypes(archive);
        for (const LevelItem& item : levelItems())
            item.write(archive, item.name, nullptr);
    }
    return bytes.str();
}

// The first "ERROR: " line of the records that names the path (and holds `reason`, when
// given), or an empty text when there is none.
inline std::string errorLineText(const std::vector<LogRecord>& records, const std::string& path,
                                 const std::string& reason = std::string())
{
    for (const LogRecord& record : records)
        if (record.level_ == LEVEL_ERROR && record.text_.rfind("ERROR: ", 0) == 0
            && record.text_.find(path) != std::string::npos && record.text_.find(reason) != std::string::npos)
            return record.text_;
    return std::string();
}

// Whether an "ERROR: " line of the records names the path (and holds `reason`, when given).
inline bool errorLineNaming(const std::vector<LogRecord>& records, const std::string& path,
                            const std::string& reason = std::string())
{
    return !errorLineText(records, path, reason).empty();
}

} // namespace vantor::test
