#include "scene/gui/Scrollbar.h"

#include <algorithm>
#include <sstream>

#include "scene/core/ArchiveTypes.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Event.h"

namespace vantor {

Scrollbar::Scrollbar() = default;

Scrollbar::~Scrollbar() = default;

void Scrollbar::setValue(float value)
{
    if (value == val_)
        return;
    val_ = value;
    updateHandle();
    std::ostringstream text;
    text << val_;
    ObjectManager::postEvent(Event(name_, ObjectEvent::ValueChanged, 0,
                                   std::string(), std::string(), text.str()));
}

void Scrollbar::updateHandle()
{
    if (point_ == nullptr)
        return;
    val_ = std::clamp(val_, 0.0f, 1.0f);
    const double x = area_.x;
    const double y = area_.y;
    const double w = area_.w;
    const double h = area_.h;
    const bool vertical = area_.h >= area_.w;
    double px = inverted_ ? x + w - w * val_ : x + w * val_;
    double py = inverted_ ? y + h - h * val_ : y + h * val_;
    if (vertical)
        px = x + w / 2.0;
    else
        py = y + h / 2.0;
    point_->setX(px);
    point_->setY(py);
}

template <class Archive>
void Scrollbar::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    serializeReferences(ar, "point_", point_);
    serializeReferences(ar, "bar_", bar_);
    serializeReferences(ar, "tile_", tile_);
    ar& make_nvp("tileBase_", tileBase_);
    ar& make_nvp("area_", area_);
    ar& make_nvp("inverted_", inverted_);
    ar& make_nvp("val_", val_);
}

void Scrollbar::sleep()
{
    for (DynamicObject* part : {point_, bar_, tile_})
        if (part != nullptr)
            part->sleep();
    CompositeObject::sleep();
}

void Scrollbar::wakeUp()
{
    for (DynamicObject* part : {point_, bar_, tile_})
        if (part != nullptr)
            part->wakeUp();
    CompositeObject::wakeUp();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Scrollbar)
