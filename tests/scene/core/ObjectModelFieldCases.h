/*
 * Builds lists of named edits for the object model's classes. An entry made by VANTOR_FIELD casts
 * a Serializable to the class that holds the member and passes the member to perturb, where
 * overload resolution picks the change by type; compound values recurse down to their numbers,
 * flags and strings. Members that hold pointers, and others needing a prepared value, have
 * handwritten lambdas instead. The list functions return fresh vectors and share no mutable state,
 * so drawableFields and joined can combine them freely, and nothing touches an object until a
 * caller runs apply on it.
 */
#pragma once

// Field-by-field changes of the object model's persisted members, for persistence tests.
// Each change gives one persisted member a value its default object does not have; a test
// then checks that the change reaches the written bytes (the member is stored) and that
// the object read back writes the very same bytes (the member is read into its own place).

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <SDL/SDL_video.h>

#include "scene/base/RGBQUAD.h"
#include "scene/base/TrajectoryPoint.h"
#include "scene/base/Vectors.h"
#include "scene/object/AnimationObject.h"
#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Event.h"
#include "scene/object/Movable.h"
#include "scene/object/Placable.h"
#include "scene/object/Serializable.h"
#include "scene/object/StaticObject.h"
#include "scene/object/Stepper.h"
#include "scene/object/TimerObject.h"
#include "scene/object/ValueBox.h"
#include "scene/physical/Physical.h"
#include "scene/renderer/Texture.h"

namespace vantor::test {

// The image a changed Clickable::maskFile_ names; tests that use the Clickable changes
// write it under "/textures/".
inline constexpr const char* FIELD_CASE_MASK = "fieldcase_mask.png";

// A value different from the given one, varied by k so that two members of one type never
// receive the same value.
template <class T>
void perturb(T& value, int k)
{
    // This branch must come before the integral one, because bool is an integral type too: true +
    // k + 1 cast back to bool would still be true, and the member would not change. The flip
    // ignores k.
    if constexpr (std::is_same_v<T, bool>) {
        value = !value;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        // The arithmetic runs on the underlying type, so the result need not be a named
        // enumerator: an enum at 0 with k = 4 becomes 5. Such a value suits a round trip through
        // bytes, not code that switches over the names.
        value = static_cast<T>(static_cast<U>(value) + static_cast<U>(k + 1));
    } else if constexpr (std::is_floating_point_v<T>) {
        // The quarter makes the change fractional, so storing a whole-valued member as an integer
        // would show. 1.0 with k = 2 becomes 4.25, and 0.25 is exact in binary.
        value = value + static_cast<T>(k + 1) + static_cast<T>(0.25);
    } else if constexpr (std::is_integral_v<T>) {
        // The + 1 keeps k = 0 from being no change. VANTOR_FIELD passes k from 0 to 96, so the
        // step is 1 to 97, and even an 8-bit member that wraps ends on a different value.
        value = static_cast<T>(value + k + 1);
    } else {
        // The condition depends on T, so it fires only when this branch is instantiated. A
        // persisted member of a new type then stops the build until it has its own overload.
        static_assert(sizeof(T) == 0, "no perturb for this type");
    }
}

// Appends rather than replaces, so the result differs from whatever text was there: "ring" with k
// = 3 becomes "ringv3".
inline void perturb(std::string& value, int k)
{
    value += "v" + std::to_string(k);
}

// Consecutive k values give the coordinates different changes, so equal defaults end up unequal
// and a reader that swaps x_ and y_ is noticed. The wider vectors below continue the same
// numbering.
inline void perturb(Vector2d& value, int k)
{
    perturb(value.x_, k);
    perturb(value.y_, k + 1);
}

// The cast selects the Vector2d overload; without it the call would pick this function again and
// recurse without end. The base uses k and k + 1, so rho_ continues with k + 2.
inline void perturb(Vector3d& value, int k)
{
    perturb(static_cast<Vector2d&>(value), k);
    perturb(value.rho_, k + 2);
}

inline void perturb(Vector4d& value, int k)
{
    perturb(static_cast<Vector2d&>(value), k);
    perturb(value.w_, k + 2);
    perturb(value.h_, k + 3);
}

// The Vector4d part has used k to k + 3, which leaves k + 4 as the first unused step for rho_.
inline void perturb(Vector5d& value, int k)
{
    perturb(static_cast<Vector4d&>(value), k);
    perturb(value.rho_, k + 4);
}

// Assigns fixed values that do not depend on the old rectangle. With k = 5 it is {-8, 9, 55, 65}:
// four different numbers, with a negative x that would expose a lost sign.
inline void perturb(SDL_Rect& value, int k)
{
    value = SDL_Rect{static_cast<Sint16>(-3 - k), static_cast<Sint16>(4 + k), static_cast<Uint16>(50 + k),
                     static_cast<Uint16>(60 + k)};
}

// Also a plain assignment: k = 5 gives 15, 25, 35 and 45, so exchanged components cannot cancel
// out.
inline void perturb(RGBQUAD& value, int k)
{
    value = RGBQUAD(static_cast<float>(10 + k), static_cast<float>(20 + k), static_cast<float>(30 + k),
                    static_cast<float>(40 + k));
}

// Like-typed neighbours get unequal values (width_ 32 + k against height_ 16 + k, 2 rows against 3
// columns), so mixing up two of them shows. The four texel fractions are exact in binary and
// survive as float without rounding.
inline void perturb(Texture& value, int k)
{
    value.path_ = "/textures/changed" + std::to_string(k) + ".png";
    value.width_ = 32 + k;
    value.height_ = 16 + k;
    value.atlasRows_ = 2;
    value.atlasCols_ = 3;
    value.txo_ = 0.25f;
    value.tyo_ = 0.5f;
    value.txc_ = 0.75f;
    value.tyc_ = 0.875f;
    value.customTexels_ = true;
}

// Adds one step after those already present, so the written list grows by an element whose number
// and text both carry k.
inline void perturb(Stepper& value, int k)
{
    Step step(7, {1.5f, -2.0f}, 40 + k);
    step.setStr("step" + std::to_string(k));
    value.steps_.push_back(step);
}

// Changes the wrapped value, not the box, so *value has to yield a modifiable reference. The
// overload for T must be declared above this template: the call is resolved by names visible here
// plus those in T's own namespaces, and vantor::test is not among them for a type from vantor.
template <class T>
void perturb(ValueBox<T>& value, int k)
{
    perturb(*value, k);
}

// timer_ and time_ take neighbouring steps, k and k + 1, so that exchanging these similarly named
// members is detectable.
inline void perturb(TrajectoryPoint& value, int k)
{
    perturb(value.coord_, k);
    perturb(value.speed_, k);
    perturb(value.timer_, k);
    perturb(value.time_, k + 1);
    perturb(value.active_, k);
}

// Appends one changed element and leaves existing ones alone; an empty vector ends with size 1. As
// with ValueBox, the element's overload must stand above this template, or the generic perturb is
// chosen and its static_assert stops the build. Element types without an overload of their own get
// a non-template overload for the whole vector, as the two below do.
template <class T>
void perturb(std::vector<T>& values, int k)
{
    T value{};
    perturb(value, k);
    values.push_back(value);
}

inline void perturb(std::vector<std::pair<ObjectEvent, std::string>>& values, int k)
{
    values.emplace_back(ObjectEvent::Opened, "sound" + std::to_string(k));
}

// Fills the binding directly, since ObjEvCb has no perturb overload. k appears in both object_ and
// typeMod_: k = 3 gives "target3" and 3.
inline void perturb(std::vector<ObjEvCb>& values, int k)
{
    ObjEvCb binding;
    binding.object_ = "target" + std::to_string(k);
    binding.type_ = ObjectEvent::Pressed;
    binding.typeMod_ = k;
    binding.target_ = 13;
    values.push_back(binding);
}

// One persisted member: its name and a change of it on an object of the class.
struct FieldChange {
    // Reads "Class::member", which identifies the entry when two classes have members of the same
    // name.
    std::string name;
    // Takes the root type so that lists for different classes can be joined. Passing an object
    // that is not of the entry's class throws std::bad_cast from the reference cast.
    std::function<void(Serializable&)> apply;
};

// k comes from the source line of the macro's use, reduced to 0 to 96 so that the added amounts
// stay small. If __LINE__ is 200, k is 6, and an int member at 0 becomes 7. The member expression
// is compiled against Class, so renaming a member breaks the build here rather than silently
// dropping its entry.
#define VANTOR_FIELD(Class, member)                                                                              \
    ::vantor::test::FieldChange                                                                                  \
    {                                                                                                            \
        #Class "::" #member, [](::vantor::Serializable& object) {                                              \
            ::vantor::test::perturb(dynamic_cast<Class&>(object).member, __LINE__ % 97);                         \
        }                                                                                                        \
    }

// Moving or reformatting entries alters their k, and with it the values they write, but not their
// names. Tests should therefore compare bytes or names, not expect particular numbers.
inline std::vector<FieldChange> serializableFields()
{
    return {
        VANTOR_FIELD(Serializable, name_),
        VANTOR_FIELD(Serializable, flags_),
        VANTOR_FIELD(Serializable, type_),
        VANTOR_FIELD(Serializable, owner_),
        VANTOR_FIELD(Serializable, hintBrightness_),
        VANTOR_FIELD(Serializable, fps_),
        VANTOR_FIELD(Serializable, status_),
        VANTOR_FIELD(Serializable, stepper_),
        VANTOR_FIELD(Serializable, dragged_),
        VANTOR_FIELD(Serializable, uid_),
        VANTOR_FIELD(Serializable, sounds_),
        VANTOR_FIELD(Serializable, cbVector_),
        VANTOR_FIELD(Serializable, destroy_),
        VANTOR_FIELD(Serializable, changeVisibleStateModificator_),
        VANTOR_FIELD(Serializable, changeVisibleStateTimer_),
        VANTOR_FIELD(Serializable, changeVisibleStateTotalTime_),
        VANTOR_FIELD(Serializable, isEnableOnLowPerformance_),
    };
}

inline std::vector<FieldChange> placableFields()
{
    return {
        VANTOR_FIELD(Placable, position_),      VANTOR_FIELD(Placable, truePosition_),
        VANTOR_FIELD(Placable, maxOffsetX_),    VANTOR_FIELD(Placable, maxOffsetY_),
        VANTOR_FIELD(Placable, isMoveOffset_),
    };
}

inline std::vector<FieldChange> movableFields()
{
    return {
        VANTOR_FIELD(Movable, trajectory_),
        VANTOR_FIELD(Movable, colors_),
        VANTOR_FIELD(Movable, massCenterOffset_),
        VANTOR_FIELD(Movable, rotCenter_),
        VANTOR_FIELD(Movable, rotRadius_),
        VANTOR_FIELD(Movable, rotPhiMax_),
        VANTOR_FIELD(Movable, rotPhiMin_),
        VANTOR_FIELD(Movable, rotRhoOffset_),
        VANTOR_FIELD(Movable, rotInverted_),
        VANTOR_FIELD(Movable, xAcc_),
        VANTOR_FIELD(Movable, yAcc_),
        VANTOR_FIELD(Movable, rhoAcc_),
        VANTOR_FIELD(Movable, vel_),
        VANTOR_FIELD(Movable, xVel_),
        VANTOR_FIELD(Movable, yVel_),
        VANTOR_FIELD(Movable, rhoVel_),
        VANTOR_FIELD(Movable, x_),
        VANTOR_FIELD(Movable, y_),
        VANTOR_FIELD(Movable, rho_),
        VANTOR_FIELD(Movable, startX_),
        VANTOR_FIELD(Movable, startY_),
        VANTOR_FIELD(Movable, startRho_),
        VANTOR_FIELD(Movable, endX_),
        VANTOR_FIELD(Movable, endY_),
        VANTOR_FIELD(Movable, endRho_),
        VANTOR_FIELD(Movable, started_),
        VANTOR_FIELD(Movable, done_),
        VANTOR_FIELD(Movable, moving_),
        VANTOR_FIELD(Movable, rotating_),
        VANTOR_FIELD(Movable, isSpin_),
        VANTOR_FIELD(Movable, time_),
        VANTOR_FIELD(Movable, speed_),
        VANTOR_FIELD(Movable, moveTime_),
        VANTOR_FIELD(Movable, progress_),
        VANTOR_FIELD(Movable, fraction_),
        VANTOR_FIELD(Movable, oscillationAmplitude_),
        VANTOR_FIELD(Movable, oscillationSpeed_),
        VANTOR_FIELD(Movable, oscillationProgress_),
        VANTOR_FIELD(Movable, directionVector_),
        VANTOR_FIELD(Movable, dampingTime_),
        VANTOR_FIELD(Movable, accelerationTime_),
    };
}

// The generator lists and the container's switch. The generators carry no running effects
// (their count is stored, and reading spawns as many fresh ones) and no zone.
inline std::vector<FieldChange> effectContainerFields()
{
    // The argument k separates the two lists: generator(1) is "spark1" with maxCount_ 6 and
    // totalCount_ 10, while generator(2) has 7 and 11. Reading one list into the other's place
    // would change the bytes.
    auto generator = [](int k) {
        EffectGenerator g("spark" + std::to_string(k), EffectGenerator::GEN_POINT, Vector3d(1.0 + k, 2.0, 0.5));
        g.maxCount_ = 5 + k;
        g.totalCount_ = 9 + k;
        g.delayUntilNext_ = 120 + k;
        g.meanDelay_ = 0.5f;
        g.varDelay_ = 0.125f;
        g.generate_ = false;
        return g;
    };
    // The lambdas capture generator by value because the returned entries outlive this function's
    // locals.
    return {
        {"EffectContainer::preEffects_",
         [generator](Serializable& o) { dynamic_cast<EffectContainer&>(o).preEffects_.push_back(generator(1)); }},
        {"EffectContainer::postEffects_",
         [generator](Serializable& o) { dynamic_cast<EffectContainer&>(o).postEffects_.push_back(generator(2)); }},
        VANTOR_FIELD(EffectContainer, generate_),
    };
}

inline std::vector<FieldChange> blitableFields()
{
    return {
        VANTOR_FIELD(Blitable, texture_),
        VANTOR_FIELD(Blitable, animTime_),
        VANTOR_FIELD(Blitable, animProgress_),
        VANTOR_FIELD(Blitable, animDirection_),
        VANTOR_FIELD(Blitable, animCount_),
        VANTOR_FIELD(Blitable, animMaxCount_),
        VANTOR_FIELD(Blitable, maxOpacity_),
        VANTOR_FIELD(Blitable, minOpacity_),
        VANTOR_FIELD(Blitable, brightness_),
        VANTOR_FIELD(Blitable, color_),
        VANTOR_FIELD(Blitable, preserveAspect_),
        VANTOR_FIELD(Blitable, animType_),
        VANTOR_FIELD(Blitable, blendType_),
        VANTOR_FIELD(Blitable, frame_),
        {"Blitable::frames_",
         [](Serializable& o) {
             // The frame is allocated when the entry is applied, not when the list is built, so
             // applying it to two objects gives each its own frame. The pointer is not kept or
             // deleted here.
             auto* frame = new Blitable();
             frame->name_ = "frame";
             frame->animTime_ = 33.0f;
             dynamic_cast<Blitable&>(o).frames_.push_back(frame);
         }},
        {"Blitable::overlays_",
         [](Serializable& o) {
             // Overlays get a StaticObject with the flag false, underlays a DynamicObject with the
             // flag true. Class, name and flag all differ, so a reader that swaps the lists or
             // loses an element's class or flag is caught.
             auto* layer = new StaticObject();
             layer->name_ = "over";
             dynamic_cast<Blitable&>(o).overlays_.emplace_back(layer, false);
         }},
        {"Blitable::underlays_",
         [](Serializable& o) {
             auto* layer = new DynamicObject();
             layer->name_ = "under";
             dynamic_cast<Blitable&>(o).underlays_.emplace_back(layer, true);
         }},
        VANTOR_FIELD(Blitable, lensActivated_),
        VANTOR_FIELD(Blitable, lensName_),
        VANTOR_FIELD(Blitable, hintOffset_),
        VANTOR_FIELD(Blitable, hint_),
        VANTOR_FIELD(Blitable, sleeping_),
        VANTOR_FIELD(Blitable, stopLastFrame_),
        {"Blitable::physical_",
         [](Serializable& o) {
             // Attached through setPhysical rather than by assigning the member, so the object's
             // own way of taking a body is used.
             auto* body = new Physical(6);
             body->physScale_ = 40.0f;
             body->force_ = 2.5f;
             dynamic_cast<Blitable&>(o).setPhysical(body);
         }},
        VANTOR_FIELD(Blitable, isDrawByDrag_),
        VANTOR_FIELD(Blitable, scale_),
        VANTOR_FIELD(Blitable, drawEffect_),
        VANTOR_FIELD(Blitable, drawEffectProgress_),
    };
}

inline std::vector<FieldChange> clickableFields()
{
    // The mask gets a fixed name instead of going through perturb, which would append a "v" and a
    // number and so name an image no test has written.
    return {
        {"Clickable::maskFile_", [](Serializable& o) { dynamic_cast<Clickable&>(o).maskFile_ = FIELD_CASE_MASK; }},
        VANTOR_FIELD(Clickable, useCustomArea_),
        VANTOR_FIELD(Clickable, customRect_),
        VANTOR_FIELD(Clickable, dragType_),
        VANTOR_FIELD(Clickable, entered_),
        VANTOR_FIELD(Clickable, sensivityExpansion_),
        VANTOR_FIELD(Clickable, transp_),
    };
}

inline std::vector<FieldChange> compositeFields()
{
    return {
        {"CompositeObject::objects_",
         [](Serializable& o) {
             auto* child = new DynamicObject();
             child->name_ = "child";
             auto& composite = dynamic_cast<CompositeObject&>(o);
             // The child enters through addObject, while the null goes straight into objects_. The
             // list then holds a real entry followed by an empty one, which checks that a null
             // keeps its position.
             composite.addObject(child, false);
             composite.objects_.push_back(nullptr); // null entries are kept
         }},
    };
}

inline std::vector<FieldChange> dynamicFields()
{
    return {
        VANTOR_FIELD(DynamicObject, hintText_),
        VANTOR_FIELD(DynamicObject, hintEffect_),
        VANTOR_FIELD(DynamicObject, cursorAnimation_),
    };
}

// blitableFields lists an animDirection_ and an animCount_ as well. Here the cast makes the lookup
// start in AnimationObject, and the prefix in the name keeps the entries apart.
inline std::vector<FieldChange> animationFields()
{
    return {
        VANTOR_FIELD(AnimationObject, animRunFPS_),     VANTOR_FIELD(AnimationObject, animStartFPS_),
        VANTOR_FIELD(AnimationObject, animTransTime_),  VANTOR_FIELD(AnimationObject, animTransTimer_),
        VANTOR_FIELD(AnimationObject, animDirection_),  VANTOR_FIELD(AnimationObject, animCount_),
        VANTOR_FIELD(AnimationObject, transparent_),    VANTOR_FIELD(AnimationObject, isMove_),
        VANTOR_FIELD(AnimationObject, moveTime_),       VANTOR_FIELD(AnimationObject, moveOffset_),
        VANTOR_FIELD(AnimationObject, sizeOffset_),     VANTOR_FIELD(AnimationObject, start_),
        VANTOR_FIELD(AnimationObject, end_),            VANTOR_FIELD(AnimationObject, moveCount_),
        VANTOR_FIELD(AnimationObject, moveTransTime_),  VANTOR_FIELD(AnimationObject, moveTransCount_),
        VANTOR_FIELD(AnimationObject, basePositions_),
    };
}

// warmStartDelay_ is left out: reading an effect object with a delay runs it ahead, which
// changes other members (tested on its own).
inline std::vector<FieldChange> effectObjectFields()
{
    return {
        VANTOR_FIELD(EffectObject, maxCount_),
        VANTOR_FIELD(EffectObject, totalCount_),
        VANTOR_FIELD(EffectObject, meanDelay_),
        VANTOR_FIELD(EffectObject, varDelay_),
        VANTOR_FIELD(EffectObject, useMask_),
        VANTOR_FIELD(EffectObject, effect_),
        {"EffectObject::mask_",
         [](Serializable& o) {
             // The mask is named so that its own bytes differ from those of a default Blitable,
             // and it is handed over through setMask.
             auto* mask = new Blitable();
             mask->name_ = "mask";
             dynamic_cast<EffectObject&>(o).setMask(mask);
         }},
        VANTOR_FIELD(EffectObject, trajectory_),
        VANTOR_FIELD(EffectObject, trajectoryIdx_),
        VANTOR_FIELD(EffectObject, stopOnTrajectoryDone_),
    };
}

inline std::vector<FieldChange> timerFields()
{
    return {
        VANTOR_FIELD(TimerObject, meanDelay_),   VANTOR_FIELD(TimerObject, varDelay_),
        VANTOR_FIELD(TimerObject, curDelay_),    VANTOR_FIELD(TimerObject, curTimer_),
        VANTOR_FIELD(TimerObject, curRepeats_),  VANTOR_FIELD(TimerObject, maxRepeats_),
        VANTOR_FIELD(TimerObject, ranDist_),     VANTOR_FIELD(TimerObject, isDifficultyMeanDelay_),
    };
}

// The members of every drawable class: the root, the placement, the motion, the effects
// and the picture.
inline std::vector<FieldChange> drawableFields()
{
    std::vector<FieldChange> all;
    // Keeps the order of the parts, root first. Clickable, composite, dynamic, animation, effect
    // object and timer members are not included; a test for such a class adds them with joined.
    for (auto part : {serializableFields(), placableFields(), movableFields(), effectContainerFields(),
                      blitableFields()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// first is taken by value, so a list passed by name stays unchanged for the caller, and joined(a,
// a) works because the insertion grows a copy, not the vector being read.
inline std::vector<FieldChange> joined(std::vector<FieldChange> first, const std::vector<FieldChange>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace vantor::test
