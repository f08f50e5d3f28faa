// The sample game in the real program: the time from the program's start-up to its first
// presented frame, one frame (update and draw) of the busiest sample screen, the unlit
// cottage with its full-screen darkness, through each renderer, and the garden's frame with
// its signpost sparkle as the game ships it, kept as many times as one generator may, and as many times as
// the game runs effects at once over many generators. Every run happens in
// a child process (the engine's managers live once per process); counters are in
// milliseconds. The game folder comes from VANTOR_SAMPLE_GAME (else build/<type>/game next
// to the benchmark). The OpenGL runs need an X display, e.g. xvfb-run.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "SampleGameChild.h"
#include "game/FrameLoop.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Blitable.h"
#include "scene/object/EffectBudget.h"
#include "scene/object/EffectGenerator.h"
#include "scene/scenes/SceneManager.h"

namespace {

using vantor::bench::Clock;
using vantor::bench::inChild;
using vantor::bench::milliseconds;
using vantor::bench::reportFrameTimes;
using vantor::bench::takeFrameTimes;
using vantor::bench::timeFrames;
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
            return timeFrames(work, FRAMES);
        });
        if (!takeFrameTimes(state, frames))
            return;
    }
    reportFrameTimes(state, frames);
}
BENCHMARK(BM_BusiestSceneFrame)->ArgName("opengl")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The process's resident memory, in MB.
double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// The garden as the way back from the moor opens it, its signpost sparkle kept `sparkles`
// times at once by `generators` generators of it, each keeping its share (1 by one as the game
// ships it; the most a generator keeps, by one, is what a save whose sparkle's maximum grew makes
// of it; as many as the game runs, by many, is the most a save with generators added makes of
// it). Every frame's update and draw is timed once the sparkles are all under way; rss_growth_mb
// is the memory gained from the level's load to the last frame.
void BM_GardenFrame(benchmark::State& state)
{
    const bool opengl = state.range(0) != 0;
    const auto sparkles = static_cast<std::int32_t>(state.range(1));
    const auto generators = static_cast<int>(state.range(2));
    constexpr int WARM_UP_FRAMES = 100;
    constexpr int FRAMES = 300;
    std::vector<double> frames;
    double growth = 0.0;
    for (auto _ : state) {
        frames = inChild(opengl, [sparkles, generators](bool gl) {
            const auto program = startProgram(gl);
            vantor::loadLevel("garden.dat", false, false);
            vantor::SceneManager::setStarted(true);
            vantor::startScene("garden");
            const double loaded = residentMegabytes();
            auto& signpost = dynamic_cast<vantor::Blitable&>(*vantor::ObjectManager::findObject("signpost"));
            for (int i = 0; i < signpost.getPostEffectCount(); ++i)
                if (vantor::EffectGenerator* sparkle = signpost.getPostEffect(i);
                    sparkle->getEffectName() == "sparkle") {
                    sparkle->maxCount_ = sparkles / generators;
                    const vantor::EffectGenerator copy = *sparkle;
                    for (int more = 1; more < generators; ++more)
                        signpost.postEffects_.push_back(copy);
                    break;
                }
            vantor::EngineFrameWork work;
            for (int i = 0; i < WARM_UP_FRAMES; ++i) {
                work.update(20);
                work.draw();
            }
            std::vector<double> took = timeFrames(work, FRAMES);
            // The memory comes back first, the frames after it.
            took.insert(took.begin(), residentMegabytes() - loaded);
            return took;
        });
        if (!frames.empty()) {
            growth = frames.front();
            frames.erase(frames.begin());
        }
        if (!takeFrameTimes(state, frames))
            return;
    }
    reportFrameTimes(state, frames);
    state.counters["rss_growth_mb"] = growth;
}
BENCHMARK(BM_GardenFrame)
    ->ArgNames({"opengl", "sparkles", "generators"})
    ->Args({0, 1, 1})
    ->Args({0, vantor::EffectGenerator::MOST_KEPT, 1})
    ->Args({0, vantor::EffectBudget::MOST_RUNNING, 64})
    ->Args({1, 1, 1})
    ->Args({1, vantor::EffectGenerator::MOST_KEPT, 1})
    ->Args({1, vantor::EffectBudget::MOST_RUNNING, 64})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
