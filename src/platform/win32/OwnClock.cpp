#include "platform/win32/OwnClock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace vantor::platform {

namespace {

// The text of a small file of the system's, or false.
bool readSmallFile(const char* path, char* text, std::size_t size)
{
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const ssize_t read = ::read(file, text, size - 1);
    close(file);
    if (read <= 0)
        return false;
    text[read] = '\0';
    return true;
}

const char* readNumber(const char* at, std::uint64_t& number)
{
    if (*at < '0' || *at > '9')
        return nullptr;
    number = 0;
    for (; *at >= '0' && *at <= '9'; ++at)
        number = number * 10 + static_cast<std::uint64_t>(*at - '0');
    return at;
}

} // namespace

// The state from "stat" (after the thread's name, which may hold any character), the times
// from "schedstat".
bool OwnClock::lookAt(int id, ThreadLook& look)
{
    char path[64];
    char text[512];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", id);
    if (!readSmallFile(path, text, sizeof text))
        return false;
    const char* nameEnd = std::strrchr(text, ')');
    if (nameEnd == nullptr || nameEnd[1] != ' ')
        return false;
    look.state = nameEnd[2];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", id);
    if (!readSmallFile(path, text, sizeof text))
        return false;
    const char* at = readNumber(text, look.ranNs);
    if (at == nullptr || *at != ' ')
        return false;
    if (readNumber(at + 1, look.waitedNs) == nullptr)
        return false;
    look.id = id;
    return true;
}

OwnClock::OwnClock(int ignoredThread) : ignoredThread_(ignoredThread), lastLook_(Clock::now())
{
    look();
    own_ = Clock::duration(0);
}

OwnClock::Clock::duration OwnClock::look()
{
    ThreadLook threads[MOST_THREADS];
    std::size_t count = 0;
    if (DIR* folder = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(folder)) {
            const int id = std::atoi(entry->d_name);
            if (id <= 0 || id == ignoredThread_ || count == MOST_THREADS)
                continue;
            if (lookAt(id, threads[count]))
                ++count;
        }
        closedir(folder);
    }
    const Clock::time_point now = Clock::now();
    advance(now - lastLook_, std::span<const ThreadLook>(threads, count));
    lastLook_ = now;
    return own_;
}

void OwnClock::advance(Clock::duration passed, std::span<const ThreadLook> threads)
{
    // The longest wait for a processor that a thread had counted since the last look. A wait
    // still going on is counted only once the thread runs again: a thread ready all along
    // that has not run since then is waiting still, and the clock stands.
    Clock::duration waited{0};
    bool waitingStill = false;
    for (const ThreadLook& thread : threads) {
        const ThreadLook* before =
            std::find_if(last_, last_ + lastCount_, [&thread](const ThreadLook& last) { return last.id == thread.id; });
        if (before == last_ + lastCount_)
            continue;
        if (thread.state == 'R' && thread.ranNs == before->ranNs)
            waitingStill = true;
        if (thread.waitedNs > before->waitedNs)
            waited = std::max<Clock::duration>(waited, std::chrono::nanoseconds(thread.waitedNs - before->waitedNs));
    }
    // A long wait counted at once can be longer than the time since the last look: the
    // clock never goes back, it stands.
    if (!waitingStill && passed > waited)
        own_ += passed - waited;
    lastCount_ = std::min(threads.size(), MOST_THREADS);
    std::copy_n(threads.begin(), lastCount_, last_);
}

} // namespace vantor::platform
