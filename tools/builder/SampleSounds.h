#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor::tools {

class LevelBuilder;

// The sample game's sounds, synthesized: each a file name under "/sounds/" and the bytes
// of a WAV file (PCM, 16-bit, mono, 22050 Hz, the mixer's rate).
std::vector<std::pair<std::string, std::string>> synthesizeSampleSounds();

// The sounds the engine plays by default for the objects of a kind (its category word:
// "door", "hidden", "put", "lockpanelbutton", "cursor"), made sounds of the level being
// built, so that every sound its objects name is there.
void addDefaultSounds(LevelBuilder& level, std::string_view category);

// The bytes of a WAV file holding the samples (16-bit signed, mono).
std::string encodeWav(const std::vector<short>& samples, int rate);

} // namespace vantor::tools
