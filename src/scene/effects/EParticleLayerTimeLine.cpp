// How a running layer changes over time: its emitters' looping curves, the commands at
// fixed times after it starts, and the commands run when its particles are born or die.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/spark/SPK.h"
#include "scene/base/Logger.h"
#include "scene/base/MathHelpers.h"
#include "scene/base/TextHelpers.h"
#include "scene/effects/EParticle.h"
#include "scene/sound/SoundManager.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src\\scene\\Effects";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

// One frame of an emitter curve: advances its clock by dt ms and gives the values at the
// new time. A curve without keys stands still and gives nothing. Past its last key the
// curve starts again on the next frame.
bool stepCurve(EParticleLayer::EmitterCurve& curve, int dt, std::array<float, 3>& values)
{
    const std::vector<ETimeParam>& keys = curve.second.timeLines_;
    if (keys.empty())
        return false;
    curve.first += dt;
    const float t = static_cast<float>(curve.first) * 0.001f;
    // Finds the last key whose time has come, so the keys must be in rising order of time. With
    // keys at 0, 1 and 3 s, t = 1.5 picks key 1.
    std::size_t m = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].time_ <= t)
            m = i;
    // The clock drops to 0 in the frame that reaches the last key, while that key's values are
    // still given. A curve with a single key is at its last key in every frame and so stays
    // constant.
    const bool last = m + 1 == keys.size();
    if (last)
        curve.first = 0;
    const ETimeParam& key = keys[m];
    values = {key.value1_, key.value2_, key.value3_};
    // Before the first key the first key's values hold, linear or not.
    if (curve.second.type_ == 1 && !last && key.time_ <= t) {
        // Type 1 is linear: between 10 at 1 s and 30 at 3 s, t = 1.5 gives f = 0.25 and the value
        // 15. Other types hold the key's values until the next key.
        const ETimeParam& next = keys[m + 1];
        const float span = next.time_ - key.time_;
        const float f = span > 0.0f ? (t - key.time_) / span : 0.0f;
        values[0] += (next.value1_ - key.value1_) * f;
        values[1] += (next.value2_ - key.value2_) * f;
        values[2] += (next.value3_ - key.value3_) * f;
    }
    return true;
}

} // namespace

std::size_t& EParticleLayer::startedParticlesHeld()
{
    static std::size_t held = 0;
    return held;
}

std::size_t EParticleLayer::startedParticles()
{
    return startedParticlesHeld();
}

// Counts capacities, not live particles, with negative ones as 0 just as createSystem does.
// Templates are counted through all their levels: emitters of 100 and 50 and a template keeping 30
// give 180.
std::size_t EParticleLayer::keptParticles() const
{
    std::size_t kept = 0;
    for (const auto& [emitter, capacity] : spkEmitters_)
        kept += static_cast<std::size_t>(std::max(capacity, 0));
    for (const auto& [name, layer] : internalTemplates_)
        if (layer != nullptr)
            kept += layer->keptParticles();
    return kept;
}

// A layer weighs at least STARTED_LEAST, so even one without capacity uses up some of the limit.
// Reaching the limit exactly is still allowed. The total rises only after the copy is made, so an
// exception while copying leaves it as it was.
EParticleLayer* EParticleLayer::startCopy(const EParticleLayer& layer)
{
    const std::size_t weight = std::max(layer.keptParticles(), STARTED_LEAST);
    std::size_t& held = startedParticlesHeld();
    if (held + weight > MOST_STARTED_PARTICLES) {
        static bool told = false;
        if (!told)
            VLOG(CODE_WARNING, FILE_CONST, "vantor::EParticleLayer::runCommand")
                << "WARNING: effect layer \"" << layer.getName() << "\" not started: the started layers keep " << held
                << " particles, and " << MOST_STARTED_PARTICLES << " at most; later refusals are not logged" << logEnd;
        told = true;
        return nullptr;
    }
    auto* copy = new EParticleLayer(layer);
    copy->startedWeight_ = weight;
    held += weight;
    return copy;
}

void EParticleLayer::loadEmitterTimeLine(const EEmitterTimeLine& def)
{
    for (const auto& [time, command] : def.timeLines_) {
        isEmitterTimeLine_ = true;
        emitterTimeLineCommands_.push_back({false, {time, command}});
    }
}

void EParticleLayer::loadParticleTimeLine(const EParticleTimeLine& def)
{
    for (const auto& [onDeath, command] : def.timeLines_) {
        const std::int16_t kind = onDeath ? 1 : 0;
        particleTimeLineCommands_.emplace_back(kind, command);
        if (onDeath)
            isParticleTimeLineDeath_ = true;
        else
            isParticleTimeLineBirth_ = true;
    }
}

void EParticleLayer::runEmitterTimeLine()
{
    const float now = static_cast<float>(emitterCurrentTime_) * 0.001f;
    // A command runs in the first frame whose time has reached it, and its done flag keeps it from
    // running again. After a long frame several may be due; they run in list order, not by time.
    for (auto& [done, timed] : emitterTimeLineCommands_) {
        if (done || timed.first > now)
            continue;
        const Vector2d at = getPosition();
        runCommand(timed.second, at.x_, at.y_);
        done = true;
    }
}

void EParticleLayer::onParticleEvent(std::int16_t kind, double x, double y)
{
    for (const auto& [commandKind, command] : particleTimeLineCommands_)
        if (commandKind == kind)
            runCommand(command, x, y);
}

// A command is a row of fields split at "|". "createParticle|spark" starts a copy of each template
// named spark at x, y. "playSound|hit|2" passes 3 to play; a count that is not a number reads as 0
// and passes 1. Other words, or too few fields, do nothing.
void EParticleLayer::runCommand(const std::string& command, double x, double y)
{
    const std::vector<std::string> fields = split(command, "|");
    if (fields.empty())
        return;
    if (fields[0] == "createParticle") {
        if (fields.size() < 2)
            return;
        for (const auto& [name, layer] : internalTemplates_) {
            if (name != fields[1] || layer == nullptr)
                continue;
            EParticleLayer* started = startCopy(*layer);
            if (started == nullptr)
                continue;
            internalParticlesShowing_.emplace_back(false, started);
            started->setPosition(x, y);
            started->setName(getName());
        }
    }
    if (fields[0] == "playSound" && fields.size() >= 3) {
        const int repeats = static_cast<int>(std::strtol(fields[2].c_str(), nullptr, 10));
        SoundManager::instance().play(fields[1], repeats + 1, false, -1);
    }
}

// The layer built here is a pattern: update does not step internalTemplates_, and runCommand
// starts copies of it. Its constructor comes back here for definitions nested inside this one.
void EParticleLayer::addInternalParticle(const EParticleLayerDef& def)
{
    auto* layer = new EParticleLayer(Vector2d(0.0, 0.0), src_, def);
    internalTemplates_.emplace_back(def.name_, layer);
    layer->setName(def.name_);
}

bool EParticleLayer::update(int dt)
{
    if (!init_)
        return false;
    const std::size_t count = std::min<std::size_t>({spkEmitters_.size(), emittersFlowData_.size(), emittersForceData_.size(),
                                        emittersDirectionsData_.size()});
    std::array<float, 3> v{};
    for (std::size_t i = 0; i < count; ++i) {
        SPK::Emitter* emitter = spkEmitters_[i].first;
        // A direction curve is stepped only for these two kinds of emitter; for the others its
        // clock stands still.
        if (auto* spheric = dynamic_cast<SPK::SphericEmitter*>(emitter)) {
            if (stepCurve(emittersDirectionsData_[i], dt, v))
                spheric->setDirection(SPK::Vector3D(v[0], v[1], v[2]));
        } else if (auto* straight = dynamic_cast<SPK::StraightEmitter*>(emitter)) {
            if (stepCurve(emittersDirectionsData_[i], dt, v))
                straight->setDirection(SPK::Vector3D(v[0], v[1], v[2]));
        }
        // The upper force is kept from falling below the lower one: a key of 5 and 0 gives 5 to 5,
        // times size_.
        if (stepCurve(emittersForceData_[i], dt, v))
            emitter->setForce(v[0] * size_, std::max(v[0], v[1]) * size_);
        if (stepCurve(emittersFlowData_[i], dt, v))
            emitter->setFlow(v[0]);
    }
    if (spkSystem_ != nullptr)
        spkSystem_->updateTransform();
    if (isEmitterTimeLine_) {
        // The clock stops at its limit: a layer that runs for weeks never overflows it.
        emitterCurrentTime_ = saturatingAdd(emitterCurrentTime_, dt);
        runEmitterTimeLine();
    }
    // This must come before the loop below: births and deaths in this step can reach runCommand,
    // which appends to internalParticlesShowing_, and appending during the loop could invalidate
    // its iterators. A layer started in this frame is therefore also stepped in it.
    bool alive = spkSystem_ != nullptr && spkSystem_->update(static_cast<float>(dt) * 0.001f);
    for (auto& [finished, layer] : internalParticlesShowing_) {
        if (finished || layer == nullptr)
            continue;
        // One running inner layer keeps this layer alive after its own system has finished. A
        // finished inner layer is marked, not removed, and is not stepped again.
        if (layer->update(dt))
            alive = true;
        else
            finished = true;
    }
    return alive;
}

} // namespace vantor
