/*
 * Turns a numeric code into a severity and a record into a line of the log file, an entry in an
 * in-memory list, or both. The code alone fixes a record's level; logEnd then hands the record to
 * the one shared logger, which tests it against two separate thresholds. First use of that logger
 * opens the file and redirects console output into it.
 */
#include "scene/object/Logger.h"

#include <iostream>

#include "scene/core/ProfileManager.h"

namespace vantor {

int logLevelOf(std::uint64_t code)
{
    // Bounds are tested in rising order and exclude their upper end: 0x1000000080000000 itself is
    // already a warning.
    if (code >= 1 && code < 0x1000000080000000ULL)
        return LEVEL_ERROR;
    if (code < 0x2000000080000000ULL)
        return LEVEL_WARNING; // also code 0
    if (code < 0x4000000080000000ULL)
        return LEVEL_INFO;
    if (code < 0x8000000080000000ULL)
        return LEVEL_DEBUG;
    return LEVEL_VERBOSE;
}

char logLevelLetter(int level)
{
    static constexpr char letters[] = {'V', 'D', 'I', 'W', 'E'};
    return level >= 0 && level <= 4 ? letters[level] : '?';
}

std::string writeLogPrefix(std::uint64_t code)
{
    // Indexed by level, so the order must match the LEVEL_ values, as with the letters above.
    static constexpr const char* prefixes[] = {"VERBOSE: ", "DEBUG: ", "INFO: ", "WARNING: ", "ERROR: "};
    return std::string(prefixes[logLevelOf(code)]) + "(" + std::to_string(code) + ")";
}

LogRecord::LogRecord(std::string text, std::uint64_t code, std::string file, std::string function, int line)
    : level_(logLevelOf(code)), code_(code), text_(std::move(text)), file_(std::move(file)),
      function_(std::move(function)), line_(line), time_{}
{
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &time_);
}

LogRecord& logEnd(LogRecord& record)
{
    Logger::instance().write(record);
    record.flush();
    return record;
}

Logger& Logger::instance()
{
    // Built before it is opened: opening asks the profile manager for the folder, and
    // whatever logs meanwhile reaches this same, not yet opened logger.
    static Logger logger;
    static bool started = false;
    if (!started) {
        // Set before opening, so that a nested call made meanwhile skips this block instead of
        // opening again.
        started = true;
        logger.open(ProfileManager::instance().getUserFilePath("work.log"));
    }
    return logger;
}

void Logger::open(const std::string& path)
{
    path_ = path;
    file_.open(path, std::ios::out | std::ios::trunc);
    // Console output follows the log only when there is a log to follow; otherwise the
    // fatal lines would vanish with nowhere to go.
    if (file_.is_open()) {
        savedOut_ = std::cout.rdbuf(file_.rdbuf());
        savedErr_ = std::cerr.rdbuf(file_.rdbuf());
    }
    // Also drops anything below an error that was listed before opening.
    setListThreshold(LEVEL_ERROR);
    setFileThreshold(LEVEL_DEBUG);
}

Logger::~Logger()
{
    if (file_.is_open())
        file_.flush();
    // The streams get their own buffers back before file_ goes, or later console output would
    // write through a destroyed buffer.
    if (savedOut_ != nullptr)
        std::cout.rdbuf(savedOut_);
    if (savedErr_ != nullptr)
        std::cerr.rdbuf(savedErr_);
    if (file_.is_open())
        file_.close();
}

std::string Logger::formatLine(const LogRecord& record)
{
    std::ostringstream line;
    // Times are not zero-padded: an error with code 255 at 09:05:03 starts with E[9:5:3], then
    // 0xffh.
    line << logLevelLetter(record.level_) << '[' << record.time_.tm_hour << ':' << record.time_.tm_min << ':'
         << record.time_.tm_sec << "]\t";
    if (record.level_ >= LEVEL_WARNING)
        line << "0x" << std::hex << record.code_ << std::dec << "h\t";
    line << '"' << record.text_ << '"';
    if (record.level_ == LEVEL_DEBUG || record.level_ >= LEVEL_WARNING)
        line << '\t' << record.function_ << " (" << record.file_ << ", :" << record.line_ << ')';
    line << '\n';
    return line.str();
}

void Logger::write(const LogRecord& record)
{
    if (record.level_ >= fileThreshold_ && file_.is_open()) {
        file_ << formatLine(record);
        file_.flush();
    }
    if (record.level_ >= listThreshold_)
        list_.push_back(record);
}

void Logger::setListThreshold(int level)
{
    listThreshold_ = level;
    // Raising the threshold discards listed records for good; lowering it brings none back.
    std::erase_if(list_, [level](const LogRecord& r) { return r.level_ < level; });
}

void Logger::setFileThreshold(int level)
{
    fileThreshold_ = level;
}

} // namespace vantor
