// The stored numbers of the rules, their actions, the events waiting on the bus, the tasks and
// the objects' steps, each at the extremes of its type: the read refuses the file naming the
// number, or the game plays it bounded.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/logic/TaskManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Event.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "support/StoredNumbers.h"

namespace vantor {
namespace {

using test::BoundValue;
using test::Expect;
using test::StoredClass;
using test::StoredNumber;
using test::StoredNumberTest;

// The test picture at (300, 200), 8 x 8, shown, answering the mouse and registered.
DynamicObject* pictureInTheRoom(Scene& room, const std::string& name)
{
    // Adding the object hands it to the room; the registry keeps just a pointer under its name, so
    // an earlier entry of the same name is replaced.
    auto* object = new DynamicObject(name);
    object->loadTexture(StoredNumberTest::PICTURE);
    object->setPlacement(Vector5d(300.0, 200.0, 8.0, 8.0, 0.0));
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    room.addObject(object, false);
    ObjectManager::objects_[name] = object;
    return object;
}

// ------------------------------------------------------------------ rules and their actions

// Either side of the million pixels (or path units) an action's working numbers may lie off.
const std::vector<BoundValue> ABOVE = {{"the bound", 1.0e6, Expect::Played},
                                       {"past the bound", 1000001.0, Expect::Refused}};
// The bound itself is accepted and the next whole number beyond it refused. Both are below 2^24
// (16777216) in size, so they stay exact even in the float members such as params_ and don't round
// back onto the bound.
const std::vector<BoundValue> BELOW = {{"the lower bound", -1.0e6, Expect::Played},
                                       {"past the lower bound", -1000001.0, Expect::Refused}};

// A rule that has fired and runs the action, which has run before unless `fresh`.
void ruleRunning(Action action, bool fresh = false)
{
    // Overwrites whatever the caller left in the flag. With false the action continues from its
    // stored timer and wait, with true it starts from the beginning.
    action.firstRun_ = fresh;
    Rule rule("room", ObjectEvent::LDownOpened, 0, "");
    // Marked as fired by hand, so no event has to be posted to get the action going.
    rule.activated_ = true;
    rule.addAction(std::move(action));
    ObjectManager::addRule(std::move(rule));
}

// Looks the action up in the rule set on each call instead of keeping its address, so it still
// finds it when the list has been replaced. It needs a rule with at least one action, which
// ruleRunning provides.
Action& firstAction()
{
    return ObjectManager::ruleset_.front().actions_.front();
}

// A number of the running rule's action.
template <class At>
StoredNumber actionNumber(const std::string& name, At at, const std::vector<BoundValue>& besides = {})
{
    // The object passed in is ignored, since actions live in the static rule set. The accessor
    // returns a reference so that the number can be written as well as read, and it holds its own
    // copy of `at`, which would otherwise be gone once this function returns.
    return test::storedNumber(
        name, [at](Serializable*) -> auto& { return at(firstAction()); }, besides);
}

Serializable* waitUnderWay(Scene& /*room*/)
{
    Action wait("$wait 1000", "room");
    // A fifth of the wait is over: 200 of 1000.
    wait.timer_ = 200;
    wait.wait_ = 1000;
    ruleRunning(std::move(wait));
    // There is no object to hand back; the numbers of this class are reached through firstAction.
    return nullptr;
}

Serializable* panelFadingIn(Scene& /*room*/)
{
    Action fade("$ui {time=1000}", "room");
    // Half of the 1000 given in the command has passed.
    fade.timer_ = 500;
    ruleRunning(std::move(fade));
    return nullptr;
}

// A moth on the panel's top layer, about to fly off the screen towards a point of the
// rectangle's border (the flight keeps it on that layer).
Serializable* mothFlyingOff(Scene& room)
{
    // Passed on as fresh below, so that the flight is set up from the stored rectangle instead of
    // being continued.
    Action flight("$move_randomrect moth", "room");
    flight.rect_ = VT_Rect(100.0, 100.0, 400.0, 300.0);
    ruleRunning(std::move(flight), true);
    DynamicObject* moth = pictureInTheRoom(room, "moth");
    // The helper is used for loading, placing and registering; the moth is then taken out of the
    // room before the panel receives it, so that the two don't both hold it. Its registry entry
    // stays, and the command finds it by that name.
    room.removeObject(moth);
    SceneManager::getUI().addFixed(moth, false);
    return moth;
}

// A butterfly about to be sent round a loop of five points.
Serializable* butterflyLoop(Scene& room)
{
    Action loop("$move_composite butterfly", "room");
    // The last point repeats the first, which closes the loop.
    const double points[][2] = {{300, 200}, {400, 100}, {500, 200}, {400, 300}, {300, 200}};
    for (const auto& point : points) {
        // Every point adds one entry to points5d_ and four to params_, 5 and 20 in all. The rows
        // for params_[0] to params_[3] therefore cover the four values of the first point. Only x
        // and y are given; the other fields keep their defaults.
        loop.points5d_.emplace_back(point[0], point[1]);
        for (const float value : {0.0f, 1.0f, 120.0f, 1.0f})
            loop.params_.push_back(value);
    }
    ruleRunning(std::move(loop), true);
    return pictureInTheRoom(room, "butterfly");
}

// The camera about to zoom onto a rectangle of the room.
Serializable* cameraZoom(Scene& room)
{
    Action zoom("$camera_zoom 200", "room");
    // Left 200, top 150, width 400, height 300. The rows try the left edge at the lower bound and
    // the width at the upper one.
    zoom.rect_ = VT_Rect(200.0, 150.0, 400.0, 300.0);
    ruleRunning(std::move(zoom), true);
    return pictureInTheRoom(room, "note");
}

// ---------------------------------------------------------------------------- the bus

// An event of a kind the rules listen for, waiting on the bus for the next frame.
Serializable* eventWaiting(Scene& room)
{
    // The rule and the event agree in source, type and modifier 3, so the event matches the rule
    // as long as none of these is altered. The rule has not fired yet, unlike those made by
    // ruleRunning.
    Rule rule("lever", ObjectEvent::LDownOpened, 3, "");
    rule.addAction(Action("$wait 100", "lever"));
    ObjectManager::addRule(std::move(rule));
    // Placed on the bus directly, so it lies there exactly as built, at the front where the rows
    // look for it.
    ObjectManager::bus_.push_back(Event("lever", ObjectEvent::LDownOpened, 3, "", "", ""));
    return pictureInTheRoom(room, "lever");
}

// ---------------------------------------------------------------------------- the tasks

// One task listed on the panel; the task list is core data, held by the game across levels.
Serializable* taskListed(Scene& room)
{
    // The whole list is replaced, so the front task is this one even if an earlier case left
    // others behind.
    TaskManager::instance().tasks_ = {Task("find_key", "Find the key")};
    TaskManager::instance().tasks_.front().status_ = Task::STATUS_ACTIVE;
    return pictureInTheRoom(room, "task_stand_in");
}

// ---------------------------------------------------------------------------- steps

// The object's front step, of that kind, with its arguments, its scratch state and delay.
DynamicObject* withStep(DynamicObject* object, std::int32_t kind, std::vector<float> argv, float var,
                        std::int32_t delay = 0, const std::string& str = "")
{
    // The state and the string are set before the step is added. stepNumber looks at the front of
    // the queue, so the object must arrive without steps of its own, as freshly made pictures do.
    Step step(kind, std::move(argv), delay);
    step.var_ = var;
    step.setStr(str);
    object->addStep(step);
    return object;
}

// Reaches the step through the object it is given, unlike actionNumber. A builder used with it
// must therefore return the very object that carries the step, and never null.
template <class At>
StoredNumber stepNumber(const std::string& name, At at, const std::vector<BoundValue>& besides = {})
{
    return test::storedNumber(
        name, [at](Serializable* object) -> auto& { return at(object->stepper_->steps_.front()); }, besides);
}

// The step numbers every kind shares: its kind, its delay and its scratch state.
std::vector<StoredNumber> stepNumbers(const std::string& kind, std::vector<std::size_t> arguments)
{
    std::vector<StoredNumber> numbers = {
        stepNumber(kind + "::type_", [](Step& step) -> auto& { return step.type_; }),
        stepNumber(kind + "::timer_", [](Step& step) -> auto& { return step.timer_; }),
        stepNumber(kind + "::var_", [](Step& step) -> auto& { return step.var_; }),
    };
    // The indexes are not checked against the step, so each one must lie below the number of
    // arguments its builder supplies. The index is captured by value because the accessor is
    // called after the loop has ended.
    for (const std::size_t i : arguments)
        numbers.push_back(stepNumber(kind + "::argv_[" + std::to_string(i) + "]",
                                     [i](Step& step) -> auto& { return step.argv_[i]; }));
    return numbers;
}

Serializable* flightToThePanel(Scene& room)
{
    // This case needs a CollectObject, which pictureInTheRoom does not make, so the same set-up is
    // repeated here; keep the two in step.
    auto* acorn = new CollectObject("acorn");
    acorn->loadTexture(StoredNumberTest::PICTURE);
    acorn->setPlacement(Vector5d(300.0, 200.0, 8.0, 8.0, 0.0));
    acorn->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    room.addObject(acorn, false);
    ObjectManager::objects_["acorn"] = acorn;
    // The arguments are the target rectangle. The scratch state is left as the constructor sets
    // it, so the flight has not begun.
    Step flight(ST_FLY_TO_RECT, {500.0f, 700.0f, 40.0f, 40.0f}, 0);
    flight.setStr("toinv");
    acorn->addStep(flight);
    return acorn;
}

Serializable* pathHalfWay(Scene& room)
{
    // The first argument is the number of points, 5, followed by six values for each: 1 + 5 * 6 =
    // 31 in all. A changed count no longer agrees with the values that follow it.
    std::vector<float> argv = {5.0f};
    const float points[][2] = {{300, 200}, {400, 100}, {500, 200}, {400, 300}, {300, 200}};
    for (const auto& point : points)
        for (const float value : {point[0], point[1], 0.0f, 1.0f, 120.0f, 1.0f})
            argv.push_back(value);
    return withStep(pictureInTheRoom(room, "butterfly"), ST_SPLINE_MOVE, argv, 40.0f);
}

Serializable* pulseUnderWay(Scene& room)
{
    return withStep(pictureInTheRoom(room, "found"), ST_ELASTIC_PULSE,
                    {600.0f, 0.25f, 0.05f, 0.5f, 0.05f, 0.75f, 0.05f, 0.05f}, 100.0f);
}

Serializable* scalingUnderWay(Scene& room)
{
    return withStep(pictureInTheRoom(room, "lens"), ST_SCALE, {50.0f, 2.0f}, 1.0f);
}

Serializable* spinFading(Scene& room)
{
    return withStep(pictureInTheRoom(room, "wisp"), ST_SPIN_FADE_OUT, {0.5f}, -1.0f);
}

Serializable* blinkUnderWay(Scene& room)
{
    return withStep(pictureInTheRoom(room, "glimmer"), ST_BLINK, {}, 0.0f);
}

Serializable* teleportUnderWay(Scene& room)
{
    // The step has no arguments of its own, so the time is fixed here and the case does not depend
    // on settings loaded elsewhere. The entry stays in the shared configuration after the builder
    // returns.
    configuration_["object_toinventory_time"] = "400";
    return withStep(pictureInTheRoom(room, "ring"), ST_TELEPORT_OUT, {}, 100.0f);
}

Serializable* slideUnderWay(Scene& room)
{
    return withStep(pictureInTheRoom(room, "puck"), ST_SLIDE_TO_RECT, {500.0f, 300.0f, 20.0f, 20.0f}, -1.0f);
}

Serializable* moveToAPoint(Scene& room)
{
    return withStep(pictureInTheRoom(room, "cart"), ST_MOVE_TO_POINT, {500.0f, 300.0f}, -1.0f);
}

// The room zooming into a rectangle of itself, half-way.
Serializable* zoomHalfWay(Scene& room)
{
    // The step names its target by the text "room", so the room has to be registered under that
    // name.
    ObjectManager::objects_["room"] = &room;
    pictureInTheRoom(room, "zoom_stand_in");
    Step zoom(ST_ZOOM_VIEW, {400.0f, 512.0f, 384.0f, 1024.0f, 768.0f, 400.0f, 300.0f, 512.0f, 384.0f}, 0);
    zoom.var_ = 0.5f;
    zoom.setStr("room");
    // The step sits on the room, not on the picture, and the room is returned so that stepNumber
    // finds it.
    room.addStep(zoom);
    return &room;
}

// A screen switch to a close-up waiting for its delay.
Serializable* switchWaiting(Scene& room)
{
    auto* closeUp = new Scene("closeup");
    closeUp->setType(Scene::OT_ZOOM);
    // The step refers to the close-up by name, so the scene must be in the list before the switch
    // takes place.
    SceneManager::scenes_.push_back(closeUp);
    // The delay of 40 keeps the step waiting; its four arguments are a rectangle within the room.
    return withStep(pictureInTheRoom(room, "door"), ST_SHOW_SCENE, {280.0f, 180.0f, 40.0f, 40.0f}, -1.0f, 40,
                    "closeup");
}

// The table is built once, on the first call, and later calls return the same one. It stores the
// builders as function pointers and calls none of them while it is filled, so no scene is needed
// yet.
const std::vector<StoredClass>& classes()
{
    static const std::vector<StoredClass> table = [] {
        // Rows with extra values test limits narrower than those of the number's type. An action's
        // type_ is played from 1 up to and including Action::COMMAND_COUNT; 0, COMMAND_COUNT + 1
        // and CMD_NO_COMMAND must be refused.
        std::vector<StoredClass> classes = {
            {"Action waiting",
             waitUnderWay,
             {
                 actionNumber("WaitAction::timer_", [](Action& a) -> auto& { return a.timer_; }),
                 actionNumber("WaitAction::wait_", [](Action& a) -> auto& { return a.wait_; }),
                 actionNumber("WaitAction::type_", [](Action& a) -> auto& { return a.type_; },
                              {{"the first command", 1, Expect::Played},
                               {"before the first command", 0, Expect::Refused},
                               {"the last command", Action::COMMAND_COUNT, Expect::Played},
                               {"past the last command", Action::COMMAND_COUNT + 1, Expect::Refused},
                               {"the value without a command", Action::CMD_NO_COMMAND, Expect::Refused}}),
                 actionNumber("WaitAction::groupType_", [](Action& a) -> auto& { return a.groupType_; }),
             },
             {}},
            {"Action fading",
             panelFadingIn,
             {
                 actionNumber("FadeAction::timer_", [](Action& a) -> auto& { return a.timer_; }),
             },
             {}},
            {"Action flying off",
             mothFlyingOff,
             {
                 actionNumber("FlightAction::rect_.x", [](Action& a) -> auto& { return a.rect_.x; }, ABOVE),
                 actionNumber("FlightAction::rect_.y", [](Action& a) -> auto& { return a.rect_.y; }, BELOW),
                 actionNumber("FlightAction::rect_.w", [](Action& a) -> auto& { return a.rect_.w; }, ABOVE),
                 actionNumber("FlightAction::rect_.h", [](Action& a) -> auto& { return a.rect_.h; }, BELOW),
             },
             {}},
            {"Action camera",
             cameraZoom,
             {
                 actionNumber("CameraAction::rect_.x", [](Action& a) -> auto& { return a.rect_.x; }, BELOW),
                 actionNumber("CameraAction::rect_.w", [](Action& a) -> auto& { return a.rect_.w; }, ABOVE),
             },
             {}},
            {"Action path",
             butterflyLoop,
             {
                 actionNumber("PathAction::points5d_[0].x_", [](Action& a) -> auto& { return a.points5d_[0].x_; },
                              ABOVE),
                 actionNumber("PathAction::points5d_[1].y_", [](Action& a) -> auto& { return a.points5d_[1].y_; },
                              BELOW),
                 actionNumber("PathAction::points5d_[2].w_", [](Action& a) -> auto& { return a.points5d_[2].w_; }),
                 actionNumber("PathAction::points5d_[3].h_", [](Action& a) -> auto& { return a.points5d_[3].h_; }),
                 actionNumber("PathAction::points5d_[4].rho_",
                              [](Action& a) -> auto& { return a.points5d_[4].rho_; }),
                 actionNumber("PathAction::params_[0]", [](Action& a) -> auto& { return a.params_[0]; }, BELOW),
                 actionNumber("PathAction::params_[1]", [](Action& a) -> auto& { return a.params_[1]; }, ABOVE),
                 actionNumber("PathAction::params_[2]", [](Action& a) -> auto& { return a.params_[2]; }, ABOVE),
                 actionNumber("PathAction::params_[3]", [](Action& a) -> auto& { return a.params_[3]; }, BELOW),
             },
             {}},
            {"Rule and Event",
             eventWaiting,
             {
                 test::storedNumber("Rule::type_",
                                    [](Serializable*) -> auto& { return ObjectManager::ruleset_.front().type_; }),
                 test::storedNumber("Rule::typeMod_",
                                    [](Serializable*) -> auto& { return ObjectManager::ruleset_.front().typeMod_; }),
                 test::storedNumber("Event::type_",
                                    [](Serializable*) -> auto& { return ObjectManager::bus_.front().type_; }),
                 test::storedNumber("Event::typeMod_",
                                    [](Serializable*) -> auto& { return ObjectManager::bus_.front().typeMod_; }),
                 test::storedNumber("Event::id_",
                                    [](Serializable*) -> auto& { return ObjectManager::bus_.front().id_; }),
             },
             {}},
            {"Task",
             taskListed,
             {
                 test::storedNumber("Task::status_", [](Serializable*) -> auto& {
                     // The task is reached through the shared manager, so the object the builder
                     // returned plays no part.
                     return TaskManager::instance().tasks_.front().status_;
                 }),
             },
             {}},
        };
        // Adds a class whose numbers are those of one step. The kind serves both as the class name
        // and as the prefix of its numbers, so it should be unique in the table.
        const auto steps = [&classes](const std::string& kind, Serializable* (*build)(Scene&),
                                      std::vector<std::size_t> arguments) {
            classes.push_back({kind, build, stepNumbers(kind, std::move(arguments)), {}});
        };
        steps("FlightStep", flightToThePanel, {0, 1, 2, 3});
        // Index 0 is the count of points and 1 to 6 are the values of the first point; the other
        // four points have the same layout and are not listed.
        steps("PathStep", pathHalfWay, {0, 1, 2, 3, 4, 5, 6});
        steps("PulseStep", pulseUnderWay, {0, 1, 2, 3, 4, 5, 6, 7});
        steps("ScaleStep", scalingUnderWay, {0, 1});
        steps("SpinStep", spinFading, {0});
        // Steps without arguments still get the three shared numbers: kind, delay and scratch
        // state.
        steps("BlinkStep", blinkUnderWay, {});
        steps("TeleportStep", teleportUnderWay, {});
        steps("SlideStep", slideUnderWay, {0, 1, 2, 3});
        steps("PointStep", moveToAPoint, {0, 1});
        steps("ZoomStep", zoomHalfWay, {0, 1, 2, 3, 4, 5, 6, 7, 8});
        steps("SwitchStep", switchWaiting, {0, 1, 2, 3});
        return classes;
    }();
    return table;
}

// Adds nothing to the base fixture; it gives these cases a suite name of their own.
class LogicStoredNumbers : public StoredNumberTest {};

TEST_P(LogicStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    playRow(GetParam());
}

// The parameters come straight from the table, so a class or number added to classes() is tested
// without further code here.
INSTANTIATE_TEST_SUITE_P(Each, LogicStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())),
                         test::NamedCases());

} // namespace
} // namespace vantor
