#include "runner/ForkEachRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Sanitizers.h"
#if VANTOR_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace vantor::test {
namespace {

constexpr std::string_view kForkEachFlag = "--fork-each";
constexpr std::string_view kTimeoutFlag = "--fork-each-timeout=";
constexpr const char* kTag = "[fork-each]";

// What a child tells its parent through a pipe once the test has run; a child that ends
// without writing one never got to the end of its test.
constexpr char kChildPassed = 'P';
constexpr char kChildSkipped = 'S';
constexpr char kChildFailed = 'F';

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The folder the per-test data folders go in: the one the test launcher names, so they stay
// inside the build tree, or the system's temporary folder.
std::string homeBase()
{
    if (const char* base = std::getenv("VANTOR_TEST_HOME"); base != nullptr && *base != '\0')
        return base;
    return std::filesystem::temp_directory_path().string();
}

std::string describeStatus(int status)
{
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

// Waits for the child, at most until the deadline; returns false when it is still running.
bool waitUntil(pid_t child, Clock::time_point deadline, int& status)
{
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return true;
        if (ended < 0 && errno != EINTR) {
            status = 0;
            return true;
        }
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        // SIGCHLD is blocked, so it stays pending until this call takes it: no end is missed
        // between the check above and the wait below.
        const auto slice = std::min<Clock::duration>(left, std::chrono::milliseconds(500));
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(slice).count();
        timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        sigtimedwait(&childEnded, nullptr, &wait);
    }
}

// In the child: runs exactly one test from the state the parent's start left, then makes the
// leak checker's scan a fresh process makes at exit.
[[noreturn]] void runInChild(const std::string& name, const std::string& home, int reportFd,
                             const sigset_t& parentMask)
{
    sigprocmask(SIG_SETMASK, &parentMask, nullptr);
    setpgid(0, 0);
    // A runner that is killed takes its current test with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    GTEST_FLAG_SET(filter, name);
    GTEST_FLAG_SET(list_tests, false);
    const int result = RUN_ALL_TESTS();

    const auto* unit = ::testing::UnitTest::GetInstance();
    char verdict = kChildFailed;
    if (result == 0)
        verdict = unit->skipped_test_count() > 0 ? kChildSkipped : kChildPassed;
    if (write(reportFd, &verdict, 1) != 1)
        std::_Exit(125);
    close(reportFd);
    std::fflush(nullptr);
    // The leak check a fresh process makes at exit, made now; then the child ends without
    // destroying the program's statics. Those destructors (the framework's registry of every
    // test, each library's sanitizer bookkeeping) write to memory the child shares with its
    // parent until then, and copying those pages cost as much as the whole start saved.
#if VANTOR_ADDRESS_SANITIZER
    __lsan_do_leak_check();
#endif
    std::_Exit(result);
}

} // namespace

ForkEachRunner::Options ForkEachRunner::takeFlags(int& argc, char** argv)
{
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kForkEachFlag) {
            options.enabled = true;
            continue;
        }
        if (arg.starts_with(kTimeoutFlag)) {
            const std::string value(arg.substr(kTimeoutFlag.size()));
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(seconds > 0.0))
                options.error = "fork-each: the time limit must be a number of seconds above 0, not \"" + value + "\"";
            else
                options.timeoutSeconds = seconds;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return options;
}

ForkEachRunner::ForkEachRunner(Options options) : options_(std::move(options)) {}

std::vector<std::string> ForkEachRunner::selectedTests()
{
    // The framework decides which tests the filter selects when it runs in listing mode; the
    // listing it prints goes nowhere, the choice stays on each test.
    std::fflush(stdout);
    const int savedOut = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
        dup2(nowhere, STDOUT_FILENO);
        close(nowhere);
    }
    GTEST_FLAG_SET(list_tests, true);
    (void)RUN_ALL_TESTS();
    GTEST_FLAG_SET(list_tests, false);
    std::fflush(stdout);
    if (savedOut >= 0) {
        dup2(savedOut, STDOUT_FILENO);
        close(savedOut);
    }

    std::vector<std::string> names;
    const auto* unit = ::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const auto* suite = unit->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const auto* info = suite->GetTestInfo(t);
            if (info->should_run())
                names.push_back(std::string(info->test_suite_name()) + "." + info->name());
        }
    }
    return names;
}

ForkEachRunner::Outcome ForkEachRunner::runOne(const std::string& name, const std::string& base)
{
    Outcome outcome;
    const auto start = Clock::now();

    std::string home = base + "/run.XXXXXX";
    if (mkdtemp(home.data()) == nullptr) {
        outcome.why = "no data folder under " + base + ": " + std::strerror(errno);
        return outcome;
    }
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        outcome.why = std::string("no pipe: ") + std::strerror(errno);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        return outcome;
    }

    sigset_t childEnded;
    sigset_t parentMask;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childEnded, &parentMask);

    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        runInChild(name, home, report[1], parentMask);
    }
    close(report[1]);

    int status = 0;
    bool ended = false;
    if (child < 0) {
        outcome.why = std::string("could not start: ") + std::strerror(errno);
    } else {
        // Set from both sides: the parent may kill the group before the child has run at all.
        setpgid(child, child);
        const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(options_.timeoutSeconds));
        ended = waitUntil(child, deadline, status);
        if (!ended) {
            // The whole group: a test's own children (a death test's, a helper program) would
            // otherwise live on and keep the output open.
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            char limit[32];
            std::snprintf(limit, sizeof limit, "%g", options_.timeoutSeconds);
            outcome.why = std::string("timed out after ") + limit + " s";
        }
    }
    sigprocmask(SIG_SETMASK, &parentMask, nullptr);

    char verdict = 0;
    const int flags = fcntl(report[0], F_GETFL);
    fcntl(report[0], F_SETFL, flags | O_NONBLOCK);
    if (read(report[0], &verdict, 1) != 1)
        verdict = 0;
    close(report[0]);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    outcome.seconds = secondsSince(start);

    if (child < 0 || !ended)
        return outcome;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        outcome.why = describeStatus(status);
    else if (verdict == kChildPassed)
        outcome.verdict = Verdict::Passed;
    else if (verdict == kChildSkipped)
        outcome.verdict = Verdict::Skipped;
    else
        outcome.why = "ended with exit code 0 before the test finished";
    return outcome;
}

int ForkEachRunner::run()
{
    const std::vector<std::string> tests = selectedTests();
    if (tests.empty()) {
        std::printf("%s no test matches the filter \"%s\"\n", kTag, GTEST_FLAG_GET(filter).c_str());
        return 1;
    }

    const std::string base = homeBase();
    const auto start = Clock::now();
    std::vector<std::pair<std::string, std::string>> failures;
    int passed = 0;
    int skipped = 0;
    for (const std::string& name : tests) {
        std::printf("%s RUN     %s\n", kTag, name.c_str());
        std::fflush(stdout);
        const Outcome outcome = runOne(name, base);
        const char* word = "FAILED ";
        switch (outcome.verdict) {
        case Verdict::Passed:
            word = "PASSED ";
            ++passed;
            break;
        case Verdict::Skipped:
            word = "SKIPPED";
            ++skipped;
            break;
        case Verdict::Failed:
            failures.emplace_back(name, outcome.why);
            break;
        }
        std::printf("%s %s %s (%.2f s)%s%s\n", kTag, word, name.c_str(), outcome.seconds,
                    outcome.why.empty() ? "" : ": ", outcome.why.c_str());
        std::fflush(stdout);
    }

    std::printf("%s %zu tests in %.1f s: %d passed, %d skipped, %zu failed\n", kTag, tests.size(),
                secondsSince(start), passed, skipped, failures.size());
    for (const auto& [name, why] : failures)
        std::printf("%s FAILED  %s: %s\n", kTag, name.c_str(), why.c_str());
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}

} // namespace vantor::test
