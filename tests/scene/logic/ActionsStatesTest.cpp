/*
 * Runs state command lines such as $open or $replace through an Action and checks which operations
 * reach the objects, and in what order. Probe objects are registered under a name and an owner,
 * and append what is called on them to one shared list that the tests compare whole. A log capture
 * collects the complaints of the same run. The call list carries over from one command to the
 * next, so loops over several lines empty it per case.
 */
#include "scene/logic/ActionsStates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/puzzles/PuzzleController.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

using Calls = std::vector<std::string>;

// A drawable object that notes the state operations the commands call on it.
class StateProbe : public DynamicObject {
public:
    // Serializable is a virtual base, so this most derived class has to construct it itself; the
    // call inside DynamicObject's constructor is skipped here.
    StateProbe(const std::string& name, Calls& calls) : Serializable(name), DynamicObject(name), calls_(calls) {}
    bool enable() override { return note("enable"); }
    bool unlock() override { return note("unlock"); }
    bool show() override { return note("show"); }
    bool hide() override { return note("hide"); }
    bool fadeIn(int ms) override { return note("fadeIn " + std::to_string(ms)); }
    bool fadeOut(int ms) override { return note("fadeOut " + std::to_string(ms)); }
    bool onMouseOut() override { return note("mouseOut"); }
    bool isEntered() const override { return entered_; }
    bool warmUp(int total, int step, bool stopEarly) override
    {
        // The suffix appears only when stopEarly is set, so an expected "fire warmUp 250 100" also
        // proves that the command passed false.
        return note("warmUp " + std::to_string(total) + " " + std::to_string(step) + (stopEarly ? " early" : ""));
    }

    // Set by a test to mark the object as hovered. No state call changes it, so it stays set
    // across several runs.
    bool entered_ = false;

private:
    bool note(const std::string& what)
    {
        calls_.push_back(getName() + " " + what);
        return true;
    }
    // Refers to the fixture's list, which has to outlive the probe: calls_ is declared ahead of
    // probes_ there and so is destroyed after it.
    Calls& calls_;
};

// The module "hall" owns lamp_a, lamp_b and the effect "fire" (type 26); "cellar" owns "box".
class StateCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        ObjectManager::clear();
        // The position in this list is the index in probes_ (lamp_a is 0, fire is 2), which the
        // tests use directly. The lamps also stand in the order in which lamp_* is expected to
        // reach them.
        for (const auto& [name, owner] : {std::pair{"lamp_a", "hall"}, {"lamp_b", "hall"}, {"fire", "hall"},
                                          {"box", "cellar"}}) {
            auto& probe = probes_.emplace_back(std::make_unique<StateProbe>(name, calls_));
            probe->setOwner(owner);
            ObjectManager::registerObject(probe.get());
        }
        probes_[2]->setType(26);
        // Drops what the set-up logged, so the first complaints() call sees only messages of the
        // command.
        log_.take();
    }
    void TearDown() override { ObjectManager::clear(); }

    // Runs the command line as a rule of "hall" whose source is lamp_a; true when finished.
    bool run(const std::string& line, const std::string& file = "")
    {
        Action action(line, "lamp_a");
        action.file_ = file;
        return action.execute("lamp_a", "hall");
    }
    // Warnings and errors written since the last call.
    std::vector<std::string> complaints()
    {
        std::vector<std::string> lines;
        // Taking the texts empties the capture. The prefixes are matched in capitals at the start
        // of a line, so one beginning with "Warning" is not counted.
        for (const std::string& line : log_.takeTexts())
            if (line.rfind("WARNING", 0) == 0 || line.rfind("ERROR", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    Calls calls_;
    std::vector<std::unique_ptr<StateProbe>> probes_;
    test::LogCapture log_;
};

TEST_F(StateCommands, EachArgumentFormReachesItsObjects)
{
    struct Case {
        const char* line;
        Calls calls;
    };
    // For $replace, names before the bracket are hidden and names after it shown, the shown ones
    // first: "lamp_a)lamp_b" gives lamp_b show, then lamp_a hide. The f form fades instead, over
    // the time option or over 500 when that is absent or not a number. $warm_start differs: a text
    // that is no number counts as 0, and 12.9 is cut to 12.
    const Case cases[] = {
        {"$open lamp_a", {"lamp_a enable"}},
        {"$open", {"lamp_a enable"}}, // alone: the source itself
        {"$open lamp_*", {"lamp_a enable", "lamp_b enable"}},
        {"$open cellar:box", {"box enable"}},
        {"$unlock lamp_*", {"lamp_a unlock", "lamp_b unlock"}},
        {"$unlock cellar:box", {"box unlock"}},
        {"$replace lamp_a", {"lamp_a show"}},
        {"$replace lamp_a)", {"lamp_a hide"}},
        {"$replace lamp_a)lamp_b", {"lamp_b show", "lamp_a hide"}},
        {"$replace cellar:box)", {"box hide"}},
        {"$replacef lamp_a)lamp_b", {"lamp_b fadeIn 500", "lamp_a fadeOut 500"}},
        {"$replacef lamp_a)lamp_b{time=300}", {"lamp_b fadeIn 300", "lamp_a fadeOut 300"}},
        {"$replacef lamp_a){time=40}", {"lamp_a fadeOut 40"}},
        {"$replacef lamp_b{time=soon}", {"lamp_b fadeIn 500"}},
        {"$warm_start fire=250", {"fire warmUp 250 100"}},
        {"$warm_start fire=12.9", {"fire warmUp 12 100"}},
        {"$warm_start fire=soon", {"fire warmUp 0 100"}},
        // Past the int range the time saturates; not a number is none.
        {"$warm_start fire=1e30", {"fire warmUp 2147483647 100"}},
        {"$warm_start fire=-1e30", {"fire warmUp -2147483648 100"}},
        {"$warm_start fire=nan", {"fire warmUp 0 100"}},
        {"$warm_start lamp_a=250", {}}, // not an effect object
        {"$warm_start fire", {}},       // malformed: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        calls_.clear();
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(calls_, c.calls);
        EXPECT_TRUE(complaints().empty());
    }
}

TEST_F(StateCommands, HidingTheObjectUnderThePointerEndsItsHoverOnlyWithoutAFade)
{
    probes_[0]->entered_ = true;
    run("$replace lamp_a)");
    EXPECT_EQ(calls_, (Calls{"lamp_a hide", "lamp_a mouseOut"}));
    calls_.clear();
    // The probe still counts as entered here, so the missing mouseOut comes from the fade and not
    // from a lost hover.
    run("$replacef lamp_a)");
    EXPECT_EQ(calls_, Calls{"lamp_a fadeOut 500"});
}

TEST_F(StateCommands, NamesThatFindNothingAreLoggedAndSkipped)
{
    for (const char* line : {"$open ghost", "$unlock hall:ghost_*", "$replace ghost)lamp_b", "$warm_start ghost=10",
                             "$lens stop=ghost", "$unuse ghost:2"}) {
        SCOPED_TRACE(line);
        calls_.clear();
        EXPECT_TRUE(run(line));
        const std::vector<std::string> lines = complaints();
        // Stops the test on an empty list, before lines[0] is read.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("ghost"), std::string::npos);
        if (std::string(line).find("lamp_b") != std::string::npos) {
            EXPECT_EQ(calls_, Calls{"lamp_b show"}) << "the names that exist still act";
        }
    }
}

TEST_F(StateCommands, UnuseBlocksAControllersRuleOrHoldsItsRuleForGood)
{
    PuzzleController controller;
    controller.setName("lever");
    controller.setType(PuzzleController::OT_PUZZLECONTROLLER);
    controller.setOwner("hall");
    ObjectManager::registerObject(&controller);

    EXPECT_TRUE(run("$unuse lever:3"));
    EXPECT_TRUE(run("$unuse lever:later"));
    EXPECT_TRUE(run("$unuse lamp_a:4")) << "not a controller: nothing to block";
    // The number 3 is stored as it is, the text "later" as -1, and the lamp adds nothing.
    EXPECT_EQ(controller.blockedRules_, (std::vector<std::int32_t>{3, -1}));

    for (const char* malformed : {"$unuse lever", "$unuse lever:1:2"}) {
        SCOPED_TRACE(malformed);
        // One Action is kept for all three frames, unlike in run(), so the test can see the hold
        // repeat while its message does not.
        Action action(malformed, "lamp_a");
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_FALSE(action.execute("lamp_a", "hall"));
        EXPECT_EQ(complaints().size(), 1u) << "logged once, however long it holds";
    }
    EXPECT_EQ(controller.blockedRules_.size(), 2u);
    // The controller lives on the stack of this body, so it has to leave the ObjectManager here;
    // TearDown runs after it is destroyed.
    ObjectManager::unregisterObject(&controller);
}

TEST_F(StateCommands, LensStopSwitchesTheLensOffAndStartWantsAStoredTexture)
{
    StateProbe& lamp = *probes_[0];
    // Switched on beforehand, so that a start without effect and a working stop give different
    // results.
    lamp.setLensActivated(true);
    EXPECT_TRUE(run("$lens start=lamp_a")); // no stored texture: nothing
    EXPECT_TRUE(lamp.isLensActivated());
    EXPECT_TRUE(run("$lens stop=lamp_a{fast=1}"));
    EXPECT_FALSE(lamp.isLensActivated());
    EXPECT_TRUE(run("$lens stop=lamp_a"));
    EXPECT_FALSE(lamp.isLensActivated());
    EXPECT_TRUE(run("$lens lamp_a"));
    EXPECT_TRUE(complaints().empty());
}

} // namespace
} // namespace vantor
