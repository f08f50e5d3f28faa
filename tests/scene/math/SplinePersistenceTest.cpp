#include <sstream>
#include <string>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include "scene/core/TypeRegistration.h"
#include "scene/math/SplineManager.h"

namespace vantor {
namespace {

void roundTrip(const SplineManager& manager, SplineManager& back)
{
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        out << boost::serialization::make_nvp("SplineManager", manager);
    }
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    in >> boost::serialization::make_nvp("SplineManager", back);
}

CMSplinePoint point(double x, double y, double rho, float alpha, float speed, float scale, float param)
{
    CMSplinePoint p;
    p.position_ = Vector3d(x, y, rho);
    p.alpha_ = alpha;
    p.speed_ = speed;
    p.scale_ = scale;
    p.param_ = param;
    return p;
}

TEST(SplinePersistenceTest, SplinesComeBackByNameWithEveryPoint)
{
    CMSpline filled;
    filled.type_ = CMSpline::TYPE_UNIFORM;
    filled.looped_ = true;
    filled.length_ = 123.5f;
    filled.points_ = {point(-10, 0, 0.1, 0.2f, 30, 1.5f, 0), point(0, 0, 0.2, 1, 40, 2, 0),
                      point(100, 50, 0.3, 0.5f, 50, 0.5f, 111.8f), point(110, 50, 0.4, 0, 60, 1, 123.5f)};
    const std::map<std::string, CMSpline> maps[] = {{}, {{"", CMSpline()}}, {{"bird", filled}, {"fish", CMSpline()}}};
    for (const auto& splines : maps) {
        SCOPED_TRACE(splines.size());
        // Copies of the single instance stand in for the manager, as "core.dat" does.
        SplineManager stored(SplineManager::instance());
        stored.splines_ = splines;
        SplineManager back(SplineManager::instance());
        back.splines_ = {{"stale", filled}};
        roundTrip(stored, back);
        ASSERT_EQ(back.splines_.size(), splines.size());
        for (const auto& [name, spline] : splines) {
            ASSERT_EQ(back.splines_.count(name), 1u);
            const CMSpline& got = back.splines_.at(name);
            EXPECT_EQ(got.type_, spline.type_);
            EXPECT_EQ(got.looped_, spline.looped_);
            EXPECT_EQ(got.length_, spline.length_);
            ASSERT_EQ(got.points_.size(), spline.points_.size());
            for (std::size_t i = 0; i < spline.points_.size(); ++i) {
                EXPECT_EQ(got.points_[i].position_.x_, spline.points_[i].position_.x_);
                EXPECT_EQ(got.points_[i].position_.y_, spline.points_[i].position_.y_);
                EXPECT_EQ(got.points_[i].position_.rho_, spline.points_[i].position_.rho_);
                EXPECT_EQ(got.points_[i].alpha_, spline.points_[i].alpha_);
                EXPECT_EQ(got.points_[i].speed_, spline.points_[i].speed_);
                EXPECT_EQ(got.points_[i].scale_, spline.points_[i].scale_);
                EXPECT_EQ(got.points_[i].param_, spline.points_[i].param_);
            }
        }
    }
}

TEST(SplinePersistenceTest, CopiesLeaveTheSingleInstanceAlone)
{
    SplineManager& live = SplineManager::instance();
    {
        SplineManager copy(live);
        copy.splines_["path"] = CMSpline();
        live = copy;
    }
    // Destroying the copy neither unregistered the instance nor allows a second one.
    EXPECT_TRUE(SplineManager::hasInstance());
    EXPECT_EQ(live.splines_.count("path"), 1u);
    EXPECT_THROW(SplineManager(), tarnel::SingletonInstanceException);
    live.splines_.clear();
}

} // namespace
} // namespace vantor
