// The sample game in the real program: the time from the program's start-up to its first
// presented frame, and one frame (update and draw) of the busiest sample screen, the
// unlit cottage with its full-screen darkness, through each renderer. Every run happens in
// a child process (the engine's managers live once per process); counters are in
// milliseconds. The game folder comes from VANTOR_SAMPLE_GAME (else build/<type>/game next
// to the benchmark). The OpenGL runs need an X display, e.g. xvfb-run.

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "SampleGameChild.h"
#include "game/FrameLoop.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/scenes/SceneManager.h"

namespace {

using vantor::bench::Clock;
using vantor::bench::inChild;
using vantor::bench::milliseconds;
using vantor::bench::reportFrameTimes;
using vantor::bench::takeFrameTimes;
using vantor::bench::startProgram;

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
        if (!takeFrameTimes(state, frames))
            return;
    }
    reportFrameTimes(state, frames);
}
BENCHMARK(BM_BusiestSceneFrame)->ArgName("opengl")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
