#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Event.h"
#include "scene/object/Serializable.h"

namespace vantor {

class DynamicObject;

// Watches one physics-driven part of a lock: the part must be clicked while it lies wholly
// inside its fix zone, within a number of attempts. It learns of the part's events on the
// event bus.
class PuzzleLockElement : public virtual Serializable {
public:
    static constexpr std::int32_t OT_PUZZLELOCKELEMENT = 33;

    // Named "undefined"; observes nothing.
    PuzzleLockElement();
    // Copies the root part and every field; type 33, and the copy observes the watched
    // part's name.
    PuzzleLockElement(const PuzzleLockElement& other);
    PuzzleLockElement& operator=(const PuzzleLockElement&) = delete;
    // Stops observing.
    ~PuzzleLockElement() override;

    // --- own virtual operations ---
    // The per-frame watch of the part: reports it starting to move (6) and coming to rest
    // (61, which also forgives the attempts), entering (15) and leaving (16) the fix zone.
    // A locked element watches nothing.
    virtual bool trackObject(int dt);
    virtual bool isDone() const { return isDone_; }
    virtual std::int32_t getMaxTry() const { return maxTry_; }
    virtual void setMaxTry(std::int32_t tries) { maxTry_ = tries; }

    // --- Serializable ---
    // A click on the part (event 7): costs an attempt while the part moves, locks the
    // element (13) when the part lies wholly in the fix zone, and kicks the part back
    // (47 and a push of -1) once the attempts are used up. A locked element hears none.
    void onEvent(Event event) override;

    // --- not virtual ---
    // Registers the element as an observer of the watched part's name.
    void observePart();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::string elementName_; // the watched part
    Vector5d fixZone_;        // centre x, y, width, height; the angle plays no part
    std::int32_t currentAttemptCount_ = 0; // clicks while moving, since it last came to rest
    std::int32_t maxTry_ = 0;
    bool isDone_ = false;    // locked
    bool isActive_ = false;  // the part's body was awake at the last frame
    bool inFixZone_ = false; // the part lay inside the zone at the last frame

private:
    // The watched part as a drawable that answers for a body, or null.
    DynamicObject* findPart(const std::string& name);
    void post(ObjectEvent type) const;
    bool missingPartReported_ = false; // not stored: reported once per run
};

// A lock of several moving parts, each watched by an element held by value.
class PuzzleLock : public virtual Serializable {
public:
    static constexpr std::int32_t OT_PUZZLELOCK = 31;

    // Named "undefined"; no elements.
    PuzzleLock();
    PuzzleLock(const PuzzleLock&) = delete;
    PuzzleLock& operator=(const PuzzleLock&) = delete;
    ~PuzzleLock() override;

    // --- Serializable ---
    // "maxtry" (also read as "maxTry", the name the attribute text writes); every name also
    // goes on to the base. True.
    bool setParam(const std::string& name, const std::string& value) override;
    // Only while visible: every element watches its part; done (13) once every element is
    // locked.
    bool update(int dt) override;
    std::string getXmlAttributes() const override;
    bool isHintable(int level) const override;
    // Reports every free element and the lock done, changing nothing; refused while the
    // lock is hidden or takes no clicks.
    bool skip() override;
    // Locks every free element and the lock, each reported done once; refused as skip is,
    // and by a lock already done.
    bool solve() override;

    // Elements are read in place; each then observes its part, as every element in a lock
    // does.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::int32_t maxTry_ = 0; // the property "maxtry": stored and written back only
    std::vector<PuzzleLockElement> elementsList_;
    bool isDone_ = false; // every element locked
};

} // namespace vantor
