#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace vantor {

// The running effects of the whole game, counted where every effect joins a generator: the
// generators of the objects, of the effect objects and of the zone effects alike. One generator
// keeps at most EffectGenerator::MOST_KEPT, but a level or a save may hold any number of
// generators; together they run no more than MOST_RUNNING. A spawn past it makes nothing, and
// the generator spawns again once effects have ended and left room; a file whose generators say
// that more are running together is refused as damaged (EffectGenerator's read). The first spawn
// refused in a level is told in the log, none after it until another level is read or started: a
// level that keeps the game full would otherwise refuse a spawn every frame.
class EffectBudget {
public:
    // The most effects the game runs at once: fifty times the sample game's busiest moment (10,
    // every room and every effect object counted) and room for two generators each keeping as
    // many as one may. Each effect is a particle system of its own, updated and drawn every
    // frame, and a file of a few kilobytes can ask for generators at the most they keep again
    // and again: in the release game on one core, the garden with this many sparkles running
    // over many generators takes about 7.5 MB more than as it ships, and twice the frame of one
    // generator at the most it keeps, with the software renderer (bench BM_GardenFrame); twice
    // as many took 20 MB, and a thousand generators at 256 each took gigabytes.
    static constexpr std::int32_t MOST_RUNNING = 512;

    // The effects the game's generators hold now (a level set aside while a file is read left
    // out, see Aside).
    static std::int64_t running() { return running_; }
    // Room for one more effect.
    static bool hasRoom() { return running_ < MOST_RUNNING; }

    // True for the first spawn refused for want of room in the running level, false for every
    // later one.
    static bool firstRefusalInLevel() noexcept { return !std::exchange(refusalTold_, true); }
    // Another level runs: its first refused spawn is told (a level read or started).
    static void newLevel() noexcept { refusalTold_ = false; }

    // The effects one generator holds, as they are counted in the game's: `follow` after every
    // change to the generator's list. A moved share goes with the effects it counted; a copied
    // one starts at none, its generator counting the effects it clones as it keeps them.
    class Share {
    public:
        Share() = default;
        Share(const Share&) noexcept {}
        Share(Share&& other) noexcept : counted_(std::exchange(other.counted_, 0)) {}
        Share& operator=(const Share&) noexcept { return *this; }
        Share& operator=(Share&& other) noexcept
        {
            if (this != &other) {
                running_ -= counted_;
                counted_ = std::exchange(other.counted_, 0);
            }
            return *this;
        }
        ~Share() { running_ -= counted_; }

        // The generator now holds `held` effects.
        void follow(std::size_t held) noexcept
        {
            running_ += static_cast<std::int64_t>(held) - counted_;
            counted_ = static_cast<std::int64_t>(held);
        }

    private:
        std::int64_t counted_ = 0;
    };

    // The running level's effects while the level waits aside for a file to be read into the
    // emptied engine: they run no more, so the level being read has the whole budget to make its
    // effects at once. They count again when the level comes back or just before it ends (its
    // effects then leave the count as they are deleted), whichever comes first, once.
    class Aside {
    public:
        Aside() noexcept : held_(std::exchange(running_, 0)) {}
        ~Aside() { countAgain(); }
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;

        void countAgain() noexcept { running_ += std::exchange(held_, 0); }

    private:
        std::int64_t held_;
    };

private:
    static inline std::int64_t running_ = 0;
    static inline bool refusalTold_ = false; // in the running level
};

} // namespace vantor
