#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "scene/base/ValueRange.h"

namespace vantor {

struct EParticleDef;

// The ranges of the kinds of number that an effect definition hands the particle layer.
// The layer computes in floats and turns rates into whole particles: one flipped bit makes
// a rate of 40 particles a second 7e20, and a step's launches overflow every integer. The
// limits lie far beyond what an effect needs (the sample's rates are below 50, its effects
// a few hundred pixels across and a second long) and far enough below the float limits
// that a step with every number at its limit stays finite.
namespace particle_range {

// Where zones, layers and vortices lie, and the lengths that shape zones: offsets, radii,
// line ends, box edges, a point mass's least distance.
inline constexpr ValueRange POSITION{"pixels", -1.0e6, 1.0e6};
// Directions and normals, which count only by their direction.
inline constexpr ValueRange DIRECTION{"", -1.0e6, 1.0e6};
// Scales and ratios: the effect's size, the quads' scales, a collision's reach and
// elasticity, an obstacle's bounce and friction.
inline constexpr ValueRange FACTOR{"", -1.0e3, 1.0e3};
inline constexpr ValueRange LIFE{"seconds", 0.0, 1.0e4};
// Keys of the emitter curves and the times of the layer's commands.
inline constexpr ValueRange TIME{"seconds", 0.0, 1.0e5};
// A negative rate sends the whole tank at once.
inline constexpr ValueRange FLOW{"particles a second", -1.0e5, 1.0e5};
inline constexpr ValueRange CAPACITY{"particles", 0.0, 1.0e4};
// -1: no end.
inline constexpr ValueRange TANK{"particles", -1.0, 1.0e7};
inline constexpr ValueRange SPEED{"pixels a second", -1.0e5, 1.0e5};
inline constexpr ValueRange ACCELERATION{"pixels a second squared", -1.0e6, 1.0e6};
inline constexpr ValueRange HALF_TURNS{"half-turns", -1.0e3, 1.0e3};
inline constexpr ValueRange SPIN{"radians a second", -1.0e4, 1.0e4};
inline constexpr ValueRange MASS{"", -1.0e9, 1.0e9};
// A particle parameter's values (colours 0 to 255, sizes, masses, angles, spins) and its
// curve points' shares of the life.
inline constexpr ValueRange PARAMETER{"", -1.0e6, 1.0e6};
// Rows and columns of a texture's frame grid.
inline constexpr ValueRange FRAMES{"frames", 0.0, 1024.0};
// A modifier's kind: any other ends the program when the effect is made.
inline constexpr ValueRange MODIFIER_KIND{"", 1.0, 7.0};

// What one effect holds, its layers' templates at every depth included. Each layer is a
// particle system built whenever the effect is made, each emitter a group stepped every frame
// with every modifier of its layer, and the groups' capacities are the particles they keep.
inline constexpr std::size_t MOST_LAYERS = 64;
inline constexpr std::size_t MOST_EMITTERS = 64;
inline constexpr std::size_t MOST_MODIFIERS = 64;
inline constexpr std::int64_t MOST_PARTICLES = 20000;
// Layers inside each other: a layer, its template, that template's template... Reading,
// building and copying go one call deeper for each.
inline constexpr int MOST_NESTING = 8;
// The entries of one list: a curve's keys, the parameters of a model and the values of
// each, the commands of a layer's time lines. The layer walks some every frame and inserts
// others in order.
inline constexpr std::size_t MOST_ENTRIES = 256;

// Counts the layer definitions being read inside each other while it stands: one more
// than MOST_NESTING is refused (ValueRangeError) before the read goes deeper. Writing
// counts nothing.
class LayerNesting {
public:
    explicit LayerNesting(bool reading);
    ~LayerNesting();
    LayerNesting(const LayerNesting&) = delete;
    LayerNesting& operator=(const LayerNesting&) = delete;

private:
    bool reading_;
    static thread_local int depth_;
};

// Every number of the definition, its nested layers' included, each against its range, and
// what the whole effect and each of its lists hold: ValueRangeError naming the effect (by
// `name`, as the library knows it), where the number or list lies in it and the number, at
// the first one out of range.
void checkEffect(const std::string& name, const EParticleDef& def);

} // namespace particle_range

} // namespace vantor
