#include "scene/puzzles/PuzzleMozaic.h"

#include "scene/renderer/ImageManager.h"

namespace vantor {

PuzzleMozaicTile::PuzzleMozaicTile()
{
    setType(OT_PUZZLEMOZAICTILE);
    setFlags(0x106);
    setAnimTime(1000.0f);
}

PuzzleMozaicTile::~PuzzleMozaicTile() = default;

PuzzleMozaic::PuzzleMozaic() = default;

PuzzleMozaic::~PuzzleMozaic()
{
    delete frameStatic_;
    frameStatic_ = nullptr;
    delete frameEmpty_;
    frameEmpty_ = nullptr;
    delete frameRotating_;
    frameRotating_ = nullptr;
    if (tex_.isValid())
        ImageManager::releaseTexture(tex_.getHandle());
}

} // namespace vantor
