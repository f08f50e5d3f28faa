/*
 * Fills CompositeObject containers with children that log their calls, then checks who owns the
 * children, which of them an event reaches, and how settings, commands and movements pass down.
 * Children are made with new and handed over as raw pointers; the composite deletes them when
 * cleared or destroyed, while removeObject gives them back to the caller. Index 0 is the front: it
 * is asked first and drawn last. Many tests push a null entry straight into objects_ to show that
 * loops pass over it. The Cursor's held and hovered objects are static state, so tests that use
 * them clear them.
 */
#include "scene/object/CompositeObject.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gui/Cursor.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Log = std::vector<std::string>;

// A drawable, clickable child that writes down what reaches it.
class Probe : public virtual Clickable, public virtual Blitable {
public:
    // Serializable is a virtual base, so the most derived class has to construct it; a name passed
    // along by Clickable or Blitable would be ignored here. A null log makes the probe silent.
    Probe(const std::string& name, Log* log, SDL_Rect rect = {0, 0, 10, 10}) : Serializable(name), log_(log)
    {
        setRect(rect);
    }
    // The bases are destroyed after this body, so name_ can still be read here.
    ~Probe() override { note("~"); }

    bool setParam(const std::string& name, const std::string& value) override
    {
        return Clickable::setParam(name, value);
    }
    std::string getXmlAttributes() const override { return Clickable::getXmlAttributes(); }

    // note returns nothing, so the comma operator logs first and then yields true as the result.
    bool update(int /*dt*/) override { return note("update "), true; }
    bool draw(const SDL_Rect* /*clip*/) override { return note("draw "), true; }
    // The mouse handlers return answer_, which lets a test tell a child's own answer from one the
    // composite makes up.
    bool onLDown(int, int) override { return note("ldown "), answer_; }
    bool onRDown(int, int) override { return note("rdown "), answer_; }
    bool onLUp(int, int) override { return note("lup "), answer_; }
    bool onRUp(int, int) override { return note("rup "), answer_; }
    bool onMouseMove(int, int) override { return note("move "), answer_; }
    bool applyCommand(int command) override
    {
        // Logged before the refusal, so the log shows that a command arrived even when it had no
        // effect.
        note("command ");
        return refuseCommands_ ? false : Serializable::applyCommand(command);
    }

    bool answer_ = false;
    bool refuseCommands_ = false;

private:
    void note(const std::string& what) const
    {
        if (log_ != nullptr)
            log_->push_back(what + name_);
    }
    // Not owned. The destructor writes to it, so the log must outlive the probe; tests therefore
    // declare it before the composite that deletes the probes.
    Log* log_;
};

// A shown composite, as scenes have it once invoked.
std::unique_ptr<CompositeObject> shownComposite(const std::string& name = "box")
{
    auto composite = std::make_unique<CompositeObject>(name);
    // A composite constructed by name starts hidden, disabled and insensitive, and would neither
    // draw nor take events without this call.
    composite->invoke();
    return composite;
}

// ---------------------------------------------------------------------------- ownership

TEST(CompositeObjectTest, DeletingTheCompositeDeletesEveryChildOnceAndSkipsNullEntries)
{
    Log log;
    // Held and deleted through the base pointer, so the children are freed only if destruction
    // dispatches to CompositeObject.
    Serializable* composite = new CompositeObject("box");
    // Serializable is a virtual base, and a static_cast cannot lead down from one.
    auto& box = dynamic_cast<CompositeObject&>(*composite);
    box.addObject(new Probe("a", &log), false);
    // Pushed directly, because addObject refuses null.
    box.objects_.push_back(nullptr);
    box.addObject(new Probe("b", &log), false);
    box.objects_.push_back(nullptr);
    box.addObject(new Probe("c", &log), false);
    delete composite;
    EXPECT_THAT(log, ElementsAre("~a", "~b", "~c"));
}

// Covers both ways a child leaves: removeObject hands it back alive, clearChildren destroys it.
TEST(CompositeObjectTest, ClearChildrenDeletesEveryChildAndRemoveObjectOnlyUnlinks)
{
    Log log;
    auto box = shownComposite();
    auto* a = new Probe("a", &log);
    auto* b = new Probe("b", &log);
    box->addObject(a, false);
    box->addObject(b, false);
    box->objects_.push_back(nullptr);

    EXPECT_TRUE(box->removeObject(a));
    // The second call finds nothing to unlink and says so, and the empty log below proves that
    // neither call deleted the child.
    EXPECT_FALSE(box->removeObject(a));
    EXPECT_THAT(log, IsEmpty());
    EXPECT_THAT(box->getObjects(), ElementsAre(b, nullptr));

    EXPECT_TRUE(box->clearChildren());
    EXPECT_THAT(box->objects_, IsEmpty());
    // Only b is logged: a was no longer in the list, and the null entry was passed over.
    EXPECT_THAT(log, ElementsAre("~b"));
    delete a; // unlinked, so still ours
}

TEST(CompositeObjectTest, DeletedChildrenLeaveNoPointerInTheCursor)
{
    Cursor::clear();
    auto box = shownComposite();
    auto* held = new Probe("held", nullptr);
    auto* hovered = new Probe("hovered", nullptr);
    box->addObject(held, false);
    box->addObject(hovered, false);
    // Set directly, so that the deletion below meets a child that is being dragged as well as one
    // under the pointer.
    Cursor::heldObject_ = held;
    Cursor::setHovered(hovered);
    Cursor::updateHover();
    // Confirms that the Cursor really holds the pointer; otherwise the empty list after the
    // deletion would prove nothing.
    ASSERT_THAT(Cursor::enteredBefore_, ElementsAre(hovered));

    box->clearChildren();
    EXPECT_EQ(Cursor::getDragged(), nullptr);
    EXPECT_EQ(Cursor::hoveredObject_, nullptr);
    EXPECT_THAT(Cursor::enteredBefore_, IsEmpty());
    Cursor::updateHover(); // would reach a deleted object otherwise
    Cursor::clear();
}

TEST(CompositeObjectTest, DeleteObjectsOfTypeDeletesExactlyThatType)
{
    // The children are a and c of type 6, b of type 4 and d of type 58. Asking for 6 removes two
    // of them and answers true; asking for 9 finds none, answers false and leaves all four.
    const struct {
        std::int32_t type;
        bool deleted;
        std::vector<std::string> left;
    } cases[] = {
        {6, true, {"b", "d"}},
        {9, false, {"a", "b", "c", "d"}},
        // 58 is "any" only for counting: here it matches children of type 58 alone.
        {CompositeObject::OT_ANY, true, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Log log;
        auto box = shownComposite();
        const std::pair<const char*, std::int32_t> children[] = {{"a", 6}, {"b", 4}, {"c", 6}, {"d", 58}};
        for (const auto& [name, type] : children) {
            auto* child = new Probe(name, &log);
            child->setType(type);
            box->addObject(child, false);
        }
        box->objects_.push_back(nullptr);
        EXPECT_EQ(box->deleteObjectsOfType(c.type), c.deleted);
        std::vector<std::string> left;
        for (Serializable* child : box->objects_)
            if (child != nullptr)
                left.push_back(child->getName());
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(box->objects_.back(), nullptr) << "null entries stay";
        // Each deletion logs one "~" line and nothing else is called on the probes, so type 6
        // gives 4 - 2 = 2 lines.
        EXPECT_EQ(log.size(), 4 - c.left.size());
    }
}

// The second argument chooses the end of the list: true puts the child at the front, false at the
// back.
TEST(CompositeObjectTest, AddObjectNamesTheOwnerAndRefusesNullAndDuplicates)
{
    auto box = shownComposite("shelf");
    auto* a = new Probe("a", nullptr);
    auto* b = new Probe("b", nullptr);
    EXPECT_FALSE(box->addObject(nullptr, false));
    EXPECT_TRUE(box->addObject(a, false));
    EXPECT_TRUE(box->addObject(b, true));
    // A child already in the list is refused even when the front is asked for, and it keeps its
    // place behind b. A second entry would lead to a double delete.
    EXPECT_FALSE(box->addObject(a, true));
    EXPECT_THAT(box->objects_, ElementsAre(b, a));
    // The owner is kept as the composite's name, not as a pointer.
    EXPECT_EQ(a->getOwner(), "shelf");
    EXPECT_EQ(box->findObject("a"), a);
    EXPECT_EQ(box->findObject("z"), nullptr);
    EXPECT_TRUE(box->hasChild("b"));
    EXPECT_TRUE(box->hasNamedChild("a"));
    EXPECT_FALSE(box->hasNamedChild("box"));
}

TEST(CompositeObjectTest, CountObjectsCountsTypeOrAnyNonNullChild)
{
    auto box = shownComposite();
    for (std::int32_t type : {6, 6, 4}) {
        auto* child = new Probe("c", nullptr);
        child->setType(type);
        // Bypasses addObject, so no owner is set; the composite still deletes these children when
        // it goes.
        box->objects_.push_back(child);
    }
    box->objects_.push_back(nullptr);
    EXPECT_EQ(box->countObjects(6), 2);
    EXPECT_EQ(box->countObjects(4), 1);
    // 2 of type 6 and 1 of type 4 make 3; the null entry is not counted.
    EXPECT_EQ(box->countObjects(CompositeObject::OT_ANY), 3);
}

// The two constructors leave different flags: one made by name has to be invoked before it shows,
// one made by default is visible and enabled at once.
TEST(CompositeObjectTest, ConstructedByNameStartsRevokedAndDefaultKeepsItsFlags)
{
    CompositeObject named("box");
    EXPECT_EQ(named.getName(), "box");
    EXPECT_FALSE(named.isVisible());
    EXPECT_FALSE(named.isEnabled());
    EXPECT_FALSE(named.isSensitive());

    CompositeObject loaded;
    EXPECT_EQ(loaded.getName(), "undefined");
    EXPECT_TRUE(loaded.isVisible());
    EXPECT_TRUE(loaded.isEnabled());
}

// ---------------------------------------------------------------------------- order and routing

// Two overlapping children: a (index 0) over b (index 1), and c elsewhere.
class CompositeRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cursor::clear();
        box_ = shownComposite();
        // a covers 0 to 20 and b covers 10 to 30 on both axes, so (15, 15) lies in both, (5, 5) in
        // a alone and (25, 25) in b alone.
        a_ = new Probe("a", &log_, {0, 0, 20, 20});
        b_ = new Probe("b", &log_, {10, 10, 20, 20});
        c_ = new Probe("c", &log_, {100, 100, 20, 20});
        box_->addObject(a_, false);
        // Sits between a and b, so loops over the children have to get past it to reach b and c.
        box_->objects_.push_back(nullptr);
        box_->addObject(b_, false);
        box_->addObject(c_, false);
    }
    // Runs before box_ is destroyed, so the Cursor lets go of the children while they still exist.
    void TearDown() override { Cursor::clear(); }

    // Declared before box_ and so destroyed after it, because the probes log their own deletion.
    Log log_;
    std::unique_ptr<CompositeObject> box_;
    // Observers only; box_ owns the three probes.
    Probe* a_ = nullptr;
    Probe* b_ = nullptr;
    Probe* c_ = nullptr;
};

TEST_F(CompositeRoutingTest, FrontChildIsTriedFirstAndDrawnLast)
{
    EXPECT_EQ(box_->getObjectAt(15, 15), a_);
    box_->onLDown(15, 15);
    // b lies under the point too and a answered false, yet b is not asked: the event goes to the
    // front child alone.
    EXPECT_THAT(log_, ElementsAre("ldown a"));

    log_.clear();
    box_->draw(nullptr);
    // Drawing runs from the last index to the first, so the front child covers the others.
    EXPECT_THAT(log_, ElementsAre("draw c", "draw b", "draw a"));

    // Moved to the front, c is tried first and drawn on top.
    box_->removeObject(b_);
    box_->addObject(b_, true);
    EXPECT_EQ(box_->getObjectAt(15, 15), b_);
    log_.clear();
    box_->draw(nullptr);
    EXPECT_THAT(log_, ElementsAre("draw c", "draw a", "draw b"));
}

TEST_F(CompositeRoutingTest, ButtonsGoToTheChildUnderThePointAndItsAnswerIsReturned)
{
    using Handler = bool (CompositeObject::*)(int, int);
    // Pointers to members let one loop drive the four button handlers, which have the same
    // signature.
    const struct {
        const char* what;
        Handler handler;
    } handlers[] = {
        {"ldown", &CompositeObject::onLDown},
        {"rdown", &CompositeObject::onRDown},
        {"lup", &CompositeObject::onLUp},
        {"rup", &CompositeObject::onRUp},
    };
    for (const auto& h : handlers) {
        SCOPED_TRACE(h.what);
        log_.clear();
        a_->answer_ = false;
        // unique_ptr has no ->* operator, so the raw pointer is taken first.
        EXPECT_FALSE((box_.get()->*h.handler)(5, 5)) << "the child's answer";
        c_->answer_ = true;
        EXPECT_TRUE((box_.get()->*h.handler)(110, 110));
        // Where no child is hit, the composite answers true itself, and nothing is added to the
        // log.
        EXPECT_TRUE((box_.get()->*h.handler)(60, 60)) << "no child there";
        EXPECT_THAT(log_, ElementsAre(std::string(h.what) + " a", std::string(h.what) + " c"));
    }
}

TEST_F(CompositeRoutingTest, MouseMoveNeedsTheCompositeAndAChildToTakeIt)
{
    // b is reached and its answer_ is false, but the composite still returns true: unlike a
    // button, a move does not pass the child's answer on.
    EXPECT_TRUE(box_->onMouseMove(25, 25));
    EXPECT_FALSE(box_->onMouseMove(60, 60)) << "no child: the composite refuses";
    c_->hide();
    EXPECT_FALSE(box_->onMouseMove(110, 110)) << "only a hidden child is there";
    EXPECT_THAT(log_, ElementsAre("move b"));
}

TEST_F(CompositeRoutingTest, HiddenChildIsNeitherUpdatedDrawnNorHitButCountsInIsInside)
{
    c_->hide();
    // Sensitivity is switched on after hide, so a miss below is owed to visibility and not to a
    // cleared flag.
    c_->setSensitive(); // hidden by visibility alone
    box_->update(20);
    box_->draw(nullptr);
    // Updating goes from the front to the back, drawing the other way round; c is missing from
    // both.
    EXPECT_THAT(log_, ElementsAre("update a", "update b", "draw b", "draw a"));
    EXPECT_EQ(box_->getObjectAt(110, 110), nullptr);
    log_.clear();
    // The hidden child is not found, so this is the answer for an empty spot.
    EXPECT_TRUE(box_->onLDown(110, 110));
    EXPECT_THAT(log_, IsEmpty());
    // The area of the composite still counts the hidden child, so isInside and getObjectAt differ
    // at this point.
    EXPECT_TRUE(box_->isInside(110, 110));
}

TEST_F(CompositeRoutingTest, InsensitiveCompositeIsNeverInside)
{
    // The point lies in a, so the two refusals that follow come from the composite's own flag.
    ASSERT_TRUE(box_->isInside(5, 5));
    box_->setInsensitive();
    EXPECT_FALSE(box_->isInside(5, 5));
    EXPECT_FALSE(box_->onMouseMove(5, 5));
    box_->hide();
    // A hidden composite reports that it drew nothing and does not pass the call to its children
    // either.
    EXPECT_FALSE(box_->draw(nullptr));
    EXPECT_THAT(log_, IsEmpty());
}

TEST_F(CompositeRoutingTest, GetObjectAtSkipsTheHeldChildAndEntersTheComposite)
{
    // a is in front at (15, 15); being held, it is passed over, so that what lies beneath the
    // dragged object can be found.
    Cursor::heldObject_ = a_;
    EXPECT_EQ(box_->getObjectAt(15, 15), b_);
    // The search also enters the composite itself in the Cursor's list for the current frame,
    // although it returns the child.
    EXPECT_THAT(Cursor::enteredNow_, ElementsAre(box_.get()));
    EXPECT_EQ(box_->getObjectAt(60, 60), nullptr);

    // A nested composite answers with its own child.
    auto inner = shownComposite("inner");
    auto* d = new Probe("d", &log_, {200, 200, 10, 10});
    inner->addObject(d, false);
    // release() gives up ownership, so box_ alone deletes inner and, through it, d.
    box_->addObject(inner.release(), false);
    EXPECT_EQ(box_->getObjectAt(205, 205), d);
}

// ---------------------------------------------------------------------------- propagation

TEST(CompositeObjectTest, OpacityBrightnessAndColourReachEveryChildThenTheComposite)
{
    using Setter = std::function<void(Serializable&)>;
    using Reader = std::function<float(const Blitable&)>;
    // Setters take the Serializable base and readers the Blitable one, so a single loop can apply
    // a value to the composite and read it back from leaves and composites alike. For the colour,
    // the green part stands for the whole.
    const struct {
        const char* what;
        Setter set;
        Reader read;
        float expected;
    } cases[] = {
        {"opacity", [](Serializable& o) { o.setOpacity(0.5f); }, [](const Blitable& o) { return o.getOpacity(); },
         0.5f},
        {"own opacity", [](Serializable& o) { o.setOwnOpacity(0.25f); },
         [](const Blitable& o) { return o.getOpacity(); }, 0.25f},
        {"brightness", [](Serializable& o) { o.setBrightness(0.75f); },
         [](const Blitable& o) { return o.getBrightness(); }, 0.75f},
        {"colour", [](Serializable& o) { o.setColor(RGBQUAD(10.0f, 20.0f, 30.0f, 40.0f)); },
         [](const Blitable& o) { return o.getColor().g_; }, 20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = shownComposite();
        auto* a = new Probe("a", nullptr);
        auto* inner = new CompositeObject("inner");
        auto* deep = new Probe("deep", nullptr);
        // Places deep two levels down: it gets the value only if the inner composite passes it on
        // in turn.
        inner->addObject(deep, false);
        box->addObject(a, false);
        box->objects_.push_back(nullptr);
        box->addObject(inner, false);
        c.set(*box);
        EXPECT_FLOAT_EQ(c.read(*a), c.expected);
        EXPECT_FLOAT_EQ(c.read(*deep), c.expected);
        EXPECT_FLOAT_EQ(c.read(*inner), c.expected);
        EXPECT_FLOAT_EQ(c.read(*box), c.expected);
    }
}

// NaN compares false with every number, so a range check such as v < 0 or v > 1 lets it through.
// The composite has to stop it before the loop over its children.
TEST(CompositeObjectTest, NanOpacityAndBrightnessDoNotReachTheChildren)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto box = shownComposite();
    auto* a = new Probe("a", nullptr);
    box->addObject(a, false);
    // Set on the child directly, so that an untouched value can be told from one overwritten with
    // NaN.
    a->setOpacity(0.5f);
    a->setBrightness(0.5f);
    box->setOpacity(nan);
    box->setOwnOpacity(nan);
    box->setBrightness(nan);
    EXPECT_FLOAT_EQ(a->getOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(a->getBrightness(), 0.5f);
}

TEST(CompositeObjectTest, CommandRunsOnTheCompositeOnlyWhenEveryChildAccepts)
{
    Log log;
    auto box = shownComposite();
    auto* a = new Probe("a", &log);
    auto* b = new Probe("b", &log);
    auto* c = new Probe("c", &log);
    for (Probe* child : {a, b, c})
        box->addObject(child, false);

    constexpr int HIDE = 11;
    b->refuseCommands_ = true;
    EXPECT_FALSE(box->applyCommand(HIDE));
    // A refusal does not end the loop: c still gets the command after b has refused. The composite
    // itself comes last and is skipped once any child says no.
    EXPECT_THAT(log, ElementsAre("command a", "command b", "command c"));
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(box->isVisible()) << "one child refused";

    b->refuseCommands_ = false;
    // a is already hidden from the first round; the repeated command is accepted all the same.
    EXPECT_TRUE(box->applyCommand(HIDE));
    EXPECT_FALSE(box->isVisible());
}

TEST(CompositeObjectTest, CommandsByTypeOrNameChooseTheChildren)
{
    // Hiding, unlike disabling, does not pass from the composite to its children.
    constexpr int HIDE = 11;
    // Type 6 picks a and c, the name "a" picks a alone, and exclude turns either choice round.
    // When a refuses, c is still hidden but the call answers false. When c refuses without being
    // chosen, it is never asked, so the call succeeds.
    const struct {
        const char* what;
        bool byName;
        bool exclude;
        int refuser; // index of a child that refuses commands, or -1
        std::vector<bool> visible; // a, b, c afterwards
    } cases[] = {
        {"types", false, false, -1, {false, true, false}},
        {"other types", false, true, -1, {true, false, true}},
        {"names", true, false, -1, {false, true, true}},
        {"other names", true, true, -1, {true, false, false}},
        {"a chosen child refuses", false, false, 0, {true, true, false}},
        {"an unchosen child refuses", true, false, 2, {false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = shownComposite();
        std::vector<Probe*> children;
        for (const char* name : {"a", "b", "c"}) {
            children.push_back(new Probe(name, nullptr));
            box->addObject(children.back(), false);
        }
        children[0]->setType(6);
        children[1]->setType(4);
        children[2]->setType(6);
        if (c.refuser >= 0)
            children[c.refuser]->refuseCommands_ = true;
        const bool result = c.byName ? box->applyCommandByNames({"a"}, HIDE, c.exclude)
                                     : box->applyCommandByTypes({6}, HIDE, c.exclude);
        // Child 0 is among the chosen in the case where it refuses, child 2 is not; so only
        // refuser 0 can make the call fail.
        const bool accepted = c.refuser != 0;
        EXPECT_EQ(result, accepted);
        EXPECT_EQ(box->isVisible(), !accepted) << "the composite runs it only after every chosen child";
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->isVisible(), c.visible[i]) << children[i]->getName();
    }
}

TEST(CompositeObjectTest, EnableAndDisableReachTheChildrenButInvokeDoesNot)
{
    auto box = shownComposite();
    auto* a = new Probe("a", nullptr);
    box->addObject(a, false);
    // enable and disable have to step over a null entry while passing the call on.
    box->objects_.push_back(nullptr);
    EXPECT_TRUE(box->disable());
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(box->enable());
    EXPECT_TRUE(a->isEnabled());
    a->hide();
    // The child was hidden on its own; taking the composite through revoke and invoke must not
    // bring it back.
    box->revoke();
    box->invoke();
    EXPECT_FALSE(a->isVisible());
}

// ---------------------------------------------------------------------------- moving

TEST(CompositeObjectTest, SettingXOrYCarriesEveryChildButTheHeldOne)
{
    Cursor::clear();
    auto box = shownComposite();
    box->setPlacement(Vector5d(100, 50, 40, 40, 0));
    // The rectangle starts at 10 and is 10 wide, so the centre that getX reports is 15; for held
    // it is 25.
    auto* a = new Probe("a", nullptr, {10, 10, 10, 10});
    auto* held = new Probe("held", nullptr, {20, 20, 10, 10});
    box->addObject(a, false);
    box->addObject(held, false);
    box->objects_.push_back(nullptr);
    // A held child follows the pointer, so the composite leaves it where it is.
    Cursor::heldObject_ = held;

    // Children are shifted by the difference and not set to the new value: 130 - 100 = 30 takes a
    // from 15 to 45.
    EXPECT_TRUE(box->setX(130));
    EXPECT_DOUBLE_EQ(box->getX(), 130);
    EXPECT_DOUBLE_EQ(a->getX(), 45);
    // A child has a second placement, which has to move by the same amount.
    EXPECT_DOUBLE_EQ(a->getTruePosition().x_, 45);
    EXPECT_DOUBLE_EQ(held->getX(), 25);

    EXPECT_TRUE(box->setY(40));
    // 40 - 50 = -10 takes a from 15 to 5.
    EXPECT_DOUBLE_EQ(a->getY(), 5);

    // Goes back by (-30, +10), which returns a to (15, 15), where it began.
    EXPECT_TRUE(box->moveTo(100, 50));
    EXPECT_DOUBLE_EQ(a->getX(), 15);
    EXPECT_DOUBLE_EQ(a->getY(), 15);
    EXPECT_DOUBLE_EQ(box->getY(), 50);
    EXPECT_DOUBLE_EQ(held->getX(), 25);

    // The return value is 0 whatever the distance; the composite's own x does not change, while a
    // goes from 15 to 20.
    EXPECT_EQ(box->moveX(5), 0.0);
    EXPECT_DOUBLE_EQ(box->getX(), 100) << "moveX moves the children only";
    EXPECT_DOUBLE_EQ(a->getX(), 20);
    Cursor::clear();
}

TEST(CompositeObjectTest, MotionStepTurnsTheChildrenAboutTheComposite)
{
    constexpr double PI = std::numbers::pi;
    // The frame time equals the move time set below, so a single updateMotion covers the whole
    // path.
    setFrameTime(20);
    auto box = shownComposite();
    box->setPlacement(Vector5d(100, 100, 40, 40, 0));
    auto* a = new Probe("a", nullptr, {105, 95, 10, 10}); // centre (110, 100): offset (10, 0)
    // A bare Serializable has no position to turn, so the step has to pass over it as it does over
    // the null entry.
    auto* plain = new Serializable("plain");
    box->addObject(a, false);
    box->addObject(plain, false);
    box->objects_.push_back(nullptr);

    // A turn on the spot by a quarter, finished in one frame.
    box->setStart(100, 100, 0);
    box->setEnd(100, 100, PI / 2);
    box->setMoveTime(20);
    box->setTrajectory(Movable::TRAJ_LINE);
    box->setRotating(true);
    box->setMoving(true);
    EXPECT_TRUE(box->updateMotion());
    // The offset (10, 0) turned by a quarter becomes (0, 10), and the composite's centre (100,
    // 100) makes that (100, 110). The child's own angle grows by the same quarter.
    EXPECT_NEAR(a->getX(), 100, 1e-4);
    EXPECT_NEAR(a->getY(), 110, 1e-4);
    EXPECT_NEAR(a->getMotionRho(), PI / 2, 1e-6);

    // A straight move carries the child along and turns nothing.
    box->setStart(100, 100, PI / 2);
    box->setEnd(130, 90, PI / 2);
    // Set again, because the first motion ran its whole course in one step.
    box->setMoving(true);
    box->updateMotion();
    // The composite goes by (+30, -10), so the child at (100, 110) arrives at (130, 100). Start
    // and end angle are equal, so its angle stays as it was.
    EXPECT_NEAR(a->getX(), 130, 1e-4);
    EXPECT_NEAR(a->getY(), 100, 1e-4);
    EXPECT_NEAR(a->getMotionRho(), PI / 2, 1e-6);
}

TEST(CompositeObjectTest, ParallaxShiftMovesTheChildrenByTheChange)
{
    // The offset is static, so it is saved here and put back at the end; a failed EXPECT does not
    // leave the test early.
    const Vector2d savedOffset = Cursor::screenCenterOffset_;
    auto box = shownComposite();
    box->setPlacement(Vector5d(100, 100, 40, 40, 0));
    auto* a = new Probe("a", nullptr, {0, 0, 10, 10});
    box->addObject(a, false);
    box->setMoveOffset(true);
    box->setMaxOffsetX(0.1f);
    box->setMaxOffsetY(0.05f);

    Cursor::screenCenterOffset_ = Vector2d(100, -40);
    EXPECT_TRUE(box->updateOffset());
    // The shift is the pointer's offset times the factor: 100 * 0.1 = 10 in x and -40 * 0.05 = -2
    // in y. The child's centre goes from (5, 5) to (15, 3).
    EXPECT_NEAR(box->getX(), 110, 1e-4);
    EXPECT_NEAR(a->getX(), 15, 1e-4);
    EXPECT_NEAR(a->getY(), 3, 1e-4);
    EXPECT_NEAR(a->getTruePosition().x_, 15, 1e-4) << "both of the child's placements move";

    // Unchanged pointer: no further shift.
    box->updateOffset();
    // Children move by the change of the shift, which is now 0. Adding the whole shift on each
    // call would put a at 25.
    EXPECT_NEAR(a->getX(), 15, 1e-4);
    Cursor::screenCenterOffset_ = savedOffset;
}

// ---------------------------------------------------------------------------- geometry and text

TEST(CompositeObjectTest, BoundsAreTheUnionOfTheChildren)
{
    // The two children apart span -5 to 40 in x and 20 to 150 in y, hence 45 x 130; the
    // composite's own rectangle stays out. When the first entry is null, the own rectangle, 70 to
    // 100, joins in: 10 to 100 gives 90, and 20 to 100 gives 80.
    const struct {
        const char* what;
        bool nullFirst;
        std::vector<SDL_Rect> children;
        SDL_Rect expected;
    } cases[] = {
        {"one child", false, {{10, 20, 30, 40}}, {10, 20, 30, 40}},
        {"two apart", false, {{10, 20, 30, 40}, {-5, 50, 10, 100}}, {-5, 20, 45, 130}},
        {"null first: own rect too", true, {{10, 20, 30, 40}}, {10, 20, 90, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = shownComposite();
        box->setRect(SDL_Rect{70, 70, 30, 30});
        if (c.nullFirst)
            box->objects_.push_back(nullptr);
        for (const SDL_Rect& rect : c.children)
            box->addObject(new Probe("c", nullptr, rect), false);
        const SDL_Rect bounds = box->getBounds();
        EXPECT_EQ(bounds.x, c.expected.x);
        EXPECT_EQ(bounds.y, c.expected.y);
        EXPECT_EQ(bounds.w, c.expected.w);
        EXPECT_EQ(bounds.h, c.expected.h);
    }
}

TEST(CompositeObjectTest, AttributesWriteTheRootOnceThenDragThenTheDrawable)
{
    auto box = shownComposite();
    // Written straight to the field; the characters in it need escaping to be legal inside an
    // attribute.
    box->name_ = "a&b <\"c\">";
    box->setParam("drag", "inv");
    const std::string text = box->getXmlAttributes();
    const std::string root = box->Serializable::getXmlAttributes();
    EXPECT_EQ(text.find(root), 0u);
    // The first and the last place of the text are the same, so it occurs exactly once. Both bases
    // share the root, and writing it from each would repeat the name and type.
    EXPECT_EQ(text.find(" name=", 1), text.rfind(" name=")) << text;
    EXPECT_EQ(text.find(" type="), text.rfind(" type=")) << text;
    EXPECT_THAT(text, HasSubstr(" name=\"a&amp;b &lt;&quot;c&quot;&gt;\""));
    const std::size_t drag = text.find(" drag=\"2\"");
    const std::size_t speed = text.find(" speed=");
    ASSERT_NE(drag, std::string::npos);
    ASSERT_NE(speed, std::string::npos);
    // Equality with the root's length means that the drag type follows it directly, with nothing
    // in between.
    EXPECT_EQ(drag, root.size());
    EXPECT_LT(drag, speed);
}

TEST(CompositeObjectTest, PropertiesReachBothBases)
{
    auto box = shownComposite();
    EXPECT_TRUE(box->setParam("drag", "keep"));
    EXPECT_TRUE(box->setParam("curOpac", "0.5"));
    // An unknown name is no failure: the call still answers true, so the result cannot be used to
    // spot misspelt properties.
    EXPECT_TRUE(box->setParam("unknown", "x"));
    EXPECT_EQ(box->getDragType(), Clickable::DRAG_KEEP);
    EXPECT_FLOAT_EQ(box->getOpacity(), 0.5f);
}

} // namespace
} // namespace vantor
