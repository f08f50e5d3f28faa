#include "support/XPointer.h"

#include <cerrno>
#include <csignal>

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantor::test {

namespace {

// The game's X window; 0 when the video driver has none.
Window gameWindow()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

// Runs `use` on the game's window with a connection of its own, as another client's (the
// device driver's) would be: SDL's is SDL's to read from. False without the window or the
// connection.
template <class Use>
bool onGameWindow(Use use)
{
    const Window window = gameWindow();
    if (window == 0)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const bool done = use(display, window);
    XCloseDisplay(display);
    return done;
}

} // namespace

bool warpXPointer(int x, int y)
{
    return onGameWindow([x, y](Display* display, Window window) {
        XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
        XSync(display, False);
        return true;
    });
}

bool readXPointer(int& x, int& y)
{
    return onGameWindow([&x, &y](Display* display, Window window) {
        Window root = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        unsigned int buttons = 0;
        return XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons) == True;
    });
}

} // namespace vantor::test

namespace vantor::test {

XPointerGrab::XPointerGrab()
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        failure_ = "no pipe for the grab's answer";
        return;
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Ends with the test process, also when that one crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        close(ready[0]);
        char answer = 'd'; // no display
        Display* display = XOpenDisplay(nullptr);
        if (display != nullptr) {
            const int grabbed = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                             GrabModeAsync, None, None, CurrentTime);
            answer = grabbed == GrabSuccess ? 'y' : static_cast<char>('0' + grabbed);
        }
        [[maybe_unused]] const auto written = write(ready[1], &answer, 1);
        // The grab lasts as long as the connection: until this process is killed.
        for (;;)
            pause();
    }
    close(ready[1]);
    if (pid_ < 0) {
        close(ready[0]);
        failure_ = "the grabbing process could not be started";
        return;
    }
    char answer = 0;
    ssize_t got = 0;
    do {
        got = read(ready[0], &answer, 1);
    } while (got < 0 && errno == EINTR);
    close(ready[0]);
    if (got != 1)
        failure_ = "the grabbing process ended without an answer";
    else if (answer == 'd')
        failure_ = "the grabbing process could not open the display";
    else if (answer != 'y')
        failure_ = std::string("XGrabPointer answered ") + answer;
}

XPointerGrab::~XPointerGrab()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace vantor::test
