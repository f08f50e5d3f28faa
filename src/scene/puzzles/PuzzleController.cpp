/*
 * Runs a puzzle handle that answers a short press by stepping through its key positions and a long
 * one by following the cursor and snapping into drop zones. onLDown records the offsets and zeroes
 * the press time, update counts it, and onRDown compares it with timeForPress_ to choose between
 * onClick and a drop. Zone index and key position together number the rule that a click arms, and
 * update executes the rules. The three part lists own the pictures, while the draw list merely
 * points at them and showKey swaps its entries.
 */
#include "scene/puzzles/PuzzleController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/puzzles/PuzzleRange.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/PuzzleController";
constexpr std::uint64_t CODE_BAD_CONTENT = 0x1000000080000034ULL; // warning level
// Posted whenever a held controller is let go.

void deletePictures(std::vector<PuzzleController::keyElement>& elements)
{
    for (PuzzleController::keyElement& element : elements) {
        delete element.object_;
        element.object_ = nullptr;
    }
}

// The value held within the span of `size` about `centre`, whichever way the size points.
double withinSpan(double value, double centre, double size)
{
    // std::clamp is undefined when its lower bound exceeds the upper one, so the edges are sorted
    // first. Centre 100 with size -40 gives a = 120 and b = 80, and a value of 130 comes back as
    // 120.
    const double a = centre - size / 2;
    const double b = centre + size / 2;
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

} // namespace

PuzzleController::PuzzleController()
{
    setType(OT_PUZZLECONTROLLER);
    isDrawByDrag_ = false;
}

PuzzleController::~PuzzleController()
{
    deletePictures(key_);
    deletePictures(movable_);
    deletePictures(rotable_);
}

template <class F>
void PuzzleController::forEachPart(F&& f)
{
    for (auto* list : {&key_, &movable_, &rotable_})
        for (keyElement& element : *list)
            if (element.object_ != nullptr)
                f(element);
}

void PuzzleController::addDrawable(Serializable* object)
{
    drawableList_.push_back(object);
}

void PuzzleController::removeDrawable(Serializable* object)
{
    drawableList_.erase(std::remove(drawableList_.begin(), drawableList_.end(), object), drawableList_.end());
}

// With three keys, calls starting from rest give 1, 2, 1, 2. An empty list or a single key gives
// 0.
void PuzzleController::advanceKey()
{
    ++keyStatus_;
    if (keyStatus_ >= static_cast<std::int32_t>(key_.size()))
        keyStatus_ = key_.size() >= 2 ? 1 : 0;
}

void PuzzleController::showKey(std::int32_t k)
{
    if (k < 0)
        k = keyStatus_;
    if (k < 0 || k >= static_cast<std::int32_t>(key_.size()))
        return;
    Blitable* shown = key_[static_cast<std::size_t>(k)].object_;
    if (shown == nullptr)
        return;
    // Where each picture first stands on the draw list, found in one walk of it.
    std::unordered_map<const Serializable*, std::size_t> firstAt;
    // Walking backwards lets a lower index overwrite a higher one: a picture listed at 2 and 5
    // ends up mapped to 2.
    for (std::size_t i = drawableList_.size(); i-- > 0;)
        firstAt[drawableList_[i]] = i;
    // Keys are tried in key_ order, not draw list order, and the first one found is replaced in
    // its own slot, which keeps the drawing depth. The old picture is not lost, since key_ still
    // owns it.
    for (const keyElement& element : key_) {
        if (element.object_ == nullptr)
            continue;
        const auto found = firstAt.find(element.object_);
        if (found != firstAt.end()) {
            drawableList_[found->second] = shown;
            return;
        }
    }
}

// In zone 1, key 1 gives 1 with offset -2 (the blocked list) and 0 with offset -3 (the rule
// index); in zone 2 the same key gives 3 and 2. A blocked number is thus the rule index plus one.
// Widening before the doubling keeps a large zoneIndex_ from overflowing 32 bits.
std::int64_t PuzzleController::combination(int offset) const
{
    return 2 * std::int64_t{zoneIndex_} + keyStatus_ + offset;
}

// Arming just sets a flag; the rule gets its turn when update next calls execute. While zoneIndex_
// is 0, key 1 asks for index -2 and ends in the warning.
void PuzzleController::activateRule(std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(rules_.size())) {
        VLOG(CODE_BAD_CONTENT, FILE_CONST, "vantor::PuzzleController::onClick")
            << "WARNING: controller \"" << getName() << "\" has no rule " << index << " (zone " << zoneIndex_
            << ", key " << keyStatus_ << ")" << logEnd;
        return;
    }
    rules_[static_cast<std::size_t>(index)].second.activated_ = true;
}

bool PuzzleController::onClick(int /*x*/, int /*y*/)
{
    advanceKey();
    // Looked up once for each key position tried.
    const std::unordered_set<std::int64_t> blocked(blockedRules_.begin(), blockedRules_.end());
    bool found = false;
    // Tests each position except rest at most once: with three keys and the handle at 1, position
    // 2 is tested, then 1. If both are blocked, the handle falls back to rest and arms no rule.
    for (std::size_t k = 1; k < key_.size(); ++k) {
        if (blocked.count(combination(-2)) == 0) {
            found = true;
            break;
        }
        advanceKey();
    }
    if (!found)
        keyStatus_ = 0;
    if (keyStatus_ > 0)
        activateRule(combination(-3));
    showKey(-1);
    if (key_.empty()) {
        VLOG(CODE_BAD_CONTENT, FILE_CONST, "vantor::PuzzleController::onClick")
            << "WARNING: controller \"" << getName() << "\" has no key positions" << logEnd;
        return true;
    }
    const double angle = key_[static_cast<std::size_t>(keyStatus_)].angle_;
    for (keyElement& part : rotable_) {
        if (part.object_ == nullptr)
            continue;
        Vector5d at = part.object_->getPosition();
        at.rho_ = angle;
        part.object_->setPlacement(at);
    }
    return true;
}

// Relies on the offsets onLDown measured at the press. Just x and y are replaced in the position
// read back, so a rotating part keeps its angle.
void PuzzleController::placeParts()
{
    const Vector5d centre = getPosition();
    forEachPart([&centre](keyElement& part) {
        Vector5d at = part.object_->getPosition();
        at.x_ = centre.x_ + part.dragDX_;
        at.y_ = centre.y_ + part.dragDY_;
        part.object_->setPlacement(at);
    });
}

Vector2d PuzzleController::adjustDragPosition(int x, int y)
{
    // onRDown uses the same comparison to tell a click from a drop, so a press that ends as a
    // click has not moved the controller.
    if (!isPressed_ || pressTime_ < timeForPress_)
        return Vector2d(x, y);
    Vector5d at = getPosition();
    // The offset keeps the grabbed spot under the cursor: a centre at 310 pressed at 300 stores
    // 10, and a point at 350 then puts the centre at 360.
    if (isDragX_)
        at.x_ = static_cast<double>(dragDX_) + x;
    if (isDragY_)
        at.y_ = static_cast<double>(dragDY_) + y;
    if (dragZone_.w_ != 0.0 && dragZone_.h_ != 0.0) {
        at.x_ = withinSpan(at.x_, dragZone_.x_, dragZone_.w_);
        at.y_ = withinSpan(at.y_, dragZone_.y_, dragZone_.h_);
    }
    setPlacement(at);
    placeParts();
    return Vector2d(x, y);
}

bool PuzzleController::onDrag(int x, int y)
{
    if (acceptsDrop())
        adjustDragPosition(x, y);
    return true;
}

bool PuzzleController::onLDown(int x, int y)
{
    if (!isEnabled())
        return false;
    pressTime_ = 0;
    isPressed_ = true;
    // Offsets truncated to whole pixels, held at the int range however far off a picture lies.
    const Vector5d centre = getPosition();
    dragDX_ = doubleToInt(centre.x_ - x);
    dragDY_ = doubleToInt(centre.y_ - y);
    forEachPart([&centre](keyElement& part) {
        const Vector5d at = part.object_->getPosition();
        part.dragDX_ = doubleToInt(at.x_ - centre.x_);
        part.dragDY_ = doubleToInt(at.y_ - centre.y_);
    });
    return Cursor::startDrag(this);
}

bool PuzzleController::onRDown(int x, int y)
{
    // Stops the count in update even when the cursor holds something else. pressTime_ keeps its
    // value for the comparison below.
    isPressed_ = false;
    if (!Cursor::isDragging() || !Cursor::isDragged(this))
        return true;
    ObjectManager::postEvent(Event(getName(), ObjectEvent::ControllerReleased, 0, "", "", ""));
    Cursor::dropDragged();
    if (pressTime_ < timeForPress_)
        return onClick(x, y);
    // Zones are tried in order against where the controller stands now, so a later zone
    // that also holds the snapped point wins.
    for (std::size_t i = 0; i < zoneList_.size(); ++i) {
        const Vector4d& zone = zoneList_[i].first;
        const Vector5d centre = getPosition();
        // Edges count as inside: a zone centred at 200 and 40 wide takes centres from 180 to 220.
        // When no zone matches, zoneIndex_ keeps the zone of an earlier drop.
        if (std::abs(centre.x_ - zone.x_) <= zone.w_ / 2 && std::abs(centre.y_ - zone.y_) <= zone.h_ / 2) {
            setPosition(zoneList_[i].second.x_, zoneList_[i].second.y_, 0.0);
            zoneIndex_ = static_cast<std::int32_t>(i) + 1;
        }
    }
    // Comes after the zone search so that the parts gather around the snapped centre.
    placeParts();
    keyStatus_ = 0;
    showKey(-1);
    return true;
}

bool PuzzleController::update(int dt)
{
    if (isPressed_)
        pressTime_ = saturatingAdd(pressTime_, dt);
    for (auto& entry : rules_)
        entry.second.execute();
    // Content is tuned to this step, however odd: a longer frame turns less. A frame of no
    // time turns nothing rather than dividing by zero.
    if (dt != 0) {
        // With rotateSpeed_ 1600, a frame of 16 ms gives a step of 0.1 radians and one of 32 ms a
        // step of 0.05.
        const double step = static_cast<double>(rotateSpeed_) / (static_cast<double>(dt) * 1000.0);
        // One arriving part is enough to bring back the picture of key 0, even while others still
        // turn. keyStatus_ is not touched, so the next click goes on from the last key.
        bool rested = false;
        for (keyElement& part : rotable_) {
            if (part.object_ == nullptr)
                continue;
            Vector5d at = part.object_->getPosition();
            if (at.rho_ == 0.0)
                continue;
            // An angle of 0.25 with a step of 0.1 goes to 0.15, 0.05 and then exactly 0, the value
            // that the tests above and below compare with.
            if (std::abs(at.rho_) >= step)
                at.rho_ += at.rho_ > 0.0 ? -step : step;
            else
                at.rho_ = 0.0;
            part.object_->setPlacement(at);
            rested = rested || at.rho_ == 0.0;
        }
        // However many parts came to rest, the rest position's picture is shown once.
        if (rested)
            showKey(0);
    }
    return Blitable::update(dt);
}

bool PuzzleController::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    for (auto entry = drawableList_.rbegin(); entry != drawableList_.rend(); ++entry) {
        if (*entry == nullptr)
            continue;
        // An entry of this type is not asked to draw itself: for the controller's own entry that
        // would call this method again without end.
        if ((*entry)->getType() != OT_PUZZLECONTROLLER) {
            (*entry)->draw(clip);
        } else if (isVisibleDragable_) {
            // Blitable::draw leaves out what the cursor holds; the controller draws itself
            // in place all the same.
            if (Cursor::isDragging() && Cursor::isDragged(this))
                drawClipped(clip);
            else
                Blitable::draw(clip);
        }
    }
    return true;
}

bool PuzzleController::setParam(const std::string& name, const std::string& value)
{
    if (name == "rotatespeed") {
        int speed = 0;
        if (std::sscanf(value.c_str(), "%d", &speed) == 1)
            rotateSpeed_ = speed;
    } else if (name == "dragX") {
        isDragX_ = value == "true";
    } else if (name == "dragY") {
        isDragY_ = value == "true";
    } else if (name == "pressTime") {
        timeForPress_ = parseInt(value, timeForPress_);
    }
    // The dynamic object hands the name on to Clickable (and through it the root) and to
    // Blitable.
    DynamicObject::setParam(name, value);
    return true;
}

std::string PuzzleController::getXmlAttributes() const
{
    return Blitable::getXmlAttributes() + Clickable::getOwnXmlAttributes();
}

void PuzzleController::sleep()
{
    forEachPart([](keyElement& part) { part.object_->sleep(); });
    Blitable::sleep();
}

void PuzzleController::wakeUp()
{
    forEachPart([](keyElement& part) { part.object_->wakeUp(); });
    Blitable::wakeUp();
}

// Fields are read back in the order they were written and the version is not consulted, so adding,
// removing or moving one changes the snapshot format.
template <class Archive>
void PuzzleController::keyElement::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    serializeOwners(ar, "object_", object_);
    ar& make_nvp("dragDX_", dragDX_);
    ar& make_nvp("dragDY_", dragDY_);
    ar& make_nvp("angle_", angle_);
}

template <class Archive>
void PuzzleController::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("timeForPress_", timeForPress_);
    // The pictures of key_, movable_ and rotable_, which come later and own them.
    serializeReferences(ar, "drawableList_", drawableList_);
    ar& make_nvp("dragDX_", dragDX_);
    ar& make_nvp("dragDY_", dragDY_);
    ar& make_nvp("rotateSpeed_", rotateSpeed_);
    ar& make_nvp("isDraggable_", isDraggable_);
    ar& make_nvp("pressTime_", pressTime_);
    ar& make_nvp("isPressed_", isPressed_);
    ar& make_nvp("key_", key_);
    ar& make_nvp("keyStatus_", keyStatus_);
    ar& make_nvp("movable_", movable_);
    ar& make_nvp("rotable_", rotable_);
    ar& make_nvp("blockedRules_", blockedRules_);
    ar& make_nvp("rules_", rules_);
    ar& make_nvp("isDragX_", isDragX_);
    ar& make_nvp("isDragY_", isDragY_);
    ar& make_nvp("zoneList_", zoneList_);
    ar& make_nvp("zoneIndex_", zoneIndex_);
    ar& make_nvp("dragZone_", dragZone_);
    ar& make_nvp("isVisibleDragable_", isVisibleDragable_);
    // Runs last, once key_ and keyStatus_ have both been read. Three keys allow 0 to 2, an empty
    // list 0 alone.
    if constexpr (Archive::is_loading::value) {
        // A click reads the key position's angle: a position the controller has not is damage.
        const auto keys = static_cast<std::int64_t>(key_.size());
        puzzle_range::checkCount(keyStatus_, 0, keys > 0 ? keys - 1 : 0, "key positions",
                                 "\"" + getName() + "\": keyStatus_");
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleController::keyElement)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleController)
