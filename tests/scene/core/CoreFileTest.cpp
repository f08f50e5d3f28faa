#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/core/CoreFile.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/Snapshot.h"
#include "scene/effects/ParticleManager.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/TaskManager.h"
#include "scene/math/SplineManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/StaticObject.h"
#include "scene/renderer/ImageManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/StringManager.h"
#include "support/GzipBytes.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// A picture class the archive does not know: writing it makes the item fail.
class UnregisteredPicture : public StaticObject {};

template <class T>
T* named(T* object, const std::string& name)
{
    object->name_ = name;
    return object;
}

// What the core file carries, reduced to values the test can compare, taken from the
// configuration map and the live managers.
struct CoreContent {
    std::map<std::string, std::string> configuration;
    std::map<std::string, std::string> texels;  // file -> "page x y w h"
    std::map<std::string, std::string> fonts;   // name -> "indent space base letters glyph65 texture"
    std::string currentFont;
    std::map<std::string, std::string> strings;
    std::map<std::string, std::string> effects; // name -> "base life delta layers"
    std::vector<std::string> tasks;             // "status name text"
    std::map<std::string, std::string> splines; // name -> "type looped length points x"
    std::string cursor;                         // the look, one line

    bool operator==(const CoreContent&) const = default;

    static CoreContent capture()
    {
        CoreContent c;
        c.configuration = configuration_;
        for (const auto& [file, region] : ImageManager::texelMap_)
            c.texels[file] = region.name_ + " " + std::to_string(region.x_) + " " + std::to_string(region.y_) + " "
                             + std::to_string(region.width_) + " " + std::to_string(region.height_);
        for (const auto& [name, font] : FontManager::fonts_) {
            std::string glyph = "-";
            if (const auto it = font.letters_.find(65); it != font.letters_.end())
                glyph = std::to_string(it->second.rect_.x) + "," + std::to_string(it->second.rect_.w) + ","
                        + std::to_string(it->second.xoff_) + "," + std::to_string(it->second.xadv_);
            c.fonts[name] = std::to_string(font.indent_) + " " + std::to_string(font.space_) + " "
                            + std::to_string(font.baseSize_) + " " + std::to_string(font.letters_.size()) + " "
                            + glyph + " " + font.texture_.path_ + " " + font.name_;
        }
        c.currentFont = FontManager::currentFont_;
        c.strings = StringManager::instance().strings_;
        for (const auto& [name, def] : ParticleManager::instance().lib_)
            c.effects[name] = def.name_ + " " + std::to_string(def.baseSize_) + " " + std::to_string(def.lifeTime_)
                              + " " + std::to_string(def.delta_.x_) + " " + std::to_string(def.layers_.size())
                              + (def.layers_.empty() ? "" : " " + def.layers_[0].name_);
        for (const Task& task : TaskManager::instance().tasks_)
            c.tasks.push_back(std::to_string(task.status_) + " " + task.name_ + " " + task.text_);
        for (const auto& [name, spline] : SplineManager::instance().splines_)
            c.splines[name] = std::to_string(spline.type_) + " " + std::to_string(spline.looped_) + " "
                              + std::to_string(spline.length_) + " " + std::to_string(spline.points_.size())
                              + (spline.points_.empty() ? "" : " " + std::to_string(spline.points_[1].position_.x_));
        c.cursor = (Cursor::image_ ? Cursor::image_->name_ : "-") + " "
                   + (Cursor::midCaption_ ? Cursor::midCaption_->name_ : "-") + " "
                   + std::to_string(Cursor::leftOffset_.x_) + " " + std::to_string(Cursor::textOffset_.y_) + " "
                   + std::to_string(Cursor::showCursor_) + " " + std::to_string(Cursor::animation_.size());
        for (const auto& [name, animation] : Cursor::animation_)
            c.cursor += " " + name + "=" + (animation.first ? animation.first->name_ : "-") + "@"
                        + std::to_string(animation.second.y_);
        for (const auto& [name, texture] : Cursor::lensTexMap_)
            c.cursor += " lens " + name + "=" + texture.path_;
        return c;
    }
};

// Fills the configuration map and every manager with data that differ from a fresh
// start; `tag` makes two fillings differ from each other.
void fillCore(const std::string& tag, int n)
{
    configuration_ = {{"screen_width", std::to_string(800 + n)}, {"language", tag}};

    ImageManager::instance();
    ImageManager::texelMap_ = {{tag + "/door.png", TexMapping{"page" + tag + ".png", 1.0f * n, 2.5f, 64.0f, 32.0f}}};

    FontManager::instance();
    Font font;
    font.name_ = "serif" + tag;
    font.indent_ = 20.0 + n;
    font.space_ = 4.5;
    font.baseSize_ = 18u + static_cast<unsigned>(n);
    Letter a;
    a.rect_ = SDL_Rect{static_cast<Sint16>(3 * n), 7, static_cast<Uint16>(11 + n), 14};
    a.xoff_ = -1;
    a.xadv_ = 12 + n;
    font.letters_[65] = a;
    font.letters_[66] = Letter();
    font.texture_.path_ = "/textures/serif" + tag + ".png";
    FontManager::fonts_ = {{font.name_, font}, {"mono" + tag, Font()}};
    FontManager::currentFont_ = "mono" + tag;

    StringManager::instance().strings_ = {{"greeting", "Hello " + tag}, {"farewell", "Bye"}};

    EParticleDef effect;
    effect.name_ = "smoke" + tag;
    effect.baseSize_ = 1.5f * static_cast<float>(n);
    effect.lifeTime_ = 3.0f;
    effect.delta_ = Vector2d(0.5 * n, -1.0);
    EParticleLayerDef layer;
    layer.name_ = "puff" + tag;
    effect.layers_ = {layer, EParticleLayerDef()};
    ParticleManager::instance().lib_ = {{effect.name_, effect}};

    Task find("find" + tag, "Find the key");
    find.status_ = Task::STATUS_ACTIVE;
    Task open("open", "Open the door " + tag);
    open.status_ = Task::STATUS_COMPLETED;
    TaskManager::instance().tasks_ = {find, open, Task("wait", "")};

    CMSpline path;
    path.type_ = CMSpline::TYPE_CHORDAL;
    path.looped_ = true;
    path.length_ = 120.25f + static_cast<float>(n);
    path.points_.resize(4);
    path.points_[1].position_.x_ = 10.0 * n;
    SplineManager::instance().splines_ = {{"bird" + tag, path}, {"empty", CMSpline()}};

    // The first use of the cursor sets its defaults; the look is set afterwards.
    Cursor::instance();
    Cursor::dispose();
    Cursor::image_ = named(new StaticObject, "arrow" + tag);
    Cursor::midCaption_ = named(new StaticObject, "mid" + tag);
    Cursor::leftOffset_ = Vector2d(n, 2.0);
    Cursor::textOffset_ = Vector2d(0.0, -n);
    Cursor::showCursor_ = (n % 2) == 0;
    Cursor::animation_ = {{"hand" + tag, {named(new DynamicObject, "hand" + tag), Vector2d(0.0, n)}}};
    Texture lens;
    lens.path_ = "/textures/lens" + tag + ".png";
    Cursor::lensTexMap_ = {{"lens", lens}};
}

// The records of this core file's readers and writers: debug, no function, no source path,
// line 0.
std::vector<std::string> progressLines(const std::vector<LogRecord>& records)
{
    std::vector<std::string> lines;
    for (const LogRecord& record : records)
        if (record.code_ == LOG_DEBUG && record.function_.empty() && record.file_.empty() && record.line_ == 0)
            lines.push_back(record.text_);
    return lines;
}

class CoreFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        Cursor::dispose();
        Cursor::lensTexMap_.clear();
        ImageManager::texelMap_.clear();
        FontManager::fonts_.clear();
        FontManager::currentFont_.clear();
        StringManager::instance().strings_.clear();
        ParticleManager::instance().lib_.clear();
        TaskManager::instance().tasks_.clear();
        SplineManager::instance().splines_.clear();
        configuration_.clear();
    }

    static std::string coreFile() { return test::readWholeFile(CORE_FILE_NAME); }

    test::TempDir dir_;
    test::LogCapture log_;
    std::filesystem::path previous_;
};

TEST_F(CoreFileTest, EveryItemSurvivesWritingAndReadingInItsOrder)
{
    fillCore("A", 3);
    const CoreContent written = CoreContent::capture();
    log_.take();
    ASSERT_TRUE(compileCore());
    EXPECT_FALSE(std::filesystem::exists(std::string(CORE_FILE_NAME) + ".tmp"));
    EXPECT_EQ(progressLines(log_.take()),
              (std::vector<std::string>{"COMPILING CONFIGURATION", "COMPILING IMAGEMANAGER", "COMPILING FONTMANAGER",
                                        "COMPILING STRINGMANAGER", "COMPILING PARTICLEMANAGER",
                                        "COMPILING TASKMANAGER", "COMPILING SPLINEMANAGER", "COMPILING CURSOR"}));

    // Other data in every place: reading must replace, not merge or keep.
    fillCore("B", 6);
    const CoreContent other = CoreContent::capture();
    ASSERT_NE(other, written);
    loadCore();
    const CoreContent read = CoreContent::capture();
    EXPECT_EQ(read.configuration, written.configuration);
    EXPECT_EQ(read.texels, written.texels);
    EXPECT_EQ(read.fonts, written.fonts);
    EXPECT_EQ(read.currentFont, written.currentFont);
    EXPECT_EQ(read.strings, written.strings);
    EXPECT_EQ(read.effects, written.effects);
    EXPECT_EQ(read.tasks, written.tasks);
    EXPECT_EQ(read.splines, written.splines);
    EXPECT_EQ(read.cursor, written.cursor);

    EXPECT_EQ(progressLines(log_.take()),
              (std::vector<std::string>{"Opening: core.dat", "Unserializing Configuration",
                                        "Unserializing ImageManager", "Unserializing FontManager",
                                        "Unserializing StringManager", "Unserializing ParticleManager",
                                        "Unserializing TaskManager", "Unserializing SplineManager",
                                        "Unserializing Cursor", "Loading core.dat done!"}));
}

TEST_F(CoreFileTest, ConfigurationReaderReadsOnlyTheConfiguration)
{
    fillCore("A", 3);
    const CoreContent written = CoreContent::capture();
    ASSERT_TRUE(compileCore());
    fillCore("B", 6);
    configuration_["added_before_start"] = "1";
    const CoreContent live = CoreContent::capture();
    log_.take();

    loadConfiguration();
    CoreContent expected = live;
    expected.configuration = written.configuration; // the whole map is replaced
    EXPECT_EQ(CoreContent::capture(), expected);
    EXPECT_EQ(progressLines(log_.take()),
              (std::vector<std::string>{"Opening: core.dat", "Unserializing Configuration"}));

    // Start-up reads the map a second time; what was added in between is gone again.
    configuration_["added_between_readers"] = "1";
    loadCore();
    EXPECT_EQ(configuration_, written.configuration);
}

// Reads what a fresh program announces as it reads the core file: a process of its own.
using CoreFileTestInAFreshProcess = CoreFileTest;
TEST_F(CoreFileTestInAFreshProcess, FileWithOnlyTheConfigurationPassesTheFirstReaderAndStopsTheSecond)
{
    configuration_ = {{"screen_width", "1024"}};
    ASSERT_TRUE(writeSnapshotFile(CORE_FILE_NAME, [](boost::archive::binary_oarchive& archive) {
        archive << boost::serialization::make_nvp("configuration_", configuration_);
    }));
    configuration_.clear();
    loadConfiguration();
    EXPECT_EQ(configuration_, (std::map<std::string, std::string>{{"screen_width", "1024"}}));

    EXPECT_EXIT(
        {
            loadCore();
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
    // The dying reader's lines reach "work.log": the item, the file, then the exception.
    const std::string log = test::readWholeFile(ProfileManager::instance().getUserFilePath("work.log"));
    const std::size_t announced = log.rfind("Unserializing ImageManager");
    ASSERT_NE(announced, std::string::npos);
    const std::size_t error = log.find("Error reading ImageManager: core.dat", announced);
    ASSERT_NE(error, std::string::npos);
    EXPECT_NE(log.find("Exception ", error), std::string::npos);
    EXPECT_EQ(log.find("Unserializing FontManager", announced), std::string::npos);
}

TEST_F(CoreFileTest, MissingOrDamagedCoreFileEndsStartUpWithCode42)
{
    fillCore("A", 3);
    ASSERT_TRUE(compileCore());
    const std::string good = coreFile();
    ASSERT_GT(good.size(), 64u);
    // The dying children end without the fixture's clean-up; they must hold nothing on the heap.
    Cursor::dispose();

    struct Case {
        const char* name;
        bool exists;
        std::string bytes;
    };
    std::string flipped = good;
    for (std::size_t i = good.size() / 2; i < good.size() / 2 + 4; ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    const std::vector<Case> cases = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"truncated", true, good.substr(0, good.size() / 2)},
        {"flipped bytes", true, flipped},
        {"a text file", true, "[settings]\nwidth=1024\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(CORE_FILE_NAME);
        if (c.exists)
            test::writeWholeFile(CORE_FILE_NAME, c.bytes);
        EXPECT_EXIT(
            {
                loadConfiguration();
                std::exit(0);
            },
            ::testing::ExitedWithCode(42), "");
        EXPECT_EXIT(
            {
                loadCore();
                std::exit(0);
            },
            ::testing::ExitedWithCode(42), "");
    }
}

// A core file whose content is as large as a snapshot may hold starts the game; a byte more
// ends start-up with code 42 and a line that says why.
TEST_F(CoreFileTest, ACoreFileIsReadUpToTheMostASnapshotHolds)
{
    fillCore("A", 3);
    configuration_["padding"] = "";
    ASSERT_TRUE(compileCore());
    const std::size_t bare = test::gunzipOf(coreFile()).size();
    for (const std::size_t over : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(over);
        fillCore("A", 3);
        configuration_["padding"] = std::string(SNAPSHOT_MOST_INFLATED - bare + over, 'x');
        ASSERT_TRUE(compileCore());
        configuration_.clear();
        if (over == 0) {
            loadCore();
            EXPECT_EQ(configuration_["padding"].size(), SNAPSHOT_MOST_INFLATED - bare);
            continue;
        }
        // The dying child ends without the fixture's clean-up; it must hold nothing on the heap.
        Cursor::dispose();
        EXPECT_EXIT(
            {
                loadCore();
                std::exit(0);
            },
            ::testing::ExitedWithCode(42),
            ::testing::HasSubstr("CRITICAL ERROR: cannot read the game's core file: \"core.dat\" inflates to more "
                                 "than 16777216 bytes"));
    }
}

// Every damaged core file kept, read as start-up reads "core.dat": start-up ends with code
// 42 and a line that names the file and the reason it is refused for. A file kept among them
// must say here what it is refused for.
TEST_F(CoreFileTest, EveryDamagedCoreFileIsRefusedForItsReason)
{
    const struct {
        const char* name;
        const char* reason;
    } damaged[] = {
        {"huge-string-length.dat", "a collection of 8390049976180277418 elements"},
        // The sample's sparkle with one bit of its rate flipped: 40 particles a second became
        // 7.4e20, which its first frame turned into an int.
        {"ub-effect-flow-one-bit.dat",
         "effect \"sparkle\": layers_[0].emitters_[0].flow_ is 7.3787e+20, outside -100000 to 100000 particles a second"},
    };
    const char* fixtures = std::getenv("VANTOR_TEST_FIXTURES");
    ASSERT_NE(fixtures, nullptr);
    const std::filesystem::path folder = std::filesystem::path(fixtures) / "damaged" / "core";
    std::set<std::string> listed;
    for (const auto& file : damaged)
        listed.insert(file.name);
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(listed.count(entry.path().filename().string()), 1u)
            << entry.path() << " is kept without the reason it is refused for";

    // The dying children end without the fixture's clean-up; they must hold nothing on the heap.
    Cursor::dispose();
    for (const auto& file : damaged) {
        SCOPED_TRACE(file.name);
        std::filesystem::copy_file(folder / file.name, CORE_FILE_NAME,
                                   std::filesystem::copy_options::overwrite_existing);
        // The program copies its critical lines to the terminal it was started from.
        EXPECT_EXIT(
            {
                loadCore();
                std::exit(0);
            },
            ::testing::ExitedWithCode(42),
            ::testing::AllOf(::testing::HasSubstr("CRITICAL ERROR: cannot read the game's core file: core.dat: "),
                             ::testing::HasSubstr(file.reason)));
    }
}

TEST_F(CoreFileTest, FailedWriteKeepsThePreviousCoreFile)
{
    fillCore("A", 3);
    ASSERT_TRUE(compileCore());
    const std::string previous = coreFile();

    // The last item cannot be written: nothing of the new file may replace the old one.
    fillCore("B", 6);
    delete Cursor::image_;
    Cursor::image_ = new UnregisteredPicture();
    log_.take();
    EXPECT_FALSE(compileCore());
    EXPECT_EQ(coreFile(), previous);
    EXPECT_FALSE(std::filesystem::exists(std::string(CORE_FILE_NAME) + ".tmp"));
    bool reported = false;
    for (const std::string& line : progressLines(log_.take()))
        reported = reported || line.rfind("Exception ", 0) == 0;
    EXPECT_TRUE(reported);

    // The kept file still reads as the first one.
    delete Cursor::image_;
    Cursor::image_ = nullptr;
    loadCore();
    EXPECT_EQ(StringManager::instance().strings_.at("greeting"), "Hello A");
    ASSERT_NE(Cursor::image_, nullptr);
    EXPECT_EQ(Cursor::image_->name_, "arrowA");
}

TEST_F(CoreFileTest, WritingCreatesAMissingFileAndReplacesAnExistingOne)
{
    fillCore("A", 3);
    ASSERT_TRUE(compileCore());
    const std::string first = coreFile();
    fillCore("B", 6);
    ASSERT_TRUE(compileCore());
    EXPECT_NE(coreFile(), first);
    fillCore("A", 3);
    loadCore();
    EXPECT_EQ(StringManager::instance().strings_.at("greeting"), "Hello B");
    EXPECT_EQ(configuration_.at("language"), "B");
}

} // namespace
} // namespace vantor
