/*
 * Follows clicks, hovering, dropped items and hints on walk zones and checks what they leave
 * behind. A click does not change the scene at once: it queues steps on the current scene and, for
 * a plain walk, on the target too, and the tests read those queues without running them. Pending
 * steps on the current scene also block further clicks, so tests that click repeatedly clear the
 * queue in between. Scenes, configuration and event bus are global, so the fixture resets the
 * settings and the bus around each test.
 */
#include "scene/gameplay/WalkObject.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/gameplay/Collect.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "support/SceneStack.h"

namespace vantor {
namespace {

using Kinds = std::vector<std::int32_t>;

// An object that is always worth a hint, to put behind walk zones.
class HintableProp : public Serializable {
public:
    explicit HintableProp(const std::string& name) : Serializable(name) {}
    // True for every level, so any search that reaches the prop finds something to hint.
    bool isHintable(int /*level*/) const override { return true; }
};

// Settings erased before and after each test. A missing key is a case of its own here, so a value
// left over from another test would change results; a setting newly used by a test belongs in this
// list.
const char* const SETTINGS[] = {"autosave",         "zoom_time",          "zoom_scale",         "walk_effect_enable",
                                "zoom_effect_enable", "walk_hint_effect", "walk_hint_effect_NE", "walk_hint_effect_up",
                                "put_hint_effect",    "door_hint_effect"};

// The hall is shown; its zone "exit" (a 40 x 20 box at (100, 200)) leads to the cellar. A
// zoom "nook" and a close-up "box" are on the stack as well.
class WalkZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* key : SETTINGS)
            configuration_.erase(key);
        hall_ = stack_.add("hall");
        cellar_ = stack_.add("cellar");
        nook_ = stack_.add("nook", Scene::OT_ZOOM);
        box_ = new Collect();
        box_->setName("box");
        box_->setType(scene_types::OT_COLLECT);
        // Registered by hand, because the box is a Collect and not one of the scenes that
        // stack_.add makes.
        SceneManager::scenes_.push_back(box_);
        hall_->invoke();
        // Middle and size of the view: a 1024 x 768 picture has its middle at (512, 384). The zoom
        // test expects these four numbers back in the step.
        hall_->viewRect_ = Vector4d(512.0, 384.0, 1024.0, 768.0);
        exit_ = zone(hall_, "exit", "cellar");
        // Last, so that events from building the scenes do not count as the zone's.
        ObjectManager::bus_.clear();
    }
    void TearDown() override
    {
        for (const char* key : SETTINGS)
            configuration_.erase(key);
        // Takes away effects that a test pushed and the click did not remove.
        SceneManager::clearEffectObjects();
        ObjectManager::bus_.clear();
    }

    // Adds a zone that is ready to be clicked: enabled, sensitive and visible. The placement gives
    // the middle, so (120, 210) with 40 x 20 covers the box from (100, 200). The zoom point lies
    // away from that middle on purpose, so a test can tell which of the two was used.
    static WalkObject* zone(Scene* scene, const std::string& name, const std::string& target,
                            std::int32_t kind = WalkObject::WALK)
    {
        WalkObject* walk = test::SceneStack::addWalk(scene, name, target);
        walk->setType(scene_types::OT_WALKOBJECT);
        walk->walkType_ = kind;
        walk->enable();
        walk->setSensitive();
        walk->setFlags(FLAG_VISIBLE);
        walk->setPlacement(Vector5d(120.0, 210.0, 40.0, 20.0, 0.0));
        walk->zoomPoint_ = Vector2d(300.0, 250.0);
        return walk;
    }

    // Lists the queued step types in order, so a comparison also checks the sequence.
    static Kinds kinds(const Serializable* object)
    {
        Kinds kinds;
        for (const Step& step : object->stepper_->steps_)
            kinds.push_back(step.getType());
        return kinds;
    }
    // Reads the bus without emptying it. Tests that repeat an action have to clear the bus first
    // or they count the old events again.
    static std::vector<std::int32_t> eventTypes(const std::string& source)
    {
        std::vector<std::int32_t> types;
        for (const Event& event : ObjectManager::getBus())
            if (event.source_ == source)
                types.push_back(static_cast<std::int32_t>(event.type_));
        return types;
    }
    // Returns the first step of that type or nullptr. The pointer leads into the queue, so use it
    // before the steps change.
    static const Step* stepOf(const Serializable* object, std::int32_t kind)
    {
        for (const Step& step : object->stepper_->steps_)
            if (step.getType() == kind)
                return &step;
        return nullptr;
    }

    test::SceneStack stack_;
    Scene* hall_ = nullptr;
    Scene* cellar_ = nullptr;
    Scene* nook_ = nullptr;
    Collect* box_ = nullptr;
    WalkObject* exit_ = nullptr;
};

TEST_F(WalkZone, AWalkQueuesTheSwitchOnTheCurrentSceneAndTheArrivalOnTheTarget)
{
    struct Case {
        bool dim;
        bool autosave;
        const char* setting; // "autosave"; nullptr: missing
        Kinds current;
        Kinds target;
    };
    // Autosave needs both the flag on the zone and the setting "true"; "yes" and a missing setting
    // count as off. It is queued before the dim-out on the target. Without dimming, the switch
    // stands alone on the current scene.
    const Case cases[] = {
        {true, true, "true",
         {ST_DIM_IN, ST_SKIP_SCENE_DRAW, ST_SWITCH_SCENE, ST_SKIP_SCENE_DRAW},
         {ST_AUTOSAVE, ST_DIM_OUT}},
        {true, true, nullptr, {ST_DIM_IN, ST_SKIP_SCENE_DRAW, ST_SWITCH_SCENE, ST_SKIP_SCENE_DRAW}, {ST_DIM_OUT}},
        {true, true, "yes", {ST_DIM_IN, ST_SKIP_SCENE_DRAW, ST_SWITCH_SCENE, ST_SKIP_SCENE_DRAW}, {ST_DIM_OUT}},
        {true, false, "true", {ST_DIM_IN, ST_SKIP_SCENE_DRAW, ST_SWITCH_SCENE, ST_SKIP_SCENE_DRAW}, {ST_DIM_OUT}},
        {false, true, "true", {ST_SWITCH_SCENE}, {ST_AUTOSAVE}},
        {false, false, "true", {ST_SWITCH_SCENE}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("dim ") + (c.dim ? "on" : "off") + ", autosave " + (c.autosave ? "on" : "off")
                     + ", setting " + (c.setting ? c.setting : "missing"));
        // A switch left over from the last case would make the next click be ignored.
        hall_->clearSteps();
        cellar_->clearSteps();
        ObjectManager::bus_.clear();
        SceneManager::setDimRange(0.2f, 0.6f);
        // Starts from level 0, so the level of 1 expected below must come from the click.
        SceneManager::setDimDrawLevel(0);
        if (c.setting != nullptr)
            configuration_["autosave"] = c.setting;
        else
            configuration_.erase("autosave");
        exit_->useDimm_ = c.dim;
        exit_->useAutosave_ = c.autosave;
        EXPECT_TRUE(exit_->onLDown(120, 210));
        EXPECT_EQ(kinds(hall_), c.current);
        EXPECT_EQ(kinds(cellar_), c.target);
        EXPECT_EQ(eventTypes("exit"), (std::vector<std::int32_t>{7}));
        const Step* change = stepOf(hall_, ST_SWITCH_SCENE);
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->str_, "cellar");
        const SDL_Rect rect = exit_->getRect();
        // The step carries the zone's rectangle, here 100, 200, 40 and 20.
        EXPECT_EQ(change->argv_, (std::vector<float>{static_cast<float>(rect.x), static_cast<float>(rect.y),
                                                     static_cast<float>(rect.w), static_cast<float>(rect.h)}));
        // A dimmed walk darkens the whole range over the scenes.
        EXPECT_EQ(SceneManager::getDimDrawLevel(), c.dim ? 1 : 0);
    }
}

TEST_F(WalkZone, ASecondClickDuringTheTransitionIsIgnored)
{
    exit_->useDimm_ = true;
    ASSERT_TRUE(exit_->onLDown(120, 210));
    const Kinds queued = kinds(hall_);
    // The dim-in is still running: the switch waits behind it on the hall, not on the zone.
    EXPECT_TRUE(exit_->stepper_->steps_.empty());
    // The click is still answered with true, but it adds neither a step nor a second event.
    EXPECT_TRUE(exit_->onLDown(120, 210));
    EXPECT_EQ(kinds(hall_), queued);
    EXPECT_EQ(kinds(cellar_), (Kinds{ST_DIM_OUT}));
    EXPECT_EQ(eventTypes("exit"), (std::vector<std::int32_t>{7}));

    // A zoom in progress blocks it too.
    hall_->clearSteps();
    // The block rests on the hall's queue and not on the zone: a click on "peek" holds up "exit"
    // as well.
    WalkObject* peek = zone(hall_, "peek", "nook", WalkObject::ZOOM);
    ASSERT_TRUE(peek->onLDown(120, 210));
    ASSERT_TRUE(hall_->hasStep(ST_SHOW_SCENE));
    EXPECT_TRUE(exit_->onLDown(120, 210));
    EXPECT_FALSE(hall_->hasStep(ST_SWITCH_SCENE));
}

// Both clicks return true. Without a target scene not even event 7 is sent; with noWalk_ the event
// goes out, but no step is queued, not even for the dimming that is switched on.
TEST_F(WalkZone, ClicksThatGoNowhere)
{
    // No target: nothing at all.
    WalkObject* nowhere = zone(hall_, "nowhere", "attic");
    EXPECT_TRUE(nowhere->onLDown(120, 210));
    EXPECT_TRUE(eventTypes("nowhere").empty());
    // noWalk_: only the click event.
    exit_->noWalk_ = true;
    exit_->useDimm_ = true;
    EXPECT_TRUE(exit_->onLDown(120, 210));
    EXPECT_EQ(eventTypes("exit"), (std::vector<std::int32_t>{7}));
    EXPECT_TRUE(hall_->stepper_->steps_.empty());
    EXPECT_TRUE(cellar_->stepper_->steps_.empty());
}

struct ZoomCase {
    const char* what;
    const char* target;
    std::int32_t emerging; // of the target scene
    // Step types expected on the hall, in order.
    Kinds current;
    // Whether the target must take over the zone's zoom point as the point it emerges from.
    bool emergesFromZoomPoint;
};

// GoogleTest finds this function through the type's namespace and prints the case name instead of
// the raw bytes.
void PrintTo(const ZoomCase& c, std::ostream* out)
{
    *out << c.what;
}

class ZoomZone : public WalkZone, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomZone, QueuesTheViewMoveAndTheShowOnTheCurrentScene)
{
    const ZoomCase& c = GetParam();
    // Naming "arrow" in a hint setting is what makes the effect below count as a hint effect of
    // the hall.
    configuration_["put_hint_effect"] = "arrow";
    SceneManager::pushEffectObject(new EffectObject("arrow", Vector3d(1.0, 1.0, 0.0), 1));
    if (Scene* target = SceneManager::getScene(c.target))
        target->emergingType_ = c.emerging;
    WalkObject* peek = zone(hall_, "peek", c.target, WalkObject::ZOOM);
    ASSERT_TRUE(peek->onLDown(120, 210));
    EXPECT_EQ(kinds(hall_), c.current);
    EXPECT_EQ(eventTypes("peek"), (std::vector<std::int32_t>{7}));
    const Step* show = stepOf(hall_, ST_SHOW_SCENE);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->str_, c.target);
    if (const Step* wait = stepOf(hall_, ST_WAIT_SNAPSHOT)) {
        // The wait is for the picture of the scene being left, not of the target.
        EXPECT_EQ(wait->str_, "hall");
    }
    if (c.emergesFromZoomPoint) {
        const Vector2d point = SceneManager::getScene(c.target)->getEmergingPoint();
        EXPECT_EQ(point.x_, 300.0);
        EXPECT_EQ(point.y_, 250.0);
    }
    const bool intoCollect = std::string(c.target) == "box";
    // Leaving for a zoom takes the hall's hint effects away; a close-up keeps them.
    EXPECT_EQ(SceneManager::findEffectObject("arrow") == nullptr, !intoCollect);
    if (intoCollect) {
        const SDL_Rect rect = peek->getRect();
        // The close-up is centred on the zone: 100 + 40 / 2 = 120 across and 200 + 20 / 2 = 210
        // down.
        EXPECT_EQ(box_->getCenter().x_, rect.x + rect.w / 2.0);
        EXPECT_EQ(box_->getCenter().y_, rect.y + rect.h / 2.0);
    }
}

// The target decides the queue. Only a full scene adds the wait for the hall's picture, and only a
// plainly emerging scene gets the view move; a close-up needs neither.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfTarget, ZoomZone,
    ::testing::Values(
        // A zoom is drawn over the hall: no picture of the hall is needed.
        ZoomCase{"zoom scene", "nook", Scene::EMERGING_PLAIN, {ST_ZOOM_VIEW, ST_SHOW_SCENE}, false},
        ZoomCase{"full scene", "cellar", Scene::EMERGING_PLAIN, {ST_ZOOM_VIEW, ST_SHOW_SCENE, ST_WAIT_SNAPSHOT}, false},
        // A scene that flies in from the zoom point needs no view move.
        ZoomCase{"emerging scene", "cellar", Scene::EMERGING_FLY, {ST_SHOW_SCENE, ST_WAIT_SNAPSHOT}, true},
        ZoomCase{"close-up", "box", Scene::EMERGING_PLAIN, {ST_SHOW_SCENE}, false}));

TEST_F(WalkZone, TheZoomScaleIsClampedToTheCurrentView)
{
    struct Case {
        const char* scale;
        float k;
    };
    // The scale is held between 0 and 1, and a text that is no number counts as 0.
    const Case cases[] = {{"1.5", 1.0f}, {"-1", 0.0f}, {"0.25", 0.25f}, {"wide", 0.0f}};
    WalkObject* peek = zone(hall_, "peek", "nook", WalkObject::ZOOM);
    configuration_["zoom_time"] = "400";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // The show step from the last case would block the next click.
        hall_->clearSteps();
        configuration_["zoom_scale"] = c.scale;
        ASSERT_TRUE(peek->onLDown(120, 210));
        const Step* zoom = stepOf(hall_, ST_ZOOM_VIEW);
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(zoom->str_, "hall");
        // Time first, then the view as it is, then the zoom point and the scaled size. For 0.25
        // the size is 256 x 192; for 1.5 it stays 1024 x 768.
        EXPECT_EQ(zoom->argv_, (std::vector<float>{400.0f, 512.0f, 384.0f, 1024.0f, 768.0f, 300.0f, 250.0f,
                                                   c.k * 1024.0f, c.k * 768.0f}));
    }
}

// dropOn answers false each time, with or without a rule, so what happens to the item is left to
// the events. Event 10 names the item, and 11 follows when no rule covers its use on this zone. A
// null item sends nothing.
TEST_F(WalkZone, AnItemUsedOnTheZoneBecomesEventsForTheRules)
{
    Serializable key("key");
    EXPECT_FALSE(exit_->dropOn(nullptr));
    EXPECT_TRUE(ObjectManager::getBus().empty());
    EXPECT_FALSE(exit_->dropOn(&key));
    EXPECT_EQ(eventTypes("exit"), (std::vector<std::int32_t>{10, 11}));
    EXPECT_EQ(ObjectManager::getBus().front().dst_, "key");
    // A rule for the item's use leaves the second event out.
    ObjectManager::bus_.clear();
    ObjectManager::addRule(Rule("exit", ObjectEvent::PickInv, 0, "key"));
    EXPECT_FALSE(exit_->dropOn(&key));
    EXPECT_EQ(eventTypes("exit"), (std::vector<std::int32_t>{10}));
}

TEST_F(WalkZone, HoverStartsTheParticlesOnlyWhereTheSettingAllowsIt)
{
    struct Case {
        std::int32_t kind;
        const char* walkSetting;
        const char* zoomSetting;
        bool generating;
    };
    // Each kind of zone reads its own setting, and only "true" switches it on: a walk ignores the
    // zoom setting, and "yes" does not help a zoom.
    const Case cases[] = {
        {WalkObject::WALK, "true", nullptr, true},  {WalkObject::WALK, nullptr, "true", false},
        {WalkObject::ZOOM, nullptr, "true", true},  {WalkObject::ZOOM, "true", "yes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.walkSetting ? " walk" : "") + (c.zoomSetting ? " zoom" : ""));
        configuration_.erase("walk_effect_enable");
        configuration_.erase("zoom_effect_enable");
        if (c.walkSetting)
            configuration_["walk_effect_enable"] = c.walkSetting;
        if (c.zoomSetting)
            configuration_["zoom_effect_enable"] = c.zoomSetting;
        exit_->walkType_ = c.kind;
        exit_->setGenerate(false);
        exit_->onMouseOver();
        EXPECT_EQ(exit_->isGenerating(), c.generating);
        // Set by hand before leaving, so the check shows whether onMouseOut stopped the particles.
        // Where the setting is off, the zone leaves them running.
        exit_->setGenerate(true);
        exit_->onMouseOut();
        EXPECT_EQ(exit_->isGenerating(), !c.generating);
    }
    // A disabled zone does nothing.
    configuration_["walk_effect_enable"] = "true";
    exit_->walkType_ = WalkObject::WALK;
    exit_->setGenerate(false);
    exit_->disable();
    // The call still answers true, so the return value does not tell whether particles started.
    EXPECT_TRUE(exit_->onMouseOver());
    EXPECT_FALSE(exit_->isGenerating());
}

TEST_F(WalkZone, TheHintEffectFollowsTheZonesDirection)
{
    // A hint is given only if something worth hinting lies behind the zone; without this prop,
    // hint would return false.
    cellar_->addObject(new HintableProp("barrel"), false);
    configuration_["walk_hint_effect"] = "plain_arrow";
    configuration_["walk_hint_effect_NE"] = "arrow_ne";
    configuration_["walk_hint_effect_up"] = "arrow_up";
    struct Case {
        const char* cursor;
        const char* own;
        const char* effect; // nullptr: none shown
    };
    // The cursor name is added to the setting's name, so "NE" reads walk_hint_effect_NE. An empty
    // or "default" cursor reads the plain setting, and the zone's own effect goes before either.
    // "SW" has no setting and does not fall back to the plain one.
    const Case cases[] = {
        {"NE", "", "arrow_ne"},      {"up", "", "arrow_up"},       {"default", "", "plain_arrow"},
        {"", "", "plain_arrow"},     {"NE", "own_glow", "own_glow"}, {"SW", "", nullptr}, // setting missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        // The list holds plain pointers, so the effects are deleted before it is emptied. One left
        // standing would also keep the next case from showing its own.
        for (EffectObject* effect : hall_->effectObjects_)
            delete effect;
        hall_->effectObjects_.clear();
        exit_->cursorAnimation_ = c.cursor;
        exit_->hintEffect_ = c.own;
        EXPECT_TRUE(exit_->hint(-1));
        if (c.effect == nullptr) {
            EXPECT_TRUE(hall_->effectObjects_.empty());
            continue;
        }
        ASSERT_EQ(hall_->effectObjects_.size(), 1u);
        EXPECT_EQ(hall_->effectObjects_[0]->getName(), c.effect);
        // A second hint while the first stands adds nothing.
        EXPECT_TRUE(exit_->hint(-1));
        EXPECT_EQ(hall_->effectObjects_.size(), 1u);
    }
}

// The answers differ by reason: false when there is nothing to hint or the target is a close-up,
// but true for a disabled zone. A true result therefore does not prove that an effect is on
// screen.
TEST_F(WalkZone, NoHintWhereNothingLiesBehindOrTheZoneLeadsIntoACloseUp)
{
    configuration_["walk_hint_effect"] = "plain_arrow";
    EXPECT_FALSE(exit_->hint(-1)) << "the cellar holds nothing to hint";
    WalkObject* peek = zone(hall_, "peek", "box", WalkObject::ZOOM);
    EXPECT_FALSE(peek->hint(-1));
    EXPECT_TRUE(hall_->effectObjects_.empty());
    // A zone that is switched off answers true and shows nothing.
    exit_->disable();
    EXPECT_TRUE(exit_->hint(-1));
    EXPECT_TRUE(hall_->effectObjects_.empty());
}

TEST_F(WalkZone, ReachabilityFollowsZonesThroughCyclesOfScenes)
{
    // hall -> cellar -> attic -> hall, and the attic also back to the cellar.
    Scene* attic = stack_.add("attic");
    zone(cellar_, "stairs_up", "attic");
    zone(attic, "stairs_down", "hall");
    zone(attic, "hatch", "cellar");
    // The caller enters the starting scene itself. The search adds each scene it reaches, which is
    // what stops it on a cycle: cellar, then attic, whose zones lead back to visited scenes.
    std::set<std::string> visited = {"hall"};
    EXPECT_FALSE(exit_->hasHintTargets(visited)) << "the search ends on the cycle";
    EXPECT_EQ(visited, (std::set<std::string>{"hall", "cellar", "attic"}));

    attic->addObject(new HintableProp("chest"), false);
    // Filled afresh before each search, because the names from the last one would make it skip the
    // cellar.
    visited = {"hall"};
    EXPECT_TRUE(exit_->hasHintTargets(visited));
    // A zone switched off hides what lies behind it.
    cellar_->getWalkObjects()[0]->disable();
    // With "stairs_up" disabled the search stops in the cellar and does not reach the chest in the
    // attic.
    visited = {"hall"};
    EXPECT_FALSE(exit_->hasHintTargets(visited));
}

// The box gives its zone an empty cursor name in state 3 but not in state 2. "exit" leads to the
// cellar, so the state of the box does not touch it.
TEST_F(WalkZone, TheCursorOverAWayIntoAnOpenCloseUpIsThePlainOne)
{
    WalkObject* peek = zone(hall_, "peek", "box", WalkObject::ZOOM);
    peek->cursorAnimation_ = "zoom";
    exit_->cursorAnimation_ = "walk";
    box_->status_ = 2;
    EXPECT_EQ(peek->getCursorAnimationName(), "zoom");
    box_->status_ = 3;
    EXPECT_EQ(peek->getCursorAnimationName(), "");
    EXPECT_EQ(exit_->getCursorAnimationName(), "walk");
}

TEST_F(WalkZone, PropertiesReadTheirOwnWay)
{
    struct Case {
        const char* name;
        const char* value;
        bool dimm, autosave, noWalk, particles;
        float coef;
    };
    const Case cases[] = {
        {"dimm", "true", true, false, false, false, 1.0f},
        {"autosave", "1", false, true, false, false, 1.0f},
        {"noWalk", "true", false, false, true, false, 1.0f},
        {"particles", "yes", false, false, false, false, 1.0f},
        {"particles", "true", false, false, false, true, 1.0f},
        {"particleCoef", "2.5", false, false, false, false, 2.5f},
        {"particleCoef", "thick", false, false, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        exit_->useDimm_ = exit_->useAutosave_ = exit_->noWalk_ = exit_->particles_ = false;
        // Starts from 3, a value no case expects, so the fallback to 1 for "thick" can be told
        // from a coefficient left unchanged.
        exit_->particleCoef_ = 3.0f;
        EXPECT_TRUE(exit_->setParam(c.name, c.value));
        EXPECT_EQ(exit_->useDimm_, c.dimm);
        EXPECT_EQ(exit_->useAutosave_, c.autosave);
        EXPECT_EQ(exit_->noWalk_, c.noWalk);
        EXPECT_EQ(exit_->particles_, c.particles);
        // For the other properties the coefficient must still be 3.
        EXPECT_EQ(exit_->particleCoef_, std::string(c.name) == "particleCoef" ? c.coef : 3.0f);
    }
    // An unreadable flag keeps the value.
    exit_->useDimm_ = true;
    exit_->setParam("dimm", "maybe");
    EXPECT_TRUE(exit_->useDimm_);
}

} // namespace
} // namespace vantor
