#pragma once

#include <string>

#include <SDL/SDL_rwops.h>

struct Mix_Chunk;

namespace vantor {

// How a sample file's bytes become a chunk: SDL_mixer's decoder (the stream is left open
// for the caller when the second argument is 0).
using SampleDecoder = Mix_Chunk* (*)(SDL_RWops* stream, int freeStream);

// Reads a sample of the packs and decodes it once. A file the packs do not hold ends the
// program ("BAILING OUT", exit code 2000), as does one that cannot be opened or whose
// decoder throws (a "CRITICAL ERROR" line, exit code 42). A file that decodes to nothing
// is reported by one "ERROR: " line with the decoder's reason and gives null; so does
// every file while no audio device is open, silently, since opening audio reported it.
Mix_Chunk* loadSample(const std::string& path, SampleDecoder decode);

} // namespace vantor
