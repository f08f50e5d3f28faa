// What a snapshot may ask of the game, through the readers of levels, saves and the core file,
// on the sample game's own files and on files made from them: the effects its generators run
// together, and how far it inflates.

#include <cstdint>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/core/CoreFile.h"
#include "scene/core/Snapshot.h"
#include "scene/core/TypeRegistration.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Blitable.h"
#include "scene/object/EffectBudget.h"
#include "scene/object/EffectGenerator.h"
#include "scene/object/SnapshotIArchive.h"
#include "support/GzipBytes.h"
#include "support/LogCapture.h"
#include "support/SampleGamePacks.h"
#include "support/StoredGenerators.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t MOST = EffectGenerator::MOST_KEPT;
constexpr std::int32_t BUDGET = EffectBudget::MOST_RUNNING;

// The sparkle generators of the signpost that keep as many as a generator may: those a test
// added, in the order they were added.
std::vector<EffectGenerator*> addedSparkles()
{
    std::vector<EffectGenerator*> added;
    auto* signpost = dynamic_cast<Blitable*>(ObjectManager::findObject("signpost"));
    if (signpost == nullptr)
        return added;
    for (int i = 0; i < signpost->getPostEffectCount(); ++i)
        if (EffectGenerator* generator = signpost->getPostEffect(i);
            generator->getEffectName() == "sparkle" && generator->maxCount_ == MOST)
            added.push_back(generator);
    return added;
}

class SnapshotLimits : public test::SampleGamePacks {
protected:
    // The effects the levels' generators make are the core file's.
    void SetUp() override
    {
        SampleGamePacks::SetUp();
        if (!HasFatalFailure())
            loadCore();
    }

    std::string game(const std::string& file) const { return (folder_ / file).string(); }
    std::string scratch(const std::string& name) const { return dir_.file(name); }

    // The garden with its signpost's sparkle generator added once for each count, each able to
    // keep as many as a generator may and said to run that count; written next to the test.
    std::string gardenWithSparkles(const std::string& name, const std::vector<std::int32_t>& counts)
    {
        EXPECT_TRUE(loadLevel(game("garden.dat"), false, false));
        auto& signpost = dynamic_cast<Blitable&>(*ObjectManager::findObject("signpost"));
        EffectGenerator sparkle = *signpost.getPostEffect(0);
        EXPECT_EQ(sparkle.getEffectName(), "sparkle");
        sparkle.maxCount_ = MOST;
        for (std::size_t i = 0; i < counts.size(); ++i)
            signpost.postEffects_.push_back(sparkle);
        const std::string written = scratch(name + ".written");
        EXPECT_TRUE(compileLevel(written));
        clearLevel();

        std::string archive = test::gunzipOf(test::readWholeFile(written));
        EXPECT_EQ(test::setStoredRunning(archive, "sparkle", MOST, counts), counts.size())
            << "every added generator found";
        const std::string path = scratch(name);
        test::writeWholeFile(path, test::gzipOf(archive));
        return path;
    }

    test::TempDir dir_;
    test::LogCapture log_;
};

// The effects the garden runs as it ships, counted from a fresh start.
std::int64_t gardenAlone(const std::string& garden)
{
    clearLevel();
    EXPECT_EQ(EffectBudget::running(), 0);
    EXPECT_TRUE(loadLevel(garden, false, false));
    return EffectBudget::running();
}

// The garden with many generators, each within what one keeps, and other files, read as
// CONTINUE reads a save, one after another: read while their generators' counts together are
// within what the game runs at once, every effect made at the load even while a level at the
// budget was running; refused past it, or past what a snapshot inflates to, the running level
// going on with its effects.
TEST_F(SnapshotLimits, LevelsAreReadOnlyWithTheEffectsAndTheBytesTheGameHolds)
{
    // The garden's own, the sparkle and the hint that its signpost runs.
    const std::int64_t own = gardenAlone(game("garden.dat"));
    const auto atTheBudget = [own](std::int32_t generators) {
        std::vector<std::int32_t> counts(static_cast<std::size_t>(generators), MOST);
        counts.back() = BUDGET - static_cast<std::int32_t>(own) - (generators - 1) * MOST;
        return counts;
    };
    const std::vector<std::int32_t> exactly = atTheBudget(BUDGET / MOST);
    std::vector<std::int32_t> onePast = exactly;
    onePast.push_back(1);
    const std::string pastTheBudget = "more than the " + std::to_string(BUDGET) + " the game runs at once";
    const struct {
        const char* what;
        std::vector<std::int32_t> added; // the added generators' counts
        std::string refusal;             // empty: read
    } cases[] = {
        {"one added at 256", {MOST}, ""},
        {"at the budget", exactly, ""},
        {"at the budget, read while a level at the budget runs", exactly, ""},
        {"one past the budget", onePast,
         "bringing the effects the file runs to " + std::to_string(BUDGET + 1) + ", " + pastTheBudget},
        {"ten added at 256", std::vector<std::int32_t>(10, MOST), pastTheBudget},
        {"thirty added at 256", std::vector<std::int32_t>(30, MOST), pastTheBudget},
        {"as the garden ships", {}, ""},
    };
    std::vector<std::string> saves;
    for (const auto& c : cases)
        saves.push_back(gardenWithSparkles("row" + std::to_string(saves.size()) + ".sav", c.added));
    ASSERT_EQ(EffectBudget::running(), 0);
    for (std::size_t row = 0; row < saves.size(); ++row) {
        const auto& c = cases[row];
        const std::string& save = saves[row];
        SCOPED_TRACE(c.what);
        // The level running when the file is read: the previous row's.
        const std::int64_t before = EffectBudget::running();
        const std::vector<EffectGenerator*> runningAdded = addedSparkles();
        log_.take();
        if (c.refusal.empty()) {
            ASSERT_TRUE(loadLevel(save, false, false));
            std::vector<std::int32_t> made;
            for (const EffectGenerator* generator : addedSparkles())
                made.push_back(static_cast<std::int32_t>(generator->getEffects().size()));
            EXPECT_EQ(made, c.added) << "every effect made at the load";
            EXPECT_EQ(EffectBudget::running(), own + std::accumulate(c.added.begin(), c.added.end(), 0));
            continue;
        }
        EXPECT_FALSE(loadLevel(save, false, false));
        EXPECT_EQ(addedSparkles(), runningAdded) << "the running level goes on";
        EXPECT_EQ(EffectBudget::running(), before);
        bool told = false;
        for (const LogRecord& record : log_.take())
            told = told
                   || (record.text_.starts_with("ERROR: level \"" + save + "\" not loaded: ")
                       && record.text_.find(c.refusal) != std::string::npos);
        EXPECT_TRUE(told) << "an error line says why";
    }
}

// `path` read as start-up reads the core file. Throws what the reader refuses the file for.
void readAsCore(const std::string& path)
{
    SnapshotReader reader(path);
    registerTypes(reader.openArchive());
    readCore(reader.archive());
}

// The sample game's every file is read as it ships, far within what a snapshot inflates to. A
// file whose content passes it, by a byte or by a small file of zeros, is refused by both readers
// for that, once the inflating has passed it.
TEST_F(SnapshotLimits, EveryReaderStopsAFileThatInflatesPastWhatASnapshotHolds)
{
    std::vector<std::string> levels;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
        if (entry.path().extension() == ".dat" && entry.path().filename() != CORE_FILE_NAME)
            levels.push_back(entry.path().string());
    ASSERT_GE(levels.size(), 9u);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        EXPECT_LT(inflateSnapshotFile(level).size(), SNAPSHOT_MOST_INFLATED / 64);
        EXPECT_TRUE(loadLevel(level, false, false));
    }
    EXPECT_NO_THROW(readAsCore(game(CORE_FILE_NAME)));

    // The running level, with one more variable: as long as takes the content to the limit or
    // a byte past it.
    ASSERT_TRUE(loadLevel(game("garden.dat"), false, false));
    const std::string bare = scratch("bare.dat");
    LogicManager::instance().set("padding", "");
    ASSERT_TRUE(compileLevel(bare));
    const std::size_t bareSize = inflateSnapshotFile(bare).size();
    const auto padded = [&](const std::string& name, std::size_t over) {
        LogicManager::instance().set("padding", std::string(SNAPSHOT_MOST_INFLATED - bareSize + over, 'x'));
        EXPECT_TRUE(compileLevel(scratch(name)));
        LogicManager::instance().set("padding", "");
        return scratch(name);
    };
    const std::string atTheLimit = padded("at-the-limit.dat", 0);
    const std::string pastTheLimit = padded("past-the-limit.dat", 1);
    ASSERT_EQ(inflateSnapshotFile(atTheLimit).size(), SNAPSHOT_MOST_INFLATED);
    const std::string zeros = scratch("zeros.sav");
    test::writeWholeFile(zeros, test::gzipOfZeros(std::size_t{1} << 28));
    ASSERT_LT(fs::file_size(zeros), 2u << 20) << "a small file";

    constexpr const char* PAST = "inflates to more than 16777216 bytes, more than a snapshot holds";
    const struct {
        const char* what;
        std::string path;
        const char* refusal; // null: read
    } cases[] = {
        {"a level at the limit", atTheLimit, nullptr},
        {"a level a byte past it", pastTheLimit, PAST},
        {"a quarter of a gigabyte of zeros", zeros, PAST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.take();
        EXPECT_EQ(loadLevel(c.path, false, false), c.refusal == nullptr);
        if (c.refusal != nullptr) {
            bool told = false;
            for (const LogRecord& record : log_.take())
                told = told || record.text_.find(c.refusal) != std::string::npos;
            EXPECT_TRUE(told) << "the level reader says why";
            EXPECT_THAT([&] { readAsCore(c.path); },
                        ::testing::ThrowsMessage<SnapshotError>(::testing::HasSubstr(c.refusal)));
        }
    }
}

} // namespace
} // namespace vantor
