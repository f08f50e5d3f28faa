/*
 * Runs a code lock of wheels, each showing one symbol of its list, which is solved when the wheels
 * show their result symbols. start and reset choose the symbols through randomize; clicks and
 * solve just change a wheel's changeCounter_, a signed queue of steps. updateState works the queue
 * off: startStep sends one symbol out and the next one in, and when both have arrived newIndex_
 * becomes currentIndex_. Once no wheel is turning and solvedWith accepts the shown symbols,
 * updateState sets isDone_ and posts Done.
 */
#include "scene/puzzles/LockCode.h"

#include <cstdlib>

#include "scene/base/Logger.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/puzzles/PuzzleRange.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

namespace {

constexpr const char* LOCK_CODE_FILE = "src/scene/puzzles/LockCode";

// A uniformly drawn symbol index, from the C library's generator.
std::int32_t randomSymbol(std::size_t symbols)
{
    // symbols must not be 0, as the remainder would divide by it; randomize leaves out empty
    // wheels before it draws.
    return static_cast<std::int32_t>(std::rand() % static_cast<int>(symbols));
}

// Sets the symbol off on a straight line from `from` to `to` at the wheel's speed.
void slide(Blitable& symbol, const Vector3d& from, const Vector3d& to, float speed)
{
    symbol.setSpeed(speed);
    symbol.setTrajectory(Movable::TRAJ_LINE);
    symbol.setEnd(to.x_, to.y_, to.rho_);
    symbol.setStart(from.x_, from.y_, from.rho_);
    symbol.setMoving(true);
}

} // namespace

LockCode::LockCode() = default;

LockCode::~LockCode()
{
    for (LockCodeGroup& group : groupList_)
        group.release();
    groupList_.clear();
}

void LockCode::postEvent(ObjectEvent type) const
{
    ObjectManager::postEvent(Event(getName(), type, 0, "", "", ""));
}

bool LockCode::isPlayable(const LockCodeGroup& group)
{
    if (!group.symbolList_.empty())
        return true;
    // randomize comes here at each start and reset; the flag keeps the message from being logged
    // again.
    if (!emptyWheelLogged_) {
        emptyWheelLogged_ = true;
        LogRecord(std::string(), 1, LOCK_CODE_FILE, "vantor::LockCode::randomize", 0)
            << "ERROR: code lock " << getName() << " has a wheel without symbols; the wheel is left out" << logEnd;
    }
    return false;
}

void LockCode::randomize()
{
    for (LockCodeGroup& group : groupList_) {
        if (!isPlayable(group))
            continue;
        const std::size_t symbols = group.symbolList_.size();
        // An index of -1 stands for a symbol not chosen yet, so even a fixed wheel gets one drawn
        // the first time and keeps it afterwards.
        if (group.currentIndex_ == -1 || !group.isFixedCurrenttIndex_)
            group.currentIndex_ = randomSymbol(symbols);
        if (group.resultIndex_ == -1 || !group.isFixedResultIndex_) {
            // Draws again until the result differs from the shown symbol, so that the wheel does
            // not begin solved. A single symbol can't differ from itself, and without the test for
            // 1 the loop would not end.
            do
                group.resultIndex_ = randomSymbol(symbols);
            while (group.resultIndex_ == group.currentIndex_ && symbols != 1);
        }
        if (Blitable* shown = group.symbolList_[static_cast<std::size_t>(group.currentIndex_)])
            shown->setPosition(group.position_.x_, group.position_.y_, group.position_.rho_);
        group.isChanging_ = false;
        group.changeCounter_ = 0;
        group.newIndex_ = -1;
    }
}

std::int32_t LockCode::stepFrom(const LockCodeGroup& group, std::int32_t from, bool next)
{
    const auto last = static_cast<std::int32_t>(group.symbolList_.size()) - 1;
    // A wheel that shows no symbol yet (never started) steps to the first or the last.
    if (next)
        return from >= last ? 0 : from + 1;
    return from <= 0 ? last : from - 1;
}

std::int32_t LockCode::restingSymbol(const LockCodeGroup& group)
{
    std::int32_t at = group.isChanging_ ? group.newIndex_ : group.currentIndex_;
    std::int32_t queued = group.changeCounter_;
    const auto symbols = static_cast<std::int32_t>(group.symbolList_.size());
    if (symbols == 0)
        return at;
    // Step by step as the wheel will go; on a symbol of the wheel, a whole round of steps
    // comes back to it, so only what is left over a round is gone through.
    while (queued != 0) {
        if (at >= 0 && at < symbols) {
            // With 5 symbols, at = 3 and 12 steps queued, 2 are left over: 4, then 0. The
            // remainder keeps its sign, so -7 leaves 2 steps back.
            queued %= symbols;
            if (queued == 0)
                break;
        }
        const bool next = queued > 0;
        at = stepFrom(group, at, next);
        queued += next ? -1 : 1;
    }
    return at;
}

void LockCode::startStep(LockCodeGroup& group)
{
    const auto last = static_cast<std::int32_t>(group.symbolList_.size()) - 1;
    const bool next = group.changeCounter_ > 0;
    group.isChanging_ = true;
    group.newIndex_ = stepFrom(group, group.currentIndex_, next);

    // The symbol going out leaves by the far point of the step's direction; the one coming
    // in enters by the other. With a single symbol both are the same picture, and its
    // set-up as the incoming one wins.
    const Vector3d& exit = next ? group.endPosition_ : group.startPosition_;
    const Vector3d& entry = next ? group.startPosition_ : group.endPosition_;
    if (group.currentIndex_ >= 0 && group.currentIndex_ <= last)
        if (Blitable* outgoing = group.symbolList_[static_cast<std::size_t>(group.currentIndex_)])
            slide(*outgoing, group.position_, exit, group.moveSpeed_);
    // Back from past the last symbol the wheel steps onto no symbol yet.
    if (group.newIndex_ >= 0 && group.newIndex_ <= last)
        if (Blitable* incoming = group.symbolList_[static_cast<std::size_t>(group.newIndex_)]) {
            incoming->setPosition(entry.x_, entry.y_, entry.rho_);
            slide(*incoming, entry, group.position_, group.moveSpeed_);
        }
    // The step leaves the queue as it starts, not as it ends, so restingSymbol and solve count a
    // turning wheel from newIndex_.
    group.changeCounter_ += next ? -1 : 1;
    postEvent(ObjectEvent::LDownClosed);
}

bool LockCode::isSolved() const
{
    // A turning wheel still holds its old currentIndex_, so the lock can't be judged until all
    // wheels rest.
    for (const LockCodeGroup& group : groupList_)
        if (group.isChanging_)
            return false;
    return solvedWith([](const LockCodeGroup& group) { return group.currentIndex_; });
}

// The function passed as shows picks the index to judge: the current one for isSolved, the one
// after all queued steps for isHintable. An unnamed wheel has to show its own result. Wheels
// sharing a groupName_ may swap: each shown symbol must be the result of some wheel in the group
// and be shown by one wheel alone. With results 2 and 4, showing 4 and 2 passes, while 2 and 2
// fails because showingSame is 2.
bool LockCode::solvedWith(std::int32_t (*shows)(const LockCodeGroup&)) const
{
    for (const LockCodeGroup& u : groupList_) {
        if (u.groupName_.empty()) {
            if (shows(u) != u.resultIndex_)
                return false;
            continue;
        }
        int showingSame = 0;
        bool matched = false;
        for (const LockCodeGroup& v : groupList_) {
            if (v.groupName_ != u.groupName_)
                continue;
            if (shows(v) == shows(u))
                ++showingSame;
            if (v.resultIndex_ == shows(u))
                matched = true;
        }
        if (!matched || showingSame != 1)
            return false;
    }
    return true;
}

bool LockCode::updateState()
{
    if (!isEnabled())
        return false;
    for (LockCodeGroup& group : groupList_) {
        if (group.symbolList_.empty())
            continue;
        if (group.isChanging_) {
            // Stays true if neither symbol has way left to go. updateMotion stands left of the &&
            // so that the second symbol moves on even when the first is unfinished.
            bool finished = true;
            for (std::int32_t index : {group.currentIndex_, group.newIndex_}) {
                if (index < 0 || static_cast<std::size_t>(index) >= group.symbolList_.size())
                    continue;
                Blitable* symbol = group.symbolList_[static_cast<std::size_t>(index)];
                if (symbol != nullptr && symbol->isMoving())
                    finished = symbol->updateMotion() && finished;
            }
            if (finished) {
                group.isChanging_ = false;
                group.currentIndex_ = group.newIndex_;
            }
        }
        // A wheel that ends a step with more queued starts the next in the same pass. isSolved
        // below then finds it turning, so a solution it merely passes through does not count.
        if (!group.isChanging_ && group.changeCounter_ != 0)
            startStep(group);
    }
    if (!isDone_ && isSolved()) {
        // Set along with the event, so that later updates do not post Done again while the wheels
        // stay solved.
        isDone_ = true;
        postEvent(ObjectEvent::Done);
    }
    return Blitable::updateState();
}

bool LockCode::setParam(const std::string& name, const std::string& value)
{
    return DynamicObject::setParam(name, value);
}

bool LockCode::isInside(int x, int y) const
{
    if (!isSensitive())
        return false;
    bool inside = false;
    for (const LockCodeGroup& group : groupList_)
        for (const Blitable* button : {group.nextButton_, group.prevButton_})
            if (button != nullptr && button->isInside(x, y))
                inside = true;
    return inside;
}

bool LockCode::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    for (LockCodeGroup& group : groupList_) {
        if (group.symbolList_.empty())
            continue;
        RendererBase& renderer = getRenderer();
        // The mask is drawn and flushed between beginMask and applyMask, ahead of the symbols;
        // endMask below hangs on the same condition, so the calls stay paired.
        if (group.mask_ != nullptr) {
            renderer.beginMask();
            group.mask_->drawClipped(clip);
            renderer.flushQuads();
            renderer.applyMask();
        }
        const auto symbols = static_cast<std::int32_t>(group.symbolList_.size());
        if (group.currentIndex_ >= 0 && group.currentIndex_ < symbols)
            if (Blitable* shown = group.symbolList_[static_cast<std::size_t>(group.currentIndex_)])
                shown->draw(clip);
        // While the wheel turns both symbols are drawn, the incoming one over the outgoing one.
        if (group.isChanging_ && group.newIndex_ >= 0 && group.newIndex_ < symbols)
            if (Blitable* incoming = group.symbolList_[static_cast<std::size_t>(group.newIndex_)])
                incoming->draw(clip);
        if (group.mask_ != nullptr)
            renderer.endMask();
    }
    return Blitable::draw(nullptr);
}

bool LockCode::onLDown(int x, int y)
{
    if (!isSensitive())
        return false;
    // A disabled lock answers true without queueing a step; a solved one answers false.
    if (!isEnabled())
        return true;
    if (isDone_)
        return false;
    for (LockCodeGroup& group : groupList_) {
        // Clicks queue steps faster than a slow wheel plays them: the queue holds at the int range.
        if (group.nextButton_ != nullptr && group.nextButton_->isInside(x, y)) {
            group.changeCounter_ = saturatingAdd(group.changeCounter_, 1);
            return true;
        }
        if (group.prevButton_ != nullptr && group.prevButton_->isInside(x, y)) {
            group.changeCounter_ = saturatingAdd(group.changeCounter_, -1);
            return true;
        }
    }
    return false;
}

bool LockCode::start()
{
    randomize();
    enable();
    return Blitable::start();
}

bool LockCode::stop()
{
    disable();
    return Blitable::stop();
}

bool LockCode::reset()
{
    randomize();
    return !groupList_.empty();
}

bool LockCode::isHintable(int level) const
{
    // A lock solved, or set going towards its solution (as "$solve" sets it), leaves nothing
    // to point at while its last steps play out.
    return level == PUZZLE_HINT_LEVEL && isHintShown() && isVisible() && isSensitive() && isEnabled() && !isDone_
           && !solvedWith(restingSymbol);
}

void LockCode::sleep()
{
    for (LockCodeGroup& group : groupList_)
        group.sleep();
    Blitable::sleep();
}

void LockCode::wakeUp()
{
    for (LockCodeGroup& group : groupList_)
        group.wakeUp();
    Blitable::wakeUp();
}

bool LockCode::skip()
{
    if (!isVisible() || !isSensitive())
        return false;
    // Posts Done at once; unlike solve, it turns no wheel.
    postEvent(ObjectEvent::Done);
    return true;
}

bool LockCode::solve()
{
    if (!isVisible() || !isSensitive())
        return false;
    for (LockCodeGroup& group : groupList_) {
        if (group.symbolList_.empty())
            continue;
        if (!group.isChanging_ && group.currentIndex_ == group.resultIndex_)
            continue;
        const auto n = static_cast<std::int32_t>(group.symbolList_.size());
        const std::int32_t c = group.isChanging_ ? group.newIndex_ : group.currentIndex_;
        const std::int32_t r = group.resultIndex_;
        // Steps to the result each way round. With n = 10, c = 2 and r = 9 forward is 7 and
        // backward 3, so -3 is queued: 1, 0, 9. A tie goes backward. With r = c on a turning wheel
        // backward is 0, and the wheel stops after its present step.
        const std::int32_t forward = r > c ? r - c : n - c + r;
        const std::int32_t backward = r > c ? n - r + c : c - r;
        // Replaces whatever steps clicks had queued; updateState then plays the new ones and
        // judges the lock when the wheels rest.
        group.changeCounter_ = forward < backward ? forward : -backward;
    }
    return true;
}

template <class Archive>
void LockCode::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("groupList_", groupList_);
    // The limit matters just for a list that was read. The base part comes first above, so the
    // message can name the lock.
    if constexpr (Archive::is_loading::value)
        puzzle_range::checkMost(static_cast<std::int64_t>(groupList_.size()), MOST_WHEELS, "wheels",
                                "\"" + getName() + "\": groupList_'s size");
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::LockCode)
