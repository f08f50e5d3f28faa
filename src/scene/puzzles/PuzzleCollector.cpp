#include "scene/puzzles/PuzzleCollector.h"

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

} // namespace vantor
