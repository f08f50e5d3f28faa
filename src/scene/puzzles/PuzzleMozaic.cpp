#include "scene/puzzles/PuzzleMozaic.h"

#include "scene/core/ArchiveTypes.h"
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

template <class Archive>
void PuzzleMozaicTile::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("DynamicObject",
                                       boost::serialization::base_object<DynamicObject>(*this));
    ar& boost::serialization::make_nvp("tileStatus_", tileStatus_);
}

template <class Archive>
void PuzzleMozaic::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("width_", width_);
    ar& make_nvp("height_", height_);
    ar& make_nvp("frameEmpty_", frameEmpty_);
    ar& make_nvp("frameStatic_", frameStatic_);
    ar& make_nvp("frameRotating_", frameRotating_);
    ar& make_nvp("frameStaticOffset_", frameStaticOffset_);
    ar& make_nvp("frameEmptyOffset_", frameEmptyOffset_);
    ar& make_nvp("frameRotatingOffset_", frameRotatingOffset_);
    ar& make_nvp("tex_", tex_);
    ar& make_nvp("active_", active_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleMozaicTile)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleMozaic)
