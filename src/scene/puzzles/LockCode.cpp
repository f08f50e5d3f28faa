#include "scene/puzzles/LockCode.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

LockCode::LockCode() = default;

LockCode::~LockCode()
{
    for (LockCodeGroup& group : groupList_)
        group.release();
    groupList_.clear();
}

template <class Archive>
void LockCode::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("groupList_", groupList_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::LockCode)
