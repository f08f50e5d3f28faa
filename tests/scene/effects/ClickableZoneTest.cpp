// The emission zone over a clickable object's hit area.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "platform/spark/Particle.h"
#include "scene/effects/ClickableZone.h"
#include "scene/object/Clickable.h"

namespace vantor {
namespace {

// A target with a fixed rectangle whose hit test accepts only the points the test says.
class MaskedTarget : public Clickable {
public:
    SDL_Rect getRect() const override { return rect_; }
    bool hitTest(double x, double y) const override
    {
        ++tests_;
        return x >= hitX_ && y >= hitY_;
    }
    SDL_Rect rect_{100, 200, 10, 10};
    double hitX_ = 0.0; // accepts the points right of and below these
    double hitY_ = 0.0;
    mutable int tests_ = 0;
};

TEST(ClickableZoneTest, ParticlesStartOnlyWhereTheTargetsHitTestAccepts)
{
    MaskedTarget target;
    target.hitX_ = 105.0; // the lower right quarter of the rectangle
    target.hitY_ = 205.0;
    const std::unique_ptr<SPK::ClickableZone> zone(SPK::ClickableZone::create(&target));
    std::srand(7);
    for (int i = 0; i < 50; ++i) {
        SPK::Particle particle;
        zone->generatePosition(particle, true);
        EXPECT_GE(particle.position().x, 105.0f);
        EXPECT_LT(particle.position().x, 110.0f);
        EXPECT_GE(particle.position().y, 205.0f);
        EXPECT_LT(particle.position().y, 210.0f);
    }
    EXPECT_TRUE(zone->contains(SPK::Vector3D(6, 7, 0))) << "points relative to the rectangle's corner";
    EXPECT_FALSE(zone->contains(SPK::Vector3D(1, 1, 0)));
    const std::unique_ptr<SPK::Registerable> copy(zone->clone());
    EXPECT_EQ(dynamic_cast<SPK::ClickableZone&>(*copy).getTarget(), &target);
}

TEST(ClickableZoneTest, ATargetWithNoHitPointOrNoAreaLeavesTheEmittersPlace)
{
    const struct {
        const char* name;
        SDL_Rect rect;
        int tests; // hit tests made for one particle
    } cases[] = {
        {"a mask clear everywhere", {100, 200, 10, 10}, SPK::ClickableZone::MAX_TRIES},
        {"no width", {100, 200, 0, 10}, 0},
        {"no height", {100, 200, 10, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MaskedTarget target;
        target.rect_ = c.rect;
        target.hitX_ = 1e9; // nothing hits
        const std::unique_ptr<SPK::ClickableZone> zone(SPK::ClickableZone::create(&target));
        SPK::Particle particle;
        particle.position() = SPK::Vector3D(1, 2, 0);
        zone->generatePosition(particle, true);
        EXPECT_EQ(particle.position(), SPK::Vector3D(1, 2, 0));
        EXPECT_EQ(target.tests_, c.tests);
    }
    SPK::Particle particle;
    SPK::ClickableZone(nullptr).generatePosition(particle, true);
    EXPECT_FALSE(SPK::ClickableZone(nullptr).contains(SPK::Vector3D()));
}

} // namespace
} // namespace vantor
