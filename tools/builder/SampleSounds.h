#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vantor::tools {

// The sample game's sounds, synthesized: each a file name under "/sounds/" and the bytes
// of a WAV file (PCM, 16-bit, mono, 22050 Hz, the mixer's rate).
std::vector<std::pair<std::string, std::string>> synthesizeSampleSounds();

// The bytes of a WAV file holding the samples (16-bit signed, mono).
std::string encodeWav(const std::vector<short>& samples, int rate);

} // namespace vantor::tools
