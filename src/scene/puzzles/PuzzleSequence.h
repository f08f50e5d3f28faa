#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"

namespace vantor {

// Areas of the scene to be clicked in a hidden order; a click out of order starts the
// order again. The puzzle draws nothing itself.
class PuzzleSequence : public virtual CompositeObject {
public:
    static constexpr std::int32_t OT_PUZZLESEQUENCE = 39;
    // The most steps an order has: dealing it anew takes time in the square of its steps. A
    // file that stores more is refused.
    static constexpr std::int64_t MOST_STEPS = 1024;

    // One step of the order, with its clickable zones.
    struct zoneElement {
        template <class Archive>
        void serialize(Archive& ar, const unsigned int /*version*/);

        std::string name_;   // source of the step's events
        std::string cursor_; // cursor animation over its zones; "" for none
        std::vector<Blitable*> zones_; // scene objects, not owned
        bool checked_ = false;  // clicked in order
        bool fixedNum_ = false; // keeps num_ when the order is shuffled
        std::int32_t num_ = 0;  // place in the order, from 1
    };

    // Named "undefined"; no steps, not done, at step 1.
    PuzzleSequence();
    PuzzleSequence(const PuzzleSequence&) = delete;
    PuzzleSequence& operator=(const PuzzleSequence&) = delete;
    ~PuzzleSequence() override;

    // --- Serializable ---
    // The puzzle itself anywhere inside it, so clicks on the zones come to it.
    Serializable* getObjectAt(int x, int y) override;
    // A zone of the due step marks it and advances; a zone of any other step starts the
    // order again.
    bool onLDown(int x, int y) override;
    // Shows the cursor animation of a step whose zone is under the pointer.
    bool onMouseOver() override;
    bool onMouseOut() override;
    // Unmarks every step and deals the order out again; fixed numbers stay.
    bool reset() override;
    // Marks every step still unmarked and reports the puzzle done; false once done.
    bool skip() override;
    bool solve() override;
    bool draw(const SDL_Rect* clip) override;
    bool isHintable(int level) const override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::vector<zoneElement> elements_;
    bool isDone_ = false;             // takes no more clicks
    std::int32_t currentElement_ = 1; // order number of the step that is due

private:
    // Every marked step unmarked, each posting its event.
    void uncheckAll();
    bool allChecked() const;
};

} // namespace vantor
