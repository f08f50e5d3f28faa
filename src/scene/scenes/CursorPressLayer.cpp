/*
 * Reports left presses to Cursor and answers false, so the walk goes on.
 */
#include "scene/scenes/CursorPressLayer.h"

#include "scene/gui/Cursor.h"

namespace vantor {

bool CursorPressLayer::onDown(MouseInput& input)
{
    if (input.isLeft())
        Cursor::onLDown();
    return false;
}

} // namespace vantor
