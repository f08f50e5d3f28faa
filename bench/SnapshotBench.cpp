// How fast a level snapshot is written and read back: a generated level of 10,000 objects
// of mixed kinds (composites holding dynamic, static, timer and animation objects), read
// during play (the running level kept until the read succeeds) and at start-up (nothing
// kept), and, for comparison, inflating the same file alone, and reading and writing with
// the archive library's own search for each object's root instead of the engine's table of
// casts. Each read replaces the level the previous one read. Counters: items_per_second is
// objects.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "scene/core/EngineClasses.h"
#include "scene/core/Snapshot.h"
#include "scene/object/SerializableCasts.h"
#include "scene/scenes/SceneManager.h"

namespace {

constexpr int GROUPS = 100;
constexpr int PER_GROUP = 99; // plus the group itself: 100 objects per group

void buildLevel()
{
    // Headless: SDL's dummy drivers, as the tests use.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    vantor::SceneManager::instance();
    vantor::clearLevel();
    auto* scene = new vantor::Scene();
    scene->setName("bench");
    for (int g = 0; g < GROUPS; ++g) {
        auto* group = new vantor::CompositeObject();
        group->setName("group" + std::to_string(g));
        for (int i = 0; i < PER_GROUP; ++i) {
            vantor::Serializable* child = nullptr;
            switch (i % 4) {
            case 0: child = new vantor::DynamicObject(); break;
            case 1: child = new vantor::StaticObject(); break;
            case 2: child = new vantor::TimerObject(); break;
            default: child = new vantor::AnimationObject(); break;
            }
            child->setName("object" + std::to_string(g) + "_" + std::to_string(i));
            group->addObject(child, false);
        }
        scene->addObject(group, false);
    }
    vantor::SceneManager::scenes_.push_back(scene);
}

constexpr int OBJECTS = GROUPS * (PER_GROUP + 1);

std::string benchFile()
{
    return (std::filesystem::temp_directory_path() / "vantor-snapshot-bench.dat").string();
}

void WriteSnapshot(benchmark::State& state, bool table)
{
    buildLevel();
    vantor::useSerializableCastTable(table);
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::compileLevel(benchFile()));
    vantor::useSerializableCastTable(true);
    state.SetItemsProcessed(state.iterations() * OBJECTS);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(benchFile()));
}
BENCHMARK_CAPTURE(WriteSnapshot, table, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteSnapshot, library, false)->Unit(benchmark::kMillisecond);

void ReadSnapshot(benchmark::State& state, bool table)
{
    buildLevel();
    vantor::compileLevel(benchFile());
    vantor::useSerializableCastTable(table);
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::loadLevel(benchFile(), false, false));
    vantor::useSerializableCastTable(true);
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK_CAPTURE(ReadSnapshot, table, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSnapshot, library, false)->Unit(benchmark::kMillisecond);

void ReadSnapshotAtStartUp(benchmark::State& state)
{
    buildLevel();
    vantor::compileLevel(benchFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::loadLevel(benchFile(), false, false, true));
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(ReadSnapshotAtStartUp)->Unit(benchmark::kMillisecond);

void InflateOnly(benchmark::State& state)
{
    buildLevel();
    vantor::compileLevel(benchFile());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string data = vantor::inflateSnapshotFile(benchFile());
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
    state.counters["inflated_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(InflateOnly)->Unit(benchmark::kMillisecond);

} // namespace
