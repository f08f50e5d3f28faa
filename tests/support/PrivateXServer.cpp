/*
 * Starts an Xvfb child and learns its display through a pipe: the child writes the number, the
 * constructor waits for the line and then points DISPLAY at it. Each failure leaves display_ empty
 * and a reason in failure_, so ready() stays false. The destructor first puts DISPLAY back, then
 * ends and reaps the child, also one that started but gave no number.
 */
#include "support/PrivateXServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantor::test {
namespace {

std::string findOnPath(std::string_view program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH means the current folder, as in a shell.
        const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// The server writes its display number to this descriptor once it takes connections; a
// server that starts at all does so within seconds, a busy machine's included.
constexpr int READY_WAIT_MS = 60'000;

} // namespace

PrivateXServer::PrivateXServer(int width, int height)
{
    const std::string server = findOnPath("Xvfb");
    if (server.empty()) {
        failure_ = "Xvfb is not installed";
        return;
    }
    int ready[2];
    // Close-on-exec keeps both ends out of other programs this process may start; the child lifts
    // it again for the end the server writes to.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        failure_ = "no pipe for the server's display number";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string readyFd = std::to_string(ready[1]);
    const char* argv[] = {server.c_str(), "-displayfd", readyFd.c_str(), "-screen", "0", screen.c_str(),
                          "-nolisten", "tcp", "-noreset", nullptr};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only what is safe between fork and exec here. The server ends with the test
        // process, also when that one crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took hold sends no signal any more; the changed parent
        // id shows that case.
        if (getppid() != parent)
            _exit(127);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        fcntl(ready[1], F_SETFD, 0);
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    // Without this the pipe would keep a writer here, and a server that died early would not show
    // as end of file in read.
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        failure_ = "the server could not be started";
        return;
    }
    pid_ = pid;
    std::string number;
    pollfd waiting{ready[0], POLLIN, 0};
    for (;;) {
        const int polled = poll(&waiting, 1, READY_WAIT_MS);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        char chunk[16];
        const ssize_t got = read(ready[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        number.append(chunk, static_cast<std::size_t>(got));
        // The number may come in pieces, "1" and then "2\n"; the newline ends it.
        if (number.find('\n') != std::string::npos)
            break;
    }
    close(ready[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        failure_ = "the server gave no display number";
        return;
    }
    // For "12\n" the display becomes ":12".
    display_ = ":" + number;
    if (const char* previous = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = previous;
    }
    setenv("DISPLAY", display_.c_str(), 1);
}

PrivateXServer::~PrivateXServer()
{
    if (!display_.empty()) {
        if (hadDisplay_)
            setenv("DISPLAY", previousDisplay_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Collects the exit status so no zombie stays, and waits again when a signal interrupts.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace vantor::test
