// Saves what an X display shows as a PNG file, for scripts/play's runs without a display:
//     vantor_screenshot <file.png>
// The display is $DISPLAY; the picture is its whole root window.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iostream>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "common/PngWriter.h"

namespace {

// The 8-bit value of a channel given by its mask in an X pixel.
std::uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0)
        ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255UL / max);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <file.png>\n";
        return 2;
    }
    // A virtual X server may refuse a connection for a moment: a few tries.
    Display* display = nullptr;
    for (int attempt = 0; attempt < 10 && display == nullptr; ++attempt) {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            usleep(50 * 1000);
    }
    if (display == nullptr) {
        std::cerr << "vantor_screenshot: cannot open the display\n";
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* grab = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (grab == nullptr) {
        std::cerr << "vantor_screenshot: cannot read the screen\n";
        XCloseDisplay(display);
        return 1;
    }

    vantor::tools::Image picture(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(grab, x, y);
            picture.at(x, y) = {channel(pixel, grab->red_mask), channel(pixel, grab->green_mask),
                                channel(pixel, grab->blue_mask), 255};
        }
    XDestroyImage(grab);
    XCloseDisplay(display);

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << vantor::tools::encodePng(picture, vantor::tools::PngLayout::Rgb8);
    out.close();
    if (!out) {
        std::cerr << "vantor_screenshot: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
