/*
 * Looks pointer shapes up in one table and records what the program asks of the pointer. A name
 * becomes an identifier in systemCursorIdByName, LoadCursorA passes on only identifiers the table
 * holds, and SetCursor remembers the result as the shape shown. Only pointer moves reach SDL.
 * Moves and shape calls are both counted in file-level state, which the query functions read back.
 */
#include "platform/win32/SystemCursor.h"

#include <array>

#include <SDL/SDL.h>

namespace vantor::platform {

namespace {

struct CursorShape {
    std::string_view name;
    std::int32_t id;
};

constexpr std::array<CursorShape, 14> SHAPES{{
    {"IDC_ARROW", IDC_ARROW},
    {"IDC_IBEAM", IDC_IBEAM},
    {"IDC_WAIT", IDC_WAIT},
    {"IDC_CROSS", IDC_CROSS},
    {"IDC_UPARROW", IDC_UPARROW},
    {"IDC_SIZENWSE", IDC_SIZENWSE},
    {"IDC_SIZENESW", IDC_SIZENESW},
    {"IDC_SIZEWE", IDC_SIZEWE},
    {"IDC_SIZENS", IDC_SIZENS},
    {"IDC_SIZEALL", IDC_SIZEALL},
    {"IDC_NO", IDC_NO},
    {"IDC_HAND", IDC_HAND},
    {"IDC_APPSTARTING ", IDC_APPSTARTING},
    {"IDC_HELP", IDC_HELP},
}};

HCURSOR shown = IDC_ARROW;
std::uint64_t changes = 0;
PointerWarp lastWarp;
std::uint64_t warps = 0;

} // namespace

std::int32_t systemCursorIdByName(std::string_view name)
{
    for (const CursorShape& shape : SHAPES)
        if (shape.name == name)
            return shape.id;
    return IDC_ARROW;
}

HCURSOR LoadCursorA(const void* /*module*/, std::int32_t id)
{
    for (const CursorShape& shape : SHAPES)
        if (shape.id == id)
            return id;
    return 0;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    // Counted before the test for 0, so a call that leaves the shape alone still adds one.
    ++changes;
    const HCURSOR previous = shown;
    if (cursor == 0)
        return previous;
    // Every shape shows as SDL's own pointer, which the engine never replaces: only the
    // shape asked for is remembered.
    shown = cursor;
    return previous;
}

bool SetCursorPos(int x, int y)
{
    warpPointer(x, y);
    return true;
}

void warpPointer(int x, int y)
{
    // The record keeps the target as it was asked for, before the casts narrow it to SDL's 16-bit
    // arguments.
    lastWarp = {x, y};
    ++warps;
    SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
}

PointerWarp lastPointerWarp()
{
    return lastWarp;
}

std::uint64_t pointerWarps()
{
    return warps;
}

HCURSOR currentSystemCursor()
{
    return shown;
}

std::uint64_t systemCursorChanges()
{
    return changes;
}

} // namespace vantor::platform
