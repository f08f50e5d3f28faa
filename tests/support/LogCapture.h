#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scene/base/Logger.h"
#include "support/TempDir.h"

namespace vantor::test {

// Collects the log records written from now on, every level included. Starts the logger
// in a private per-user folder when no logger exists yet.
class LogCapture {
public:
    LogCapture()
    {
        useUserDataFolder(home_);
        Logger::instance().setListThreshold(LEVEL_VERBOSE);
        first_ = Logger::instance().records().size();
    }

    // The records written since the capture started or since the last take.
    std::vector<LogRecord> take()
    {
        const auto& all = Logger::instance().records();
        std::vector<LogRecord> records(all.begin() + static_cast<std::ptrdiff_t>(first_), all.end());
        first_ = all.size();
        return records;
    }
    std::vector<std::string> takeTexts()
    {
        std::vector<std::string> texts;
        for (const LogRecord& record : take())
            texts.push_back(record.text_);
        return texts;
    }

private:
    TempDir home_;
    std::size_t first_ = 0;
};

} // namespace vantor::test
