/*
 * Keeps two lists of effect generators and passes update, drawing, placement, start/stop and
 * fading on to them. The generators own the effects, so a generator erased from a list takes its
 * running effects with it. Fading spans several calls: setOwnOpacity scales the particle alphas
 * and records the old ones, restoreEffectsAlpha writes them back, and the next update or
 * clearEffects forgets the records. Loading rebuilds the lists first and then places the effects
 * again.
 */
#include "scene/object/EffectContainer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "scene/base/Logger.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Serializable.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/Effects";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

// List is deduced as const or not, so the pointer is const for a const list. It points into the
// vector: adding, removing or clearing generators can leave it dangling.
template <class List>
auto* generatorAt(List& list, int i)
{
    return (i >= 0 && static_cast<std::size_t>(i) < list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

void placeGenerators(std::vector<EffectGenerator>& list, const Vector5d& placement, int i)
{
    if (i < 0) {
        for (EffectGenerator& generator : list)
            generator.setPosition(placement);
    } else if (EffectGenerator* generator = generatorAt(list, i)) {
        generator->setPosition(placement);
    }
}

// The generator's own angle is not passed on, so handing this result back to a placement setter
// turns the angle to 0.
Vector5d generatorPlace(const std::vector<EffectGenerator>& list, int i)
{
    const EffectGenerator* generator = generatorAt(list, i);
    if (generator == nullptr)
        return Vector5d();
    const Vector3d position = generator->getPosition();
    return Vector5d(position.x_, position.y_, 0.0, 0.0, 0.0);
}

} // namespace

// Each generator clones its effects only while the game has room, so the copy may run fewer
// effects than the original.
EffectContainer::EffectContainer(const EffectContainer& other)
    : preEffects_(other.preEffects_), postEffects_(other.postEffects_), generate_(other.generate_)
{
}

EffectContainer& EffectContainer::operator=(const EffectContainer& other)
{
    if (this != &other) {
        preEffects_ = other.preEffects_;
        postEffects_ = other.postEffects_;
        generate_ = other.generate_;
        // The records name effects the assignment has just deleted; a new effect at the same
        // address would otherwise be taken for the old one.
        keptAlphas_.clear();
    }
    return *this;
}

EffectContainer::~EffectContainer() = default;

void EffectContainer::updateEffectTransforms()
{
    // Each generator puts its effects back on its own spawn point; every layer's system
    // then carries its transform to its zones.
    for (auto* list : {&preEffects_, &postEffects_})
        for (EffectGenerator& generator : *list) {
            const Vector3d p = generator.getPosition();
            // setPosition also takes over the placement's angle, so the present one is handed
            // back; a 0 here would wipe it.
            generator.setPosition(Vector5d(p.x_, p.y_, 0.0, 0.0, p.rho_));
            for (const auto& effect : generator.particles)
                effect->updateTransforms();
        }
}

void EffectContainer::removeEffect(const std::string& name)
{
    const auto named = [&name](const EffectGenerator& generator) { return generator.effectName_ == name; };
    std::erase_if(preEffects_, named);
    std::erase_if(postEffects_, named);
}

bool EffectContainer::update(int dt)
{
    // The kept alphas belong to the particles of the last frame.
    keptAlphas_.clear();
    // The predicate does the updating: erase_if calls it once per generator, so each advances by
    // dt once. A generator that is paused or has spent its total still returns true and stays in
    // the list; only one that fails to spawn is dropped.
    const auto ended = [dt](EffectGenerator& generator) { return !generator.update(dt); };
    std::erase_if(preEffects_, ended);
    std::erase_if(postEffects_, ended);
    return true;
}

bool EffectContainer::warmUp(int total, int step, bool stopEarly)
{
    if (total > MOST_WARM_UP_MS) {
        // The container has no name of its own; the cast finds one if the whole object is also a
        // Serializable, and the log shows an empty name otherwise.
        const auto* object = dynamic_cast<const Serializable*>(this);
        VLOG(CODE_WARNING, FILE_CONST, "vantor::EffectContainer::warmUp")
            << "WARNING: \"" << (object != nullptr ? object->getName() : std::string()) << "\": warm-up of "
            << total << " ms is more than the " << MOST_WARM_UP_MS << " run; " << MOST_WARM_UP_MS << " is run"
            << logEnd;
        total = MOST_WARM_UP_MS;
    }
    // No time to run backwards.
    total = std::max(total, 0);
    if (step <= 0) {
        // No step to divide by: the whole time at once.
        step = std::max(total, 1);
    }
    bool result = true;
    const int steps = total / step;
    // The extra pass runs the remainder: 250 ms at step 100 gives updates of 100, 100 and 50. With
    // 300 ms the last one is update(0), and a total of 0 gives just that one.
    for (int i = 0; i <= steps; ++i) {
        const bool ok = update(i < steps ? step : total % step);
        if (!ok && stopEarly)
            return false;
        result = result && ok;
    }
    return result;
}

bool EffectContainer::drawPreEffects()
{
    // Drawing can delete effects inside a generator, so an alpha kept before it may name an effect
    // that is gone after it.
    std::erase_if(preEffects_, [](EffectGenerator& generator) { return !generator.draw(); });
    return true;
}

bool EffectContainer::drawPostEffects()
{
    std::erase_if(postEffects_, [](EffectGenerator& generator) { return !generator.draw(); });
    return true;
}

bool EffectContainer::clearEffects()
{
    keptAlphas_.clear();
    preEffects_.clear();
    postEffects_.clear();
    return true;
}

bool EffectContainer::addZoneEffect(const std::string& name, Clickable* zone, float meanDelay, float variance,
                                    int totalCount, int maxCount, bool preDraw)
{
    return addGenerator(EffectGenerator(name, EffectGenerator::GEN_ZONE, zone), meanDelay, variance, totalCount,
                        maxCount, preDraw);
}

bool EffectContainer::addEffect(const std::string& name, const Vector3d& position, float meanDelay, float variance,
                                int totalCount, int maxCount, bool preDraw)
{
    return addGenerator(EffectGenerator(name, EffectGenerator::GEN_POINT, position), meanDelay, variance, totalCount,
                        maxCount, preDraw);
}

// Takes the generator by value, so its name outlives the removal of the old generator it replaces.
// Both lists are searched, so an effect can change from pre to post without running twice.
bool EffectContainer::addGenerator(EffectGenerator generator, float meanDelay, float variance, int totalCount,
                                   int maxCount, bool preDraw)
{
    generator.maxCount_ = maxCount;
    generator.totalCount_ = totalCount;
    // Draws the first delay too, so the first spawn waits: mean 2 and variance 0.5 give 1500 to
    // 2500 ms.
    generator.setDelays(meanDelay, variance);
    removeEffect(generator.effectName_);
    generator.generate_ = generate_;
    (preDraw ? preEffects_ : postEffects_).push_back(std::move(generator));
    return true;
}

std::string EffectContainer::getXmlAttributes() const
{
    return std::string();
}

bool EffectContainer::setParam(const std::string& /*name*/, const std::string& /*value*/)
{
    return true;
}

bool EffectContainer::isGenerating() const
{
    return generate_;
}

void EffectContainer::setGenerate(bool generate)
{
    // Kept here as well, because generators added later start with this flag.
    generate_ = generate;
    for (auto* list : {&preEffects_, &postEffects_})
        for (EffectGenerator& generator : *list)
            generator.setGenerate(generate);
}

// A generator with a negative total has no end, so while one is in a list this stays false.
bool EffectContainer::allEffectsDone() const
{
    const auto finished = [](const EffectGenerator& generator) { return generator.isFinished(); };
    return std::all_of(preEffects_.begin(), preEffects_.end(), finished) &&
           std::all_of(postEffects_.begin(), postEffects_.end(), finished);
}

// Not the opposite of allEffectsDone: between two spawns there may be no live particle while more
// effects are still to come.
bool EffectContainer::hasLiveEffects() const
{
    const auto alive = [](const EffectGenerator& generator) { return generator.isAlive(); };
    return std::any_of(preEffects_.begin(), preEffects_.end(), alive) ||
           std::any_of(postEffects_.begin(), postEffects_.end(), alive);
}

EffectGenerator* EffectContainer::getPostEffect(int i)
{
    return generatorAt(postEffects_, i);
}

EffectGenerator* EffectContainer::getPreEffect(int i)
{
    return generatorAt(preEffects_, i);
}

int EffectContainer::getPostEffectCount() const
{
    return static_cast<int>(postEffects_.size());
}

int EffectContainer::getPreEffectCount() const
{
    return static_cast<int>(preEffects_.size());
}

void EffectContainer::setPreEffectPosition(const Vector5d& placement, int i)
{
    placeGenerators(preEffects_, placement, i);
}

void EffectContainer::setPostEffectPosition(const Vector5d& placement, int i)
{
    placeGenerators(postEffects_, placement, i);
}

bool EffectContainer::setPlacement(const Vector5d& placement)
{
    setPreEffectPosition(placement, -1);
    setPostEffectPosition(placement, -1);
    return true;
}

Vector5d EffectContainer::getPreEffectPosition(int i) const
{
    return generatorPlace(preEffects_, i);
}

Vector5d EffectContainer::getPostEffectPosition(int i) const
{
    return generatorPlace(postEffects_, i);
}

// Restore before scaling again: records are written back in order, so the later of two for one
// particle wins. With alpha 0.8 and factor 0.5, a second call without a restore would record 0.4,
// and 0.4 would be what comes back.
void EffectContainer::setOwnOpacity(float factor)
{
    for (auto* list : {&preEffects_, &postEffects_})
        for (EffectGenerator& generator : *list)
            for (const auto& effect : generator.particles) {
                const std::size_t count = effect->getParticleCount();
                for (std::size_t index = 0; index < count; ++index) {
                    float alpha = 0.0f;
                    if (!effect->getParticleAlpha(index, alpha))
                        continue;
                    effect->setParticleAlpha(index, factor * alpha);
                    keptAlphas_.push_back(KeptAlpha{effect.get(), index, alpha});
                }
            }
}

// The records stay after the restore, so calling it again before the next update writes the same
// alphas once more.
bool EffectContainer::restoreEffectsAlpha()
{
    for (const KeptAlpha& kept : keptAlphas_) {
        // The effect may have ended (and been deleted) since its alpha was kept.
        IEffects* effect = findEffect(kept.effect);
        if (effect == nullptr || !effect->setParticleAlpha(kept.index, kept.alpha))
            VLOG(LOG_DEBUG, FILE_CONST, "vantor::EffectContainer::restoreEffectsAlpha")
                << "WARNING! particle " << static_cast<const void*>(kept.effect) << " is not valid now!" << logEnd;
    }
    return true;
}

// Compares addresses only, so a pointer to a deleted effect may be passed in. It returns the
// owner's non-const pointer, through which the alpha can be written.
IEffects* EffectContainer::findEffect(const IEffects* effect) const
{
    for (const auto* list : {&preEffects_, &postEffects_})
        for (const EffectGenerator& generator : *list)
            for (const auto& held : generator.particles)
                if (held.get() == effect)
                    return held.get();
    return nullptr;
}

// The order and names of these fields are the stored format; changing either breaks reading of
// existing archives that depend on them.
template <class Archive>
void EffectContainer::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("preEffects_", preEffects_);
    ar& boost::serialization::make_nvp("postEffects_", postEffects_);
    ar& boost::serialization::make_nvp("generate_", generate_);
    // Must come after both lists are read, since it walks the effects the generators made while
    // loading.
    if constexpr (Archive::is_loading::value)
        updateEffectTransforms();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::EffectContainer)
