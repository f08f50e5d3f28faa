#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/FrameLoop.h"

namespace vantor {

// The command line as the program reads it: the program path and the arguments after it.
class ProgramArguments {
public:
    ProgramArguments(int argc, const char* const* argv);

    // Some element, the program path included, is exactly the text.
    bool hasArgument(std::string_view text) const;
    // The argument count, the program path included.
    int count() const { return count_; }
    const std::string& programPath() const;

    // Two or more arguments after the program path end the program (exit code 42).
    bool hasTooManyArguments() const { return count_ > 2; }
    // Direct3D 9 unless "-opengl" asks for OpenGL.
    int rendererKind() const;
    // The first scene is opened only when the program gets no argument; with one (whatever
    // it is) the level runs as its snapshot left it.
    bool opensFirstScene() const { return count_ == 1; }

private:
    int count_ = 0;
    std::vector<std::string> arguments_;
};

// The game program: start-up in its fixed order, the frame loop, the orderly shutdown.
class Program {
public:
    explicit Program(ProgramArguments arguments) : arguments_(std::move(arguments)) {}

    // Brings the engine up: the log (and with it the player profiles), the virtual file
    // system with the packs, the image and profile managers, the configuration from
    // "core.dat", the window, "core.dat" and the level "intro", the font; then the first
    // frame's start, the window hook and typed characters for key events.
    void startUp();
    // Runs frames until the player quits, then shuts down with exit code 0.
    [[noreturn]] void run();

    const ProgramArguments& arguments() const { return arguments_; }

private:
    ProgramArguments arguments_;
    SdlFrameClock clock_;
    EngineFrameWork work_;
    FrameLoop loop_{clock_, work_};
};

// The entry point's whole work; does not return.
[[noreturn]] void runProgram(int argc, const char* const* argv);

} // namespace vantor
