#include "scene/core/GameExit.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include "platform/win32/Process.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Logger.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/DialogManager.h"
#include "vfs/Packs.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/GameExceptionHandler";
constexpr int EXIT_RECORD_LINE = 40;

// Hooks into neighbours whose shutdown steps arrive with their own work; until a build has
// them, the step does only what the neighbour already offers.
template <class S = SoundManager>
void stopAndForgetSounds()
{
    if constexpr (requires(S& s) { s.clear(); })
        S::instance().clear();
    else
        S::instance().sounds_.clear();
}

template <class S = SoundManager>
void freeSamples()
{
    if constexpr (requires(S& s) { s.freeChunks(); })
        S::instance().freeChunks();
}


} // namespace

namespace Game {

void game_exit(std::uint64_t code)
{
    stopAndForgetSounds();
    freeSamples();
    Mix_CloseAudio();
    ObjectManager::clear();
    DialogManager::instance().clear();
    Cursor::dispose();
    SceneManager::instance().shutdown();
    // A virtual file system that refuses to stop is logged; the exit goes on regardless.
    deinitForExit();
    SDL_Quit();
    if (code != 0) {
        LogRecord(std::string(), code, FILE_CONST, "vantor::Game::game_exit", EXIT_RECORD_LINE)
            << writeLogPrefix(code) << logEnd;
    }
    platform::exitProcess(code & 0xFFFFFFFFULL);
}

} // namespace Game

} // namespace vantor
