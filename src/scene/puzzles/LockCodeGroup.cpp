/*
 * Does the housekeeping for one symbol wheel: it deletes the wheel's pictures, passes sleep and
 * wake-up on to them, and reads or writes the wheel through a boost archive. Loading ends in
 * checkIndices, so a wheel whose symbol indices miss its list raises PuzzleDataError. The wheel
 * has no destructor of its own, so its pictures live until release() is called.
 */
#include "scene/puzzles/LockCodeGroup.h"

#include <string>
#include <utility>

#include "scene/object/ArchiveTypes.h"

namespace vantor {

// Nulling each pointer makes a second call on the same wheel harmless, but a copy of the wheel
// still holds the old addresses and must not be released as well.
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

void LockCodeGroup::sleep()
{
    for (Blitable* picture : {mask_, nextButton_, prevButton_})
        if (picture != nullptr)
            picture->sleep();
    for (Blitable* symbol : symbolList_)
        if (symbol != nullptr)
            symbol->sleep();
}

void LockCodeGroup::wakeUp()
{
    for (Blitable* picture : {mask_, nextButton_, prevButton_})
        if (picture != nullptr)
            picture->wakeUp();
    for (Blitable* symbol : symbolList_)
        if (symbol != nullptr)
            symbol->wakeUp();
}

void LockCodeGroup::checkIndices() const
{
    // The size is made signed so that -1 compares as below zero. With 3 symbols, -1 to 2 pass and
    // 3 throws; with an empty list only -1 passes.
    const auto symbols = static_cast<std::int64_t>(symbolList_.size());
    const std::pair<const char*, std::int32_t> indices[] = {
        {"currentIndex_", currentIndex_}, {"newIndex_", newIndex_}, {"resultIndex_", resultIndex_}};
    for (const auto& [field, index] : indices)
        if (index < -1 || index >= symbols)
            throw PuzzleDataError("LockCodeGroup '" + groupName_ + "': " + field + " " + std::to_string(index) +
                                  " with " + std::to_string(symbols) + " symbols");
}

template <class Archive>
void LockCodeGroup::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("groupName_", groupName_);
    ar& make_nvp("changeCounter_", changeCounter_);
    ar& make_nvp("currentIndex_", currentIndex_);
    ar& make_nvp("newIndex_", newIndex_);
    ar& make_nvp("resultIndex_", resultIndex_);
    ar& make_nvp("moveSpeed_", moveSpeed_);
    ar& make_nvp("startPosition_", startPosition_);
    ar& make_nvp("position_", position_);
    ar& make_nvp("endPosition_", endPosition_);
    serializeOwners(ar, "nextButton_", nextButton_);
    serializeOwners(ar, "prevButton_", prevButton_);
    serializeOwners(ar, "mask_", mask_);
    serializeOwners(ar, "symbolList_", symbolList_);
    ar& make_nvp("isChanging_", isChanging_);
    ar& make_nvp("isFixedResultIndex_", isFixedResultIndex_);
    ar& make_nvp("isFixedCurrenttIndex_", isFixedCurrenttIndex_);
    // Runs last, since symbolList_ has to be loaded before its size can bound the indices.
    if constexpr (Archive::is_loading::value)
        checkIndices();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::LockCodeGroup)
