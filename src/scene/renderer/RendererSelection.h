#pragma once

namespace vantor {

class RendererBase;

// Renderer kinds; any other value (0 until start-up selects one) is the draw-nothing
// MockRenderer.
inline constexpr int RENDERER_OPENGL = 1;
inline constexpr int RENDERER_DIRECTX = 2;
inline constexpr int RENDERER_STUB = 3;

// The process-wide renderer kind.
extern int rendererKind_;

inline int getRendererKind() { return rendererKind_; }

// The renderer of the current kind, made (and initialised) on first use; never null.
RendererBase& getRenderer();

// Makes a kind current: the old kind's renderer is stopped and the new one started; the
// current kind is restarted and started again. True.
bool setRenderer(int kind);

} // namespace vantor
