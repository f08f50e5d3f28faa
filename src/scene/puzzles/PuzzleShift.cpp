#include "scene/puzzles/PuzzleShift.h"

#include "platform/win32/Process.h"
#include "scene/object/Logger.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/PuzzleShift";
constexpr std::uint64_t EXIT_FATAL = 42;

} // namespace

PuzzleShiftGroup::PuzzleShiftGroup()
{
    setType(OT_PUZZLESHIFTGROUP);
}

PuzzleShiftGroup::~PuzzleShiftGroup() = default;

void PuzzleShiftGroup::setResultName(const std::string& name)
{
    if (name.empty()) {
        VLOG(0x500, FILE_CONST, "vantor::PuzzleShiftGroup::setResultName")
            << "'" << owner_ << "->" << getName() << "' not specified result." << logEnd;
        platform::exitProcess(EXIT_FATAL);
    }
    resultName_ = name;
}

PuzzleShift::PuzzleShift() = default;

PuzzleShift::~PuzzleShift() = default;

} // namespace vantor
