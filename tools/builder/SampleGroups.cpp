#include "builder/SampleGroups.h"

#include <string>
#include <vector>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "scene/logic/Rule.h"
#include "scene/puzzles/PuzzleGroup.h"
#include "scene/scenes/Scene.h"

namespace vantor::tools {

namespace {

using paint::rgb;

// An iron lantern on a chain from the beam above, its glass dark.
Image lantern()
{
    Image image(50, 170, tools::Rgba{0, 0, 0, 0});
    for (int link = 0; link < 8; ++link)
        paint::strokeRoundedRect(image, 21, link * 10, 8, 12, 4, 2, rgb(0x5A5A62));
    paint::fillTriangle(image, 6, 108, 44, 108, 25, 84, rgb(0x3A3A42));
    paint::fillRect(image, 10, 108, 30, 46, rgb(0x3A3A42));
    paint::fillRect(image, 14, 112, 22, 38, rgb(0x6A7A8A, 200));
    paint::fillRect(image, 24, 112, 2, 38, rgb(0x3A3A42));
    paint::fillRect(image, 6, 154, 38, 8, rgb(0x3A3A42));
    return image;
}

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
         "loft_lantern.png",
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

std::vector<std::pair<std::string, Image>> drawGroupsPictures()
{
    return {{"loft_lantern.png", lantern()}};
}

} // namespace vantor::tools
