#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace vantor {

// The label a renderer puts on the records of its texture loading.
struct PictureSource {
    const char* file;     // the engine's source path, e.g. "src/scene/renderer/Mock/MockRenderer"
    const char* function; // e.g. "vantor::MockRenderer::loadTexture"
};

// A picture the game asked for is not in the packs, and the game cannot go on: the record
// with `code` names the picture and says so, the "BAILING OUT" line reaches whoever started
// the game, and the process ends with `exitCode`.
[[noreturn]] void bailOutMissingPicture(const std::string& path, std::uint64_t code, const PictureSource& source,
                                        int line, std::uint64_t exitCode);

// Decodes a PNG picture of the packs; null when the file cannot be opened or does not
// decode, with an "ERROR: " line that names the picture and the decoder's reason.
SDL_Surface* decodePicture(const std::string& path, const PictureSource& source);

} // namespace vantor
