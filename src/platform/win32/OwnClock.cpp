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

OwnClock::OwnClock(int looker) : looker_(looker), lastLook_(Clock::now())
{
    look();
    own_ = Clock::duration(0);
}

OwnClock::Clock::duration OwnClock::look()
{
    ThreadLook threads[MOST_THREADS];
    std::size_t count = 0;
    // The looker first, so that it is among the threads however many there are.
    if (lookAt(looker_, threads[count]))
        ++count;
    if (DIR* folder = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(folder)) {
            const int id = std::atoi(entry->d_name);
            if (id <= 0 || id == looker_ || count == MOST_THREADS)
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
    using std::chrono::nanoseconds;
    const Clock::duration none{0};
    Followed now[MOST_THREADS];
    bool waitingStill[MOST_THREADS] = {};
    Clock::duration fresh[MOST_THREADS] = {};
    const std::size_t count = std::min(threads.size(), MOST_THREADS);
    bool anyWaitingStill = false;
    // The longest wait for a processor that a thread had counted since the last look, the
    // part the clock stood for already left out and what earlier looks owed added.
    Clock::duration waited{0};
    for (std::size_t i = 0; i < count; ++i) {
        const ThreadLook& thread = threads[i];
        now[i].look = thread;
        const Followed* before = std::find_if(last_, last_ + lastCount_,
                                              [&thread](const Followed& last) { return last.look.id == thread.id; });
        if (before == last_ + lastCount_)
            continue; // a thread met for the first time tells nothing yet
        if (thread.ranNs != before->look.ranNs || thread.waitedNs != before->look.waitedNs)
            figuresMove_ = true;
        if (thread.id == looker_)
            continue;
        const Clock::duration counted =
            thread.waitedNs > before->look.waitedNs ? nanoseconds(thread.waitedNs - before->look.waitedNs) : none;
        fresh[i] = std::max(counted - before->stoodFor, none) + before->owed;
        now[i].stoodFor = std::max(before->stoodFor - counted, none);
        // A thread ready all along that has not run since the last look is waiting still: its
        // wait is counted only once it runs again, and meanwhile the clock stands. One that
        // has just come onto a processor has its wait counted already, maybe before any of its
        // time on it is.
        waitingStill[i] = thread.state == 'R' && thread.ranNs == before->look.ranNs && counted == none;
        anyWaitingStill = anyWaitingStill || waitingStill[i];
        if (!waitingStill[i])
            waited = std::max(waited, fresh[i]);
    }

    if (!figuresMove_) {
        // No figures, or figures the system does not keep: the time that passes.
        own_ += passed;
    } else {
        if (!anyWaitingStill && passed > waited)
            own_ += passed - waited;
        // What the clock did not take off now is owed: the look took off at most its own time
        // of each wait, and a thread still waiting keeps what it owes, since the clock standing
        // for it now stands for its present wait.
        for (std::size_t i = 0; i < count; ++i) {
            if (waitingStill[i]) {
                now[i].stoodFor += passed;
                now[i].owed = fresh[i];
            } else {
                now[i].stoodFor = none;
                now[i].owed = std::max(fresh[i] - passed, none);
            }
        }
    }
    lastCount_ = count;
    std::copy_n(now, count, last_);
}

} // namespace vantor::platform
