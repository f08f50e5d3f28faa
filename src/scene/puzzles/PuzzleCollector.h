#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/object/Serializable.h"
#include "scene/puzzles/PuzzleDataError.h"

namespace vantor {

// One target of the collector puzzle: shows its finished pictures once it has received an
// item, and may fall back to empty after a while.
class PuzzleCollectorElement : public virtual Serializable {
public:
    static constexpr std::int32_t OT_PUZZLECOLLECTORELEMENT = 35;

    // Named "undefined"; no pictures.
    PuzzleCollectorElement();
    PuzzleCollectorElement(const PuzzleCollectorElement&) = delete;
    PuzzleCollectorElement& operator=(const PuzzleCollectorElement&) = delete;
    // Deletes its pictures.
    ~PuzzleCollectorElement() override;

    // --- own virtual operations ---
    // Every picture's own opacity and brightness: 0 empty (unseen), 1 a hint that the
    // carried item may go here (faint), 2 finished (full); any other level is 0. True.
    virtual bool setLook(int level);
    virtual bool isDone() const { return isDone_; }
    // Finished (event 6, look 2) or fallen back (event 61, look 0); the finished time
    // starts over either way.
    virtual void setDone(bool done);
    virtual std::int32_t getDoneTime() const { return doneTime_; }
    virtual void setResetTime(std::int32_t ms) { resetTime_ = ms; }
    virtual std::int32_t getResetTime() const { return resetTime_; }

    // --- Serializable ---
    // No property of its own; true.
    bool setParam(const std::string& name, const std::string& value) override;
    // Counts the finished time while finished.
    bool update(int dt) override;
    // The pictures in order, each by its own visibility.
    bool draw(const SDL_Rect* clip) override;
    void sleep() override;
    void wakeUp() override;

    // A picture of this target lies under the point (edges included, rotation ignored).
    bool isHit(double x, double y) const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::vector<Blitable*> drawableList_; // owned; null entries are skipped
    std::int32_t doneTime_ = 0;  // ms since the element was finished
    std::int32_t resetTime_ = 0; // ms after which a finished element falls back
    bool isDone_ = false;
};

// The fetch-and-fill puzzle: take the tool, use it on the source, carry the item the source
// yields to one of the targets, until every target is finished at once. Every picture
// taking part is owned by the puzzle; the ones shown now sit on drawList_.
class PuzzleCollector : public virtual Clickable {
public:
    static constexpr std::int32_t OT_PUZZLECOLLECTOR = 36;

    // The step of the chain, stored as a 32-bit number.
    enum Status : std::int32_t {
        EMPTY_HANDED = 0,
        TOOL_CARRIED = 1,
        SOURCE_ANIMATING = 2,
        ITEM_READY = 3,
        ITEM_CARRIED = 4,
    };

    // Named "undefined"; no targets, pictures or frames.
    PuzzleCollector();
    PuzzleCollector(const PuzzleCollector&) = delete;
    PuzzleCollector& operator=(const PuzzleCollector&) = delete;
    // Deletes the targets, the tool and source frames and the four single pictures; the
    // draw list only names them.
    ~PuzzleCollector() override;

    // --- Serializable ---
    // "meanDelay" and "varDelay" (seconds, read as "%g"; unreadable text changes nothing),
    // then the root's properties; always true.
    bool setParam(const std::string& name, const std::string& value) override;
    // Runs the tool and source animations, lets finished targets fall back, and posts done
    // once every target is finished.
    bool update(int dt) override;
    // The targets, then the draw list; nothing while hidden.
    bool draw(const SDL_Rect* clip) override;
    // The carried tool frames or the carried item follow the pointer; carrying the item
    // over a target shows every empty target faintly.
    bool onMouseMove(int x, int y) override;
    // One step along the chain: take the tool, use it on the source, take the item, give
    // it to a target.
    bool onLDown(int x, int y) override;
    // Puts the carried tool or item back.
    bool onRDown(int x, int y) override;
    bool isHintable(int level) const override;
    void sleep() override;
    void wakeUp() override;
    // Done at once: event 13 for every empty target, which stays empty.
    bool skip() override;
    // Every empty target is finished, then done.
    bool solve() override;

    // Pictures are tracked pointers: one on drawList_ and in a field is stored once. A
    // snapshot whose tool frames and frame offsets differ in number is refused.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::vector<PuzzleCollectorElement*> elementList_; // the targets; owned
    Blitable* sourceZone_ = nullptr;     // owned; where the tool is used
    Blitable* instrumentZone_ = nullptr; // owned; where the tool is taken
    Blitable* srcItem_ = nullptr;        // owned; the item lying after the source animation
    Blitable* item_ = nullptr;           // owned; the item while carried
    std::vector<Blitable*> instrumentFrames_; // owned; the carried tool's frames
    // Per tool frame: frame centre = cursor - offset.
    std::vector<Vector2d> instrumentDifference_;
    std::int32_t instrumentTPF_ = 0; // ms per tool frame
    std::int32_t instrumentIndex_ = 0;
    std::int32_t instrumentTime_ = 0; // ms on the current tool frame
    std::vector<Blitable*> sourceZoneFrames_; // owned; the source animation's frames
    std::int32_t sourceZoneTPF_ = 0;
    std::int32_t sourceZoneIndex_ = 0;
    std::int32_t sourceZoneTime_ = 0;
    std::vector<Serializable*> drawList_; // shown now, in order; not owned
    // The puzzle's own step, apart from the root part's status of the same name.
    Status status_ = EMPTY_HANDED;
    float meanDelay_ = 0.0f; // s before a finished target falls back; 0 or less: never
    float varDelay_ = 0.0f;  // s, half-width of that time's range
    bool isDone_ = false;

private:
    // Appends the picture; null is passed over.
    void putOnDrawList(Blitable* picture);
    // Removes every occurrence.
    void takeOffDrawList(Blitable* picture);
    // The tool frame or source frame at the index; null when out of range.
    static Blitable* frameAt(const std::vector<Blitable*>& frames, std::int32_t index);
    // Counts the time on the current frame and shows the next one once the time per frame
    // has passed; false, doing nothing, on the last frame.
    bool advanceFrame(const std::vector<Blitable*>& frames, std::int32_t tpf, std::int32_t& index, std::int32_t& time,
                      int dt);
    // The last unfinished target with a picture under the point; null when none.
    PuzzleCollectorElement* targetAt(int x, int y) const;
    void lookOfEmptyTargets(int level);
    void giveItemTo(PuzzleCollectorElement& target);
    // Done under the puzzle's name, once: events 6 and 13.
    void finish();
};

} // namespace vantor
