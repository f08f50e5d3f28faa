// The sample game in the real program: the time from the program's start-up to its first
// presented frame, and one frame (update and draw) of the busiest sample screen, the
// unlit cottage with its full-screen darkness, through each renderer. Every run happens in
// a child process (the engine's managers live once per process); counters are in
// milliseconds. The game folder comes from VANTOR_SAMPLE_GAME (else build/<type>/game next
// to the benchmark). The OpenGL runs need an X display, e.g. xvfb-run.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include "game/FrameLoop.h"
#include "game/Program.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/scenes/SceneManager.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path gameFolder()
{
    if (const char* folder = std::getenv("VANTOR_SAMPLE_GAME"))
        return folder;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "game";
}

double milliseconds(Clock::duration d)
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

std::unique_ptr<vantor::Program> startProgram(bool opengl)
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
    auto program = std::make_unique<vantor::Program>(vantor::ProgramArguments(static_cast<int>(argv.size()), argv.data()));
    program->startUp();
    return program;
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    const bool opengl = state.range(0) != 0;
    for (auto _ : state) {
        const std::vector<double> took = inChild(opengl, [](bool gl) {
            const auto start = Clock::now();
            const auto program = startProgram(gl);
            vantor::SdlFrameClock clock;
            vantor::EngineFrameWork work;
            vantor::FrameLoop loop(clock, work);
            loop.start();
            loop.runPass();
            return std::vector<double>{milliseconds(Clock::now() - start)};
        });
        if (took.empty()) {
            state.SkipWithError("the program did not start (an OpenGL run needs an X display)");
            return;
        }
        state.SetIterationTime(took.front() / 1000.0);
    }
}
BENCHMARK(BM_StartToFirstFrame)->ArgName("opengl")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The new game's first screen, shown as the game shows it after a new game; then every
// frame's update and draw are timed. The frame pacing is left out: only the work counts.
void BM_BusiestSceneFrame(benchmark::State& state)
{
    const bool opengl = state.range(0) != 0;
    constexpr int FRAMES = 300;
    std::vector<double> frames;
    for (auto _ : state) {
        frames = inChild(opengl, [](bool gl) {
            const auto program = startProgram(gl);
            vantor::loadLevel("start.dat", false, false);
            vantor::SceneManager::setStarted(true);
            vantor::startScene(vantor::SceneManager::getOriginSceneName());
            vantor::EngineFrameWork work;
            std::vector<double> took;
            for (int i = 0; i < FRAMES; ++i) {
                const auto start = Clock::now();
                work.update(20);
                work.draw();
                took.push_back(milliseconds(Clock::now() - start));
            }
            return took;
        });
        if (frames.empty()) {
            state.SkipWithError("the program did not start (an OpenGL run needs an X display)");
            return;
        }
        std::sort(frames.begin(), frames.end());
        state.SetIterationTime(frames[frames.size() / 2] / 1000.0);
    }
    if (frames.empty())
        return;
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["max_ms"] = frames.back();
}
BENCHMARK(BM_BusiestSceneFrame)->ArgName("opengl")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
