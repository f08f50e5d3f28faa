#include "builder/SampleSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace vantor::tools {

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.141592653589793;

void put16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

short toSample(double value)
{
    return static_cast<short>(std::lround(std::clamp(value, -1.0, 1.0) * 32000.0));
}

// A button's click: a short falling blip.
std::vector<short> click()
{
    const int n = RATE * 60 / 1000;
    std::vector<short> out(n);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double frequency = 1400.0 - 9000.0 * t;
        out[i] = toSample(0.6 * std::sin(2 * PI * frequency * t) * std::exp(-t * 60.0));
    }
    return out;
}

// The lamp's chime: two bell partials over each other, fading over a second and a half.
std::vector<short> chime()
{
    const int n = RATE * 3 / 2;
    std::vector<short> out(n);
    const double notes[] = {659.25, 987.77}; // E5 and B5
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        double v = 0.0;
        for (double f : notes)
            v += 0.3 * std::sin(2 * PI * f * t) + 0.08 * std::sin(2 * PI * f * 2.76 * t) * std::exp(-t * 6.0);
        out[i] = toSample(v * std::exp(-t * 2.5) * std::min(1.0, t * 400.0));
    }
    return out;
}

// Wind over the moor: noise through a slowly swaying low-pass filter, two seconds that
// loop without a seam (the sway makes whole periods and the ends fade into each other).
std::vector<short> wind()
{
    const int n = RATE * 2;
    std::vector<double> raw(n);
    std::uint32_t state = 0x2545F491u;
    double low = 0.0;
    for (int i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double noise = static_cast<double>(state % 20001) / 10000.0 - 1.0;
        const double sway = 0.5 + 0.5 * std::sin(2 * PI * i / n);
        const double k = 0.01 + 0.04 * sway;
        low += k * (noise - low);
        raw[i] = low * (2.5 + 2.0 * sway);
    }
    const int fade = RATE / 10;
    std::vector<short> out(n);
    for (int i = 0; i < n; ++i) {
        double v = raw[i];
        if (i < fade) {
            const double t = static_cast<double>(i) / fade;
            v = v * t + raw[n - fade + i] * (1.0 - t);
        }
        out[i] = toSample(v);
    }
    out.resize(n - fade);
    return out;
}

// The main menu's music: a slow arpeggio of soft organ-like notes, four seconds that loop
// without a seam (every note fades in and out within its own beat).
std::vector<short> theme()
{
    const double notes[] = {261.63, 329.63, 392.00, 329.63, 220.00, 261.63, 329.63, 261.63}; // C E G E A C E C
    const int beat = RATE / 2;
    std::vector<short> out(static_cast<std::size_t>(beat) * std::size(notes));
    for (std::size_t n = 0; n < std::size(notes); ++n) {
        for (int i = 0; i < beat; ++i) {
            const double t = static_cast<double>(i) / RATE;
            const double envelope = std::sin(PI * i / beat);
            const double f = notes[n];
            const double v = 0.25 * std::sin(2 * PI * f * t) + 0.1 * std::sin(2 * PI * f * 2 * t)
                             + 0.05 * std::sin(2 * PI * f * 3 * t);
            out[n * static_cast<std::size_t>(beat) + static_cast<std::size_t>(i)] = toSample(v * envelope);
        }
    }
    return out;
}

} // namespace

std::string encodeWav(const std::vector<short>& samples, int rate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16); // format chunk size
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate * 2)); // bytes per second
    put16(out, 2);                                    // bytes per frame
    put16(out, 16);                                   // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (short sample : samples)
        put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

std::vector<std::pair<std::string, std::string>> synthesizeSampleSounds()
{
    return {
        {"click.wav", encodeWav(click(), RATE)},
        {"chime.wav", encodeWav(chime(), RATE)},
        {"wind.wav", encodeWav(wind(), RATE)},
        {"theme.wav", encodeWav(theme(), RATE)},
    };
}

} // namespace vantor::tools
