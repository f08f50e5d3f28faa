#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/core/GameCore.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/Snapshot.h"
#include "scene/gui/Roster.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/core/ProfileFolder.h"

namespace vantor {
namespace {

// A player list on a menu screen with its slots, over profiles whose saves are in the
// private data folder.
class RosterTest : public test::ProfileFolder {
protected:
    void SetUp() override
    {
        ProfileFolder::SetUp();
        SceneManager::instance();
        clearLevel();
        ObjectManager::ruleset_.clear();
    }
    void TearDown() override
    {
        clearLevel();
        ProfileFolder::TearDown();
    }

    // Saves written one second apart, the first name last, so the profile manager lists
    // the names in the given order (the most recent save first).
    void makeProfiles(const std::vector<std::string>& names) const
    {
        std::filesystem::create_directories(dataFolder());
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder()))
            if (entry.path().extension() == ".sav")
                std::filesystem::remove(entry.path());
        const auto now = std::filesystem::file_time_type::clock::now();
        for (std::size_t i = 0; i < names.size(); ++i) {
            test::writeWholeFile(savePath(names[i]), "save");
            std::filesystem::last_write_time(savePath(names[i]), now - std::chrono::seconds(i));
        }
        ProfileManager::instance().scanProfiles();
        ASSERT_EQ(ProfileManager::instance().getProfileNames(), names);
    }

    // The menu screen with a player list of the given number of slots, registered as the
    // game registers it.
    Roster& menuWithRoster(std::size_t slots)
    {
        auto* menu = new Scene();
        menu->setName("main_menu");
        menu->setType(Scene::OT_SCENE);
        SceneManager::scenes_.push_back(menu);
        ObjectManager::registerObject(menu);
        auto* roster = new Roster();
        roster->setName("players");
        roster->setType(Roster::OT_ROSTER);
        menu->addObject(roster, true);
        for (std::size_t i = 0; i < slots; ++i) {
            auto* slot = new RosterPosition();
            slot->roster_ = roster;
            roster->positions_.push_back(slot);
        }
        ObjectManager::registerObject(roster, "__roster");
        return *roster;
    }

    // The roster's announcements on the bus: kind, destination and value.
    static std::vector<std::string> announcements()
    {
        std::vector<std::string> seen;
        for (const Event& event : ObjectManager::getBus())
            if (event.source_ == "players")
                seen.push_back(std::to_string(static_cast<int>(event.type_)) + " " + event.dst_ + "/" + event.value_);
        return seen;
    }
};

struct RefreshCase {
    const char* name;
    std::vector<std::string> profiles;
    std::size_t slots;
    std::vector<bool> active;
    const char* selected; // also the current profile afterwards
    std::vector<std::string> announced;
};

TEST_F(RosterTest, RefreshShowsTheNamesFromTheTopAndMakesTheFirstCurrent)
{
    const std::vector<RefreshCase> cases = {
        {"fewer names than slots", {"Ann", "Bob", "Cid"}, 5, {true, true, true, false, false}, "Ann",
         {"54 true/", "64 /Ann", "52 /true"}},
        {"more names than slots", {"Ann", "Bob", "Cid"}, 2, {true, true}, "Ann", {"54 true/", "64 /Ann", "52 /false"}},
        {"as many names as slots", {"Ann"}, 1, {true}, "Ann", {"54 true/", "64 /Ann", "52 /true"}},
        {"no slots", {"Ann", "Bob"}, 0, {}, "", {"54 true/", "52 /true"}},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearLevel();
        makeProfiles(c.profiles);
        const std::string currentBefore = ProfileManager::instance().getCurrentProfile();
        Roster& roster = menuWithRoster(c.slots);
        roster.loadNames();
        roster.refresh();

        std::vector<bool> active;
        for (const RosterPosition* slot : roster.positions_)
            active.push_back(slot->isActive_);
        EXPECT_EQ(active, c.active);
        EXPECT_EQ(roster.getSelectedName(), c.selected);
        EXPECT_EQ(ProfileManager::instance().getCurrentProfile(), *c.selected ? c.selected : currentBefore);
        EXPECT_EQ(announcements(), c.announced);
    }
}

TEST_F(RosterTest, ClickOnASlotSelectsItsProfileAndAnEmptySlotTakesNothing)
{
    makeProfiles({"Ann", "Bob"});
    Roster& roster = menuWithRoster(3);
    roster.loadNames();
    roster.refresh();
    ObjectManager::bus_.clear();

    EXPECT_FALSE(roster.positions_[1]->onLDown(0, 0));
    EXPECT_EQ(roster.getSelectedName(), "Bob");
    EXPECT_FALSE(roster.positions_[0]->isSelected_);
    EXPECT_EQ(ProfileManager::instance().getCurrentProfile(), "Bob");
    EXPECT_EQ(announcements(), std::vector<std::string>{"64 /Bob"});

    // The same slot again: still selected, no change to announce.
    ObjectManager::bus_.clear();
    roster.positions_[1]->onLDown(0, 0);
    EXPECT_TRUE(announcements().empty());

    // The third slot holds no profile.
    EXPECT_TRUE(roster.positions_[2]->onLDown(0, 0));
    EXPECT_EQ(roster.getSelectedName(), "Bob");
    EXPECT_FALSE(roster.positions_[2]->isSelected_);
}

TEST_F(RosterTest, LoadingTheMainMenuMakesTheListsFirstProfileCurrent)
{
    makeProfiles({"Ann", "Bob"});
    // A second object under the same name that is no player list is left alone.
    menuWithRoster(1);
    ASSERT_TRUE(compileLevel("main.dat"));
    clearLevel();
    ASSERT_EQ(ProfileManager::instance().getCurrentProfile(), "");

    requestLoad("./main.dat", true, true);
    processRequests();
    EXPECT_EQ(SceneManager::getCurrentSceneName(), "main_menu");
    EXPECT_EQ(ProfileManager::instance().getCurrentProfile(), "Ann");
    auto* roster = dynamic_cast<Roster*>(ObjectManager::findObject("__roster"));
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->getSelectedName(), "Ann");
}

} // namespace
} // namespace vantor
