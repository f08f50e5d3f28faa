#include "scene/puzzles/LockCode.h"

namespace vantor {

LockCode::LockCode() = default;

LockCode::~LockCode()
{
    for (LockCodeGroup& group : groupList_)
        group.release();
    groupList_.clear();
}

} // namespace vantor
