/*
 * Checks how a text file of "key = value" lines changes the configuration store. The fixture's
 * load writes a text to a temporary file and hands it to loadTextConfiguration, which puts the
 * defaults in place and lets the assignments override them; the tests then look into
 * configuration_. Most rules of the syntax sit in one table, each row a small file with the values
 * and the missing keys it should lead to. The store outlives a single test, so it is cleared
 * around each one.
 */
#include "scene/core/TextConfiguration.h"

#include <map>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

class TextConfiguration : public ::testing::Test {
protected:
    // Cleared before as well as after, so a test neither sees values left by earlier tests nor
    // leaves its own to later ones.
    void SetUp() override { configuration_.clear(); }
    void TearDown() override { configuration_.clear(); }

    bool load(const std::string& text)
    {
        test::writeWholeFile(dir_.file("game.cfg"), text);
        return loadTextConfiguration(dir_.file("game.cfg"));
    }

    test::TempDir dir_;
};

TEST_F(TextConfiguration, NoFileLeavesEveryDefault)
{
    // One key without a default and one with a default that differs. Afterwards "custom" must
    // still be there, while "640" must have given way to the default 1024, even though the call
    // returns false for the missing file.
    configuration_["custom"] = "kept";
    configuration_["screen_width"] = "640";
    EXPECT_FALSE(loadTextConfiguration(dir_.file("missing.cfg")));

    std::set<std::string> keys;
    for (const ConfigurationDefault& entry : configurationDefaults()) {
        SCOPED_TRACE(std::string(entry.key));
        // insert reports false for a key already in the set, so a default listed twice fails here.
        EXPECT_TRUE(keys.insert(std::string(entry.key)).second) << "listed once";
        EXPECT_EQ(configuration_.at(std::string(entry.key)), entry.value);
    }
    // There are 170 defaults, and "custom" makes 171 entries in the store. Adding or removing a
    // default means changing both numbers.
    EXPECT_EQ(keys.size(), 170u);
    EXPECT_EQ(configuration_.size(), 171u);
    EXPECT_EQ(configuration_.at("custom"), "kept");

    // The loop above compares the store with the table of defaults itself and would not notice a
    // wrong value in that table. These samples spell out the expected text.
    const std::map<std::string, std::string> samples = {
        {"keyTAB", "$nop"},
        {"screen_width", "1024"},
        {"screen_height", "768"},
        {"rotate_freq", "1.0"},
        {"hidden_fcolor", "0xFFFFFFFF"},
        {"indicator_ftype", "arial"},
        {"indicator_afont", "12"},
        {"blick_effects", "engine_BlickA;engine_BlickB"},
        {"autohint_time_medium", "40000"},
        {"hint_delay_nightmare", "120000"},
        {"walk_hint_effect_NE", "walk_hint_effect_NE"},
        {"static_anim", ""},
        {"object_toinventory_move_type", "move_arc"},
        {"walk_effect_right", "engine-escape-right"},
        {"penalty_size_impossible", "10"},
    };
    for (const auto& [key, value] : samples)
        EXPECT_EQ(configuration_.at(key), value) << key;
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores. The text is a std::string because one case has a zero byte
// inside it, where a plain C string would end.
struct FileCase {
    const char* name;
    std::string text;
    // Keys and the value each holds afterwards.
    std::map<std::string, std::string> expected;
    // Keys that must not be in the store.
    std::set<std::string> absent;
};

class TextConfigurationFile : public TextConfiguration, public ::testing::WithParamInterface<FileCase> {};

TEST_P(TextConfigurationFile, AssignmentsOverrideKnownKeys)
{
    const FileCase& c = GetParam();
    // True is expected in each case, also where reading stops early: the result does not tell
    // whether the whole text was used.
    EXPECT_TRUE(load(c.text));
    for (const auto& [key, value] : c.expected)
        EXPECT_EQ(configuration_.at(key), value) << key;
    for (const std::string& key : c.absent)
        EXPECT_EQ(configuration_.count(key), 0u) << key;
}

// Cases in which reading stops put a good assignment after the offending line and expect the
// default to remain: after a tab in a comment, "screen_width = 800" has no effect and the width
// stays 1024. Where reading goes on, as after an unknown key, the same line gives 800. The control
// character case splits its literal after \x01 because a hex escape takes in all the hex digits
// that follow, and the 0 would become part of it.
const FileCase FILE_CASES[] = {
    {"Assignment", "screen_width = 800\n", {{"screen_width", "800"}}, {}},
    {"BlanksBeforeTheLineEndBelongToTheValue", "screen_width = 800   \n", {{"screen_width", "800   "}}, {}},
    {"NoBlanksNeeded", "\tscreen_width=800\n", {{"screen_width", "800"}}, {}},
    {"UnknownKeyAddsNothing", "brand_new = 5\nscreen_width = 800\n", {{"screen_width", "800"}}, {"brand_new"}},
    {"SectionsDoNotQualifyKeys", "[video]\nscreen_height = 600\n", {{"screen_height", "600"}},
     {"video.screen_height", "video"}},
    {"CommentsAndEmptyLines", "# screen\n; also\n\n   \nscreen_width = 800\n", {{"screen_width", "800"}}, {}},
    {"TabInACommentStopsTheReading", "# a\tb\nscreen_width = 800\n", {{"screen_width", "1024"}}, {}},
    {"ListOfCommandsStaysWhole", "keyF1 = $game_save, $quit\n", {{"keyF1", "$game_save, $quit"}}, {}},
    {"KeyWithoutEqualsIsEmptiedAndEndsTheReading", "keyF1 $game_save\nscreen_width = 800\n",
     {{"keyF1", ""}, {"screen_width", "1024"}}, {}},
    {"LastLineWithoutLineEnd", "screen_width = 800\nautosave = false", {{"screen_width", "800"}, {"autosave", "false"}},
     {}},
    {"OneLineBlockComment", "/* size */\nscreen_width = 800\n", {{"screen_width", "800"}}, {}},
    {"BlockCommentOverLines", "  /* a\nscreen_width = 1\n*/  \nscreen_width = 800\n", {{"screen_width", "800"}}, {}},
    {"TextAfterABlockCommentStopsTheReading", "/* a */ x\nscreen_width = 800\n", {{"screen_width", "1024"}}, {}},
    {"SecondAssignmentWins", "screen_width = 800\nscreen_width = 640\n", {{"screen_width", "640"}}, {}},
    {"WindowsLineEnds", "screen_width = 800\r\nscreen_height = 600\r\n",
     {{"screen_width", "800"}, {"screen_height", "600"}}, {}},
    {"OldMacLineEnds", "screen_width = 800\rscreen_height = 600\r", {{"screen_width", "800"}, {"screen_height", "600"}},
     {}},
    {"ZeroByteEndsTheText", std::string("screen_width = 800\n") + '\0' + "screen_height = 600\n",
     {{"screen_width", "800"}, {"screen_height", "768"}}, {}},
    {"ControlCharacterKeepsThePartBeforeIt", "screen_width = 80\x01" "0\nscreen_height = 600\n",
     {{"screen_width", "80"}, {"screen_height", "768"}}, {}},
    {"HighByteKeepsThePartBeforeIt", "default_ftype = t\xE9st\nscreen_height = 600\n",
     {{"default_ftype", "t"}, {"screen_height", "768"}}, {}},
    {"QuotesStayInTheValue", "first_scene = \"hall\"\n", {{"first_scene", "\"hall\""}}, {}},
    {"EmptyValue", "walk_anim =\n", {{"walk_anim", ""}}, {}},
    {"KeysTakeSlashColonAndDot", "_a/b:c.d = 1\nscreen_width = 800\n", {{"screen_width", "800"}}, {"_a/b:c.d"}},
    {"KeyMustStartWithALetter", "1key = 2\nscreen_width = 800\n", {{"screen_width", "1024"}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextConfigurationFile, ::testing::ValuesIn(FILE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextConfiguration, FileChangesKeysTheStoreAlreadyHas)
{
    // "custom" has no default, yet the file may change it because it is in the store before the
    // load. A key that is in neither place is dropped, as the UnknownKeyAddsNothing case shows.
    configuration_["custom"] = "old";
    EXPECT_TRUE(load("custom = new\nscreen_width = 800\n"));
    EXPECT_EQ(configuration_.at("custom"), "new");
    // The fallback of 0 differs from 800, so a value that was not found would show.
    EXPECT_EQ(getConfigInt("screen_width", 0), 800);
}

} // namespace
} // namespace vantor
