// How long a stop request (SIGTERM) takes to end the real program on the sample game, and how
// it ends: by itself, in order, or by its stop watchdog. The request comes at 20 moments of
// the start-up (spread over the time the start-up takes), while a large level is read during
// play, while a large save is written, and while the program is held up for good in a call;
// the program has a processor to itself, or shares it
// with busy loops. Each run is a program of its own, pinned with its busy loops to one
// processor. The iteration's time is the time from the request to the program's end;
// counters: the median and longest of those (ms), and over all runs how many ended in order,
// by the watchdog, by the signal itself before the start-up caught it (before_caught: the
// earliest moments), or with a code other than 0 or by another signal (failed); for the save,
// how many left the new save whole in place and nothing beside it (save_kept).
// The game folder comes from VANTOR_SAMPLE_GAME (else build/<type>/game next to the benchmark).

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "SampleGameChild.h"
#include "game/Program.h"
#include "scene/base/Logger.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/Snapshot.h"
#include "scene/object/StaticObject.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace {

namespace fs = std::filesystem;
using vantor::bench::Clock;
using vantor::bench::milliseconds;

constexpr int START_UP_MOMENTS = 20;
constexpr int BIG_LEVEL_OBJECTS = 20000;
constexpr const char* SAVE_NAME = "ANN.sav";
constexpr auto HANG = std::chrono::seconds(120);

// The processor the program and its busy loops share: the last one this process may use.
int sharedProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    int last = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            last = cpu;
    return last;
}

void pinTo(int processor)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    sched_setaffinity(0, sizeof one, &one);
}

// Busy loops on the shared processor, ended with the object.
class BusyLoops {
public:
    explicit BusyLoops(int count)
    {
        for (int i = 0; i < count; ++i) {
            const pid_t loop = fork();
            if (loop == 0) {
                pinTo(sharedProcessor());
                volatile unsigned spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            loops_.push_back(loop);
        }
    }
    ~BusyLoops()
    {
        for (const pid_t loop : loops_) {
            kill(loop, SIGKILL);
            waitpid(loop, nullptr, 0);
        }
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::vector<pid_t> loops_;
};

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the program in a per-user folder of its own.
class ProgramRun {
public:
    // `beforeLoop` runs in the program's process between its start-up and its frame loop.
    explicit ProgramRun(const std::function<void()>& beforeLoop)
    {
        char home[] = "/tmp/vantor-stop-bench-XXXXXX";
        if (mkdtemp(home) != nullptr)
            home_ = home;
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        dataFolder_ = vantor::ProfileManager::findDataFolder();
        started_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            pinTo(sharedProcessor());
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            fs::current_path(vantor::bench::gameFolder());
            static const std::string self = fs::read_symlink("/proc/self/exe").string();
            const char* argv[] = {self.c_str()};
            vantor::Program program{vantor::ProgramArguments(1, argv)};
            program.startUp();
            beforeLoop();
            program.run();
            _exit(99);
        }
    }
    ~ProgramRun()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    std::string log() const { return readWhole(fs::path(dataFolder_) / "work.log"); }
    fs::path dataFile(const std::string& name) const { return fs::path(dataFolder_) / name; }
    Clock::duration sinceStart() const { return Clock::now() - started_; }

    // Waits until the log holds the line (a progress line of the engine's), or the program
    // ended; true for the line.
    bool waitForLine(const std::string& line)
    {
        const std::string quoted = "\"" + line + "\"";
        const auto end = Clock::now() + HANG;
        while (Clock::now() < end) {
            if (log().find(quoted) != std::string::npos)
                return true;
            if (waitpid(pid_, &status_, WNOHANG) == pid_) {
                ended_ = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }

    // Sends the request and waits for the end: the time it took, or a negative time when
    // the program had ended before.
    double stop()
    {
        if (ended_)
            return -1.0;
        const auto sent = Clock::now();
        kill(pid_, SIGTERM);
        waitpid(pid_, &status_, 0);
        ended_ = true;
        return milliseconds(Clock::now() - sent);
    }

    // Ended by the request's signal itself, before the program's start caught it.
    bool endedBeforeCatching() const { return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGTERM; }
    bool failed() const { return !endedBeforeCatching() && (!WIFEXITED(status_) || WEXITSTATUS(status_) != 0); }
    bool endedByTheWatchdog() const { return log().find("WARNING: a stop request waited ") != std::string::npos; }

private:
    std::string home_;
    std::string dataFolder_;
    Clock::time_point started_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

// How the runs of one benchmark went.
struct Tally {
    std::vector<double> took;
    int inOrder = 0;
    int byTheWatchdog = 0;
    int failed = 0;
    int beforeCatching = 0;
    int saveKept = -1;

    void add(benchmark::State& state, const ProgramRun& run, double ms)
    {
        if (ms < 0.0) {
            state.SkipWithError("the program ended before the request");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        took.push_back(ms);
        if (run.endedBeforeCatching())
            ++beforeCatching;
        else if (run.endedByTheWatchdog())
            ++byTheWatchdog;
        else
            ++inOrder;
        if (run.failed())
            ++failed;
    }
    void report(benchmark::State& state)
    {
        if (took.empty())
            return;
        std::sort(took.begin(), took.end());
        state.counters["median_ms"] = took[took.size() / 2];
        state.counters["max_ms"] = took.back();
        state.counters["in_order"] = inOrder;
        state.counters["by_watchdog"] = byTheWatchdog;
        state.counters["failed"] = failed;
        state.counters["before_caught"] = beforeCatching;
        if (saveKept >= 0)
            state.counters["save_kept"] = saveKept;
    }
};

// How long the start-up takes, to its last progress line, with these busy loops.
Clock::duration startUpTime()
{
    ProgramRun run([] {});
    run.waitForLine("Set font");
    const Clock::duration took = run.sinceStart();
    run.stop();
    return took;
}

void BM_StopDuringStartUp(benchmark::State& state)
{
    const BusyLoops busy(static_cast<int>(state.range(0)));
    const Clock::duration startUp = startUpTime();
    Tally tally;
    int moment = 0;
    for (auto _ : state) {
        ProgramRun run([] {});
        std::this_thread::sleep_until(Clock::now() + startUp * moment / START_UP_MOMENTS);
        moment = (moment + 1) % START_UP_MOMENTS;
        tally.add(state, run, run.stop());
    }
    tally.report(state);
    state.counters["start_up_ms"] = milliseconds(startUp);
}
BENCHMARK(BM_StopDuringStartUp)
    ->ArgName("busy_loops")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(START_UP_MOMENTS)
    ->Unit(benchmark::kMillisecond);

// The request as soon as the log shows a step of the start-up: "Init screen", "Load level".
void BM_StopAtStartUpStep(benchmark::State& state, const char* step)
{
    const BusyLoops busy(static_cast<int>(state.range(0)));
    Tally tally;
    for (auto _ : state) {
        ProgramRun run([] {});
        run.waitForLine(step);
        tally.add(state, run, run.stop());
    }
    tally.report(state);
}
void stepRuns(benchmark::internal::Benchmark* runs)
{
    runs->ArgName("busy_loops")->Arg(0)->Arg(20)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_StopAtStartUpStep, init_screen, "Init screen")->Apply(stepRuns);
BENCHMARK_CAPTURE(BM_StopAtStartUpStep, load_level, "Load level")->Apply(stepRuns);

// A level of many objects, whose reading and writing take a while: written once a run, by a
// process of its own, and removed at the end.
const std::string& bigLevel()
{
    static const std::string path = [] {
        const std::string written = (fs::temp_directory_path() / "vantor-stop-bench-vast.dat").string();
        const pid_t writer = fork();
        if (writer == 0) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            char home[] = "/tmp/vantor-stop-bench-XXXXXX";
            if (mkdtemp(home) == nullptr)
                _exit(1);
            setenv("XDG_DATA_HOME", home, 1);
            vantor::SceneManager::instance();
            vantor::clearLevel();
            auto* scene = new vantor::Scene();
            scene->setName("vast");
            scene->setType(vantor::Scene::OT_SCENE);
            scene->setParam("origin", "true");
            scene->revoke();
            for (int i = 0; i < BIG_LEVEL_OBJECTS; ++i) {
                auto* object = new vantor::StaticObject();
                object->setName("object" + std::to_string(i));
                scene->addObject(object, false);
            }
            vantor::SceneManager::scenes_.push_back(scene);
            const bool done = vantor::compileLevel(written);
            std::error_code ignored;
            fs::remove_all(home, ignored);
            _exit(done ? 0 : 1);
        }
        int status = 0;
        waitpid(writer, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "the large level was not written (%d)\n", status);
        // Removed at the benchmark's own end, not at the end of a program forked from it.
        static const pid_t benchmark = getpid();
        std::atexit([] {
            std::error_code ignored;
            if (getpid() == benchmark)
                fs::remove(fs::temp_directory_path() / "vantor-stop-bench-vast.dat", ignored);
        });
        return written;
    }();
    return path;
}

void BM_StopDuringLevelRead(benchmark::State& state)
{
    const std::string& level = bigLevel();
    const BusyLoops busy(static_cast<int>(state.range(0)));
    Tally tally;
    for (auto _ : state) {
        ProgramRun run([&level] { vantor::requestLoad(level, false, false); });
        run.waitForLine("Loading level " + level);
        tally.add(state, run, run.stop());
    }
    tally.report(state);
}
BENCHMARK(BM_StopDuringLevelRead)
    ->ArgName("busy_loops")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_StopDuringSave(benchmark::State& state)
{
    const std::string& level = bigLevel();
    const BusyLoops busy(static_cast<int>(state.range(0)));
    Tally tally;
    tally.saveKept = 0;
    for (auto _ : state) {
        ProgramRun run([&level] {
            if (!vantor::loadLevel(level, false, false))
                _exit(13);
            vantor::requestCompile(vantor::ProfileManager::instance().getUserFilePath(SAVE_NAME));
        });
        run.waitForLine("COMPILING SCENEMANAGER");
        tally.add(state, run, run.stop());
        const fs::path save = run.dataFile(SAVE_NAME);
        try {
            const std::string saved = vantor::inflateSnapshotFile(save.string());
            if (saved.find("object" + std::to_string(BIG_LEVEL_OBJECTS - 1)) != std::string::npos
                && !fs::exists(save.string() + ".tmp"))
                ++tally.saveKept;
        } catch (const std::exception&) {
            // Not kept.
        }
    }
    tally.report(state);
}
BENCHMARK(BM_StopDuringSave)
    ->ArgName("busy_loops")
    ->Arg(0)
    ->Arg(1)
    ->Arg(20)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The main thread held up for good once the program has started, in a call that never comes
// back (a library retrying what another program holds): spinning in it, or asleep in it
// between retries every 100 ms while another thread of the program is always ready to run.
// The watchdog ends it, after its patience on the program's own time, or, when busy loops
// leave the program almost none of the processor, after its backstop on the steady clock.
[[noreturn]] void spinningInACall()
{
    VLOG(vantor::LOG_DEBUG, "", "") << "held up" << vantor::logEnd;
    volatile unsigned spin = 0;
    for (;;)
        spin = spin + 1;
}

[[noreturn]] void asleepBesideAThreadAlwaysReady()
{
    std::thread([] {
        volatile unsigned spin = 0;
        for (;;)
            spin = spin + 1;
    }).detach();
    VLOG(vantor::LOG_DEBUG, "", "") << "held up" << vantor::logEnd;
    for (;;)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void BM_StopWhileHeldUp(benchmark::State& state, void (*heldUp)())
{
    const BusyLoops busy(static_cast<int>(state.range(0)));
    Tally tally;
    for (auto _ : state) {
        ProgramRun run(heldUp);
        run.waitForLine("held up");
        tally.add(state, run, run.stop());
    }
    tally.report(state);
}
void heldUpRuns(benchmark::internal::Benchmark* runs)
{
    runs->ArgName("busy_loops")->Arg(0)->Arg(20)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_StopWhileHeldUp, spinning, spinningInACall)->Apply(heldUpRuns);
BENCHMARK_CAPTURE(BM_StopWhileHeldUp, asleep_beside_a_ready_thread, asleepBesideAThreadAlwaysReady)->Apply(heldUpRuns);

} // namespace
