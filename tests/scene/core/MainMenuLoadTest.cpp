#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/core/FrameRequests.h"
#include "scene/core/ProfileFolder.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/Snapshot.h"
#include "scene/gui/Roster.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {
namespace {

// Loading the main menu: the menu screen opens and its list of players, found again in the
// data folder, makes its first player current.
class MainMenuLoadTest : public test::ProfileFolder {
protected:
    void SetUp() override
    {
        ProfileFolder::SetUp();
        SceneManager::instance();
        clearLevel();
    }
    void TearDown() override
    {
        clearLevel();
        ProfileFolder::TearDown();
    }

    // Saves written one second apart, the first name last, so the profile manager lists the
    // names in the given order (the most recent save first).
    void makeProfiles(const std::vector<std::string>& names) const
    {
        std::filesystem::create_directories(dataFolder());
        const auto now = std::filesystem::file_time_type::clock::now();
        for (std::size_t i = 0; i < names.size(); ++i) {
            test::writeWholeFile(savePath(names[i]), "save");
            std::filesystem::last_write_time(savePath(names[i]), now - std::chrono::seconds(i));
        }
    }

    // "main.dat": the menu screen with a player list of one slot under "__roster", and
    // another object of that name that is no player list.
    static void writeMainMenu()
    {
        auto* menu = new Scene();
        menu->setName("main_menu");
        menu->setType(Scene::OT_SCENE);
        menu->revoke();
        SceneManager::scenes_.push_back(menu);
        ObjectManager::registerObject(menu);
        auto* roster = new Roster();
        roster->setName("players");
        roster->setType(Roster::OT_ROSTER);
        menu->addObject(roster, true);
        auto* slot = new RosterPosition();
        slot->roster_ = roster;
        roster->positions_.push_back(slot);
        ObjectManager::registerObject(roster, "__roster");
        ASSERT_TRUE(compileLevel("main.dat"));
        clearLevel();
    }
};

TEST_F(MainMenuLoadTest, ThePlayerListsFirstPlayerBecomesCurrent)
{
    makeProfiles({"Ann", "Bob"});
    ProfileManager::instance().scanProfiles();
    writeMainMenu();
    ASSERT_EQ(ProfileManager::instance().getCurrentProfile(), "");

    requestLoad("./main.dat", true, true);
    processRequests();
    EXPECT_EQ(SceneManager::getCurrentSceneName(), "main_menu");
    auto* roster = dynamic_cast<Roster*>(ObjectManager::findObject("__roster"));
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->names_, (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(roster->getSelectedName(), "Ann");
    EXPECT_EQ(ProfileManager::instance().getCurrentProfile(), "Ann");
}

TEST_F(MainMenuLoadTest, PlayersAddedSinceTheLastScanAreListed)
{
    makeProfiles({"Ann"});
    ProfileManager::instance().scanProfiles();
    writeMainMenu();
    // A save that appeared after the scan, more recent than the others.
    makeProfiles({"Cid", "Ann"});

    requestLoad("main.dat", true, true);
    processRequests();
    auto* roster = dynamic_cast<Roster*>(ObjectManager::findObject("__roster"));
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->names_, (std::vector<std::string>{"Cid", "Ann"}));
    EXPECT_EQ(ProfileManager::instance().getCurrentProfile(), "Cid");
}

} // namespace
} // namespace vantor
