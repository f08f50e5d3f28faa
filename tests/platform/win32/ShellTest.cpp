/*
 * Checks which texts count as web links, that opening a link hands it to a replaceable program
 * starter only if it is one, and that the real starter passes arguments on untouched and reports a
 * failed start.
 */
#include "platform/win32/Shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

TEST(WebLinks, OnlyHttpAndHttpsLinksWithSomethingAfterTheSchemeCount)
{
    struct Case {
        const char* text;
        bool web;
    };
    const Case cases[] = {
        {"http://a", true},       {"https://example.com/x?y", true}, {"HtTpS://Example.com", true},
        {"http://", false},       {"https://", false},               {"http:/a", false},
        {"ftp://a", false},       {"file:///etc/passwd", false},     {" http://a", false},
        {"mailto:a@b.c", false},  {"", false},                       {"xhttp://a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::isWebLink(c.text), c.web) << c.text;
}

TEST(WebLinks, OpeningRefusesAnythingElseWithoutStartingAProgram)
{
    std::vector<std::vector<std::string>> started;
    // Records each argument list instead of running it, so no browser opens during the test.
    platform::setProgramStarter([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    EXPECT_FALSE(platform::openUrl("/bin/sh"));
    EXPECT_FALSE(platform::openUrl("--help"));
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(platform::openUrl("https://example.com/a b"));
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.com/a b"}}));
    // The starter above refers to the local `started`, so it must be taken out before the test
    // returns.
    platform::setProgramStarter({});
}

// Polls for a file the detached program makes.
bool appears(const fs::path& path)
{
    // The start does not wait for the program to finish, so the file may come a little later.
    return test::waitUntil([&] { return fs::exists(path); });
}

TEST(DetachedPrograms, ArgumentsReachTheProgramAsTheyAreWithoutAShell)
{
    test::TempDir dir;
    // Text a shell would split, expand or run: here it is one file name.
    const fs::path odd = dir.path() / "a b;touch injected $(x) *";
    EXPECT_TRUE(platform::startDetachedProgram({"touch", odd.string()}));
    EXPECT_TRUE(appears(odd));
    EXPECT_FALSE(fs::exists(dir.path() / "injected"));
    // A shell would have run the part after the semicolon as a command of its own, making this
    // file in the working folder.
    EXPECT_FALSE(fs::exists(fs::current_path() / "injected"));
}

TEST(DetachedPrograms, AProgramThatCannotStartIsReported)
{
    EXPECT_FALSE(platform::startDetachedProgram({"/nonexistent/vantor-opener"}));
    EXPECT_FALSE(platform::startDetachedProgram({"vantor-no-such-program-in-path"}));
    EXPECT_FALSE(platform::startDetachedProgram({}));
    EXPECT_FALSE(platform::startDetachedProgram({""}));
    // A program that ends at once still counts as started.
    EXPECT_TRUE(platform::startDetachedProgram({"true"}));
}

} // namespace
} // namespace vantor
