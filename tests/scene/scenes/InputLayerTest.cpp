/*
 * Checks that mouse input passes through a stack of layers from the top down and stops at the
 * first one that takes it. The first half drives walkInputLayers and hitInputLayers with small
 * probe layers that log each call. The second half builds real scenes, pushes one SDL button event
 * and lets SceneManager::pollEvents route it. Its evidence is the shared probe log, the cursor's
 * press flag, the panel status and the posted events. Those are static state, so each case clears
 * them and rebuilds the room before it sends its event.
 */
#include "scene/scenes/InputLayer.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/scenes/SceneManagerFixture.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {
namespace {

using test::probeLog;
using test::ProbeObject;
using test::ProbeScene;
using ::testing::ElementsAreArray;

// ------------------------------------------------------------------------ the walk itself

// Notes every event it is offered and takes it when told to.
class ProbeLayer final : public InputLayer {
public:
    // The log is held by reference and shared by all layers of a walk, which is what makes the
    // order between layers visible. It has to outlive them.
    ProbeLayer(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    std::string_view name() const override { return name_; }
    bool onDown(MouseInput&) override { return note("down"); }
    bool onUp(MouseInput&) override { return note("up"); }
    bool onWheel(MouseInput&) override { return note("wheel"); }

    // The answer given to every kind of event; false lets the walk go on to the next layer.
    bool takes = false;

private:
    // Logs before answering, so a layer that refuses an event still leaves a line.
    bool note(const char* kind)
    {
        log_.push_back(name_ + " " + kind);
        return takes;
    }
    std::string name_;
    std::vector<std::string>& log_;
};

// Pairs a handler, a pointer to an InputLayer member function, with the word the probe logs for
// it, so one loop can cover all three kinds.
struct HandlerCase {
    const char* kind;
    InputHandler handler;
};

// Tries each kind with no taker and with each of the three layers as taker. With taker 1 the log
// must read top, middle and nothing for bottom, and the walk must return the middle layer.
TEST(InputLayerWalkTest, FirstLayerThatTakesTheEventEndsTheWalkForEveryKind)
{
    const HandlerCase handlers[] = {
        {"down", &InputLayer::onDown}, {"up", &InputLayer::onUp}, {"wheel", &InputLayer::onWheel}};
    for (const HandlerCase& h : handlers) {
        // taker -1: no layer takes the event and every layer hears it.
        for (int taker = -1; taker < 3; ++taker) {
            SCOPED_TRACE(std::string(h.kind) + ", taken by layer " + std::to_string(taker));
            std::vector<std::string> log;
            ProbeLayer top("top", log), middle("middle", log), bottom("bottom", log);
            InputLayer* const layers[] = {&top, &middle, &bottom};
            if (taker >= 0)
                static_cast<ProbeLayer*>(layers[taker])->takes = true;
            MouseInput input;
            InputLayer* took = walkInputLayers(layers, h.handler, input);

            std::vector<std::string> expected;
            // The taker itself is asked too, hence the + 1: taker 0 means one layer asked, and -1
            // means all three.
            const int asked = taker >= 0 ? taker + 1 : 3;
            for (int i = 0; i < asked; ++i)
                expected.push_back(std::string(layers[i]->name()) + " " + h.kind);
            EXPECT_THAT(log, ElementsAreArray(expected));
            // A null result tells the caller that no layer took the event.
            EXPECT_EQ(took, taker >= 0 ? layers[taker] : nullptr);
        }
    }
}

// The hit test asks the layers in the walk's order: the first that decides answers, even with
// nothing, and the layers below it are not asked.
TEST(InputLayerWalkTest, FirstLayerThatDecidesAnswersTheHitTest)
{
    class HitProbe final : public InputLayer {
    public:
        HitProbe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
        std::string_view name() const override { return name_; }
        // Logging works in a const method because log_ is a reference: the vector it names is not
        // part of the object's constness.
        LayerHit hitAt(IntPoint) const override
        {
            log_.push_back(name_);
            return answer;
        }
        // Left at its default, the answer decides nothing and the hit test moves on.
        LayerHit answer;

    private:
        std::string name_;
        std::vector<std::string>& log_;
    };
    ProbeObject thing("thing", 0, 0, 10, 10);
    // Two ways of passing null behave differently. LayerHit::at(nullptr) is a decision that
    // nothing is hit, so in the third case the top layer hides the thing below it and is the only
    // one asked. LayerHit::atIfAny(nullptr) is no decision, so in the last case all three layers
    // are asked and the bottom one supplies the thing.
    const struct {
        const char* what;
        LayerHit top, middle, bottom;
        Serializable* expected;
        std::vector<std::string> asked;
    } cases[] = {
        {"none decides", {}, {}, {}, nullptr, {"top", "middle", "bottom"}},
        {"the middle hits", {}, LayerHit::at(&thing), LayerHit::at(nullptr), &thing, {"top", "middle"}},
        {"the top hides the rest", LayerHit::at(nullptr), LayerHit::at(&thing), {}, nullptr, {"top"}},
        {"an empty hit passes", LayerHit::atIfAny(nullptr), {}, LayerHit::at(&thing), &thing,
         {"top", "middle", "bottom"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        HitProbe top("top", log), middle("middle", log), bottom("bottom", log);
        top.answer = c.top;
        middle.answer = c.middle;
        bottom.answer = c.bottom;
        InputLayer* const layers[] = {&top, &middle, &bottom};
        EXPECT_EQ(hitInputLayers(layers, IntPoint{5, 5}), c.expected);
        EXPECT_THAT(log, ElementsAreArray(c.asked));
    }
}

// ------------------------------------------------------------ the scene manager's layers

// Notes the wheel steps it hears; takes them when told to.
class WheelProbe final : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
    // The trailing blank belongs to the text, as note appends the object's name directly: "wheelup
    // dial".
    bool onWheelUp(int, int) override { return note("wheelup "); }
    bool onWheelDown(int, int) override { return note("wheeldown "); }
    bool takesWheel = false;

private:
    // Records a step even when it is refused, so an empty log proves that the object was not asked
    // at all.
    bool note(const std::string& what)
    {
        probeLog().push_back(what + getName());
        return takesWheel;
    }
};

// A screen whose own wheel (a step through an exit, out of a zoom) is noted.
class WheelScene final : public ProbeScene {
public:
    using ProbeScene::ProbeScene;
    // The comma operator logs first and then yields true: the scene takes every wheel step that
    // gets as far as it.
    bool onWheelUp(int, int) override { return probeLog().push_back("wheelup " + getName()), true; }
    bool onWheelDown(int, int) override { return probeLog().push_back("wheeldown " + getName()), true; }
};

class SceneInputLayersTest : public test::SceneManagerTest {
protected:
    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        // Empties the SDL queue so that an event left from opening the window or from an earlier
        // test cannot be polled in place of the one a case pushes.
        test::drainEvents();
    }
    void TearDown() override
    {
        // These three are static and would leak into the next test. They are put back before the
        // base fixture takes down its own part.
        GUIManager::instance().reset();
        SceneManager::journalActive_ = false;
        Cursor::clear();
        test::SceneManagerTest::TearDown();
    }

public:
    // Public because the case builders and hold are not members of this fixture and reach the room
    // through a reference to it.
    WheelScene* room_ = nullptr;
};

// Each case puts a higher layer in the way of a lower one that would otherwise act on the
// same event: the lower one must hear nothing.
struct LayerOrderCase {
    const char* name;
    Uint8 type; // SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP
    Uint8 button;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in through the argument.
    void (*build)(SceneInputLayersTest&);
    int x, y;
    // The lines the probes are expected to log, in order, without the update and draw lines.
    std::vector<std::string> log;
    bool leftButtonDownAfter; // the cursor's press flag after the event
    // Empty unless a case names events, so a row without this entry also demands that nothing was
    // posted.
    std::vector<std::string> events = {};
};

// Adds a 100x100 object to a scene. It is a WheelProbe behind a ProbeObject pointer, so a case
// that wants to set takesWheel has to cast it back.
ProbeObject* addTo(CompositeObject& owner, const char* name, int x, int y)
{
    auto* object = new WheelProbe(name, x, y, 100, 100);
    owner.addObject(object, true);
    return object;
}

// Adds a 100x100 object to the UI panel instead of a scene. A type of 0 leaves the object's own
// type alone; any other is set before the object is added.
ProbeObject* addFixed(const char* name, int x, int y, std::int32_t type = 0)
{
    auto* object = new WheelProbe(name, x, y, 100, 100);
    if (type != 0)
        object->setType(type);
    SceneManager::getUI().addFixed(object, false);
    return object;
}

// Puts an item in the cursor's hand. It lies at 800,600, away from every point the cases click, so
// the object found under the pointer is the one the case placed there and not the held item.
ProbeObject* hold(SceneInputLayersTest& t)
{
    auto* held = new ProbeObject("held", 800, 600, 10, 10);
    t.room_->addObject(held, false);
    Cursor::heldObject_ = held;
    return held;
}

// Each row arranges two or more possible receivers for one event and lists everything that may be
// heard. A receiver missing from the expected log must stay silent, so a change in layer order
// shows as an extra or a different line.
TEST_F(SceneInputLayersTest, HigherLayerThatTakesAnEventKeepsItFromTheLayersBelow)
{
    constexpr Uint8 DOWN = SDL_MOUSEBUTTONDOWN;
    constexpr Uint8 UP = SDL_MOUSEBUTTONUP;
    const LayerOrderCase cases[] = {
        // Presses.
        {"gui hook before the scene", DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest&) {
             GUIManager::instance().active_ = true;
         }, 50, 50, {}, false},
        {"dialog before the journal",
         DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest&) {
             // The dialog refuses the click, yet the press still ends there: its own line is
             // logged and no event is posted.
             addFixed("dialog", 0, 0, scene_types::OT_DIALOG)->takesClicks = false;
             SceneManager::journalActive_ = true;
         }, 50, 50, {"ldown dialog 50,50"}, true},
        {"journal before the panel",
         DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest&) {
             addFixed("panelObject", 0, 0);
             SceneManager::journalActive_ = true;
         }, 50, 50, {}, true},
        {"panel before the scene: a refused click there is no misclick",
         DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest&) {
             // The object spans y 600 to 700, so the click at 650 falls on it. The status set on
             // the next line is read back after the build and must be the same once the event has
             // been handled.
             addFixed("panelObject", 0, 600)->takesClicks = false;
             SceneManager::getUI().setStatus(3);
         }, 50, 650, {"ldown panelObject 50,650"}, true},
        {"held item before the object under it",
         DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest& t) {
             addTo(*t.room_, "lock", 0, 0);
             hold(t);
         }, 50, 50, {"drop held on lock"}, true},
        {"held item before the object under it, right button",
         DOWN, SDL_BUTTON_RIGHT, [](SceneInputLayersTest& t) {
             // With the right button the held item itself gets the press. No drop is tried on the
             // key beneath it, and the left button's flag stays false.
             addTo(*t.room_, "key", 0, 0);
             hold(t);
         }, 50, 50, {"rdown held"}, false},
        {"the object under the pointer when nothing is above it",
         DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest& t) { addTo(*t.room_, "key", 0, 0); }, 50, 50,
         {"ldown key 50,50"}, true, {"key:7"}},
        // A shown message is hit where a child of it is, with the panel's objects: one whose
        // child covers the screen takes the click that closes it wherever it falls, and what
        // lies under it hears nothing; one with only its band does not stop play beside it.
        {"message covering the screen before a button of the menu screen under the click",
         DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest& t) {
             test::SceneManagerTest::addMessage("message", 0, 0, true);
             // The button spans y 300 to 400, so without the message the click at 350 would land
             // on it.
             addTo(*t.room_, "quit", 0, 300);
         }, 50, 350, {}, true, {"message:7", "message:4"}},
        {"message covering the screen, right button: the way under it hears nothing",
         DOWN, SDL_BUTTON_RIGHT, [](SceneInputLayersTest& t) {
             test::SceneManagerTest::addMessage("message", 0, 0, true);
             addTo(*t.room_, "way", 0, 300);
         }, 50, 350, {"rdown message_screen"}, false},
        {"message covering the screen: the held item is offered to it, not to the lock under it",
         DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest& t) {
             test::SceneManagerTest::addMessage("message", 0, 0, true);
             addTo(*t.room_, "lock", 0, 300);
             // Three receivers compete here: the message, the held item and the lock. The drop has
             // to name the message as its target.
             hold(t);
         }, 50, 350, {"drop held on message"}, true},
        {"message with only its band, on the band",
         DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest& t) {
             test::SceneManagerTest::addMessage("message", 0, 0, false);
             addTo(*t.room_, "way", 0, 300);
         }, 50, 50, {}, true, {"message:7", "message:4"}},
        {"message with only its band lets the click beside it through to the way",
         DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest& t) {
             // Same arrangement as the row before, but clicked at y 350: the band does not reach
             // that far, so the way gets the press.
             test::SceneManagerTest::addMessage("message", 0, 0, false);
             addTo(*t.room_, "way", 0, 300);
         }, 50, 350, {"ldown way 50,350"}, true, {"way:7"}},
        {"an open menu's button before a message covering the screen: the menu is drawn over it",
         DOWN, SDL_BUTTON_LEFT, [](SceneInputLayersTest&) {
             test::SceneManagerTest::addMessage("message", 0, 0, true);
             auto* menu = new ProbeScene("menu", Scene::OT_MENU);
             // The menu goes to the front of scenes_, ahead of the room that was pushed before the
             // build ran.
             SceneManager::scenes_.insert(SceneManager::scenes_.begin(), menu);
             addTo(*menu, "quit", 0, 300);
         }, 50, 350, {"ldown quit 50,350"}, true, {"quit:7"}},
        // Releases.
        {"gui hook before the release of the cursor and the object",
         UP, SDL_BUTTON_LEFT, [](SceneInputLayersTest& t) {
             addTo(*t.room_, "key", 0, 0);
             // Set by hand because no press is sent first. A flag that is still true afterwards
             // shows that the release never reached the cursor.
             Cursor::leftButtonDown_ = true;
             GUIManager::instance().active_ = true;
         }, 50, 50, {}, true},
        {"accepted drop before the release of the cursor and the object",
         UP, SDL_BUTTON_LEFT, [](SceneInputLayersTest& t) {
             // The socket is told to accept, which is what makes the drop end the walk. The
             // cursor's flag therefore stays true and the socket logs no release.
             addTo(*t.room_, "socket", 0, 0)->acceptsDrops = true;
             hold(t);
             Cursor::leftButtonDown_ = true;
         }, 50, 50, {"drop held on socket"}, true},
        {"the cursor and the object release when nothing is above them",
         UP, SDL_BUTTON_LEFT, [](SceneInputLayersTest& t) {
             addTo(*t.room_, "key", 0, 0);
             // The counterpart of the two rows above: with nothing in the way the flag falls to
             // false and the key logs its release.
             Cursor::leftButtonDown_ = true;
         }, 50, 50, {"lup key"}, false},
        // Wheel steps.
        {"gui hook before the object's wheel",
         DOWN, SDL_BUTTON_WHEELUP, [](SceneInputLayersTest& t) {
             // The dial would log a wheel step even if it refused it, so the empty log shows that
             // it was never offered one.
             addTo(*t.room_, "dial", 0, 0);
             GUIManager::instance().active_ = true;
         }, 50, 50, {}, false},
        {"the open journal's pages before the scene's own wheel",
         DOWN, SDL_BUTTON_WHEELDOWN, [](SceneInputLayersTest&) { SceneManager::journalActive_ = true; }, 50, 50,
         {}, false},
        {"the object's wheel before the scene's",
         DOWN, SDL_BUTTON_WHEELUP, [](SceneInputLayersTest& t) {
             // The dial takes the step, so the room's line, which would follow a refusal, must be
             // absent.
             static_cast<WheelProbe*>(addTo(*t.room_, "dial", 0, 0))->takesWheel = true;
         }, 50, 50, {"wheelup dial"}, false},
        {"message covering the screen before the object's and the scene's wheel",
         DOWN, SDL_BUTTON_WHEELUP, [](SceneInputLayersTest& t) {
             test::SceneManagerTest::addMessage("message", 0, 0, true);
             // The dial is willing to take the wheel and the room always does, so the empty log
             // can only come from the message stopping the step above both.
             static_cast<WheelProbe*>(addTo(*t.room_, "dial", 0, 300))->takesWheel = true;
         }, 50, 350, {}, false},
        {"an object that refuses the wheel lets the scene have it",
         DOWN, SDL_BUTTON_WHEELDOWN, [](SceneInputLayersTest& t) { addTo(*t.room_, "dial", 0, 0); }, 50, 50,
         {"wheeldown dial", "wheeldown room"}, false},
    };
    for (const LayerOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left in static state. The new room is created only after
        // this, since room_ would otherwise point into a level that has been cleared.
        clearLevel();
        ObjectManager::clear();
        Cursor::clear();
        GUIManager::instance().reset();
        SceneManager::journalActive_ = false;
        room_ = new WheelScene("room", Scene::OT_SCENE);
        SceneManager::scenes_.push_back(room_);
        // Runs once the room is in scenes_, because the builders add objects to it and may insert
        // another scene ahead of it.
        c.build(*this);
        // Read after the build, as a builder may set the status itself.
        const std::int32_t panelStatus = SceneManager::getUI().getStatus();
        // Drops anything logged while the scene was being built, so that only the event's own
        // lines are compared.
        probeLog().clear();

        // Goes through the SDL queue rather than calling a layer directly, so the real event
        // handling chooses the receiver.
        test::pushButton(c.button, c.x, c.y, c.type);
        ASSERT_TRUE(SceneManager::pollEvents());
        std::vector<std::string> log;
        // Polling can also log update and draw lines, which say nothing about input. Calling rfind
        // with position 0 matches only at the start of a line, so an object's name containing such
        // a word is not filtered out.
        for (const std::string& line : probeLog())
            if (line.rfind("update", 0) != 0 && line.rfind("draw", 0) != 0)
                log.push_back(line);
        EXPECT_THAT(log, ElementsAreArray(c.log));
        EXPECT_EQ(Cursor::leftButtonDown_, c.leftButtonDownAfter);
        // Only the scene layer counts a misclick, which slides the panel out.
        EXPECT_EQ(SceneManager::getUI().getStatus(), panelStatus);
        EXPECT_THAT(postedEvents(), ElementsAreArray(c.events));
    }
}

} // namespace
} // namespace vantor
