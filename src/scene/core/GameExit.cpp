#include "scene/core/GameExit.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include "platform/win32/Process.h"
#include "platform/win32/StopWatchdog.h"
#include "scene/base/Logger.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "scene/sound/VideoManager.h"
#include "scene/text/DialogManager.h"
#include "vfs/Packs.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/GameExceptionHandler";
constexpr int EXIT_RECORD_LINE = 40;

} // namespace

namespace Game {

void game_exit(std::uint64_t code)
{
    // The budget a stop request's watchdog gives the orderly end starts here, and should it
    // have to take over, it ends with this code. Each step tells it that the end goes on.
    platform::beginOrderlyEnd(code);
    struct Step {
        const char* name;
        void (*run)();
    };
    static constexpr Step STEPS[] = {
        {"the sounds",
         [] {
             // Every channel starts fading out (the process ends before the fade does), then
             // the samples go, which silences whatever still uses them, and audio closes.
             SoundManager& sounds = SoundManager::instance();
             sounds.clear();
             sounds.freeChunks();
             Mix_CloseAudio();
         }},
        {"the objects", [] { ObjectManager::clear(); }},
        {"the dialogs", [] { DialogManager::instance().clear(); }},
        {"the pointer", [] { Cursor::dispose(); }},
        {"the screens", [] { SceneManager::instance().shutdown(); }},
        // The video worker is joined and the video sound device closed before SDL goes.
        {"the video", [] { VideoManager::shutdownIfMade(); }},
        // A virtual file system that refuses to stop is logged; the exit goes on regardless.
        {"the file system", [] { deinitForExit(); }},
        {"SDL", [] { SDL_Quit(); }},
    };
    for (const Step& step : STEPS) {
        platform::markProgress("the orderly end, shutting down", step.name);
        step.run();
    }
    if (code != 0) {
        LogRecord(std::string(), code, FILE_CONST, "vantor::Game::game_exit", EXIT_RECORD_LINE)
            << writeLogPrefix(code) << logEnd;
    }
    platform::exitProcess(code & 0xFFFFFFFFULL);
}

} // namespace Game

} // namespace vantor
