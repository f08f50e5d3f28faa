// Builds the sample game's data into a game folder:
//     quillmoor_builder <game folder>
// It never opens a window: SDL runs on its dummy drivers. The engine's log goes to
// "work.log" in the per-user data folder, so a build sets XDG_DATA_HOME to a folder of its own.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "builder/SampleGame.h"

int main(int argc, char** argv)
{
    // The engine's logger takes over the standard streams once it opens its log file; the
    // builder's own report keeps the terminal through copies taken first.
    FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    FILE* err = fdopen(dup(STDERR_FILENO), "w");
    if (out == nullptr || err == nullptr)
        return 1;
    if (argc != 2) {
        std::fprintf(err, "usage: %s <game folder>\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const auto start = std::chrono::steady_clock::now();
    try {
        const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
        const auto files = vantor::tools::buildSampleGame(folder, argv[0]);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(out, "sample game made in %s (%lld ms):\n", folder.string().c_str(), static_cast<long long>(ms));
        for (const auto& file : files)
            std::fprintf(out, "  %-14s %9ju bytes\n", file.name.c_str(), file.bytes);
    } catch (const std::exception& e) {
        std::fprintf(err, "sample builder: %s\n", e.what());
        std::fflush(err);
        return 1;
    }
    std::fflush(out);
    return 0;
}
