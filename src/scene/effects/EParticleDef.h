#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/effects/ParticleRange.h"

// The data that describes a particle effect: plain records, filled only by loading
// "core.dat" and read once when a running effect is built from them. Every field is
// stored under its own name, in declaration order.
namespace vantor {

// One key of a course over time: at time_ (seconds) up to three values.
struct ETimeParam {
    float time_ = 0.0f;
    float value1_ = 0.0f;
    float value2_ = 0.0f;
    float value3_ = 0.0f;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("time_", time_);
        ar& make_nvp("value1_", value1_);
        ar& make_nvp("value2_", value2_);
        ar& make_nvp("value3_", value3_);
    }
};

// A course of up to three values over time: type_ 1 interpolates linearly between keys,
// any other value holds each key's values until the next key.
struct ETimeLine {
    std::int32_t type_ = 0;
    std::vector<ETimeParam> timeLines_; // in increasing time

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("type_", type_);
        ar& make_nvp("timeLines_", timeLines_);
    }
};

// The zone particles start in or a modifier acts in: 1 plane, 2 ring, 3 point, 4 line,
// 5 box, any other kind none.
struct EZone {
    std::int32_t type_ = 0;
    Vector2d delta_;                      // from the layer's position plus its delta
    Vector3d normal_{0.0, 0.0, 1.0};      // of a plane
    float minradius_ = 0.0f;              // ring radii, scaled by the layer's size
    float radius_ = 0.0f;
    Vector2d p0_;                         // ends of a line, from the zone's position
    Vector2d p1_;
    Vector3d dimension_;                  // edge lengths of a box

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("type_", type_);
        ar& make_nvp("delta_", delta_);
        ar& make_nvp("normal_", normal_);
        ar& make_nvp("minradius_", minradius_);
        ar& make_nvp("radius_", radius_);
        ar& make_nvp("p0_", p0_);
        ar& make_nvp("p1_", p1_);
        ar& make_nvp("dimension_", dimension_);
    }
};

// A modifier shared by the groups of a layer: 1 collision, 2 destroyer, 3 linear force,
// 4 modifier group, 5 obstacle, 6 point mass, 7 vortex.
struct EModifier {
    std::string name_; // label only
    std::int32_t type_ = 0;
    Vector3d force_;     // of a linear force
    Vector3d position_;  // centre of a vortex
    Vector3d direction_; // axis of a vortex
    float scale_ = 1.0f;
    float elasticity_ = 1.0f;
    float bouncingRatio_ = 1.0f;
    float friction_ = 1.0f;
    float mass_ = 1.0f;
    float minDistance_ = 0.05f;
    float rotationSpeed_ = 1.0f;
    float attractionSpeed_ = 0.0f;
    EZone zone_;
    std::string trigger_;         // "ALWAYS", "INSIDE_ZONE", ... ; empty: inside the zone
    std::string forceFactorType_; // "FACTOR_NONE", "FACTOR_LINEAR", "FACTOR_SQUARE"
    std::string modelParam_;      // "PARAM_SIZE", "PARAM_RED", ...

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("name_", name_);
        ar& make_nvp("type_", type_);
        ar& make_nvp("force_", force_);
        ar& make_nvp("position_", position_);
        ar& make_nvp("direction_", direction_);
        ar& make_nvp("scale_", scale_);
        ar& make_nvp("elasticity_", elasticity_);
        ar& make_nvp("bouncingRatio_", bouncingRatio_);
        ar& make_nvp("friction_", friction_);
        ar& make_nvp("mass_", mass_);
        ar& make_nvp("minDistance_", minDistance_);
        ar& make_nvp("rotationSpeed_", rotationSpeed_);
        ar& make_nvp("attractionSpeed_", attractionSpeed_);
        ar& make_nvp("zone_", zone_);
        ar& make_nvp("trigger_", trigger_);
        ar& make_nvp("forceFactorType_", forceFactorType_);
        ar& make_nvp("modelParam_", modelParam_);
    }
};

// One emitter, and so one particle group, of a layer: 1 normal, 2 random, 3 spheric,
// 4 static, 5 straight; any other kind emits as a normal one.
struct EEmitter {
    std::string name_; // label only
    std::int32_t type_ = 0;
    float angleA_ = 0.0f; // spheric inner and outer angle, in half-turns
    float angleB_ = 0.0f;
    std::int32_t group_ = 0; // capacity of the group
    float flow_ = 0.0f;      // particles per second
    std::int32_t tank_ = 1;  // particles in all; -1 unlimited
    float forceMin_ = 0.0f;  // launch speed range, scaled by the layer's size
    float forceMax_ = 0.0f;
    Vector3d direction_;
    EZone zone_;
    ETimeLine flowTimeLine_;
    ETimeLine forceTimeLine_;
    ETimeLine directionTimeLine_;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("name_", name_);
        ar& make_nvp("type_", type_);
        ar& make_nvp("angleA_", angleA_);
        ar& make_nvp("angleB_", angleB_);
        ar& make_nvp("group_", group_);
        ar& make_nvp("flow_", flow_);
        ar& make_nvp("tank_", tank_);
        ar& make_nvp("forceMin_", forceMin_);
        ar& make_nvp("forceMax_", forceMax_);
        ar& make_nvp("direction_", direction_);
        ar& make_nvp("zone_", zone_);
        ar& make_nvp("flowTimeLine_", flowTimeLine_);
        ar& make_nvp("forceTimeLine_", forceTimeLine_);
        ar& make_nvp("directionTimeLine_", directionTimeLine_);
    }
};

// How a layer's particles are drawn.
struct ERenderer {
    std::string texturePath_; // below "/textures/"; empty: the layer cannot be built
    bool noGlow_ = false;     // alpha blending instead of additive
    bool noAlign_ = false;    // never align quads to the particle's direction
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    std::int32_t rowTextureCount_ = 1; // frame grid of the texture
    std::int32_t columnTextureCount_ = 1;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("texturePath_", texturePath_);
        ar& make_nvp("noGlow_", noGlow_);
        ar& make_nvp("noAlign_", noAlign_);
        ar& make_nvp("scaleX_", scaleX_);
        ar& make_nvp("scaleY_", scaleY_);
        ar& make_nvp("rowTextureCount_", rowTextureCount_);
        ar& make_nvp("columnTextureCount_", columnTextureCount_);
    }
};

// One set of values, or one curve point, of a model parameter; type_ says how many of
// the values count (1, 2 or 3).
struct EModelParamTimeLine {
    float time_ = 0.0f; // curve x: fraction of the particle's life
    std::int32_t type_ = 1;
    float value1_ = 0.0f;
    float value2_ = 0.0f;
    float value3_ = 0.0f;
    float value4_ = 0.0f;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("time_", time_);
        ar& make_nvp("type_", type_);
        ar& make_nvp("value1_", value1_);
        ar& make_nvp("value2_", value2_);
        ar& make_nvp("value3_", value3_);
        ar& make_nvp("value4_", value4_);
    }
};

// One particle parameter of the model: 0 red, 1 green, 2 blue, 3 alpha, 4 size, 5 mass,
// 6 angle, 7 texture index, 8 rotation speed.
struct EModelParam {
    std::int32_t type_ = 11;
    bool isMutable_ = false;
    bool isRandom_ = false;
    bool isInterpolated_ = false;
    std::vector<EModelParamTimeLine> timeLines_;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("type_", type_);
        ar& make_nvp("isMutable_", isMutable_);
        ar& make_nvp("isRandom_", isRandom_);
        ar& make_nvp("isInterpolated_", isInterpolated_);
        ar& make_nvp("timeLines_", timeLines_);
    }
};

struct EModel {
    std::vector<EModelParam> params_;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("params_", params_);
    }
};

// Commands at fixed times (seconds) after a layer starts.
struct EEmitterTimeLine {
    std::vector<std::pair<float, std::string>> timeLines_;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("timeLines_", timeLines_);
    }
};

// Commands when a particle dies (true) or is born (false).
struct EParticleTimeLine {
    std::vector<std::pair<bool, std::string>> timeLines_;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("timeLines_", timeLines_);
    }
};

// One layer of an effect. internalParticles_ holds the templates that a layer's
// "createParticle" command starts; they nest to any depth.
struct EParticleLayerDef {
    std::string name_;
    float baseSize_ = 0.0f; // 0 keeps the size inherited from the effect
    float lifeTime_ = 0.0f;
    float lifeTimeMin_ = 0.0f;
    float lifeTimeMax_ = 0.0f;
    Vector2d delta_;
    Vector2d position_;
    bool hide_ = false; // built, but never runs
    Vector2d gravity_;
    std::vector<EEmitter> emitters_;
    std::vector<EModifier> modifiers_;
    ERenderer renderer_;
    EModel model_;
    EEmitterTimeLine emitterTimeLine_;
    EParticleTimeLine particleTimeLine_;
    std::vector<EParticleLayerDef> internalParticles_;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        // Each template is read one call deeper: a file nesting them past the most is refused
        // before the stack runs out.
        const particle_range::LayerNesting nesting(Archive::is_loading::value);
        ar& make_nvp("name_", name_);
        ar& make_nvp("baseSize_", baseSize_);
        ar& make_nvp("lifeTime_", lifeTime_);
        ar& make_nvp("lifeTimeMin_", lifeTimeMin_);
        ar& make_nvp("lifeTimeMax_", lifeTimeMax_);
        ar& make_nvp("delta_", delta_);
        ar& make_nvp("position_", position_);
        ar& make_nvp("hide_", hide_);
        ar& make_nvp("gravity_", gravity_);
        ar& make_nvp("emitters_", emitters_);
        ar& make_nvp("modifiers_", modifiers_);
        ar& make_nvp("renderer_", renderer_);
        ar& make_nvp("model_", model_);
        ar& make_nvp("emitterTimeLine_", emitterTimeLine_);
        ar& make_nvp("particleTimeLine_", particleTimeLine_);
        ar& make_nvp("internalParticles_", internalParticles_);
    }
};

// One named effect: its layers, built in order.
struct EParticleDef {
    std::string name_; // the key in the particle manager's library
    float baseSize_ = 0.0f;
    float lifeTime_ = 0.0f;
    float lifeTimeMin_ = 0.0f;
    float lifeTimeMax_ = 0.0f;
    Vector2d delta_;
    Vector2d position_;
    std::vector<EParticleLayerDef> layers_;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("name_", name_);
        ar& make_nvp("baseSize_", baseSize_);
        ar& make_nvp("lifeTime_", lifeTime_);
        ar& make_nvp("lifeTimeMin_", lifeTimeMin_);
        ar& make_nvp("lifeTimeMax_", lifeTimeMax_);
        ar& make_nvp("delta_", delta_);
        ar& make_nvp("position_", position_);
        ar& make_nvp("layers_", layers_);
    }
};

} // namespace vantor
