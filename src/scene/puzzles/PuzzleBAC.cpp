#include "scene/puzzles/PuzzleBAC.h"

#include "scene/core/Configuration.h"

namespace vantor {

PuzzleBAC::wordData::wordData()
    : fontType_(getConfigString("default_ftype", "")), color(getConfigString("default_fcolor", ""))
{
}

PuzzleBAC::PuzzleBAC() = default;

PuzzleBAC::~PuzzleBAC()
{
    delete selector_;
    selector_ = nullptr;
}

} // namespace vantor
