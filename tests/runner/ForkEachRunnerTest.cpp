#include "runner/ForkEachRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include <sys/wait.h>

#include "support/CaseNames.h"
#include "support/Sanitizers.h"
#include "support/TempDir.h"

namespace vantor::test {
namespace {

// The probe program: tests that pass, fail, crash, leak, hang... (tests/runner/probe).
constexpr const char* kProbe = VANTOR_FORK_EACH_PROBE;

struct ProbeRun {
    int exitCode = -1;
    std::string output; // standard output and error together, as ctest shows them
    double seconds = 0.0;
};

// Runs the probe program with the given arguments, its per-test data folders under `home`.
ProbeRun runProbe(const std::string& arguments, const TempDir& home)
{
    const std::string command = "VANTOR_TEST_HOME='" + home.path().string() +
                                "' ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 "
                                "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 '" +
                                std::string(kProbe) + "' " + arguments + " 2>&1";
    ProbeRun run;
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.output.append(chunk, got);
    const int status = pclose(pipe);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The summary's list of failures: what follows the line with the counts.
std::string failureSummary(const std::string& output)
{
    const auto counts = output.find(" tests in ");
    if (counts == std::string::npos)
        return {};
    const auto next = output.find('\n', counts);
    return next == std::string::npos ? std::string() : output.substr(next + 1);
}

struct OneTestCase {
    const char* test;          // in the probe's suite
    const char* verdict;       // the runner's word for it
    const char* why;           // how a failed child ended, as the runner says
    const char* childSays;     // what the child printed, which must come through
    bool needsAddressSanitizer = false;
    const char* timeLimit = "120"; // seconds; short only where the test is meant to run out
};

std::string nameOf(const OneTestCase& c)
{
    return caseName(c.test);
}

void PrintTo(const OneTestCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class ForkEachOneTest : public ::testing::TestWithParam<OneTestCase> {};

TEST_P(ForkEachOneTest, ReportsHowTheChildEndedWithItsOutput)
{
    const OneTestCase& c = GetParam();
    if (c.needsAddressSanitizer && !VANTOR_ADDRESS_SANITIZER)
        GTEST_SKIP() << "only the sanitizers see this fault";
    TempDir home;
    const std::string name = std::string("ForkEachProbe.") + c.test;
    const ProbeRun run =
        runProbe(std::string("--fork-each --fork-each-timeout=") + c.timeLimit + " --gtest_filter=" + name, home);
    SCOPED_TRACE(run.output);

    const bool failed = std::string_view(c.verdict) == "FAILED ";
    EXPECT_EQ(run.exitCode, failed ? 1 : 0);
    EXPECT_NE(run.output.find("[fork-each] RUN     " + name + "\n"), std::string::npos);
    const std::string line = std::string("[fork-each] ") + c.verdict + " " + name + " (";
    EXPECT_NE(run.output.find(line), std::string::npos);
    EXPECT_NE(run.output.find(c.childSays), std::string::npos);
    EXPECT_NE(run.output.find(std::string("1 tests in")), std::string::npos);
    if (failed)
        EXPECT_EQ(failureSummary(run.output).rfind(std::string("[fork-each] FAILED  ") + name + ": " + c.why, 0), 0u);
    else
        EXPECT_EQ(failureSummary(run.output), "");
    // The child's data folder goes with it, however it ended.
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
    // The hanging probe leaves a child of its own sleeping for a minute with the output open:
    // the output only ends this early when the runner ended that child too.
    EXPECT_LT(run.seconds, 40.0);
}

INSTANTIATE_TEST_SUITE_P(
    ForkEachRunner, ForkEachOneTest,
    ::testing::Values(OneTestCase{"Passes", "PASSED ", "", "probe: passing"},
                      OneTestCase{"Skips", "SKIPPED", "", "probe: nothing to do here"},
                      OneTestCase{"DeathTestsStillWork", "PASSED ", "", "[       OK ] ForkEachProbe.DeathTestsStillWork"},
                      OneTestCase{"Fails", "FAILED ", "exit code 1", "probe: the failure message"},
                      OneTestCase{"Aborts", "FAILED ", "killed by signal 6", "probe: about to abort"},
                      OneTestCase{"ExitsBeforeTheEnd", "FAILED ", "ended with exit code 0 before the test finished",
                                  "[ RUN      ] ForkEachProbe.ExitsBeforeTheEnd"},
                      OneTestCase{"Hangs", "FAILED ", "timed out after 2 s", "probe: hanging", false, "2"},
                      OneTestCase{"Leaks", "FAILED ", "", "detected memory leaks", true},
                      OneTestCase{"ReadsPastItsBuffer", "FAILED ", "", "heap-buffer-overflow", true}),
    NamedCases());

TEST(ForkEachRunner, RunsOnPastFailuresAndNamesEachOne)
{
    TempDir home;
    const ProbeRun run = runProbe("--fork-each --gtest_filter=ForkEachProbe.Fails:ForkEachProbe.Aborts:"
                                  "ForkEachProbe.Passes:ForkEachProbe.Skips",
                                  home);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("4 tests in "), std::string::npos);
    EXPECT_NE(run.output.find(": 1 passed, 1 skipped, 2 failed\n"), std::string::npos);
    // In the order the tests are defined, not the filter's.
    EXPECT_EQ(failureSummary(run.output), "[fork-each] FAILED  ForkEachProbe.Fails: exit code 1\n"
                                          "[fork-each] FAILED  ForkEachProbe.Aborts: killed by signal 6 (Aborted)\n");
}

TEST(ForkEachRunner, EachTestStartsFromAFreshProcessAndDataFolder)
{
    // Run in one process, the second test of each pair sees what the first left behind; run
    // one child each, neither does.
    const char* filter = "--gtest_filter=ForkEachProbe.ChangesProcessWideState:"
                         "ForkEachProbe.FindsProcessWideStateUntouched:ForkEachProbe.WritesToItsDataFolder:"
                         "ForkEachProbe.WritesToItsDataFolderAgain";
    TempDir home;
    const ProbeRun forked = runProbe(std::string("--fork-each ") + filter, home);
    EXPECT_EQ(forked.exitCode, 0) << forked.output;
    EXPECT_NE(forked.output.find(": 4 passed, 0 skipped, 0 failed\n"), std::string::npos) << forked.output;
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));

    // Without the flag the program runs as the framework always does, all in one process.
    TempDir sharedHome;
    const ProbeRun together = runProbe(
        "--gtest_filter=ForkEachProbe.ChangesProcessWideState:ForkEachProbe.FindsProcessWideStateUntouched",
        sharedHome);
    EXPECT_EQ(together.exitCode, 1) << together.output;
    EXPECT_EQ(together.output.find("[fork-each]"), std::string::npos) << together.output;
    EXPECT_NE(together.output.find("[  FAILED  ] ForkEachProbe.FindsProcessWideStateUntouched"), std::string::npos)
        << together.output;
}

TEST(ForkEachRunner, RefusesWhatItCannotRun)
{
    const struct {
        const char* arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--fork-each --gtest_filter=NoSuchSuite.*", 1, "[fork-each] no test matches the filter \"NoSuchSuite.*\""},
        {"--fork-each --fork-each-timeout=soon --gtest_filter=ForkEachProbe.Passes", 2,
         "fork-each: the time limit must be a number of seconds above 0, not \"soon\""},
        {"--fork-each --fork-each-timeout=0 --gtest_filter=ForkEachProbe.Passes", 2,
         "fork-each: the time limit must be a number of seconds above 0, not \"0\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        TempDir home;
        const ProbeRun run = runProbe(c.arguments, home);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("probe: passing"), std::string::npos) << run.output;
    }
}

} // namespace
} // namespace vantor::test
