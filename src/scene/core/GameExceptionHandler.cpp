#include "scene/core/GameExceptionHandler.h"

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

#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/Mock/MockRenderer.h"
#include "scene/renderer/OpenGL/OpenGLRenderer.h"
#include "scene/renderer/StubRenderer.h"

namespace vantor {

int rendererKind_ = 0;

// Each accessor makes its renderer the first time it is asked for (a function-level static,
// destroyed at process exit) and initialises it once, right after construction.

MockRenderer& MockRenderer::instance()
{
    if (MockRenderer* existing = registeredInstance())
        return *existing;
    static MockRenderer renderer;
    renderer.init();
    return renderer;
}

OpenGLRenderer& OpenGLRenderer::instance()
{
    if (OpenGLRenderer* existing = registeredInstance())
        return *existing;
    static OpenGLRenderer renderer;
    renderer.init();
    return renderer;
}

DirectXRenderer& DirectXRenderer::instance()
{
    if (DirectXRenderer* existing = registeredInstance())
        return *existing;
    static DirectXRenderer renderer;
    renderer.init();
    return renderer;
}

StubRenderer& StubRenderer::instance()
{
    if (StubRenderer* existing = registeredInstance())
        return *existing;
    static StubRenderer renderer;
    renderer.init();
    return renderer;
}

RendererBase& getRenderer()
{
    switch (rendererKind_) {
    case RENDERER_OPENGL:
        return OpenGLRenderer::instance();
    case RENDERER_DIRECTX:
        return DirectXRenderer::instance();
    case RENDERER_STUB:
        return StubRenderer::instance();
    default:
        return MockRenderer::instance();
    }
}

bool setRenderer(int kind)
{
    if (kind == rendererKind_) {
        getRenderer().restart();
    } else {
        getRenderer().stop();
        rendererKind_ = kind;
    }
    getRenderer().start();
    return true;
}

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
