#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/object/CompositeObject.h"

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
    virtual std::int32_t getIndex() const { return index_; }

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

    // Named "undefined"; nothing selected.
    PuzzleShift();
    PuzzleShift(const PuzzleShift&) = delete;
    PuzzleShift& operator=(const PuzzleShift&) = delete;
    ~PuzzleShift() override;

    // --- own virtual operations (after the exchange of two groups) ---
    virtual void setBlockTimer(std::int32_t ms) { blockTimer_ = ms; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    bool isChangingNow_ = false; // a group is selected; the next click on another exchanges
    bool isDone_ = false;
    std::int32_t selectedIndex_ = -1; // child index of the selected group; -1 for none
    std::int32_t changeTime_ = 0;     // ms of an exchange's cross-fade and the block after it
    std::int32_t blockTimer_ = 0;     // ms left during which clicks are ignored
};

} // namespace vantor
