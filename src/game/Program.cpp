#include "game/Program.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <utility>

#include <SDL/SDL.h>

#include "game/WindowHook.h"
#include "platform/spark/Random.h"
#include "platform/spark/System.h"
#include "platform/win32/DataFolderLock.h"
#include "platform/win32/Process.h"
#include "platform/win32/StopWatchdog.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/core/CoreFile.h"
#include "scene/core/GameExit.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/ProfileSettings.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/FontManager.h"
#include "vfs/Packs.h"
#include "vfs/PhysFS.h"

namespace vantor {

namespace {

constexpr int TOO_MANY_ARGUMENTS_EXIT = 42;
constexpr int DATA_FOLDER_IN_USE_EXIT = 42;
constexpr int COLOR_DEPTH = 32;
// The scene manager's debug level until the level brings its own.
constexpr int START_DEBUG_LEVEL = 100;
constexpr const char* FIRST_LEVEL = "intro";
constexpr const char* FIRST_SCENE = "intro";
constexpr const char* START_FONT = "times";

// Two copies of the game on one data folder would overwrite each other's saves and cut
// each other's log. The folder is claimed before anything is written there (the log, the
// settings, a first save) and held until the process ends; a second copy ends at once.
void claimDataFolder()
{
    static std::unique_ptr<platform::DataFolderLock> lock;
    static std::string claimed;
    const std::string folder = ProfileManager::findDataFolder();
    if (lock != nullptr && lock->held() && claimed == folder)
        return;
    lock.reset();
    lock = std::make_unique<platform::DataFolderLock>(folder);
    claimed = folder;
    if (lock->inUse()) {
        std::cerr << "CRITICAL ERROR: the data folder \"" << folder << "\" is " << lock->failure()
                  << "; this copy ends" << std::endl;
        platform::exitProcess(DATA_FOLDER_IN_USE_EXIT);
    }
    // A folder that cannot be locked (read-only, say) still serves a single copy.
    if (!lock->held())
        LogRecord(std::string(), 0x1000000080000000ULL, "src/game/Program", "vantor::Program::startUp", 0)
            << "WARNING: the data folder is not claimed: " << lock->failure() << logEnd;
}

// A start-up progress line: no function, file or line of its own. A stop requested so far
// ends the program here, in order, before the next step: a start-up can take seconds (the
// window, the packs, the first level). `text` is a literal: the stop watchdog names the step
// the program was last seen at by it.
void progress(const char* text)
{
    platform::markProgress(text);
    if (platform::isStopRequested())
        Game::game_exit(0);
    LogRecord(std::string(), LOG_DEBUG, std::string(), std::string(), 0) << text << logEnd;
}

} // namespace

ProgramArguments::ProgramArguments(int argc, const char* const* argv) : count_(argc)
{
    for (int i = 0; i < argc; ++i)
        arguments_.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

bool ProgramArguments::hasArgument(std::string_view text) const
{
    for (const std::string& argument : arguments_)
        if (argument == text)
            return true;
    return false;
}

const std::string& ProgramArguments::programPath() const
{
    static const std::string none;
    return arguments_.empty() ? none : arguments_.front();
}

int ProgramArguments::rendererKind() const
{
    return hasArgument("-opengl") ? RENDERER_OPENGL : RENDERER_DIRECTX;
}

void Program::startUp()
{
    // Opening the log makes the profile manager, which finds the per-user folder, lists the
    // profiles and applies the options of the one recorded last: the scene manager (and with
    // it SDL), the sounds and the logic come up here.
    // A stop request is caught before anything else: SDL's own catch, which comes with its
    // start, only queues a quit event that a start-up or a minimised window may never read.
    platform::catchStopSignals();
    claimDataFolder();
    Logger::instance();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    PhysFS::init(arguments_.programPath().c_str(), false);
    const int rendererKind = arguments_.rendererKind();
    if (arguments_.hasTooManyArguments())
        platform::exitProcess(TOO_MANY_ARGUMENTS_EXIT);

    progress("Mounting paks");
    mountPacks();

    progress("Instantiating ImageManager");
    ImageManager::instance();

    progress("Instantiating ProfileManager");
    ProfileManager::instance();

    progress("Loading conf");
    loadConfiguration();

    progress("Init screen");
    setRenderer(rendererKind);
    {
        // With no profile current yet, these are the settings of the profile recorded last.
        const ProfileSettings settings;
        const bool fullScreen = settings.video_.windowed != 1;
        getRenderer().initScreen(
            ScreenMode(getConfigInt("screen_width", 0), getConfigInt("screen_height", 0), COLOR_DEPTH, fullScreen));
        SceneManager::debugLevel_ = START_DEBUG_LEVEL;

        progress("Load level");
        clearParticles();
        loadCore();
        loadLevelFileOrExit(FIRST_LEVEL, "dat");

        progress("Set font");
        FontManager::setFont(START_FONT);
    }
    ImageManager::freeSurfaces();

    if (arguments_.opensFirstScene())
        startScene(FIRST_SCENE);

    // The particle engine: a new random sequence every run, and steps of 10 to 100 ms
    // whatever the frame's length.
    SPK::randomSeed(static_cast<std::uint32_t>(std::time(nullptr)));
    SPK::System::setClampStep(true, 0.1f);
    SPK::System::useAdaptiveStep(0.01f, 0.1f);

    loop_.start();
    installWindowHook();
    SDL_EnableUNICODE(1);
}

void Program::run()
{
    loop_.run();
    Game::game_exit(0);
}

void runProgram(int argc, const char* const* argv)
{
    Program program{ProgramArguments(argc, argv)};
    program.startUp();
    program.run();
}

} // namespace vantor
