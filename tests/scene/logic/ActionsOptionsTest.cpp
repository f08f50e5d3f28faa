/*
 * Checks what `$option` and `$debug` change in objects, configuration, player options, volumes and
 * log. The part of `$option` before the first dot picks the receiver: a registered object gets
 * setParam(), `__game` writes a configuration value and `__system` changes a player option, while
 * a key without a dot goes to the source's own object. Most of this state is global, so the
 * OptionCommand fixture puts volumes, difficulty, low performance and the handling of missing
 * texts back after each test.
 */
#include "scene/logic/ActionsOptions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/base/LowPerformance.h"
#include "scene/core/Difficulty.h"
#include "scene/gui/Scrollbar.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/StringManager.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

// An object that writes down the properties set on it.
class PropertyProbe : public Serializable {
public:
    explicit PropertyProbe(const std::string& name) : Serializable(name) {}
    // Keeps each property as "name=value" in the order of the calls and reports it as accepted.
    bool setParam(const std::string& name, const std::string& value) override
    {
        set_.push_back(name + "=" + value);
        return true;
    }
    std::vector<std::string> set_;
};

// A slider registered under its name with a value.
struct Slider {
    // The registry holds the address of bar, so a Slider must stay where it was built; its
    // destructor takes the address out again.
    Slider(const std::string& name, float value)
    {
        bar.name_ = name;
        // Written straight to the field, so that values outside 0 to 1, such as 1.7, reach the
        // command as they are.
        bar.val_ = value;
        ObjectManager::registerObject(&bar);
    }
    ~Slider() { ObjectManager::unregisterObject(&bar); }
    Scrollbar bar;
};

class OptionCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        SoundManager::instance().volumes_ = {128, 128, 128, 128};
        ObjectManager::registerObject(&button_);
        ObjectManager::registerObject(&lamp_);
    }
    void TearDown() override
    {
        // button_ and lamp_ are members and are destroyed after this, so the registry lets go of
        // them first.
        ObjectManager::clear();
        SoundManager::instance().volumes_ = {128, 128, 128, 128};
        StringManager::instance().setEmptyForMissing(true);
        setLowPerformance(false);
        // "medium" reads back as 1, the difficulty the cases expect whenever their command does
        // not change it.
        setDifficulty("medium");
    }

    // Runs the command as the rule of the source "hardButton" in the module "options".
    static void run(const std::string& line)
    {
        Action action(line, "hardButton");
        // The line is added to the failure message, since many tests share this helper.
        EXPECT_TRUE(action.execute("hardButton", "options")) << line;
    }

    PropertyProbe button_{"hardButton"};
    PropertyProbe lamp_{"lamp"};
};

TEST_F(OptionCommand, ATargetsPropertyIsSetAndAKeyAloneIsTheSourcesOwn)
{
    run("$option difficulty=hard");
    // Without a dot there is no target, so hardButton gets the property under the plain key.
    EXPECT_EQ(button_.set_, std::vector<std::string>{"difficulty=hard"});
    EXPECT_EQ(getDifficulty(), 1) << "only __system reaches the game's difficulty";
    // What follows the second dot is dropped: the lamp is given brightness, not brightness.extra.
    run("$option lamp.brightness.extra=0.5");
    EXPECT_EQ(lamp_.set_, std::vector<std::string>{"brightness=0.5"});
    run("$option nowhere.brightness=0.5"); // nothing registered: nothing happens
}

TEST_F(OptionCommand, MalformedArgumentsChangeNothing)
{
    configuration_["volume_step"] = "4";
    // In turn: no equals sign, two of them, no key, no value, and a lone dot for target and key.
    // None may touch the 4 set above or reach the button.
    for (const char* line : {"$option __game.volume_step", "$option __game.volume_step=5=6", "$option =5",
                             "$option __game.volume_step=", "$option .=5"})
        run(line);
    EXPECT_EQ(configuration_["volume_step"], "4");
    EXPECT_TRUE(button_.set_.empty());
}

TEST_F(OptionCommand, TheGameTargetSetsAConfigurationValueThatLaterReadsSee)
{
    run("$option __game.hint_delay=2500");
    // The fallback 0 differs from the stored number, so 2500 can come from nowhere but the
    // configuration.
    EXPECT_EQ(getConfigInt("hint_delay", 0), 2500);
    EXPECT_EQ(getConfigString("hint_delay", ""), "2500");
}

// The three results describe the whole state after the command, so a case also fails if its key
// changes an option it should leave alone.
struct SystemCase {
    std::string argument;
    int difficulty;
    bool lowPerformance;
    bool emptyForMissing;
};

class SystemOption : public OptionCommand, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(SystemOption, ChangesThePlayersOptionOfItsKey)
{
    const SystemCase& c = GetParam();
    // Starts from true, so that `caption_off` has something to change.
    StringManager::instance().setEmptyForMissing(true);
    run("$option __system." + c.argument);
    EXPECT_EQ(getDifficulty(), c.difficulty);
    EXPECT_EQ(isLowPerformance(), c.lowPerformance);
    EXPECT_EQ(StringManager::instance().isEmptyForMissing(), c.emptyForMissing);
    // A missing text comes back empty or as its own key, depending on the flag.
    EXPECT_EQ(StringManager::instance().getString("no_such_key"), c.emptyForMissing ? "" : "no_such_key");
}

// "easy" gives 0 and "hard" 2. The value of low_performance is matched by case, so "TRUE" leaves
// it false. The caption keys act whatever their value is, here x, and an unknown key changes
// nothing.
INSTANTIATE_TEST_SUITE_P(Keys, SystemOption,
                         ::testing::Values(SystemCase{"difficulty=hard", 2, false, true},
                                           SystemCase{"difficulty=easy", 0, false, true},
                                           SystemCase{"low_performance=true", 1, true, true},
                                           SystemCase{"low_performance=TRUE", 1, false, true},
                                           SystemCase{"caption_off=x", 1, false, false},
                                           SystemCase{"caption_on=x", 1, false, true},
                                           SystemCase{"unknown=true", 1, false, true}));

struct VolumeCase {
    std::string argument;
    float slider; // the value of the slider "musicSlider"
    int music;
    int effects;
};

class VolumeOption : public OptionCommand, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeOption, FollowsTheOneSliderNamedAfterTheCaret)
{
    const VolumeCase& c = GetParam();
    Slider slider("musicSlider", c.slider);
    run("$option __system." + c.argument);
    // Index 3 is the music and index 1 the effects; both start at 128, so the one not addressed
    // has to stay there.
    EXPECT_EQ(SoundManager::instance().getVolume(3), c.music);
    EXPECT_EQ(SoundManager::instance().getVolume(1), c.effects);
}

// The slider's value is multiplied by 128 and held between 0 and 128: 0.5 gives 64, 0.25 gives 32,
// 1.7 gives 128 and -0.2 gives 0. Without the caret, or with a slider that is not registered, the
// volume stays as it was.
INSTANTIATE_TEST_SUITE_P(Sliders, VolumeOption,
                         ::testing::Values(VolumeCase{"music_volume=^musicSlider", 0.5f, 64, 128},
                                           VolumeCase{"music_volume=^musicSlider", 1.7f, 128, 128},
                                           VolumeCase{"music_volume=^musicSlider", -0.2f, 0, 128},
                                           VolumeCase{"fx_volume=^musicSlider", 0.25f, 128, 32},
                                           VolumeCase{"music_volume=musicSlider", 0.5f, 128, 128},
                                           VolumeCase{"music_volume=^noSuchSlider", 0.5f, 128, 128}));

// Taking the first slider would give 64 and the second 32, so 128 shows that neither was used.
TEST_F(OptionCommand, SlidersFoundByAPrefixSetNoVolumeWhenThereAreTwo)
{
    Slider first("twin_left", 0.5f);
    Slider second("twin_right", 0.25f);
    run("$option __system.music_volume=^twin*");
    EXPECT_EQ(SoundManager::instance().getVolume(3), 128);
}

struct DebugCase {
    std::string before; // "" for a missing key
    std::vector<std::string> arguments;
    std::string after;
};

class DebugGeneral : public ::testing::TestWithParam<DebugCase> {};

TEST_P(DebugGeneral, SwitchesTheDebugFlag)
{
    const DebugCase& c = GetParam();
    // The key is erased rather than set to an empty text, so the command meets a configuration
    // without it.
    if (c.before.empty())
        configuration_.erase("game_debug");
    else
        configuration_["game_debug"] = c.before;
    for (const std::string& argument : c.arguments) {
        // A new Action for each argument; the flag carries the state from one to the next, so two
        // toggles cancel out.
        Action action("$debug " + argument, "console");
        EXPECT_TRUE(action.execute("console", "menu"));
    }
    EXPECT_EQ(configuration_["game_debug"], c.after);
}

// A missing flag counts as off, so toggling it gives "true". An unknown value, a missing value or
// another key leaves the flag alone.
INSTANTIATE_TEST_SUITE_P(Values, DebugGeneral,
                         ::testing::Values(DebugCase{"true", {"general=toggle"}, "false"},
                                           DebugCase{"false", {"general=toggle"}, "true"},
                                           DebugCase{"", {"general=toggle"}, "true"},
                                           DebugCase{"true", {"general=toggle", "general=toggle"}, "true"},
                                           DebugCase{"false", {"general=on"}, "true"},
                                           DebugCase{"true", {"general=off"}, "false"},
                                           DebugCase{"true", {"general=maybe"}, "true"},
                                           DebugCase{"true", {"general"}, "true"},
                                           DebugCase{"true", {"verbose=off"}, "true"}));

TEST(DebugLog, WritesTheUsersLineWithItsSenderAndModule)
{
    test::LogCapture log;
    Action action("$debug log=door opened", "Console");
    EXPECT_TRUE(action.execute("Console", "hall"));
    const std::vector<LogRecord> records = log.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text_, "USER DEBUG TEXT : door opened(sender:Console, module:hall)");
    EXPECT_EQ(records[0].level_, LEVEL_DEBUG);
    Action malformed("$debug log", "Console");
    malformed.execute("Console", "hall");
    // take() above emptied the capture, so this sees the malformed line alone: without an equals
    // sign nothing is logged.
    EXPECT_TRUE(log.take().empty());
}

} // namespace
} // namespace vantor
