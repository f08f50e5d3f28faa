/*
 * Shows one item wanted by a close-up as a round slot: frame, item picture and a cover that stays
 * until the item is collected. The frame, the cover and the measures come from the UI, while the
 * position relative to collect_ sets how strongly the slot is drawn. Hovering changes the slot's
 * width and height, which isInside uses as its hit circle, and sets the entered flag, by which
 * draw enlarges the picture.
 */
#include "scene/gameplay/CollectSlot.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/win32/Process.h"
#include "scene/base/TextHelpers.h"
#include "scene/gui/UI.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

constexpr std::int32_t OT_COLLECTSLOT = 8;
// Even at full strength the cover lets a tenth of the item's picture through.
constexpr float MAX_COVER_OPACITY = 0.9f;

// An image drawn at an opacity of its own for one draw.
void drawFaded(Blitable& image, float opacity, SDL_Rect into)
{
    // The UI's image is shared between slots, so its opacity is put back to full after the draw.
    image.setOwnOpacity(opacity);
    image.drawClipped(&into);
    image.setOwnOpacity(1.0f);
}

// The half side is a whole number: centre 100 and side 51 start at 100 - 25 = 75.
SDL_Rect square(double cx, double cy, int side)
{
    // Kept in 16 bits as every screen rectangle is, through an int: a slot may stand farther
    // off than 16 bits reach, and a float turned straight into them past their range is undefined.
    return SDL_Rect{static_cast<Sint16>(doubleToInt(std::trunc(cx - side / 2))),
                    static_cast<Sint16>(doubleToInt(std::trunc(cy - side / 2))), static_cast<Uint16>(side),
                    static_cast<Uint16>(side)};
}

} // namespace

CollectSlot::CollectSlot() = default;

CollectSlot::CollectSlot(const std::string& name) : Serializable(name), DynamicObject(name)
{
    clearFlags(FLAG_COLLECTABLE);
    setType(OT_COLLECTSLOT);
    setFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
}

void CollectSlot::takeFrameSize() const
{
    Blitable* frame = SceneManager::getUI().getCollectItem();
    // A slot that already has both sizes keeps them, so the enlarged size set by hovering is not
    // undone by the next draw or hit test.
    if (frame == nullptr || (getWidth() != 0.0 && getHeight() != 0.0))
        return;
    // The size is filled in on first need, also from the const isInside, hence the cast.
    auto& self = const_cast<CollectSlot&>(*this);
    self.setWidth(frame->getTexture().width_);
    self.setHeight(frame->getTexture().height_);
}

bool CollectSlot::isInside(int x, int y) const
{
    takeFrameSize();
    const SDL_Rect r = getRect();
    // A quick rectangle test before the circle. At width 80 the radius is 40: a point 30 right and
    // 30 below the centre passes here but fails below, as 1800 is not under 1600.
    if (x < r.x || y < r.y || x > r.x + r.w || y > r.y + r.h)
        return false;
    const Vector5d at = getPosition();
    const double dx = x - at.x_;
    const double dy = y - at.y_;
    const double radius = at.w_ / 2.0;
    return dx * dx + dy * dy < radius * radius;
}

bool CollectSlot::onMouseOver()
{
    setEntered(true);
    if (Blitable* frame = SceneManager::getUI().getCollectItem()) {
        const float grow = SceneManager::getUI().getCollectActionRadiusMultiplier();
        // Computed from the frame's texture and not from the current width, so repeated calls do
        // not add up: 64 at a factor of 1.25 is 80 each time.
        setWidth(frame->getTexture().width_ * grow);
        setHeight(frame->getTexture().height_ * grow);
    }
    return true;
}

bool CollectSlot::onMouseOut()
{
    setEntered(false);
    if (Blitable* frame = SceneManager::getUI().getCollectItem()) {
        setWidth(frame->getTexture().width_);
        setHeight(frame->getTexture().height_);
    }
    return true;
}

bool CollectSlot::dropOn(Serializable* /*target*/)
{
    return false;
}

bool CollectSlot::onLDown(int /*x*/, int /*y*/)
{
    // The press is taken but does nothing, so a slot never goes onto the cursor as a CollectObject
    // would.
    return true;
}

bool CollectSlot::onRDown(int /*x*/, int /*y*/)
{
    return true;
}

bool CollectSlot::onLUp(int /*x*/, int /*y*/)
{
    return false;
}

bool CollectSlot::onRUp(int /*x*/, int /*y*/)
{
    return false;
}

bool CollectSlot::onMouseMove(int /*x*/, int /*y*/)
{
    return false;
}

bool CollectSlot::draw(const SDL_Rect* /*clip*/)
{
    takeFrameSize();
    const UI& ui = SceneManager::getUI();
    const Vector5d at = getPosition();
    float k = 1.0f;
    // Without a close-up or with a zero radius the slot is drawn at full strength, which also
    // avoids a division by zero.
    if (collect_ != nullptr && ui.getCollectSlotRadius() != 0.0f) {
        const Vector5d centre = collect_->getPosition();
        const double d = std::hypot(at.x_ - centre.x_, at.y_ - centre.y_);
        // Fades in with distance from the close-up's centre: at a radius of 200, a slot 50 away
        // gets 0.25, and from 200 outwards it gets 1.
        k = static_cast<float>(std::min(1.0, d / ui.getCollectSlotRadius()));
    }
    const double grow = isEntered() ? ui.getCollectActionRadiusMultiplier() : 1.0;
    const int side = static_cast<int>(std::trunc(2.0 * ui.getCollectItemRadius() * grow));
    const SDL_Rect frameRect = square(at.x_, at.y_, side);
    Blitable* frame = ui.getCollectItem();
    if (frame != nullptr)
        drawFaded(*frame, k, frameRect);

    const double fcx = frameRect.x + frameRect.w / 2.0;
    const double fcy = frameRect.y + frameRect.h / 2.0;
    // The largest square that fits the round frame has a side of radius times the root of two: a
    // frame of 80 gives 56.
    const int picture = static_cast<int>(std::trunc(std::sqrt(2.0) * std::min(frameRect.w / 2.0, frameRect.h / 2.0)));
    const SDL_Rect pictureRect{static_cast<Sint16>(std::trunc(fcx - picture / 2.0)),
                               static_cast<Sint16>(std::trunc(fcy - picture / 2.0)), static_cast<Uint16>(picture),
                               static_cast<Uint16>(picture)};
    setOwnOpacity(k);
    Blitable::draw(&pictureRect);
    setOwnOpacity(1.0f);

    // Drawn last, over the picture; the frame stands in when the UI has no cover.
    Blitable* cover = ui.getCollectItemCover() != nullptr ? ui.getCollectItemCover() : frame;
    if (collect_ != nullptr && cover != nullptr && !collect_->isCollected(getName()))
        drawFaded(*cover, std::min(MAX_COVER_OPACITY, k), frameRect);
    return true;
}

void CollectSlot::sleep()
{
    Blitable::sleep();
}

void CollectSlot::wakeUp()
{
    Blitable::wakeUp();
    // A slot with no valid texture after waking ends the whole program with exit code 42, so its
    // picture must be in place before it is woken.
    if (!getTexture().isValid()) {
        std::cout << "ERROR: " << getName() << " has zero texture " << std::endl;
        platform::exitProcess(42);
    }
}

CollectSlot::~CollectSlot() = default;

template <class Archive>
void CollectSlot::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    // Stored as a reference, unlike CollectObject's pictures, which go through the helper for
    // owned pointers.
    serializeReferences(ar, "collect_", collect_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::CollectSlot)
