/*
 * Checks the PhysFS wrapper, its stream device and the SDL read and write streams against the real
 * PhysicsFS library. The MountedPack tests build a ZIP archive of known files, mount it at
 * "/textures", and then read, seek, list and provoke failures in it. One table of seeks drives
 * both the device and the SDL stream, so the two cannot drift apart. PhysicsFS holds one state for
 * the whole process: init must come before a mount, and a test must leave the library shut down
 * for the next one. The lifecycle tests therefore call init and deinit themselves.
 */
#include "vfs/PhysFS.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <physfs.h>

#include <boost/iostreams/stream.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/ZipWriter.h"
#include "vfs/PhysFSRWops.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using PackStream = boost::iostreams::stream<PhysFS::FileDevice>;

// On Linux this link leads to the running test program, so init gets a program path that exists
// whatever the working directory is.
constexpr const char* PROGRAM = "/proc/self/exe";
// Each byte names its own position: offset 7 holds '7'. A wrong seek therefore shows up as a wrong
// digit.
constexpr const char* DIGITS = "0123456789";
constexpr int DIGITS_SIZE = 10;

// Expected messages are asked of PhysicsFS itself, so the tests compare against the linked
// library's wording and not a copy of it.
std::string errorText(PHYSFS_ErrorCode code)
{
    return PHYSFS_getErrorByCode(code);
}

// Text of many lines, longer than a stream buffer, so line reading crosses refills.
std::string manyLines()
{
    // The line numbers make every line different, so a lost or repeated buffer shows up at a
    // definite index. The text comes to 13890 bytes: 10 lines of 7, 90 of 8, 900 of 9 and 500 of
    // 10.
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Appends the low bytes of the value, lowest first, whatever the machine's own byte order: 70 in 4
// bytes becomes 46 00 00 00 in hex, and 24 in 2 bytes becomes 18 00.
void putLE(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 2x2 24-bit BMP: top row red, green; bottom row blue, white.
std::string tinyBmp()
{
    std::string bmp = "BM";
    putLE(bmp, 70, 4); // file size: 54 header bytes + 2 rows of 8
    putLE(bmp, 0, 4);
    putLE(bmp, 54, 4); // pixel data offset
    putLE(bmp, 40, 4); // info header size
    putLE(bmp, 2, 4);  // width
    putLE(bmp, 2, 4);  // height: positive, rows stored bottom-up
    putLE(bmp, 1, 2);  // planes
    putLE(bmp, 24, 2); // bits per pixel
    putLE(bmp, 0, 4);  // no compression
    // Size of the pixel data: 2 rows of 8 bytes, the same 16 that make up the file size of 70
    // after the 54 header bytes.
    putLE(bmp, 16, 4);
    putLE(bmp, 2835, 4);
    putLE(bmp, 2835, 4);
    putLE(bmp, 0, 4);
    putLE(bmp, 0, 4);
    // Pixels as blue, green, red; each row padded to 4 bytes.
    bmp += std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8); // bottom: blue, white
    // Two pixels take 6 bytes, so 2 zero bytes pad the row to 8. The length is given because the
    // text holds zero bytes, and a plain C string would end at the first of them.
    bmp += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8); // top: red, green
    return bmp;
}

// The empty line and the missing final newline are deliberate edge cases for line reading. The 45
// bytes are also no multiple of 4, which the whole-object read below relies on.
const std::string README = "first line\nsecond line\n\nlast line without end";

// A pack built by the test and mounted where the game's pictures live.
class MountedPack : public ::testing::Test {
protected:
    void SetUp() override
    {
        PhysFS::init(PROGRAM, false);
        test::ZipWriter zip;
        zip.add("readme.txt", README);
        zip.add("digits.txt", DIGITS);
        // An entry of no bytes, to tell an empty file from a missing one.
        zip.add("empty.txt", "");
        zip.add("many.txt", manyLines());
        zip.add("images/tiny.bmp", tinyBmp());
        // Two files beside a subfolder let the listing tests see that files and folders are
        // separated and that a listing does not descend.
        zip.add("sub/a.txt", "a");
        zip.add("sub/b.txt", "b");
        zip.add("sub/deeper/c.txt", "c");
        // The archive has to be complete on disk before it is mounted.
        zip.writeTo(pack());
        PhysFS::mount(pack(), "/textures", true);
    }
    // The check matters because deinit throws when the library is not running. The temporary
    // folder is a member, so it is destroyed after this has closed the pack.
    void TearDown() override
    {
        if (PhysFS::isInit())
            PhysFS::deinit();
    }
    std::string pack() const { return dir_.file("data.pak"); }

    test::TempDir dir_;
};

// Reads until getline fails. A last line without a newline is still returned, since getline fails
// only when it extracts nothing at all.
std::vector<std::string> linesOf(const std::string& path)
{
    PackStream in(path, PhysFS::OM_READ);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // A failing read also ends the loop, but an exception from the device sets the stream's bad
    // bit. The two checks together tell a true end of file from an error.
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.bad());
    return lines;
}

TEST_F(MountedPack, TextFilesReadLineByLineThroughAStream)
{
    EXPECT_THAT(linesOf("/textures/readme.txt"), ElementsAre("first line", "second line", "", "last line without end"));

    const std::vector<std::string> many = linesOf("/textures/many.txt");
    // Asserted, not expected: the loop below would otherwise compare lines of a truncated list.
    ASSERT_EQ(many.size(), 1500u);
    for (std::size_t i = 0; i < many.size(); ++i)
        ASSERT_EQ(many[i], "line " + std::to_string(i));
}

TEST_F(MountedPack, AnEmptyFileIsAtItsEndOnTheFirstRead)
{
    PhysFS::FileDevice device("/textures/empty.txt", PhysFS::OM_READ);
    char buffer[8];
    // The device reports the end as a count of 0, and the stream built on it below must turn that
    // into its own end-of-file state.
    EXPECT_EQ(device.read(buffer, sizeof buffer), 0);
    device.close();

    PackStream in("/textures/empty.txt", PhysFS::OM_READ);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.bad());
}

// One table for both ways into a file: the stream device and the SDL read stream must
// land on the same byte, and refuse the same positions. A -1 expected position means the
// seek fails.
struct SeekCase {
    int start; // position reached first, from the beginning
    int offset;
    int whence; // RW_SEEK_SET, RW_SEEK_CUR or RW_SEEK_END
    int expected;
};

// Starts other than 0 show whether the origin is respected: from 3, an offset of 4 lands on 4 from
// the beginning but on 7 from the current position. Position 10, just past the last digit, is a
// valid place to stand, while 11 and anything below 0 are refused.
constexpr SeekCase SEEK_CASES[] = {
    {0, 0, RW_SEEK_SET, 0},
    {3, 4, RW_SEEK_SET, 4},
    {3, 4, RW_SEEK_CUR, 7},
    {7, -2, RW_SEEK_CUR, 5},
    {2, 0, RW_SEEK_CUR, 2},
    {5, -1, RW_SEEK_END, DIGITS_SIZE - 1},
    {5, -DIGITS_SIZE, RW_SEEK_END, 0},
    {5, 0, RW_SEEK_END, DIGITS_SIZE},
    {0, -1, RW_SEEK_SET, -1},
    {4, -5, RW_SEEK_CUR, -1},
    {0, -DIGITS_SIZE - 1, RW_SEEK_END, -1},
    {0, DIGITS_SIZE + 1, RW_SEEK_SET, -1}, // a packed file cannot grow past its end
};

// Translates SDL's origin for the stream device. Whatever is neither SET nor CUR counts as the
// end, which suffices for the three origins in the table.
std::ios_base::seekdir directionOf(int whence)
{
    return whence == RW_SEEK_SET ? std::ios_base::beg : whence == RW_SEEK_CUR ? std::ios_base::cur : std::ios_base::end;
}

// The byte at the current position, or -1 at the end.
int nextByte(PhysFS::FileDevice& device)
{
    char c = 0;
    // The digits are ASCII, so none of them can be mistaken for the -1 that marks the end.
    return device.read(&c, 1) == 1 ? c : -1;
}

int nextByte(SDL_RWops* stream)
{
    char c = 0;
    return SDL_RWread(stream, &c, 1, 1) == 1 ? c : -1;
}

// Matches what nextByte returns: position 7 gives '7', and position 10 gives -1. The position must
// not be negative, so callers ask only after a seek that should succeed.
int byteAt(int position)
{
    return position < DIGITS_SIZE ? DIGITS[position] : -1;
}

TEST_F(MountedPack, DeviceSeeksFromEachOrigin)
{
    for (const SeekCase& c : SEEK_CASES) {
        SCOPED_TRACE(::testing::Message() << c.start << " then " << c.offset << " from " << c.whence);
        PhysFS::FileDevice device("/textures/digits.txt", PhysFS::OM_READ);
        // The start must be reached for the case to mean anything, hence the assertion.
        ASSERT_EQ(device.seek(c.start, std::ios_base::beg), c.start);
        if (c.expected < 0) {
            EXPECT_THROW(device.seek(c.offset, directionOf(c.whence)), PhysFS::Exception);
            // A seek by 0 from the current position moves nothing and so serves as a query for the
            // position.
            EXPECT_EQ(device.seek(0, std::ios_base::cur), c.start); // a refused seek does not move
        } else {
            EXPECT_EQ(device.seek(c.offset, directionOf(c.whence)), c.expected);
            EXPECT_EQ(device.seek(0, std::ios_base::cur), c.expected);
            EXPECT_EQ(nextByte(device), byteAt(c.expected));
        }
        device.close();
    }
}

TEST_F(MountedPack, SdlStreamSeeksFromEachOrigin)
{
    for (const SeekCase& c : SEEK_CASES) {
        SCOPED_TRACE(::testing::Message() << c.start << " then " << c.offset << " from " << c.whence);
        SDL_RWops* stream = PHYSFSRWOPS_openRead("/textures/digits.txt");
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(SDL_RWseek(stream, c.start, RW_SEEK_SET), c.start);
        // SDL callers get a refusal as a return value of -1, not as an exception, so the table's
        // expected value can be compared directly in both cases.
        EXPECT_EQ(SDL_RWseek(stream, c.offset, c.whence), c.expected);
        if (c.expected >= 0) {
            EXPECT_EQ(SDL_RWtell(stream), c.expected);
            EXPECT_EQ(nextByte(stream), byteAt(c.expected));
        } else {
            EXPECT_EQ(SDL_RWtell(stream), c.start); // a refused seek does not move
        }
        EXPECT_EQ(SDL_RWclose(stream), 0);
    }
}

TEST_F(MountedPack, StreamSeeksThroughItsBuffer)
{
    PackStream in("/textures/many.txt", PhysFS::OM_READ);
    const std::string text = manyLines();
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(line.size() + 1));
    in.seekg(-1, std::ios_base::end);
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(text.size() - 1));
    EXPECT_EQ(in.get(), '\n');
    in.seekg(5000, std::ios_base::beg);
    // Relative to the reader's position again: 5000 - 3 = 4997, even though the device may stand
    // elsewhere after filling the buffer.
    in.seekg(-3, std::ios_base::cur);
    EXPECT_EQ(in.get(), text[4997]);
}

TEST_F(MountedPack, SdlStreamReadsWholeObjectsAndReportsEndOfFile)
{
    SDL_RWops* stream = PHYSFSRWOPS_openRead("/textures/readme.txt");
    ASSERT_NE(stream, nullptr);
    char buffer[64] = {};
    EXPECT_EQ(SDL_RWread(stream, buffer, 1, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "first");
    EXPECT_EQ(SDL_RWtell(stream), 5);

    ASSERT_EQ(SDL_RWseek(stream, 0, RW_SEEK_SET), 0);
    const int size = static_cast<int>(README.size());
    // SDL counts whole objects: 45 bytes make 11 objects of 4, with one byte over. The next check
    // shows that this last byte is delivered as well, and the read after it finds nothing left.
    EXPECT_EQ(SDL_RWread(stream, buffer, 4, 100), size / 4);
    EXPECT_EQ(std::string(buffer, size), README);
    EXPECT_EQ(SDL_RWread(stream, buffer, 1, 1), 0);
    EXPECT_EQ(SDL_RWclose(stream), 0);
}

TEST_F(MountedPack, SdlLoadsABitmapFromThePack)
{
    SDL_RWops* stream = PHYSFSRWOPS_openRead("/textures/images/tiny.bmp");
    ASSERT_NE(stream, nullptr);
    // The 1 hands the stream over to SDL, so the test must not close it again.
    SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1); // SDL closes the stream
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(surface->w, 2);
    ASSERT_EQ(surface->h, 2);
    // Coordinates count from the top, while the file stores its bottom row first: red at (0, 0)
    // comes from the second stored row.
    const struct {
        int x, y;
        Uint8 r, g, b;
    } pixels[] = {{0, 0, 255, 0, 0}, {1, 0, 0, 255, 0}, {0, 1, 0, 0, 255}, {1, 1, 255, 255, 255}};
    const int bytesPerPixel = surface->format->BytesPerPixel;
    for (const auto& p : pixels) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        // Rows are stepped by pitch, not by width times pixel size, because a surface may pad its
        // rows.
        const Uint8* at = static_cast<const Uint8*>(surface->pixels) + p.y * surface->pitch + p.x * bytesPerPixel;
        // Builds the pixel with the lowest address as its lowest byte, as a little-endian machine
        // would load it, and lets SDL split it by the surface's own format.
        Uint32 value = 0;
        for (int i = 0; i < bytesPerPixel; ++i)
            value |= static_cast<Uint32>(at[i]) << (8 * i);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        EXPECT_EQ(r, p.r);
        EXPECT_EQ(g, p.g);
        EXPECT_EQ(b, p.b);
    }
    SDL_FreeSurface(surface);
}

TEST_F(MountedPack, SdlStreamOfAMissingFileIsNullWithPhysicsFsText)
{
    // The same missing file makes FileDevice throw; here the caller gets null and finds the reason
    // in SDL's error text.
    EXPECT_EQ(PHYSFSRWOPS_openRead("/textures/missing.bmp"), nullptr);
    EXPECT_EQ(std::string(SDL_GetError()), errorText(PHYSFS_ERR_NOT_FOUND));
}

TEST_F(MountedPack, ExistenceIsAnsweredWithoutThrowing)
{
    // Folders count as existing. The file at the archive's root is found under the mount point
    // only, not at "/" or under another folder.
    const struct {
        const char* path;
        bool exists;
    } cases[] = {
        {"/textures/readme.txt", true},   {"/textures/sub", true},        {"/textures/sub/deeper/c.txt", true},
        {"/textures/missing.txt", false}, {"/sounds/readme.txt", false}, {"/readme.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts as the wrong answer, so a call that throws cannot pass the comparison by luck.
        bool result = !c.exists;
        EXPECT_NO_THROW(result = PhysFS::exists(c.path));
        EXPECT_EQ(result, c.exists);
    }
}

TEST_F(MountedPack, ListingsSplitFilesFromFoldersOfTheGivenFolder)
{
    // Names come without their folder, and c.txt is absent because it lies one level deeper.
    // ElementsAre checks the order too.
    EXPECT_THAT(PhysFS::listFiles("/textures/sub"), ElementsAre("a.txt", "b.txt"));
    EXPECT_THAT(PhysFS::listDirectories("/textures/sub"), ElementsAre("deeper"));
    EXPECT_THAT(PhysFS::listFiles("/textures"), ElementsAre("digits.txt", "empty.txt", "many.txt", "readme.txt"));
    EXPECT_THAT(PhysFS::listDirectories("/textures"), ElementsAre("images", "sub"));
    // The mount point itself shows up as a folder of the root, though the archive has no entry of
    // that name.
    EXPECT_THAT(PhysFS::listDirectories("/"), ElementsAre("textures"));
    EXPECT_THAT(PhysFS::listFiles("/"), ElementsAre());
    EXPECT_THAT(PhysFS::enumerateFiles("/textures/sub"), ElementsAre("a.txt", "b.txt", "deeper"));
}

TEST_F(MountedPack, TheSearchPathKnowsThePackAndWhereItIsMounted)
{
    EXPECT_THAT(PhysFS::getSearchPath(), ElementsAre(pack()));
    EXPECT_EQ(PhysFS::getMountPoint(pack()), "textures/"); // PhysicsFS's own spelling of "/textures"
    // The answer is the archive that holds the file, not a folder inside it.
    EXPECT_EQ(PhysFS::getRealDir("/textures/sub/a.txt"), pack());
    EXPECT_TRUE(PhysFS::isDirectory("/textures/images"));
    EXPECT_FALSE(PhysFS::isDirectory("/textures/images/tiny.bmp"));
    EXPECT_THAT(PhysFS::supportedArchiveTypes(), ::testing::Contains("ZIP"));

    // Unmounting takes the archive's path as it was given to mount, not the mount point.
    PhysFS::removeFromSearchPath(pack());
    EXPECT_THAT(PhysFS::getSearchPath(), ElementsAre());
    EXPECT_FALSE(PhysFS::exists("/textures/readme.txt"));
}

// Every failure PhysicsFS reports arrives as PhysFS::Exception with PhysicsFS's own text,
// except the two operations that have a message of their own.
TEST_F(MountedPack, FailuresThrowWithTheirText)
{
    // The fixture supplies the conditions: the library is already running, so a second init fails,
    // and no write folder is set, so mkdir, remove and opening for writing all fail for that
    // reason.
    const struct {
        const char* name;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"open missing", [] { PhysFS::FileDevice("/textures/missing.txt", PhysFS::OM_READ); },
         errorText(PHYSFS_ERR_NOT_FOUND)},
        {"mount missing", [this] { PhysFS::mount(dir_.file("missing.pak"), "/sounds", true); },
         errorText(PHYSFS_ERR_NOT_FOUND)},
        {"real dir", [] { PhysFS::getRealDir("/textures/missing.txt"); }, "PhysFS::getRealDir: File not found"},
        {"mod time", [] { PhysFS::getLastModTime("/textures/missing.txt"); },
         "PhysFS::getLastModTime: Can't determine time of last modification"},
        {"mount point", [this] { PhysFS::getMountPoint(dir_.file("other.pak")); }, errorText(PHYSFS_ERR_NOT_MOUNTED)},
        {"unmount", [this] { PhysFS::removeFromSearchPath(dir_.file("other.pak")); },
         errorText(PHYSFS_ERR_NOT_MOUNTED)},
        {"write dir", [this] { PhysFS::setWriteDir(dir_.file("no-such-folder")); }, errorText(PHYSFS_ERR_NOT_FOUND)},
        {"mkdir", [] { PhysFS::mkdir("saves"); }, errorText(PHYSFS_ERR_NO_WRITE_DIR)},
        {"remove", [] { PhysFS::remove("saves"); }, errorText(PHYSFS_ERR_NO_WRITE_DIR)},
        {"open write", [] { PhysFS::FileDevice("out.txt", PhysFS::OM_WRITE); }, errorText(PHYSFS_ERR_NO_WRITE_DIR)},
        {"init twice", [] { PhysFS::init(PROGRAM, false); }, errorText(PHYSFS_ERR_IS_INITIALIZED)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached only if the call returns normally. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "no exception";
        } catch (const PhysFS::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(MountedPack, FilesAreWrittenAndAppendedInTheWriteFolder)
{
    test::TempDir out;
    PhysFS::setWriteDir(out.path().string());
    EXPECT_EQ(PhysFS::getWriteDir(), out.path().string());

    {
        // The block closes the file at its end, before it is opened again for appending. The
        // explicit flush pushes the text through to the device while the stream's state can still
        // be checked.
        PackStream stream("notes.txt", PhysFS::OM_WRITE);
        stream << "first\n";
        stream.flush();
        EXPECT_TRUE(stream.good());
    }
    {
        PackStream stream("notes.txt", PhysFS::OM_APPEND);
        stream << "second\n";
    }
    EXPECT_EQ(test::readWholeFile(out.file("notes.txt")), "first\nsecond\n");

    SDL_RWops* stream = PHYSFSRWOPS_openWrite("bytes.bin");
    ASSERT_NE(stream, nullptr);
    // Three objects of 2 bytes: the result counts objects, not the 6 bytes written.
    EXPECT_EQ(SDL_RWwrite(stream, "abcdef", 2, 3), 3);
    EXPECT_EQ(SDL_RWclose(stream), 0);
    stream = PHYSFSRWOPS_openAppend("bytes.bin");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(SDL_RWwrite(stream, "gh", 1, 2), 2);
    EXPECT_EQ(SDL_RWclose(stream), 0);
    EXPECT_EQ(test::readWholeFile(out.file("bytes.bin")), "abcdefgh");

    // The missing parent folder "saves" is created along with "slot1".
    PhysFS::mkdir("saves/slot1");
    EXPECT_TRUE(std::filesystem::is_directory(out.file("saves/slot1")));
    PhysFS::remove("saves/slot1");
    EXPECT_FALSE(std::filesystem::exists(out.file("saves/slot1")));
}

TEST(PhysFSLifecycle, InitAndDeinitFollowPhysicsFs)
{
    // Holds only if whatever ran earlier in this process shut the library down.
    EXPECT_FALSE(PhysFS::isInit());
    PhysFS::init(PROGRAM, false);
    EXPECT_TRUE(PhysFS::isInit());
    PhysFS::deinit();
    EXPECT_FALSE(PhysFS::isInit());
    try {
        PhysFS::deinit();
        ADD_FAILURE() << "no exception";
    } catch (const PhysFS::Exception& e) {
        EXPECT_EQ(std::string(e.what()), errorText(PHYSFS_ERR_NOT_INITIALIZED));
    }
}

TEST(PhysFSLifecycle, ProgramAndUserFoldersAreKeptFromTheFirstCall)
{
    PhysFS::init(PROGRAM, false);
    // Both folders must be asked for while PhysicsFS is running, since that first answer is what
    // remains available after deinit.
    const std::string base = PhysFS::getBaseDir();
    const std::string user = PhysFS::getUserDir();
    EXPECT_EQ(base, PHYSFS_getBaseDir());
    EXPECT_FALSE(user.empty());
    EXPECT_EQ(PhysFS::getBaseDir(), base);
    PhysFS::deinit();
    // PhysicsFS has forgotten them now; the engine has not.
    EXPECT_EQ(PHYSFS_getBaseDir(), nullptr);
    EXPECT_EQ(PhysFS::getBaseDir(), base);
    EXPECT_EQ(PhysFS::getUserDir(), user);
}

TEST(PhysFSLifecycle, SymbolicLinksAreFollowedOnlyWhenPermitted)
{
    test::TempDir dir;
    test::writeWholeFile(dir.file("real.txt"), "x");
    std::filesystem::create_symlink(dir.file("real.txt"), dir.file("link.txt"));
    // The permission is an argument of init, so each setting needs a fresh start of the library
    // and a fresh mount.
    for (bool permit : {false, true}) {
        SCOPED_TRACE(permit);
        PhysFS::init(PROGRAM, permit);
        PhysFS::mount(dir.path().string(), "/data", true);
        EXPECT_TRUE(PhysFS::exists("/data/real.txt"));
        // The real file is visible in both rounds; only the link depends on the permission.
        EXPECT_EQ(PhysFS::exists("/data/link.txt"), permit);
        PhysFS::deinit();
    }
}

TEST(PhysFSException, CarriesItsTextAndCopiesIt)
{
    const PhysFS::Exception original("broken pack");
    const PhysFS::Exception copy = original; // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_STREQ(copy.what(), "broken pack");
    // Different addresses show that the copy has a text buffer of its own and does not point into
    // the original.
    EXPECT_NE(copy.what(), original.what());
}

} // namespace
} // namespace vantor
