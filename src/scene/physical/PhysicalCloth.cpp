#include "scene/physical/PhysicalCloth.h"

#include <stdexcept>

#include <box2d/box2d.h>

#include "scene/core/ArchiveTypes.h"

namespace vantor {

PhysicalClothTile::PhysicalClothTile() = default;

PhysicalClothTile::~PhysicalClothTile() = default;

void PhysicalClothTile::setBodies(b2Body* topLeft, b2Body* topRight, b2Body* bottomRight, b2Body* bottomLeft)
{
    topLeft_ = topLeft;
    topRight_ = topRight;
    bottomRight_ = bottomRight;
    bottomLeft_ = bottomLeft;
}

PhysicalCloth::PhysicalCloth() = default;

PhysicalCloth::~PhysicalCloth()
{
    // The world takes its bodies and joints with it.
    delete world_;
}

namespace {

template <class T>
bool sameShape(const PhysicalCloth::Grid<T>& grid, std::size_t columns, std::size_t rows)
{
    if (grid.size() != columns)
        return false;
    for (const auto& column : grid)
        if (column.size() != rows)
            return false;
    return true;
}

} // namespace

void PhysicalCloth::checkGrid() const
{
    const std::size_t columns = storageClothPositions_.size();
    const std::size_t rows = columns == 0 ? 0 : storageClothPositions_.front().size();
    const bool consistent = sameShape(storageClothPositions_, columns, rows)
                            && sameShape(storageClothFixed_, columns, rows)
                            && sameShape(storageClothWinded_, columns, rows);
    if (!consistent)
        throw std::runtime_error("PhysicalCloth: the stored grids differ in shape");
    if (columns != 0
        && (cols_ < 0 || rows_ < 0 || static_cast<std::size_t>(cols_) != columns
            || static_cast<std::size_t>(rows_) != rows))
        throw std::runtime_error("PhysicalCloth: the stored grid is not cols_ by rows_");
}

template <class Archive>
void PhysicalClothTile::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("Blitable", boost::serialization::base_object<Blitable>(*this));
    ar& boost::serialization::make_nvp("physScale_", physScale_);
    if constexpr (Archive::is_loading::value)
        setBodies(nullptr, nullptr, nullptr, nullptr);
}

template <class Archive>
void PhysicalCloth::save(Archive& ar, const unsigned int /*version*/) const
{
    const_cast<PhysicalCloth*>(this)->fields(ar);
}

template <class Archive>
void PhysicalCloth::load(Archive& ar, const unsigned int /*version*/)
{
    fields(ar);
    checkGrid();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PhysicalClothTile)
VANTOR_INSTANTIATE_SAVE_LOAD(vantor::PhysicalCloth)
