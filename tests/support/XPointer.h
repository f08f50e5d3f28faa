#pragma once

namespace vantor::test {

// Moves the X server's pointer to window pixel (x, y) of the game's window, as a device that
// reports absolute positions does (a tablet, the pointer of a virtual machine): through the
// X server, which sends the window real motion events, not through SDL's event queue. False
// when the video driver has no X window or the display cannot be opened.
bool warpXPointer(int x, int y);

} // namespace vantor::test
