#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "PngWriter.h"

namespace vantor::tools {

// How the encoder stores the colour planes.
enum class ChromaLayout { Yuv420, Yuv422, Yuv444 };

// Where the pages of sound go among the pictures' pages.
enum class SoundPages {
    EachPicture,   // a page after each picture, with the sound of its time
    EverySecond,   // as a muxer writes them: a page once a second of sound is full, after the pictures it covers
    AfterPictures, // all the sound after the last picture
};

// A clip to make: pictures painted in code, optionally a steady tone as its sound, and
// optional faults for the player's error paths.
struct ClipPlan {
    int width = 64; // the picture; the coded frame is rounded up to 16 and centres it
    int height = 48;
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    int frameCount = 10;
    ChromaLayout layout = ChromaLayout::Yuv420;
    int quality = 48;          // Theora's 0..63
    int keyframeInterval = 16; // frames
    // Paints frame `index` (alpha is ignored). Unset: every frame mid grey.
    std::function<void(int index, Image& picture)> paint;

    bool video = true;     // false: only the sound stream (a file the player refuses)
    int soundChannels = 0; // 0: no sound stream; 1 or 2
    int soundRate = 22050;
    float toneHz = 440.0f;
    float soundSeconds = 0.0f; // the sound's length; 0: as long as the pictures
    SoundPages soundPages = SoundPages::EachPicture;

    std::vector<int> damagedFrames; // these picture packets are written as bytes the decoder refuses
    bool brokenSoundHeaders = false; // the Vorbis identification header names a version that does not exist
};

// The bytes of an Ogg file with a Theora stream (and a Vorbis stream when asked).
std::vector<std::uint8_t> writeClip(const ClipPlan& plan);

// BT.601 video-range conversion, as the encoder gets its planes.
void rgbToYCbCr(Rgba colour, std::uint8_t& y, std::uint8_t& cb, std::uint8_t& cr);

} // namespace vantor::tools
