/*
 * Keeps a level and the position of a handle in step, in both directions. Clicks on the track and
 * bound events go through setValue, which moves the handle to fit the value; a drag moves the
 * handle first, and updateValue then reads the value back from it. Both routes post a change under
 * the slider's name. A press on the handle sets dragged_, which lets later mouse moves act as
 * drags until a release, or the pointer entering or leaving, clears it.
 */
#include "scene/gui/Scrollbar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "scene/base/ValueRange.h"
#include "scene/gui/WidgetEvents.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"

namespace vantor {

namespace {

// The most tiles drawn over a bar: one for each pixel across the widest screen.
constexpr int MOST_TILES = 4096;

void postValue(const std::string& name, float value)
{
    std::ostringstream text;
    text << value;
    ObjectManager::postEvent(Event(name, ObjectEvent::ValueChanged, 0, std::string(), std::string(), text.str()));
}

} // namespace

Scrollbar::Scrollbar() = default;

Scrollbar::~Scrollbar() = default;

bool Scrollbar::hasNoTrack() const
{
    // Only a 0 x 0 track counts as vertical with no height; a horizontal one has a width.
    return area_.h == 0 && area_.w == 0;
}

void Scrollbar::setValue(float value)
{
    // Not a number is no value: the volumes and options read the slider as a level.
    if (value == val_ || std::isnan(value))
        return;
    // Placing the handle comes before posting because it clamps val_: with a handle, setValue(1.5)
    // posts 1. Without one, 1.5 is stored and posted as it is.
    val_ = value;
    updateHandle();
    postValue(name_, val_);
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
    // For a horizontal track with x 100 and w 200, the value 0.25 puts the handle at 150, or at
    // 250 when inverted. The coordinate across the track is replaced by its middle below.
    double px = inverted_ ? x + w - w * val_ : x + w * val_;
    double py = inverted_ ? y + h - h * val_ : y + h * val_;
    if (vertical)
        px = x + w / 2.0;
    else
        py = y + h / 2.0;
    point_->setX(px);
    point_->setY(py);
}

void Scrollbar::updateValue()
{
    if (point_ == nullptr || hasNoTrack())
        return;
    const bool vertical = area_.h >= area_.w;
    // The inverse of updateHandle. On a vertical track with y 50 and h 200, a handle dragged to
    // 300 gives 1.25, which is clamped to 1; the handle itself stays at 300 until the next draw
    // puts it back.
    float v = vertical ? static_cast<float>((point_->getY() - area_.y) / area_.h)
                       : static_cast<float>((point_->getX() - area_.x) / area_.w);
    if (inverted_)
        v = 1.0f - v;
    const float before = val_;
    val_ = std::clamp(v, 0.0f, 1.0f);
    if (val_ != before)
        postValue(name_, val_);
}

bool Scrollbar::onLDown(int x, int y)
{
    if (point_ == nullptr)
        return true;
    // Tested before the track, so that grabbing the handle off its centre does not make the value
    // jump.
    if (point_->isInside(x, y)) {
        dragged_ = true;
        return true;
    }
    if (hasNoTrack())
        return true;
    const bool vertical = area_.h >= area_.w;
    float v = vertical ? static_cast<float>(y - area_.y) / static_cast<float>(area_.h)
                       : static_cast<float>(x - area_.x) / static_cast<float>(area_.w);
    if (inverted_)
        v = 1.0f - v;
    if (v != val_)
        setValue(std::clamp(v, 0.0f, 1.0f));
    return true;
}

bool Scrollbar::onLUp(int /*x*/, int /*y*/)
{
    if (point_ == nullptr)
        return true;
    dragged_ = false;
    widgets::post(name_, widgets::RELEASED);
    return true;
}

bool Scrollbar::onDrag(int x, int y)
{
    if (point_ == nullptr)
        return false;
    if (area_.h >= area_.w)
        point_->setY(y);
    else
        point_->setX(x);
    updateValue();
    return true;
}

bool Scrollbar::onMouseMove(int x, int y)
{
    if (point_ == nullptr)
        return false;
    // onDrag does not look at dragged_ itself, so this test keeps a plain hover from moving the
    // handle.
    return dragged_ ? onDrag(x, y) : true;
}

bool Scrollbar::onMouseOver()
{
    dragged_ = false;
    return true;
}

bool Scrollbar::onMouseOut()
{
    if (point_ == nullptr)
        return false;
    // Must run before the flag is cleared, so that the release is posted only when a drag was cut
    // short.
    if (dragged_)
        widgets::post(name_, widgets::RELEASED);
    dragged_ = false;
    return true;
}

bool Scrollbar::updateState()
{
    return true;
}

bool Scrollbar::draw(const SDL_Rect* clip)
{
    // Brings a handle left beyond the track by a drag back to its end, and clamps a value that was
    // just loaded, before anything is drawn.
    updateHandle();
    const bool drawn = CompositeObject::draw(clip);
    if (point_ == nullptr)
        return drawn;
    if (tile_ != nullptr && bar_ != nullptr) {
        const Vector5d bar = bar_->getPosition();
        if (bar.w_ != 0.0 && bar.h_ != 0.0 && bar.w_ > bar.h_ && tileBase_.w_ != 0.0) {
            // Counted wide first: a tile step of almost nothing would ask for more tiles than
            // any screen shows.
            const double tiles = (std::trunc(bar.w_ / tileBase_.w_) + 1.0) * val_;
            const int count = tiles > 0.0 ? static_cast<int>(std::min(tiles, static_cast<double>(MOST_TILES))) : 0;
            Vector5d place = tile_->getPosition();
            for (int i = 0; i < count; ++i) {
                // bar.x_ is the bar's centre. With it at 300, a width of 200, a step of 30 and no
                // offset, the tiles stand at 215, 245 and 275.
                place.x_ = bar.x_ - bar.w_ / 2.0 + tileBase_.x_ + (i + 0.5) * tileBase_.w_;
                place.y_ = bar.y_ + tileBase_.y_;
                tile_->setPlacement(place);
                tile_->drawClipped(nullptr);
            }
        }
    }
    const bool handleDrawn = point_->draw(clip);
    return drawn && handleDrawn;
}

bool Scrollbar::isInside(int x, int y) const
{
    if (!isSensitive())
        return false;
    return (point_ != nullptr && point_->isInside(x, y)) || (bar_ != nullptr && bar_->isInside(x, y));
}

Serializable* Scrollbar::getObjectAt(int x, int y)
{
    return isInside(x, y) ? this : nullptr;
}

void Scrollbar::onEvent(Event event)
{
    float value = 0.0f;
    if (std::sscanf(event.value_.c_str(), "%f", &value) != 1)
        value = 0.0f;
    for (const ObjEvCb& binding : cbVector_)
        if (binding.target_ == widgets::BIND_VAL && widgets::listensTo(binding, event))
            setValue(value);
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
    // std::clamp lets NaN through, so it has to be stopped here; a number outside 0 to 1 is
    // accepted and clamped when the handle is next placed.
    if constexpr (Archive::is_loading::value)
        if (std::isnan(val_))
            throw ValueRangeError("\"" + getName() + "\": val_ is not a number");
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
