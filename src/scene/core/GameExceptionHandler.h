#pragma once

#include <cstdint>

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

namespace Game {

// The orderly shutdown: sounds, audio, the object, dialog and scene managers, the cursor,
// the virtual file system and SDL, in that order; a code other than 0 is logged; then the
// process ends with the code's low 32 bits as its exit code.
[[noreturn]] void game_exit(std::uint64_t code);

} // namespace Game

} // namespace vantor
