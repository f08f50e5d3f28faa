#pragma once

#include <theora/codec.h>

// Turns the picture rectangle of a decoded Theora picture into packed RGB (BT.601 video
// range), for the chroma layouts 4:2:0, 4:2:2 and 4:4:4. `out` holds width × height × 3
// bytes; rows go top first, as the decoder gives them.
void convertYCbCrToRGB(const th_ycbcr_buffer planes, th_pixel_fmt layout, int pictureX, int pictureY, int width,
                       int height, unsigned char* out);
