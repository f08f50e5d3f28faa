#include <gtest/gtest.h>

#include <cstdio>

#include "runner/ForkEachRunner.h"

// The tests' program: the framework's usual run, or with "--fork-each" each selected test in
// a child process of its own (see ForkEachRunner).
int main(int argc, char** argv)
{
    const auto forkEach = vantor::test::ForkEachRunner::takeFlags(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!forkEach.error.empty()) {
        std::fprintf(stderr, "%s\n", forkEach.error.c_str());
        return 2;
    }
    if (forkEach.enabled)
        return vantor::test::ForkEachRunner(forkEach).run();
    return RUN_ALL_TESTS();
}
