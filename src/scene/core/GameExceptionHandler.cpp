#include "scene/core/GameExceptionHandler.h"

#include "scene/renderer/Mock/MockRenderer.h"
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
    // The OpenGL (1) and Direct3D (2) renderers are not part of the engine yet; until they
    // are, those kinds are served by the draw-nothing renderer like every unknown kind.
    switch (rendererKind_) {
    case RENDERER_STUB:
        return StubRenderer::instance();
    default:
        return MockRenderer::instance();
    }
}

} // namespace vantor
