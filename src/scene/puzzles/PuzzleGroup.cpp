/*
 * Tracks groups of scene objects that must be clicked before a time limit runs out, and sends the
 * objects of a finished group off the screen. Clicks reach a group as events under its objects'
 * names, so a group hears nothing until observeObjects has registered it. The set's update drives
 * what the events do not: it stops rival groups, runs the time limit and notices when the last
 * group is done. It also hands objects that have finished vanishing back to a scene.
 */
#include "scene/puzzles/PuzzleGroup.h"

#include <algorithm>
#include <cstdio>

#include "scene/base/Logger.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/object/Stepper.h"
#include "scene/puzzles/PuzzleRange.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/PuzzleGroup";


void post(const std::string& source, ObjectEvent type)
{
    ObjectManager::postEvent(Event(source, type, 0, "", "", ""));
}

// The "%d" reading of a property; text that starts with no number leaves the field.
void readInt(const std::string& value, std::int32_t& field)
{
    int read = 0;
    if (std::sscanf(value.c_str(), "%d", &read) == 1)
        field = read;
}

// The leading space lets callers append the result directly: 5000 gives timer="5000" after a
// space, and 0 adds nothing.
std::string timerAttribute(std::int32_t timer)
{
    return timer != 0 ? " timer=\"" + std::to_string(timer) + "\"" : std::string();
}

// The vanishing of a finished group's object, every step at once after the one before:
// it stops taking clicks, loses its layers, moves onto the interface panel (above every
// scene) and pops there for a second, growing and shrinking by rates scaled to its width
// (pixels per ms) and fading out over the last quarter; then it hides, leaves the panel
// and sleeps.
void vanish(Serializable& object)
{
    // The pulse rates follow from this width: 200 pixels give 0.2 and 0.1 pixels per ms.
    const float w = static_cast<float>(object.getRect().w);
    object.clearSteps();
    for (const std::int32_t kind : {ST_INSENSITIVE, ST_HIDE_UNDERLAYS, ST_HIDE_OVERLAYS, ST_TO_UI})
        object.addStep(Step(kind, 0));
    object.addStep(
        Step(ST_ELASTIC_PULSE, {1000.0f, 0.25f, w * 0.001f, 0.5f, w * 0.0005f, 0.75f, w * 0.0005f, w * 0.001f}, 0));
    for (const std::int32_t kind : {ST_HIDE, ST_FROM_UI, ST_SLEEP})
        object.addStep(Step(kind, 0));
}

} // namespace

PuzzleGroup::PuzzleGroup() = default;

// Observers are registered by address, so a copy has to register itself. The class has no move
// constructor, so when groups_ grows its groups are copied, and the copies start over with no time
// run and not done.
PuzzleGroup::PuzzleGroup(const PuzzleGroup& other)
    : Serializable(other), objects_(other.objects_), timer_(other.timer_)
{
    setType(OT_PUZZLEGROUP);
    observeObjects();
}

PuzzleGroup::~PuzzleGroup()
{
    ObjectManager::removeObserver(this);
}

void PuzzleGroup::observeObjects()
{
    for (const auto& [name, clicked] : objects_)
        ObjectManager::addObserver(name, this);
}

void PuzzleGroup::setChecked(bool on)
{
    isChecked_ = on;
    if (on) {
        post(getName(), ObjectEvent::GroupChecked);
        currentTime_ = 0;
    } else {
        for (auto& [name, clicked] : objects_)
            clicked = false;
        post(getName(), ObjectEvent::GroupUnchecked);
    }
}

bool PuzzleGroup::updateTimer(int dt)
{
    // With a limit of 5000 and frames of 16 ms, the 312th leaves 4992 and the 313th reaches 5008
    // and stops the group, which also clears its marks.
    if (timer_ > 0) {
        currentTime_ = saturatingAdd(currentTime_, dt);
        if (currentTime_ >= timer_)
            setChecked(false);
    }
    return true;
}

void PuzzleGroup::setDone(bool done)
{
    for (auto& [name, clicked] : objects_) {
        clicked = done;
        if (!done)
            continue;
        if (Serializable* object = ObjectManager::findObject(name))
            vanish(*object);
        else
            VLOG(LOG_VERBOSE, FILE_CONST, "vantor::PuzzleGroup::setDone")
                << "WARNING : puzzle group \"" << getName() << "\" has no object \"" << name << "\"" << logEnd;
    }
    // Set before the event is posted, so whoever handles it finds the group done. An object that
    // was not found does not hold this up.
    isDone_ = done;
    if (done)
        post(getName(), ObjectEvent::Done);
}

void PuzzleGroup::onEvent(Event event)
{
    if (event.type_ != ObjectEvent::LDownOpened)
        return;
    if (!isChecked_)
        setChecked(true);
    bool all = true;
    // The walk does not stop at a match, since the remaining marks decide whether the group is
    // complete. An empty list would count as complete, but observeObjects registers nothing for
    // such a group.
    for (auto& [name, clicked] : objects_) {
        if (name == event.source_)
            clicked = true;
        all = all && clicked;
    }
    if (all)
        setDone(true);
}

bool PuzzleGroup::setParam(const std::string& name, const std::string& value)
{
    if (name == "timer")
        readInt(value, timer_);
    Serializable::setParam(name, value);
    return true;
}

std::string PuzzleGroup::getXmlAttributes() const
{
    return Serializable::getXmlAttributes() + timerAttribute(timer_);
}

PuzzleGroups::PuzzleGroups() = default;

PuzzleGroups::~PuzzleGroups() = default;

bool PuzzleGroups::setParam(const std::string& name, const std::string& value)
{
    if (name == "timer")
        readInt(value, timer_);
    Serializable::setParam(name, value);
    return true;
}

void PuzzleGroups::keepVanishedObjects()
{
    Scene* screen = nullptr;
    for (const auto& [group, wasChecked] : groups_) {
        if (!group.isDone())
            continue;
        for (const auto& [name, clicked] : group.objects_) {
            Serializable* object = ObjectManager::findObject(name);
            // Passes over objects that belong elsewhere or still have steps left to run. The panel
            // search below leaves out those the panel still holds.
            if (object == nullptr || object->getOwner() != "ui" || !object->stepper_->steps_.empty())
                continue;
            const std::vector<Serializable*>& panel = SceneManager::getUI().getFixed();
            if (std::find(panel.begin(), panel.end(), object) != panel.end())
                continue;
            // Looked up once, for the first object that needs it. Without a scene the call gives
            // up, and the next update tries again.
            if (screen == nullptr)
                screen = SceneManager::getScene(getOwner());
            if (screen == nullptr)
                return;
            screen->addObject(object, false);
        }
    }
}

bool PuzzleGroups::update(int dt)
{
    // Stands before the early return because the last group's objects are still vanishing when the
    // set becomes done.
    keepVanishedObjects();
    if (isDone_)
        return Serializable::update(dt);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        auto& [group, wasChecked] = groups_[i];
        if (group.isDone())
            continue;
        if (!group.isChecked())
            wasChecked = false;
        // If two groups started since the last update, the one earlier in the list wins, as it
        // switches the other off before the loop gets there.
        if (group.isChecked() && !wasChecked) {
            // Started since the last update: the others give way.
            wasChecked = true;
            for (std::size_t j = 0; j < groups_.size(); ++j) {
                auto& [other, otherWasChecked] = groups_[j];
                // setDone leaves isChecked_ as it was, so a finished group can still read as
                // checked. Switching it off would clear its marks and post that it was unchecked.
                if (j != i && other.isChecked() && !other.isDone()) {
                    other.setChecked(false);
                    otherWasChecked = false;
                }
            }
        }
        if (group.isChecked() && !group.isDone())
            group.updateTimer(dt);
    }
    // A set without groups counts as done at its first update, since all_of is true for an empty
    // range.
    const bool allDone =
        std::all_of(groups_.begin(), groups_.end(), [](const auto& entry) { return entry.first.isDone(); });
    if (allDone) {
        post(getName(), ObjectEvent::Done);
        isDone_ = true;
    }
    return Serializable::update(dt);
}

std::string PuzzleGroups::getXmlAttributes() const
{
    return Serializable::getXmlAttributes() + timerAttribute(timer_);
}

void PuzzleGroups::sleep()
{
    for (auto& [group, wasChecked] : groups_)
        group.Serializable::sleep();
    Serializable::sleep();
}

void PuzzleGroups::wakeUp()
{
    for (auto& [group, wasChecked] : groups_)
        group.Serializable::wakeUp();
    Serializable::wakeUp();
}

bool PuzzleGroups::skip()
{
    // Finished groups are passed over, so their objects do not vanish a second time.
    for (auto& [group, wasChecked] : groups_)
        if (!group.isDone()) {
            wasChecked = true;
            group.setDone(true);
        }
    post(getName(), ObjectEvent::Done);
    return true;
}

bool PuzzleGroups::solve()
{
    return skip();
}

bool PuzzleGroups::isHintable(int level) const
{
    return level == PUZZLE_HINT_LEVEL && isVisible() && isEnabled() && !isDone_;
}

template <class Archive>
void PuzzleGroup::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("objects_", objects_);
    ar& make_nvp("timer_", timer_);
    ar& make_nvp("currentTime_", currentTime_);
    ar& make_nvp("isChecked_", isChecked_);
    ar& make_nvp("isDone_", isDone_);
}

template <class Archive>
void PuzzleGroups::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("groups_", groups_);
    ar& make_nvp("timer_", timer_);
    ar& make_nvp("isDone_", isDone_);
    // PuzzleGroup::serialize restores the names without registering them, so without this loop
    // loaded groups would receive no clicks. It runs after the whole vector is read, when the
    // groups' addresses are settled.
    if constexpr (Archive::is_loading::value) {
        for (auto& [group, wasChecked] : groups_)
            group.observeObjects();
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleGroup)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleGroups)
