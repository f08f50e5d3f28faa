#include "platform/win32/Process.h"

#include <cstdlib>
#include <iostream>

#include "scene/base/Logger.h"

namespace vantor::platform {

namespace {
constexpr const char* FILE_NAME = "src/platform/win32/Process";
ExitHandler exitHandler = nullptr;
} // namespace

int reportedExitStatus(std::uint64_t code)
{
    const std::uint32_t code32 = static_cast<std::uint32_t>(code);
    if (code32 <= 255)
        return static_cast<int>(code32);
    const int low = static_cast<int>(code32 & 0xFFu);
    return low != 0 ? low : 1;
}

void exitProcess(std::uint64_t code)
{
    const int status = reportedExitStatus(code);
    if (static_cast<std::uint64_t>(status) != code) {
        VLOG(LOG_DEBUG, FILE_NAME, "vantor::platform::exitProcess")
            << "exit code " << code << " is reported as " << status << logEnd;
    }
    std::cout.flush();
    std::cerr.flush();
    if (exitHandler != nullptr)
        exitHandler(status);
    std::exit(status);
}

void setExitHandler(ExitHandler handler)
{
    exitHandler = handler;
}

} // namespace vantor::platform
