/*
 * Checks sound lookup by name and the default sound chosen for an object type and event, judging
 * both by log records instead of by audible output. Each test calls the shared manager, then takes
 * the new records and compares their text. The sound table belongs to a singleton, so it is
 * emptied around every test.
 */
#include "scene/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/base/Logger.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

// What the manager reports shows in the log: an unknown name is logged by name, a known
// sound without a decoded sample reports its chunk.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SoundManager::instance().sounds_.clear(); }
    void TearDown() override { SoundManager::instance().sounds_.clear(); }
    // Hands over only what was logged since the previous call, so a test can expect exactly one
    // record after each play.
    std::vector<LogRecord> newRecords() { return log_.take(); }

    test::LogCapture log_;
};

TEST_F(SoundManagerTest, AnUnknownSoundIsLoggedAtDebugLevel)
{
    SoundManager::instance().play("bell", 1, false, -1);
    const std::vector<LogRecord> records = newRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text_, "ERROR: sound bell is not found!");
    EXPECT_EQ(records[0].level_, LEVEL_DEBUG);
    EXPECT_EQ(records[0].function_, "vantor::SoundManager::play");
}

TEST_F(SoundManagerTest, AKnownSoundIsPlayedByExactName)
{
    SoundManager& manager = SoundManager::instance();
    // An entry with no sample is enough to get past the name lookup; the play then stops at the
    // chunk check and leaves no channel behind.
    manager.sounds_["bell"] = Sound{};
    manager.play("bell", 1, false, -1);
    std::vector<LogRecord> records = newRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text_, "CRITICAL ERROR: chunk is invalid!"); // reached the sound: no sample loaded
    EXPECT_EQ(records[0].level_, LEVEL_VERBOSE);
    EXPECT_TRUE(manager.sounds_["bell"].channels_.empty());

    // Differs only in case, so the lookup must miss.
    manager.play("Bell", 1, false, -1);
    records = newRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text_, "ERROR: sound Bell is not found!");
    EXPECT_EQ(manager.findSounds("bell").size(), 1u);
    EXPECT_TRUE(manager.findSounds("bel").empty());
}

TEST_F(SoundManagerTest, DefaultSoundsByObjectTypeAndEventName)
{
    struct Case {
        std::int32_t type;
        ObjectEvent event;
        const char* sound; // "" when nothing plays
    };
    // Type 16 names a sound for Closed but none for None, 19 or -1, so there the event alone
    // causes the silence.
    const Case cases[] = {
        {4, ObjectEvent::Pressed, "button_pressed"},
        {9, ObjectEvent::Opened, "container_opened"},
        {11, ObjectEvent::LDownDefault, "cursor_ldown_default"},
        {16, ObjectEvent::Closed, "door_closed"},
        {19, ObjectEvent::Pressed, "lockpanelbutton_pressed"},
        {20, ObjectEvent::Done, "put_done"},
        {25, ObjectEvent::LDownDefault, "walk_ldown_default"},
        {47, ObjectEvent::PickUp, "hidden_pick_up"},
        {5, ObjectEvent::PickUp, ""},
        {0, ObjectEvent::Opened, ""},
        {16, ObjectEvent::None, ""},
        {16, static_cast<ObjectEvent>(19), ""},
        {16, static_cast<ObjectEvent>(-1), ""},
    };
    for (const Case& c : cases) {
        // With the table empty, a chosen name always fails the lookup and so appears in the log:
        // type 16 with Closed logs door_closed.
        SoundManager::instance().playDefault(c.type, c.event);
        const std::vector<LogRecord> records = newRecords();
        if (*c.sound == '\0') {
            EXPECT_TRUE(records.empty()) << c.type;
            continue;
        }
        ASSERT_EQ(records.size(), 1u) << c.type;
        EXPECT_EQ(records[0].text_, std::string("ERROR: sound ") + c.sound + " is not found!");
    }
}

} // namespace
} // namespace vantor
