#include "vfs/Packs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <physfs.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "scene/base/Logger.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"
#include "vfs/PhysFS.h"

namespace vantor {
namespace {

constexpr const char* PROGRAM = "/proc/self/exe";

std::vector<std::string> logLines()
{
    std::istringstream log(test::readWholeFile(Logger::instance().path()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

// A game folder as the working directory, with the logger writing into a private user
// folder, as at start-up.
class GameFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useUserDataFolder(home_);
        Logger::instance();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(game_.path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        if (PhysFS::isInit())
            PhysFS::deinit();
    }

    test::TempDir home_;
    test::TempDir game_;
    std::filesystem::path previous_;
};

struct PacksCase {
    bool sounds;
    bool textures;
};

class MountPacks : public GameFolder, public ::testing::WithParamInterface<PacksCase> {};

// Whatever pack is missing, the other one is still mounted, each failure leaves one raw
// line in the log, and start-up goes on.
TEST_P(MountPacks, EachPackIsMountedOnItsOwn)
{
    const PacksCase c = GetParam();
    if (c.sounds) {
        test::ZipWriter zip;
        zip.add("click.ogg", "sound");
        zip.writeTo(game_.file("sounds.pak"));
    }
    if (c.textures) {
        test::ZipWriter zip;
        zip.add("menu/back.png", "picture");
        zip.writeTo(game_.file("textures.pak"));
    }
    PhysFS::init(PROGRAM, false);

    EXPECT_NO_THROW(mountPacks());

    EXPECT_EQ(PhysFS::exists("/sounds/click.ogg"), c.sounds);
    EXPECT_EQ(PhysFS::exists("/textures/menu/back.png"), c.textures);
    std::vector<std::string> expectedPath;
    if (c.sounds)
        expectedPath.push_back("sounds.pak");
    if (c.textures)
        expectedPath.push_back("textures.pak");
    EXPECT_EQ(PhysFS::getSearchPath(), expectedPath);

    const std::string failure = std::string("ERROR! Exception : ") + PHYSFS_getErrorByCode(PHYSFS_ERR_NOT_FOUND);
    const std::vector<std::string> lines = logLines();
    const auto failures = std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line.starts_with(failure); });
    EXPECT_EQ(failures, (c.sounds ? 0 : 1) + (c.textures ? 0 : 1));
}

// The archive library's text alone ("not found", "unsupported") names no file: the line
// says which pack, where it was looked for, and what is wrong with it.
TEST_F(GameFolder, AFailedPackIsNamedWithItsReason)
{
    struct Case {
        const char* what;
        const char* content; // null: no file
        const char* reason;
    };
    const Case cases[] = {
        {"missing", nullptr, "is missing"},
        {"damaged", "PK\x03\x04 this is no archive", "cannot be read as an archive: it is damaged or no ZIP file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(game_.file("sounds.pak"));
        if (c.content != nullptr)
            test::writeWholeFile(game_.file("sounds.pak"), c.content);
        PhysFS::init(PROGRAM, false);
        mountPacks();
        PhysFS::deinit();
        const std::string named =
            "the pack \"" + (std::filesystem::current_path() / "sounds.pak").string() + "\" " + c.reason;
        const std::vector<std::string> lines = logLines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.starts_with("ERROR! Exception : ") && line.find(named) != std::string::npos;
                                }),
                  1)
            << test::readWholeFile(Logger::instance().path());
    }
}

INSTANTIATE_TEST_SUITE_P(Packs, MountPacks,
                         ::testing::Values(PacksCase{true, true}, PacksCase{false, true}, PacksCase{true, false},
                                           PacksCase{false, false}),
                         [](const ::testing::TestParamInfo<PacksCase>& info) {
                             return std::string(info.param.sounds ? "Sounds" : "NoSounds") +
                                    (info.param.textures ? "Textures" : "NoTextures");
                         });

// A program that is not in the game's folder (a fuzz target) names it: the packs are found
// there, and their files still open after the working directory changes again, as a pack
// is opened anew by the name it was mounted under for every file read from it.
TEST_F(GameFolder, PacksOfANamedFolderOpenTheirFilesFromAnywhere)
{
    struct PackCase {
        const char* pack;
        const char* inside;
        const char* path;
        const char* content;
    };
    const PackCase cases[] = {
        {"sounds.pak", "click.ogg", "/sounds/click.ogg", "sound"},
        {"textures.pak", "menu/back.png", "/textures/menu/back.png", "picture"},
    };
    for (const PackCase& c : cases) {
        test::ZipWriter zip;
        zip.add(c.inside, c.content);
        zip.writeTo(game_.file(c.pack));
    }
    std::filesystem::current_path(home_.path());
    PhysFS::init(PROGRAM, false);
    mountPacks(game_.path().string());
    std::filesystem::current_path(previous_);

    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.path);
        PhysFS::FileDevice file(c.path, PhysFS::OM_READ);
        std::string content(64, '\0');
        content.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file.read(content.data(), 64))));
        file.close();
        EXPECT_EQ(content, c.content);
    }
}

using DeinitForExit = GameFolder;

TEST_F(DeinitForExit, ShutsARunningFileSystemDown)
{
    PhysFS::init(PROGRAM, false);
    EXPECT_TRUE(deinitForExit());
    EXPECT_FALSE(PhysFS::isInit());
}

TEST_F(DeinitForExit, DoesNothingWhenTheFileSystemIsNotRunning)
{
    EXPECT_TRUE(deinitForExit());
    EXPECT_FALSE(PhysFS::isInit());
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("ERROR: "), std::string::npos) << line;
}

// Reads the log file a fresh process opens: a process of its own.
using DeinitForExitInAFreshProcess = DeinitForExit;
TEST_F(DeinitForExitInAFreshProcess, AFailedShutdownIsLoggedAndReportedInsteadOfThrown)
{
    // PhysicsFS will not shut down while a written file fails to flush, and /dev/null
    // cannot be synced. The stuck handle can never be released, so the file system is
    // left broken in a child process and only the log comes back here.
    EXPECT_EXIT(
        {
            PhysFS::init(PROGRAM, false);
            PhysFS::setWriteDir("/dev");
            PhysFS::FileDevice stuck("null", PhysFS::OM_WRITE);
            const bool shutDown = deinitForExit();
            std::exit(shutDown ? 1 : PhysFS::isInit() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");

    const std::string reason = PHYSFS_getErrorByCode(PHYSFS_ERR_FILES_STILL_OPEN);
    const std::vector<std::string> lines = logLines();
    const auto logged = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind("D[", 0) == 0 && line.find("\t\"ERROR: ") != std::string::npos &&
               line.find(reason) != std::string::npos;
    });
    EXPECT_NE(logged, lines.end()) << test::readWholeFile(Logger::instance().path());
}

} // namespace
} // namespace vantor
