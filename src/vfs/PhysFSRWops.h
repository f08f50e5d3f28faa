#pragma once

#include <SDL/SDL_rwops.h>

// SDL read streams over files of the virtual tree, for SDL_image and SDL_mixer.
// Each returns a new stream that closes its file when SDL closes the stream, or null
// (with SDL's error set to PhysicsFS's text) when the file cannot be opened.
SDL_RWops* PHYSFSRWOPS_openRead(const char* path);
SDL_RWops* PHYSFSRWOPS_openWrite(const char* path);
SDL_RWops* PHYSFSRWOPS_openAppend(const char* path);
