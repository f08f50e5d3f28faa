#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/FrameLoop.h"
#include "game/Program.h"
#include "scene/base/Logger.h"
#include "scene/core/Snapshot.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Placable.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/OpenGL/OpenGLTestWindow.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "support/MouseEvents.h"
#include "support/ProgramEnded.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "vfs/PhysFS.h"

// The real program on the sample game, played through SDL events frame by frame: the
// fixture of the end-to-end tests.
namespace vantor {

// The frame clock of these tests: every wait passes at once, so frames cost only their
// work while the game still sees frames of 20 ms.
class InstantClock : public FrameClock {
public:
    std::uint32_t ticks() override { return now_; }
    void delay(std::uint32_t ms) override { now_ += ms; }

private:
    std::uint32_t now_ = 1000;
};

using test::endByThrowing;
using test::ProgramEnded;

// Frames a wait in the game's own time may take (an item's flight, a zoom, the credits'
// roll): far more than the longest of them. The game's clock moves by the frames alone, so
// this bound is the same on any machine.
inline constexpr int PATIENCE = 300;

// Where the sample's screens put their buttons (centres, in game pixels).
struct Spot {
    int x;
    int y;
};
constexpr Spot BEGIN{512, 560};
constexpr Spot NOTHING_IN_THE_INTRO{80, 720};
constexpr Spot NEW_GAME{512, 270};
constexpr Spot CONTINUE{512, 350};
constexpr Spot QUIT{512, 430};
constexpr Spot LAMP{550, 414};
constexpr Spot DOOR{140, 430};
constexpr Spot GATE{860, 470};
constexpr Spot SIGNPOST{190, 560};
constexpr Spot MENU{950, 34};
// Where the screenshots have the pointer: out of the way, over plain ground, and left out
// of their comparison.
constexpr Spot POINTER_AT_REST{990, 730};
// Where the lamp's rule sends the moth.
constexpr Spot MOTH_AT_THE_LIGHT{590, 330};

// The real program, started in-process on the sample game the build made, with its own
// per-user folder; clicks go in as SDL events and frames run one by one.
// Its steps are public: the walks that play the story through are free functions over it.
class MainRoad : public ::testing::Test {
public:
    void SetUp() override
    {
        const char* game = std::getenv("VANTOR_SAMPLE_GAME");
        ASSERT_NE(game, nullptr) << "VANTOR_SAMPLE_GAME names no game folder";
        test::useUserDataFolder(home_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(game);
        if (const char* driver = std::getenv("SDL_VIDEODRIVER"))
            videoDriver_ = driver;
    }
    void TearDown() override
    {
        // What the program's own exit frees: the level, the cursor's pictures and the
        // pictures of the renderer.
        if (program_ != nullptr) {
            clearLevel();
            Cursor::dispose();
            ImageManager::reset();
            if (PhysFS::isInit())
                PhysFS::deinit();
            // The program's exit ends SDL. Here only the video ends, after the renderer
            // gave up its device: the next test in this process then opens its window with
            // the driver it asks for (X11 for OpenGL, the dummy driver otherwise) instead
            // of finding this test's still open.
            getRenderer().start();
            // The sounds still playing end, as they do with the program: the next test in
            // this process starts on a silent mixer. (A test that quit the program closed
            // the audio already.)
            if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0)
                Mix_HaltChannel(-1);
            const test::IgnoringSystemLeaks ignoring;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (logKept_)
            Logger::instance().setListThreshold(listThreshold_);
        if (videoDriver_.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", videoDriver_.c_str(), 1);
        std::filesystem::current_path(previous_);
    }

    void start(const std::vector<std::string>& arguments = {})
    {
        std::vector<std::string> line{std::filesystem::read_symlink("/proc/self/exe").string()};
        line.insert(line.end(), arguments.begin(), arguments.end());
        std::vector<const char*> argv;
        for (const std::string& argument : line)
            argv.push_back(argument.c_str());
        // The program brings SDL up once per process, and an earlier test here ended the
        // video: it comes up again as a fresh process would have it.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        program_ = std::make_unique<Program>(ProgramArguments(static_cast<int>(argv.size()), argv.data()));
        program_->startUp();
        loop_.start();
    }

    // The program with "-opengl" on the X display (a virtual one in the tests); skips the
    // test (fails it in CI) when no OpenGL window can be had.
    void startWithOpenGL()
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        const char* display = std::getenv("DISPLAY");
        VANTOR_REQUIRE_GL(display != nullptr && *display != '\0', "DISPLAY is not set");
        {
            const test::IgnoringSystemLeaks ignoring;
            // The program ends when its first SDL start fails, and a virtual X server
            // refuses a connection now and then: the video is brought up here first, as
            // patiently as the display needs, and the program's own start finds it running.
            VANTOR_REQUIRE_GL(test::startSdlVideo(), SDL_GetError());
            start({"-opengl"});
            test::keepOpenGLDriversLoaded();
        }
        VANTOR_REQUIRE_GL(getRenderer().getDeviceState() == DEVICE_READY, SDL_GetError());
    }

    // The program ends as its own exit leaves things and a new one starts on the same
    // per-user folder, at its title.
    void restart()
    {
        clearLevel();
        Cursor::dispose();
        ImageManager::reset();
        if (PhysFS::isInit())
            PhysFS::deinit();
        program_.reset();
        start();
        frames(1);
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(loop_.runPass(), FrameLoop::Pass::Frame);
    }

    // Frames, one at a time, until `done` holds, at most `most` of them, or until a frame
    // failed; whether it came to hold.
    bool framesUntil(const std::function<bool()>& done, int most = PATIENCE)
    {
        for (int i = 0; i < most && !done() && !::testing::Test::HasFatalFailure(); ++i)
            frames(1);
        return done();
    }

    // Frames until `done` holds, where what it waits for runs on another thread as well (the
    // video's decoder): the frames may outrun that thread by any amount on a busy machine, so
    // only the wall clock bounds the wait, far beyond what it takes. False when it never
    // holds or a frame failed.
    bool framesUntilWithinHangLimit(const std::function<bool()>& done)
    {
        const bool held = test::waitUntil([&] {
            frames(1);
            return ::testing::Test::HasFatalFailure() || done();
        });
        return held && !::testing::Test::HasFatalFailure();
    }

    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError(); }

    // The pointer (the system's, where there is one, and the game's) goes to the spot.
    static void movePointer(Spot at)
    {
        SDL_WarpMouse(static_cast<Uint16>(at.x), static_cast<Uint16>(at.y));
        push(test::mouseMotion(at.x, at.y));
    }

    // The panel (the game's UI) and the items it holds, by name, sorted.
    static UI& panel() { return SceneManager::getUI(); }
    static std::vector<std::string> inventory()
    {
        std::vector<std::string> names = panel().getInventoryNames();
        std::sort(names.begin(), names.end());
        return names;
    }
    // Runs frames until the panel holds the item, for as long as an item may take to fly
    // into it; false when it never arrives.
    bool arrives(const std::string& name)
    {
        return framesUntil([&name] { return panel().hasInInventory(name); });
    }

    // Run after the frames a screenshot waits for: while the game's pointer is not at the
    // spot, it goes there again and one more frame runs. Under a busy X server the window's
    // first pointer events (from where the system's pointer was) can arrive after the warp.
    void settlePointer(Spot at)
    {
        for (int tries = 0; tries < 50 && (Cursor::getMouseX() != at.x || Cursor::getMouseY() != at.y); ++tries) {
            movePointer(at);
            frames(1);
        }
        ASSERT_EQ(Cursor::getMouseX(), at.x);
        ASSERT_EQ(Cursor::getMouseY(), at.y);
    }

    // The mouse button goes down or up at the spot; no frame runs (drags and held presses
    // put their own frames between).
    static void press(Spot at, bool down, Uint8 which = SDL_BUTTON_LEFT)
    {
        push(test::mouseButton(at.x, at.y, down, which));
    }

    // The pointer moves there, the left button goes down and up a frame later, and the
    // game gets a few frames to carry out what the click asked for (a load happens at the
    // end of a frame, the loaded level's first events in the next).
    void click(Spot at)
    {
        movePointer(at);
        frames(1);
        press(at, true);
        frames(1);
        press(at, false);
        frames(4);
    }

    // The program from its start through a new game into the cottage, where it begins.
    void startNewGameInTheCottage()
    {
        start();
        frames(1);
        click(BEGIN);
        click(NEW_GAME);
        ASSERT_EQ(scene(), "cottage");
    }

    // The program from its start through a new game into the garden.
    void startNewGameInTheGarden()
    {
        startNewGameInTheCottage();
        if (::testing::Test::HasFatalFailure())
            return;
        click(DOOR);
        ASSERT_EQ(scene(), "garden");
    }

    // From a new game straight into the mill, as the boards room's signpost loads it; the way
    // there is walked by the boards room's own tests.
    void startNewGameInTheMill()
    {
        startNewGameInTheGarden();
        if (::testing::Test::HasFatalFailure())
            return;
        Action load("$game_load mill", "");
        ASSERT_TRUE(load.execute("", ""));
        frames(3);
        ASSERT_EQ(scene(), "mill");
    }

    // The program from its start through a new game and the garden's signpost onto the moor.
    void startNewGameOnTheMoor()
    {
        startNewGameInTheGarden();
        if (::testing::Test::HasFatalFailure())
            return;
        click(SIGNPOST);
        ASSERT_EQ(scene(), "moor");
    }

    static std::string scene() { return SceneManager::getCurrentSceneName(); }
    static std::string variable(const std::string& path) { return LogicManager::instance().get(path); }
    static Serializable& object(const std::string& name)
    {
        Serializable* found = ObjectManager::findObject(name);
        if (found == nullptr)
            throw std::runtime_error("no object " + name);
        return *found;
    }
    static bool shown(const std::string& name) { return object(name).isVisible(); }
    // The level's sound of that name plays on some channel of the mixer.
    static bool playing(const std::string& name)
    {
        const auto found = SoundManager::instance().sounds_.find(name);
        if (found == SoundManager::instance().sounds_.end())
            return false;
        for (const SoundSchedule& schedule : found->second.channels_)
            if (Mix_Playing(schedule.channel_) == 1)
                return true;
        return false;
    }
    // The object's centre is within half a pixel of the spot (a motion may end a little
    // short of its target in floating point).
    static void expectAt(const std::string& name, Spot spot)
    {
        const Vector5d at = dynamic_cast<Placable&>(object(name)).getPosition();
        EXPECT_NEAR(at.x_, spot.x, 0.5) << name;
        EXPECT_NEAR(at.y_, spot.y, 0.5) << name;
    }

    std::filesystem::path dataFolder() const { return home_.path() / "Morvane" / "Quillmoor" / "1.0"; }

    // The lines of "work.log" that hold one of the texts, in the order they were written.
    std::vector<std::string> logged(const std::vector<std::string>& texts) const
    {
        std::ifstream log(dataFolder() / "work.log");
        std::vector<std::string> seen;
        for (std::string line; std::getline(log, line);)
            for (const std::string& text : texts)
                if (line.find('"' + text + '"') != std::string::npos)
                    seen.push_back(text);
        return seen;
    }

    // From now on, until the test ends, the logger keeps in memory every record it writes to
    // "work.log" (the file itself is the first test's of the process).
    void keepTheLog()
    {
        Logger& logger = Logger::instance();
        if (!logKept_)
            listThreshold_ = logger.listThreshold();
        logKept_ = true;
        logger.setListThreshold(logger.fileThreshold());
        logFrom_ = logger.records().size();
    }
    // The texts of the records kept since that hold the text.
    std::vector<std::string> loggedWith(const std::string& text) const
    {
        const std::vector<LogRecord>& records = Logger::instance().records();
        std::vector<std::string> found;
        for (std::size_t i = logFrom_; i < records.size(); ++i)
            if (records[i].text_.find(text) != std::string::npos)
                found.push_back(records[i].text_);
        return found;
    }

    test::TempDir home_;
    std::filesystem::path previous_;
    std::string videoDriver_;
    std::unique_ptr<Program> program_;
    InstantClock clock_;
    EngineFrameWork work_;
    FrameLoop loop_{clock_, work_};
    bool logKept_ = false;
    int listThreshold_ = LEVEL_ERROR; // the logger's before keepTheLog
    std::size_t logFrom_ = 0;
};

} // namespace vantor
