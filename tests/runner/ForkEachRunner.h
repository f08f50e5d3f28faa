#pragma once

#include <string>
#include <vector>

namespace vantor::test {

// Runs each selected test in a child forked from this process, so a whole list of tests pays
// the program's start (shared libraries, sanitizer set-up, test registration) once instead of
// once per test, while every test still begins from the state a fresh start leaves: the
// parent only lists the tests, it never runs one. Each child gets a per-user data folder of
// its own, a time limit and its own process group; a child that fails, ends by a signal,
// leaks (the leak checker's exit code), ends early or runs out of time counts as failed.
class ForkEachRunner {
public:
    struct Options {
        bool enabled = false;
        double timeoutSeconds = 120.0;
        std::string error; // a malformed flag, for the caller to print
    };

    // Takes "--fork-each" and "--fork-each-timeout=SECONDS" out of argv. They must go before
    // the test framework keeps its copy of argv: death tests start the program again with it,
    // and that run must not turn into a runner of its own.
    static Options takeFlags(int& argc, char** argv);

    explicit ForkEachRunner(Options options);

    // Runs the tests the framework's filter selects, one child each, one after the other.
    // Returns 0 when every test passed or was skipped, 1 otherwise (or when none matched).
    int run();

private:
    enum class Verdict { Passed, Skipped, Failed };
    struct Outcome {
        Verdict verdict = Verdict::Failed;
        std::string why; // for a failure: how the child ended
        double seconds = 0.0;
    };

    static std::vector<std::string> selectedTests();
    Outcome runOne(const std::string& name, const std::string& homeBase);

    Options options_;
};

} // namespace vantor::test
