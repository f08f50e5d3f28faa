#include "scene/object/EffectGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>

#include "scene/base/Logger.h"
#include "scene/base/ValueRange.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Clickable.h"
#include "scene/object/EffectsView.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/effects/EffectGenerator";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

// A zone whose hit test refuses almost every point must not stall the frame: after this
// many refused candidates the effect starts at the zone's centre.
constexpr int ZONE_POINT_TRIES = 64;

// The range of the delays a stored generator draws from, far beyond what a level needs:
// their milliseconds must fit the delay counter. The point the effects start at keeps
// within SPAWN_POINT.
constexpr ValueRange DELAY{"seconds", -1.0e5, 1.0e5};

} // namespace

EffectGenerator::EffectGenerator(const std::string& effectName, std::int32_t genType, const Vector3d& position)
    : genType_(genType), effectName_(effectName), position_(position)
{
}

EffectGenerator::EffectGenerator(const std::string& effectName, std::int32_t genType, Clickable* zone)
    : genType_(genType), effectName_(effectName), zone_(zone)
{
}

EffectGenerator::EffectGenerator(const EffectGenerator& other)
    : genType_(other.genType_), effectName_(other.effectName_), maxCount_(other.maxCount_),
      totalCount_(other.totalCount_), delayUntilNext_(other.delayUntilNext_), meanDelay_(other.meanDelay_),
      varDelay_(other.varDelay_), generate_(other.generate_), position_(other.position_), zone_(other.zone_)
{
    particles.reserve(other.particles.size());
    for (const auto& effect : other.particles) {
        if (effect == nullptr)
            continue;
        if (!hasRoom())
            break;
        particles.push_back(effect->clone());
        share_.follow(particles.size());
    }
}

EffectGenerator& EffectGenerator::operator=(const EffectGenerator& other)
{
    if (this != &other) {
        EffectGenerator copy(other);
        *this = std::move(copy);
    }
    return *this;
}

EffectGenerator::~EffectGenerator() = default;

bool EffectGenerator::generate(int dt)
{
    if (!generate_) {
        // A paused generator spawns at once when it resumes.
        delayUntilNext_ = 0;
        return true;
    }
    // A name the manager does not know ends the game here, whether or not a spawn is due.
    EffectsView::current().checkEffect(effectName_);
    if (delayUntilNext_ > 0) {
        delayUntilNext_ -= std::min(dt, delayUntilNext_);
        if (delayUntilNext_ > 0)
            return true;
    }
    // A zero delay lets several effects start in one update, as many as the generator keeps
    // and the game has room for; a spawn that finds no room stays due.
    while (totalCount_ != 0 && delayUntilNext_ == 0 && hasRoom()) {
        if (!spawnOne(false))
            return false;
        if (totalCount_ > 0)
            --totalCount_;
        drawDelay();
    }
    return true;
}

bool EffectGenerator::spawnEffect()
{
    return hasRoom() && spawnOne(true);
}

bool EffectGenerator::update(int dt)
{
    if (!generate(dt))
        return false;
    std::erase_if(particles, [dt](const std::unique_ptr<IEffects>& effect) { return !effect->update(dt); });
    share_.follow(particles.size());
    return true;
}

bool EffectGenerator::draw()
{
    std::erase_if(particles, [](const std::unique_ptr<IEffects>& effect) { return !effect->doDraw(); });
    share_.follow(particles.size());
    return true;
}

void EffectGenerator::setDelays(float mean, float variance)
{
    meanDelay_ = mean;
    varDelay_ = variance;
    drawDelay();
}

bool EffectGenerator::isFinished() const
{
    return particles.empty() && totalCount_ == 0;
}

bool EffectGenerator::isAlive() const
{
    for (const auto& effect : particles)
        if (effect->isAlive())
            return true;
    return false;
}

Vector3d EffectGenerator::getPosition() const
{
    return position_;
}

void EffectGenerator::setPosition(const Vector5d& placement)
{
    // An object may stand farther off than effects may start (placements reach a billion
    // pixels): its effects start at the nearest point they may, where no one sees them either,
    // so that a save taken then is not refused for them. Not a number keeps the point it had.
    const auto within = [](double value, double was) {
        return std::isnan(value) ? was : std::clamp(value, SPAWN_POINT.low, SPAWN_POINT.high);
    };
    position_ = Vector3d(within(placement.x_, position_.x_), within(placement.y_, position_.y_), placement.rho_);
    for (const auto& effect : particles)
        effect->setPosition(position_.x_, position_.y_);
}

std::string EffectGenerator::getEffectName() const
{
    return effectName_;
}

bool EffectGenerator::isGenerating() const
{
    return generate_;
}

void EffectGenerator::setGenerate(bool generate)
{
    generate_ = generate;
    for (const auto& effect : particles) {
        if (generate)
            effect->start();
        else
            effect->stop();
    }
}

bool EffectGenerator::hasRoom() const
{
    if (particles.size() >= static_cast<std::size_t>(mostKept()))
        return false;
    if (EffectBudget::hasRoom())
        return true;
    // Effects that vanish for want of room are a level's doing, which its author must be able
    // to find: the first is told, the rest of the level's would fill the log.
    if (EffectBudget::firstRefusalInLevel())
        VLOG(CODE_WARNING, FILE_CONST, "vantor::EffectGenerator::spawnEffect")
            << "WARNING: effect \"" << effectName_ << "\" not made: the game runs at most "
            << EffectBudget::MOST_RUNNING
            << " effects at once and runs as many; later refusals in this level are not logged" << logEnd;
    return false;
}

bool EffectGenerator::spawnOne(bool applyGenerate)
{
    if (genType_ == GEN_ZONE && zone_ == nullptr)
        return false;
    try {
        std::unique_ptr<IEffects> effect = EffectsView::current().createEffect(effectName_);
        if (effect == nullptr)
            return false;
        effect->setName(effectName_);
        double x = position_.x_;
        double y = position_.y_;
        if (genType_ == GEN_ZONE)
            pickZonePoint(x, y);
        effect->setPosition(x, y);
        if (applyGenerate) {
            if (generate_)
                effect->start();
            else
                effect->stop();
        }
        particles.push_back(std::move(effect));
        share_.follow(particles.size());
        return true;
    } catch (const std::exception& error) {
        VLOG(LOG_INFO, FILE_CONST, "vantor::EffectGenerator::spawnEffect")
            << "effect " << effectName_ << " not made: " << error.what() << logEnd;
        return false;
    }
}

void EffectGenerator::drawDelay()
{
    // A 15-bit draw, as the delays were tuned against.
    const double u = static_cast<double>(std::rand() & 0x7FFF) * 2.0 / 32767.0 - 1.0;
    const double ms = std::fabs((u * varDelay_ + meanDelay_) * 1000.0);
    // A delay longer than the counter holds (or not a number) is as long as it holds.
    constexpr auto longest = std::numeric_limits<std::int32_t>::max();
    delayUntilNext_ = ms < static_cast<double>(longest) ? static_cast<std::int32_t>(ms) : longest;
}

std::int32_t EffectGenerator::mostKept() const
{
    return maxCount_ >= 0 && maxCount_ <= MOST_KEPT ? maxCount_ : MOST_KEPT;
}

void EffectGenerator::checkStored(std::int32_t running, std::int64_t together) const
{
    const std::string what = "EffectGenerator \"" + effectName_ + "\": ";
    DELAY.check(meanDelay_, what + "meanDelay_");
    DELAY.check(varDelay_, what + "varDelay_");
    SPAWN_POINT.check(position_.x_, what + "position_.x");
    SPAWN_POINT.check(position_.y_, what + "position_.y");
    const std::int32_t most = mostKept();
    if (running < 0 || running > most)
        throw ValueRangeError(what + "particles is " + std::to_string(running) + ", outside 0 to "
                              + std::to_string(most) + " effects");
    if (together > EffectBudget::MOST_RUNNING)
        throw ValueRangeError(what + "particles is " + std::to_string(running)
                              + ", bringing the effects the file runs to " + std::to_string(together)
                              + ", more than the " + std::to_string(EffectBudget::MOST_RUNNING)
                              + " the game runs at once");
}

bool EffectGenerator::pickZonePoint(double& x, double& y) const
{
    const Vector5d area = zone_->getPosition();
    for (int i = 0; i < ZONE_POINT_TRIES; ++i) {
        const Vector2d point = area.randomPoint();
        if (zone_->contains(point.x_, point.y_)) {
            x = point.x_;
            y = point.y_;
            return true;
        }
    }
    x = area.x_;
    y = area.y_;
    return false;
}

template <class Archive>
void EffectGenerator::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Only the number of running effects is stored; a load makes as many fresh ones.
    std::int32_t count = static_cast<std::int32_t>(particles.size());
    ar& make_nvp("genType_", genType_);
    ar& make_nvp("effectName_", effectName_);
    ar& make_nvp("particles", count);
    ar& make_nvp("maxCount_", maxCount_);
    ar& make_nvp("totalCount_", totalCount_);
    ar& make_nvp("delayUntilNext_", delayUntilNext_);
    ar& make_nvp("meanDelay_", meanDelay_);
    ar& make_nvp("varDelay_", varDelay_);
    ar& make_nvp("generate_", generate_);
    ar& make_nvp("position_", position_);
    serializeReferences(ar, "zone_", zone_);
    if constexpr (Archive::is_loading::value) {
        particles.clear();
        share_.follow(0);
        // The file's generators together, this one's count taken only once it is known sound.
        std::int64_t& together = ar.runningEffectsRead();
        checkStored(count, together + count);
        together += count;
        // A spawn that fails (no zone, an effect that cannot be made, no room left) fails
        // again: the rest is not tried.
        for (std::int32_t i = 0; i < count; ++i)
            if (!spawnEffect())
                break;
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::EffectGenerator)
