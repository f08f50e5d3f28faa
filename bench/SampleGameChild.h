#pragma once

// Running the real program on the sample game inside a benchmark: every run happens in a
// child process (the engine's managers live once per process) that reports its numbers
// back through a pipe. The game folder comes from VANTOR_SAMPLE_GAME (else
// build/<type>/game next to the benchmark).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include "game/FrameLoop.h"
#include "game/Program.h"

namespace vantor::bench {

using Clock = std::chrono::steady_clock;

inline std::filesystem::path gameFolder()
{
    if (const char* folder = std::getenv("VANTOR_SAMPLE_GAME"))
        return folder;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "game";
}

inline double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs `work` in a child process and returns the numbers it measured; empty when the child
// failed. The child starts the program in the game folder with a per-user folder of its own.
template <class Work>
std::vector<double> inChild(bool opengl, Work work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        char home[] = "/tmp/vantor-bench-XXXXXX";
        if (mkdtemp(home) == nullptr)
            _exit(1);
        setenv("XDG_DATA_HOME", home, 1);
        // SDL started in this process before the fork (a benchmark that ran earlier) would
        // keep its video driver: the child starts it afresh with its own.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0)
            SDL_Quit();
        setenv("SDL_VIDEODRIVER", opengl ? "x11" : "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::current_path(gameFolder());
        const std::vector<double> numbers = work(opengl);
        const auto bytes = static_cast<ssize_t>(numbers.size() * sizeof(double));
        const bool sent = write(channel[1], numbers.data(), static_cast<std::size_t>(bytes)) == bytes;
        std::filesystem::remove_all(home);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    std::vector<double> numbers;
    double number = 0.0;
    while (read(channel[0], &number, sizeof number) == static_cast<ssize_t>(sizeof number))
        numbers.push_back(number);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return numbers;
}

inline std::unique_ptr<Program> startProgram(bool opengl)
{
    // A virtual X server now and then refuses a connection for a moment, and the program
    // ends when its first SDL start fails: the video comes up here first, with a few tries.
    if (opengl)
        for (int attempt = 0; attempt < 10 && SDL_Init(SDL_INIT_VIDEO) != 0; ++attempt)
            SDL_Delay(20);
    static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<const char*> argv{self.c_str()};
    if (opengl)
        argv.push_back("-opengl");
    auto program = std::make_unique<Program>(ProgramArguments(static_cast<int>(argv.size()), argv.data()));
    program->startUp();
    return program;
}

// Runs `count` frames of 20 ms, each one's update and draw timed (the frame pacing left out);
// the times in ms.
inline std::vector<double> timeFrames(EngineFrameWork& work, int count)
{
    std::vector<double> took;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        work.update(20);
        work.draw();
        took.push_back(milliseconds(Clock::now() - start));
    }
    return took;
}

// The frame times a child brought back, sorted, their median made the iteration's time;
// false, with the benchmark marked as failed, when the child brought none.
inline bool takeFrameTimes(benchmark::State& state, std::vector<double>& frames)
{
    if (frames.empty()) {
        state.SkipWithError("the program did not start (an OpenGL run needs an X display)");
        return false;
    }
    std::sort(frames.begin(), frames.end());
    state.SetIterationTime(frames[frames.size() / 2] / 1000.0);
    return true;
}

// The median, 90th-percentile and longest frame of sorted frame times, as counters.
inline void reportFrameTimes(benchmark::State& state, const std::vector<double>& frames)
{
    if (frames.empty())
        return;
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["max_ms"] = frames.back();
}

} // namespace vantor::bench
