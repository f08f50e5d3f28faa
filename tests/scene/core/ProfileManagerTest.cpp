/*
 * Runs ProfileManager against real files: scanning saves into a list, creating, selecting and
 * deleting profiles, starting new games, and moving settings between the settings file and the
 * running game. Each test has its own data folder and game folder, but the managers and the logger
 * are shared by the whole process, so the profile list, current player, volumes and events can
 * carry over. For that reason most tests scan first, those that count events clear the bus, and
 * several put the volumes back to 128. The two tests that need a process without a current player
 * use a second name for the fixture, which makes them a suite of their own.
 */
#include "scene/core/ProfileManager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/LowPerformance.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/ProfileFolder.h"
#include "scene/core/ProfileSettings.h"
#include "scene/logic/Action.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/sound/SoundManager.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Differs from the "saved" that writeSave puts in by default, so a test can tell a copied level
// from an untouched save.
constexpr const char* START_CONTENT = "the start level";

class Profiles : public test::ProfileFolder {
protected:
    // The base goes first: it sets the per-user folder and makes game_ the working directory. The
    // data folder is created here because the base does not do so, and tests write saves into it
    // before the manager has run.
    void SetUp() override
    {
        ProfileFolder::SetUp();
        fs::create_directories(dataFolder());
        test::writeWholeFile(game_.file("start.dat"), START_CONTENT);
        // Whole seconds, so saves given the same age share their second.
        now_ = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now());
    }

    // One instance for the whole process, so its list and current profile outlive a single test.
    ProfileManager& manager() { return ProfileManager::instance(); }

    // A save written the given number of hours ago.
    void writeSave(const std::string& name, int hoursAgo, const std::string& content = "saved")
    {
        test::writeWholeFile(savePath(name), content);
        fs::last_write_time(savePath(name), now_ - std::chrono::hours(hoursAgo));
    }

    // A minute of tolerance either way allows for file times slightly off the clock. Saves from
    // writeSave are at least one hour old, so they never pass as new.
    static bool writtenJustNow(const std::string& path)
    {
        const auto age = fs::file_time_type::clock::now() - fs::last_write_time(path);
        return age < std::chrono::minutes(1) && age > -std::chrono::minutes(1);
    }

    // Lists exactly these saves (newest first) with no profile current.
    void scanWith(const Names& newestFirst)
    {
        // The position gives the age: for {"Bob", "Ann"}, Bob is one hour old and Ann two, so the
        // scan must list Bob first.
        for (std::size_t i = 0; i < newestFirst.size(); ++i)
            writeSave(newestFirst[i], static_cast<int>(i) + 1);
        manager().scanProfiles();
        // ASSERT returns only from this helper; the calling test is marked as failed but goes on.
        ASSERT_EQ(manager().getProfileNames(), newestFirst);
    }

    // Taken once per test, so that save ages are all counted from the same moment.
    fs::file_time_type now_;
};

TEST_F(Profiles, EmptyFolderGetsThePlayerFromTheStartLevel)
{
    manager().scanProfiles();
    EXPECT_EQ(manager().getProfileNames(), Names{"Player"});
    EXPECT_EQ(test::readWholeFile(savePath("Player")), START_CONTENT);
    EXPECT_TRUE(writtenJustNow(savePath("Player")));
    // The new player is listed but not selected.
    EXPECT_EQ(manager().getCurrentProfile(), "");
    // The scan also leaves a settings file with an element for "default". readElements adds the
    // name attribute to a profile's path, hence "profile:default".
    EXPECT_EQ(test::readElements(configPath()).count("/gamedata/Quillmoor/profile:default"), 1u) << config();
}

TEST_F(Profiles, NoSaveAndNoStartLevelListsNobody)
{
    // SetUp puts the start level there for each test; without it there is nothing to copy for the
    // first player.
    fs::remove(game_.file("start.dat"));
    manager().scanProfiles();
    EXPECT_TRUE(manager().getProfileNames().empty());
    EXPECT_FALSE(fs::exists(savePath("Player")));
}

TEST_F(Profiles, ScanListsSavesNewestFirstAndOnlyRealSaves)
{
    // Written in an order that differs from their age, so the expected order can come only from
    // the file times.
    writeSave("Ann", 24);
    writeSave("Bob", 1);
    writeSave("Cleo", 48);
    writeSave("Dora", 48); // the same second as Cleo: both are listed, by name
    test::writeWholeFile((dataFolder() / "notes.txt").string(), "x");
    // The extension must be lower case, and in the next name it is not the last part.
    test::writeWholeFile((dataFolder() / "Eve.SAV").string(), "x");
    test::writeWholeFile((dataFolder() / "Fay.sav.bak").string(), "x");
    // No saves of a profile: the trimmed name would not lead back to the file, the name is
    // not one the player could have given, or "sav" ends the name without an extension.
    for (const char* odd : {" Gus.sav", ".sav", "..sav", "Hal..sav", "Ivy$.sav", "Jo\x01.sav", "Lensav"})
        test::writeWholeFile((dataFolder() / odd).string(), "x");
    // A folder is not a save, even with a fitting name.
    fs::create_directories(dataFolder() / "Kim.sav");

    manager().scanProfiles();
    EXPECT_EQ(manager().getProfileNames(), (Names{"Bob", "Ann", "Cleo", "Dora"}));
    // The first player is made only when the scan finds no saves.
    EXPECT_FALSE(fs::exists(savePath("Player")));
}

// Spaces and dots are allowed inside a name but not at its ends. A name that starts or ends with a
// space would not survive trimming, and the rule for dots also rules out "." and "..".
TEST_F(Profiles, ProfileNamesAreCheckedOneWay)
{
    const struct {
        // A std::string, not a char pointer, so that the name with a zero byte in the middle keeps
        // its three characters.
        std::string name;
        bool valid;
    } cases[] = {
        {"Ann", true},
        {"Ann Lee", true},
        {"dr.who", true},
        {"a-b_c,d", true},
        {"9", true},
        {std::string(MAX_PROFILE_NAME_LENGTH, 'x'), true},
        {std::string(MAX_PROFILE_NAME_LENGTH + 1, 'x'), false},
        {"", false},
        {" Ann", false},
        {"Ann ", false},
        {".Ann", false},
        {"Ann.", false},
        {"..", false},
        {".", false},
        {"a/b", false},
        {"a\\b", false},
        {"../x", false},
        {"a\tb", false},
        {"a\nb", false},
        {std::string("a\0b", 3), false},
        {"Zo\xC3\xAB", false},
        {"a*b", false},
        {"a:b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidProfileName(c.name), c.valid);
    }
    // Only the ends are trimmed; the space inside the name stays.
    EXPECT_EQ(trimProfileName(" \t Ann Lee \r\n"), "Ann Lee");
    EXPECT_EQ(trimProfileName("   "), "");
}

TEST_F(Profiles, CreatingAppendsAProfileWithACopyOfTheStartLevel)
{
    scanWith({"Bob", "Ann"});
    EXPECT_TRUE(manager().createProfile("Dora"));
    // Dora's save is the newest, yet she comes last: creating appends, and only a scan sorts by
    // time.
    EXPECT_EQ(manager().getProfileNames(), (Names{"Bob", "Ann", "Dora"}));
    EXPECT_EQ(test::readWholeFile(savePath("Dora")), START_CONTENT);
    EXPECT_TRUE(writtenJustNow(savePath("Dora")));
    // Names are compared as the scan reads them: trimmed.
    EXPECT_TRUE(manager().createProfile("  Eve "));
    EXPECT_EQ(manager().getProfileNames(), (Names{"Bob", "Ann", "Dora", "Eve"}));
    EXPECT_TRUE(fs::exists(savePath("Eve")));
}

TEST_F(Profiles, CreatingRefusesKnownBadAndOccupiedNames)
{
    scanWith({"Bob", "Ann"});
    // A save that the list does not show (written after the scan) is never overwritten.
    writeSave("Cleo", 5, "Cleo's game");
    // "Ann" is listed, also when written with spaces around it, "Cleo" exists only on disk, and
    // the others fail the name check, the blank ones once they are trimmed.
    const struct {
        const char* name;
    } cases[] = {{"Ann"}, {" Ann "}, {"Cleo"}, {""}, {"   "}, {"../Ann"}, {"a/b"}, {".."}, {"Ann."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(manager().createProfile(c.name));
        EXPECT_EQ(manager().getProfileNames(), (Names{"Bob", "Ann"}));
    }
    // The old contents show that a refusal did not copy the start level over a save.
    EXPECT_EQ(test::readWholeFile(savePath("Ann")), "saved");
    EXPECT_EQ(test::readWholeFile(savePath("Cleo")), "Cleo's game");
    // "a/b" used as a path would have needed a folder "a", either in the data folder or in the
    // working directory.
    EXPECT_FALSE(fs::exists(dataFolder() / "a"));
    EXPECT_FALSE(fs::exists(game_.path() / "a"));
    // "../Ann" would have led one level up, out of the version folder "1.0".
    EXPECT_FALSE(fs::exists(home_.path() / "Morvane" / "Quillmoor" / "Ann.sav"));

    // Comes last, because from here on valid names are refused too.
    fs::remove(game_.file("start.dat"));
    EXPECT_FALSE(manager().createProfile("Dora")) << "no save could be made";
    EXPECT_EQ(manager().getProfileNames(), (Names{"Bob", "Ann"}));
}

TEST_F(Profiles, SelectingMakesAListedProfileCurrentAndAppliesIt)
{
    scanWith({"Bob", "Ann"});
    EXPECT_FALSE(manager().selectProfile("Cleo"));
    // Names are compared with their case.
    EXPECT_FALSE(manager().selectProfile("ann"));
    // A refused selection leaves the current profile as it was.
    EXPECT_EQ(manager().getCurrentProfile(), "");

    // Drops events of earlier tests, so that the count below covers this selection alone.
    ObjectManager::clear();
    EXPECT_TRUE(manager().selectProfile(" Ann"));
    EXPECT_EQ(manager().getCurrentProfile(), "Ann");
    EXPECT_EQ(ObjectManager::getBus().size(), 10u) << "five difficulty events and five profile events";
    // Reading Ann's settings records her in the settings file.
    EXPECT_EQ(test::readElements(configPath()).at("/gamedata/Quillmoor").at("profile"), "Ann");
}

TEST_F(Profiles, DeletingRemovesTheSaveTheElementAndTheListEntry)
{
    scanWith({"Bob", "Ann"});
    // Constructing the object is enough to write the player's element to the settings file; the
    // temporary itself is not needed.
    ProfileSettings("Bob");
    ProfileSettings("Ann");
    // Without this check, the count of 0 after deleting could also mean that the element was never
    // there.
    ASSERT_EQ(test::readElements(configPath()).count("/gamedata/Quillmoor/profile:Bob"), 1u);

    EXPECT_TRUE(manager().deleteProfile("Bob"));
    EXPECT_EQ(manager().getProfileNames(), Names{"Ann"});
    EXPECT_FALSE(fs::exists(savePath("Bob")));
    EXPECT_TRUE(fs::exists(savePath("Ann")));
    const auto elements = test::readElements(configPath());
    EXPECT_EQ(elements.count("/gamedata/Quillmoor/profile:Bob"), 0u);
    EXPECT_EQ(elements.count("/gamedata/Quillmoor/profile:Ann"), 1u);
}

TEST_F(Profiles, DeletingAnUnknownNameTouchesNothing)
{
    scanWith({"Bob", "Ann"});
    ProfileSettings("Ann");
    // An element for a profile without a save: deleting that name must not remove it.
    ProfileSettings("Cleo");
    // The file is compared as text, so even a rewrite that changes only its layout would show.
    const std::string settings = config();
    // "../Ann" and "Ann/.." contain a listed name but are not listed themselves; "Cleo" has
    // settings but no save.
    for (const char* name : {"Cleo", "", "../Ann", "Ann/..", "nobody"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(manager().deleteProfile(name));
        EXPECT_EQ(config(), settings);
        EXPECT_EQ(manager().getProfileNames(), (Names{"Bob", "Ann"}));
    }
    EXPECT_TRUE(fs::exists(savePath("Ann")));
    EXPECT_TRUE(fs::exists(savePath("Bob")));
}

// Starts with no current player, where the tests before it leave one: a process of its own.
using ProfilesInAFreshProcess = Profiles;
TEST_F(ProfilesInAFreshProcess, NewGameReplacesTheCurrentSaveByTheLevel)
{
    scanWith({"Bob", "Ann"});
    test::writeWholeFile(game_.file("chapter2.dat"), "chapter two");
    EXPECT_FALSE(manager().newGame("chapter2")) << "no current profile";
    // An empty player name would have turned into a save called just ".sav".
    EXPECT_FALSE(fs::exists(dataFolder() / ".sav"));

    ASSERT_TRUE(manager().selectProfile("Ann"));
    EXPECT_TRUE(manager().newGame("chapter2"));
    EXPECT_EQ(test::readWholeFile(savePath("Ann")), "chapter two");
    EXPECT_TRUE(writtenJustNow(savePath("Ann")));
    // The new save is the most recent one.
    manager().scanProfiles();
    // Ann was two hours old and Bob one, so the order was Bob, Ann before the new game renewed her
    // save.
    EXPECT_EQ(manager().getProfileNames(), (Names{"Ann", "Bob"}));

    EXPECT_FALSE(manager().newGame("missing")) << "a level that is not there";
    // A failed new game leaves the previous save in place.
    EXPECT_EQ(test::readWholeFile(savePath("Ann")), "chapter two");
}

// A new game replaces the save whole: the level goes to a temporary file that is renamed
// over the save, so a program killed meanwhile never leaves the save cut short. A copy that
// cannot be written keeps the old save and says so in the log.
TEST_F(Profiles, NewGameReplacesTheSaveThroughARenameOrKeepsIt)
{
    // The inode number identifies the file behind the path: writing into the old file keeps it,
    // while a rename brings in the number of the new file. EXPECT is used because ASSERT cannot
    // stand in a lambda that returns a value.
    const auto inode = [this] {
        struct stat info {};
        EXPECT_EQ(::stat(savePath("Ann").c_str(), &info), 0);
        return info.st_ino;
    };
    scanWith({"Ann"});
    ASSERT_TRUE(manager().selectProfile("Ann"));
    test::writeWholeFile(game_.file("chapter2.dat"), "chapter two");
    const auto before = inode();
    EXPECT_TRUE(manager().newGame("chapter2"));
    // The old save still exists while the temporary file is written, so the two cannot share a
    // number.
    EXPECT_NE(inode(), before) << "a new file, not the old one rewritten";
    EXPECT_EQ(test::readWholeFile(savePath("Ann")), "chapter two");
    // The rename uses up the temporary file, so none is left behind.
    EXPECT_FALSE(fs::exists(savePath("Ann") + ".tmp"));

    // A folder where the temporary file would go: the write fails as in a read-only folder,
    // and the folder, none of the write's own, stays.
    fs::create_directory(savePath("Ann") + ".tmp");
    test::writeWholeFile(game_.file("chapter3.dat"), "chapter three");
    EXPECT_FALSE(manager().newGame("chapter3"));
    EXPECT_EQ(test::readWholeFile(savePath("Ann")), "chapter two");
    EXPECT_TRUE(fs::is_directory(savePath("Ann") + ".tmp"));
    // The log is shared by the process and may hold other records, so the whole of it is searched.
    // Only the start of the message is fixed here.
    const auto& records = Logger::instance().records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [this](const LogRecord& record) {
        return record.text_.starts_with("ERROR: save \"" + savePath("Ann") + "\" not written from \"chapter3.dat\"");
    }));
}

// Starts with no current player, where the tests before it leave one: a process of its own.
TEST_F(ProfilesInAFreshProcess, SavesAndLoadsAreQueuedOnlyForACurrentProfile)
{
    scanWith({"Ann"});
    // Without a current profile both calls are refused, and the two checks after them show that no
    // request was queued either.
    EXPECT_FALSE(manager().saveGame());
    EXPECT_FALSE(manager().loadGame());
    EXPECT_FALSE(isCompilePending());
    EXPECT_FALSE(isLoadPending());

    ASSERT_TRUE(manager().selectProfile("Ann"));
    EXPECT_TRUE(saveGame());
    // Only the queued request is checked; the test does not carry out the save or the load.
    EXPECT_TRUE(isCompilePending());
    EXPECT_TRUE(manager().loadGame());
    EXPECT_TRUE(isLoadPending());
    EXPECT_TRUE(manager().loadMainMenu());
    EXPECT_TRUE(manager().loadLevelFile("cellar"));
}

TEST_F(Profiles, AppliedProfileReachesTheGameAndTheRules)
{
    scanWith({"Ann"});
    // Written after the scan, because a scan can write the settings file itself.
    writeConfig("<?xml version=\"1.0\"?>\n<gamedata><Quillmoor version=\"1.0\" profile=\"Ann\">"
                "<profile name=\"Ann\"><audio music=\"64\" effects=\"128\"/>"
                "<video mode=\"windowed\" cursor=\"system\" low=\"on\"/>"
                "<advanced difficulty=\"hard\" firstStart=\"false\"/></profile></Quillmoor></gamedata>\n");
    // Leaves only the events of the following load on the bus, which the count and the indexes
    // below rely on.
    ObjectManager::clear();
    manager().loadProfile("Ann");

    // The music setting arrives in category 3 and the effects setting in category 1.
    EXPECT_EQ(SoundManager::instance().getVolume(3), 64);
    EXPECT_EQ(SoundManager::instance().getVolume(1), 128);
    EXPECT_TRUE(isLowPerformance());
    // The word "hard" from the file becomes the number 2.
    EXPECT_EQ(getDifficulty(), 2);
    EXPECT_EQ(LogicManager::instance().get("player.firstStart"), "false");

    const struct {
        int type;
        const char* value;
    } expected[] = {{65, "1"}, {66, "0.5"}, {73, "false"}, {74, "true"}, {75, "false"}};
    const auto& bus = ObjectManager::getBus();
    // Five and five events make ten. ASSERT, because the loop reads up to index 5 + 4 = 9.
    ASSERT_EQ(bus.size(), 10u);
    // The difficulty's five events come first, then the profile's.
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].type);
        const Event& event = bus[5 + i];
        EXPECT_EQ(event.source_, "__system");
        EXPECT_EQ(static_cast<int>(event.type_), expected[i].type);
        EXPECT_EQ(event.typeMod_, 0);
        EXPECT_EQ(event.dst_, "");
        EXPECT_EQ(event.value_, expected[i].value);
    }
    // The flag is shared by the process, so it is switched off again for the tests that follow.
    setLowPerformance(false);
}

// Switching player brings the new player's volumes to the sounds of the running level,
// not only to the volumes kept for the next load.
TEST_F(Profiles, SelectingAPlayerBringsItsVolumesToTheRunningSounds)
{
    scanWith({"Ann"});
    writeConfig("<?xml version=\"1.0\"?>\n<gamedata><Quillmoor version=\"1.0\" profile=\"Ann\">"
                "<profile name=\"Ann\"><audio music=\"40\" effects=\"90\"/>"
                "<video mode=\"full\" cursor=\"fancy\" low=\"off\"/><advanced difficulty=\"medium\" firstStart=\"true\"/>"
                "</profile></Quillmoor></gamedata>\n");
    SoundManager& sounds = SoundManager::instance();
    // Mix_QuerySpec returns 0 when no audio device is open, and without one no channel could play.
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << Mix_GetError();
    // 22050 * 4 * 10 = 882000 bytes, ten seconds of 16-bit stereo at 22050 Hz. The sounds must
    // still hold their channels when the volumes are read. Mix_QuickLoad_RAW does not copy the
    // samples, so this buffer has to outlive the chunks.
    std::vector<Uint8> silence(22050 * 4 * 10, 0);
    const struct {
        const char* name;
        std::int32_t category;
        int volume; // after the switch
    } cases[] = {{"theme", 3, 40}, {"bell", 1, 90}, {"wind", 2, 128}};
    for (const auto& c : cases) {
        Sound::chunks_[c.name] = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
        Sound made;
        made.name_ = c.name;
        made.type_ = c.category;
        sounds.sounds_[c.name] = made;
        sounds.play(c.name, 0, false, -1);
    }
    // The sounds are already playing at this point, so the volumes have to reach channels in use.
    ASSERT_TRUE(manager().selectProfile("Ann"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Sound& s = sounds.sounds_.at(c.name);
        EXPECT_EQ(s.volume_, c.volume);
        // A volume of -1 makes Mix_Volume report the channel's volume without changing it.
        EXPECT_EQ(Mix_Volume(s.channels_.at(0).channel_, -1), c.volume);
    }
    EXPECT_EQ(sounds.getVolume(3), 40);
    EXPECT_EQ(sounds.getVolume(1), 90);
    // The order matters: channels stop before their chunks are freed, and both happen while the
    // sample buffer still exists.
    Mix_HaltChannel(-1);
    sounds.sounds_.clear();
    sounds.freeChunks();
    sounds.volumes_ = {128, 128, 128, 128};
}

TEST_F(Profiles, SavingOptionsWritesTheRunningValues)
{
    scanWith({"Ann"});
    // Gives Ann an element in the settings file before the options are saved.
    ProfileSettings("Ann");
    // Changes the running volume only; the file learns of it through saveOptions.
    SoundManager::instance().volumes_[3] = 12;
    EXPECT_TRUE(manager().saveOptions("Ann"));
    EXPECT_EQ(test::readElements(configPath()).at("/gamedata/Quillmoor/profile:Ann/audio").at("music"), "12");
    // Volumes are shared by the process, so the changed one is put back.
    SoundManager::instance().volumes_[3] = 128;
}

TEST_F(Profiles, OptionCommandsWriteAndReadTheCurrentPlayersSettings)
{
    scanWith({"Ann"});
    ASSERT_TRUE(manager().selectProfile("Ann"));
    // Set after selecting, because selecting applies the player's stored volumes.
    SoundManager::instance().volumes_[3] = 12;
    Action save("$options_save", "");
    EXPECT_TRUE(save.execute("options", "menu"));
    EXPECT_EQ(test::readElements(configPath()).at("/gamedata/Quillmoor/profile:Ann/audio").at("music"), "12");

    // Reading them back applies the stored value over the running one.
    SoundManager::instance().volumes_[3] = 100;
    Action load("$options_load", "");
    EXPECT_TRUE(load.execute("options", "menu"));
    EXPECT_EQ(SoundManager::instance().getVolume(3), 12);
    SoundManager::instance().volumes_[3] = 128;
}

TEST_F(Profiles, TheProfileOptionSavesTheRunningVolumesOrOnlyReadsTheFile)
{
    scanWith({"Ann"});
    ASSERT_TRUE(manager().selectProfile("Ann"));
    // Both volumes differ from 128 and from each other, so a default or a swap of the two would be
    // noticed.
    SoundManager::instance().volumes_[3] = 40;
    SoundManager::instance().volumes_[1] = 90;
    Action save("$option __system.profile=save", "");
    EXPECT_TRUE(save.execute("options", "menu"));
    // Copied, not bound to a reference: the map returned by readElements is gone at the end of
    // this statement.
    const auto audio = test::readElements(configPath()).at("/gamedata/Quillmoor/profile:Ann/audio");
    EXPECT_EQ(audio.at("music"), "40");
    EXPECT_EQ(audio.at("effects"), "90");

    // Any other value reads the settings and applies nothing.
    SoundManager::instance().volumes_[3] = 100;
    Action read("$option __system.profile=load", "");
    EXPECT_TRUE(read.execute("options", "menu"));
    // The running volume stays at 100 and the file keeps 40, so the command moved nothing in
    // either direction.
    EXPECT_EQ(SoundManager::instance().getVolume(3), 100);
    EXPECT_EQ(test::readElements(configPath()).at("/gamedata/Quillmoor/profile:Ann/audio").at("music"), "40");
    SoundManager::instance().volumes_[1] = 128;
    SoundManager::instance().volumes_[3] = 128;
}

TEST_F(Profiles, ThePathsLieInThePerUserFolder)
{
    EXPECT_EQ(manager().getDataFolder(), dataFolder().string());
    EXPECT_EQ(manager().getConfigPath(), configPath());
    EXPECT_EQ(manager().getUserFilePath("work.log"), (dataFolder() / "work.log").string());
    EXPECT_EQ(manager().getSavePath("Ann"), savePath("Ann"));
    // The folder is made again when it went away.
    fs::remove_all(home_.path() / "Morvane");
    EXPECT_EQ(manager().getDataFolder(), dataFolder().string());
    EXPECT_TRUE(fs::is_directory(dataFolder()));
}

TEST(ProfileFolderMissing, NoUsableFolderIsACriticalError)
{
    // EXPECT_EXIT runs the block in a child process, so the changed environment and the exit do
    // not reach the other tests. Both variables are removed to leave no base for the per-user
    // folder, and the child must then end with exit code 42.
    EXPECT_EXIT(
        {
            unsetenv("XDG_DATA_HOME");
            unsetenv("HOME");
            ProfileManager::instance().getDataFolder();
        },
        ::testing::ExitedWithCode(42), "");
}

} // namespace
} // namespace vantor
