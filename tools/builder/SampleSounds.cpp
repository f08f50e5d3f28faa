#include "builder/SampleSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "builder/LevelBuilder.h"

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

// A deterministic noise source for the sounds that need grain (scrapes, knocks).
class Noise {
public:
    double next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_ % 20001) / 10000.0 - 1.0;
    }

private:
    std::uint32_t state_ = 0x9E3779B9u;
};

// A thing found in the hollow: two quick rising glassy notes, a third of a second.
std::vector<short> found()
{
    const int n = RATE / 3;
    std::vector<short> out(n);
    const double notes[] = {1318.51, 1975.53}; // E6, then B6
    const int half = n / 3;
    for (int i = 0; i < n; ++i) {
        const int part = i < half ? 0 : 1;
        const double t = static_cast<double>(i - part * half) / RATE;
        const double f = notes[part];
        const double v = 0.35 * std::sin(2 * PI * f * t) + 0.1 * std::sin(2 * PI * f * 2.0 * t);
        out[i] = toSample(v * std::exp(-t * 14.0) * std::min(1.0, t * 800.0));
    }
    return out;
}

// A key turning in an old lock: two dry metallic clicks, the second heavier.
std::vector<short> unlock()
{
    const int n = RATE / 3;
    std::vector<short> out(n);
    Noise noise;
    const double clicks[][2] = {{0.02, 0.5}, {0.16, 0.8}}; // start (s), strength
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        double v = 0.0;
        for (const auto& click : clicks) {
            const double dt = t - click[0];
            if (dt < 0.0)
                continue;
            v += click[1] * std::exp(-dt * 90.0) * (0.5 * noise.next() + 0.5 * std::sin(2 * PI * 2600.0 * dt));
        }
        out[i] = toSample(v);
    }
    return out;
}

// Old hinges giving way: a rough, slowly rising creak of about two thirds of a second.
std::vector<short> creak()
{
    const int n = RATE * 2 / 3;
    std::vector<short> out(n);
    Noise noise;
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double f = 90.0 + 70.0 * t + 12.0 * std::sin(2 * PI * 7.0 * t);
        phase += f / RATE;
        // A sawtooth whose roughness comes from the hinge's stick-slip.
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        const double envelope = std::sin(PI * i / n);
        out[i] = toSample(envelope * (0.3 * saw + 0.06 * noise.next()));
    }
    return out;
}

// A heavy door coming to rest against the wall: a low, short thud.
std::vector<short> thud()
{
    const int n = RATE / 4;
    std::vector<short> out(n);
    Noise noise;
    double low = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        low += 0.08 * (noise.next() - low);
        const double v = 0.6 * std::sin(2 * PI * (70.0 - 60.0 * t) * t) + 1.5 * low;
        out[i] = toSample(v * std::exp(-t * 22.0));
    }
    return out;
}

// A key springing back up: a faint, high tick.
std::vector<short> tick()
{
    const int n = RATE * 30 / 1000;
    std::vector<short> out(n);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        out[i] = toSample(0.2 * std::sin(2 * PI * 3200.0 * t) * std::exp(-t * 150.0));
    }
    return out;
}

// A click on nothing: a dull, muffled knock.
std::vector<short> knock()
{
    const int n = RATE / 10;
    std::vector<short> out(n);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        out[i] = toSample(0.45 * std::sin(2 * PI * (220.0 - 900.0 * t) * t) * std::exp(-t * 45.0));
    }
    return out;
}

// The engine's default sounds that the sample's objects play, by their kind's category
// word: for each, the sound's name and its sample. The names are the category word, "_"
// and the event's name; every event the kind plays a sound for has its row.
struct DefaultSound {
    std::string_view category;
    const char* name;
    const char* sample;
};
constexpr DefaultSound DEFAULT_SOUNDS[] = {
    {"hidden", "hidden_pick_up", "found.wav"},
    {"door", "door_unlock", "unlock.wav"},
    {"door", "door_lock", "unlock.wav"},
    {"door", "door_before_open", "creak.wav"},
    {"door", "door_before_close", "creak.wav"},
    {"door", "door_opened", "thud.wav"},
    {"door", "door_closed", "thud.wav"},
    {"put", "put_done", "chime.wav"},
    {"lockpanelbutton", "lockpanelbutton_pressed", "click.wav"},
    {"lockpanelbutton", "lockpanelbutton_before_close", "tick.wav"},
    {"lockpanelbutton", "lockpanelbutton_unpressed", "tick.wav"},
    {"cursor", "cursor_ldown_default", "knock.wav"},
};

} // namespace

void addDefaultSounds(LevelBuilder& level, std::string_view category)
{
    bool any = false;
    for (const DefaultSound& sound : DEFAULT_SOUNDS)
        if (sound.category == category) {
            level.sound(sound.name, sound.sample, 1);
            any = true;
        }
    if (!any)
        throw std::logic_error("the sample has no default sounds for \"" + std::string(category) + "\"");
}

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
        {"found.wav", encodeWav(found(), RATE)},
        {"unlock.wav", encodeWav(unlock(), RATE)},
        {"creak.wav", encodeWav(creak(), RATE)},
        {"thud.wav", encodeWav(thud(), RATE)},
        {"tick.wav", encodeWav(tick(), RATE)},
        {"knock.wav", encodeWav(knock(), RATE)},
    };
}

} // namespace vantor::tools
