/*
 * Maps the process-wide kind number to one of four renderer singletons and switches between them.
 * getRenderer reads the kind on every call, so a change takes effect at the next call, and
 * setRenderer relies on this to reach first the old and then the new renderer.
 */
#include "scene/renderer/RendererSelection.h"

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
    // An instance already registered is used as it is, without another init.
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
        // Must run before the kind changes, while getRenderer still returns the old renderer.
        // Going from 0 to 2 stops the MockRenderer, making it first if nobody had asked for it,
        // then starts the DirectXRenderer.
        getRenderer().stop();
        rendererKind_ = kind;
    }
    getRenderer().start();
    return true;
}

} // namespace vantor
