#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor {
class AnimationObject;
}

namespace vantor::tools {

// The particle pictures of the sample's effects, for the textures pack.
std::vector<std::pair<std::string, Image>> drawSampleEffectTextures();

// Enters the sample's effect definitions in the particle manager's library, which
// "core.dat" carries: "sparkle", a glow with twinkles in two layers, and "hint", a short
// rising burst that starts a flash of its own.
void fillSampleEffects();

// The garden's signpost sparkles, and hints at itself with bursts over its picture.
void addSignpostEffects(AnimationObject& signpost);

} // namespace vantor::tools
