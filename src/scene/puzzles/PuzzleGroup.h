#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/Serializable.h"

namespace vantor {

// A set of scene objects to be clicked one after the other within a time limit. The group
// learns of the clicks by observing its objects' events on the event bus.
class PuzzleGroup : public virtual Serializable {
public:
    static constexpr std::int32_t OT_PUZZLEGROUP = 30;

    // Named "undefined"; observes nothing.
    PuzzleGroup();
    // Copies the root part, the objects with their marks and the time limit, but starts
    // over (no time run, not in progress, not done); type 30, and the copy observes every
    // object name of the group.
    PuzzleGroup(const PuzzleGroup& other);
    PuzzleGroup& operator=(const PuzzleGroup&) = delete;
    // Stops observing; the grouped objects are not deleted.
    ~PuzzleGroup() override;

    // --- own virtual operations, in table order ---
    virtual std::int32_t getTimer() const { return timer_; }
    virtual void setTimer(std::int32_t ms) { timer_ = ms; }
    virtual bool isChecked() const { return isChecked_; }
    virtual bool isDone() const { return isDone_; }
    // On: the group is in progress from now (event 6, time from 0). Off: every mark is
    // cleared and the group waits for a first click again (event 61).
    virtual void setChecked(bool on);
    // Runs the time limit on by dt ms while there is one; at the limit the group stops.
    // Only the set calls it: a group on its own never times out. True.
    virtual bool updateTimer(int dt);
    // Sets every mark to done. Done: the objects stop taking clicks and pop, fade and
    // vanish, and the group posts event 13.
    virtual void setDone(bool done);

    // --- Serializable ---
    // A click (event 7) on one of the objects starts the group when it is idle and marks
    // the object; the last mark finishes the group. Other events change nothing.
    void onEvent(Event event) override;
    // "timer": the time limit in ms; text that is no number leaves it. Always true.
    bool setParam(const std::string& name, const std::string& value) override;
    std::string getXmlAttributes() const override;

    // --- not virtual ---
    // Registers the group as an observer of every object name it holds.
    void observeObjects();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // The member objects by name, each marked once clicked since the group started.
    std::vector<std::pair<std::string, bool>> objects_;
    std::int32_t timer_ = 0;       // ms allowed once started; 0 or less: no limit
    std::int32_t currentTime_ = 0; // ms since the group started
    bool isChecked_ = false;       // in progress
    bool isDone_ = false;          // every object clicked
};

// Several groups of which only one may be in progress at a time; done when every group is.
class PuzzleGroups : public virtual Serializable {
public:
    static constexpr std::int32_t OT_PUZZLEGROUPS = 29;

    // Named "undefined"; no groups.
    PuzzleGroups();
    PuzzleGroups(const PuzzleGroups&) = delete;
    PuzzleGroups& operator=(const PuzzleGroups&) = delete;
    ~PuzzleGroups() override;

    // --- Serializable ---
    // "timer": stored and written back; each group keeps its own limit. Always true.
    bool setParam(const std::string& name, const std::string& value) override;
    // Lets only the group started last stay in progress, runs the time of the one in
    // progress, and finishes the set once every group is done.
    bool update(int dt) override;
    std::string getXmlAttributes() const override;
    void sleep() override;
    void wakeUp() override;
    // Finishes every group still open (its objects vanish) and posts event 13; the set
    // itself is marked done by the next update, which posts 13 once more.
    bool skip() override;
    bool solve() override;
    // A hint candidate at the puzzles' level while it is shown, enabled and not done: the
    // set is no picture of its own and answers the mouse only through its groups' objects.
    bool isHintable(int level) const override;

    // Groups are read in place and keep the state they were saved with (a group solved
    // before the save stays solved); each then observes its object names, as a group
    // placed into the set by copying does.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

private:
    // A finished group's object that has popped and left the panel would belong to nothing:
    // it goes back, hidden and asleep, to the screen that holds the set, which keeps it
    // for saves and deletes it with the level.
    void keepVanishedObjects();

public:
    // Each group held whole, with whether it was in progress at the last update.
    std::vector<std::pair<PuzzleGroup, bool>> groups_;
    std::int32_t timer_ = 0; // the property "timer": stored and written back only
    bool isDone_ = false;    // every group done
};

} // namespace vantor
