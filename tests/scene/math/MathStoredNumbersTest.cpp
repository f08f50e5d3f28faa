// The stored numbers of the motion paths the core file holds, each at the extremes of its type:
// a picture follows the path of its name half-way through a path move read back from a save,
// and the game plays it bounded.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/logic/ObjectManager.h"
#include "scene/math/SplineManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/Scene.h"
#include "support/StoredNumbers.h"

namespace vantor {
namespace {

using test::StoredClass;
using test::StoredNumberTest;

// The path move's control points: x, y, angle, opacity, speed (pixels a second) and scale.
const std::vector<CMSplinePoint>& controlPoints()
{
    static const std::vector<CMSplinePoint> points = [] {
        std::vector<CMSplinePoint> made(3);
        const double xs[] = {300.0, 340.0, 380.0};
        const double ys[] = {200.0, 160.0, 200.0};
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i].position_ = Vector3d(xs[i], ys[i], 0.1 * static_cast<double>(i));
            made[i].alpha_ = 1.0f;
            made[i].speed_ = 200.0f;
            made[i].scale_ = 1.0f;
        }
        return made;
    }();
    return points;
}

// A picture 10 pixels along its path move, and the path under its name in the spline manager as
// the core file would hold it (the move follows the manager's path rather than its own).
Serializable* pictureOnAPath(Scene& room)
{
    auto* object = new DynamicObject();
    object->setName("mover");
    object->loadTexture(StoredNumberTest::PICTURE);
    object->setPlacement(Vector5d(300.0, 200.0, 8.0, 8.0, 0.0));
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    Step move(ST_SPLINE_MOVE, 0);
    move.addArg(static_cast<float>(controlPoints().size()));
    for (const CMSplinePoint& point : controlPoints()) {
        move.addArg(static_cast<float>(point.position_.x_));
        move.addArg(static_cast<float>(point.position_.y_));
        move.addArg(static_cast<float>(point.position_.rho_));
        move.addArg(point.alpha_);
        move.addArg(point.speed_);
        move.addArg(point.scale_);
    }
    move.var_ = 10.0f;
    object->addStep(move);
    room.addObject(object, false);
    ObjectManager::objects_[object->getName()] = object;

    CMSpline path;
    path.build(controlPoints(), CMSpline::TYPE_CENTRIPETAL);
    SplineManager::instance().splines_["mover"] = path;
    return object;
}

// A number of the path under the picture's name (the manager's, not the picture's).
#define SPLINE_NUMBER(member)                                                                               \
    ::vantor::test::storedNumber("CMSpline::" #member, [](::vantor::Serializable*) -> auto& {              \
        return ::vantor::SplineManager::instance().splines_["mover"].member;                                \
    })

const std::vector<StoredClass>& classes()
{
    static const std::vector<StoredClass> table = {
        {"CMSpline",
         pictureOnAPath,
         {
             SPLINE_NUMBER(type_),
             SPLINE_NUMBER(length_),
             // The point before the first segment, and both ends of the segment under way.
             SPLINE_NUMBER(points_[0].position_.x_),
             SPLINE_NUMBER(points_[1].position_.x_),
             SPLINE_NUMBER(points_[1].position_.y_),
             SPLINE_NUMBER(points_[1].position_.rho_),
             SPLINE_NUMBER(points_[1].alpha_),
             SPLINE_NUMBER(points_[1].speed_),
             SPLINE_NUMBER(points_[1].scale_),
             SPLINE_NUMBER(points_[1].param_),
             SPLINE_NUMBER(points_[2].position_.x_),
             SPLINE_NUMBER(points_[2].speed_),
             SPLINE_NUMBER(points_[2].param_),
         },
         {}},
    };
    return table;
}

// The manager outlives the levels: each row leaves it as it found it.
class MathStoredNumbers : public StoredNumberTest {
protected:
    void TearDown() override
    {
        StoredNumberTest::TearDown();
        SplineManager::instance().splines_.clear();
    }
};

TEST_P(MathStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    playRow(GetParam(), [] { SplineManager::instance().splines_.clear(); });
}

INSTANTIATE_TEST_SUITE_P(Each, MathStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())), test::NamedCases());

} // namespace
} // namespace vantor
