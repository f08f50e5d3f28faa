#pragma once

#include <cstdint>
#include <string_view>

namespace vantor::platform {

// The operating system's own pointer shapes, named by their IDC_* identifiers. SDL 1.2 can
// show a single system pointer (its default arrow), so every shape is kept as data and
// shown as that arrow: the arrow and the busy shape ("wait", which SDL cannot animate) map
// to it exactly; the text beam, cross, sizing, hand, "no" and help shapes fall back to it.
inline constexpr std::int32_t IDC_ARROW = 32512;
inline constexpr std::int32_t IDC_IBEAM = 32513;
inline constexpr std::int32_t IDC_WAIT = 32514;
inline constexpr std::int32_t IDC_CROSS = 32515;
inline constexpr std::int32_t IDC_UPARROW = 32516;
inline constexpr std::int32_t IDC_SIZENWSE = 32642;
inline constexpr std::int32_t IDC_SIZENESW = 32643;
inline constexpr std::int32_t IDC_SIZEWE = 32644;
inline constexpr std::int32_t IDC_SIZENS = 32645;
inline constexpr std::int32_t IDC_SIZEALL = 32646;
inline constexpr std::int32_t IDC_NO = 32648;
inline constexpr std::int32_t IDC_HAND = 32649;
inline constexpr std::int32_t IDC_APPSTARTING = 32650;
inline constexpr std::int32_t IDC_HELP = 32651;

// A loaded pointer shape: its IDC_* identifier; 0 for none.
using HCURSOR = std::int32_t;

// The identifier of a shape name ("IDC_ARROW" ...); IDC_ARROW for any unknown name. The
// busy-start shape's name is "IDC_APPSTARTING " with its trailing blank, as content has it.
std::int32_t systemCursorIdByName(std::string_view name);

// The shape of that identifier; 0 (none) for an identifier that is not a system shape.
// The module argument is unused: only the system's shapes exist.
HCURSOR LoadCursorA(const void* module, std::int32_t id);
// Shows the shape as the system pointer (SDL's arrow, see above); 0 does nothing. Returns
// the shape shown before.
HCURSOR SetCursor(HCURSOR cursor);

// Puts the system pointer at window pixel (x, y): the game's window is the only screen
// SDL 1.2 knows, so this is SDL_WarpMouse. True.
bool SetCursorPos(int x, int y);
// SDL_WarpMouse to window pixel (x, y), for the engine's own pointer moves.
void warpPointer(int x, int y);

// Every pointer move asked of the platform, for the engine's tests: the last target (window
// pixels) and how many there were.
struct PointerWarp {
    int x = 0;
    int y = 0;
};
PointerWarp lastPointerWarp();
std::uint64_t pointerWarps();

// The shape last shown through SetCursor (IDC_ARROW at start) and the number of times
// SetCursor has been called, for the engine's tests.
HCURSOR currentSystemCursor();
std::uint64_t systemCursorChanges();

} // namespace vantor::platform
