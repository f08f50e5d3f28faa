/*
 * Runs a puzzle in which clicking two groups swaps the pictures they show, until each group shows
 * the one named as its result. A group tracks its shown child by index_, and a swap trades these
 * indices, not the pictures, so it looks right only where the groups hold matching pictures at the
 * same index. The first click remembers a group in selectedIndex_, the second one exchanges. An
 * exchange starts a timer that holds back clicks, and once it has run out update compares the
 * groups with their results and posts Done.
 */
#include "scene/puzzles/PuzzleShift.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/puzzles/PuzzleRange.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/PuzzleShift";
constexpr std::uint64_t EXIT_FATAL = 42;
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

} // namespace

PuzzleShiftGroup::PuzzleShiftGroup()
{
    setType(OT_PUZZLESHIFTGROUP);
}

PuzzleShiftGroup::~PuzzleShiftGroup() = default;

void PuzzleShiftGroup::setResultName(const std::string& name)
{
    if (name.empty()) {
        VLOG(0x500, FILE_CONST, "vantor::PuzzleShiftGroup::setResultName")
            << "'" << owner_ << "->" << getName() << "' not specified result." << logEnd;
        platform::exitProcess(EXIT_FATAL);
    }
    resultName_ = name;
}

void PuzzleShiftGroup::fadeOutChild(std::int32_t index, int ms)
{
    const auto count = static_cast<std::int32_t>(objects_.size());
    // Any index outside the children, such as the -1 that setIndex passes, stands for the picture
    // now shown. index_ itself may lie outside too, hence the second test.
    if (index < 0 || index >= count)
        index = index_;
    if (index >= 0 && index < count && objects_[static_cast<std::size_t>(index)] != nullptr)
        objects_[static_cast<std::size_t>(index)]->fadeOut(ms);
}

void PuzzleShiftGroup::setIndex(std::int32_t index, int ms)
{
    // Without this test, exchanging two groups that show the same index would fade the same
    // picture out and in again.
    if (index == index_)
        return;
    fadeOutChild(-1, ms);
    if (index >= 0 && index < static_cast<std::int32_t>(objects_.size())) {
        if (Serializable* picture = objects_[static_cast<std::size_t>(index)])
            picture->fadeIn(ms);
        index_ = index;
    }
}

bool PuzzleShiftGroup::isResultShown() const
{
    if (index_ < 0 || index_ >= static_cast<std::int32_t>(objects_.size()))
        return false;
    // Goes by index_ alone, so the result counts as shown as soon as setIndex has run, even while
    // the picture is still fading in.
    const Serializable* picture = objects_[static_cast<std::size_t>(index_)];
    return picture != nullptr && picture->getName() == resultName_;
}

bool PuzzleShiftGroup::showResult(int ms)
{
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] != nullptr && objects_[i]->getName() == resultName_) {
            setIndex(static_cast<std::int32_t>(i), ms);
            break;
        }
    return true;
}

PuzzleShift::PuzzleShift() = default;

PuzzleShift::~PuzzleShift() = default;

std::vector<std::pair<std::int32_t, PuzzleShiftGroup*>> PuzzleShift::groups() const
{
    // The number in each pair is the place in objects_, not among the groups: with the children
    // picture, group, group, the groups get 1 and 2. selectedIndex_ and groupAt count the same
    // way.
    std::vector<std::pair<std::int32_t, PuzzleShiftGroup*>> found;
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] != nullptr && objects_[i]->getType() == PuzzleShiftGroup::OT_PUZZLESHIFTGROUP)
            if (auto* group = dynamic_cast<PuzzleShiftGroup*>(objects_[i]))
                found.emplace_back(static_cast<std::int32_t>(i), group);
    return found;
}

PuzzleShiftGroup* PuzzleShift::groupAt(std::int32_t index) const
{
    if (index < 0 || index >= static_cast<std::int32_t>(objects_.size()))
        return nullptr;
    return dynamic_cast<PuzzleShiftGroup*>(objects_[static_cast<std::size_t>(index)]);
}

void PuzzleShift::post(const std::string& source, ObjectEvent type) const
{
    ObjectManager::postEvent(Event(source, type, 0, "", "", ""));
}

void PuzzleShift::exchangeGroups(std::int32_t i, std::int32_t j)
{
    PuzzleShiftGroup* first = groupAt(i);
    PuzzleShiftGroup* second = groupAt(j);
    if (first == nullptr || second == nullptr)
        return;
    // Both indices are read before either is set. With groups at 2 and 5, setting the first to 5
    // and only then reading it for the second would leave both at 5.
    const std::int32_t a = first->getIndex();
    const std::int32_t b = second->getIndex();
    first->setIndex(b, changeTime_);
    second->setIndex(a, changeTime_);
    setBlockTimer(changeTime_);
}

bool PuzzleShift::setParam(const std::string& name, const std::string& value)
{
    if (name == "changeTime") {
        const int ms = parseInt(value, 0);
        changeTime_ = std::clamp(ms, 0, MOST_CHANGE_TIME);
        if (ms != changeTime_)
            VLOG(CODE_WARNING, FILE_CONST, "vantor::PuzzleShift::setParam")
                << "WARNING: \"" << getName() << "\": \"changeTime\" of " << ms << " ms is outside 0 to "
                << MOST_CHANGE_TIME << "; " << changeTime_ << " is used" << logEnd;
    }
    return CompositeObject::setParam(name, value);
}

Serializable* PuzzleShift::getObjectAt(int x, int y)
{
    return CompositeObject::getObjectAt(x, y) != nullptr ? this : nullptr;
}

bool PuzzleShift::onLDown(int x, int y)
{
    if (!isSensitive() || isDone_ || blockTimer_ >= 1)
        return true;
    // Overlapping groups each take the click, in child order.
    for (const auto& [index, group] : groups()) {
        if (!group->isInside(x, y))
            continue;
        if (isChangingNow_) {
            // A selectedIndex_ that names no group gives an empty source name, and exchangeGroups
            // then changes nothing, but the selection is still cleared.
            PuzzleShiftGroup* selected = groupAt(selectedIndex_);
            const std::string selectedName = selected != nullptr ? selected->getName() : std::string();
            if (index == selectedIndex_) {
                post(selectedName, ObjectEvent::GroupUnchecked);
            } else {
                post(selectedName, ObjectEvent::GroupsExchanged);
                post(group->getName(), ObjectEvent::GroupsExchanged);
                exchangeGroups(index, selectedIndex_);
            }
            selectedIndex_ = -1;
        } else {
            post(group->getName(), ObjectEvent::LDownClosed);
            selectedIndex_ = index;
        }
        // The flag flips for each group hit, so one click on two overlapping groups, with nothing
        // selected before, picks the first and exchanges it with the second.
        isChangingNow_ = !isChangingNow_;
    }
    return true;
}

bool PuzzleShift::update(int dt)
{
    // A timer of 300 with a dt of 16 stands at -4 after 19 updates. The groups are compared in the
    // update after that, so Done waits until the fades of an exchange have had their time.
    if (blockTimer_ > 0) {
        blockTimer_ -= dt;
    } else if (!isDone_) {
        const auto all = groups();
        if (std::all_of(all.begin(), all.end(), [](const auto& entry) { return entry.second->isResultShown(); })) {
            isDone_ = true;
            post(getName(), ObjectEvent::Done);
        }
    }
    return CompositeObject::update(dt);
}

bool PuzzleShift::reset()
{
    const auto all = groups();
    if (all.empty())
        return true;
    // The smallest group sets how many indices are dealt, so that each one exists in every group:
    // with 4, 3 and 5 pictures only 0 to 2 are used.
    int pictures = std::numeric_limits<int>::max();
    for (const auto& entry : all)
        pictures = std::min(pictures, entry.second->countObjects(CompositeObject::OT_ANY));
    // The order must not be empty, since the dealing below takes a remainder by its size.
    if (pictures < 1) {
        LogRecord(std::string(), 1, FILE_CONST, "vantor::PuzzleShift::reset", 0)
            << "ERROR: shift puzzle " << getName() << " has a group without pictures; the groups are not shuffled"
            << logEnd;
        return true;
    }
    std::vector<std::int32_t> order(static_cast<std::size_t>(pictures));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::int32_t>(i);
    // The standard shuffle, its swaps driven by the C library's generator.
    for (std::size_t i = 1; i < order.size(); ++i)
        std::swap(order[i], order[static_cast<std::size_t>(std::rand()) % (i + 1)]);
    // More groups than pictures cannot all differ: the extra ones start over the order.
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k].second->setIndex(order[k % order.size()], 0);
    return true;
}

bool PuzzleShift::skip()
{
    // Skipping only ends the puzzle: the groups keep the pictures they show.
    if (isVisible() && isSensitive() && !isDone_) {
        isDone_ = true;
        post(getName(), ObjectEvent::Done);
    }
    return true;
}

bool PuzzleShift::solve()
{
    // Leaves isDone_ alone: the groups are sent to their results, and update finds them there and
    // posts Done.
    if (isVisible() && isSensitive() && !isDone_)
        for (const auto& entry : groups())
            if (!entry.second->isResultShown())
                entry.second->showResult(changeTime_);
    return true;
}

bool PuzzleShift::isHintable(int level) const
{
    return level == PUZZLE_HINT_LEVEL && isHintShown() && isVisible() && isSensitive() && isEnabled();
}

template <class Archive>
void PuzzleShiftGroup::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("index_", index_);
    ar& make_nvp("resultName_", resultName_);
}

template <class Archive>
void PuzzleShift::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("isChangingNow_", isChangingNow_);
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("selectedIndex_", selectedIndex_);
    ar& make_nvp("changeTime_", changeTime_);
    ar& make_nvp("blockTimer_", blockTimer_);
    // A stored time does not pass through the clamp in setParam, so one out of range is refused
    // here instead of being adjusted.
    if constexpr (Archive::is_loading::value)
        puzzle_range::checkCount(changeTime_, 0, MOST_CHANGE_TIME, "ms", "\"" + getName() + "\": changeTime_");
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleShiftGroup)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleShift)
