#include "scene/sound/Player.h"

#include <gtest/gtest.h>

#include <boost/archive/binary_oarchive.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/video/OpenAL_AudioInterfaceFactory.h"
#include "platform/video/TheoraVideoClip.h"
#include "scene/core/TypeRegistration.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/SnapshotIArchive.h"
#include "scene/renderer/DX9/DirectXWindow.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/sound/VideoManager.h"
#include "support/VideoFolder.h"

namespace vantor {
namespace {

using test::solidFrames;
using test::waitUntil;
using tools::ClipPlan;
using tools::Rgba;

constexpr Rgba RED{220, 30, 40, 255};
constexpr Rgba BLUE{40, 50, 210, 255};
constexpr Rgba GREEN{30, 200, 60, 255};
constexpr std::uint32_t CLEAR = 0xFF000000u; // the window's colour before anything is drawn
constexpr int FRAME_MS = 40;                 // one frame of a 25 fps clip

// A player whose opacity the test sets (the player itself is always opaque).
class FadingPlayer : public Player {
public:
    explicit FadingPlayer(const std::string& name) : Serializable(name), Player(name) {}
    float getOpacity() const override { return opacity; }
    float opacity = 1.0f;
};

// A player filling the 64 x 48 window of the software renderer, its clips in "/video".
class PlayerFixture : public test::DirectXWindow {
protected:
    void SetUp() override
    {
        DirectXWindow::SetUp();
        player_ = std::make_unique<FadingPlayer>("film");
        player_->setPlacement(Vector5d(32.0, 24.0, 64.0, 48.0, 0.0));
    }
    void TearDown() override
    {
        player_.reset();
        ObjectManager::clear();
        DirectXWindow::TearDown();
    }

    // Opens the clip made from `plan` and waits until it has decoded ahead.
    void load(const ClipPlan& plan, const std::string& name = "clip.ogv")
    {
        player_->setParam("video", videos_.write(name, plan));
        ASSERT_NE(player_->getClip(), nullptr);
        waitForFrames(2);
    }
    void waitForFrames(int count)
    {
        ASSERT_TRUE(waitUntil([&] { return player_->getClip()->getNumReadyFrames() >= count; }));
    }
    // One frame of the game: the player's update, the video manager's (as the scene
    // manager does them) and a drawn frame.
    void step(int ms = FRAME_MS)
    {
        player_->update(ms);
        VideoManager::instance().update(ms);
        frame([&] { player_->draw(nullptr); });
    }
    // Frames until `done` holds; false when it never does within the wall-clock limit.
    bool stepUntil(const std::function<bool()>& done)
    {
        return waitUntil([&] {
            step();
            return done();
        });
    }
    int doneEvents() const
    {
        int count = 0;
        for (const Event& event : ObjectManager::getBus())
            if (event.source_ == "film" && event.type_ == ObjectEvent::Done)
                ++count;
        return count;
    }
    // The centre pixel's colour is the painted one, within the coding's tolerance.
    ::testing::AssertionResult shows(int x, int y, Rgba colour)
    {
        const std::uint32_t p = pixel(x, y);
        const int got[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
        const int want[3] = {colour.r, colour.g, colour.b};
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c]) > 14)
                return ::testing::AssertionFailure() << std::hex << "pixel " << p;
        return ::testing::AssertionSuccess();
    }

    test::VideoFolder videos_;
    std::unique_ptr<FadingPlayer> player_;
};

// ------------------------------------------------------------------ play counts

struct PlayCountCase {
    const char* name;
    const char* playCount;
    std::uint32_t endsToWatch; // clip ends the test waits for
    int doneEvents;            // then expected on the bus
};

class PlayCounts : public PlayerFixture, public ::testing::WithParamInterface<PlayCountCase> {};

TEST_P(PlayCounts, ClipLoopsAsAskedAndReportsTheLastEnd)
{
    const PlayCountCase& c = GetParam();
    load(solidFrames({RED, GREEN, BLUE}));
    player_->setParam("playCount", c.playCount);
    player_->start();
    EXPECT_EQ(doneEvents(), 0);
    ASSERT_TRUE(stepUntil([&] { return player_->playedCount_ >= c.endsToWatch; }));
    // A few frames more: nothing further happens after the last end.
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_EQ(doneEvents(), c.doneEvents);
    EXPECT_EQ(player_->isPlaying(), c.doneEvents == 0);
    if (c.doneEvents > 0) {
        EXPECT_EQ(player_->playedCount_, c.endsToWatch);
    }
}

INSTANTIATE_TEST_SUITE_P(Player, PlayCounts,
                         ::testing::Values(PlayCountCase{"once", "1", 1, 1}, PlayCountCase{"threeTimes", "3", 3, 1},
                                           PlayCountCase{"forEver", "0", 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, StartBeforeFramesAreReadyShowsTheFirstFrameFirst)
{
    // A large first frame takes a while to decode: the clock must wait for it.
    ClipPlan plan = solidFrames({RED, RED, BLUE, BLUE, BLUE, BLUE, BLUE, BLUE}, 640, 480);
    player_->setParam("video", videos_.write("late.ogv", plan));
    ASSERT_NE(player_->getClip(), nullptr);
    player_->start();
    TheoraVideoClip* clip = player_->getClip();
    std::vector<std::uint8_t> first;
    ASSERT_TRUE(stepUntil([&] {
        if (clip->isPaused()) {
            EXPECT_FLOAT_EQ(player_->msTime_, 0.0f) << "no motion before frames are buffered";
        }
        first = player_->getFrameCopy();
        return !first.empty();
    }));
    // Red, not a later blue frame: no time passed while the clip waited. (The frame loop
    // advances the clock before it draws, so the second frame may come first.)
    EXPECT_GT(first[0], 150);
    EXPECT_LT(first[2], 100);
}

TEST_F(PlayerFixture, SettingTheVideoReopensItPausedAndStopped)
{
    load(solidFrames({RED, RED, RED, RED, RED, RED, RED, RED}));
    player_->start();
    ASSERT_TRUE(stepUntil([&] { return player_->msTime_ > 0.1f; }));
    const TheoraVideoClip* before = player_->getClip();
    player_->setParam("video", videos_.write("other.ogv", solidFrames({BLUE, BLUE}, 48, 32)));
    ASSERT_NE(player_->getClip(), nullptr);
    EXPECT_NE(player_->getClip(), before);
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_TRUE(player_->getClip()->isPaused());
    EXPECT_EQ(player_->msTime_, 0.0f);
    EXPECT_EQ(player_->getClip()->getWidth(), 48);
    EXPECT_EQ(player_->getTexture().width_, 64) << "the texture is the clip's size in powers of two";
    EXPECT_EQ(player_->getTexture().height_, 32);
}

// ---------------------------------------------------------------------- drawing

TEST_F(PlayerFixture, PlayingPlayerShowsItsFramesOverItsPlacement)
{
    load(solidFrames({RED, RED, GREEN, GREEN, GREEN, GREEN}));
    player_->start();
    ASSERT_TRUE(stepUntil([&] { return !player_->getFrameCopy().empty(); }));
    EXPECT_TRUE(shows(32, 24, RED));
    EXPECT_TRUE(shows(1, 1, RED));
    EXPECT_TRUE(shows(62, 46, RED));
    ASSERT_TRUE(stepUntil([&] { return shows(32, 24, GREEN); }));
}

TEST_F(PlayerFixture, InvisibleOpacityUploadsFramesButDrawsNothing)
{
    load(solidFrames({RED, RED, RED}));
    player_->opacity = 0.0f;
    player_->start();
    ASSERT_TRUE(stepUntil([&] { return !player_->getFrameCopy().empty(); }));
    EXPECT_EQ(pixel(32, 24), CLEAR);
}

TEST_F(PlayerFixture, MaskLetsTheVideoShowOnlyWhereItIsDrawn)
{
    // The mask covers the left half of the window.
    Blitable mask("mask");
    ASSERT_TRUE(mask.setTexture(solid("half.png", 0xFFFFFFFFu, 32, 48)));
    mask.setPlacement(Vector5d(16.0, 24.0, 32.0, 48.0, 0.0));
    mask.show();
    player_->mask_ = &mask;
    load(solidFrames({RED, RED, RED}));
    player_->start();
    ASSERT_TRUE(stepUntil([&] { return !player_->getFrameCopy().empty(); }));
    EXPECT_TRUE(shows(8, 24, RED));
    EXPECT_TRUE(shows(30, 24, RED));
    EXPECT_EQ(pixel(34, 24), CLEAR);
    EXPECT_EQ(pixel(60, 24), CLEAR);
    player_->mask_ = nullptr;
}

TEST_F(PlayerFixture, AfterSleepAndWakeUpTheLastFrameIsShownAgain)
{
    load(solidFrames({GREEN, GREEN, GREEN, GREEN}));
    // The whole clip decoded first: the decoder's thread then adds no frame behind the
    // count this test compares, however slowly it runs.
    waitForFrames(4);
    player_->start();
    ASSERT_TRUE(stepUntil([&] { return !player_->getFrameCopy().empty(); }));
    player_->stop();
    player_->sleep();
    EXPECT_FALSE(player_->getTexture().isValid()) << "the texture is given back while asleep";
    player_->wakeUp();
    ASSERT_TRUE(player_->getTexture().isValid());
    // Stopped: no new frame is taken, the kept copy is put back.
    const int ready = player_->getClip()->getNumReadyFrames();
    frame([&] { player_->draw(nullptr); });
    EXPECT_TRUE(shows(32, 24, GREEN));
    EXPECT_EQ(player_->getClip()->getNumReadyFrames(), ready);
}

// A loaded level's player holds a texture from its loading on; waking it (the screen it is
// on is shown) gives that texture back before it makes the next, so waking an awake player
// holds no more texture memory than before.
TEST_F(PlayerFixture, WakingAPlayerThatHoldsItsTextureKeepsOneTexture)
{
    load(solidFrames({GREEN, GREEN, GREEN, GREEN}));
    ASSERT_TRUE(player_->getTexture().isValid());
    const std::uint32_t available = getRenderer().getAvailableTextureMemory();
    player_->wakeUp();
    EXPECT_TRUE(player_->getTexture().isValid());
    EXPECT_EQ(getRenderer().getAvailableTextureMemory(), available);
    // Asleep and woken again: still one texture.
    player_->sleep();
    player_->wakeUp();
    EXPECT_EQ(getRenderer().getAvailableTextureMemory(), available);
}

TEST_F(PlayerFixture, ResetStartsTheClipOverAndCountsAgain)
{
    load(solidFrames({RED, RED, GREEN, GREEN, GREEN, GREEN, GREEN, GREEN}));
    player_->setParam("playCount", "2");
    player_->start();
    ASSERT_TRUE(stepUntil([&] { return player_->playedCount_ == 1 && player_->msTime_ > 0.1f; }));
    player_->reset();
    EXPECT_EQ(player_->playedCount_, 0u);
    EXPECT_EQ(player_->getClip()->getTimePosition(), 0.0f);
    EXPECT_TRUE(player_->restoreFrame_);
    // The game's clock waits for the decoder here: on a busy machine frames stepped past
    // before they are decoded would be dropped as late.
    waitForFrames(2);
    // The next frame shown is one of the first two again.
    ASSERT_TRUE(stepUntil([&] { return player_->getFrameCopy()[0] > 150 && player_->getFrameCopy()[1] < 100; }));
}

TEST_F(PlayerFixture, PlayerIsNeverHit)
{
    load(solidFrames({RED, RED}));
    player_->start();
    EXPECT_FALSE(player_->isInside(32, 24));
}

// ------------------------------------------------------------------------ storage

TEST_F(PlayerFixture, LoadedPlayerReopensItsClipFromTheStartPaused)
{
    // A plain player: the archive knows only the engine's classes.
    auto plain = std::make_unique<Player>("film");
    plain->setPlacement(Vector5d(32.0, 24.0, 64.0, 48.0, 0.0));
    player_.reset();
    plain->setParam("video", videos_.write("clip.ogv", solidFrames({RED, GREEN, GREEN, GREEN, GREEN, GREEN})));
    ASSERT_NE(plain->getClip(), nullptr);
    plain->setParam("playCount", "4");
    plain->start();
    ASSERT_TRUE(waitUntil([&] {
        plain->update(FRAME_MS);
        VideoManager::instance().update(FRAME_MS);
        return plain->msTime_ > 0.1f;
    }));
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        Serializable* const saved = plain.get();
        out << saved;
    }
    SnapshotIArchive in(buffer);
    registerTypes(in);
    Serializable* raw = nullptr;
    in >> raw;
    std::unique_ptr<Serializable> back(raw);
    auto* loaded = dynamic_cast<Player*>(back.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->getClip(), nullptr);
    EXPECT_NE(loaded->getClip(), plain->getClip());
    EXPECT_TRUE(loaded->getClip()->isPaused());
    EXPECT_FALSE(loaded->isPlaying());
    EXPECT_EQ(loaded->msTime_, 0.0f);
    EXPECT_EQ(loaded->getClip()->getTimePosition(), 0.0f);
    EXPECT_EQ(loaded->playCount_, 4u);
    EXPECT_EQ(loaded->videoName_, plain->videoName_);
    EXPECT_TRUE(loaded->getFrameCopy().empty());
    EXPECT_TRUE(loaded->restoreFrame_);
}

// ---------------------------------------------------------------------- bad videos

struct UnplayableCase {
    const char* name;
    std::vector<std::uint8_t> (*bytes)(); // null: no file at all
    const char* reason;
};

const UnplayableCase UNPLAYABLE[] = {
    {"missing", nullptr, "file not found"},
    {"empty", [] { return std::vector<std::uint8_t>(); }, "the file is empty"},
    {"notOgg", [] { return std::vector<std::uint8_t>(3000, 0x42); }, "not an Ogg stream"},
    {"soundOnly",
     [] {
         ClipPlan plan;
         plan.video = false;
         plan.soundChannels = 2;
         return tools::writeClip(plan);
     },
     "no Theora video stream (sound only)"},
};

class UnplayableVideos : public PlayerFixture, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(UnplayableVideos, AreLoggedShowNothingAndEndAtOnce)
{
    const UnplayableCase& c = GetParam();
    const std::string path = c.bytes != nullptr ? videos_.writeBytes("bad.ogv", c.bytes()) : "/video/bad.ogv";
    player_->setParam("video", path);
    EXPECT_EQ(player_->getClip(), nullptr);
    std::vector<std::string> errors;
    for (const std::string& text : newRecordTexts())
        if (text.rfind("ERROR: ", 0) == 0)
            errors.push_back(text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "ERROR: failed to open video " + path + " (" + c.reason + ")");

    player_->start();
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(doneEvents(), 1) << "what waits for the end goes on";
    step();
    EXPECT_EQ(pixel(32, 24), CLEAR);
    EXPECT_EQ(doneEvents(), 1);
}

INSTANTIATE_TEST_SUITE_P(Player, UnplayableVideos, ::testing::ValuesIn(UNPLAYABLE),
                         [](const auto& info) { return std::string(info.param.name); });

struct SoundLength {
    const char* name;
    float seconds; // 0: as long as the pictures
};

class VideoWithSound : public PlayerFixture, public ::testing::WithParamInterface<SoundLength> {};

TEST_P(VideoWithSound, PlaysUntilItsSoundHasEnded)
{
    // The tests run OpenAL on its null device, which every installation has.
    ASSERT_TRUE(VideoManager::instance().getAudioFactory()->hasDevice())
        << "no OpenAL device (the tests set ALSOFT_DRIVERS=null)";
    ClipPlan plan = solidFrames({RED, GREEN, BLUE, RED, GREEN, BLUE}); // a quarter of a second
    plan.soundChannels = 2;
    plan.soundSeconds = GetParam().seconds;
    load(plan);
    player_->start();
    ASSERT_TRUE(stepUntil([&] { return doneEvents() == 1; }));
    EXPECT_FALSE(player_->isPlaying());
    // The sound is kept within 40 ms of the clock, and the clock moves a frame at a time.
    const float length = std::max(0.24f, GetParam().seconds);
    EXPECT_GE(player_->msTime_, length - 0.04f - FRAME_MS / 1000.0f);
}

INSTANTIATE_TEST_SUITE_P(Player, VideoWithSound,
                         ::testing::Values(SoundLength{"asLongAsThePictures", 0.0f},
                                           SoundLength{"longerThanThePictures", 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A still picture with a tone: one frame, far shorter than its sound. The clip starts with
// its only frame, plays its sound and ends or loops as asked.
struct StillCase {
    const char* name;
    const char* playCount;
    std::uint32_t endsToWatch;
    int doneEvents;
};

class StillWithSound : public PlayerFixture, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StillWithSound, PlaysItsSoundAndEndsOrLoops)
{
    const StillCase& c = GetParam();
    ASSERT_TRUE(VideoManager::instance().getAudioFactory()->hasDevice())
        << "no OpenAL device (the tests set ALSOFT_DRIVERS=null)";
    ClipPlan plan = solidFrames({BLUE});
    plan.fpsNumerator = 10;
    plan.soundChannels = 1;
    plan.soundRate = 44100;
    plan.soundSeconds = 0.5f;
    player_->setParam("video", videos_.write("still.ogv", plan));
    TheoraVideoClip* clip = player_->getClip();
    ASSERT_NE(clip, nullptr);
    auto* audio = dynamic_cast<OpenAL_AudioInterface*>(clip->getAudioInterface());
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(waitUntil([&] { return clip->isBuffered(2); }));
    EXPECT_EQ(clip->getNumReadyFrames(), 1);
    player_->setParam("playCount", c.playCount);
    player_->start();
    float latest = 0.0f;
    double heard = 0.0;
    ASSERT_TRUE(stepUntil([&] {
        latest = std::max(latest, player_->msTime_);
        heard = std::max(heard, audio->getPlayHead());
        return player_->playedCount_ >= c.endsToWatch;
    }));
    EXPECT_TRUE(shows(32, 24, BLUE));
    EXPECT_GE(latest, 0.5f - 0.04f - FRAME_MS / 1000.0f) << "the clock ran through the sound";
    EXPECT_GE(heard, 0.5 - 0.04 - FRAME_MS / 1000.0) << "the device played it";
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_EQ(doneEvents(), c.doneEvents);
    EXPECT_EQ(player_->isPlaying(), c.doneEvents == 0);
}

INSTANTIATE_TEST_SUITE_P(Player, StillWithSound,
                         ::testing::Values(StillCase{"once", "1", 1, 1}, StillCase{"forEver", "0", 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
