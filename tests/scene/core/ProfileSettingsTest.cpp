#include "scene/core/ProfileSettings.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "scene/base/Configuration.h"
#include "scene/base/LowPerformance.h"
#include "scene/core/Difficulty.h"
#include "scene/core/ProfileFolder.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/LogicManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/sound/SoundManager.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

using test::ElementAttributes;
using test::readElements;

constexpr const char* RESTORE_LINE = "ProfileSettings:: restore settings file ";

// The values a ProfileSettings holds, in one comparable record.
struct Values {
    int music;
    int effects;
    int windowed;
    int systemCursor;
    int lowPerformance;
    int difficulty;
    int firstStart;

    bool operator==(const Values&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Values& v)
{
    return out << "{music " << v.music << ", effects " << v.effects << ", windowed " << v.windowed << ", system "
               << v.systemCursor << ", low " << v.lowPerformance << ", difficulty " << v.difficulty << ", first "
               << v.firstStart << "}";
}

Values valuesOf(const ProfileSettings& s)
{
    return {s.audio_.music,         s.audio_.effects,        s.video_.windowed, s.video_.systemCursor,
            s.video_.lowPerformance, s.advanced_.difficulty, s.advanced_.firstStart};
}

constexpr Values DEFAULTS{128, 128, 0, 0, 0, 1, 1};

std::string file(const std::string& game)
{
    return "<?xml version=\"1.0\"?>\n<gamedata>" + game + "</gamedata>\n";
}

std::string profile(const std::string& name, const std::string& body)
{
    return "<profile name=\"" + name + "\">" + body + "</profile>";
}

std::string game(const std::string& recorded, const std::string& profiles)
{
    return "<Quillmoor version=\"1.0\" profile=\"" + recorded + "\">" + profiles + "</Quillmoor>";
}

const std::string FULL_BODY = "<audio music=\"64\" effects=\"32\"/>"
                              "<video mode=\"windowed\" cursor=\"system\" low=\"on\"/>"
                              "<advanced difficulty=\"hard\" firstStart=\"false\"/>";
constexpr Values FULL_VALUES{64, 32, 1, 1, 1, 2, 0};

class SettingsFile : public test::ProfileFolder {
protected:
    void SetUp() override
    {
        ProfileFolder::SetUp();
        ProfileManager::instance();
        std::filesystem::remove(configPath());
        std::filesystem::remove(goodCopyPath());
        log_.takeTexts();
    }

    std::string goodCopyPath() const { return configPath() + ".good"; }

    // The file holds these elements with exactly these attributes (and maybe others).
    void expectElements(const ElementAttributes& expected)
    {
        const ElementAttributes elements = readElements(configPath());
        for (const auto& [path, attributes] : expected) {
            SCOPED_TRACE(path);
            const auto found = elements.find(path);
            ASSERT_NE(found, elements.end()) << config();
            EXPECT_EQ(found->second, attributes) << config();
        }
    }

    int restores()
    {
        int count = 0;
        for (const std::string& text : log_.takeTexts())
            count += text == RESTORE_LINE ? 1 : 0;
        return count;
    }

    test::LogCapture log_;
};

TEST_F(SettingsFile, NoFileGivesTheDefaultProfileFile)
{
    const ProfileSettings settings("");
    EXPECT_EQ(settings.name_, "default");
    EXPECT_EQ(valuesOf(settings), DEFAULTS);
    const ElementAttributes expected = {
        {"/gamedata", {}},
        {"/gamedata/Quillmoor", {{"version", "1.0"}, {"profile", "default"}}},
        {"/gamedata/Quillmoor/profile:default", {{"name", "default"}}},
        {"/gamedata/Quillmoor/profile:default/audio", {{"music", "128"}, {"effects", "128"}}},
        {"/gamedata/Quillmoor/profile:default/video", {{"mode", "full"}, {"cursor", "fancy"}, {"low", "off"}}},
        {"/gamedata/Quillmoor/profile:default/advanced", {{"difficulty", "medium"}, {"firstStart", "true"}}},
    };
    EXPECT_EQ(readElements(configPath()), expected);
    EXPECT_EQ(restores(), 1);
}

// What a damaged or incomplete file becomes after one reading, and what is read from it.
struct RepairCase {
    const char* name;
    std::optional<std::string> content; // nothing: no file
    Values read;
    // Elements whose attributes are checked after the repair.
    ElementAttributes expected;
    // The repair leaves a file that passes the check, so the next reading repairs nothing.
    bool soundAfterwards;
    // Words of the one warning of a damaged file, which is then kept beside the repaired
    // one; null when nothing the file held was damaged (no file, a new profile, a word
    // that the repair leaves as it is).
    const char* damage = nullptr;
};

class SettingsRepair : public SettingsFile, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(SettingsRepair, OneReadingRepairsTheFile)
{
    const RepairCase& c = GetParam();
    if (c.content)
        writeConfig(*c.content);
    ProfileSettings settings("Ann");
    EXPECT_EQ(valuesOf(settings), c.read);
    const std::vector<std::string> texts = log_.takeTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), RESTORE_LINE), 1);
    const auto warnings = std::count_if(texts.begin(), texts.end(), [](const std::string& text) {
        return text.starts_with("WARNING: settings file \"");
    });
    const std::string damagedCopy = configPath() + ".damaged";
    if (c.damage != nullptr) {
        EXPECT_EQ(warnings, 1);
        const auto warning = std::find_if(texts.begin(), texts.end(),
                                          [](const std::string& text) { return text.starts_with("WARNING: "); });
        ASSERT_NE(warning, texts.end());
        EXPECT_THAT(*warning, ::testing::HasSubstr(configPath()));
        EXPECT_THAT(*warning, ::testing::HasSubstr(c.damage));
        EXPECT_THAT(*warning, ::testing::HasSubstr(damagedCopy));
        ASSERT_TRUE(std::filesystem::exists(damagedCopy));
        EXPECT_EQ(test::readWholeFile(damagedCopy), *c.content);
    } else {
        EXPECT_EQ(warnings, 0);
        EXPECT_FALSE(std::filesystem::exists(damagedCopy));
    }

    expectElements(c.expected);

    ProfileSettings again("Ann");
    EXPECT_EQ(valuesOf(again), c.read);
    EXPECT_EQ(restores(), c.soundAfterwards ? 0 : 1) << config();
}

const std::map<std::string, std::string> ANN_AUDIO = {{"music", "128"}, {"effects", "128"}};
const std::map<std::string, std::string> ANN_VIDEO = {{"mode", "full"}, {"cursor", "fancy"}, {"low", "off"}};
const std::map<std::string, std::string> ANN_ADVANCED = {{"difficulty", "medium"}, {"firstStart", "true"}};

constexpr const char* NOT_READABLE = "was damaged: it was no readable settings document";
constexpr const char* BROKEN_LAYOUT = "was damaged: its layout was broken and was repaired";

const RepairCase REPAIR_CASES[] = {
    {"Missing", std::nullopt, DEFAULTS,
     {{"/gamedata/Quillmoor", {{"version", "1.0"}, {"profile", "Ann"}}},
      {"/gamedata/Quillmoor/profile:Ann/audio", ANN_AUDIO},
      {"/gamedata/Quillmoor/profile:Ann/video", ANN_VIDEO},
      {"/gamedata/Quillmoor/profile:Ann/advanced", ANN_ADVANCED}},
     true},
    {"Empty", "", DEFAULTS, {{"/gamedata/Quillmoor/profile:Ann/video", ANN_VIDEO}}, true, NOT_READABLE},
    {"Broken", "<gamedata><Quillmoor version=", DEFAULTS,
     {{"/gamedata/Quillmoor/profile:Ann/advanced", ANN_ADVANCED}}, true, NOT_READABLE},
    // The check and the repair work under any root, but only "gamedata" is read: the
    // settings keep their defaults.
    {"WrongRoot", "<?xml version=\"1.0\"?>\n<settings/>\n", DEFAULTS,
     {{"/settings/Quillmoor", {{"version", "1.0"}, {"profile", "default"}}},
      {"/settings/Quillmoor/profile:Ann/video", ANN_VIDEO}},
     true, BROKEN_LAYOUT},
    {"ExtraAttributesGoValuesStay",
     file("<Quillmoor version=\"1.0\" profile=\"Ann\" colour=\"red\">" +
          profile("Ann\" age=\"9", "<audio music=\"64\" effects=\"32\" bass=\"1\"/>"
                                   "<video mode=\"windowed\" cursor=\"system\" low=\"on\"/>"
                                   "<advanced difficulty=\"hard\" firstStart=\"false\"/>") +
          "</Quillmoor>"),
     FULL_VALUES,
     {{"/gamedata/Quillmoor", {{"version", "1.0"}, {"profile", "Ann"}}},
      {"/gamedata/Quillmoor/profile:Ann", {{"name", "Ann"}}},
      {"/gamedata/Quillmoor/profile:Ann/audio", {{"music", "64"}, {"effects", "32"}}}},
     true, BROKEN_LAYOUT},
    // A profile with only some of its parts: the parts appended by the repair carry the
    // settings' values, so the reading gives those rather than what empty attributes mean.
    {"PartialProfileGetsTheMissingParts", file(game("Ann", profile("Ann", "<audio music=\"40\"/>"))),
     {40, 128, 0, 0, 0, 1, 1},
     {{"/gamedata/Quillmoor/profile:Ann/audio", {{"music", "40"}, {"effects", "128"}}},
      {"/gamedata/Quillmoor/profile:Ann/video", ANN_VIDEO},
      {"/gamedata/Quillmoor/profile:Ann/advanced", ANN_ADVANCED}},
     true, BROKEN_LAYOUT},
    {"PartialProfileKeepsWhatItHas",
     file(game("Ann", profile("Ann", "<video mode=\"windowed\"/><junk/><advanced difficulty=\"easy\"/>"))),
     {128, 128, 1, 0, 0, 0, 1},
     {{"/gamedata/Quillmoor/profile:Ann/audio", ANN_AUDIO},
      {"/gamedata/Quillmoor/profile:Ann/video", {{"mode", "windowed"}, {"cursor", "fancy"}, {"low", "off"}}},
      {"/gamedata/Quillmoor/profile:Ann/advanced", {{"difficulty", "easy"}, {"firstStart", "true"}}}},
     true, BROKEN_LAYOUT},
    {"MissingProfileIsAdded", file(game("Bob", profile("Bob", FULL_BODY))), DEFAULTS,
     {{"/gamedata/Quillmoor/profile:Bob/audio", {{"music", "64"}, {"effects", "32"}}},
      {"/gamedata/Quillmoor/profile:Ann/audio", ANN_AUDIO}},
     true},
    {"GameElementWithoutItsAttributes", file("<Quillmoor>" + profile("Ann", FULL_BODY) + "</Quillmoor>"),
     FULL_VALUES, {{"/gamedata/Quillmoor", {{"version", "1.0"}, {"profile", "Ann"}}}}, true, BROKEN_LAYOUT},
    {"ElementsThatAreNoProfilesGo",
     file(game("Ann", "<note/>" + profile("", FULL_BODY) + profile("Ann", FULL_BODY))), FULL_VALUES,
     {{"/gamedata/Quillmoor/profile:Ann", {{"name", "Ann"}}}}, true, BROKEN_LAYOUT},
    // An upper-case word stays as it is: the check fails on every reading.
    {"UnknownWordStays",
     file(game("Ann", profile("Ann", "<audio music=\"64\" effects=\"32\"/>"
                                     "<video mode=\"FULL\" cursor=\"fancy\" low=\"off\"/>"
                                     "<advanced difficulty=\"medium\" firstStart=\"true\"/>"))),
     {64, 32, 0, 0, 0, 1, 1},
     {{"/gamedata/Quillmoor/profile:Ann/video", {{"mode", "FULL"}, {"cursor", "fancy"}, {"low", "off"}}}},
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRepair, ::testing::ValuesIn(REPAIR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged file starts again from the last good copy kept beside it; without a sound copy
// the players whose saves lie in the data folder are given back, each with a game to go on
// with. A missing file beside a good copy or saves was lost and comes back the same way; only
// a folder without either is a first start, whose file is made afresh.
struct RecoveryCase {
    const char* name;
    std::optional<std::string> content; // nothing: no file
    std::optional<std::string> copy;    // nothing: no good copy
    std::vector<std::string> saves;     // players with a save in the data folder
    Values read;                        // Ann's values
    // Elements whose attributes are checked afterwards, and elements that must be absent.
    ElementAttributes expected;
    std::vector<std::string> absent;
    const char* damage; // words of the warning; null for none
};

void PrintTo(const RecoveryCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsRecovery : public SettingsFile, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(SettingsRecovery, DamagedFileStartsAgainFromWhatIsLeft)
{
    const RecoveryCase& c = GetParam();
    std::filesystem::create_directories(dataFolder());
    if (c.content)
        writeConfig(*c.content);
    if (c.copy)
        test::writeWholeFile(goodCopyPath(), *c.copy);
    std::map<std::string, std::string> games;
    for (const std::string& player : c.saves) {
        games[player] = "the game of " + player;
        test::writeWholeFile(savePath(player), games[player]);
    }
    log_.takeTexts();

    EXPECT_EQ(valuesOf(ProfileSettings("Ann")), c.read);

    const std::vector<std::string> texts = log_.takeTexts();
    const std::vector<std::string> warnings = [&texts] {
        std::vector<std::string> found;
        std::copy_if(texts.begin(), texts.end(), std::back_inserter(found),
                     [](const std::string& text) { return text.starts_with("WARNING: settings file"); });
        return found;
    }();
    if (c.damage != nullptr) {
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(texts);
        EXPECT_THAT(warnings[0], ::testing::HasSubstr(c.damage));
        if (c.content) {
            EXPECT_EQ(test::readWholeFile(configPath() + ".damaged"), *c.content);
        } else {
            EXPECT_FALSE(std::filesystem::exists(configPath() + ".damaged"));
        }
    } else {
        EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    }
    expectElements(c.expected);
    const ElementAttributes elements = readElements(configPath());
    for (const std::string& path : c.absent)
        EXPECT_EQ(elements.count(path), 0u) << path << "\n" << config();
    // The saves are only listed, never touched.
    for (const auto& [player, game] : games)
        EXPECT_EQ(test::readWholeFile(savePath(player)), game) << player;
    // What was read is sound: the next reading repairs nothing and becomes the good copy.
    log_.takeTexts();
    EXPECT_EQ(valuesOf(ProfileSettings("Ann")), c.read);
    EXPECT_EQ(restores(), 0) << config();
    EXPECT_EQ(test::readWholeFile(goodCopyPath()), config());
}

const std::string ANN_AND_BOB = file(game("Bob", profile("Ann", FULL_BODY) + profile("Bob", FULL_BODY)));
const std::string NOT_XML = "\x89\x13garbage<<";
// Well-formed, but deeper than the parser goes.
const std::string DEEPLY_NESTED = [] {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    for (int i = 0; i < 100000; ++i)
        text += "</a>";
    return text;
}();
const std::map<std::string, std::string> FRESH_AUDIO = {{"music", "128"}, {"effects", "128"}};
const std::map<std::string, std::string> FULL_AUDIO = {{"music", "64"}, {"effects", "32"}};
const std::map<std::string, std::string> TO_CONTINUE = {{"difficulty", "medium"}, {"firstStart", "false"}};
const std::map<std::string, std::string> NOT_STARTED = {{"difficulty", "medium"}, {"firstStart", "true"}};
constexpr Values SAVED_DEFAULTS{128, 128, 0, 0, 0, 1, 0};

const RecoveryCase RECOVERY_CASES[] = {
    {"UnreadableFileFromItsCopy", NOT_XML, ANN_AND_BOB, {}, FULL_VALUES,
     {{"/gamedata/Quillmoor", {{"version", "1.0"}, {"profile", "Ann"}}},
      {"/gamedata/Quillmoor/profile:Bob/audio", FULL_AUDIO}},
     {},
     "it was no readable settings document (11 bytes) and was replaced by its last good copy"},
    {"DeeplyNestedFileFromItsCopy", DEEPLY_NESTED, ANN_AND_BOB, {}, FULL_VALUES,
     {{"/gamedata/Quillmoor/profile:Bob/audio", FULL_AUDIO}}, {},
     "it was no readable settings document (700000 bytes) and was replaced by its last good copy"},
    {"BrokenLayoutFromItsCopy",
     file(game("Ann", profile("Ann", "<audio music=\"1\" effects=\"1\" bass=\"1\"/>"))), ANN_AND_BOB, {},
     FULL_VALUES, {{"/gamedata/Quillmoor/profile:Bob/audio", FULL_AUDIO}}, {},
     "its layout was broken and was replaced by its last good copy"},
    {"CopyWithoutTheProfileAsked", "", file(game("Bob", profile("Bob", FULL_BODY))), {}, DEFAULTS,
     {{"/gamedata/Quillmoor/profile:Ann/audio", FRESH_AUDIO}, {"/gamedata/Quillmoor/profile:Bob/audio", FULL_AUDIO}},
     {},
     "replaced by its last good copy"},
    // A copy that is damaged too is no help: fresh settings.
    {"CopyDamagedToo", NOT_XML, "<gamedata><Quill", {}, DEFAULTS,
     {{"/gamedata/Quillmoor/profile:Ann/advanced", NOT_STARTED}},
     {"/gamedata/Quillmoor/profile:Bob"},
     "was replaced by fresh settings"},
    {"NoCopyGivesBackThePlayersWithASave", NOT_XML, std::nullopt, {"Ann", "Bob"}, SAVED_DEFAULTS,
     {{"/gamedata/Quillmoor/profile:Ann/audio", FRESH_AUDIO},
      {"/gamedata/Quillmoor/profile:Ann/advanced", TO_CONTINUE},
      {"/gamedata/Quillmoor/profile:Bob/advanced", TO_CONTINUE}},
     {},
     "was replaced by fresh settings; the players with a save were given back:"},
    // The repair keeps what the file held, and gives back the player it lost.
    {"BrokenLayoutGivesBackTheLostPlayers",
     file(game("Ann", profile("Ann\" age=\"9", FULL_BODY))), std::nullopt, {"Ann", "Bob"}, FULL_VALUES,
     {{"/gamedata/Quillmoor/profile:Ann/audio", FULL_AUDIO},
      {"/gamedata/Quillmoor/profile:Bob/advanced", TO_CONTINUE}},
     {},
     "repaired, keeping the values it held; the players with a save were given back: \"Bob\""},
    // The copy keeps who has not started; a saved player it does not know comes back.
    {"CopyAndAPlayerItDoesNotKnow", NOT_XML, file(game("Ann", profile("Ann", FULL_BODY))), {"Ann", "Cleo"},
     FULL_VALUES, {{"/gamedata/Quillmoor/profile:Cleo/advanced", TO_CONTINUE}}, {},
     "replaced by its last good copy \""},
    // A file that is not there beside its copy was lost: the copy brings it back.
    {"MissingFileFromItsCopy", std::nullopt, ANN_AND_BOB, {"Ann"}, FULL_VALUES,
     {{"/gamedata/Quillmoor/profile:Bob/audio", FULL_AUDIO}}, {},
     "was missing and was replaced by its last good copy"},
    // Without a copy, the saves tell of the players it held.
    {"MissingFileWithoutACopyGivesBackThePlayersWithASave", std::nullopt, std::nullopt, {"Ann", "Bob"},
     SAVED_DEFAULTS,
     {{"/gamedata/Quillmoor/profile:Ann/advanced", TO_CONTINUE},
      {"/gamedata/Quillmoor/profile:Bob/advanced", TO_CONTINUE}},
     {},
     "was missing and was replaced by fresh settings; the players with a save were given back:"},
    // Neither copy nor save: a first start, made afresh without a word.
    {"MissingFileWithoutCopyOrSaveIsAFirstStart", std::nullopt, std::nullopt, {}, DEFAULTS,
     {{"/gamedata/Quillmoor/profile:Ann/advanced", NOT_STARTED}},
     {"/gamedata/Quillmoor/profile:Bob"},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRecovery, ::testing::ValuesIn(RECOVERY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The good copy is the file as last written whole: it follows every write, and a write that
// failed leaves it as it was.
TEST_F(SettingsFile, GoodCopyFollowsTheFileWhenItIsWritten)
{
    writeConfig(file(game("Ann", profile("Ann", FULL_BODY) + profile("Bob", FULL_BODY))));
    ProfileSettings ann("Ann");
    EXPECT_EQ(test::readWholeFile(goodCopyPath()), config()) << "a sound file read";

    ProfileSettings("Bob");
    EXPECT_EQ(test::readWholeFile(goodCopyPath()), config()) << "the profile read last recorded";
    EXPECT_TRUE(ann.removeProfile("Bob"));
    EXPECT_EQ(test::readWholeFile(goodCopyPath()), config()) << "a profile removed";

    const std::string lastGood = config();
    std::filesystem::create_directory(configPath() + ".tmp");
    ProfileSettings("Cleo");
    EXPECT_EQ(config(), lastGood);
    EXPECT_EQ(test::readWholeFile(goodCopyPath()), lastGood) << "a write that failed";
    std::filesystem::remove(configPath() + ".tmp");

    // A file that is not sound even after its repair (under another root) never becomes it.
    std::filesystem::remove(goodCopyPath());
    writeConfig("<?xml version=\"1.0\"?>\n<settings/>\n");
    ProfileSettings("Ann");
    EXPECT_FALSE(std::filesystem::exists(goodCopyPath()));
}

// The file is written whole through a temporary file renamed over it, so a program killed
// while writing never leaves it cut short; a reading that changes nothing writes nothing.
TEST_F(SettingsFile, FileIsReplacedWholeAndOnlyWhenItsTextChanges)
{
    const auto identity = [this] {
        struct stat info {};
        EXPECT_EQ(::stat(configPath().c_str(), &info), 0);
        return std::pair(info.st_ino, info.st_mtim.tv_nsec + info.st_mtim.tv_sec * 1000000000LL);
    };
    writeConfig(file(game("Ann", profile("Ann", FULL_BODY) + profile("Bob", FULL_BODY))));
    ProfileSettings ann("Ann");

    struct Step {
        const char* what;
        std::function<void()> run;
        bool changes;
    };
    const Step steps[] = {
        {"reading the profile recorded already", [] { ProfileSettings("Ann"); }, false},
        {"removing a profile that is not there", [&ann] { ann.removeProfile("Cleo"); }, false},
        {"reading another profile records it", [] { ProfileSettings("Bob"); }, true},
        {"removing a profile", [&ann] { ann.removeProfile("Bob"); }, true},
    };
    auto previous = identity();
    std::string previousText = config();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        const auto now = identity();
        // A change is a new file renamed over the old one, never the old one rewritten.
        EXPECT_EQ(now.first != previous.first, step.changes);
        if (!step.changes) {
            EXPECT_EQ(now.second, previous.second) << "not written at all";
        }
        EXPECT_EQ(config() != previousText, step.changes);
        EXPECT_FALSE(std::filesystem::exists(configPath() + ".tmp"));
        previous = now;
        previousText = config();
    }
}

// A folder where a temporary file would go: the write fails as in a read-only folder, and
// the folder, which is none of the write's own, stays where it is.
TEST_F(SettingsFile, SettingsThatCannotBeWrittenAreLoggedAndTheFileIsKept)
{
    const struct {
        const char* blocked; // the written file whose temporary name is taken
        const char* logged;  // how the error line begins
        bool fileWritten;
    } cases[] = {
        {"", "ERROR: settings file \"", false},
        {".good", "ERROR: good copy \"", true},
    };
    const std::string content = file(game("Ann", profile("Ann", FULL_BODY)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        writeConfig(content);
        std::filesystem::remove(goodCopyPath());
        const std::string blocked = configPath() + c.blocked;
        std::filesystem::create_directory(blocked + ".tmp");
        log_.takeTexts();
        ProfileSettings("Bob");
        EXPECT_EQ(config() != content, c.fileWritten);
        EXPECT_FALSE(std::filesystem::exists(goodCopyPath()));
        const std::vector<std::string> texts = log_.takeTexts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
            return text.starts_with(c.logged + blocked + "\"");
        })) << ::testing::PrintToString(texts);
        EXPECT_TRUE(std::filesystem::is_directory(blocked + ".tmp"));
        std::filesystem::remove(blocked + ".tmp");
    }
}

TEST_F(SettingsFile, DuplicateProfileLosesItsSecondElement)
{
    writeConfig(file(game("Ann", profile("Ann", FULL_BODY) +
                                     profile("Ann", "<audio music=\"1\" effects=\"1\"/>"))));
    const ProfileSettings settings("Ann");
    EXPECT_EQ(valuesOf(settings), FULL_VALUES);
    EXPECT_EQ(restores(), 1);
    const std::string text = config();
    EXPECT_EQ(text.find("<profile", text.find("<profile") + 1), std::string::npos) << text;
}

TEST_F(SettingsFile, GameElementOfAnotherVersionIsNeverTouched)
{
    const std::string other = "<Quillmoor version=\"2.0\" profile=\"Zed\">" + profile("Zed", "<odd/>") +
                              "</Quillmoor>";
    writeConfig(file(game("Ann", profile("Ann", FULL_BODY)) + other));
    ProfileSettings settings("Ann");
    EXPECT_EQ(valuesOf(settings), FULL_VALUES);
    EXPECT_TRUE(settings.save(""));
    const ElementAttributes elements = readElements(configPath());
    // Both game elements share a path; the old one's profile is still there untouched.
    EXPECT_EQ(elements.at("/gamedata/Quillmoor/profile:Zed"), (std::map<std::string, std::string>{{"name", "Zed"}}));
    EXPECT_EQ(elements.count("/gamedata/Quillmoor/profile:Zed/odd"), 1u);
    EXPECT_NE(config().find("version=\"2.0\" profile=\"Zed\""), std::string::npos) << config();
}

TEST_F(SettingsFile, VolumesAreClampedWhileTheFileKeepsItsText)
{
    const struct {
        const char* text;
        int read;
    } cases[] = {{"300", 128}, {"-5", 0}, {"loud", 0}, {"64.9", 64}, {"1e30", 128}, {"nan", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string audio = std::string("<audio music=\"") + c.text + "\" effects=\"128\"/>";
        writeConfig(file(game("Ann", profile("Ann", audio + "<video mode=\"full\" cursor=\"fancy\" low=\"off\"/>"
                                                            "<advanced difficulty=\"medium\" firstStart=\"true\"/>"))));
        const ProfileSettings settings("Ann");
        EXPECT_EQ(settings.audio_.music, c.read);
        // Only the words are checked, not the numbers: the text stays, even an empty one.
        EXPECT_EQ(readElements(configPath()).at("/gamedata/Quillmoor/profile:Ann/audio").at("music"), c.text);
    }
}

TEST_F(SettingsFile, WordsReadByTheirRules)
{
    const struct {
        const char* mode;
        const char* cursor;
        const char* low;
        const char* difficulty;
        const char* firstStart;
        Values read;
    } cases[] = {
        {"windowed", "fancy", "off", "easy", "true", {128, 128, 1, 0, 0, 0, 1}},
        {"full", "system", "on", "impossible", "false", {128, 128, 0, 1, 1, 4, 0}},
        {"Windowed", "Fancy", "OFF", "Hard", "TRUE", {128, 128, 0, 1, 1, 1, 0}},
        {"full", "fancy", "off", "nightmare", "yes", {128, 128, 0, 0, 0, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        writeConfig(file(game("Ann", profile("Ann", std::string("<audio music=\"128\" effects=\"128\"/><video mode=\"") +
                                                         c.mode + "\" cursor=\"" + c.cursor + "\" low=\"" + c.low +
                                                         "\"/><advanced difficulty=\"" + c.difficulty +
                                                         "\" firstStart=\"" + c.firstStart + "\"/>"))));
        EXPECT_EQ(valuesOf(ProfileSettings("Ann")), c.read);
    }
}

TEST_F(SettingsFile, DefaultNameFollowsTheProfileRecordedLast)
{
    writeConfig(file(game("Ann", profile("default", "") + profile("Ann", FULL_BODY))));
    const ProfileSettings ann("");
    EXPECT_EQ(ann.name_, "Ann");
    EXPECT_EQ(valuesOf(ann), FULL_VALUES);

    // A recorded profile without an element falls back to "default".
    writeConfig(file(game("Cleo", profile("default", "<audio music=\"10\" effects=\"20\"/>"
                                                     "<video mode=\"full\" cursor=\"fancy\" low=\"off\"/>"
                                                     "<advanced difficulty=\"medium\" firstStart=\"true\"/>"))));
    const ProfileSettings fallback("default");
    EXPECT_EQ(fallback.name_, "default");
    EXPECT_EQ(valuesOf(fallback), (Values{10, 20, 0, 0, 0, 1, 1}));
}

TEST_F(SettingsFile, ReadingANamedProfileRecordsIt)
{
    writeConfig(file(game("default", profile("default", FULL_BODY) + profile("Ann", FULL_BODY))));
    ProfileSettings("Ann");
    EXPECT_EQ(readElements(configPath()).at("/gamedata/Quillmoor").at("profile"), "Ann");
    EXPECT_EQ(ProfileSettings("").name_, "Ann");
}

class SettingsSave : public SettingsFile {
protected:
    void SetUp() override
    {
        SettingsFile::SetUp();
        writeConfig(file(game("Ann", profile("Ann", "<audio music=\"77\" effects=\"66\"/>"
                                                    "<video mode=\"windowed\" cursor=\"fancy\" low=\"off\"/>"
                                                    "<advanced difficulty=\"easy\" firstStart=\"true\"/>") +
                                         profile("Bob", "<audio music=\"64\" effects=\"32\"/>"
                                                        "<video mode=\"windowed\" cursor=\"system\" low=\"on\"/>"
                                                        "<advanced difficulty=\"hard\" firstStart=\"false\"/>"))));
        // The renderer that runs before a window opens counts as full screen.
        ASSERT_TRUE(getRenderer().isFullScreen());
    }
    void TearDown() override
    {
        SoundManager::instance().volumes_ = {128, 128, 128, 128};
        Cursor::systemCursor_ = false;
        setLowPerformance(false);
        SettingsFile::TearDown();
    }
};

TEST_F(SettingsSave, KeyWritesOnlyThatAttributeFromTheRunningGame)
{
    // The renderer is in full screen: "mode" becomes "full"; nothing else changes, although
    // the running volumes differ from the file's.
    ProfileSettings settings("Ann");
    EXPECT_TRUE(settings.save("mode"));
    const ElementAttributes elements = readElements(configPath());
    EXPECT_EQ(elements.at("/gamedata/Quillmoor/profile:Ann/video"),
              (std::map<std::string, std::string>{{"mode", "full"}, {"cursor", "fancy"}, {"low", "off"}}));
    EXPECT_EQ(elements.at("/gamedata/Quillmoor/profile:Ann/audio"),
              (std::map<std::string, std::string>{{"music", "77"}, {"effects", "66"}}));
    EXPECT_EQ(elements.at("/gamedata/Quillmoor/profile:Bob/video").at("mode"), "windowed") << "Bob untouched";
    EXPECT_EQ(elements.at("/gamedata/Quillmoor/profile:Bob/audio").at("music"), "64");
}

TEST_F(SettingsSave, EmptyKeyWritesEveryAttributeFromTheRunningGame)
{
    ProfileSettings settings("Ann");
    SoundManager::instance().volumes_ = {128, 10, 128, 64};
    Cursor::systemCursor_ = true;
    setLowPerformance(true);
    setDifficulty("nightmare");
    LogicManager::instance().set("player.firstStart", "false");
    // The object's own values play no part.
    settings.audio_.music = 1;
    EXPECT_TRUE(settings.save(""));

    const ElementAttributes expected = {
        {"/gamedata/Quillmoor/profile:Ann/audio", {{"music", "64"}, {"effects", "10"}}},
        {"/gamedata/Quillmoor/profile:Ann/video", {{"mode", "full"}, {"cursor", "system"}, {"low", "on"}}},
        {"/gamedata/Quillmoor/profile:Ann/advanced", {{"difficulty", "nightmare"}, {"firstStart", "false"}}},
    };
    const ElementAttributes elements = readElements(configPath());
    for (const auto& [path, attributes] : expected)
        EXPECT_EQ(elements.at(path), attributes) << path;
    EXPECT_EQ(valuesOf(ProfileSettings("Ann")), (Values{64, 10, 0, 1, 1, 3, 0}));
}

TEST_F(SettingsFile, SaveNeedsAReadableGamedataFile)
{
    EXPECT_FALSE(ProfileSettings(1, 2, 0, 0, 0, 1, 1).save(""));
    EXPECT_FALSE(std::filesystem::exists(configPath()));

    const std::string broken = "<gamedata><Quillmoor";
    writeConfig(broken);
    EXPECT_FALSE(ProfileSettings(1, 2, 0, 0, 0, 1, 1).save(""));
    EXPECT_EQ(config(), broken);

    const std::string wrongRoot = "<?xml version=\"1.0\"?>\n<settings>" + game("default", profile("default", FULL_BODY)) +
                                  "</settings>\n";
    writeConfig(wrongRoot);
    EXPECT_FALSE(ProfileSettings(1, 2, 0, 0, 0, 1, 1).save(""));
    EXPECT_EQ(config(), wrongRoot);
}

TEST_F(SettingsFile, RemovingTakesOutOnlyThatProfile)
{
    writeConfig(file(game("Ann", profile("Ann", FULL_BODY) + profile("Bob", FULL_BODY))));
    ProfileSettings settings("Ann");
    const std::string afterReading = config();

    EXPECT_FALSE(settings.removeProfile("Cleo"));
    EXPECT_EQ(config(), afterReading) << "an unknown name leaves the file alone";

    EXPECT_TRUE(settings.removeProfile("Bob"));
    const ElementAttributes elements = readElements(configPath());
    EXPECT_EQ(elements.count("/gamedata/Quillmoor/profile:Bob"), 0u);
    EXPECT_EQ(elements.count("/gamedata/Quillmoor/profile:Ann"), 1u);

    std::filesystem::remove(configPath());
    EXPECT_FALSE(settings.removeProfile("Ann"));
    EXPECT_FALSE(std::filesystem::exists(configPath()));
}

TEST(ExactAttributes, SameSetOfNamesOnly)
{
    const struct {
        const char* element;
        bool exact;
    } cases[] = {
        {"<a x=\"1\" y=\"2\"/>", true},  {"<a y=\"\" x=\"\"/>", true}, {"<a x=\"1\"/>", false},
        {"<a x=\"1\" y=\"2\" z=\"3\"/>", false}, {"<a/>", false},        {"<a x=\"1\" z=\"2\"/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        xmlDoc* doc = xmlReadMemory(c.element, static_cast<int>(std::strlen(c.element)), nullptr, nullptr, 0);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(hasExactAttributes(xmlDocGetRootElement(doc), {"x", "y"}), c.exact);
        xmlFreeDoc(doc);
    }
    EXPECT_FALSE(hasExactAttributes(nullptr, {}));
}

} // namespace
} // namespace vantor
