#pragma once

#include <string>

#include <sys/types.h>

namespace vantor::test {

// Moves the X server's pointer to window pixel (x, y) of the game's window, as a device that
// reports absolute positions does (a tablet, the pointer of a virtual machine): through the
// X server, which sends the window real motion events, not through SDL's event queue. False
// when the video driver has no X window or the display cannot be opened.
bool warpXPointer(int x, int y);

// Where the X server's pointer is, in window pixels of the game's window, as another client
// reads it. False when the video driver has no X window or the display cannot be opened.
bool readXPointer(int& x, int& y);

// Another program on the X display (DISPLAY) that holds the pointer grab while this object
// lives, as a full-screen game, an open menu or a screen lock does: a process of its own
// with a connection of its own, so that the grab is nobody's in this process.
class XPointerGrab {
public:
    XPointerGrab();
    ~XPointerGrab();
    XPointerGrab(const XPointerGrab&) = delete;
    XPointerGrab& operator=(const XPointerGrab&) = delete;

    bool held() const { return failure_.empty(); }
    // Why the grab is not held, when it is not.
    const std::string& failure() const { return failure_; }

private:
    pid_t pid_ = -1;
    std::string failure_;
};

} // namespace vantor::test
