/*
 * Checks how a popup balloon moves between its phases when it is invoked, revoked or dismissed,
 * and how new text replaces its old words. The phase cases run as one parameterised test: it puts
 * the popup in a known state, makes a single call, then compares the return value, phase,
 * progress, flags and posted events with a table row. Events are read from the static bus of
 * ObjectManager, which outlives a single test, so the fixture clears the manager before and after.
 * The text case stands apart and needs a test font registered before words can be measured.
 */
#include "scene/gui/PopupMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/logic/ObjectManager.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

// The kinds of the events the bus holds, in order.
std::vector<std::int32_t> postedKinds(const std::string& source)
{
    std::vector<std::int32_t> kinds;
    for (const Event& event : ObjectManager::getBus()) {
        // These checks are non-fatal, so a wrong field is reported and the kinds are still
        // collected for the caller to compare. Reading does not empty the bus.
        EXPECT_EQ(event.source_, source);
        EXPECT_EQ(event.typeMod_, 0);
        EXPECT_TRUE(event.dst_.empty());
        EXPECT_TRUE(event.value_.empty());
        kinds.push_back(static_cast<std::int32_t>(event.type_));
    }
    return kinds;
}

enum class Op { Invoke, Revoke, Dismiss };

// One row of the phase table. As the rows name them, phase 2 is hidden, 3 shown, 4 fading in and 5
// fading out.
struct SwitchCase {
    const char* what;
    Op op;
    std::int32_t phase;
    bool dynamicSwitching;
    bool result;
    std::int32_t phaseAfter;
    float progressAfter; // from 0.5
    std::vector<std::int32_t> events;
    // Only the Invoke branch of the test reads this; in Revoke and Dismiss rows the value has no
    // effect.
    bool shownAfter; // visible, enabled and answering the mouse
};

class PopupSwitching : public ::testing::TestWithParam<SwitchCase> {
protected:
    void SetUp() override { ObjectManager::clear(); }
    void TearDown() override { ObjectManager::clear(); }
};

TEST_P(PopupSwitching, MovesThroughItsPhasesAsTheRulesSwitchIt)
{
    const SwitchCase& c = GetParam();
    PopupMessage popup;
    popup.setName("tip");
    auto* child = new Serializable("tipFrame");
    popup.addObject(child, false);
    popup.setStatus(c.phase);
    // Starting halfway tells a reset from a kept value: invoking from phase 2 must give 0.0, while
    // a switched invoke from phase 3 must leave 0.5.
    popup.setAnimProgress(0.5f);
    popup.setOwnOpacity(0.5f);
    popup.dynamicSwitching_ = c.dynamicSwitching;
    // With the child's bits cleared first, finding them set after an invoke proves that the popup
    // passed them on to its child.
    child->clearFlags(0x106);
    const std::uint64_t shownBefore = popup.getFlags() & 0x106;
    const std::uint64_t childBefore = child->getFlags() & 0x106;

    bool result = false;
    switch (c.op) {
    case Op::Invoke: result = popup.invoke(); break;
    case Op::Revoke: result = popup.revoke(); break;
    case Op::Dismiss: result = popup.dismiss(); break;
    }

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(popup.getStatus(), c.phaseAfter);
    EXPECT_FLOAT_EQ(popup.getAnimProgress(), c.progressAfter);
    EXPECT_EQ(postedKinds("tip"), c.events);
    switch (c.op) {
    case Op::Invoke:
        // The balloon and its children show only when the invoke went through.
        if (c.shownAfter) {
            EXPECT_TRUE(popup.hasFlags(0x106));
            EXPECT_TRUE(child->hasFlags(0x106));
        } else {
            EXPECT_EQ(popup.getFlags() & 0x106, shownBefore);
            EXPECT_EQ(child->getFlags() & 0x106, childBefore);
        }
        break;
    case Op::Revoke:
        // The fade-out hides nothing yet.
        EXPECT_EQ(popup.getFlags() & 0x106, shownBefore);
        break;
    case Op::Dismiss:
        EXPECT_FALSE(popup.isVisible());
        EXPECT_FALSE(child->isVisible());
        EXPECT_FLOAT_EQ(popup.getOpacity(), 0.0f);
        break;
    }
}

// Without dynamicSwitching an invoke succeeds only from phase 2. With it, phases 3 and 5 also go
// to 4 and post kind 3. A revoke needs the flag and phase 3 or 4; a dismiss works without it and
// posts nothing.
INSTANTIATE_TEST_SUITE_P(
    EveryPhase, PopupSwitching,
    ::testing::Values(
        SwitchCase{"invoke while hidden", Op::Invoke, 2, false, true, 4, 0.0f, {3}, true},
        SwitchCase{"invoke while shown", Op::Invoke, 3, false, false, 3, 0.5f, {}, false},
        SwitchCase{"invoke while fading out", Op::Invoke, 5, false, false, 5, 0.5f, {}, false},
        SwitchCase{"switched invoke while shown", Op::Invoke, 3, true, true, 4, 0.5f, {3}, true},
        SwitchCase{"switched invoke while fading out", Op::Invoke, 5, true, true, 4, 0.5f, {3}, true},
        SwitchCase{"revoke without switching", Op::Revoke, 3, false, false, 3, 0.5f, {}, false},
        SwitchCase{"revoke when shown", Op::Revoke, 3, true, true, 5, 0.0f, {4}, false},
        SwitchCase{"revoke while fading in", Op::Revoke, 4, true, true, 5, 0.5f, {4}, false},
        SwitchCase{"revoke while fading out", Op::Revoke, 5, true, false, 5, 0.5f, {}, false},
        SwitchCase{"revoke while hidden", Op::Revoke, 2, true, false, 2, 0.5f, {}, false},
        SwitchCase{"dismiss while fading in", Op::Dismiss, 4, false, true, 2, 0.0f, {}, false},
        SwitchCase{"dismiss while shown", Op::Dismiss, 3, true, true, 2, 0.0f, {}, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) {
        // GoogleTest does not accept spaces in test names, so "invoke while hidden" becomes
        // "invoke_while_hidden". The texts must stay unique within the table.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(PopupText, SetTextReplacesTheBlocksTextAndItsWords)
{
    // The block names no font: words are measured with the one held under the empty name.
    test::TestFonts fonts;
    test::TestFonts::add("", 16, 4.0, {});
    PopupMessage popup;
    popup.block_.setText("old words here");
    EXPECT_TRUE(popup.setText("Found it"));
    EXPECT_EQ(popup.block_.text_, "Found it");
    // The old text had three words, so a count of two shows the list was rebuilt and not appended
    // to. The check is fatal because the lines below index into the list.
    ASSERT_EQ(popup.block_.words_.size(), 2u);
    EXPECT_EQ(popup.block_.words_[0].first.content_, "Found");
    EXPECT_EQ(popup.block_.words_[1].first.content_, "it");
}

} // namespace
} // namespace vantor
