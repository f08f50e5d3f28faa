#pragma once

#include <cstdint>

#include "platform/win32/Process.h"
#include "scene/base/InstalledView.h"

namespace vantor {

// What the renderer asks of the game above it: the scene manager installs its view when the
// program starts. Without one nothing outside the renderer holds textures to give back
// before the device is reset or to load again after it, and a fatal device error ends the
// process with its code.
class RendererHost : public InstalledView<RendererHost> {
public:
    virtual ~RendererHost() = default;

    // Scenes, dialogs, fonts, the cursor and the panels give their textures back.
    virtual void releaseTextures() const {}
    // And load them again once the device is back.
    virtual void reloadTextures() const {}
    // The game draws its own pointer (not the system's): in full screen the system pointer is
    // then kept out of the letterbox bars, where the drawn one cannot follow.
    virtual bool drawsItsOwnPointer() const { return true; }
    // The orderly shutdown with the code.
    [[noreturn]] virtual void endGame(std::uint64_t code) const { platform::exitProcess(code); }
};

} // namespace vantor
