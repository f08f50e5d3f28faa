#include "scene/core/LevelItems.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/core/EngineClasses.h"
#include "scene/core/Snapshot.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/DialogManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

class LevelItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        clearLevel();
    }
    void TearDown() override { clearLevel(); }

    static std::vector<std::string> itemNames()
    {
        std::vector<std::string> names;
        for (const LevelItem& item : levelItems())
            names.push_back(item.name);
        return names;
    }

    test::TempDir dir_;
    test::LogCapture log_;
};

// The progress lines that start with `prefix`, in the order they were logged.
std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

TEST_F(LevelItemsTest, RowsKeepTheFileOrderAndDriveWritingAndReading)
{
    // Every level and save written so far holds its managers in this order.
    EXPECT_EQ(itemNames(), (std::vector<std::string>{"SceneManager", "ObjectManager", "SoundManager", "LogicManager",
                                                     "DialogManager"}));

    const std::string path = dir_.file("level.dat");
    log_.take();
    ASSERT_TRUE(compileLevel(path));
    std::vector<std::string> announcements;
    for (const LevelItem& item : levelItems())
        announcements.push_back(item.announcement);
    EXPECT_EQ(linesStartingWith(log_.takeTexts(), "COMPILING "), announcements);

    ASSERT_TRUE(loadLevel(path, false, false));
    std::vector<std::string> reads;
    for (const std::string& name : itemNames())
        reads.push_back("Unserializing " + name);
    EXPECT_EQ(linesStartingWith(log_.takeTexts(), "Unserializing "), reads);
}

// How the test puts something into each manager of a level and sees whether it is still there.
struct HeldState {
    const char* item;
    std::function<void()> fill;
    std::function<bool()> holds;
};

TEST_F(LevelItemsTest, ClearingALevelRunsTheClearOfEveryRowThatHasOne)
{
    const std::vector<HeldState> states = {
        {"SceneManager", [] { SceneManager::scenes_.push_back(new Scene()); },
         [] { return !SceneManager::scenes_.empty(); }},
        {"ObjectManager", [] { ObjectManager::ruleset_.push_back(Rule("key", ObjectEvent::LDownOpened, 3, "")); },
         [] { return !ObjectManager::ruleset_.empty(); }},
        {"SoundManager", [] { SoundManager::instance().sounds_["bell"] = Sound{}; },
         [] { return !SoundManager::instance().sounds_.empty(); }},
        {"LogicManager", [] { LogicManager::instance().set("door.open", "yes"); },
         [] { return LogicManager::instance().get("door.open") == "yes"; }},
        {"DialogManager", [] { DialogManager::instance().phrases_["greeting"] = {{"hello"}}; },
         [] { return !DialogManager::instance().phrases_.empty(); }},
    };
    for (const LevelItem& item : levelItems()) {
        SCOPED_TRACE(item.name);
        const auto state = std::find_if(states.begin(), states.end(),
                                        [&](const HeldState& s) { return std::string(s.item) == item.name; });
        ASSERT_NE(state, states.end()) << "a new level item needs its case here";
        state->fill();
        ASSERT_TRUE(state->holds());
    }

    clearLevel();
    for (const LevelItem& item : levelItems()) {
        SCOPED_TRACE(item.name);
        const auto state = std::find_if(states.begin(), states.end(),
                                        [&](const HeldState& s) { return std::string(s.item) == item.name; });
        // A row without a clear keeps its state until the next snapshot replaces it.
        EXPECT_EQ(state->holds(), item.clear == nullptr);
    }
}

} // namespace
} // namespace vantor
