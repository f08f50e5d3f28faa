// What a hit margin costs the read of a save: the sample's garden, saved with every object that
// has a hit mask (the cottage's note) given the margin, then read as CONTINUE reads it, in a
// process of its own. The read widens each such mask by its margin. Counters: read_ms is the
// read's time, peak_mb how far the process's peak memory rose above what it held before the read.
// The margin -1 keeps the garden as the game ships it; the read refuses margins past
// Clickable::MOST_HIT_MARGIN.

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "SampleGameChild.h"
#include "scene/core/Snapshot.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Clickable.h"

namespace {

using vantor::bench::Clock;
using vantor::bench::inChild;
using vantor::bench::milliseconds;
using vantor::bench::startProgram;

// A line of /proc/self/status, in MB.
double statusMegabytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0.0;
}

// The peak memory starts again from what the process holds now.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string savePath(int margin)
{
    return (std::filesystem::temp_directory_path() / ("vantor-margin-" + std::to_string(margin) + ".sav")).string();
}

// The garden saved with every masked object's margin made `margin` (-1 keeps it).
bool writeGarden(int margin)
{
    const auto program = startProgram(false);
    if (!vantor::loadLevel("garden.dat", false, false))
        return false;
    for (const auto& [name, object] : vantor::ObjectManager::objects_) {
        auto* clickable = dynamic_cast<vantor::Clickable*>(object);
        if (margin >= 0 && clickable != nullptr && clickable->useCustomArea_ && !clickable->maskFile_.empty())
            clickable->sensivityExpansion_ = margin;
    }
    return vantor::compileLevel(savePath(margin));
}

void BM_GardenReadWithHitMargin(benchmark::State& state)
{
    const auto margin = static_cast<int>(state.range(0));
    if (inChild(false, [margin](bool) { return std::vector<double>(writeGarden(margin) ? 1 : 0, 1.0); }).empty()) {
        state.SkipWithError("the garden could not be read or saved");
        return;
    }
    std::vector<double> numbers;
    for (auto _ : state) {
        numbers = inChild(false, [margin](bool) {
            const auto program = startProgram(false);
            const double before = statusMegabytes("VmRSS:");
            resetPeakMemory();
            const auto start = Clock::now();
            const bool read = vantor::loadLevel(savePath(margin), true, true);
            const double took = milliseconds(Clock::now() - start);
            return read ? std::vector<double>{took, statusMegabytes("VmHWM:") - before} : std::vector<double>{};
        });
        if (numbers.size() != 2) {
            state.SkipWithError("the save was not read");
            return;
        }
        state.SetIterationTime(numbers[0] / 1000.0);
    }
    state.counters["read_ms"] = numbers[0];
    state.counters["peak_mb"] = numbers[1];
    std::filesystem::remove(savePath(margin));
}
BENCHMARK(BM_GardenReadWithHitMargin)
    ->ArgName("margin")
    ->Arg(-1)
    ->Arg(16)
    ->Arg(64)
    ->Arg(vantor::Clickable::MOST_HIT_MARGIN)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
