#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// One decoded picture of a clip: tightly packed RGB rows, top row first, and the time
// (seconds from the clip's start) at which it is due on screen.
class TheoraVideoFrame {
public:
    unsigned char* getBuffer() { return pixels_.get(); }
    const unsigned char* getBuffer() const { return pixels_.get(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    float getTime() const { return time_; }
    // The frame's number in the stream, counted from 0.
    long getFrameNumber() const { return number_; }

private:
    friend class TheoraDecoder;

    // Makes room for `bytes` without clearing it: the conversion writes every byte, and a
    // frame of a large clip is megabytes that would otherwise be cleared for nothing.
    void reserve(std::size_t bytes)
    {
        if (bytes > capacity_) {
            pixels_.reset(new unsigned char[bytes]);
            capacity_ = bytes;
        }
    }

    std::unique_ptr<unsigned char[]> pixels_; // width × height × 3 bytes
    std::size_t capacity_ = 0;                // bytes allocated
    int width_ = 0;
    int height_ = 0;
    float time_ = 0.0f;
    long number_ = 0;
};
