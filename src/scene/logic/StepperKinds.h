#pragma once

#include <cstdint>

namespace vantor {

class Serializable;
class Step;

// The functions behind the step kinds, one per kind, grouped by family in their own files:
// StepperSimple.cpp (flags, life cycle, dimming, saving, scene switches, snapshots, input),
// StepperMotions.cpp (moves, blinks, pulses, scaling, fades, view moves) and
// StepperHandOvers.cpp (the hand-overs between scene, panel and inventory, and the hint
// flights). Each takes the step (its arguments and scratch state) and the object that owns
// the queue, and answers whether the step is finished.
namespace step_kinds {

using Run = bool (*)(Step& step, Serializable* object);

// Where the kinds' log records say they come from.
inline constexpr const char* FILE_CONST = "src/scene/Stepper";
inline constexpr const char* EXECUTE = "vantor::Step::execute";

// One row of the kind table: the kind, what runs it and whether it needs an object (a
// step of such a kind run without one finishes at once without acting).
struct Row {
    std::int32_t kind;
    Run run;
    bool needsObject;
};

// The run of a kind whose step is finished at once without acting.
bool finishAtOnce(Step& step, Serializable* object);

// --- simple kinds ---
bool destroy(Step& step, Serializable* object);
bool enable(Step& step, Serializable* object);
bool disable(Step& step, Serializable* object);
bool show(Step& step, Serializable* object);
bool hide(Step& step, Serializable* object);
bool sensitive(Step& step, Serializable* object);
bool insensitive(Step& step, Serializable* object);
bool invoke(Step& step, Serializable* object);
bool revoke(Step& step, Serializable* object);
bool sleep(Step& step, Serializable* object);
bool wakeUp(Step& step, Serializable* object);
bool showUnderlays(Step& step, Serializable* object);
bool hideUnderlays(Step& step, Serializable* object);
bool showOverlays(Step& step, Serializable* object);
bool hideOverlays(Step& step, Serializable* object);
bool dimIn(Step& step, Serializable* object);
bool dimOut(Step& step, Serializable* object);
bool autosave(Step& step, Serializable* object);
bool switchScene(Step& step, Serializable* object);
bool showScene(Step& step, Serializable* object);
bool skipSceneDraw(Step& step, Serializable* object);
bool waitSnapshot(Step& step, Serializable* object);
bool inputsOn(Step& step, Serializable* object);
bool inputsOff(Step& step, Serializable* object);

// --- motions ---
bool moveToRect(Step& step, Serializable* object);
bool slideToRect(Step& step, Serializable* object);
bool flyToRect(Step& step, Serializable* object);
bool spinFadeOut(Step& step, Serializable* object);
bool blink(Step& step, Serializable* object);
bool moveElasticFadeIn(Step& step, Serializable* object);
bool moveToPoint(Step& step, Serializable* object);
bool viewMove(Step& step, Serializable* object);
bool elasticPulse(Step& step, Serializable* object);
bool scale(Step& step, Serializable* object);
bool teleport(Step& step, Serializable* object);
bool distort(Step& step, Serializable* object);

// --- the path move (StepperPath.cpp) ---
bool splineMove(Step& step, Serializable* object);

// --- hand-overs and hint flights ---
bool toInventory(Step& step, Serializable* object);
bool toUI(Step& step, Serializable* object);
bool fromUI(Step& step, Serializable* object);
bool hintFromInventory(Step& step, Serializable* object);
bool hintToReceiver(Step& step, Serializable* object);

} // namespace step_kinds
} // namespace vantor
