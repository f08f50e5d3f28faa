#include "scene/puzzles/LockCodeGroup.h"

#include <string>
#include <utility>

namespace vantor {

void LockCodeGroup::release()
{
    delete nextButton_;
    nextButton_ = nullptr;
    delete prevButton_;
    prevButton_ = nullptr;
    delete mask_;
    mask_ = nullptr;
    for (Blitable* symbol : symbolList_)
        delete symbol;
    symbolList_.clear();
}

void LockCodeGroup::checkIndices() const
{
    const auto symbols = static_cast<std::int64_t>(symbolList_.size());
    const std::pair<const char*, std::int32_t> indices[] = {
        {"currentIndex_", currentIndex_}, {"newIndex_", newIndex_}, {"resultIndex_", resultIndex_}};
    for (const auto& [field, index] : indices)
        if (index < -1 || index >= symbols)
            throw PuzzleDataError("LockCodeGroup '" + groupName_ + "': " + field + " " + std::to_string(index) +
                                  " with " + std::to_string(symbols) + " symbols");
}

} // namespace vantor
