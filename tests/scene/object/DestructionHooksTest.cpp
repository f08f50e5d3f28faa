#include "scene/object/DestructionHooks.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Hooks that do next to nothing, each something of its own, so that no linker folds two of
// them into one function.
volatile std::size_t lastHook = 0;

template <std::size_t N>
void idleHook(Serializable* /*object*/)
{
    lastHook = N;
}

template <std::size_t... N>
constexpr std::array<DestructionHooks::Hook, sizeof...(N)> idleHooks(std::index_sequence<N...>)
{
    return {&idleHook<N>...};
}

// A holder whose hook found no room would keep pointers to ended objects: the process ends
// at once, with a line that says why, however many hooks the engine registered before.
TEST(DestructionHooksDeathTest, AHookThatFindsTheListFullEndsTheProcessSayingSo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr auto hooks = idleHooks(std::make_index_sequence<DestructionHooks::CAPACITY + 1>());
    EXPECT_EXIT(
        {
            for (DestructionHooks::Hook hook : hooks)
                DestructionHooks::add(hook);
        },
        ::testing::ExitedWithCode(42), "no room for another destruction hook; 4 are held");
}

// Registering a hook that is already held takes no room, however often it is done.
TEST(DestructionHooksDeathTest, AHookAlreadyHeldTakesNoSecondPlace)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (std::size_t i = 0; i <= DestructionHooks::CAPACITY; ++i)
                DestructionHooks::add(&idleHook<0>);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vantor
