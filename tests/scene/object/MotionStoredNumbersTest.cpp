// The stored numbers of every object's root, placement and motion, each at the extremes of its
// type on a picture lying in the room (fading in, animated, shifted with the pointer, or moving
// in one of the motion kinds mid-way): the read refuses the file naming the number, or the game
// plays it bounded.

#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/gameplay/DoorObject.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Event.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "support/StoredNumbers.h"

namespace vantor {
namespace {

using test::Expect;
using test::StoredClass;
using test::StoredNumberTest;

constexpr std::int32_t OT_DOOR = 16;

// A motion's number, named after the motion it is tried in: each motion kind uses its own
// share of the numbers, and a row's name must be its own.
#define MOTION_NUMBER(motion, member, ...)                                                                       \
    ::vantor::test::storedNumber(                                                                                \
        std::string(motion) + ": Movable::" #member,                                                             \
        [](::vantor::Serializable* object) -> auto& { return dynamic_cast<::vantor::Movable&>(*object).member; }, \
        {__VA_ARGS__})

// Builds the picture the other builders start from: 8 by 8 at (300, 200), without rotation. The
// same pointer goes to the room and to the manager's map, so it must not be deleted by the caller.
DynamicObject* pictureInTheRoom(Scene& room, const std::string& name)
{
    auto* object = new DynamicObject();
    object->setName(name);
    object->loadTexture(StoredNumberTest::PICTURE);
    object->setPlacement(Vector5d(300.0, 200.0, 8.0, 8.0, 0.0));
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    room.addObject(object, false);
    // The map is keyed by name, so a second object of the same name would take the place of the
    // first. The name must be set before this line.
    ObjectManager::objects_[object->getName()] = object;
    return object;
}

// A picture fading in, animated through two frames, with a sound and an event binding.
Serializable* fadingAnimation(Scene& room)
{
    DynamicObject* object = pictureInTheRoom(room, "animation");
    for (int i = 0; i < 2; ++i) {
        // The frames belong to the animation alone: they are neither added to the room nor entered
        // in the manager's map.
        auto* frame = new DynamicObject();
        frame->setName("animation frame");
        frame->loadTexture(StoredNumberTest::PICTURE);
        // Gives the frame the same place as its owner, so changing frames does not move the
        // picture.
        frame->setPlacement(object->getPosition());
        object->addFrame(frame);
    }
    object->setAnimType(Blitable::ANIM_LOOP);
    object->setFps(10.0f);
    // The sound and the binding below give sounds_ and cbVector_ an element each. The rows for
    // sounds_[0] and cbVector_[0] write to those elements and would reach into empty lists without
    // them.
    object->setSound(ObjectEvent::LDownOpened, "click");
    ObjEvCb binding;
    binding.object_ = "animation";
    binding.type_ = ObjectEvent::LDownOpened;
    binding.typeMod_ = 1;
    binding.target_ = 1;
    object->cbVector_.push_back(binding);
    // The picture was made visible when it was put in the room, so it is hidden first to let the
    // fade start from nothing. The fade is then still running when its timer numbers are tried.
    object->hide();
    object->fadeIn(400);
    return object;
}

// A door opening through three frames.
Serializable* openingDoor(Scene& room)
{
    // Does for a door what pictureInTheRoom does for a plain picture, since that helper can only
    // make a DynamicObject.
    auto* door = new DoorObject();
    door->setName("door");
    door->setType(OT_DOOR);
    door->setPlacement(Vector5d(300.0, 200.0, 8.0, 8.0, 0.0));
    for (int i = 0; i < 3; ++i) {
        auto* frame = new DynamicObject();
        frame->setName("door frame");
        frame->loadTexture(StoredNumberTest::PICTURE);
        frame->setPlacement(door->getPosition());
        // Frames are pushed straight into the door's own list, not added through addFrame as for
        // the animation.
        door->doorframes_.push_back(frame);
    }
    door->setFps(10.0f);
    door->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    // State and frame are set by hand, so the door is already opening at the first of its three
    // frames and needs no click or event to get there.
    door->status_ = OpenState::OPENING;
    door->curFrame_ = 0;
    room.addObject(door, false);
    ObjectManager::objects_[door->getName()] = door;
    return door;
}

// A picture shifted against the pointer.
Serializable* shiftedPicture(Scene& room)
{
    DynamicObject* object = pictureInTheRoom(room, "shifted");
    object->setMoveOffset(true);
    // The two factors have opposite signs, so the shift is tried both ways at once. Both are far
    // inside the bound that the Placable rows try.
    object->setMaxOffsetX(0.1f);
    object->setMaxOffsetY(-0.1f);
    object->setAngle(0.3);
    return object;
}

// A picture to move by the kind from (300, 200) towards (340, 180) over a second, turning.
DynamicObject* movingPicture(Scene& room, const std::string& name, int kind)
{
    // The start equals the placement, so the picture does not jump when it sets off. The way to
    // the end is 40 right and 20 up, about 44.7 long. Builders for other kinds overwrite what they
    // need after this call and before the motion starts.
    DynamicObject* object = pictureInTheRoom(room, name);
    object->setTrajectory(kind);
    object->setStart(300.0, 200.0, 0.0);
    object->setEnd(340.0, 180.0, 0.5);
    object->setMoveTime(1000.0);
    object->setSpeed(40.0);
    object->setRotating(true);
    return object;
}

// Sets the motion going and takes it a few frames on.
Serializable* underWay(DynamicObject* object)
{
    // Motion must be switched on before the updates, and all its settings made before this call,
    // because the three steps below already work with them.
    object->setMoving(true);
    // The frame time is shared by the whole program and is not put back here. Each of the three
    // updates advances the motion by this much.
    setFrameTime(StoredNumberTest::FRAME_MS);
    for (int i = 0; i < 3; ++i)
        object->updateMotion();
    return object;
}

// The plain line, stored after a few steps, so that its direction and velocities already hold
// working values when a number is replaced.
Serializable* lineEasingOut(Scene& room)
{
    DynamicObject* object = movingPicture(room, "line", Movable::TRAJ_LINE);
    // The value depends on the kind: a line is given 0.9 here, while the rotations below pass 300
    // or 100 through the same setter.
    object->setDampingTime(0.9);
    return underWay(object);
}

// Switched on but not stepped, unlike the line above. Its first step is left to the play after the
// read, so the work done at the start of a motion meets the replaced number.
Serializable* lineNotStarted(Scene& room)
{
    DynamicObject* object = movingPicture(room, "line to start", Movable::TRAJ_LINE);
    object->setMoving(true);
    return object;
}

// Needs nothing beyond the common settings. Its own accelerations are tried as extra rows in the
// table.
Serializable* thrown(Scene& room)
{
    return underWay(movingPicture(room, "throw", Movable::TRAJ_THROW));
}

Serializable* oscillating(Scene& room)
{
    DynamicObject* object = movingPicture(room, "oscillation", Movable::TRAJ_OSCILLATION);
    // Shortens the move from 1000 to 40, so the three frames of underWay cover a far larger share
    // of it than they do for the other kinds.
    object->setMoveTime(40.0);
    object->setOscillationAmplitude(5.0);
    object->setOscillationSpeed(10.0);
    object->setOscillationFadeDelay(100.0);
    object->setOscillationFadeTime(1000.0);
    return underWay(object);
}

// Swinging about a pivot above the picture, its arm reaching out to the side.
DynamicObject* swinging(Scene& room, const std::string& name, int kind)
{
    DynamicObject* object = movingPicture(room, name, kind);
    // Despite its name, colors_ holds points here: the pivot first, then two points about it. From
    // the pivot at (300, 150) the second point is (30, 40) away and the third (0, 50), so both lie
    // exactly 50 from it, and the third is where the picture stands.
    object->colors_ = {Vector2d(300.0, 150.0), Vector2d(330.0, 190.0), Vector2d(300.0, 200.0)};
    object->setFraction(0.9);
    return object;
}

// Shares its three points with the circle and the swing. Of the three, only this one has rows for
// all the points, for the fraction and for the mass centre.
Serializable* pendulum(Scene& room)
{
    return underWay(swinging(room, "pendulum", Movable::TRAJ_PENDULUM));
}

// Differs from the pendulum only in kind and name, so the same points are read by another motion.
Serializable* circling(Scene& room)
{
    return underWay(swinging(room, "circle", Movable::TRAJ_CIRCLE));
}

Serializable* swing(Scene& room)
{
    DynamicObject* object = swinging(room, "swing", Movable::TRAJ_SWING);
    // Set before the motion starts, to half of the move time of 1000, so the swing does not begin
    // from zero.
    object->setTime(500.0);
    return underWay(object);
}

// Uses the common start and end as they are. No amplitude is set here, though the table tries that
// number for this kind too.
Serializable* arc(Scene& room)
{
    return underWay(movingPicture(room, "arc", Movable::TRAJ_ARC));
}

// Orbiting a centre beside it by half a turn, speeding up and slowing down.
Serializable* orbit(Scene& room)
{
    DynamicObject* object = movingPicture(room, "orbit", Movable::TRAJ_ROTATION);
    // The centre lies 20 to the right of the start at (300, 200), so the orbit has a radius of 20.
    object->rotCenter_ = Vector2d(320.0, 200.0);
    // Replaces the end set by movingPicture. The position is that of the start, so only the angle
    // of 3.0, a little under half a turn, is left to travel.
    object->setEnd(300.0, 200.0, 3.0);
    object->setSpeed(2.0);
    // Speeding up and slowing down take 300 each, which together stay within the move time of
    // 1000.
    object->setAccelerationTime(300.0);
    object->setDampingTime(300.0);
    return underWay(object);
}

Serializable* endlessSpin(Scene& room)
{
    DynamicObject* object = movingPicture(room, "spin", Movable::TRAJ_ROTATION);
    // An end angle of DBL_MAX can't be reached at a speed of 2.0, which is what makes the spin
    // endless. No centre and no damping time are given, unlike for the orbit.
    object->setEnd(300.0, 200.0, DBL_MAX);
    object->setSpeed(2.0);
    object->setAccelerationTime(300.0);
    return underWay(object);
}

// A turn that slows to a stop at an angle ahead, to be started: its end is unwrapped as it starts.
Serializable* slowingTurn(Scene& room)
{
    DynamicObject* object = movingPicture(room, "slowing turn", Movable::TRAJ_ROTATION_STOP);
    // From 0.5 to 3.0 the turn has 2.5 to go, less than a full turn, so the numbers as built need
    // little unwrapping. The rows replace them with far larger ones.
    object->setStart(300.0, 200.0, 0.5);
    object->setEnd(300.0, 200.0, 3.0);
    object->setSpeed(2.0);
    object->setAccelerationTime(100.0);
    object->setDampingTime(100.0);
    // Returned without going through underWay: stepping it here would do the unwrapping before the
    // replaced angles were in place.
    object->setMoving(true);
    return object;
}

// The numbers every motion goes through, but its kind.
std::vector<test::StoredNumber> commonMotionNumbers(const std::string& motion)
{
    // The kind is left out because one motion, the line easing out, expects different outcomes for
    // it and adds it by hand. The prefix keeps the names apart, as in "a throw: Movable::x_".
    return {
        MOTION_NUMBER(motion, x_),           MOTION_NUMBER(motion, y_),        MOTION_NUMBER(motion, rho_),
        MOTION_NUMBER(motion, startX_),      MOTION_NUMBER(motion, startY_),   MOTION_NUMBER(motion, startRho_),
        MOTION_NUMBER(motion, endX_),        MOTION_NUMBER(motion, endY_),     MOTION_NUMBER(motion, endRho_),
        MOTION_NUMBER(motion, time_),        MOTION_NUMBER(motion, progress_), MOTION_NUMBER(motion, xVel_),
        MOTION_NUMBER(motion, yVel_),        MOTION_NUMBER(motion, rhoVel_),   MOTION_NUMBER(motion, speed_),
        MOTION_NUMBER(motion, vel_),         MOTION_NUMBER(motion, moveTime_), MOTION_NUMBER(motion, dampingTime_),
    };
}

// The motion's kind and common numbers, and those it uses besides.
template <class... More>
std::vector<test::StoredNumber> motionNumbers(const std::string& motion, More... more)
{
    // The order is the common numbers, then the kind, then the extras as passed. With no extras
    // the fold does nothing, which is how the line to start uses it.
    std::vector<test::StoredNumber> numbers = commonMotionNumbers(motion);
    numbers.push_back(MOTION_NUMBER(motion, trajectory_));
    (numbers.push_back(std::move(more)), ...);
    return numbers;
}

// The placement's parts, each at and past the bound either way.
test::StoredNumber placementPart(const std::string& name, double Vector5d::*part, bool drawn)
{
    // Gives four cases: the bound and its negative must be played, and one more in either
    // direction must be refused. That makes the bound itself a legal value.
    const double most = Placable::MOST_COORDINATE;
    return test::storedNumber(
        name,
        [part, drawn](Serializable* object) -> auto& {
            // The lambda returns a reference so that the caller can write into the object. The
            // cast to a reference throws if the object is not a Placable, instead of yielding
            // null.
            auto& placable = dynamic_cast<Placable&>(*object);
            return (drawn ? placable.position_ : placable.truePosition_).*part;
        },
        {{"the bound", most, Expect::Played},
         {"past the bound", most + 1.0, Expect::Refused},
         {"the bound below", -most, Expect::Played},
         {"past the bound below", -most - 1.0, Expect::Refused}});
}

// Ties each builder to the numbers tried on its object. The optional last entry is a further step
// on the object, such as showing it. Builders are stored as functions, so making the table creates
// no objects.
const std::vector<StoredClass>& classes()
{
    // Built on the first call and kept for the rest of the run, which also avoids depending on the
    // order in which other static objects are set up.
    static const std::vector<StoredClass> table = {
        // A hidden object is drawn by nobody: what the other bits do is tried once it is shown.
        {"Serializable flags", fadingAnimation, {VANTOR_NUMBER(Serializable, flags_)},
         [](Serializable* object) { object->show(); }},
        {"Serializable",
         fadingAnimation,
         {
             VANTOR_NUMBER(Serializable, type_),
             VANTOR_NUMBER(Serializable, hintBrightness_),
             VANTOR_NUMBER(Serializable, fps_),
             VANTOR_NUMBER(Serializable, status_),
             VANTOR_NUMBER(Serializable, sounds_[0].first),
             VANTOR_NUMBER(Serializable, cbVector_[0].type_),
             VANTOR_NUMBER(Serializable, cbVector_[0].typeMod_),
             VANTOR_NUMBER(Serializable, cbVector_[0].target_),
             VANTOR_NUMBER(Serializable, changeVisibleStateModificator_),
             VANTOR_NUMBER(Serializable, changeVisibleStateTimer_),
             VANTOR_NUMBER(Serializable, changeVisibleStateTotalTime_),
         },
         {}},
        // A door turns its rate into a frame length in whole milliseconds.
        {"a door",
         openingDoor,
         {test::storedNumber(
             "a door: Serializable::fps_", [](Serializable* object) -> auto& { return object->fps_; },
             {{"a rate near 0", 1e-30, Expect::Played}, {"a rate below a frame a month", 1e-10, Expect::Played}})},
         {}},
        {"Placable",
         shiftedPicture,
         {
             placementPart("Placable::position_.x_", &Vector5d::x_, true),
             placementPart("Placable::position_.y_", &Vector5d::y_, true),
             placementPart("Placable::position_.w_", &Vector5d::w_, true),
             placementPart("Placable::position_.h_", &Vector5d::h_, true),
             VANTOR_NUMBER(Placable, position_.rho_),
             placementPart("Placable::truePosition_.x_", &Vector5d::x_, false),
             placementPart("Placable::truePosition_.y_", &Vector5d::y_, false),
             placementPart("Placable::truePosition_.w_", &Vector5d::w_, false),
             placementPart("Placable::truePosition_.h_", &Vector5d::h_, false),
             VANTOR_NUMBER(Placable, truePosition_.rho_),
             VANTOR_NUMBER(Placable, maxOffsetX_, {"the bound", Placable::MOST_OFFSET_FACTOR, Expect::Played},
                           {"past the bound", 1001, Expect::Refused},
                           {"the bound below", -Placable::MOST_OFFSET_FACTOR, Expect::Played},
                           {"past the bound below", -1001, Expect::Refused}),
             VANTOR_NUMBER(Placable, maxOffsetY_, {"the bound", Placable::MOST_OFFSET_FACTOR, Expect::Played},
                           {"past the bound", 1001, Expect::Refused}),
         },
         {}},
        // A swing under way steps about its three points: a line has none.
        {"a line easing out", lineEasingOut,
         [] {
             // Put together by hand instead of through motionNumbers, because the kind needs cases
             // of its own here and would otherwise be listed twice under one name.
             std::vector<test::StoredNumber> numbers = commonMotionNumbers("a line easing out");
             // Changing the kind of a line under way is refused for the three kinds that need
             // points in colors_, since a line has none. An oscillation and an arc do without them
             // and must play.
             numbers.push_back(MOTION_NUMBER("a line easing out", trajectory_,
                                             {"an oscillation", Movable::TRAJ_OSCILLATION, Expect::Played},
                                             {"a pendulum", Movable::TRAJ_PENDULUM, Expect::Refused},
                                             {"a circle", Movable::TRAJ_CIRCLE, Expect::Refused},
                                             {"a swing", Movable::TRAJ_SWING, Expect::Refused},
                                             {"an arc", Movable::TRAJ_ARC, Expect::Played}));
             // The direction is tried here and for the oscillation, but not for the line to start.
             numbers.push_back(MOTION_NUMBER("a line easing out", directionVector_.x_));
             numbers.push_back(MOTION_NUMBER("a line easing out", directionVector_.y_));
             return numbers;
         }(),
         {}},
        {"a line to start", lineNotStarted, motionNumbers("a line to start"), {}},
        {"a throw", thrown,
         motionNumbers("a throw", MOTION_NUMBER("a throw", xAcc_), MOTION_NUMBER("a throw", yAcc_)), {}},
        {"an oscillation", oscillating,
         motionNumbers("an oscillation", MOTION_NUMBER("an oscillation", oscillationAmplitude_),
                       MOTION_NUMBER("an oscillation", oscillationSpeed_),
                       MOTION_NUMBER("an oscillation", oscillationProgress_),
                       MOTION_NUMBER("an oscillation", directionVector_.x_),
                       MOTION_NUMBER("an oscillation", directionVector_.y_)),
         {}},
        {"a pendulum", pendulum,
         motionNumbers("a pendulum", MOTION_NUMBER("a pendulum", colors_[0].x_),
                       MOTION_NUMBER("a pendulum", colors_[0].y_), MOTION_NUMBER("a pendulum", colors_[1].x_), MOTION_NUMBER("a pendulum", colors_[1].y_),
                       MOTION_NUMBER("a pendulum", colors_[2].x_), MOTION_NUMBER("a pendulum", colors_[2].y_),
                       MOTION_NUMBER("a pendulum", fraction_), MOTION_NUMBER("a pendulum", massCenterOffset_.x_),
                       MOTION_NUMBER("a pendulum", massCenterOffset_.y_),
                       MOTION_NUMBER("a pendulum", massCenterOffset_.rho_)),
         {}},
        {"a circle", circling,
         motionNumbers("a circle", MOTION_NUMBER("a circle", colors_[0].x_), MOTION_NUMBER("a circle", colors_[0].y_)),
         {}},
        {"a swing", swing,
         motionNumbers("a swing", MOTION_NUMBER("a swing", colors_[0].x_), MOTION_NUMBER("a swing", colors_[0].y_)),
         {}},
        {"an arc", arc, motionNumbers("an arc", MOTION_NUMBER("an arc", oscillationAmplitude_)), {}},
        {"an orbit", orbit,
         motionNumbers("an orbit", MOTION_NUMBER("an orbit", rotCenter_.x_), MOTION_NUMBER("an orbit", rotCenter_.y_),
                       MOTION_NUMBER("an orbit", rhoAcc_), MOTION_NUMBER("an orbit", accelerationTime_),
                       MOTION_NUMBER("an orbit", rotRadius_), MOTION_NUMBER("an orbit", rotPhiMax_),
                       MOTION_NUMBER("an orbit", rotPhiMin_), MOTION_NUMBER("an orbit", rotRhoOffset_)),
         {}},
        {"an endless spin", endlessSpin,
         motionNumbers("an endless spin", MOTION_NUMBER("an endless spin", accelerationTime_)), {}},
        // Its end is unwrapped a turn at a time towards the start as it starts.
        {"a slowing turn",
         slowingTurn,
         {
             MOTION_NUMBER("a slowing turn", trajectory_),
             MOTION_NUMBER("a slowing turn", startX_),
             MOTION_NUMBER("a slowing turn", startY_),
             MOTION_NUMBER("a slowing turn", startRho_, {"beyond a turn's precision", 5e17, Expect::Played},
                           {"further beyond", 1e18, Expect::Played}),
             MOTION_NUMBER("a slowing turn", endX_),
             MOTION_NUMBER("a slowing turn", endY_),
             MOTION_NUMBER("a slowing turn", endRho_, {"beyond a turn's precision", 1e17, Expect::Played}),
             MOTION_NUMBER("a slowing turn", time_),
             MOTION_NUMBER("a slowing turn", moveTime_),
             MOTION_NUMBER("a slowing turn", speed_),
             MOTION_NUMBER("a slowing turn", accelerationTime_),
             MOTION_NUMBER("a slowing turn", dampingTime_),
         },
         {}},
    };
    return table;
}

// Adds nothing to the shared fixture; it gives these rows a suite name of their own.
class MotionStoredNumbers : public StoredNumberTest {};

TEST_P(MotionStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    // One row is one test, so a number that is handled wrongly does not keep the others from being
    // tried.
    playRow(GetParam());
}

// A new motion needs only a builder and an entry in classes() to be run here. Googletest demands
// that parameter names be unique within an instantiation, so a row must not repeat another's name.
INSTANTIATE_TEST_SUITE_P(Each, MotionStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())),
                         test::NamedCases());

} // namespace
} // namespace vantor
