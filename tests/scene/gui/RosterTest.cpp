#include "scene/gui/Roster.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/core/ProfileManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/core/ProfileFolder.h"

namespace vantor {
namespace {

using Names = std::vector<std::string>;

// What the roster posted, one text per event: kind, then destination, module and value
// where they are set ("54 dst=true", "64 module=startscene value=Anna", "52 value=false").
std::vector<std::string> rosterEvents()
{
    std::vector<std::string> texts;
    for (const Event& event : ObjectManager::getBus()) {
        if (event.source_ != "__roster")
            continue; // applying a profile's options tells the rules too
        std::string text = std::to_string(static_cast<std::int32_t>(event.type_));
        if (!event.dst_.empty())
            text += " dst=" + event.dst_;
        if (event.module_ == "startscene")
            text += " module=startscene";
        if (!event.value_.empty())
            text += " value=" + event.value_;
        texts.push_back(text);
    }
    ObjectManager::bus_.clear();
    return texts;
}

// A roster of five slots over a profile folder that lists the given players.
class RosterTest : public test::ProfileFolder {
protected:
    void SetUp() override
    {
        ProfileFolder::SetUp();
        std::filesystem::create_directories(dataFolder());
        test::writeWholeFile(game_.file("start.dat"), "start");
        // The manager lives on between tests: it learns this folder's players, and loses
        // the one a scan makes when there is none.
        manager().scanProfiles();
        for (const std::string& name : manager().getProfileNames())
            manager().deleteProfile(name);
        ObjectManager::clear();
        roster_.name_ = "__roster"; // reserved names do not come through setName
        for (int i = 0; i < 5; ++i) {
            auto* slot = new RosterPosition();
            slot->roster_ = &roster_;
            roster_.positions_.push_back(slot);
        }
    }
    void TearDown() override
    {
        ObjectManager::clear();
        ProfileFolder::TearDown();
    }

    // The players as the profile manager lists them, in the roster in that order.
    void list(const Names& names)
    {
        for (const std::string& name : names)
            ASSERT_TRUE(manager().createProfile(name)) << name;
        roster_.names_ = names;
    }

    static ProfileManager& manager() { return ProfileManager::instance(); }

    std::vector<bool> selectedSlots() const
    {
        std::vector<bool> selected;
        for (const RosterPosition* slot : roster_.positions_)
            selected.push_back(slot->isSelected_);
        return selected;
    }

    Roster roster_;
};

TEST_F(RosterTest, RefreshSelectsTheFirstPlayerAndSaysWhereTheListStands)
{
    struct Case {
        Names names;
        std::vector<bool> active;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {{"Anna", "Bo", "Cy"},
         {true, true, true, false, false},
         {"54 dst=true", "64 module=startscene value=Anna", "52 value=true"}},
        {{"Anna", "Bo", "Cy", "Di", "Ed", "Flo", "Gus"},
         {true, true, true, true, true},
         {"54 dst=true", "64 module=startscene value=Anna", "52 value=false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        for (const std::string& name : manager().getProfileNames())
            manager().deleteProfile(name);
        list(c.names);
        roster_.startPosition_ = 2;
        roster_.refresh();
        EXPECT_EQ(roster_.startPosition_, 0u);
        for (std::size_t i = 0; i < c.active.size(); ++i)
            EXPECT_EQ(roster_.positions_[i]->isActive_, c.active[i]) << i;
        EXPECT_EQ(selectedSlots(), (std::vector<bool>{true, false, false, false, false}));
        EXPECT_EQ(roster_.getSelectedName(), "Anna");
        EXPECT_EQ(manager().getCurrentProfile(), "Anna");
        EXPECT_EQ(rosterEvents(), c.events);
    }
}

TEST_F(RosterTest, WithoutSlotsRefreshOnlySaysTheListIsAtBothEnds)
{
    list({"Anna"});
    for (RosterPosition* slot : roster_.positions_)
        delete slot;
    roster_.positions_.clear();
    roster_.refresh();
    EXPECT_EQ(rosterEvents(), (std::vector<std::string>{"54 dst=true", "52 value=true"}));
    EXPECT_EQ(roster_.getSelectedName(), "");
}

TEST_F(RosterTest, ScrollingKeepsTheSelectedSlotAndSelectsTheNameMovingIntoIt)
{
    list({"Anna", "Bo", "Cy", "Di", "Ed", "Flo", "Gus"});
    roster_.refresh();
    rosterEvents();

    struct Step {
        bool down;
        unsigned start;
        const char* selected;
        std::vector<std::string> events;
    };
    const Step steps[] = {
        {true, 1, "Bo", {"54 value=false", "64 module=startscene value=Bo"}},
        {true, 2, "Cy", {"54 value=false", "52 value=true", "64 module=startscene value=Cy"}},
        {true, 2, "Cy", {}}, // at the end nothing moves and nothing is said
        {false, 1, "Bo", {"52 value=false", "64 module=startscene value=Bo"}},
        {false, 0, "Anna", {"52 value=false", "54 dst=true", "64 module=startscene value=Anna"}},
        {false, 0, "Anna", {"54 dst=true"}}, // at the top it says so again
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.down ? "down to " : "up to ") + step.selected);
        if (step.down)
            roster_.scrollDown();
        else
            roster_.scrollUp();
        EXPECT_EQ(roster_.startPosition_, step.start);
        EXPECT_EQ(roster_.getSelectedName(), step.selected);
        EXPECT_EQ(manager().getCurrentProfile(), step.selected);
        EXPECT_EQ(rosterEvents(), step.events);
    }
}

TEST_F(RosterTest, ScrollingAShortListMovesNothing)
{
    list({"Anna", "Bo", "Cy"});
    roster_.refresh();
    rosterEvents();
    roster_.scrollDown();
    EXPECT_EQ(roster_.startPosition_, 0u);
    EXPECT_EQ(roster_.getSelectedName(), "Anna");
    EXPECT_TRUE(rosterEvents().empty());
}

TEST_F(RosterTest, AClickSelectsAnActiveSlotOnly)
{
    list({"Anna", "Bo", "Cy"});
    roster_.refresh();
    rosterEvents();
    // The fourth slot holds no name: the click is taken and changes nothing.
    EXPECT_TRUE(roster_.positions_[3]->onLDown(0, 0));
    EXPECT_EQ(roster_.getSelectedName(), "Anna");
    EXPECT_TRUE(rosterEvents().empty());
    // The second one is selected alone and its profile chosen.
    EXPECT_FALSE(roster_.positions_[1]->onLDown(0, 0));
    EXPECT_EQ(selectedSlots(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(manager().getCurrentProfile(), "Bo");
    EXPECT_EQ(rosterEvents(), std::vector<std::string>{"64 module=startscene value=Bo"});
    // A slot without a roster takes the click without effect.
    RosterPosition loose;
    loose.isActive_ = true;
    EXPECT_TRUE(loose.onLDown(0, 0));
    EXPECT_FALSE(loose.isSelected_);
}

TEST_F(RosterTest, NoSelectedSlotOrASlotPastTheNamesSelectsNobody)
{
    list({"Anna"});
    EXPECT_EQ(roster_.getSelectedName(), "");
    roster_.positions_[2]->isSelected_ = true; // past the one name
    EXPECT_EQ(roster_.getSelectedName(), "");
}

TEST_F(RosterTest, AddingAPlayerListsItFirstWithAProfileAndSelectsIt)
{
    list({"Anna", "Bo"});
    roster_.refresh();
    rosterEvents();
    EXPECT_TRUE(roster_.addName("Cy"));
    EXPECT_EQ(roster_.names_, (Names{"Cy", "Anna", "Bo"}));
    EXPECT_TRUE(std::filesystem::exists(savePath("Cy")));
    EXPECT_EQ(roster_.getSelectedName(), "Cy");
    EXPECT_EQ(manager().getCurrentProfile(), "Cy");
    EXPECT_EQ(rosterEvents(),
              (std::vector<std::string>{"54 dst=true", "64 module=startscene value=Cy", "52 value=true"}));

    // A listed name, and a name the profile manager refuses, change nothing.
    for (const char* refused : {"Anna", "", "../escape", "a/b"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(roster_.addName(refused));
        EXPECT_EQ(roster_.names_, (Names{"Cy", "Anna", "Bo"}));
        EXPECT_TRUE(rosterEvents().empty());
    }
    EXPECT_EQ(manager().getProfileNames(), (Names{"Anna", "Bo", "Cy"}));
}

TEST_F(RosterTest, DeletingAPlayerTakesItsProfileButNeverTheLastOne)
{
    list({"Anna", "Bo"});
    roster_.refresh();
    EXPECT_FALSE(roster_.deleteName("Cy"));
    EXPECT_TRUE(roster_.deleteName("Anna"));
    EXPECT_EQ(roster_.names_, Names{"Bo"});
    EXPECT_FALSE(std::filesystem::exists(savePath("Anna")));
    EXPECT_EQ(manager().getProfileNames(), Names{"Bo"});
    EXPECT_EQ(manager().getCurrentProfile(), "Bo");
    EXPECT_FALSE(roster_.deleteName("Bo"));
    EXPECT_EQ(roster_.names_, Names{"Bo"});
    EXPECT_TRUE(std::filesystem::exists(savePath("Bo")));
}

} // namespace
} // namespace vantor
