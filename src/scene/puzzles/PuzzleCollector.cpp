#include "scene/puzzles/PuzzleCollector.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

namespace {

template <class T>
void deleteAll(std::vector<T*>& objects)
{
    for (T*& object : objects) {
        delete object;
        object = nullptr;
    }
}

template <class T>
void deleteOne(T*& object)
{
    delete object;
    object = nullptr;
}

} // namespace

PuzzleCollectorElement::PuzzleCollectorElement() = default;

PuzzleCollectorElement::~PuzzleCollectorElement()
{
    deleteAll(drawableList_);
}

PuzzleCollector::PuzzleCollector() = default;

PuzzleCollector::~PuzzleCollector()
{
    deleteAll(elementList_);
    deleteAll(instrumentFrames_);
    deleteAll(sourceZoneFrames_);
    deleteOne(sourceZone_);
    deleteOne(instrumentZone_);
    deleteOne(srcItem_);
    deleteOne(item_);
}

template <class Archive>
void PuzzleCollectorElement::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("drawableList_", drawableList_);
    ar& make_nvp("doneTime_", doneTime_);
    ar& make_nvp("resetTime_", resetTime_);
    ar& make_nvp("isDone_", isDone_);
}

template <class Archive>
void PuzzleCollector::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Clickable", boost::serialization::base_object<Clickable>(*this));
    ar& make_nvp("elementList_", elementList_);
    ar& make_nvp("sourceZone_", sourceZone_);
    ar& make_nvp("instrumentZone_", instrumentZone_);
    ar& make_nvp("srcItem_", srcItem_);
    ar& make_nvp("item_", item_);
    ar& make_nvp("instrumentFrames_", instrumentFrames_);
    ar& make_nvp("instrumentDifference_", instrumentDifference_);
    if constexpr (Archive::is_loading::value) {
        if (instrumentDifference_.size() != instrumentFrames_.size())
            throw PuzzleDataError("PuzzleCollector '" + name_ + "': " +
                                  std::to_string(instrumentFrames_.size()) + " tool frames but " +
                                  std::to_string(instrumentDifference_.size()) + " frame offsets");
    }
    ar& make_nvp("instrumentTPF_", instrumentTPF_);
    ar& make_nvp("instrumentIndex_", instrumentIndex_);
    ar& make_nvp("instrumentTime_", instrumentTime_);
    ar& make_nvp("sourceZoneFrames_", sourceZoneFrames_);
    ar& make_nvp("sourceZoneTPF_", sourceZoneTPF_);
    ar& make_nvp("sourceZoneIndex_", sourceZoneIndex_);
    ar& make_nvp("sourceZoneTime_", sourceZoneTime_);
    serializeReferences(ar, "drawList_", drawList_);
    ar& make_nvp("status_", status_);
    ar& make_nvp("meanDelay_", meanDelay_);
    ar& make_nvp("varDelay_", varDelay_);
    ar& make_nvp("isDone_", isDone_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleCollectorElement)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleCollector)
