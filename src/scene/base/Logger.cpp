#include "scene/base/Logger.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "scene/base/LogLocation.h"

namespace vantor {

namespace {

// Whatever writes into the log file holds this: the logger's records, the console streams
// sent into the log, and a thread that ends the process while the main thread is held up
// elsewhere (see Logger::endFromAnyThread). Constant-initialised and with nothing to destroy,
// so that it is still there for such a thread while the process's exit tears down the rest.
std::mutex fileLock;
// The logger while its file is open and its own, under fileLock; nothing before it opens
// and once it is being destroyed.
Logger* openLogger = nullptr;

// A console stream's buffer while the console goes into the log: everything goes to the
// log, and the lines that end the program are also copied to the terminal.
class FatalLineCopy : public std::streambuf {
public:
    FatalLineCopy(std::streambuf* log, std::streambuf* terminal) : log_(log), terminal_(terminal) {}

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const std::lock_guard<std::mutex> writing(fileLock);
        return put(traits_type::to_char_type(c));
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        const std::lock_guard<std::mutex> writing(fileLock);
        for (std::streamsize i = 0; i < count; ++i)
            if (traits_type::eq_int_type(put(text[i]), traits_type::eof()))
                return i;
        return count;
    }
    int sync() override
    {
        const std::lock_guard<std::mutex> writing(fileLock);
        if (terminal_ != nullptr)
            terminal_->pubsync();
        return log_->pubsync();
    }

private:
    int_type put(char ch)
    {
        line_ += ch;
        if (ch == '\n')
            endLine();
        return log_->sputc(ch);
    }
    void endLine()
    {
        if (terminal_ != nullptr && isFatalLine(line_)) {
            terminal_->sputn(line_.data(), static_cast<std::streamsize>(line_.size()));
            terminal_->pubsync();
        }
        line_.clear();
    }
    static bool isFatalLine(std::string_view line)
    {
        return line.starts_with("CRITICAL ERROR") || line.starts_with("BAILING OUT");
    }

    std::streambuf* log_;
    std::streambuf* terminal_;
    std::string line_;
};

// What the one logger keeps besides its header's fields: the console buffers it puts in
// front of the log, and the warnings and errors written before it was opened.
struct ConsoleState {
    std::unique_ptr<std::streambuf> outToLog;
    std::unique_ptr<std::streambuf> errToLog;
    bool opened = false; // open was tried
    std::vector<LogRecord> early;
};

ConsoleState& console()
{
    static ConsoleState state;
    return state;
}

// Constant-initialised, so a printer installed during static initialisation finds it ready.
ConsolePrinter consolePrinter = nullptr;

} // namespace

bool installConsolePrinter(ConsolePrinter printer)
{
    consolePrinter = printer;
    return true;
}

void printOnConsole(std::string_view line)
{
    if (consolePrinter != nullptr)
        consolePrinter(line);
}

int logLevelOf(std::uint64_t code)
{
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
    // Built before it is opened: opening asks where the log goes (the profile manager, which
    // comes up then), and whatever logs meanwhile reaches this same, not yet opened logger.
    // Its console state comes first, so that it outlives the logger, which hands the console
    // back.
    console();
    static Logger logger;
    static bool started = false;
    if (!started) {
        started = true;
        logger.open(LogLocation::current().logFilePath());
    }
    return logger;
}

void Logger::open(const std::string& path)
{
    path_ = path;
    ConsoleState& state = console();
    state.opened = true;
    file_.open(path, std::ios::out | std::ios::trunc);
    // Console output follows the log only when there is a log to follow; otherwise the
    // fatal lines would vanish with nowhere to go.
    if (file_.is_open()) {
        std::streambuf* terminal = std::cerr.rdbuf();
        state.outToLog = std::make_unique<FatalLineCopy>(file_.rdbuf(), terminal);
        state.errToLog = std::make_unique<FatalLineCopy>(file_.rdbuf(), terminal);
        savedOut_ = std::cout.rdbuf(state.outToLog.get());
        savedErr_ = std::cerr.rdbuf(state.errToLog.get());
    } else {
        std::cerr << "ERROR: cannot open the log file \"" << path << "\" (" << std::strerror(errno)
                  << "); warnings and errors go to standard error" << std::endl;
    }
    setListThreshold(LEVEL_ERROR);
    setFileThreshold(LEVEL_DEBUG);
    const std::lock_guard<std::mutex> writing(fileLock);
    std::ostream& early = file_.is_open() ? static_cast<std::ostream&>(file_) : std::cerr;
    for (const LogRecord& record : std::exchange(state.early, {}))
        early << formatLine(record);
    early.flush();
    if (file_.is_open())
        openLogger = this;
}

Logger::~Logger()
{
    const std::lock_guard<std::mutex> writing(fileLock);
    openLogger = nullptr;
    if (file_.is_open())
        file_.flush();
    if (savedOut_ != nullptr)
        std::cout.rdbuf(savedOut_);
    if (savedErr_ != nullptr)
        std::cerr.rdbuf(savedErr_);
    if (file_.is_open())
        file_.close();
}

void Logger::endFromAnyThread(const LogRecord& last)
{
    const std::string line = formatLine(last);
    // A thread held up inside a write (a file system that does not answer) keeps the lock;
    // the process then ends without the line rather than not at all.
    constexpr auto PATIENCE = std::chrono::milliseconds(500);
    const auto end = std::chrono::steady_clock::now() + PATIENCE;
    while (!fileLock.try_lock()) {
        if (std::chrono::steady_clock::now() > end)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Kept locked for good: a line from another thread after this one would be cut off by the
    // end, or written into a closed file.
    if (openLogger == nullptr)
        return;
    openLogger->file_ << line;
    openLogger->file_.flush();
    openLogger->file_.close();
}

std::string Logger::formatLine(const LogRecord& record)
{
    std::ostringstream line;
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
    const std::lock_guard<std::mutex> writing(fileLock);
    if (record.level_ >= fileThreshold_ && file_.is_open()) {
        file_ << formatLine(record);
        file_.flush();
    } else if (record.level_ >= LEVEL_WARNING && !console().opened) {
        console().early.push_back(record);
    } else if (record.level_ >= LEVEL_WARNING && !file_.is_open()) {
        std::cerr << formatLine(record) << std::flush;
    }
    if (record.level_ >= listThreshold_)
        list_.push_back(record);
}

void Logger::setListThreshold(int level)
{
    listThreshold_ = level;
    std::erase_if(list_, [level](const LogRecord& r) { return r.level_ < level; });
}

void Logger::setFileThreshold(int level)
{
    fileThreshold_ = level;
}

} // namespace vantor
