#pragma once

#include <array>
#include <cstddef>

namespace vantor {

class Serializable;

// What holds plain pointers to objects it does not own (the cursor's hovered and held
// object and its hover lists) registers here, and the root destructor tells it of every
// object that ends, so no deleter has to. A hook runs when only the root part of the object
// is left: it may compare and drop the pointer, never call the object.
class DestructionHooks {
public:
    using Hook = void (*)(Serializable* object);
    static constexpr std::size_t CAPACITY = 4;

    // Adds a hook once; a hook already there is kept once. True, so that a static initialiser
    // can register. A hook that finds the list full cannot be left out quietly: its holder
    // would keep pointers to ended objects. It ends the process (exit code 42) with a line on
    // standard error naming the capacity.
    static bool add(Hook hook);
    // Runs every hook with the object, in the order they were added. Levels are cleared by
    // deleting objects in bulk: no allocation, no lookup.
    static void run(Serializable* object) noexcept
    {
        for (std::size_t i = 0; i < count_; ++i)
            hooks_[i](object);
    }

private:
    // Constant-initialised, so hooks added during static initialisation find them ready.
    static inline std::array<Hook, CAPACITY> hooks_{};
    static inline std::size_t count_ = 0;
};

} // namespace vantor
