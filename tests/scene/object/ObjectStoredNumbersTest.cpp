// The stored numbers of the object model's classes, each at the extremes of its type: the read
// refuses the file naming the number, or the game plays it bounded.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/effects/ParticleManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/AnimationObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/EffectObject.h"
#include "scene/object/TimerObject.h"
#include "scene/scenes/Scene.h"
#include "support/StillEffect.h"
#include "support/StoredNumbers.h"

namespace vantor {
namespace {

using test::Expect;
using test::StoredClass;
using test::StoredNumberTest;

// A picture lying in the room, registered, its margin and mask in use.
Serializable* clickableInTheRoom(Scene& room)
{
    // The values set here are ordinary ones: they put the clickable in a working state, and the
    // rows of the Clickable entry then take one member at a time to its extremes. A builder that
    // left the margin or the mask out would leave those numbers with nothing to act on.
    auto* object = new DynamicObject();
    object->setName("clickable");
    object->loadTexture(StoredNumberTest::PICTURE);
    object->setPlacement(Vector5d(300.0, 200.0, 6.0, 6.0, 0.0));
    object->sensivityExpansion_ = 2;
    object->useCustomArea_ = true;
    // The mask goes with useCustomArea_ above. The sensivityExpansion_ rows measure the margin
    // against it as well as against Clickable::MOST_HIT_MARGIN, one of them being a quarter of the
    // mask's side.
    object->loadMask(StoredNumberTest::MASK);
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    room.addObject(object, false);
    // The name is the key, so it has to be set before this line. Writing through the index
    // replaces an entry already held under the same name, which is why builders use names of their
    // own.
    ObjectManager::objects_[object->getName()] = object;
    return object;
}

// The effect every generator of the table runs: one that never ends, so that a generator keeps
// what it made.
constexpr const char* EFFECT = "stored_effect";

void knowTheEffect()
{
    // Must run before anything names EFFECT, so both builders that use the effect call this first.
    // Each call hands over a new StillEffect under the same name.
    ParticleManager::instance().addEffect(EFFECT, std::make_unique<test::StillEffect>());
}

// Puts the object in the room, shown, and registers it under its name.
template <class T>
T* inTheRoom(Scene& room, T* object, const std::string& name)
{
    // The name is set again even where the constructor was given one, so that the object's own
    // name and its key in objects_ cannot differ. The effect object relies on this, since its
    // constructor receives the effect's name and not "effect".
    object->setName(name);
    room.addObject(object, false);
    ObjectManager::objects_[name] = object;
    // Returned as the type passed in, so a builder can hand it straight on as a Serializable.
    return object;
}

// The table's picture on the object, 8 by 8 pixels at (300, 200), with as many frames of it.
template <class T>
T* pictured(T* object, int frames = 0)
{
    object->loadTexture(StoredNumberTest::PICTURE);
    object->setPlacement(Vector5d(300.0, 200.0, 8.0, 8.0, 0.0));
    for (int i = 0; i < frames; ++i) {
        // The frame goes through this same function with the default of no frames, so the
        // recursion ends one level down. For an object named "frames" and a count of 2 it makes
        // "frames_0" and "frames_1", both with the object's own placement. The object must
        // therefore have its name before it is pictured.
        auto* frame = pictured(new Blitable(object->getName() + "_" + std::to_string(i)));
        // Only the frames get flags here. A builder whose object needs flags of its own sets them
        // itself, as the composite does.
        frame->setFlags(FLAG_VISIBLE);
        object->addFrame(frame);
    }
    return object;
}

// A picture cut from its page (the stored region counts when it is taken again), drawn shaken,
// scaled, tinted and dimmed, with a hint point beside it and an effect after it.
Serializable* pictureInTheRoom(Scene& room)
{
    knowTheEffect();
    auto* object = pictured(new DynamicObject("picture"));
    // The region is written after pictured() has loaded the texture, so the values set here are
    // the ones that stand when the object is stored.
    object->texture_.customTexels_ = true;
    object->texture_.txo_ = 0.25f;
    object->texture_.tyo_ = 0.25f;
    object->texture_.txc_ = 0.75f;
    object->texture_.tyc_ = 0.75f;
    object->setDrawEffect(Blitable::DRAW_EFFECT_SHAKE);
    object->setDrawEffectProgress(0.5f);
    object->setScale(1.5f);
    object->setBrightness(0.8f);
    object->setColor(RGBQUAD(0x80C0F0FFu));
    object->setHintOffsetXY(3.0, 4.0);
    // This gives the object its first entry in postEffects_. The EffectGenerator rows of the
    // picture's entry reach that entry by index 0 through firstGenerator() and spawnPoint(), so
    // without this call they would have nothing to refer to.
    object->addEffect(EFFECT, Vector3d(300.0, 200.0, 0.0), 0.5f, 0.1f, -1, 2, false);
    return inTheRoom(room, object, "picture");
}

// Two frames looping with a cross-fade between them, part-way, its runs counted.
Serializable* framesInTheRoom(Scene& room)
{
    auto* object = pictured(new DynamicObject("frames"), 2);
    object->setAnimType(Blitable::ANIM_LOOP);
    object->setBlendType(Blitable::BLEND_SEQ);
    object->setFps(10.0f);
    // The frame is chosen after pictured() has added the two frames, so index 0 names one that
    // exists.
    object->setFrame(0);
    object->setAnimProgress(0.4f);
    // One run counted out of 100 leaves the animation well short of its limit, so it is still
    // playing when a row changes one of its numbers.
    object->animCount_ = 1.0f;
    object->animMaxCount_ = 100.0f;
    // The two opacities differ, so the pulse has a range to cross. With equal ends a wrong
    // progress would not show in the opacity.
    object->minOpacity_ = 0.2f;
    object->maxOpacity_ = 0.9f;
    object->setAnimTime(300.0f);
    return inTheRoom(room, object, "frames");
}

// A picture whose opacity pulses with its animation and reaches the picture it holds.
Serializable* compositeInTheRoom(Scene& room)
{
    auto* object = pictured(new CompositeObject("composite"));
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    auto* child = pictured(new DynamicObject("composite_child"));
    // The child is added to the composite alone. It reaches the room through its holder, and only
    // the composite is passed to inTheRoom().
    object->addObject(child, false);
    // The opacity and progress rows of this entry resemble those of the frames entry, but here the
    // blend is parallel and a held picture is drawn too, so the same kinds of number are played
    // along another path.
    object->setBlendType(Blitable::BLEND_PARALLEL);
    object->setAnimProgress(0.5f);
    object->minOpacity_ = 0.3f;
    object->maxOpacity_ = 0.8f;
    return inTheRoom(room, object, "composite");
}

// Frames played at a rate ramping up, the object moving and growing from one placement to
// another, its frames with it, in endless cycles.
Serializable* movingAnimationInTheRoom(Scene& room)
{
    auto* object = pictured(new AnimationObject("moving"), 2);
    object->setAnimType(Blitable::ANIM_LOOP);
    object->animMaxCount_ = 100.0f;
    object->animRunFPS_ = 20.0f;
    object->animStartFPS_ = 5.0f;
    object->isMove_ = true;
    // The start equals the placement given by pictured(). From there to the end the object travels
    // 40 across and 20 down, and grows by 8 in width and 4 in height, so position and size both
    // change on each axis.
    object->start_ = Vector5d(300.0, 200.0, 8.0, 8.0, 0.0);
    object->end_ = Vector5d(340.0, 220.0, 16.0, 12.0, 0.0);
    object->moveTime_ = 50.0f;
    object->moveCount_ = 0;
    // Three placements for an object with two frames. The first two match the start and the third
    // lies 2 right and 1 down of it. The rows index entries 0 and 2, so the list must keep at
    // least three.
    object->basePositions_ = {Vector5d(300.0, 200.0, 8.0, 8.0, 0.0), Vector5d(300.0, 200.0, 8.0, 8.0, 0.0),
                              Vector5d(302.0, 201.0, 8.0, 8.0, 0.0)};
    // The move's settings are in place before start() and prepareMove(), which work from them. The
    // running state below is written afterwards, so nothing these calls do can replace it.
    object->start();
    object->prepareMove();
    // Puts the move part-way, at 20 against a moveTime_ of 50, with three moves counted, so a row
    // finds it in flight and not at either end.
    object->moveTransTime_ = 20;
    object->moveTransCount_ = 3;
    return inTheRoom(room, object, "moving");
}

// A single picture swinging up and back down over its ramp, its swings counted.
Serializable* swingingAnimationInTheRoom(Scene& room)
{
    // No frame count is passed, so the object has its one picture and no frames.
    auto* object = pictured(new AnimationObject("swinging"));
    object->animMaxCount_ = 50.0f;
    object->animTransTime_ = 200.0f;
    object->start();
    // Written after start() so that it stands: 60 of the 200 in animTransTime_, three tenths of
    // the ramp. Two swings of 50 are counted, so the swinging is not about to end.
    object->animTransTimer_ = 60.0f;
    object->animCount_ = 2.0f;
    return inTheRoom(room, object, "swinging");
}

// A timer repeating without end, about to fire and draw its next delay.
Serializable* timerInTheRoom(Scene& room)
{
    auto* timer = new TimerObject("timer");
    timer->meanDelay_ = 1000.0f;
    timer->varDelay_ = 200.0f;
    // The limit of -1 is what makes the repeats endless, so the 4 already counted do not stop the
    // timer.
    timer->maxRepeats_ = -1;
    timer->curRepeats_ = 4;
    timer->start();
    // Set after start(), so the timer stands at 30 whatever start() put there. Beside a mean delay
    // of 1000 that is close to firing, and the next delay is then drawn from the mean and spread a
    // row has changed.
    timer->curTimer_ = 30;
    return inTheRoom(room, timer, "timer");
}

// The same, drawing its delays from a normal spread.
Serializable* normalTimerInTheRoom(Scene& room)
{
    // The builder returns a Serializable, so the cast recovers the type made there. The object
    // keeps the name "timer", so this builder and the plain one cannot both hold an entry in
    // objects_ at the same time.
    auto* timer = dynamic_cast<TimerObject*>(timerInTheRoom(room));
    // The timer has already been started and registered, so the normal spread governs only the
    // delays drawn from here on.
    timer->ranDist_ = TIMER_DISTRIBUTION_NORMAL;
    return timer;
}

// An effect object flying its generators along a path, waiting at its first waypoint, run
// ahead when read.
Serializable* effectInTheRoom(Scene& room)
{
    knowTheEffect();
    auto* object = new EffectObject(EFFECT, Vector3d(300.0, 200.0, 0.0), 3);
    // The points differ on both axes, going from (300, 200) through (340, 210) to (360, 260), so
    // each leg has a length and a direction. The rows index points 0 and 1.
    object->trajectory_ = {TrajectoryPoint(Vector5d(300.0, 200.0, 0.0, 0.0, 0.0), 500.0f, 40, true),
                           TrajectoryPoint(Vector5d(340.0, 210.0, 0.0, 0.0, 0.0), 500.0f, 0, true),
                           TrajectoryPoint(Vector5d(360.0, 260.0, 0.0, 0.0, 0.0), 0.0f, 0, false)};
    // The index already names the second point while the wait still stands on the first, whose
    // timer_ is set to 10 on the next line. Both numbers have rows of their own, and the index
    // must stay within the three points above.
    object->trajectoryIdx_ = 1;
    object->trajectory_[0].timer_ = 10;
    // Set before start(), so the object is started with its warm-up in place.
    object->warmStartDelay_ = 250.0f;
    object->start();
    return inTheRoom(room, object, "effect");
}

// The first generator of the object, which the rows reach through the object.
template <class Member>
auto firstGenerator(Member member)
{
    // The returned accessor gives a reference, so a row changes the generator itself and not a
    // copy. The member pointer is captured by value and outlives this call. Casting to a reference
    // throws if the object is not an EffectContainer, so a row put under the wrong builder fails
    // loudly.
    return [member](Serializable* object) -> auto& {
        return dynamic_cast<EffectContainer&>(*object).postEffects_.at(0).*member;
    };
}

// The first generator's spawn point.
auto& spawnPoint(Serializable* object)
{
    // A pointer to member cannot name a coordinate nested inside position_, so firstGenerator()
    // does not serve for x_, y_ and rho_. The rows for those take the point from here and pick the
    // coordinate in a small lambda.
    return dynamic_cast<EffectContainer&>(*object).postEffects_.at(0).position_;
}

// Each entry pairs a builder with the numbers tried on what it builds. A class appears more than
// once where its numbers count only in different states, as with the moving and the swinging
// animation. Cases in braces add a label, a value and the expected outcome. Bounds are inclusive:
// hintOffset_.x_ is played at 100000 and -100000 but refused at 100001 and -100001. A row that
// indexes a list needs a builder that fills it that far.
const std::vector<StoredClass>& classes()
{
    // Built on the first call and kept to the end of the program, so it is ready whenever the
    // instantiation below asks for it, and the reference returned stays valid.
    static const std::vector<StoredClass> table = {
        {"Clickable",
         clickableInTheRoom,
         {
             VANTOR_NUMBER(Clickable, customRect_.x),
             VANTOR_NUMBER(Clickable, customRect_.y),
             VANTOR_NUMBER(Clickable, customRect_.w),
             VANTOR_NUMBER(Clickable, customRect_.h),
             VANTOR_NUMBER(Clickable, dragType_),
             VANTOR_NUMBER(Clickable, sensivityExpansion_, {"the bound", Clickable::MOST_HIT_MARGIN, Expect::Played},
                           {"past the bound", Clickable::MOST_HIT_MARGIN + 1, Expect::Refused},
                           {"a quarter of the mask side", 16384, Expect::Refused}),
         },
         {}},
        {"Blitable picture",
         pictureInTheRoom,
         {
             VANTOR_NUMBER(Blitable, texture_.width_),
             VANTOR_NUMBER(Blitable, texture_.height_),
             VANTOR_NUMBER(Blitable, texture_.atlasRows_),
             VANTOR_NUMBER(Blitable, texture_.atlasCols_),
             VANTOR_NUMBER(Blitable, texture_.txo_),
             VANTOR_NUMBER(Blitable, texture_.tyo_),
             VANTOR_NUMBER(Blitable, texture_.txc_),
             VANTOR_NUMBER(Blitable, texture_.tyc_),
             VANTOR_NUMBER(Blitable, texture_.format_),
             VANTOR_NUMBER(Blitable, brightness_),
             VANTOR_NUMBER(Blitable, color_.r_),
             VANTOR_NUMBER(Blitable, color_.g_),
             VANTOR_NUMBER(Blitable, color_.b_),
             VANTOR_NUMBER(Blitable, color_.a_),
             VANTOR_NUMBER(Blitable, hint_),
             VANTOR_NUMBER(Blitable, hintOffset_.x_, {"the bound", 1.0e5, Expect::Played},
                           {"past the bound", 100001.0, Expect::Refused},
                           {"the lower bound", -1.0e5, Expect::Played},
                           {"past the lower bound", -100001.0, Expect::Refused}),
             VANTOR_NUMBER(Blitable, hintOffset_.y_, {"the bound", 1.0e5, Expect::Played},
                           {"past the bound", 100001.0, Expect::Refused}),
             VANTOR_NUMBER(Blitable, scale_),
             VANTOR_NUMBER(Blitable, drawEffect_),
             VANTOR_NUMBER(Blitable, drawEffectProgress_),
             test::storedNumber("EffectGenerator::genType_", firstGenerator(&EffectGenerator::genType_)),
             test::storedNumber("EffectGenerator::maxCount_", firstGenerator(&EffectGenerator::maxCount_)),
             test::storedNumber("EffectGenerator::totalCount_", firstGenerator(&EffectGenerator::totalCount_)),
             test::storedNumber("EffectGenerator::delayUntilNext_",
                                firstGenerator(&EffectGenerator::delayUntilNext_)),
             test::storedNumber("EffectGenerator::meanDelay_", firstGenerator(&EffectGenerator::meanDelay_)),
             test::storedNumber("EffectGenerator::varDelay_", firstGenerator(&EffectGenerator::varDelay_)),
             test::storedNumber("EffectGenerator::position_.x_",
                                [](Serializable* object) -> auto& { return spawnPoint(object).x_; }),
             test::storedNumber("EffectGenerator::position_.y_",
                                [](Serializable* object) -> auto& { return spawnPoint(object).y_; }),
             test::storedNumber("EffectGenerator::position_.rho_",
                                [](Serializable* object) -> auto& { return spawnPoint(object).rho_; }),
         },
         {}},
        {"Blitable frames",
         framesInTheRoom,
         {
             VANTOR_NUMBER(Blitable, animTime_),
             VANTOR_NUMBER(Blitable, animProgress_),
             VANTOR_NUMBER(Blitable, animCount_),
             VANTOR_NUMBER(Blitable, animMaxCount_),
             VANTOR_NUMBER(Blitable, maxOpacity_),
             VANTOR_NUMBER(Blitable, minOpacity_),
             VANTOR_NUMBER(Blitable, animType_),
             VANTOR_NUMBER(Blitable, blendType_),
             VANTOR_NUMBER(Blitable, frame_),
         },
         {}},
        {"CompositeObject",
         compositeInTheRoom,
         {
             VANTOR_NUMBER(CompositeObject, minOpacity_),
             VANTOR_NUMBER(CompositeObject, maxOpacity_),
             VANTOR_NUMBER(CompositeObject, animProgress_),
         },
         {}},
        {"AnimationObject moving",
         movingAnimationInTheRoom,
         {
             VANTOR_NUMBER(AnimationObject, animRunFPS_),
             VANTOR_NUMBER(AnimationObject, animStartFPS_),
             VANTOR_NUMBER(AnimationObject, transparent_),
             VANTOR_NUMBER(AnimationObject, moveTime_),
             VANTOR_NUMBER(AnimationObject, moveOffset_.x_),
             VANTOR_NUMBER(AnimationObject, moveOffset_.y_),
             VANTOR_NUMBER(AnimationObject, sizeOffset_.x_),
             VANTOR_NUMBER(AnimationObject, sizeOffset_.y_),
             VANTOR_NUMBER(AnimationObject, start_.x_),
             VANTOR_NUMBER(AnimationObject, start_.y_),
             VANTOR_NUMBER(AnimationObject, start_.w_),
             VANTOR_NUMBER(AnimationObject, start_.h_),
             VANTOR_NUMBER(AnimationObject, start_.rho_),
             VANTOR_NUMBER(AnimationObject, end_.x_),
             VANTOR_NUMBER(AnimationObject, end_.y_),
             VANTOR_NUMBER(AnimationObject, end_.w_),
             VANTOR_NUMBER(AnimationObject, end_.h_),
             VANTOR_NUMBER(AnimationObject, end_.rho_),
             VANTOR_NUMBER(AnimationObject, moveCount_),
             VANTOR_NUMBER(AnimationObject, moveTransTime_),
             VANTOR_NUMBER(AnimationObject, moveTransCount_),
             VANTOR_NUMBER(AnimationObject, basePositions_[0].x_),
             VANTOR_NUMBER(AnimationObject, basePositions_[0].w_),
             VANTOR_NUMBER(AnimationObject, basePositions_[0].h_),
             VANTOR_NUMBER(AnimationObject, basePositions_[2].x_),
             VANTOR_NUMBER(AnimationObject, basePositions_[2].y_),
             VANTOR_NUMBER(AnimationObject, basePositions_[2].w_),
             VANTOR_NUMBER(AnimationObject, basePositions_[2].h_),
             VANTOR_NUMBER(AnimationObject, basePositions_[2].rho_),
         },
         {}},
        {"AnimationObject swinging",
         swingingAnimationInTheRoom,
         {
             VANTOR_NUMBER(AnimationObject, animTransTime_),
             VANTOR_NUMBER(AnimationObject, animTransTimer_),
             VANTOR_NUMBER(AnimationObject, animCount_),
         },
         {}},
        {"TimerObject",
         timerInTheRoom,
         {
             VANTOR_NUMBER(TimerObject, meanDelay_),
             VANTOR_NUMBER(TimerObject, varDelay_),
             VANTOR_NUMBER(TimerObject, curDelay_),
             VANTOR_NUMBER(TimerObject, curTimer_),
             VANTOR_NUMBER(TimerObject, curRepeats_),
             VANTOR_NUMBER(TimerObject, maxRepeats_),
             VANTOR_NUMBER(TimerObject, ranDist_),
         },
         {}},
        {"TimerObject drawing normally",
         normalTimerInTheRoom,
         {
             test::storedNumber("TimerObject::meanDelay_ of a normal spread",
                                [](Serializable* object) -> auto& {
                                    // The label is written out to tell this row from the plain
                                    // timer's row for the same member.
                                    return dynamic_cast<TimerObject&>(*object).meanDelay_;
                                }),
             test::storedNumber("TimerObject::varDelay_ of a normal spread",
                                [](Serializable* object) -> auto& {
                                    // Only the mean and the spread are repeated for the normal
                                    // draw, as they are what shapes it. The other five timer
                                    // numbers stay with the plain entry.
                                    return dynamic_cast<TimerObject&>(*object).varDelay_;
                                }),
         },
         {}},
        {"EffectObject",
         effectInTheRoom,
         {
             VANTOR_NUMBER(EffectObject, maxCount_),
             VANTOR_NUMBER(EffectObject, totalCount_),
             VANTOR_NUMBER(EffectObject, meanDelay_),
             VANTOR_NUMBER(EffectObject, varDelay_),
             VANTOR_NUMBER(EffectObject, trajectory_[0].coord_.x_, {"the bound", 1.0e6, Expect::Played},
                           {"past the bound", 1000001.0, Expect::Refused},
                           {"the lower bound", -1.0e6, Expect::Played},
                           {"past the lower bound", -1000001.0, Expect::Refused}),
             VANTOR_NUMBER(EffectObject, trajectory_[1].coord_.y_, {"the bound", 1.0e6, Expect::Played},
                           {"past the bound", 1000001.0, Expect::Refused}),
             VANTOR_NUMBER(EffectObject, trajectory_[1].coord_.w_),
             VANTOR_NUMBER(EffectObject, trajectory_[1].coord_.rho_),
             VANTOR_NUMBER(EffectObject, trajectory_[0].speed_),
             VANTOR_NUMBER(EffectObject, trajectory_[0].timer_),
             VANTOR_NUMBER(EffectObject, trajectory_[0].time_),
             VANTOR_NUMBER(EffectObject, trajectoryIdx_),
             VANTOR_NUMBER(EffectObject, warmStartDelay_,
                           {"the bound", EffectContainer::MOST_WARM_UP_MS, Expect::Played},
                           {"past the bound", EffectContainer::MOST_WARM_UP_MS + 1, Expect::Refused}),
         },
         {}},
    };
    return table;
}

// Adds nothing to the fixture. It gives these rows a suite name of their own, apart from other
// suites built on StoredNumberTest.
class ObjectStoredNumbers : public StoredNumberTest {};

TEST_P(ObjectStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    // One body serves the whole table. Each row is a test in its own right, so a failure names the
    // number concerned and the remaining rows still run.
    playRow(GetParam());
}

// rowsOf() turns the entries into the list of parameters, so a number added to classes() becomes a
// test without any change here. NamedCases supplies the last part of each test's name, which
// GoogleTest requires to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Each, ObjectStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())),
                         test::NamedCases());

} // namespace
} // namespace vantor
