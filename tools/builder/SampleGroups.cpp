#include "builder/SampleGroups.h"

#include <string>
#include <vector>

#include "builder/LevelBuilder.h"
#include "scene/logic/Rule.h"
#include "scene/puzzles/PuzzleGroup.h"
#include "scene/scenes/Scene.h"

namespace vantor::tools {

namespace {

struct Thing {
    const char* name;
    double x;
    double y;
};

struct GroupOfThings {
    const char* name;
    const char* picture;
    const char* time; // ms once the first thing is clicked
    std::vector<Thing> things;
};

} // namespace

void addGroups(LevelBuilder& level, Scene& loft)
{
    const std::vector<GroupOfThings> groups = {
        {"loft_moths",
         "moth.png",
         "2500",
         {{"loft_moth_0", 580, 150}, {"loft_moth_1", 760, 250}, {"loft_moth_2", 940, 160}}},
        {"loft_wisps", "wisp.png", "1000", {{"loft_wisp_0", 600, 360}, {"loft_wisp_1", 900, 380}}},
        {"loft_lanterns",
         "lamp.png",
         "2000",
         {{"loft_lantern_0", 700, 530}, {"loft_lantern_1", 820, 520}, {"loft_lantern_2", 950, 540}}},
    };
    auto* set = new PuzzleGroups;
    set->setName("loft_groups");
    set->setType(PuzzleGroups::OT_PUZZLEGROUPS);
    set->setParam("timer", "2000"); // written back only: each group has its own time
    // The groups are copied in; room for all keeps a growing list from copying them again.
    set->groups_.reserve(groups.size());
    for (const GroupOfThings& group : groups) {
        PuzzleGroup made;
        made.setName(group.name);
        made.setParam("timer", group.time);
        for (const Thing& thing : group.things) {
            level.clickable(loft, thing.name, group.picture, thing.x, thing.y);
            made.objects_.emplace_back(thing.name, false);
        }
        set->groups_.emplace_back(made, false);
    }
    level.add(loft, set);
    level.variable("loft.groups", "unsolved");
    level.rule("loft_groups", ObjectEvent::Done, {"$vset loft.groups=done"});
}

} // namespace vantor::tools
