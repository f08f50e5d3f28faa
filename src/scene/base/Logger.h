#pragma once

#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tarnel/Singleton.h"

namespace vantor {

// Severity codes: the level of a record follows from the range its 64-bit code falls in.
inline constexpr std::uint64_t LOG_INFO = 0x2000000080000000ULL;
inline constexpr std::uint64_t LOG_DEBUG = 0x4000000080000000ULL;
inline constexpr std::uint64_t LOG_VERBOSE = 0x8000000080000000ULL;

// Levels, from the most to the least verbose.
inline constexpr int LEVEL_VERBOSE = 0;
inline constexpr int LEVEL_DEBUG = 1;
inline constexpr int LEVEL_INFO = 2;
inline constexpr int LEVEL_WARNING = 3;
inline constexpr int LEVEL_ERROR = 4;

int logLevelOf(std::uint64_t code);
char logLevelLetter(int level);
// The level word of a code's range followed by the code in decimal, e.g. "ERROR: (37)".
std::string writeLogPrefix(std::uint64_t code);

// One log line under construction: a statement inserts its pieces and ends with logEnd.
class LogRecord {
public:
    LogRecord(std::string text, std::uint64_t code, std::string file, std::string function, int line);

    template <class T>
    LogRecord& operator<<(const T& value)
    {
        std::ostringstream out;
        out << value;
        text_ += out.str();
        return *this;
    }
    LogRecord& operator<<(LogRecord& (*manipulator)(LogRecord&)) { return manipulator(*this); }

    // Empties the text, so a record ended twice writes its second line empty.
    void flush() { text_.clear(); }

    int level_;
    std::uint64_t code_;
    std::string text_;
    std::string file_;
    std::string function_;
    int line_;
    std::tm time_; // local date and time when the record was built
};

// Ends a statement: hands the record to the logger and empties its text.
LogRecord& logEnd(LogRecord& record);

// The one logger: writes "work.log" in the per-user data folder and keeps error records
// in memory. Standard output and error are sent into the log once it is open, so the
// engine's fatal lines land there too.
class Logger : public tarnel::Singleton<Logger> {
public:
    // Creates the logger and opens "work.log" on the first call.
    static Logger& instance();

    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void write(const LogRecord& record);
    void setListThreshold(int level);
    void setFileThreshold(int level);

    int fileThreshold() const { return fileThreshold_; }
    int listThreshold() const { return listThreshold_; }
    const std::vector<LogRecord>& records() const { return list_; }
    bool isOpen() const { return file_.is_open(); }
    const std::string& path() const { return path_; }

    // One line of the log file for a record, line end included.
    static std::string formatLine(const LogRecord& record);

    // For a process that ends at once (_exit) from a thread other than the one writing the
    // log: writes `last` as the log's last line, flushes and closes the file, and keeps any
    // later line from being written. Safe at any moment from any thread, before the log opens
    // (nothing to write then) and while the process's exit destroys the logger included.
    static void endFromAnyThread(const LogRecord& last);

private:
    Logger() = default;
    void open(const std::string& path);

    std::streambuf* savedOut_ = nullptr;
    std::streambuf* savedErr_ = nullptr;
    std::vector<LogRecord> list_;
    int fileThreshold_ = 0;
    int listThreshold_ = 0;
    std::ofstream file_;
    std::string path_;
};

// The developer console sits above the objects: it installs the function that prints a line
// on it when the program starts. Without one (a program without the console) a line goes
// nowhere.
using ConsolePrinter = void (*)(std::string_view line);
// True, so that a static initialiser can install it.
bool installConsolePrinter(ConsolePrinter printer);
void printOnConsole(std::string_view line);

} // namespace vantor

// A log statement: VLOG(LOG_DEBUG, FILE_CONST, "vantor::Class::method") << "text" << logEnd;
#define VLOG(code, file, function) ::vantor::LogRecord(std::string(), (code), (file), (function), __LINE__)
