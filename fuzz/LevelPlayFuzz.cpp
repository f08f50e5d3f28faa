// The playing target: every input read and played as a player would (see LevelPlay.cpp).
// With VANTOR_FUZZ_WORK_LOG naming a file, each input's account of work is added to it as a
// line, for measuring the play against its time.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "LevelPlay.h"

namespace {

std::FILE* workLog = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    vantor::fuzz::preparePlay();
    if (const char* path = std::getenv("VANTOR_FUZZ_WORK_LOG"); path != nullptr && *path != '\0')
        workLog = std::fopen(path, "a");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const vantor::fuzz::PlayAccount account = vantor::fuzz::playInput(data, size);
    if (workLog != nullptr) {
        std::fprintf(workLog,
                     "work %.3f cut %d frames %llu quads %llu particles %llu groups %llu effects %llu shown %llu "
                     "laid-out %llu read %llu costliest-frame %.3f\n",
                     account.work, account.cut ? 1 : 0, static_cast<unsigned long long>(account.frames),
                     static_cast<unsigned long long>(account.quads), static_cast<unsigned long long>(account.particles),
                     static_cast<unsigned long long>(account.groups), static_cast<unsigned long long>(account.effects),
                     static_cast<unsigned long long>(account.textShown),
                     static_cast<unsigned long long>(account.textLaidOut),
                     static_cast<unsigned long long>(account.bytesRead), account.costliestFrame);
        std::fflush(workLog);
    }
    return 0;
}
