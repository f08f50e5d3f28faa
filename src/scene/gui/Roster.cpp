#include "scene/gui/Roster.h"

#include "scene/gui/Cursor.h"

namespace vantor {

RosterPosition::RosterPosition() = default;

RosterPosition::~RosterPosition()
{
    delete disabled_;
    delete selected_;
    delete enabled_;
    delete hovered_;
}

Roster::Roster() = default;

Roster::~Roster()
{
    for (RosterPosition* position : positions_) {
        if (position == nullptr)
            continue;
        // The slots are hovered like any object: the cursor must not keep one.
        Cursor::forget(position);
        delete position;
    }
    positions_.clear();
}

} // namespace vantor
