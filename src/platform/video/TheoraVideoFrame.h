#pragma once

#include <cstdint>
#include <vector>

// One decoded picture of a clip: tightly packed RGB rows, top row first, and the time
// (seconds from the clip's start) at which it is due on screen.
class TheoraVideoFrame {
public:
    unsigned char* getBuffer() { return pixels_.data(); }
    const unsigned char* getBuffer() const { return pixels_.data(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    float getTime() const { return time_; }
    // The frame's number in the stream, counted from 0.
    long getFrameNumber() const { return number_; }

private:
    friend class TheoraDecoder;

    std::vector<unsigned char> pixels_; // width × height × 3 bytes
    int width_ = 0;
    int height_ = 0;
    float time_ = 0.0f;
    long number_ = 0;
};
