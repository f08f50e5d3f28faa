/*
 * Checks the logger from code to line: how a record's code picks level, letter and prefix, how a
 * record becomes text, and where that text ends up. The file tests first point the user data
 * folder at a temporary directory, then use Logger::instance(), which opens work.log there and
 * takes over the console streams. Records built with VLOG are sent by logEnd to the file and to an
 * in-memory list, which have separate thresholds. Cases that end the program run in a child
 * process, and the parent then checks its standard error or the file it left.
 */
#include "scene/base/Logger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "scene/base/Exception.h"
#include "scene/core/ProfileManager.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

struct LevelCase {
    std::uint64_t code;
    int level;
    char letter;
    const char* prefix;
};

// Code 0 is a warning by itself, and codes from 1 up are errors until 0x1000000080000000. The
// cases sit on both sides of a boundary: 0x200000007FFFFFFF is still a warning, and one more,
// LOG_INFO, is already info.
TEST(LogLevel, CodeRangesGiveLevelLetterAndPrefix)
{
    const LevelCase cases[] = {
        {0, LEVEL_WARNING, 'W', "WARNING: (0)"},
        {1, LEVEL_ERROR, 'E', "ERROR: (1)"},
        {37, LEVEL_ERROR, 'E', "ERROR: (37)"},
        {0x100000007FFFFFFFULL, LEVEL_ERROR, 'E', "ERROR: (1152921506754330623)"},
        {0x1000000080000000ULL, LEVEL_WARNING, 'W', "WARNING: (1152921506754330624)"},
        {0x200000007FFFFFFFULL, LEVEL_WARNING, 'W', "WARNING: (2305843011361177599)"},
        {LOG_INFO, LEVEL_INFO, 'I', "INFO: (2305843011361177600)"},
        {LOG_DEBUG, LEVEL_DEBUG, 'D', "DEBUG: (4611686020574871552)"},
        {0x800000007FFFFFFFULL, LEVEL_DEBUG, 'D', "DEBUG: (9223372039002259455)"},
        {LOG_VERBOSE, LEVEL_VERBOSE, 'V', "VERBOSE: (9223372039002259456)"},
        {~0ULL, LEVEL_VERBOSE, 'V', "VERBOSE: (18446744073709551615)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(logLevelOf(c.code), c.level);
        EXPECT_EQ(logLevelLetter(c.level), c.letter);
        EXPECT_EQ(writeLogPrefix(c.code), c.prefix);
    }
}

LogRecord recordAt(std::uint64_t code, std::string text, int h, int m, int s)
{
    LogRecord r(std::move(text), code, "src/scene/GameCore", "vantor::loadCore", 12);
    r.time_.tm_hour = h;
    r.time_.tm_min = m;
    r.time_.tm_sec = s;
    return r;
}

// Warnings and errors carry the code in hex, 37 as 0x25h, and their origin; debug lines carry the
// origin without a code; info and verbose lines have neither. Time fields are not padded, so two
// minutes past reads 14:2:7.
TEST(LogLine, FormatDependsOnLevel)
{
    EXPECT_EQ(Logger::formatLine(recordAt(LOG_DEBUG, "Mounting paks", 14, 2, 7)),
              "D[14:2:7]\t\"Mounting paks\"\tvantor::loadCore (src/scene/GameCore, :12)\n");
    EXPECT_EQ(Logger::formatLine(recordAt(LOG_INFO, "hello", 9, 5, 3)), "I[9:5:3]\t\"hello\"\n");
    EXPECT_EQ(Logger::formatLine(recordAt(LOG_VERBOSE, "v", 0, 0, 0)), "V[0:0:0]\t\"v\"\n");
    EXPECT_EQ(Logger::formatLine(recordAt(37, "bad", 23, 59, 59)),
              "E[23:59:59]\t0x25h\t\"bad\"\tvantor::loadCore (src/scene/GameCore, :12)\n");
    EXPECT_EQ(Logger::formatLine(recordAt(0, "", 1, 1, 1)),
              "W[1:1:1]\t0x0h\t\"\"\tvantor::loadCore (src/scene/GameCore, :12)\n");
}

TEST(LogRecord, InsertionFormatsLikeAStream)
{
    LogRecord r("", LOG_DEBUG, "", "", 0);
    r << "n=" << 42 << ' ' << true << ' ' << 18446744073709551615ULL << ' ' << 2.5;
    EXPECT_EQ(r.text_, "n=42 1 18446744073709551615 2.5");
}

class LoggerFile : public ::testing::Test {
protected:
    void SetUp() override { test::useUserDataFolder(home_); }
    std::string logText() const
    {
        return test::readWholeFile(home_.file("Morvane/Quillmoor/1.0/work.log"));
    }
    test::TempDir home_;
};

TEST_F(LoggerFile, OpensWorkLogInThePerUserFolderAndSetsThresholds)
{
    Logger& logger = Logger::instance();
    EXPECT_TRUE(logger.isOpen());
    EXPECT_EQ(logger.path(), home_.file("Morvane/Quillmoor/1.0/work.log"));
    EXPECT_EQ(logger.fileThreshold(), LEVEL_DEBUG);
    EXPECT_EQ(logger.listThreshold(), LEVEL_ERROR);
    EXPECT_EQ(&Logger::instance(), &logger);
}

// The default thresholds split the three records: the verbose one is past LEVEL_DEBUG and reaches
// neither place, the info one goes to the file alone, and the error goes to both. The count of one
// needs a list that starts empty.
TEST_F(LoggerFile, WritesByThresholdAndKeepsOnlyErrorsInMemory)
{
    Logger& logger = Logger::instance();
    VLOG(LOG_VERBOSE, "src/a", "f") << "quiet" << logEnd;
    VLOG(LOG_INFO, "src/a", "f") << "info " << 1 << logEnd;
    VLOG(37, "src/a", "f") << "broken" << logEnd;
    const std::string text = logText();
    EXPECT_EQ(text.find("quiet"), std::string::npos);
    EXPECT_NE(text.find("\"info 1\"\n"), std::string::npos);
    EXPECT_NE(text.find("\t0x25h\t\"broken\"\tf (src/a, :"), std::string::npos);
    ASSERT_EQ(logger.records().size(), 1u);
    EXPECT_EQ(logger.records()[0].text_, "broken");
}

TEST_F(LoggerFile, EndingARecordTwiceWritesAnEmptySecondLine)
{
    LogRecord r("", LOG_INFO, "", "", 0);
    // The first logEnd writes the text and empties it but leaves the record usable, so the second
    // writes a line with the same level and empty quotes.
    r << "once" << logEnd << logEnd;
    const std::string text = logText();
    EXPECT_NE(text.find("\"once\"\n"), std::string::npos);
    EXPECT_NE(text.find("\"\"\n"), std::string::npos);
}

TEST_F(LoggerFile, StandardOutputAndErrorGoIntoTheLog)
{
    // This call puts the redirection of both streams in place, so it has to come before the
    // writes.
    Logger::instance();
    std::cout << "CRITICAL ERROR: test line" << std::endl;
    std::cerr << "to stderr" << std::endl;
    const std::string text = logText();
    EXPECT_NE(text.find("CRITICAL ERROR: test line\n"), std::string::npos);
    EXPECT_NE(text.find("to stderr\n"), std::string::npos);
}

TEST_F(LoggerFile, ListThresholdDropsRecordsBelowIt)
{
    Logger& logger = Logger::instance();
    logger.setListThreshold(LEVEL_VERBOSE);
    VLOG(LOG_DEBUG, "", "") << "kept for now" << logEnd;
    VLOG(3, "", "") << "error" << logEnd;
    EXPECT_EQ(logger.records().size(), 2u);
    // Tightening the threshold also prunes what is already stored: the debug record goes and the
    // error with code 3 stays.
    logger.setListThreshold(LEVEL_ERROR);
    ASSERT_EQ(logger.records().size(), 1u);
    EXPECT_EQ(logger.records()[0].text_, "error");
}

TEST_F(LoggerFile, ExceptionLogsItselfWhenBuilt)
{
    // The arguments are file, function, line and code, and the constructor itself writes the log
    // line: 299 shows as 0x12bh and 159 as the line. The message stays empty.
    Exception e("src/scene/Serializable", "vantor::Vector3d::Vector3d", 159, 299);
    EXPECT_STREQ(e.what(), "");
    const std::string text = logText();
    EXPECT_NE(text.find("\t0x12bh\t\"\"\tvantor::Vector3d::Vector3d (src/scene/Serializable, :159)\n"),
              std::string::npos);
    Exception copy = e;
    EXPECT_EQ(copy.code_, 299u);
    EXPECT_EQ(copy.line_, 159);
    EXPECT_EQ(copy.file_, "src/scene/Serializable");
}

TEST(LoggerWithoutFolder, ConsoleStaysWhenTheLogCannotBeOpened)
{
    // A data folder that exists but whose log name is taken by a folder cannot open the log.
    test::TempDir home;
    test::useUserDataFolder(home);
    std::filesystem::create_directories(home.path() / "Morvane/Quillmoor/1.0/work.log");
    // Taken before the logger is asked for, so that an unchanged buffer proves std::cout was not
    // redirected.
    std::streambuf* before = std::cout.rdbuf();
    Logger& logger = Logger::instance();
    EXPECT_FALSE(logger.isOpen());
    EXPECT_EQ(std::cout.rdbuf(), before);
    VLOG(5, "", "") << "still listed" << logEnd;
    ASSERT_EQ(logger.records().size(), 1u);
}

// The console goes into the log; the lines that end the program are also copied to the
// standard error it started with, and nothing else is.
TEST_F(LoggerFile, FatalLinesAlsoReachTheStartingStandardError)
{
    // The pattern is anchored at both ends, so the ordinary line and the one starting with ERROR!
    // would fail the match if they were copied. The child writes into the folder the parent owns,
    // which lets the parent read the complete log afterwards.
    EXPECT_EXIT(
        {
            Logger::instance();
            std::cout << "an ordinary line" << std::endl;
            std::cout << "CRITICAL ERROR: core gone" << std::endl;
            std::cerr << "BAILING OUT: file not found \"x.png\"" << std::endl;
            std::cout << "ERROR! Exception : not fatal" << std::endl;
            std::exit(42);
        },
        ::testing::ExitedWithCode(42), "^CRITICAL ERROR: core gone\nBAILING OUT: file not found \"x.png\"\n$");
    const std::string text = logText();
    for (const char* line : {"an ordinary line\n", "CRITICAL ERROR: core gone\n", "BAILING OUT: file not found",
                             "ERROR! Exception : not fatal\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Warnings and errors logged while the profile manager comes up, before the log opens,
// are written once it is open.
TEST_F(LoggerFile, WarningsFromBeforeTheOpenAreWrittenOnceItOpens)
{
    EXPECT_EXIT(
        {
            // A broken settings file is repaired while the logger is being opened.
            std::filesystem::create_directories(home_.path() / "Morvane/Quillmoor/1.0");
            test::writeWholeFile(home_.file("Morvane/Quillmoor/1.0/profile.cfg"), "<gamedata><Quill");
            Logger::instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_NE(logText().find("WARNING: settings file"), std::string::npos) << logText();
}

TEST(LoggerWithoutFolder, ErrorsGoToStandardErrorWhenTheLogCannotBeOpened)
{
    test::TempDir home;
    test::useUserDataFolder(home);
    std::filesystem::create_directories(home.path() / "Morvane/Quillmoor/1.0/work.log");
    // With no file to write to, the error is printed in its full log format after the notice that
    // the log cannot be opened. The debug line must not show, which the closing anchor of the
    // pattern enforces.
    EXPECT_EXIT(
        {
            Logger::instance();
            VLOG(5, "src/a", "f") << "ERROR: a save failed" << logEnd;
            VLOG(LOG_DEBUG, "src/a", "f") << "a progress line" << logEnd;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^ERROR: cannot open the log file \"[^\"]*work.log\"[^\n]*\nE\\[[^\n]*\"ERROR: a save failed\"[^\n]*\n$");
}

} // namespace
} // namespace vantor
