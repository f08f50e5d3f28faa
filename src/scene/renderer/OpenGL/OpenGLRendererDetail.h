#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <string>

#include "scene/base/Logger.h"

// What the OpenGL renderer's source files share.
namespace vantor::opengl {

inline constexpr const char* FILE_CONST = "src/scene/renderer/OpenGL/OpenGLRenderer";

// A record with no function, file or line, as the renderer's diagnostics are written.
LogRecord bareRecord(std::uint64_t code);

// Writes "CRITICAL ERROR: " and the text to standard output and ends the game (exit code 42).
[[noreturn]] void critical(const std::string& text);

// Filters and wrapping of the bound texture.
void setTextureParameters(GLint filter, GLint wrap);

} // namespace vantor::opengl
