#include "scene/puzzles/PuzzleShift.h"

#include "platform/win32/Process.h"
#include "scene/core/ArchiveTypes.h"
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

template <class Archive>
void PuzzleShiftGroup::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("index_", index_);
    ar& make_nvp("resultName_", resultName_);
}

template <class Archive>
void PuzzleShift::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("isChangingNow_", isChangingNow_);
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("selectedIndex_", selectedIndex_);
    ar& make_nvp("changeTime_", changeTime_);
    ar& make_nvp("blockTimer_", blockTimer_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleShiftGroup)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleShift)
