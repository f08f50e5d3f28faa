/*
 * Defines the destructor, which has nothing of its own to release.
 */
#include "scene/renderer/StubRenderer.h"

namespace vantor {

StubRenderer::~StubRenderer() = default;

} // namespace vantor
