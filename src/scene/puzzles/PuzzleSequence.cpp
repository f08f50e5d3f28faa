/*
 * Runs a puzzle whose steps have to be clicked in the order of their numbers, and reports its
 * progress through posted events. A click goes to the first step with a zone under the pointer,
 * and that step's number is compared with currentElement_: a match marks the step and moves the
 * count on, anything else sends the count back to 1 and clears the marks. Once all steps are
 * marked, isDone_ ends the play. Resetting deals new numbers, while skipping and solving mark
 * whatever is left.
 */
#include "scene/puzzles/PuzzleSequence.h"

#include <algorithm>

#include "scene/base/MathHelpers.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/puzzles/PuzzleRange.h"

namespace vantor {

PuzzleSequence::PuzzleSequence() = default;

PuzzleSequence::~PuzzleSequence() = default;

namespace {


void post(const std::string& source, ObjectEvent type, std::int32_t modifier = 0)
{
    ObjectManager::postEvent(Event(source, type, modifier, "", "", ""));
}

} // namespace

void PuzzleSequence::uncheckAll()
{
    // Only steps that were marked post StepFellBack, so a wrong click at the very start reports no
    // step falling back.
    for (zoneElement& step : elements_)
        if (step.checked_) {
            step.checked_ = false;
            post(step.name_, ObjectEvent::StepFellBack);
        }
}

bool PuzzleSequence::allChecked() const
{
    return std::all_of(elements_.begin(), elements_.end(), [](const zoneElement& step) { return step.checked_; });
}

Serializable* PuzzleSequence::getObjectAt(int x, int y)
{
    return isInside(x, y) ? this : nullptr;
}

bool PuzzleSequence::onLDown(int x, int y)
{
    if (!isSensitive() || isDone_)
        return CompositeObject::onLDown(x, y);
    zoneElement* clicked = nullptr;
    // Where zones overlap, the step stored first takes the click, whatever its number. The outer
    // loop needs its own break, because the inner one leaves only the zones of one step.
    for (zoneElement& step : elements_) {
        for (const Blitable* zone : step.zones_)
            if (zone != nullptr && zone->isInside(x, y)) {
                clicked = &step;
                break;
            }
        if (clicked != nullptr)
            break;
    }
    if (clicked == nullptr)
        return CompositeObject::onLDown(x, y);

    // With step 3 due, a click on step 3 makes 4 the due number. A click on step 1 makes 1 due
    // again but does not count as that first step, which has to be clicked once more.
    if (clicked->num_ == currentElement_) {
        clicked->checked_ = true;
        post(clicked->name_, ObjectEvent::LDownClosed);
        // The puzzle's own event carries the number just clicked, so it has to be posted before
        // the increment.
        post(getName(), ObjectEvent::LDownClosed, currentElement_);
        ++currentElement_;
    } else {
        currentElement_ = 1;
        post(getName(), ObjectEvent::WrongCode);
        uncheckAll();
    }
    if (allChecked()) {
        isDone_ = true;
        post(getName(), ObjectEvent::Done);
    }
    return true;
}

bool PuzzleSequence::onMouseOver()
{
    if (isEnabled() && isVisible()) {
        const int x = Cursor::getMouseX();
        const int y = Cursor::getMouseY();
        for (const zoneElement& step : elements_)
            for (const Blitable* zone : step.zones_)
                if (zone != nullptr && zone->isInside(x, y) && !step.cursor_.empty())
                    Cursor::setAnimation(step.cursor_);
    }
    return CompositeObject::onMouseOver();
}

bool PuzzleSequence::onMouseOut()
{
    if (isEnabled() && isVisible())
        Cursor::setAnimation("");
    return CompositeObject::onMouseOut();
}

bool PuzzleSequence::reset()
{
    currentElement_ = 1;
    uncheckAll();
    const auto steps = static_cast<std::int32_t>(elements_.size());
    std::vector<std::int32_t> pool;
    for (std::int32_t n = 1; n <= steps; ++n)
        pool.push_back(n);
    // Fixed numbers leave the pool before any is dealt, so no other step can draw them: with four
    // steps and one fixed on 3, the other three share 1, 2 and 4.
    for (const zoneElement& step : elements_)
        if (step.fixedNum_ && step.num_ >= 1)
            pool.erase(std::remove(pool.begin(), pool.end(), step.num_), pool.end());
    for (zoneElement& step : elements_) {
        // A fixed number beyond the number of steps is not kept: with four steps, one fixed on 9
        // is dealt from the pool like the rest.
        if (step.fixedNum_ && step.num_ >= 1 && step.num_ <= steps)
            continue;
        // Two steps fixed on one number leave the pool short: the rest keep theirs.
        if (pool.empty())
            break;
        const auto at = static_cast<std::size_t>(randomInt(0, static_cast<int>(pool.size())));
        step.num_ = pool[at];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return true;
}

bool PuzzleSequence::skip()
{
    if (isDone_)
        return false;
    isDone_ = true;
    for (zoneElement& step : elements_)
        if (!step.checked_) {
            step.checked_ = true;
            post(step.name_, ObjectEvent::LDownClosed);
        }
    post(getName(), ObjectEvent::Done);
    return true;
}

bool PuzzleSequence::solve()
{
    return skip();
}

bool PuzzleSequence::draw(const SDL_Rect* /*clip*/)
{
    return true;
}

bool PuzzleSequence::isHintable(int level) const
{
    return level == PUZZLE_HINT_LEVEL && isHintShown() && isVisible() && isSensitive() && isEnabled();
}

template <class Archive>
void PuzzleSequence::zoneElement::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("name_", name_);
    ar& make_nvp("cursor_", cursor_);
    serializeReferences(ar, "zones_", zones_);
    ar& make_nvp("checked_", checked_);
    ar& make_nvp("fixedNum_", fixedNum_);
    ar& make_nvp("num_", num_);
}

template <class Archive>
void PuzzleSequence::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("elements_", elements_);
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("currentElement_", currentElement_);
    if constexpr (Archive::is_loading::value) {
        // The base class has been read by now, so the error text can name the puzzle. With four
        // steps currentElement_ may be 1 to 5.
        const std::string what = "\"" + getName() + "\": ";
        const auto steps = static_cast<std::int64_t>(elements_.size());
        puzzle_range::checkMost(steps, MOST_STEPS, "steps", what + "elements_'s size");
        // Each step clicked in order moves it one on, from 1 to one past the last step.
        puzzle_range::checkCount(currentElement_, 1, steps + 1, "steps", what + "currentElement_");
    }
}

} // namespace vantor

// The serialize templates are defined in this .cpp, so they have to be instantiated here for other
// translation units to link to them.
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleSequence::zoneElement)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleSequence)
