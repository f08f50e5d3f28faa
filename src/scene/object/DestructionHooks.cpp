/*
 * Registers a callback in a fixed array, accepting repeats without storing them and ending the
 * process when a new one finds no free slot.
 */
#include "scene/object/DestructionHooks.h"

#include <algorithm>
#include <iostream>

#include "platform/win32/Process.h"

namespace vantor {

namespace {

constexpr std::uint64_t EXIT_FATAL = 42;

} // namespace

bool DestructionHooks::add(Hook hook)
{
    const auto end = hooks_.begin() + static_cast<std::ptrdiff_t>(count_);
    // Tested before the capacity, so adding a held hook again succeeds even when all slots are
    // taken.
    if (std::find(hooks_.begin(), end, hook) != end)
        return true;
    if (count_ == CAPACITY) {
        std::cerr << "CRITICAL ERROR: no room for another destruction hook; " << CAPACITY << " are held" << std::endl;
        platform::exitProcess(EXIT_FATAL);
    }
    hooks_[count_++] = hook;
    return true;
}

} // namespace vantor
