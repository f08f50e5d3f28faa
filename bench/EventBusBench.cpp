// How long the event bus takes per frame in a busy level: 2,000 registered objects, a
// rule set (1,000 rules, and 4,000 to show that matching does not grow with it), a tenth
// of the objects observing others, and 500 events posted per frame, half of them taken by
// rules that run two actions and re-arm themselves. Measured: both passes of a frame
// (PassesOnly), and the same with the 500 posts (FrameWithPosts).

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Serializable.h"

namespace {

constexpr int OBJECTS = 2000;
constexpr int EVENTS_PER_FRAME = 500;
constexpr auto CLICK = vantor::ObjectEvent::LDownOpened;

std::vector<std::unique_ptr<vantor::Serializable>>& objects()
{
    static std::vector<std::unique_ptr<vantor::Serializable>> made;
    return made;
}

// Built by appending: a literal in front of a temporary trips a false overlap warning of
// GCC 12 in optimised builds.
std::string numbered(const char* prefix, int i)
{
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

std::string objectName(int i)
{
    return numbered("object", i);
}

void buildLevel(int rules)
{
    vantor::ObjectManager::clear();
    objects().clear();
    for (int i = 0; i < OBJECTS; ++i) {
        auto object = std::make_unique<vantor::Serializable>(objectName(i));
        object->uid_ = numbered("u", i);
        vantor::ObjectManager::registerObject(object.get());
        objects().push_back(std::move(object));
    }
    for (int i = 0; i < OBJECTS; i += 10)
        vantor::ObjectManager::addObserver(objectName((i + 1) % OBJECTS), objects()[static_cast<std::size_t>(i)].get());
    for (int i = 0; i < rules; ++i) {
        vantor::Rule rule(objectName(i % OBJECTS), CLICK, i / OBJECTS, "");
        rule.addAction(vantor::Action(numbered("$hide object", i % OBJECTS), ""));
        rule.addAction(vantor::Action("$reset", ""));
        vantor::ObjectManager::addRule(std::move(rule));
    }
}

// Every other event has a rule; the sources move on from frame to frame.
void postFrameEvents(int frame)
{
    for (int k = 0; k < EVENTS_PER_FRAME; ++k) {
        const int source = (frame * EVENTS_PER_FRAME + 2 * k) % OBJECTS + (k % 2) * 1001 % OBJECTS;
        vantor::ObjectManager::postEvent(vantor::Event(objectName(source), CLICK, 0, "", "level", ""));
    }
}

void runPasses()
{
    vantor::ObjectManager::resetProcessed();
    vantor::ObjectManager::processEvents(true);
    vantor::ObjectManager::processEvents(false);
}

void PassesOnly(benchmark::State& state)
{
    buildLevel(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        postFrameEvents(frame++);
        state.ResumeTiming();
        runPasses();
    }
    state.SetItemsProcessed(state.iterations() * EVENTS_PER_FRAME);
    vantor::ObjectManager::clear();
}
BENCHMARK(PassesOnly)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void FrameWithPosts(benchmark::State& state)
{
    buildLevel(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        postFrameEvents(frame++);
        runPasses();
    }
    state.SetItemsProcessed(state.iterations() * EVENTS_PER_FRAME);
    vantor::ObjectManager::clear();
}
BENCHMARK(FrameWithPosts)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
