#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Blitable.h"
#include "scene/puzzles/PuzzleDataError.h"

namespace vantor {

// One symbol wheel of the code lock: a list of symbol pictures of which one is shown, next
// and previous buttons that step it, and a target symbol. A plain record held by value in
// the lock; copies share the pictures, which the lock owns and frees through release().
struct LockCodeGroup {
    // Deletes the buttons, the mask and every symbol, and empties the symbol list.
    void release();

    // Passed on to the mask, the buttons and every symbol, in this order.
    void sleep();
    void wakeUp();

    // Stored in an order of its own, not the order of declaration. A symbol index that
    // points past the symbol list is refused.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // Throws PuzzleDataError unless every symbol index is -1 or names a symbol.
    void checkIndices() const;

    bool isDone_ = false;      // stored only
    std::string groupName_;    // set name; "" for a wheel judged on its own
    std::int32_t changeCounter_ = 0; // queued steps: + next, - previous
    std::int32_t currentIndex_ = -1; // the symbol shown
    std::int32_t newIndex_ = -1;     // the symbol sliding in; -1 for none
    std::int32_t resultIndex_ = -1;  // the target symbol
    bool isFixedResultIndex_ = false;   // keep resultIndex_ on start and reset
    bool isFixedCurrenttIndex_ = false; // keep currentIndex_ on start and reset
    float moveSpeed_ = 0.0f;  // pixels per second
    Vector3d startPosition_;  // where symbols enter on next and leave on previous
    Vector3d position_;       // where the shown symbol rests
    Vector3d endPosition_;    // where symbols leave on next and enter on previous
    Blitable* nextButton_ = nullptr;
    Blitable* prevButton_ = nullptr;
    Blitable* mask_ = nullptr; // clips the symbols; null for none
    std::vector<Blitable*> symbolList_;
    bool isChanging_ = false; // a step is under way
};

} // namespace vantor
