#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/object/CompositeObject.h"
#include "scene/object/Event.h"

namespace vantor {

// One position of the shift puzzle's picture: holds the alternative pictures (its
// children), shows one of them and knows which one is right here.
class PuzzleShiftGroup : public virtual CompositeObject {
public:
    static constexpr std::int32_t OT_PUZZLESHIFTGROUP = 41;

    // Named "undefined"; type 41; shows nothing, no result named.
    PuzzleShiftGroup();
    PuzzleShiftGroup(const PuzzleShiftGroup&) = delete;
    PuzzleShiftGroup& operator=(const PuzzleShiftGroup&) = delete;
    ~PuzzleShiftGroup() override;

    // --- own virtual operations (the accessors among them) ---
    // A group without a result can never be solved: an empty name is logged and ends the
    // process with exit code 42. Snapshots set resultName_ directly.
    virtual void setResultName(const std::string& name);
    virtual std::string getResultName() const { return resultName_; }
    // The picture at that index fades out over ms; an index out of range means the one
    // shown.
    virtual void fadeOutChild(std::int32_t index, int ms);
    // Cross-fades from the picture shown to the one at the index over ms. An index out of
    // range leaves nothing shown and index_ as it was.
    virtual void setIndex(std::int32_t index, int ms);
    virtual std::int32_t getIndex() const { return index_; }
    virtual bool isResultShown() const;
    // Cross-fades to the first picture named as the result; true.
    virtual bool showResult(int ms);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::int32_t index_ = -1; // child index of the picture shown; -1 for none
    std::string resultName_;  // name of the child picture that is right here
};

// The picture-exchange puzzle: click one group, then another, to exchange the pictures
// they show, until every group shows its result.
class PuzzleShift : public virtual CompositeObject {
public:
    static constexpr std::int32_t OT_PUZZLESHIFT = 40;
    // The longest exchange, in ms: the pictures' fades count it down. "changeTime" is held
    // within 0 and it; a file that stores a time outside is refused.
    static constexpr std::int32_t MOST_CHANGE_TIME = 3600000;

    // Named "undefined"; nothing selected.
    PuzzleShift();
    PuzzleShift(const PuzzleShift&) = delete;
    PuzzleShift& operator=(const PuzzleShift&) = delete;
    ~PuzzleShift() override;

    // --- own virtual operations ---
    // The two groups show each other's pictures, cross-fading over changeTime_, and clicks
    // are blocked as long; nothing unless both are child indices.
    virtual void exchangeGroups(std::int32_t i, std::int32_t j);
    virtual void setBlockTimer(std::int32_t ms) { blockTimer_ = ms; }

    // --- Serializable ---
    // "changeTime"; every name also goes on to the composite.
    bool setParam(const std::string& name, const std::string& value) override;
    // The puzzle itself over any of its groups, so clicks come to it.
    Serializable* getObjectAt(int x, int y) override;
    // Selects, drops or exchanges: every group under the point handles the click.
    bool onLDown(int x, int y) override;
    // Counts the block down; once unblocked, done when every group shows its result.
    bool update(int dt) override;
    // Every group a different picture at once.
    bool reset() override;
    bool skip() override;
    // Every group cross-fades to its result; the next unblocked update posts done.
    bool solve() override;
    bool isHintable(int level) const override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    bool isChangingNow_ = false; // a group is selected; the next click on another exchanges
    bool isDone_ = false;
    std::int32_t selectedIndex_ = -1; // child index of the selected group; -1 for none
    std::int32_t changeTime_ = 0;     // ms of an exchange's cross-fade and the block after it, 0 to MOST_CHANGE_TIME
    std::int32_t blockTimer_ = 0;     // ms left during which clicks are ignored

private:
    // The group children with their child indices.
    std::vector<std::pair<std::int32_t, PuzzleShiftGroup*>> groups() const;
    PuzzleShiftGroup* groupAt(std::int32_t index) const;
    void post(const std::string& source, ObjectEvent type) const;
};

} // namespace vantor
