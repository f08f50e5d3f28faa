/*
 * Runs replaceFile against a real temporary folder, with different things already lying at the
 * target path or at its temporary name. Each table row sets up the disk, says whether the writer
 * callback throws, and gives the expected result, failure text and leftovers. The single
 * parameterized test prepares that state, makes the call, then checks the target and the temporary
 * name separately, because a failed call must leave the old content in place.
 */
#include "scene/core/FileReplacement.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// What holds the temporary file's name, or the file's own, before the write.
enum class Before {
    Nothing,
    LeftoverTemporaryFile, // a copy killed while writing left it
    EmptyFolderAtTheTemporaryName,
    FolderAtThePath,
};

// What the temporary name holds after the call.
enum class After {
    Nothing,
    TheSameFolder,
};

struct ReplaceCase {
    const char* name;
    Before before;
    bool writerThrows;
    bool replaced;
    const char* failure; // how the failure's text begins; "" when it succeeds
    After temporary;
};

void PrintTo(const ReplaceCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr const char* OLD = "the previous file";
constexpr const char* NEW = "the new file";

class FileReplacement : public ::testing::TestWithParam<ReplaceCase> {
protected:
    std::string path() const { return dir_.file("game.sav"); }
    // Has to spell the same name replaceFile uses for its temporary file, or the leftover and
    // folder cases would put their obstacles where nothing meets them.
    std::string temporary() const { return path() + ".tmp"; }

    test::TempDir dir_;
};

TEST_P(FileReplacement, ReplacesTheFileWholeAndClearsOnlyWhatItWrote)
{
    const ReplaceCase& c = GetParam();
    // Skipped for the folder case, where the path itself must become a directory.
    if (c.before != Before::FolderAtThePath)
        test::writeWholeFile(path(), OLD);
    switch (c.before) {
    case Before::Nothing:
        break;
    case Before::LeftoverTemporaryFile:
        // Longer than NEW on purpose: if the old bytes were not discarded, their tail would follow
        // the new text and the final comparison would fail.
        test::writeWholeFile(temporary(), "half a file, longer than the new one");
        break;
    case Before::EmptyFolderAtTheTemporaryName:
        fs::create_directory(temporary());
        break;
    case Before::FolderAtThePath:
        // The inner folder makes the directory non-empty, so a plain remove cannot clear it, and
        // its survival shows that nothing inside was touched.
        fs::create_directories(fs::path(path()) / "inside");
        break;
    }

    std::string failure;
    const bool replaced = replaceFile(
        path(),
        [&c](std::ostream& out) {
            // Writes before throwing, so the temporary file may already have content when the
            // failure has to be cleaned up.
            out << NEW;
            if (c.writerThrows)
                throw std::runtime_error("the writer gave up");
        },
        failure);

    EXPECT_EQ(replaced, c.replaced);
    EXPECT_TRUE(failure.starts_with(c.failure)) << failure;
    if (c.before == Before::FolderAtThePath) {
        EXPECT_TRUE(fs::is_directory(fs::path(path()) / "inside")) << "the folder in the way is left whole";
    } else {
        // With "WriterThrows", replaced is false, so OLD must still be read back although the
        // writer had already produced NEW.
        EXPECT_EQ(test::readWholeFile(path()), c.replaced ? NEW : OLD);
    }
    switch (c.temporary) {
    case After::Nothing:
        EXPECT_FALSE(fs::exists(temporary()));
        break;
    case After::TheSameFolder:
        EXPECT_TRUE(fs::is_directory(temporary())) << "not this call's to remove";
        // Still empty as well as present: the call put nothing inside the folder it found.
        EXPECT_TRUE(fs::is_empty(temporary()));
        break;
    }
}

const ReplaceCase REPLACE_CASES[] = {
    {"Written", Before::Nothing, false, true, "", After::Nothing},
    {"OverALeftoverOfAKilledCopy", Before::LeftoverTemporaryFile, false, true, "", After::Nothing},
    {"WriterThrows", Before::Nothing, true, false, "the writer gave up", After::Nothing},
    {"WriterThrowsOverALeftover", Before::LeftoverTemporaryFile, true, false, "the writer gave up", After::Nothing},
    {"TemporaryNameTakenByAFolder", Before::EmptyFolderAtTheTemporaryName, false, false, "cannot create \"",
     After::TheSameFolder},
    {"PathTakenByAFolder", Before::FolderAtThePath, false, false, "cannot replace \"", After::Nothing},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileReplacement, ::testing::ValuesIn(REPLACE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
