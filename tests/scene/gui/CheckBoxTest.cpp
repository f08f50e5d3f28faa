/*
 * Checks CheckBox objects that are built with probe images, owned by the fixture and entered in
 * the global ObjectManager, because a click on a grouped box also acts on other registered
 * members. States run from 0 to 4: unchecked, unchecked hovered, checked, checked hovered,
 * disabled. Tests set a state with setState, which posts nothing, call a handler, and compare the
 * new state with the events drained by takeEvents. Others cover scene parameters, event bindings,
 * enabling, the choice of image and hit testing.
 */
#include "scene/gui/CheckBox.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetProbe.h"
#include "scene/base/Configuration.h"
#include "support/CaseNames.h"

namespace vantor {
namespace {

using Texts = std::vector<std::string>;
using test::WidgetImage;

// A check box made as a level makes it: type 48, registered, visible, enabled and
// answering the mouse, with its four images named after their look.
std::unique_ptr<CheckBox> makeBox(const std::string& name, const std::string& group, Texts* drawn)
{
    auto box = std::make_unique<CheckBox>(name);
    box->setType(CheckBox::OT_CHECKBOX);
    box->group_ = group;
    box->onImage_ = new WidgetImage("on", drawn);
    box->offImage_ = new WidgetImage("off", drawn);
    box->onHoveredImage_ = new WidgetImage("onHovered", drawn);
    box->offHoveredImage_ = new WidgetImage("offHovered", drawn);
    box->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    // The registry gets a bare pointer while the caller owns the box, so the box must not be
    // reached through the registry once the caller has dropped it.
    ObjectManager::registerObject(box.get());
    return box;
}

class CheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ObjectManager::clear(); }
    void TearDown() override
    {
        boxes_.clear();
        ObjectManager::clear();
    }
    // The returned reference stays good when later calls make the vector grow, since the vector
    // moves the owning pointers and not the boxes.
    CheckBox& add(const std::string& name, const std::string& group = "")
    {
        boxes_.push_back(makeBox(name, group, &drawn_));
        return *boxes_.back();
    }

    // Has to outlive the boxes, whose images write into it.
    Texts drawn_;
    std::vector<std::unique_ptr<CheckBox>> boxes_;
};

// The box's states by number, for the cases' names.
const char* stateName(std::int32_t state)
{
    constexpr const char* NAMES[] = {"unchecked", "unchecked hovered", "checked", "checked hovered", "disabled"};
    // A number outside 0 to 4 would read past the table, so it gets a fixed text.
    return state >= 0 && state < 5 ? NAMES[state] : "unknown";
}

struct HoverCase {
    std::int32_t state;
    bool over; // else out
    std::int32_t stateAfter;
    Texts events;
};

// Direction and starting state together differ in each row, which matters because gtest rejects
// two tests of the same name in one suite.
std::string nameOf(const HoverCase& c)
{
    return test::caseName(c.over ? "over" : "out", stateName(c.state));
}

void PrintTo(const HoverCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class CheckBoxHover : public CheckBoxTest, public ::testing::WithParamInterface<HoverCase> {};

// The handlers return true even where the look stays as it is, so a change has to be read from the
// state and the events, not from the result.
TEST_P(CheckBoxHover, ChangesOnlyTheLookUnderThePointer)
{
    const HoverCase& c = GetParam();
    CheckBox& box = add("sound");
    box.setState(c.state);
    EXPECT_TRUE(c.over ? box.onMouseOver() : box.onMouseOut());
    EXPECT_EQ(box.getState(), c.stateAfter);
    EXPECT_EQ(test::takeEvents(), c.events);

    // A box that is not sensitive or not enabled refuses the pointer.
    for (std::uint64_t flag : {FLAG_SENSITIVE, FLAG_ENABLED}) {
        // The call before the loop may have changed the look, so the state is set anew. The flag
        // is put back at the end of the pass, so that each pass lacks just one.
        box.setState(c.state);
        box.clearFlags(flag);
        EXPECT_FALSE(c.over ? box.onMouseOver() : box.onMouseOut());
        EXPECT_EQ(box.getState(), c.state);
        box.setFlags(flag);
    }
    EXPECT_TRUE(test::takeEvents().empty());
}

// Over turns 0 into 1 and 2 into 3, and out goes back the same way, so whether the box is checked
// survives. A look that is already right and the disabled state stay and post nothing.
INSTANTIATE_TEST_SUITE_P(Looks, CheckBoxHover,
                         ::testing::Values(HoverCase{0, true, 1, {"sound 38"}}, HoverCase{2, true, 3, {"sound 38"}},
                                           HoverCase{1, true, 1, {}}, HoverCase{4, true, 4, {}},
                                           HoverCase{1, false, 0, {"sound 16"}}, HoverCase{3, false, 2, {"sound 16"}},
                                           HoverCase{0, false, 0, {}}, HoverCase{4, false, 4, {}}),
                         test::NamedCases());

struct ClickCase {
    const char* what;
    std::string group;
    std::int32_t state;
    std::int32_t otherState; // a second box "music" of the same group
    std::int32_t stateAfter;
    std::int32_t otherStateAfter;
    Texts events;
};

std::string nameOf(const ClickCase& c)
{
    return test::caseName(c.what);
}

void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class CheckBoxClick : public CheckBoxTest, public ::testing::WithParamInterface<ClickCase> {};

// Both boxes get the same group text, but an empty text means no group: the second box then keeps
// its state.
TEST_P(CheckBoxClick, TogglesFreeBoxesAndKeepsOneOfARadioGroupChecked)
{
    const ClickCase& c = GetParam();
    CheckBox& box = add("sound", c.group);
    CheckBox& other = add("music", c.group);
    box.setState(c.state);
    other.setState(c.otherState);
    EXPECT_TRUE(box.onLDown(0, 0));
    EXPECT_EQ(box.getState(), c.stateAfter);
    EXPECT_EQ(other.getState(), c.otherStateAfter);
    EXPECT_EQ(test::takeEvents(), c.events);
}

// A free click flips checked and keeps hovered, 1 to 3 and 3 to 1, and posts 6 for checked or 61
// for unchecked, then 7. In a group the other member is first set to 0 and posts 61, even if it
// was already unchecked or disabled. A click on the checked member posts 7 alone, so clicking
// cannot leave the group without a checked box.
INSTANTIATE_TEST_SUITE_P(
    Groups, CheckBoxClick,
    ::testing::Values(
        ClickCase{"free unchecked", "", 0, 2, 2, 2, {"sound 6", "sound 7"}},
        ClickCase{"free unchecked hovered", "", 1, 0, 3, 0, {"sound 6", "sound 7"}},
        ClickCase{"free checked hovered", "", 3, 2, 1, 2, {"sound 61", "sound 7"}},
        ClickCase{"free checked", "", 2, 2, 0, 2, {"sound 61", "sound 7"}},
        ClickCase{"group, other checked", "out", 1, 2, 3, 0, {"music 61", "sound 6", "sound 7"}},
        ClickCase{"group, other unchecked too", "out", 0, 0, 2, 0, {"music 61", "sound 6", "sound 7"}},
        ClickCase{"group, other disabled", "out", 0, 4, 2, 0, {"music 61", "sound 6", "sound 7"}},
        ClickCase{"group member already checked", "out", 3, 0, 3, 0, {"sound 7"}}),
    test::NamedCases());

// The other boxes all start checked, so one that is wrongly unchecked shows both in its state and
// as an extra event.
TEST_F(CheckBoxTest, ARadioGroupLeavesOtherGroupsAndOtherKindsAlone)
{
    CheckBox& box = add("sound", "out");
    CheckBox& sameGroup = add("music", "out");
    CheckBox& otherGroup = add("voice", "in");
    CheckBox& free = add("subtitles");
    // A plain DynamicObject carrying the check box type number: the click must not treat an object
    // as a CheckBox because of its type number alone.
    DynamicObject stranger("stranger");
    stranger.setType(CheckBox::OT_CHECKBOX); // of the type but not a check box
    ObjectManager::registerObject(&stranger);
    for (CheckBox* b : {&sameGroup, &otherGroup, &free})
        b->setState(CheckBox::CHECKED);
    box.onLDown(0, 0);
    EXPECT_EQ(sameGroup.getState(), CheckBox::UNCHECKED);
    EXPECT_EQ(otherGroup.getState(), CheckBox::CHECKED);
    EXPECT_EQ(free.getState(), CheckBox::CHECKED);
    EXPECT_EQ(test::takeEvents(), (Texts{"music 61", "sound 6", "sound 7"}));
    // The object lives on the stack and is gone before TearDown runs, so its pointer must leave
    // the registry here.
    ObjectManager::unregisterObject(&stranger);
}

// The disabled state refuses a click even with both flags set, and one missing flag is enough to
// refuse it in an ordinary state.
TEST_F(CheckBoxTest, ClicksAreRefusedWhenDisabledInsensitiveOrInTheDisabledState)
{
    CheckBox& box = add("sound");
    box.setState(CheckBox::DISABLED);
    EXPECT_FALSE(box.onLDown(0, 0));
    box.setState(CheckBox::UNCHECKED);
    for (std::uint64_t flag : {FLAG_SENSITIVE, FLAG_ENABLED}) {
        box.clearFlags(flag);
        EXPECT_FALSE(box.onLDown(0, 0));
        box.setFlags(flag);
    }
    EXPECT_EQ(box.getState(), CheckBox::UNCHECKED);
    EXPECT_TRUE(test::takeEvents().empty());
}

struct PropertyCase {
    std::string name;
    std::string value;
    std::int32_t stateAfter;
    std::string groupAfter;
    Texts events;
};

std::string nameOf(const PropertyCase& c)
{
    return test::caseName(c.name, c.value);
}

void PrintTo(const PropertyCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class CheckBoxProperties : public CheckBoxTest, public ::testing::WithParamInterface<PropertyCase> {};

// The box starts in state 1 and in the group "before", so an untouched state or group can be told
// from one that the parameter has set.
TEST_P(CheckBoxProperties, CheckedAndGroupComeFromTheSceneDescription)
{
    const PropertyCase& c = GetParam();
    configuration_["options_group"] = "audio";
    CheckBox& box = add("sound", "before");
    box.setState(CheckBox::UNCHECKED_HOVERED);
    box.setParam(c.name, c.value);
    EXPECT_EQ(box.getState(), c.stateAfter);
    EXPECT_EQ(box.getGroup(), c.groupAfter);
    EXPECT_EQ(test::takeEvents(), c.events);
}

// checked accepts true and yes, but TRUE counts as false; both outcomes drop the hovered look and
// post 6 or 61. A group value of @ plus a key is replaced by the configured text, so
// @options_group gives audio, while a lone @ is kept as the name.
INSTANTIATE_TEST_SUITE_P(
    Attributes, CheckBoxProperties,
    ::testing::Values(PropertyCase{"checked", "true", 2, "before", {"sound 6"}},
                      PropertyCase{"checked", "yes", 2, "before", {"sound 6"}},
                      PropertyCase{"checked", "TRUE", 0, "before", {"sound 61"}},
                      PropertyCase{"checked", "false", 0, "before", {"sound 61"}},
                      PropertyCase{"group", "speakers", 1, "speakers", {}},
                      PropertyCase{"group", "@options_group", 1, "audio", {}},
                      PropertyCase{"group", "@", 1, "@", {}}),
    test::NamedCases());

// Two bindings on one source tell the targets apart: set writes the state, val leaves it. Here yes
// unchecks the box, unlike in the checked parameter. These changes post no events.
TEST_F(CheckBoxTest, SetBindingsChangeTheStoredStateEvenOfADisabledBox)
{
    CheckBox& box = add("sound");
    box.cbVector_.push_back(test::binding("master", 64, ObjEvCb::targetFromWord("set")));
    box.cbVector_.push_back(test::binding("master", 65, ObjEvCb::targetFromWord("val")));
    box.onEvent(test::eventFrom("master", 64, "true"));
    EXPECT_EQ(box.getState(), CheckBox::CHECKED);
    box.onEvent(test::eventFrom("master", 64, "yes"));
    EXPECT_EQ(box.getState(), CheckBox::UNCHECKED);
    box.onEvent(test::eventFrom("master", 65, "true"));
    box.onEvent(test::eventFrom("slave", 64, "true"));
    EXPECT_EQ(box.getState(), CheckBox::UNCHECKED) << "only set bindings of the watched event";

    // The event replaces the disabled state with checked while the enabled flag stays cleared, so
    // state and flag can disagree after a binding.
    box.disable();
    box.onEvent(test::eventFrom("master", 64, "true"));
    EXPECT_EQ(box.getState(), CheckBox::CHECKED);
    EXPECT_FALSE(box.isEnabled());
    EXPECT_TRUE(test::takeEvents().empty());
}

struct DisableCase {
    std::int32_t stateBefore;
    std::int32_t stateAfterEnable;
};

std::string nameOf(const DisableCase& c)
{
    return test::caseName("from", stateName(c.stateBefore));
}

void PrintTo(const DisableCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class CheckBoxDisable : public CheckBoxTest, public ::testing::WithParamInterface<DisableCase> {};

// disable has to remember the earlier state, and a second call must not overwrite that memory with
// the disabled state, or enable could not tell checked from unchecked.
TEST_P(CheckBoxDisable, EnablingAgainBringsBackWhetherTheBoxWasChecked)
{
    const DisableCase& c = GetParam();
    CheckBox& box = add("sound");
    box.setState(c.stateBefore);
    box.disable();
    EXPECT_EQ(box.getState(), CheckBox::DISABLED);
    box.disable(); // twice: still what it was before the first
    drawn_.clear();
    EXPECT_TRUE(box.draw(nullptr)) << "a disabled box draws nothing and says so";
    EXPECT_TRUE(drawn_.empty());
    // The probed point is the middle of the checked image, so the miss comes from the box being
    // disabled and not from its geometry.
    box.onImage_->Placable::setPosition(10, 10, 0);
    box.onImage_->setWidth(20);
    box.onImage_->setHeight(20);
    EXPECT_FALSE(box.isInside(10, 10));
    box.enable();
    EXPECT_TRUE(box.isEnabled());
    EXPECT_EQ(box.getState(), c.stateAfterEnable);
}

// Enabling restores whether the box was checked, but in the hovered look: 0 and 1 come back as 1,
// 2 and 3 as 3.
INSTANTIATE_TEST_SUITE_P(Values, CheckBoxDisable,
                         ::testing::Values(DisableCase{0, 1}, DisableCase{1, 1}, DisableCase{2, 3},
                                           DisableCase{3, 3}),
                         test::NamedCases());

TEST_F(CheckBoxTest, DrawsTheImageOfItsLookWithCheckedLooksStandingInForEachOther)
{
    CheckBox& box = add("sound");
    const Texts looks[] = {{"off"}, {"offHovered"}, {"on"}, {"onHovered"}};
    for (std::int32_t state = 0; state < 4; ++state) {
        box.setState(state);
        drawn_.clear();
        EXPECT_TRUE(box.draw(nullptr));
        EXPECT_EQ(drawn_, looks[state]) << state;
    }
    // The pointers are set to null after the deletes, since draw would otherwise use freed images.
    // Without its own image, checked hovered falls back to the on image, while unchecked hovered
    // draws nothing although the off image is still there.
    delete box.onHoveredImage_;
    box.onHoveredImage_ = nullptr;
    delete box.offHoveredImage_;
    box.offHoveredImage_ = nullptr;
    box.setState(CheckBox::CHECKED_HOVERED);
    drawn_.clear();
    box.draw(nullptr);
    EXPECT_EQ(drawn_, Texts{"on"});
    box.setState(CheckBox::UNCHECKED_HOVERED);
    drawn_.clear();
    EXPECT_FALSE(box.draw(nullptr)) << "unchecked looks do not stand in for each other";
    EXPECT_TRUE(drawn_.empty());
    // The checked look still has its image, so the refusal below comes from the cleared visible
    // flag.
    box.clearFlags(FLAG_VISIBLE);
    box.setState(CheckBox::CHECKED);
    EXPECT_FALSE(box.draw(nullptr));
    EXPECT_TRUE(drawn_.empty());
}

// An image's position is its middle: at (100, 50) with a size of 20 by 10 it reaches to x 110 and
// y 55, so (110, 55) still hits and x 111 misses.
TEST_F(CheckBoxTest, IsHitInsideTheCheckedImageOnlyAndMovesItsImagesNotItself)
{
    CheckBox& box = add("sound");
    box.onImage_->Placable::setPosition(100, 50, 0);
    box.onImage_->setWidth(20);
    box.onImage_->setHeight(10);
    EXPECT_TRUE(box.isInside(110, 55)) << "edges included";
    EXPECT_FALSE(box.isInside(111, 50));
    box.clearFlags(FLAG_SENSITIVE);
    EXPECT_FALSE(box.isInside(100, 50));
    box.setFlags(FLAG_SENSITIVE);

    // The box's own x is written past its override and stays 7, while setX on the box goes to the
    // four images. The hit area follows the moved image.
    box.Placable::setX(7.0);
    EXPECT_TRUE(box.setX(300.0));
    for (DynamicObject* image : {box.onImage_, box.offImage_, box.onHoveredImage_, box.offHoveredImage_})
        EXPECT_EQ(image->getX(), 300.0);
    EXPECT_EQ(box.Placable::getX(), 7.0);
    EXPECT_TRUE(box.isInside(300, 50));

    // With both checked images gone no hit area is left, although the two unchecked ones are still
    // attached.
    delete box.onImage_;
    box.onImage_ = nullptr;
    delete box.onHoveredImage_;
    box.onHoveredImage_ = nullptr;
    EXPECT_FALSE(box.isInside(300, 50)) << "the unchecked images play no part";
}

} // namespace
} // namespace vantor
