#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/spark/Interpolator.h"
#include "platform/spark/Registerable.h"

namespace SPK {

// The particle parameters, numbered as the flag sets count them (flag = 1 << parameter).
enum ModelParam {
    PARAM_RED = 0,
    PARAM_GREEN = 1,
    PARAM_BLUE = 2,
    PARAM_ALPHA = 3,
    PARAM_SIZE = 4,
    PARAM_MASS = 5,
    PARAM_ANGLE = 6,
    PARAM_TEXTURE_INDEX = 7,
    PARAM_ROTATION_SPEED = 8,
    PARAM_CUSTOM_0 = 9,
};
constexpr int PARAM_COUNT = 10;

enum ModelFlag : std::uint32_t {
    FLAG_NONE = 0,
    FLAG_RED = 1u << PARAM_RED,
    FLAG_GREEN = 1u << PARAM_GREEN,
    FLAG_BLUE = 1u << PARAM_BLUE,
    FLAG_ALPHA = 1u << PARAM_ALPHA,
    FLAG_SIZE = 1u << PARAM_SIZE,
    FLAG_MASS = 1u << PARAM_MASS,
    FLAG_ANGLE = 1u << PARAM_ANGLE,
    FLAG_TEXTURE_INDEX = 1u << PARAM_TEXTURE_INDEX,
    FLAG_ROTATION_SPEED = 1u << PARAM_ROTATION_SPEED,
    FLAG_CUSTOM_0 = 1u << PARAM_CUSTOM_0,
};

// What every particle of a group is born with: which parameters it carries and how each one
// is given (one value; birth and death values for a mutable one; a range for a random one;
// birth and death ranges for one both mutable and random; a curve for an interpolated one),
// and its life time (a range, or immortal).
//
// Flags: a parameter is carried only when enabled; mutable, random and interpolated flags
// of a parameter that is not enabled are dropped, and interpolated wins over the other two.
class Model : public Registerable {
public:
    Model(std::uint32_t enabled = FLAG_RED | FLAG_GREEN | FLAG_BLUE, std::uint32_t mutableFlags = FLAG_NONE,
          std::uint32_t random = FLAG_NONE, std::uint32_t interpolated = FLAG_NONE);
    static Model* create(std::uint32_t enabled = FLAG_RED | FLAG_GREEN | FLAG_BLUE,
                         std::uint32_t mutableFlags = FLAG_NONE, std::uint32_t random = FLAG_NONE,
                         std::uint32_t interpolated = FLAG_NONE);

    std::string getClassName() const override { return "Model"; }
    Registerable* clone() const override { return new Model(*this); }

    // Each answers false, changing nothing, when the number of values does not fit the
    // parameter's flags.
    bool setParam(ModelParam param, float value);
    bool setParam(ModelParam param, float a, float b);
    bool setParam(ModelParam param, float startMin, float startMax, float endMin, float endMax);

    // Lives drawn from min to max seconds (given the wrong way round, they are swapped).
    void setLifeTime(float min, float max);
    void setImmortal(bool immortal) { immortal_ = immortal; }
    bool isImmortal() const { return immortal_; }
    float getLifeTimeMin() const { return lifeTimeMin_; }
    float getLifeTimeMax() const { return lifeTimeMax_; }

    // The curve of an interpolated parameter; null for any other.
    Interpolator* getInterpolator(ModelParam param);
    const Interpolator* getInterpolator(ModelParam param) const;

    std::uint32_t getFlags() const { return enabled_; }
    std::uint32_t getMutableFlags() const { return mutable_; }
    std::uint32_t getRandomFlags() const { return random_; }
    std::uint32_t getInterpolatedFlags() const { return interpolated_; }
    bool isEnabled(ModelParam p) const { return (enabled_ & bit(p)) != 0; }
    bool isMutable(ModelParam p) const { return (mutable_ & bit(p)) != 0; }
    bool isRandom(ModelParam p) const { return (random_ & bit(p)) != 0; }
    bool isInterpolated(ModelParam p) const { return (interpolated_ & bit(p)) != 0; }

    // The parameter's value for a particle not carrying it.
    static float getDefaultValue(ModelParam param);
    // The stored values: [0] single or birth (min), [1] death or max, [2], [3] death range.
    const std::array<float, 4>& getValues(ModelParam param) const { return values_[param]; }

private:
    static std::uint32_t bit(ModelParam p) { return 1u << p; }

    std::uint32_t enabled_;
    std::uint32_t mutable_;
    std::uint32_t random_;
    std::uint32_t interpolated_;
    std::array<std::array<float, 4>, PARAM_COUNT> values_{};
    std::array<Interpolator, PARAM_COUNT> interpolators_{};
    float lifeTimeMin_ = 1.0f;
    float lifeTimeMax_ = 1.0f;
    bool immortal_ = false;
};

} // namespace SPK
