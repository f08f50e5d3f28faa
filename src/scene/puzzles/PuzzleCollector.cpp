/*
 * Drives a puzzle in which clicks move status_ along a chain: tool taken, source animated, item
 * ready, item carried, and back to empty hands once a target has received the item. Each step
 * swaps pictures on drawList_, which decides what is drawn besides the targets, so status_ and
 * that list must change together. update() runs the frame animations and lets finished targets
 * fall back after a random delay. The puzzle is done only when all targets are finished at the
 * same moment, or when it is skipped or solved. Targets keep their own finished state and report
 * its changes as events, which the puzzle follows with events under its own name.
 */
#include "scene/puzzles/PuzzleCollector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "scene/base/MathHelpers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/puzzles/PuzzleRange.h"

namespace vantor {

namespace {


void post(const std::string& source, ObjectEvent type)
{
    ObjectManager::postEvent(Event(source, type, 0, "", "", ""));
}

// A null picture is never hit, so callers can pass optional zones without testing them first.
bool hits(const Blitable* picture, double x, double y)
{
    return picture != nullptr && picture->getPosition().contains(x, y);
}

// Seconds to whole milliseconds, truncated; content far out of range is held to an int.
int milliseconds(float seconds)
{
    // 1.5 seconds gives 1500 and 0.0019 gives 1.
    const double ms = std::trunc(static_cast<double>(seconds) * 1000.0);
    // NaN would pass through the clamp unchanged, and converting it to int is undefined, so it is
    // caught first.
    if (std::isnan(ms))
        return 0;
    return static_cast<int>(std::clamp(ms, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

void readSeconds(const std::string& value, float& field)
{
    float seconds = 0.0f;
    // Without a readable number at the start of the text the field keeps its value.
    if (std::sscanf(value.c_str(), "%g", &seconds) == 1)
        field = seconds;
}

template <class T>
void sleepAll(const std::vector<T*>& objects)
{
    for (T* object : objects)
        if (object != nullptr)
            object->sleep();
}

template <class T>
void wakeAll(const std::vector<T*>& objects)
{
    for (T* object : objects)
        if (object != nullptr)
            object->wakeUp();
}

template <class T>
void deleteAll(std::vector<T*>& objects)
{
    // Taken by reference so that the list itself is left with null entries and no dangling
    // pointers.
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

bool PuzzleCollectorElement::setLook(int level)
{
    // Both values start at 0, which is what makes level 0 and any unknown level invisible.
    float opacity = 0.0f;
    float brightness = 0.0f;
    if (level == 1) {
        opacity = 0.25f;
        brightness = 0.5f;
    } else if (level == 2) {
        opacity = 1.0f;
        brightness = 1.0f;
    }
    for (Blitable* picture : drawableList_)
        if (picture != nullptr) {
            picture->setOwnOpacity(opacity);
            picture->setBrightness(brightness);
        }
    return true;
}

void PuzzleCollectorElement::setDone(bool done)
{
    // Cleared in both directions, so a target that is filled again later counts its full delay
    // from the start.
    doneTime_ = 0;
    isDone_ = done;
    // The event carries the target's own name; the puzzle posts a matching one under its name
    // where it makes the change.
    post(getName(), done ? ObjectEvent::ElementDone : ObjectEvent::ElementUndone);
    setLook(done ? 2 : 0);
}

bool PuzzleCollectorElement::setParam(const std::string& name, const std::string& value)
{
    Serializable::setParam(name, value);
    return true;
}

bool PuzzleCollectorElement::update(int dt)
{
    // The count is compared with resetTime_ by the puzzle, which calls this only for finished
    // targets and only while meanDelay_ is above 0.
    if (isDone_)
        doneTime_ = saturatingAdd(doneTime_, dt);
    return Serializable::update(dt);
}

bool PuzzleCollectorElement::draw(const SDL_Rect* clip)
{
    for (Blitable* picture : drawableList_)
        if (picture != nullptr)
            picture->draw(clip);
    return Serializable::draw(clip);
}

void PuzzleCollectorElement::sleep()
{
    sleepAll(drawableList_);
    Serializable::sleep();
}

void PuzzleCollectorElement::wakeUp()
{
    wakeAll(drawableList_);
    Serializable::wakeUp();
}

bool PuzzleCollectorElement::isHit(double x, double y) const
{
    // A target without pictures can never be hit.
    return std::any_of(drawableList_.begin(), drawableList_.end(),
                       [x, y](const Blitable* picture) { return hits(picture, x, y); });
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

void PuzzleCollector::putOnDrawList(Blitable* picture)
{
    // Appending puts the picture above those already listed, since draw() walks the list from
    // front to back.
    if (picture != nullptr)
        drawList_.push_back(picture);
}

void PuzzleCollector::takeOffDrawList(Blitable* picture)
{
    // The list holds Serializable pointers, so the picture is converted to that base before the
    // addresses are compared.
    if (picture != nullptr)
        std::erase(drawList_, static_cast<Serializable*>(picture));
}

Blitable* PuzzleCollector::frameAt(const std::vector<Blitable*>& frames, std::int32_t index)
{
    // The index may come from a snapshot, so a negative or too large one gives null, which both
    // draw list helpers pass over.
    if (index < 0 || static_cast<std::size_t>(index) >= frames.size())
        return nullptr;
    return frames[static_cast<std::size_t>(index)];
}

bool PuzzleCollector::advanceFrame(const std::vector<Blitable*>& frames, std::int32_t tpf, std::int32_t& index,
                                   std::int32_t& time, int dt)
{
    // With three frames, index 2 is the last and returns false. An empty list also ends here, as
    // does a negative index.
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= frames.size())
        return false;
    time = saturatingAdd(time, dt);
    if (time >= tpf) {
        // Time left over is dropped and one call moves on by one frame at most: with 40 ms per
        // frame, a step of 100 ms shows just the next frame.
        time = 0;
        // The old frame must come off before the index moves on, because the index is what finds
        // it.
        takeOffDrawList(frameAt(frames, index));
        ++index;
        putOnDrawList(frameAt(frames, index));
    }
    return true;
}

PuzzleCollectorElement* PuzzleCollector::targetAt(int x, int y) const
{
    PuzzleCollectorElement* target = nullptr;
    // The walk does not stop at the first hit. Later targets are drawn over earlier ones, so the
    // last match is the one seen on top.
    for (PuzzleCollectorElement* element : elementList_)
        if (element != nullptr && !element->isDone() && element->isHit(x, y))
            target = element;
    return target;
}

void PuzzleCollector::lookOfEmptyTargets(int level)
{
    for (PuzzleCollectorElement* element : elementList_)
        if (element != nullptr && !element->isDone())
            element->setLook(level);
}

void PuzzleCollector::giveItemTo(PuzzleCollectorElement& target)
{
    for (PuzzleCollectorElement* element : elementList_) {
        if (element == nullptr || element->isDone())
            continue;
        // The other empty targets may still show the faint hint from onMouseMove(), which ends
        // once the item is given.
        if (element != &target) {
            element->setLook(0);
            continue;
        }
        // The delay is drawn anew for each filling. A mean of 10 s with a variation of 2 s gives
        // between 8000 and 12000 ms.
        element->setResetTime(randomInt(milliseconds(meanDelay_ - varDelay_), milliseconds(meanDelay_ + varDelay_)));
        element->setDone(true);
        post(getName(), ObjectEvent::ElementDone);
        // The chain starts over at the tool, whose resting picture went back on the draw list when
        // the tool was used on the source.
        status_ = EMPTY_HANDED;
        takeOffDrawList(item_);
    }
}

void PuzzleCollector::finish()
{
    // The events go out only on the first call, so solving or skipping a puzzle that is already
    // done does not report it twice.
    if (!isDone_) {
        post(getName(), ObjectEvent::ElementDone);
        post(getName(), ObjectEvent::Done);
    }
    isDone_ = true;
}

bool PuzzleCollector::setParam(const std::string& name, const std::string& value)
{
    if (name == "meanDelay")
        readSeconds(value, meanDelay_);
    else if (name == "varDelay")
        readSeconds(value, varDelay_);
    // The names handled above are passed on as well, and the base's result is ignored.
    Serializable::setParam(name, value);
    return true;
}

bool PuzzleCollector::update(int dt)
{
    // Once done, nothing animates and no target falls back any more, so the finished picture
    // stays.
    if (isDone_)
        return Serializable::update(dt);
    if (status_ == TOOL_CARRIED) {
        // The result is ignored: the tool simply stays on its last frame while it is carried.
        advanceFrame(instrumentFrames_, instrumentTPF_, instrumentIndex_, instrumentTime_, dt);
    } else if (status_ == SOURCE_ANIMATING
               && !advanceFrame(sourceZoneFrames_, sourceZoneTPF_, sourceZoneIndex_, sourceZoneTime_, dt)) {
        // Reached on the update after the last frame came up, since advanceFrame() returns false
        // as soon as it is called on that frame. The item then takes its place and can be clicked.
        takeOffDrawList(frameAt(sourceZoneFrames_, sourceZoneIndex_));
        putOnDrawList(srcItem_);
        status_ = ITEM_READY;
    }
    // With a mean delay of 0 or less the targets are not updated here at all, so they stay
    // finished for good.
    if (meanDelay_ > 0.0f)
        for (PuzzleCollectorElement* element : elementList_) {
            if (element == nullptr || !element->isDone())
                continue;
            element->update(dt);
            // A target with a delay of 8000 ms falls back on the first update that brings its
            // count to 8000 or more.
            if (element->getResetTime() <= element->getDoneTime()) {
                // This also sets the count back to 0 and posts the target's own event, ahead of
                // the puzzle's.
                element->setDone(false);
                post(getName(), ObjectEvent::ElementUndone);
            }
        }
    // Runs after the fallbacks, so a target that expires in this very update still prevents
    // completion. Null entries count as finished.
    if (std::all_of(elementList_.begin(), elementList_.end(),
                    [](const PuzzleCollectorElement* element) { return element == nullptr || element->isDone(); })) {
        isDone_ = true;
        // Only Done is posted, because giveItemTo() already reported the filling of the last
        // target under the puzzle's name.
        post(getName(), ObjectEvent::Done);
    }
    return Serializable::update(dt);
}

bool PuzzleCollector::draw(const SDL_Rect* clip)
{
    // Hides the targets and the listed pictures too, whatever their own visibility.
    if (!isVisible())
        return false;
    for (PuzzleCollectorElement* element : elementList_)
        if (element != nullptr)
            element->draw(clip);
    // A picture's draw may not change the list, but a copy costs little and keeps the walk safe.
    for (Serializable* picture : std::vector<Serializable*>(drawList_))
        if (picture != nullptr)
            picture->draw(nullptr);
    return Serializable::draw(clip);
}

bool PuzzleCollector::onMouseMove(int x, int y)
{
    if (!isDone_ && status_ == TOOL_CARRIED) {
        // Frames and offsets are paired by index; the smaller count keeps both reads within their
        // lists even if they differ.
        const std::size_t count = std::min(instrumentFrames_.size(), instrumentDifference_.size());
        for (std::size_t i = 0; i < count; ++i)
            if (Blitable* frame = instrumentFrames_[i]) {
                // All frames are moved, not just the one shown, so the tool does not jump when the
                // animation changes frames.
                Vector5d at = frame->getPosition();
                // With the cursor at 300 and an offset of 20 the frame is placed at 280. The
                // remaining parts of the position are kept.
                at.x_ = x - instrumentDifference_[i].x_;
                at.y_ = y - instrumentDifference_[i].y_;
                frame->setPlacement(at);
            }
    } else if (!isDone_ && status_ == ITEM_CARRIED) {
        if (item_ != nullptr) {
            Vector5d at = item_->getPosition();
            at.x_ = x;
            at.y_ = y;
            item_->setPlacement(at);
        }
        const bool overTarget = std::any_of(elementList_.begin(), elementList_.end(), [x, y](const auto* element) {
            return element != nullptr && !element->isDone() && element->isHit(x, y);
        });
        // Being over any one empty target brings up the hint on all of them, and leaving them
        // takes it away again.
        lookOfEmptyTargets(overTarget ? 1 : 0);
    }
    return Serializable::onMouseMove(x, y);
}

bool PuzzleCollector::onLDown(int x, int y)
{
    if (!isEnabled())
        return false;
    if (isDone_)
        return Serializable::onLDown(x, y);
    switch (status_) {
    case EMPTY_HANDED:
        // Without tool frames there would be nothing to show in the hand, so the click passes to
        // the base and the chain does not start.
        if (hits(instrumentZone_, x, y) && !instrumentFrames_.empty()) {
            instrumentIndex_ = 0;
            instrumentTime_ = 0;
            putOnDrawList(frameAt(instrumentFrames_, instrumentIndex_));
            // The resting tool disappears while it is carried; using it on the source or a right
            // click brings it back.
            takeOffDrawList(instrumentZone_);
            status_ = TOOL_CARRIED;
            return true;
        }
        return Serializable::onLDown(x, y);
    case TOOL_CARRIED:
        if (!sourceZoneFrames_.empty() && hits(sourceZone_, x, y)) {
            putOnDrawList(instrumentZone_);
            // Uses the tool's current frame index, which is set back to 0 only when the tool is
            // next taken or is put back.
            takeOffDrawList(frameAt(instrumentFrames_, instrumentIndex_));
            sourceZoneIndex_ = 0;
            sourceZoneTime_ = 0;
            putOnDrawList(sourceZoneFrames_.front());
            status_ = SOURCE_ANIMATING;
        }
        // While the tool is carried a click beside the source is used up as well, so it does not
        // reach the base.
        return true;
    // Clicks are swallowed until update() has played the animation through and moved on to the
    // item.
    case SOURCE_ANIMATING:
        return true;
    case ITEM_READY:
        if (hits(srcItem_, x, y)) {
            takeOffDrawList(srcItem_);
            putOnDrawList(item_);
            status_ = ITEM_CARRIED;
            return true;
        }
        return Serializable::onLDown(x, y);
    case ITEM_CARRIED:
        // A miss leaves the item in hand and only clears the hint, so the player can try again.
        if (PuzzleCollectorElement* target = targetAt(x, y))
            giveItemTo(*target);
        else
            lookOfEmptyTargets(0);
        return true;
    }
    // A step no version of the chain has (damaged data) takes the click as in state 0.
    return Serializable::onLDown(x, y);
}

bool PuzzleCollector::onRDown(int x, int y)
{
    if (status_ == TOOL_CARRIED && instrumentZone_ != nullptr) {
        putOnDrawList(instrumentZone_);
        takeOffDrawList(frameAt(instrumentFrames_, instrumentIndex_));
        // Reset only after the frame shown has been taken off, since that call looks it up by this
        // index.
        instrumentIndex_ = 0;
        instrumentTime_ = 0;
        status_ = EMPTY_HANDED;
    } else if (status_ == ITEM_CARRIED && item_ != nullptr) {
        // The item returns to its place by the source, so it can be picked up again without
        // repeating the tool and the animation.
        takeOffDrawList(item_);
        putOnDrawList(srcItem_);
        status_ = ITEM_READY;
    }
    return Serializable::onRDown(x, y);
}

bool PuzzleCollector::isHintable(int level) const
{
    return level == PUZZLE_HINT_LEVEL && isVisible() && isSensitive() && isEnabled();
}

void PuzzleCollector::sleep()
{
    sleepAll(elementList_);
    sleepAll(instrumentFrames_);
    sleepAll(sourceZoneFrames_);
    // The draw list is not walked here, because the pictures put on it come from these same fields
    // and frame lists.
    for (Blitable* picture : {sourceZone_, instrumentZone_, srcItem_, item_})
        if (picture != nullptr)
            picture->sleep();
    Clickable::sleep();
}

void PuzzleCollector::wakeUp()
{
    wakeAll(elementList_);
    wakeAll(instrumentFrames_);
    wakeAll(sourceZoneFrames_);
    for (Blitable* picture : {sourceZone_, instrumentZone_, srcItem_, item_})
        if (picture != nullptr)
            picture->wakeUp();
    Clickable::wakeUp();
}

bool PuzzleCollector::skip()
{
    for (PuzzleCollectorElement* element : elementList_)
        if (element != nullptr && !element->isDone())
            post(element->getName(), ObjectEvent::Done);
    finish();
    return true;
}

bool PuzzleCollector::solve()
{
    // setDone() gives each empty target its finished look and posts its event before those of the
    // puzzle.
    for (PuzzleCollectorElement* element : elementList_)
        if (element != nullptr && !element->isDone())
            element->setDone(true);
    // Marking the puzzle done also stops the fallback in update(), so no reset time has to be set
    // for the targets filled here.
    finish();
    return true;
}

template <class Archive>
void PuzzleCollectorElement::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    serializeOwners(ar, "drawableList_", drawableList_);
    // The elapsed time and the chosen delay are both stored, so a restored target goes on with its
    // countdown where it stood.
    ar& make_nvp("doneTime_", doneTime_);
    ar& make_nvp("resetTime_", resetTime_);
    ar& make_nvp("isDone_", isDone_);
}

template <class Archive>
void PuzzleCollector::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Clickable", boost::serialization::base_object<Clickable>(*this));
    serializeOwners(ar, "elementList_", elementList_);
    serializeOwners(ar, "sourceZone_", sourceZone_);
    serializeOwners(ar, "instrumentZone_", instrumentZone_);
    serializeOwners(ar, "srcItem_", srcItem_);
    serializeOwners(ar, "item_", item_);
    serializeOwners(ar, "instrumentFrames_", instrumentFrames_);
    ar& make_nvp("instrumentDifference_", instrumentDifference_);
    if constexpr (Archive::is_loading::value) {
        // Checked as soon as both lists are there, before the rest is read, since onMouseMove()
        // pairs them by index.
        if (instrumentDifference_.size() != instrumentFrames_.size())
            throw PuzzleDataError("PuzzleCollector '" + name_ + "': " +
                                  std::to_string(instrumentFrames_.size()) + " tool frames but " +
                                  std::to_string(instrumentDifference_.size()) + " frame offsets");
    }
    ar& make_nvp("instrumentTPF_", instrumentTPF_);
    ar& make_nvp("instrumentIndex_", instrumentIndex_);
    ar& make_nvp("instrumentTime_", instrumentTime_);
    serializeOwners(ar, "sourceZoneFrames_", sourceZoneFrames_);
    ar& make_nvp("sourceZoneTPF_", sourceZoneTPF_);
    ar& make_nvp("sourceZoneIndex_", sourceZoneIndex_);
    ar& make_nvp("sourceZoneTime_", sourceZoneTime_);
    // Comes after the fields that own the pictures, so the list only has to refer to objects
    // already stored. The order here must stay the same for saving and loading.
    serializeReferences(ar, "drawList_", drawList_);
    // Stored as a plain number that is not checked on loading; onLDown() handles a value outside
    // the chain after its switch.
    ar& make_nvp("status_", status_);
    ar& make_nvp("meanDelay_", meanDelay_);
    ar& make_nvp("varDelay_", varDelay_);
    ar& make_nvp("isDone_", isDone_);
}

} // namespace vantor

// Both serialize() templates are defined in this source file, so their instantiations have to be
// made here.
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleCollectorElement)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleCollector)
