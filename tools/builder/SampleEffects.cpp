#include "builder/SampleEffects.h"

#include <algorithm>
#include <cmath>

#include "scene/effects/EParticleDef.h"
#include "scene/effects/ParticleManager.h"
#include "scene/object/AnimationObject.h"

namespace vantor::tools {

namespace {

constexpr int SPARK_SIZE = 16;

// A soft white dot: full in the middle, clear at the rim.
Image drawSpark()
{
    Image spark(SPARK_SIZE, SPARK_SIZE, Rgba{255, 255, 255, 0});
    const double centre = (SPARK_SIZE - 1) / 2.0;
    for (int y = 0; y < SPARK_SIZE; ++y)
        for (int x = 0; x < SPARK_SIZE; ++x) {
            const double d = std::hypot(x - centre, y - centre) / (SPARK_SIZE / 2.0);
            const double a = std::clamp(1.0 - d * d, 0.0, 1.0);
            spark.at(x, y).a = static_cast<std::uint8_t>(a * 255.0);
        }
    return spark;
}

// One value, or a curve point at a share of the particle's life.
EModelParamTimeLine one(float value, float time = 0.0f)
{
    EModelParamTimeLine entry;
    entry.type_ = 1;
    entry.time_ = time;
    entry.value1_ = value;
    return entry;
}

// Birth and death values of a mutable parameter.
EModelParamTimeLine two(float birth, float death)
{
    EModelParamTimeLine entry;
    entry.type_ = 2;
    entry.value1_ = birth;
    entry.value2_ = death;
    return entry;
}

EModelParam param(int kind, std::vector<EModelParamTimeLine> entries, bool isMutable = false,
                  bool interpolated = false)
{
    EModelParam p;
    p.type_ = kind;
    p.isMutable_ = isMutable;
    p.isInterpolated_ = interpolated;
    p.timeLines_ = std::move(entries);
    return p;
}

// Gold light: the colour of every sample effect's particles (0 to 255).
void gold(EParticleLayerDef& layer)
{
    layer.model_.params_.push_back(param(0, {one(255.0f)}));
    layer.model_.params_.push_back(param(1, {one(215.0f)}));
    layer.model_.params_.push_back(param(2, {one(110.0f)}));
}

EParticleLayerDef sparkLayer(const std::string& name)
{
    EParticleLayerDef layer;
    layer.name_ = name;
    layer.renderer_.texturePath_ = "spark.png";
    gold(layer);
    return layer;
}

// A steady glow around the effect's point: dots rise from a ring and fade in and out.
EParticleLayerDef glowLayer()
{
    EParticleLayerDef layer = sparkLayer("glow");
    layer.lifeTimeMin_ = 0.6f;
    layer.lifeTimeMax_ = 1.0f;
    layer.gravity_ = Vector2d(0.0, -20.0);
    EEmitter emitter;
    emitter.type_ = 2;
    emitter.group_ = 60;
    emitter.flow_ = 40.0f;
    emitter.tank_ = -1;
    emitter.forceMin_ = 5.0f;
    emitter.forceMax_ = 15.0f;
    emitter.zone_.type_ = 2;
    emitter.zone_.radius_ = 18.0f;
    layer.emitters_.push_back(emitter);
    layer.model_.params_.push_back(param(3, {one(0.0f, 0.0f), one(255.0f, 0.3f), one(0.0f, 1.0f)}, false, true));
    layer.model_.params_.push_back(param(4, {one(12.0f)}));
    return layer;
}

// Now and then a larger dot flares on the point and fades.
EParticleLayerDef twinkleLayer()
{
    EParticleLayerDef layer = sparkLayer("twinkle");
    layer.lifeTime_ = 0.5f;
    EEmitter emitter;
    emitter.type_ = 4;
    emitter.group_ = 8;
    emitter.flow_ = 4.0f;
    emitter.tank_ = -1;
    emitter.zone_.type_ = 3;
    layer.emitters_.push_back(emitter);
    layer.model_.params_.push_back(param(3, {two(255.0f, 0.0f)}, true));
    layer.model_.params_.push_back(param(4, {one(24.0f)}));
    return layer;
}

EParticleDef sparkle()
{
    EParticleDef def;
    def.name_ = "sparkle";
    def.baseSize_ = 1.0f;
    def.layers_ = {glowLayer(), twinkleLayer()};
    return def;
}

// A burst of a dozen dots that rise and fade; a moment after it starts, a flash of its own
// lights up where it began.
EParticleDef hint()
{
    EParticleLayerDef burst = sparkLayer("burst");
    burst.lifeTime_ = 1.0f;
    burst.gravity_ = Vector2d(0.0, -40.0);
    EEmitter emitter;
    emitter.type_ = 2;
    emitter.group_ = 12;
    emitter.flow_ = -1.0f;
    emitter.tank_ = 12;
    emitter.forceMin_ = 20.0f;
    emitter.forceMax_ = 40.0f;
    emitter.zone_.type_ = 3;
    burst.emitters_.push_back(emitter);
    burst.model_.params_.push_back(param(3, {two(255.0f, 0.0f)}, true));
    burst.model_.params_.push_back(param(4, {one(10.0f)}));

    EParticleLayerDef flash = sparkLayer("flash");
    flash.lifeTime_ = 0.4f;
    EEmitter once;
    once.type_ = 4;
    once.group_ = 1;
    once.flow_ = -1.0f;
    once.tank_ = 1;
    once.zone_.type_ = 3;
    flash.emitters_.push_back(once);
    flash.model_.params_.push_back(param(3, {two(255.0f, 0.0f)}, true));
    flash.model_.params_.push_back(param(4, {one(32.0f)}));
    burst.internalParticles_.push_back(flash);
    burst.emitterTimeLine_.timeLines_.emplace_back(0.1f, "createParticle|flash");

    EParticleDef def;
    def.name_ = "hint";
    def.baseSize_ = 1.0f;
    def.layers_ = {burst};
    return def;
}

} // namespace

std::vector<std::pair<std::string, Image>> drawSampleEffectTextures()
{
    return {{"spark.png", drawSpark()}};
}

void fillSampleEffects()
{
    auto& library = ParticleManager::instance().lib_;
    for (EParticleDef def : {sparkle(), hint()})
        library[def.name_] = def;
}

void addSignpostEffects(AnimationObject& signpost)
{
    // One sparkle kept for good just above the sign; a hint every two to three seconds,
    // at most two at a time, somewhere on the post's picture.
    signpost.addEffect("sparkle", Vector3d(signpost.getX(), signpost.getY() - 20.0, 0.0), 0.0f, 0.0f, -1, 1, false);
    signpost.addZoneEffect("hint", &signpost, 2.5f, 0.5f, -1, 2, false);
}

} // namespace vantor::tools
