#include "platform/win32/Shell.h"

#include <cerrno>
#include <cstddef>
#include <utility>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantor::platform {

namespace {

constexpr std::string_view WEB_SCHEMES[] = {"http://", "https://"};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

ProgramStarter& programStarter()
{
    static ProgramStarter starter = startDetachedProgram;
    return starter;
}

// Writes the child's errno to the parent; only async-signal-safe calls after fork.
[[noreturn]] void failChild(int fd)
{
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(fd, &error, sizeof error);
    _exit(127);
}

} // namespace

bool isWebLink(std::string_view link)
{
    for (const std::string_view scheme : WEB_SCHEMES)
        if (link.size() > scheme.size() && startsWithIgnoringCase(link, scheme))
            return true;
    return false;
}

std::vector<std::string> openUrlCommand(const std::string& link)
{
    return {"xdg-open", link};
}

bool startDetachedProgram(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv.front().empty())
        return false;
    // Everything the child needs is made before fork: afterwards only async-signal-safe
    // calls are allowed, other threads (the mixer's) may hold the allocator's locks.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        // The program runs in a grandchild that init adopts, so the game never waits for
        // it and no zombie is left when it ends.
        const pid_t grandchild = fork();
        if (grandchild < 0)
            failChild(report[1]);
        if (grandchild > 0)
            _exit(0);
        setsid();
        execvp(args[0], args.data());
        failChild(report[1]);
    }

    close(report[1]);
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return got == 0;
}

void setProgramStarter(ProgramStarter starter)
{
    programStarter() = starter ? std::move(starter) : ProgramStarter(startDetachedProgram);
}

bool openUrl(const std::string& link)
{
    if (!isWebLink(link))
        return false;
    return programStarter()(openUrlCommand(link));
}

} // namespace vantor::platform
