#include "scene/text/StringManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "vfs/PhysFS.h"

namespace vantor {
namespace {

// A private folder mounted at "/textual" in the virtual file system.
class StringTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        PhysFS::init(nullptr, false);
        PhysFS::mount(dir_.path().string(), "/textual", true);
    }
    void TearDown() override { PhysFS::deinit(); }

    void write(const std::string& name, const std::string& content) const
    {
        test::writeWholeFile(dir_.file(name), content);
    }

    test::TempDir dir_;
};

TEST_F(StringTable, LoadsKeyTabValueLinesAndSkipsTheRest)
{
    StringManager strings;
    strings.strings_["kept"] = "from core";
    strings.strings_["door"] = "old";
    write("strings.txt", "door\tDoor\n"
                         "gate\t\tGate\n"         // runs of tabs count as one
                         "note\tNote\tcomment\n"  // three parts: skipped
                         "single\n"               // one part: skipped
                         "\n"
                         ";hint\tcomment\n"       // a comment even with a tab
                         " ;lamp\tLamp\n"         // not a comment: the blank comes first
                         "cr\tvalue\r\n"          // the carriage return stays in the value
                         "door\tDoor again\n"     // the later value wins
                         "caf\xE9\t\xF7\xE0\xE9"); // bytes as they are, last line without end
    strings.load("strings.txt");
    EXPECT_EQ(strings.strings_, (std::map<std::string, std::string>{
                                    {"kept", "from core"},
                                    {"door", "Door again"},
                                    {"gate", "Gate"},
                                    {" ;lamp", "Lamp"},
                                    {"cr", "value\r"},
                                    {"caf\xE9", "\xF7\xE0\xE9"},
                                }));
}

TEST_F(StringTable, AMissingKeyReadsEmptyAndAddsNothing)
{
    StringManager strings;
    strings.strings_["Door"] = "Door";
    EXPECT_EQ(strings.getString("Door"), "Door");
    EXPECT_EQ(strings.getString("door"), "");
    EXPECT_EQ(strings.getString(""), "");
    EXPECT_EQ(strings.strings_.size(), 1u);
}

TEST_F(StringTable, AMissingSourceEndsTheProgram)
{
    const std::string out = dir_.file("stdout.txt");
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) == nullptr)
                std::exit(1);
            StringManager().load("missing.txt");
            std::exit(0);
        },
        ::testing::ExitedWithCode(2000 & 0xFF), "");
    EXPECT_EQ(test::readWholeFile(out), "BAILING OUT: file not found \"/textual/missing.txt\"\n");
}

} // namespace
} // namespace vantor
