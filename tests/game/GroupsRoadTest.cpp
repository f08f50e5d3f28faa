#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/gui/UI.h"
#include "scene/puzzles/PuzzleGroup.h"
#include "scene/scenes/Scene.h"

// The sample's loft, played through the real program: its groups of things are clicked
// against the clock until every group has vanished.
namespace vantor {
namespace {

// The wisps' time limit (1 s) in frames of 20 ms, and a little more.
constexpr int WISP_TIME_FRAMES = 55;

class GroupsRoad : public MainRoad {
protected:
    // A new game, then straight to the mill and up the ladder.
    void climbIntoTheLoft()
    {
        startNewGameInTheMill();
        if (HasFatalFailure())
            return;
        click(MILL_LADDER);
        ASSERT_EQ(scene(), "loft");
    }
    static PuzzleGroups& groups() { return dynamic_cast<PuzzleGroups&>(object("loft_groups")); }
    static PuzzleGroup& group(std::size_t k) { return groups().groups_.at(k).first; }
    // The thing is still one of the loft's, drawn and clickable there.
    static bool inTheLoft(const std::string& name)
    {
        const auto& children = dynamic_cast<const Scene&>(object("loft")).objects_;
        return std::find(children.begin(), children.end(), &object(name)) != children.end() && shown(name);
    }
    static bool onThePanel(const std::string& name)
    {
        const auto& fixed = SceneManager::getUI().fixed_;
        return std::find(fixed.begin(), fixed.end(), &object(name)) != fixed.end();
    }
};

TEST_F(GroupsRoad, TheLoftsGroupsAreClickedAgainstTheClockUntilAllHaveVanished)
{
    climbIntoTheLoft();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(groups().groups_.size(), 3u);
    EXPECT_EQ(variable("loft.groups"), "unsolved");

    // All three moths in time: the group is done and its moths pop above the scene.
    for (const Spot& moth : GROUP_MOTHS) {
        EXPECT_FALSE(group(0).isDone());
        click(moth);
    }
    EXPECT_TRUE(group(0).isDone());
    EXPECT_FALSE(object("loft_moth_0").isSensitive()) << "a finished thing takes no more clicks";
    EXPECT_FALSE(inTheLoft("loft_moth_1"));
    EXPECT_TRUE(onThePanel("loft_moth_1"));

    // One wisp, then too long a wait: the wisps start over. Meanwhile the moths' pop ends.
    click(GROUP_WISPS[0]);
    EXPECT_TRUE(group(1).isChecked());
    frames(WISP_TIME_FRAMES);
    EXPECT_FALSE(group(1).isChecked());
    EXPECT_FALSE(group(1).objects_[0].second) << "the late group forgot its click";
    for (const char* moth : {"loft_moth_0", "loft_moth_1", "loft_moth_2"}) {
        EXPECT_FALSE(shown(moth)) << moth;
        EXPECT_FALSE(onThePanel(moth)) << moth;
        EXPECT_FALSE(inTheLoft(moth)) << moth;
    }

    // A wisp, then a lamp: the wisps give way and must be clicked all over again.
    click(GROUP_WISPS[1]);
    click(GROUP_LAMPS[0]);
    EXPECT_FALSE(group(1).isChecked());
    EXPECT_FALSE(group(1).objects_[1].second);
    EXPECT_TRUE(group(2).isChecked());

    for (const Spot& wisp : GROUP_WISPS)
        click(wisp);
    EXPECT_TRUE(group(1).isDone());
    EXPECT_EQ(variable("loft.groups"), "unsolved");
    for (const Spot& lamp : GROUP_LAMPS)
        click(lamp);
    EXPECT_TRUE(group(2).isDone());
    EXPECT_EQ(variable("loft.groups"), "done");
    EXPECT_TRUE(groups().isDone_);
}

} // namespace
} // namespace vantor
