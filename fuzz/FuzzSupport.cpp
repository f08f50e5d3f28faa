#include "FuzzSupport.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <SDL/SDL.h>
#include <signal.h>

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include "platform/spark/Random.h"
#include "platform/spark/System.h"
#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/core/CoreFile.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/GzipFilters.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/core/TypeRegistration.h"
#include "scene/effects/EParticle.h"
#include "scene/effects/ParticleManager.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Blitable.h"
#include "scene/object/SnapshotIArchive.h"
#include "scene/object/TimerObject.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "vfs/Packs.h"
#include "vfs/PhysFS.h"

namespace vantor::fuzz {

namespace {

namespace fs = std::filesystem;

fs::path& scratchRoot()
{
    static fs::path root;
    return root;
}

void removeScratchRoot()
{
    std::error_code ignored;
    fs::remove_all(scratchRoot(), ignored);
}

[[noreturn]] void endInput(int status)
{
    throw ProcessEnded(status);
}

// SDL takes SIGINT and SIGTERM as it brings its video up, where nothing had taken them, to queue
// a QUIT, which a target would play as an input's and run on: what the process had before is put
// back, so that libFuzzer (which sets its own only where none is set) ends the run on them as it
// ends any target.
class StopSignalsKept {
public:
    StopSignalsKept()
    {
        sigaction(SIGINT, nullptr, &interrupt_);
        sigaction(SIGTERM, nullptr, &terminate_);
    }
    ~StopSignalsKept()
    {
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGTERM, &terminate_, nullptr);
    }
    StopSignalsKept(const StopSignalsKept&) = delete;
    StopSignalsKept& operator=(const StopSignalsKept&) = delete;

private:
    struct sigaction interrupt_ {};
    struct sigaction terminate_ {};
};

} // namespace

void useScratchUserFolder()
{
    platform::setExitHandler(&endInput);
    std::string pattern = (fs::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder under " + fs::temp_directory_path().string());
    scratchRoot() = pattern;
    std::atexit(removeScratchRoot);
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);

    // The log goes nowhere: its file is the null device before the logger opens it. (The
    // logger's start brings up the scene manager, and SDL's video with it.)
    const StopSignalsKept kept;
    const fs::path folder = ProfileManager::findDataFolder();
    fs::create_directories(folder);
    fs::create_symlink("/dev/null", folder / "work.log");
    Logger& logger = Logger::instance();
    logger.setListThreshold(std::numeric_limits<int>::max());
}

namespace {

[[noreturn]] void failSetUp(const std::string& why)
{
    // The engine's own output goes to the log, which is thrown away here.
    std::clog << "fuzz: " << why << std::endl;
    std::_Exit(1);
}

fs::path sampleGameFolder()
{
    const char* game = std::getenv("VANTOR_FUZZ_GAME");
    if (game == nullptr || *game == '\0')
        failSetUp("VANTOR_FUZZ_GAME must name the sample game's folder");
    const fs::path folder = fs::absolute(game);
    if (!fs::is_directory(folder))
        failSetUp("VANTOR_FUZZ_GAME names no folder: " + folder.string());
    return folder;
}

void mountGame(const fs::path& folder)
{
    PhysFS::init(nullptr, false);
    mountPacks(folder.string());
    // The scene manager brings SDL's video up (again, after the orderly end of a QUIT).
    const StopSignalsKept kept;
    SceneManager::instance();
    // The program's particle steps: 10 to 100 ms, whatever the frame's length.
    SPK::System::setClampStep(true, 0.1f);
    SPK::System::useAdaptiveStep(0.01f, 0.1f);
}

} // namespace

void mountSampleGame()
{
    mountGame(sampleGameFolder());
}

namespace {

// Whether the set-up brought up SDL's event queue (see useEventQueue).
bool eventQueueUsed = false;

// The game's time as the frames played give it, in ms: the clock the pointer times misclicks by.
std::uint32_t playedTime = 0;

std::uint32_t playedClock()
{
    return playedTime;
}

// A day that is no credits day: the date the game is played on does not count either.
std::time_t anOrdinaryDay(std::time_t* out)
{
    constexpr std::time_t day = 1'600'000'000; // 2020-09-13
    if (out != nullptr)
        *out = day;
    return day;
}

void startEventQueue()
{
    // The video subsystem runs SDL's event queue; the dummy driver opens no window.
    const StopSignalsKept kept;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        failSetUp(std::string("SDL's event queue does not start: ") + SDL_GetError());
}

// The core file, as the program reads it before its first level: without it every effect,
// string and font a level asks for is missing and the input ends there. Then the view the
// renderers set when they set up the screen: the whole logical screen, to which the rooms' own
// views and the hit test's mapping are relative.
void readSampleCore(const fs::path& folder)
{
    const fs::path core = folder / CORE_FILE_NAME;
    try {
        SnapshotReader reader(core.string());
        SnapshotIArchive& archive = reader.openArchive();
        registerTypes(archive);
        readCore(archive);
    } catch (const std::exception& e) {
        failSetUp("the sample's core file " + core.string() + " does not load: " + e.what());
    } catch (const ProcessEnded& e) {
        failSetUp("the sample's core file " + core.string() + " ends the program with status "
                  + std::to_string(e.status()));
    }
    const double width = getConfigInt("screen_width", SceneManager::getWidth());
    const double height = getConfigInt("screen_height", SceneManager::getHeight());
    initView(Vector4d(width / 2.0, height / 2.0, width, height));
}

} // namespace

void useSampleGame()
{
    const fs::path folder = sampleGameFolder();
    mountGame(folder);
    readSampleCore(folder);
    std::vector<fs::path> levels;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dat" && entry.path().filename() != CORE_FILE_NAME)
            levels.push_back(entry.path());
    if (levels.empty())
        failSetUp("no level of the sample game in " + folder.string());
    for (const fs::path& level : levels) {
        bool loaded = false;
        try {
            loaded = loadLevel(level.string(), false, false);
        } catch (const ProcessEnded&) {
            // An ending of the program while the level starts: not loaded either.
        }
        if (!loaded)
            failSetUp("the sample level " + level.string() + " does not load: are the game's packs in "
                      + folder.string() + "?");
        clearLevel();
        ObjectManager::ruleset_.clear();
    }
    // The decoded samples and pictures and the pointer's looks stay for the run, as in the
    // game, which frees them on its way out; so does the target (registered now, after the sound manager, so
    // that it runs before the manager's end).
    std::atexit([] {
        SoundManager::instance().freeChunks();
        ImageManager::freeSurfaces();
        Cursor::dispose();
    });
}

void startAgainIfEnded()
{
    // The orderly end gives the file system up among its last steps.
    if (PhysFS::isInit())
        return;
    const fs::path folder = sampleGameFolder();
    mountGame(folder);
    if (eventQueueUsed)
        startEventQueue();
    SoundManager::instance().init();
    getRenderer().start();
    readSampleCore(folder);
}

void playFrame(bool input)
{
    playedTime += FRAME_MS;
    ObjectManager::resetProcessed();
    ObjectManager::processEvents(true);
    if (input)
        SceneManager::pollEvents();
    SceneManager::update(FRAME_MS);
    ObjectManager::processEvents(false);
    SceneManager::draw();
    processQueuedRulesOnly();
}

void playLoadedLevel()
{
    // The first level and the main menu have no origin: the program starts them by name.
    if (!SceneManager::getOriginSceneName().empty())
        startLevel();
    for (int frame = 0; frame < PLAY_FRAMES; ++frame)
        playFrame(false);
}

void useEventQueue()
{
    startEventQueue();
    eventQueueUsed = true;
}

namespace {

// The logic variables, and those a level puts aside for the next, outlive the clear of a level,
// as in the game.
void forgetLogicVariables()
{
    LogicManager& logic = LogicManager::instance();
    logic.stack_ = LogicVarBucket();
    logic.root_ = LogicVarBucket();
}

} // namespace

void startInput()
{
    SDL_Event left;
    SDL_PumpEvents();
    while (SDL_PeepEvents(&left, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
    }
    SceneManager::event_ = SDL_Event{};
    Cursor::mouseX_ = Cursor::mouseY_ = 0;
    Cursor::setWindowX(0);
    Cursor::setWindowY(0);
    Cursor::leftButtonDown_ = false;
    forgetLogicVariables();
    // Every random source the game draws from, and its clocks, as at the first input: the
    // timers' delays, the random blinks, the misclicks counted in a window of time, the
    // credits' day.
    std::srand(1);
    SPK::randomSeed(1);
    seedTimerRandom(1);
    seedBlinkRandom(1);
    playedTime = 0;
    Cursor::clock_ = &playedClock;
    Cursor::missClicks_.clear();
    Cursor::penaltyStart_.reset();
    SceneManager::clock_ = &anOrdinaryDay;
}

void endInput()
{
    forgetLogicVariables();
}

void playEveryEffect()
{
    for (const auto& [name, def] : ParticleManager::instance().lib_) {
        std::unique_ptr<IEffects> effect;
        try {
            effect = ParticleManager::instance().createEffect(name);
        } catch (const std::exception&) {
            // An effect that cannot be built: a generator skips the spawn (logged).
            continue;
        }
        if (effect == nullptr)
            continue;
        effect->setPosition(400.0, 300.0);
        for (int frame = 0; frame < PLAY_FRAMES && effect->update(FRAME_MS); ++frame)
            effect->doDraw();
    }
}

std::string scratchFile(const std::string& name)
{
    return (scratchRoot() / name).string();
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

std::string asSnapshotFile(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f
        && static_cast<unsigned char>(bytes[1]) == 0x8b)
        return std::string(bytes);
    std::ostringstream compressed;
    {
        boost::iostreams::filtering_ostream out;
        out.push(boost::iostreams::gzip_compressor());
        out.push(compressed);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return compressed.str();
}

} // namespace vantor::fuzz
