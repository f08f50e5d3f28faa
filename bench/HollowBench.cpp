// The sample game's busiest screen, the hollow: fourteen lines of things to find under eight
// fireflies that sparkle all the time. The search is played while it is timed: every
// FIND_EVERY frames the first line's next thing is found, so found things pulse, fly and
// vanish among the particles. Every frame's update and draw is timed (the frame pacing is
// left out) through each renderer, with the hollow's particles running and with them
// cleared; counters in milliseconds: median_ms, p90_ms, max_ms. The OpenGL runs need an X
// display, e.g. xvfb-run; the run itself sets SDL_VIDEODRIVER for the child it starts.

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "SampleGameChild.h"
#include "builder/SampleHollow.h"
#include "game/FrameLoop.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/gameplay/Hidden.h"
#include "scene/object/EffectContainer.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace {

using vantor::bench::Clock;
using vantor::bench::inChild;
using vantor::bench::milliseconds;
using vantor::bench::reportFrameTimes;
using vantor::bench::takeFrameTimes;
using vantor::bench::startProgram;

// Frames run before the timing, long enough for the sparkles to fill (their particles live
// up to a second).
constexpr int WARM_UP_FRAMES = 100;
constexpr int TIMED_FRAMES = 600;
constexpr int FIND_EVERY = 40;
constexpr int FRAME_MS = 20;

// The hollow as the way in from the garden opens it: the whole set in play, the list open.
void openTheHollow(bool particles)
{
    vantor::loadLevel("start.dat", false, false);
    vantor::SceneManager::setStarted(true);
    vantor::startScene("hollow");
    vantor::SceneManager::getHidden().startSet("hollow", static_cast<int>(vantor::tools::HOLLOW_ENTRIES.size()), true);
    vantor::SceneManager::openHidden("hollow");
    if (particles)
        return;
    for (vantor::Serializable* object : vantor::SceneManager::getScene("hollow")->getObjects())
        if (auto* effects = dynamic_cast<vantor::EffectContainer*>(object))
            effects->clearEffects();
}

// The first thing of the first listed line that the list has not counted yet; empty once
// the list has closed.
std::string nextThing()
{
    vantor::Hidden& list = vantor::SceneManager::getHidden();
    const vantor::HiddenSet* set = list.getCurrentSet();
    if (set == nullptr)
        return {};
    for (const vantor::HiddenItem& item : set->items_)
        if (item.isOpen() && list.isListed(item.name_))
            for (const vantor::HiddenObject& thing : item.objects_)
                if (thing.activated_ && !thing.collected_ && thing.object_ != nullptr)
                    return thing.object_->getName();
    return {};
}

void BM_HollowFrame(benchmark::State& state)
{
    const bool opengl = state.range(0) != 0;
    const bool particles = state.range(1) != 0;
    std::vector<double> frames;
    for (auto _ : state) {
        frames = inChild(opengl, [particles](bool gl) {
            const auto program = startProgram(gl);
            openTheHollow(particles);
            vantor::EngineFrameWork work;
            for (int i = 0; i < WARM_UP_FRAMES; ++i) {
                work.update(FRAME_MS);
                work.draw();
            }
            std::vector<double> took;
            for (int i = 0; i < TIMED_FRAMES; ++i) {
                if (i % FIND_EVERY == 0)
                    if (const std::string thing = nextThing(); !thing.empty())
                        vantor::SceneManager::markHiddenFound(thing);
                const auto start = Clock::now();
                work.update(FRAME_MS);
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
BENCHMARK(BM_HollowFrame)
    ->ArgNames({"opengl", "particles"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
