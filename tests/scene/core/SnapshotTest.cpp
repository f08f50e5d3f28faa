/*
 * Builds small levels in memory, writes them to a temporary folder, reads them back, and checks
 * what survives, what the bytes look like, what is logged and which files are refused. State
 * travels from the shared registries of SceneManager, ObjectManager and LogicManager through
 * compileLevel into a file, and loadLevel fills the registries from it again. Tests that compare
 * before and after therefore clear the registries between writing and reading. The log is shared
 * too, so it is drained just before the call whose lines are to be judged.
 */
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/archive/basic_archive.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Logger.h"
#include "scene/core/EngineClasses.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/effects/ParticleManager.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/EffectBudget.h"
#include "scene/object/EffectContainer.h"
#include "scene/object/EffectGenerator.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "support/DynamicType.h"
#include "support/FullGameLine.h"
#include "support/GzipBytes.h"
#include "support/LogCapture.h"
#include "support/SmallLevel.h"
#include "support/StillEffect.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// Both the prefix and the level must agree. Calling rfind with position 0 matches only at the
// start of the text, so a line that merely mentions "ERROR: " further on does not count.
bool anyErrorLine(const std::vector<LogRecord>& records)
{
    for (const LogRecord& record : records)
        if (record.text_.rfind("ERROR: ", 0) == 0 && record.level_ == LEVEL_ERROR)
            return true;
    return false;
}

class SnapshotTest : public test::SmallLevelTest {
protected:
    // GoogleTest makes a new fixture object for each test, so files with the same name in two
    // tests do not meet.
    test::TempDir dir_;
};

TEST_F(SnapshotTest, LevelWithNestedCompositesAndSharedObjectsSurvives)
{
    buildLevel();
    const std::string path = dir_.file("level.dat");
    ASSERT_TRUE(compileLevel(path));

    clearLevel();
    // The rule and the "door" values are emptied by hand, so what the checks below find can only
    // have come out of the file.
    ObjectManager::ruleset_.clear();
    LogicManager::instance().unset("door");
    ASSERT_TRUE(SceneManager::scenes_.empty());

    ASSERT_TRUE(loadLevel(path, false, false));
    ASSERT_EQ(SceneManager::scenes_.size(), 1u);
    Serializable* scene = SceneManager::scenes_[0];
    // dynamicType is compared with the exact class. A dynamic_cast would also accept a class
    // derived from Scene and hide an object that came back as the wrong type.
    ASSERT_EQ(test::dynamicType(scene), typeid(Scene));
    EXPECT_EQ(scene->getName(), "room");
    // The stack holds Serializable pointers, so the scene is cast to reach findObject, and the
    // object found is cast again to search inside it. The assertion on the next line must come
    // before shelf is used, since a failed cast gives null.
    auto* shelf = dynamic_cast<CompositeObject*>(dynamic_cast<CompositeObject*>(scene)->findObject("shelf"));
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(test::dynamicType(shelf), typeid(CompositeObject));
    Serializable* key = shelf->findObject("key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(test::dynamicType(key), typeid(DynamicObject));
    // One object again, shared by the shelf and the registry.
    EXPECT_EQ(ObjectManager::objects_["key"], key);
    ASSERT_EQ(ObjectManager::ruleset_.size(), 1u);
    EXPECT_EQ(ObjectManager::ruleset_[0].source_, "key");
    EXPECT_EQ(ObjectManager::ruleset_[0].typeMod_, 3);
    EXPECT_EQ(LogicManager::instance().get("door.open"), "yes");

    // Matching events are counted rather than just looked for, so a load that announces itself
    // twice fails as well as one that stays silent.
    int levelLoaded = 0;
    for (const Event& event : ObjectManager::getBus())
        if (event.source_ == "__system" && static_cast<int>(event.type_) == 21)
            ++levelLoaded;
    EXPECT_EQ(levelLoaded, 1);
}

// A screen with a way into a close-up: reading the screen must not look the close-up up
// on the stack, which is still being read; the close-up then sleeps like the screen, and
// the screen's waking wakes it.
TEST_F(SnapshotTest, AScreenWithAWayIntoACloseUpIsReadAndBothSleepUntilShown)
{
    auto* room = new Scene();
    room->setName("room");
    auto* way = new WalkObject();
    way->setName("way");
    // The way refers to the close-up by name and holds no pointer to it. The room is pushed first,
    // so it comes before "ring" in the file, and the checks below rely on the same order: index 0
    // is the room, index 1 the close-up.
    way->target_ = "ring";
    way->walkType_ = WalkObject::ZOOM;
    room->walkObjects_.push_back(way);
    SceneManager::scenes_.push_back(room);
    auto* ring = new Collect();
    ring->setName("ring");
    ring->setType(5);
    ring->status_ = 2;
    SceneManager::scenes_.push_back(ring);
    const std::string path = dir_.file("level.dat");
    ASSERT_TRUE(compileLevel(path));
    clearLevel();

    ASSERT_TRUE(loadLevel(path, false, false));
    ASSERT_EQ(SceneManager::scenes_.size(), 2u);
    auto* read = dynamic_cast<Collect*>(SceneManager::scenes_[1]);
    ASSERT_NE(read, nullptr);
    // The lookup by name has to give the very object on the stack, not a second one with the same
    // name.
    EXPECT_EQ(SceneManager::findCollect("ring"), read);
    EXPECT_TRUE(read->isSleeping());
    EXPECT_TRUE(dynamic_cast<Scene&>(*SceneManager::scenes_[0]).isSleeping());
    SceneManager::scenes_[0]->wakeUp();
    EXPECT_FALSE(read->isSleeping());
}

TEST_F(SnapshotTest, FileStartsWithGzipAndArchiveHeaders)
{
    const std::string path = dir_.file("level.dat");
    ASSERT_TRUE(compileLevel(path));
    const std::string file = test::readWholeFile(path);
    // A gzip stream has a 10-byte header and an 8-byte trailer, 18 bytes before any compressed
    // data. The assertion also keeps the indexing below inside the string.
    ASSERT_GT(file.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(file[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(file[1]), 0x8B);
    EXPECT_EQ(static_cast<unsigned char>(file[2]), 8);  // deflate
    EXPECT_EQ(static_cast<unsigned char>(file[3]), 0);  // no name, no comment
    // With a zero time field, the moment of writing does not enter the header.
    EXPECT_EQ(file.substr(4, 4), std::string(4, '\0')); // time 0

    const std::string data = inflateSnapshotFile(path);
    // A Boost binary archive opens with its signature stored as a string: an 8-byte length, then
    // the characters. The signature has 22, so the version starts at offset 8 + 22 = 30 and takes
    // two bytes, and the size bytes follow from offset 32.
    const std::string signature = "serialization::archive";
    std::uint64_t length = 0;
    std::memcpy(&length, data.data(), sizeof length);
    ASSERT_EQ(length, signature.size());
    EXPECT_EQ(data.substr(8, signature.size()), signature);
    std::size_t at = 8 + signature.size();
    std::uint16_t version = 0;
    std::memcpy(&version, data.data() + at, sizeof version);
    EXPECT_EQ(version, static_cast<std::uint16_t>(boost::archive::BOOST_ARCHIVE_VERSION()));
    at += sizeof version;
    // These four bytes record the widths of the writer's basic types. The int after them, at
    // offset 36, reads as 1 only when writer and reader share a byte order.
    EXPECT_EQ(static_cast<unsigned char>(data[at]), sizeof(int));
    EXPECT_EQ(static_cast<unsigned char>(data[at + 1]), sizeof(long));
    EXPECT_EQ(static_cast<unsigned char>(data[at + 2]), sizeof(float));
    EXPECT_EQ(static_cast<unsigned char>(data[at + 3]), sizeof(double));
    int one = 0;
    std::memcpy(&one, data.data() + at + 4, sizeof one);
    EXPECT_EQ(one, 1);
}

TEST_F(SnapshotTest, LoadLogsItsStepsInOrder)
{
    const std::string path = dir_.file("level.dat");
    ASSERT_TRUE(compileLevel(path));
    // Throws away what compiling logged, so only the lines of the load are compared.
    log_.take();
    ASSERT_TRUE(loadLevel(path, true, true));

    const std::vector<std::string> expected = {
        "Loading level " + path, "clearLevel()", "initLevel()", "loadCore()",
        "Preparing to load level \"" + path + "\"", "Pushing decompressor", "Pushing input stream",
        "Creating archive", "Registering types", "Loading level file " + path,
        "Unserializing SceneManager", "Unserializing ObjectManager", "Unserializing SoundManager",
        "Unserializing LogicManager", "Unserializing DialogManager", "Loading level " + path + " done!"};
    // Records that match no expected line are skipped, so other messages may come in between.
    // Matching ones are kept in the order logged, and comparing the whole vectors then catches a
    // step that is missing, repeated or out of place.
    std::vector<std::string> seen;
    for (const LogRecord& record : log_.take()) {
        for (const std::string& line : expected)
            if (record.text_ == line && record.function_.empty() && record.file_.empty())
                seen.push_back(line);
    }
    EXPECT_EQ(seen, expected);
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string& good)> make; // the file's bytes
    // When false, no file is written and make is never called, which is why the "missing" case can
    // leave it null. Calling an empty std::function would throw.
    bool exists = true;
};

TEST_F(SnapshotTest, MissingOrDamagedFileKeepsTheRunningLevel)
{
    const std::string goodPath = dir_.file("good.dat");
    ASSERT_TRUE(compileLevel(goodPath));
    const std::string good = test::readWholeFile(goodPath);
    // Leaves room for the edits below. With the least size allowed, 65, the flipped bytes are 32
    // to 35, and the trailer edits fall on 57 and 61.
    ASSERT_GT(good.size(), 64u);

    // A gzip stream ends in eight bytes, the CRC and then the length, each four bytes with the
    // lowest first. So size - 8 is the first byte of the CRC, size - 4 the first byte of the
    // length, and cutting off four bytes leaves the CRC without a length. The last two cases are
    // whole files of the wrong kind, one of them valid gzip, so they fail for their content and
    // not for damage.
    const std::vector<Damage> cases = {
        {"missing", nullptr, false},
        {"empty", [](const std::string&) { return std::string(); }},
        {"truncated", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
        {"trailer cut off", [](const std::string& g) { return g.substr(0, g.size() - 4); }},
        {"flipped bytes in the middle",
         [](const std::string& g) {
             std::string d = g;
             // XOR with a nonzero value changes each of the four bytes whatever it held before.
             for (std::size_t i = d.size() / 2; i < d.size() / 2 + 4; ++i)
                 d[i] = static_cast<char>(d[i] ^ 0x5A);
             return d;
         }},
        {"wrong CRC in the trailer",
         [](const std::string& g) {
             std::string d = g;
             d[d.size() - 8] = static_cast<char>(d[d.size() - 8] ^ 0x01);
             return d;
         }},
        {"wrong length in the trailer",
         [](const std::string& g) {
             std::string d = g;
             d[d.size() - 4] = static_cast<char>(d[d.size() - 4] ^ 0x01);
             return d;
         }},
        {"bytes after the stream", [](const std::string& g) { return g + "extra"; }},
        {"a text file", [](const std::string&) { return std::string("[settings]\nwidth=1024\n"); }},
        {"gzip of another kind", [](const std::string&) { return test::gzipOf("just some text, not an archive"); }},
    };

    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh level with one known scene, so a case that went wrong
        // cannot colour the next.
        clearLevel();
        auto* running = new Scene();
        running->setName("running");
        SceneManager::scenes_.push_back(running);

        const std::string path = dir_.file("damaged.dat");
        // The cases share one path, so the file of the case before has to go, or a case without a
        // file would read that one. Removing a path that does not exist only returns false.
        std::filesystem::remove(path);
        if (c.exists)
            test::writeWholeFile(path, c.make(good));
        log_.take();

        EXPECT_FALSE(loadLevel(path, true, true));
        ASSERT_EQ(SceneManager::scenes_.size(), 1u);
        // The pointer is compared, not just the name: the scene must be the same object, neither
        // deleted nor rebuilt by the failed load.
        EXPECT_EQ(SceneManager::scenes_[0], running);
        EXPECT_EQ(running->getName(), "running");
        EXPECT_TRUE(anyErrorLine(log_.take()));
    }
}

// A level read or started logs its own first effect refused for want of room, however the level
// before it logged; a file refused leaves the running level as it was, and so does starting a
// level started already: neither logs one again. The effects that fill the game here are no
// level's: they run on through every read.
TEST_F(SnapshotTest, ALevelReadOrStartedLogsItsFirstEffectTheFullGameRefuses)
{
    ParticleManager::instance().addEffect("lasting", std::make_unique<test::StillEffect>());
    // Enough containers to use up the whole budget when each keeps as many effects as one
    // generator may. If the division left a remainder, the budget would not be full and the
    // assertion after the loop would stop the test.
    std::vector<EffectContainer> full(EffectBudget::MOST_RUNNING / EffectGenerator::MOST_KEPT);
    for (EffectContainer& effects : full) {
        effects.addEffect("lasting", Vector3d(), 0.0f, 0.0f, -1, EffectGenerator::MOST_KEPT, false);
        effects.update(20);
    }
    ASSERT_EQ(EffectBudget::running(), EffectBudget::MOST_RUNNING);
    // With the budget full, this generator finds no room when it is updated, so each update below
    // is a spawn refused.
    EffectGenerator asking("lasting", EffectGenerator::GEN_POINT, Vector3d());
    // Counting also empties the log, so each call reports only the refusals since the call before.
    // The call ahead of the steps is made just for that and its result is dropped.
    const auto refusalsLogged = [this] {
        std::size_t lines = 0;
        for (const std::string& text : log_.takeTexts())
            lines += text.find(test::fullGameWords()) != std::string::npos ? 1 : 0;
        return lines;
    };

    // A level not started yet, which its origin screen starts, and the same with its items cut
    // short: read and refused.
    auto* hall = new Scene();
    hall->setName("hall");
    hall->setType(Scene::OT_SCENE);
    hall->setParam("origin", "true");
    SceneManager::scenes_.push_back(hall);
    SceneManager::setStarted(false);
    const std::string level = dir_.file("level.dat");
    ASSERT_TRUE(compileLevel(level));
    // The archive is cut in half and compressed again, so the gzip stream itself is whole. The
    // file passes inflating and is refused only while the archive is read, a later point than a
    // cut gzip file would reach.
    const std::string archive = test::gunzipOf(test::readWholeFile(level));
    const std::string damaged = dir_.file("damaged.dat");
    test::writeWholeFile(damaged, test::gzipOf(archive.substr(0, archive.size() / 2)));
    // Whatever the levels of earlier tests logged, this one has.
    asking.update(20);
    refusalsLogged();

    // The rows run in order and build on each other: "the same level" expects 0 because the row
    // before it used up that level's one line. An ASSERT inside a step leaves only its lambda, not
    // the test, so the checks after the step still run.
    const struct {
        const char* what;
        std::function<void()> step;
        std::size_t logged; // by the next spawn refused
    } steps[] = {
        {"a level read", [&] { ASSERT_TRUE(loadLevel(level, false, false)); }, 1},
        {"the same level", [] {}, 0},
        {"a file refused: the running level goes on", [&] { ASSERT_FALSE(loadLevel(damaged, false, false)); }, 0},
        {"the level started", [] { startLevel(); }, 1},
        {"the level started already", [] { startLevel(); }, 0},
        {"another level read", [&] { ASSERT_TRUE(loadLevel(level, false, false)); }, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        // Had a step freed some of the budget, the next spawn would succeed and a count of 0 would
        // prove nothing.
        ASSERT_EQ(EffectBudget::running(), EffectBudget::MOST_RUNNING);
        asking.update(20);
        EXPECT_EQ(refusalsLogged(), s.logged);
    }
}

// A snapshot is inflated only as far as the most it may hold: content of that size is read, a
// byte more is refused, and content far beyond it is refused as the inflating passes the limit,
// before the rest is inflated (a damaged trailer after a quarter of a gigabyte of zeros is never
// reached). A file larger than the writer ever makes of that much content is refused before it
// is read.
TEST(SnapshotInflating, ContentIsInflatedNoFurtherThanASnapshotHolds)
{
    // Flips one bit in the first byte of the CRC. The string is taken by value, so the edit stays
    // in the copy that is returned.
    const auto damagedCheck = [](std::string gzip) {
        gzip[gzip.size() - 8] = static_cast<char>(gzip[gzip.size() - 8] ^ 0x01);
        return gzip;
    };
    // The limit in the text is 16 * 1024 * 1024 = 16777216 bytes and has to agree with
    // SNAPSHOT_MOST_INFLATED, from which the cases are built.
    constexpr const char* PAST = "inflates to more than 16777216 bytes, more than a snapshot holds";
    // The last case holds 2^28 = 268435456 zeros, sixteen times the limit, and its CRC is wrong
    // too. Which message comes back tells which check was reached first: the limit, not the damage
    // that the short stream reports.
    const struct {
        const char* what;
        std::string gzip;
        const char* refusal; // null: read
    } cases[] = {
        {"zeros as many as a snapshot holds", test::gzipOfZeros(SNAPSHOT_MOST_INFLATED), nullptr},
        {"a zero more", test::gzipOfZeros(SNAPSHOT_MOST_INFLATED + 1), PAST},
        {"a short stream with a damaged check", damagedCheck(test::gzipOf("a level")), "is damaged"},
        {"a quarter of a gigabyte of zeros with a damaged check", damagedCheck(test::gzipOfZeros(std::size_t{1} << 28)),
         PAST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refusal == nullptr) {
            // The comparison covers length and content, so a result cut short by one byte would
            // fail.
            EXPECT_EQ(inflateSnapshot(c.gzip, "in memory"), std::string(SNAPSHOT_MOST_INFLATED, '\0'));
            continue;
        }
        EXPECT_THAT([&] { inflateSnapshot(c.gzip, "in memory"); },
                    ::testing::ThrowsMessage<SnapshotError>(::testing::HasSubstr(c.refusal)));
    }

    // Files: one larger than any snapshot, and one as large as a snapshot may be, which is
    // refused only for what it holds.
    test::TempDir dir;
    for (const std::uintmax_t size : {SNAPSHOT_MOST_COMPRESSED + 1, SNAPSHOT_MOST_COMPRESSED}) {
        SCOPED_TRACE(size);
        const std::string path = dir.file("large.sav");
        // The file is written anew for each size and then stretched. resize_file fills the added
        // space with zeros, so the short gzip stream is followed by zero bytes up to the size
        // under test. One byte over the limit gives the size message, with the size in it; exactly
        // at the limit the file is read and refused for those trailing bytes.
        test::writeWholeFile(path, test::gzipOf("a level"));
        std::filesystem::resize_file(path, size);
        const bool larger = size > SNAPSHOT_MOST_COMPRESSED;
        EXPECT_THAT([&] { inflateSnapshotFile(path); },
                    ::testing::ThrowsMessage<SnapshotError>(::testing::HasSubstr(
                        larger ? "is larger than any snapshot (" + std::to_string(size) + " bytes)"
                               : std::string("has data after the end of its gzip stream"))));
    }
}

TEST_F(SnapshotTest, FailedWriteKeepsThePreviousFile)
{
    const std::string path = dir_.file("save.sav");
    test::writeWholeFile(path, "previous save");

    // The exception stands for a write that breaks off midway. writeSnapshotFile has to turn it
    // into a false result; if it escaped, the test would fail here.
    const bool written = writeSnapshotFile(path, [](boost::archive::binary_oarchive&) {
        throw std::runtime_error("disk full");
    });
    EXPECT_FALSE(written);
    EXPECT_EQ(test::readWholeFile(path), "previous save");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(anyErrorLine(log_.take()));

    // A folder that does not exist: nothing written, logged, the game goes on.
    EXPECT_FALSE(compileLevel(dir_.file("no-such-folder/save.sav")));
    // The take() above emptied the log, so the error found here belongs to the second failure.
    EXPECT_TRUE(anyErrorLine(log_.take()));
}

TEST_F(SnapshotTest, SuccessfulWriteReplacesThePreviousFile)
{
    const std::string path = dir_.file("save.sav");
    test::writeWholeFile(path, "previous save");
    buildLevel();
    ASSERT_TRUE(compileLevel(path));
    EXPECT_NE(test::readWholeFile(path), "previous save");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Inflating checks the whole gzip stream, so this shows the new file is complete and not
    // merely different from the old one.
    EXPECT_NO_THROW(inflateSnapshotFile(path));
}

TEST_F(SnapshotTest, DamagedFirstLevelAtStartUpEndsWithCode42)
{
    test::writeWholeFile(dir_.file("intro.dat"), "not a snapshot");
    const std::string stem = dir_.file("intro");
    // EXPECT_EXIT runs the call in a child process, so ending with code 42 does not end the test
    // program. The name is passed without its ending, which goes in as the second argument.
    EXPECT_EXIT(loadLevelFileOrExit(stem, "dat"), ::testing::ExitedWithCode(42), "");
}

} // namespace
} // namespace vantor
