#include "platform/video/TheoraVideoClip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <ogg/ogg.h>

#include "platform/video/OpenAL_AudioInterfaceFactory.h"
#include "platform/video/TheoraVideoFrame.h"
#include "platform/video/TheoraVideoManager.h"
#include "support/VideoFolder.h"

namespace {

using vantor::test::solidFrames;
using vantor::test::waitUntil;
using vantor::tools::ChromaLayout;
using vantor::tools::ClipPlan;
using vantor::tools::Image;
using vantor::tools::Rgba;
using vantor::tools::SoundPages;

constexpr Rgba RED{220, 30, 40, 255};
constexpr Rgba GREEN{30, 200, 60, 255};
constexpr Rgba BLUE{40, 50, 210, 255};
constexpr Rgba YELLOW{230, 220, 40, 255};
// Decoded colours stay this close to the painted ones (lossy coding, rounding twice).
constexpr int COLOUR_TOLERANCE = 12;

// The kit with one worker and clips in a mounted folder.
class VideoKit : public ::testing::Test {
protected:
    TheoraVideoClip* open(const ClipPlan& plan, int precached = 16)
    {
        return kit_.createVideoClip(folder_.write("clip.ogv", plan), TH_RGB, precached, false);
    }
    // Waits until the clip has `count` frames ready (or reached its end).
    void fill(TheoraVideoClip* clip, int count = 16)
    {
        ASSERT_TRUE(waitUntil([&] { return clip->getNumReadyFrames() >= count; }))
            << clip->getNumReadyFrames() << " frames ready";
    }
    // Every frame the clip gives, stepping its clock by one frame's length at a time until
    // it is done; the frame numbers in order.
    std::vector<long> playThrough(TheoraVideoClip* clip, float step)
    {
        std::vector<long> shown;
        clip->play();
        for (int guard = 0; guard < 10000 && !clip->isDone(); ++guard) {
            // Decoding runs ahead: wait for the next frame before the clock moves on.
            if (!waitUntil([&] { return clip->getNumReadyFrames() > 0 || clip->isDone(); })) {
                ADD_FAILURE() << "no frame after frame " << (shown.empty() ? -1 : shown.back());
                break;
            }
            if (TheoraVideoFrame* frame = clip->getNextFrame()) {
                shown.push_back(frame->getFrameNumber());
                clip->popFrame();
            }
            kit_.update(step);
        }
        return shown;
    }

    vantor::test::VideoFolder folder_;
    TheoraVideoManager kit_{1};
};

::testing::AssertionResult near(const unsigned char* pixel, Rgba expected)
{
    const int d[3] = {pixel[0] - expected.r, pixel[1] - expected.g, pixel[2] - expected.b};
    for (int c : d)
        if (std::abs(c) > COLOUR_TOLERANCE)
            return ::testing::AssertionFailure() << "got " << int(pixel[0]) << "," << int(pixel[1]) << ","
                                                 << int(pixel[2]) << " for " << int(expected.r) << ","
                                                 << int(expected.g) << "," << int(expected.b);
    return ::testing::AssertionSuccess();
}

// ----------------------------------------------------------------------- the ready queue

TEST_F(VideoKit, DecodesAheadIntoAQueueOfAtMostThePrecachedFrames)
{
    ClipPlan plan;
    plan.frameCount = 40;
    TheoraVideoClip* clip = open(plan, 16);
    fill(clip, 16);
    // The worker has nothing more to do while the queue is full.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(clip->getNumReadyFrames(), 16);
    // Taking one frame lets it decode one more.
    ASSERT_NE(clip->getNextFrame(), nullptr);
    clip->popFrame();
    fill(clip, 16);
    EXPECT_EQ(clip->getNumReadyFrames(), 16);
    EXPECT_FALSE(clip->isDone());
}

// ------------------------------------------------------------------------- the clock

TEST_F(VideoKit, ClockMovesOnlyByUpdateAndGivesTheFrameWhoseTimeHasCome)
{
    // 16 frames a second: every frame time is exact in binary.
    ClipPlan plan;
    plan.fpsNumerator = 16;
    plan.frameCount = 40;
    TheoraVideoClip* clip = open(plan);
    fill(clip);
    struct Step {
        float seconds;
        long frame; // the frame given after the step; -1 none due
    };
    const Step steps[] = {
        {0.0f, 0},       // the first frame is due at once
        {0.03125f, -1},  // half a frame later the next is not due yet
        {0.03125f, 1},   // now it is
        {0.3125f, 6},    // five frames on: the four in between are late and dropped
        {0.0f, -1},      // taken already, and time stood still
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        kit_.update(step.seconds);
        TheoraVideoFrame* frame = clip->getNextFrame();
        if (step.frame < 0) {
            EXPECT_EQ(frame, nullptr);
            continue;
        }
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getFrameNumber(), step.frame);
        EXPECT_FLOAT_EQ(frame->getTime(), step.frame / 16.0f);
        clip->popFrame();
        fill(clip);
    }
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 0.375f);
}

TEST_F(VideoKit, PausedClipKeepsItsTimeAndFrames)
{
    ClipPlan plan;
    plan.fpsNumerator = 16;
    plan.frameCount = 30;
    TheoraVideoClip* clip = open(plan);
    fill(clip);
    kit_.update(0.125f);
    clip->pause();
    EXPECT_TRUE(clip->isPaused());
    for (int i = 0; i < 10; ++i)
        kit_.update(0.5f);
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 0.125f);
    TheoraVideoFrame* frame = clip->getNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getFrameNumber(), 2);
    clip->popFrame();
    clip->play();
    kit_.update(0.0625f);
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 0.1875f);
}

TEST_F(VideoKit, RestartGoesBackToTheFirstFrameAndRefills)
{
    ClipPlan plan;
    plan.fpsNumerator = 16;
    plan.frameCount = 30;
    TheoraVideoClip* clip = open(plan);
    fill(clip);
    kit_.update(0.5f);
    ASSERT_NE(clip->getNextFrame(), nullptr);
    EXPECT_EQ(clip->getNextFrame()->getFrameNumber(), 8);
    clip->restart();
    EXPECT_FLOAT_EQ(clip->getTimePosition(), 0.0f);
    fill(clip);
    TheoraVideoFrame* frame = clip->getNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getFrameNumber(), 0);
}

TEST_F(VideoKit, ClipIsDoneOnlyAfterItsLastFrameWasShownForItsLength)
{
    ClipPlan plan;
    plan.fpsNumerator = 16;
    plan.frameCount = 5;
    TheoraVideoClip* clip = open(plan);
    ASSERT_TRUE(waitUntil([&] { return clip->getNumReadyFrames() == 5; }));
    EXPECT_FALSE(clip->isDone()) << "frames are still to be shown";
    kit_.update(0.25f); // the last frame is due
    TheoraVideoFrame* frame = clip->getNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getFrameNumber(), 4);
    EXPECT_FALSE(clip->isDone());
    // Not even shown: once its length is over it goes, and the clip is done as soon as the
    // worker has seen the end of the file, which it may still be reading.
    kit_.update(0.0625f);
    EXPECT_TRUE(waitUntil([&] {
        kit_.update(0.0f);
        return clip->isDone();
    })) << clip->getNumReadyFrames() << " frames ready";
    EXPECT_EQ(clip->getNumReadyFrames(), 0);
}

TEST_F(VideoKit, PlayingThroughGivesEveryFrameOnceInOrder)
{
    ClipPlan plan;
    plan.frameCount = 45;
    TheoraVideoClip* clip = open(plan);
    const std::vector<long> shown = playThrough(clip, 1.0f / 25.0f);
    ASSERT_EQ(shown.size(), 45u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], static_cast<long>(i));
    EXPECT_TRUE(clip->isDone());
}

// ----------------------------------------------------------------------- the pictures

struct ColourCase {
    const char* name;
    ChromaLayout layout;
    int width;
    int height;
};

class DecodedColours : public VideoKit, public ::testing::WithParamInterface<ColourCase> {};

// Each frame is cut in four quarters of known colours, so both the colours and where they
// land (rows top first, columns left first, inside the picture rectangle) are checked.
TEST_P(DecodedColours, QuartersComeOutInTheirColoursAndPlaces)
{
    const ColourCase& c = GetParam();
    const Rgba quarters[2][4] = {{RED, GREEN, BLUE, YELLOW}, {YELLOW, BLUE, GREEN, RED}};
    ClipPlan plan;
    plan.layout = c.layout;
    plan.width = c.width;
    plan.height = c.height;
    plan.frameCount = 2;
    plan.paint = [&](int index, Image& picture) {
        const int hw = picture.width / 2;
        const int hh = picture.height / 2;
        const Rgba* q = quarters[index];
        picture.fill(0, 0, hw, hh, q[0]);
        picture.fill(hw, 0, picture.width - hw, hh, q[1]);
        picture.fill(0, hh, hw, picture.height - hh, q[2]);
        picture.fill(hw, hh, picture.width - hw, picture.height - hh, q[3]);
    };
    TheoraVideoClip* clip = open(plan);
    EXPECT_EQ(clip->getWidth(), c.width);
    EXPECT_EQ(clip->getHeight(), c.height);
    ASSERT_TRUE(waitUntil([&] { return clip->getNumReadyFrames() == 2; }));
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        kit_.update(index == 0 ? 0.0f : 0.04f);
        TheoraVideoFrame* frame = clip->getNextFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->getWidth(), c.width);
        ASSERT_EQ(frame->getHeight(), c.height);
        const unsigned char* px = frame->getBuffer();
        // A point well inside each quarter, away from the edges the coding blurs.
        const int xs[2] = {c.width / 4, c.width * 3 / 4};
        const int ys[2] = {c.height / 4, c.height * 3 / 4};
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx)
                EXPECT_TRUE(near(px + (ys[qy] * c.width + xs[qx]) * 3, quarters[index][qy * 2 + qx]))
                    << "quarter " << qx << "," << qy;
        clip->popFrame();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DecodedColours,
                         ::testing::Values(ColourCase{"yuv420", ChromaLayout::Yuv420, 64, 48},
                                           ColourCase{"yuv422", ChromaLayout::Yuv422, 64, 48},
                                           ColourCase{"yuv444", ChromaLayout::Yuv444, 64, 48},
                                           // The coded frame is 64 x 48; the picture sits inside it.
                                           ColourCase{"pictureRectangle", ChromaLayout::Yuv420, 50, 38}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------ bad files

struct BadFile {
    const char* name;
    std::vector<std::uint8_t> (*bytes)();
    const char* reason;
};

std::vector<std::uint8_t> clipBytes()
{
    ClipPlan plan;
    plan.frameCount = 8;
    return vantor::tools::writeClip(plan);
}

const BadFile BAD_FILES[] = {
    {"empty", [] { return std::vector<std::uint8_t>(); }, "the file is empty"},
    {"randomBytes",
     [] {
         std::vector<std::uint8_t> bytes(5000);
         unsigned seed = 7;
         for (auto& b : bytes)
             b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
         return bytes;
     },
     "not an Ogg stream"},
    {"soundOnly",
     [] {
         ClipPlan plan;
         plan.video = false;
         plan.soundChannels = 1;
         return vantor::tools::writeClip(plan);
     },
     "no Theora video stream (sound only)"},
    {"endsInsideTheHeaders",
     [] {
         std::vector<std::uint8_t> bytes = clipBytes();
         bytes.resize(400);
         return bytes;
     },
     "broken Theora headers (the file ends inside them)"},
    {"brokenSetupHeader",
     [] {
         // The third header (the codebooks) filled with garbage, its page checksum kept
         // valid by writing the stream anew.
         std::vector<std::uint8_t> bytes = clipBytes();
         ogg_sync_state sync;
         ogg_sync_init(&sync);
         char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
         std::copy(bytes.begin(), bytes.end(), buffer);
         ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
         ogg_stream_state in;
         ogg_stream_state out;
         ogg_page page;
         std::vector<std::uint8_t> rewritten;
         bool started = false;
         int packets = 0;
         std::vector<unsigned char> garbage(600, 0x5A);
         garbage[0] = 0x82; // a setup header...
         std::copy_n("theora", 6, garbage.begin() + 1); // ...that says nothing sensible
         while (ogg_sync_pageout(&sync, &page) == 1) {
             if (!started) {
                 ogg_stream_init(&in, ogg_page_serialno(&page));
                 ogg_stream_init(&out, ogg_page_serialno(&page));
                 started = true;
             }
             ogg_stream_pagein(&in, &page);
             ogg_packet packet;
             while (ogg_stream_packetout(&in, &packet) == 1) {
                 if (++packets == 3) {
                     packet.packet = garbage.data();
                     packet.bytes = static_cast<long>(garbage.size());
                 }
                 ogg_stream_packetin(&out, &packet);
                 ogg_page written;
                 while (ogg_stream_flush(&out, &written) != 0) {
                     rewritten.insert(rewritten.end(), written.header, written.header + written.header_len);
                     rewritten.insert(rewritten.end(), written.body, written.body + written.body_len);
                 }
             }
         }
         ogg_stream_clear(&in);
         ogg_stream_clear(&out);
         ogg_sync_clear(&sync);
         return rewritten;
     },
     "broken Theora headers"},
};

class RefusedFiles : public VideoKit, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFiles, OpeningSaysWhyAndMakesNoClip)
{
    const std::string path = folder_.writeBytes("bad.ogv", GetParam().bytes());
    try {
        kit_.createVideoClip(path);
        ADD_FAILURE() << "the file was opened";
    } catch (const std::runtime_error& problem) {
        EXPECT_EQ(std::string(problem.what()), GetParam().reason);
    }
    EXPECT_EQ(kit_.getNumClips(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFiles, ::testing::ValuesIn(BAD_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoKit, MissingFileIsRefusedAsNotFound)
{
    EXPECT_THROW(
        {
            try {
                kit_.createVideoClip("/video/nowhere.ogv");
            } catch (const std::runtime_error& problem) {
                EXPECT_STREQ(problem.what(), "file not found");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(VideoKit, DamagedPicturePacketsAreSkippedAndTheRestPlays)
{
    ClipPlan plan;
    plan.frameCount = 12;
    plan.damagedFrames = {3, 7};
    TheoraVideoClip* clip = open(plan);
    const std::vector<long> shown = playThrough(clip, 1.0f / 25.0f);
    const std::vector<long> expected = {0, 1, 2, 4, 5, 6, 8, 9, 10, 11};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(clip->getSkippedPackets(), 2);
}

struct DamagedStream {
    const char* name;
    void (*damage)(std::vector<std::uint8_t>& bytes);
    bool losesFrames; // the damage reaches the pictures for sure
};

const DamagedStream DAMAGED_STREAMS[] = {
    {"truncatedMidway", [](std::vector<std::uint8_t>& bytes) { bytes.resize(bytes.size() * 6 / 10); }, true},
    {"truncatedMidPage", [](std::vector<std::uint8_t>& bytes) { bytes.resize(bytes.size() - 37); }, false},
    {"bytesOverwritten",
     [](std::vector<std::uint8_t>& bytes) {
         for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 300; ++i)
             bytes[i] = static_cast<std::uint8_t>(i * 31);
     },
     false},
};

class DamagedStreams : public VideoKit, public ::testing::WithParamInterface<DamagedStream> {};

TEST_P(DamagedStreams, PlayToWhereTheDataEndsAsANormalEnd)
{
    // Busy pictures, so the frames and not the headers make up most of the file.
    ClipPlan plan;
    plan.frameCount = 30;
    plan.soundChannels = 1;
    plan.paint = [](int index, Image& picture) {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const auto v = static_cast<std::uint8_t>(((x * 7 + y * 13 + index * 29) * 2654435761u) >> 24);
                picture.at(x, y) = Rgba{v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 2), 255};
            }
    };
    std::vector<std::uint8_t> bytes = vantor::tools::writeClip(plan);
    GetParam().damage(bytes);
    TheoraVideoClip* clip = kit_.createVideoClip(folder_.writeBytes("damaged.ogv", bytes));
    const std::vector<long> shown = playThrough(clip, 1.0f / 25.0f);
    EXPECT_TRUE(clip->isDone());
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.size(), 30u);
    if (GetParam().losesFrames) {
        EXPECT_LT(shown.size(), 30u);
    }
    EXPECT_EQ(shown.front(), 0);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_LT(shown[i - 1], shown[i]) << "frames keep their order";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStreams, ::testing::ValuesIn(DAMAGED_STREAMS),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------- threading

TEST_F(VideoKit, ClipsDestroyedWhileDecodingGoCleanly)
{
    ClipPlan plan;
    plan.width = 320;
    plan.height = 240;
    plan.frameCount = 20;
    const std::string path = folder_.write("big.ogv", plan);
    for (int round = 0; round < 6; ++round) {
        TheoraVideoClip* first = kit_.createVideoClip(path);
        TheoraVideoClip* second = kit_.createVideoClip(path);
        // Let the worker be in the middle of a frame for some rounds, not others.
        std::this_thread::sleep_for(std::chrono::milliseconds(round));
        kit_.destroyVideoClip(first);
        second->restart();
        kit_.destroyVideoClip(second);
    }
    EXPECT_EQ(kit_.getNumClips(), 0);
}

TEST_F(VideoKit, ManagerWithOpenClipsShutsDownWhileTheyDecode)
{
    ClipPlan plan;
    plan.width = 320;
    plan.height = 240;
    plan.frameCount = 20;
    const std::string path = folder_.write("big.ogv", plan);
    auto kit = std::make_unique<TheoraVideoManager>(1);
    kit->createVideoClip(path);
    kit->createVideoClip(path);
    kit.reset();
    SUCCEED() << "the worker was joined with clips open";
}

// ----------------------------------------------------------------------------- sound

// How far the sound may be from the clip's clock, in seconds.
constexpr double SYNC = 0.04;

class VideoSound : public VideoKit {
protected:
    void SetUp() override
    {
        // The tests run OpenAL on its null device, which every installation has.
        ASSERT_TRUE(factory_.hasDevice()) << "no OpenAL device (the tests set ALSOFT_DRIVERS=null)";
        kit_.setAudioInterfaceFactory(&factory_);
        factory_.setQueueObserver([this](const QueuedSound& sound) { queued_.push_back(sound); });
    }
    void TearDown() override
    {
        // Clips and their sources go before the device.
        while (kit_.getNumClips() > 0 && lastClip_ != nullptr) {
            kit_.destroyVideoClip(lastClip_);
            lastClip_ = nullptr;
        }
    }
    TheoraVideoClip* openWithSound(ClipPlan plan)
    {
        lastClip_ = open(plan);
        return lastClip_;
    }
    TheoraVideoClip* openWithSound(const std::vector<std::uint8_t>& bytes)
    {
        lastClip_ = kit_.createVideoClip(folder_.writeBytes("clip.ogv", bytes));
        return lastClip_;
    }
    // Advances the clock to where the device's play head is, as a game's frames keep time
    // with the sound card.
    void followTheDevice(TheoraVideoClip* clip, const OpenAL_AudioInterface& audio)
    {
        kit_.update(static_cast<float>(std::max(0.0, audio.getPlayHead() - clip->getTimePosition())));
    }

    OpenAL_AudioInterfaceFactory factory_;
    TheoraVideoClip* lastClip_ = nullptr;
    std::vector<QueuedSound> queued_; // every buffer handed to the device, in order
};

// A clip as a muxer writes it: 25 pictures a second, sound at 44.1 kHz in stereo.
ClipPlan muxedClip(SoundPages pages, int frames, float soundSeconds)
{
    ClipPlan plan;
    plan.frameCount = frames;
    plan.soundChannels = 2;
    plan.soundRate = 44100;
    plan.soundSeconds = soundSeconds;
    plan.soundPages = pages;
    return plan;
}

// The file without its `lost`th page of sound samples (header pages not counted).
std::vector<std::uint8_t> withoutSoundPage(const std::vector<std::uint8_t>& bytes, int lost)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::vector<std::uint8_t> kept;
    int firstPages = 0;
    int soundSerial = 0;
    int soundPages = 0;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (ogg_page_bos(&page) != 0 && ++firstPages == 2)
            soundSerial = ogg_page_serialno(&page); // the picture stream's first page comes first
        // The headers' pages are at granule position 0.
        const bool samples =
            firstPages == 2 && ogg_page_serialno(&page) == soundSerial && ogg_page_granulepos(&page) != 0;
        if (samples && soundPages++ == lost)
            continue;
        kept.insert(kept.end(), page.header, page.header + page.header_len);
        kept.insert(kept.end(), page.body, page.body + page.body_len);
    }
    ogg_sync_clear(&sync);
    EXPECT_GT(soundPages, lost) << "the clip has that page";
    return kept;
}

TEST_F(VideoSound, SoundIsQueuedWhilePlayingAndStopsWithThePause)
{
    ClipPlan plan;
    plan.frameCount = 40;
    plan.soundChannels = 2;
    TheoraVideoClip* clip = openWithSound(plan);
    auto* audio = dynamic_cast<OpenAL_AudioInterface*>(clip->getAudioInterface());
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->getChannels(), 2);
    EXPECT_EQ(audio->getFrequency(), 22050);
    fill(clip);
    clip->play();
    ASSERT_TRUE(waitUntil([&] {
        kit_.update(0.0f);
        return audio->getQueuedSamples() > 0 && audio->isSourcePlaying();
    }));
    clip->pause();
    EXPECT_FALSE(audio->isSourcePlaying());
    clip->restart();
    EXPECT_EQ(audio->getQueuedSamples(), 0) << "the restart drops the old sound";
}

TEST_F(VideoSound, SuspendedGameKeepsTheSoundPaused)
{
    ClipPlan plan;
    plan.frameCount = 40;
    plan.soundChannels = 1;
    TheoraVideoClip* clip = openWithSound(plan);
    auto* audio = dynamic_cast<OpenAL_AudioInterface*>(clip->getAudioInterface());
    ASSERT_NE(audio, nullptr);
    fill(clip);
    clip->play();
    factory_.setSuspended(true);
    // The sound reaches the source while the game is suspended, and the source stays still.
    EXPECT_TRUE(waitUntil([&] {
        kit_.update(0.0f);
        return audio->getQueuedSamples() > 0;
    }));
    EXPECT_FALSE(audio->isSourcePlaying());
    factory_.setSuspended(false);
    kit_.update(0.0f);
    EXPECT_TRUE(audio->isSourcePlaying());
}

struct SilentCase {
    const char* name;
    int channels;
    bool brokenHeaders;
};

class SilentClips : public VideoSound, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentClips, PlayTheirPicturesWithoutASoundSide)
{
    ClipPlan plan;
    plan.frameCount = 10;
    plan.soundChannels = GetParam().channels;
    plan.brokenSoundHeaders = GetParam().brokenHeaders;
    TheoraVideoClip* clip = openWithSound(plan);
    EXPECT_EQ(clip->getAudioInterface(), nullptr);
    EXPECT_EQ(playThrough(clip, 0.04f).size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Sound, SilentClips,
                         ::testing::Values(SilentCase{"noSoundStream", 0, false},
                                           SilentCase{"brokenVorbisHeaders", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Stream { Pictures, Sound };

// A year after the clip's start as each stream's pages count it: sound samples at 44.1 kHz,
// pictures at 25 a second (a key frame, with the keyframe shift the clip writer uses).
std::int64_t aYearOn(Stream stream)
{
    constexpr std::int64_t YEAR = 365 * 24 * 3600;
    return stream == Stream::Sound ? 44100 * YEAR : (25 * YEAR) << 4;
}

// The file with the given pages of one stream placed a year after the clip's start, their
// checksums made right again. Pages are counted among those that end a packet after the
// headers, from 0; a negative number counts from the last (-1).
std::vector<std::uint8_t> withPagesAYearOn(const std::vector<std::uint8_t>& bytes, Stream stream,
                                           const std::vector<int>& moved)
{
    std::vector<std::uint8_t> out = bytes;
    // Where each page of the stream lies, in order.
    std::vector<ogg_page> pages;
    int firstPages = 0;
    int serial = 0;
    for (std::size_t at = 0; at + 27 <= out.size();) {
        ogg_page page;
        page.header = out.data() + at;
        page.header_len = 27 + out[at + 26];
        long body = 0;
        for (int i = 0; i < out[at + 26]; ++i)
            body += out[at + 27 + static_cast<std::size_t>(i)];
        page.body = out.data() + at + page.header_len;
        page.body_len = body;
        // The picture stream's first page comes first, the sound's second.
        if (ogg_page_bos(&page) != 0 && ++firstPages == (stream == Stream::Pictures ? 1 : 2))
            serial = ogg_page_serialno(&page);
        // The headers' pages are at granule position 0.
        if (ogg_page_bos(&page) == 0 && ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) > 0)
            pages.push_back(page);
        at += static_cast<std::size_t>(page.header_len + page.body_len);
    }
    const auto count = static_cast<int>(pages.size());
    for (int index : moved) {
        const int at = index < 0 ? count + index : index;
        if (at < 0 || at >= count) {
            ADD_FAILURE() << "the clip has no page " << index << " of " << count;
            continue;
        }
        ogg_page& page = pages[static_cast<std::size_t>(at)];
        const std::int64_t granule = aYearOn(stream);
        for (int i = 0; i < 8; ++i)
            page.header[6 + i] = static_cast<unsigned char>(granule >> (8 * i));
        ogg_page_checksum_set(&page);
    }
    return out;
}

// A file kept under the tests' fixtures (found from the source tree's top when the tests'
// environment does not name the folder).
std::vector<std::uint8_t> fixture(const std::string& name)
{
    const char* folder = std::getenv("VANTOR_TEST_FIXTURES");
    std::ifstream in(std::string(folder != nullptr ? folder : "tests/fixtures") + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the last sound heard ends, from the sound's length: on the sample when the last page
// cuts the padding of its last block, within that block when the page's position is damaged.
constexpr double EXACT_END = 1e-4;
constexpr double PADDED_END = 0.05;

// Clips kept from fuzzing: a second of 25 pictures with stereo sound at 44.1 kHz, the fifth
// page of sound, or the first and the last, saying they lie a year on.
constexpr const char* KEPT_PAGE_FAR = "damaged/clip/never-done-far-sound-granule.ogv";
constexpr const char* KEPT_ENDS_FAR = "damaged/clip/never-done-first-and-last-sound-granules-far.ogv";

struct SoundLayout {
    const char* name;
    SoundPages pages;
    int frames; // 25 a second
    float soundSeconds;
    int lostPage;                // a page of sound cut out of the file; -1 none
    std::vector<int> movedPages; // pages of sound whose position says a year (as withPagesAYearOn counts them)
    const char* kept;            // the file as kept under the fixtures instead of the one made
    double endTolerance;
};

void PrintTo(const SoundLayout& c, std::ostream* out)
{
    *out << c.name;
}

const SoundLayout SOUND_LAYOUTS[] = {
    {"pageAfterEachPicture", SoundPages::EachPicture, 75, 3.0f, -1, {}, nullptr, EXACT_END},
    {"pageEverySecond", SoundPages::EverySecond, 75, 3.0f, -1, {}, nullptr, EXACT_END},
    {"allAfterThePictures", SoundPages::AfterPictures, 75, 3.0f, -1, {}, nullptr, EXACT_END},
    {"longSoundPageEverySecond", SoundPages::EverySecond, 25, 2.5f, -1, {}, nullptr, EXACT_END},
    {"longSoundAfterThePictures", SoundPages::AfterPictures, 25, 2.5f, -1, {}, nullptr, EXACT_END},
    // Silence fills the lost second, and the sound after it keeps its time.
    {"lostPageOfSound", SoundPages::EverySecond, 75, 3.0f, 1, {}, nullptr, EXACT_END},
    // Damaged positions: the sound starts with the pictures and each page follows on from the
    // page before, and the clip ends with its sound, not a year later.
    {"firstPageOfSoundAYearOn", SoundPages::EachPicture, 25, 1.0f, -1, {0}, nullptr, EXACT_END},
    {"pageOfSoundAYearOn", SoundPages::EachPicture, 25, 1.0f, -1, {2}, nullptr, EXACT_END},
    {"lastPageOfSoundAYearOn", SoundPages::EverySecond, 75, 3.0f, -1, {-1}, nullptr, PADDED_END},
    {"firstAndLastPagesOfSoundAYearOn", SoundPages::EachPicture, 25, 1.0f, -1, {0, -1}, nullptr, PADDED_END},
    {"firstAndLastPagesOfLongSoundAYearOn", SoundPages::EverySecond, 25, 2.5f, -1, {0, -1}, nullptr, PADDED_END},
    {"pageOfSoundAYearOnKept", SoundPages::EachPicture, 25, 1.0f, -1, {}, KEPT_PAGE_FAR, EXACT_END},
    {"firstAndLastPagesOfSoundAYearOnKept", SoundPages::EachPicture, 25, 1.0f, -1, {}, KEPT_ENDS_FAR, PADDED_END},
};

class SoundLayouts : public VideoSound, public ::testing::WithParamInterface<SoundLayout> {};

TEST_P(SoundLayouts, SoundStartsWithTheFirstPictureKeepsTheClockAndIsHeardToItsEnd)
{
    const SoundLayout& c = GetParam();
    std::vector<std::uint8_t> bytes =
        c.kept != nullptr ? fixture(c.kept) : vantor::tools::writeClip(muxedClip(c.pages, c.frames, c.soundSeconds));
    if (c.lostPage >= 0)
        bytes = withoutSoundPage(bytes, c.lostPage);
    if (!c.movedPages.empty())
        bytes = withPagesAYearOn(bytes, Stream::Sound, c.movedPages);
    TheoraVideoClip* clip = openWithSound(bytes);
    auto* audio = dynamic_cast<OpenAL_AudioInterface*>(clip->getAudioInterface());
    ASSERT_NE(audio, nullptr);
    // The player lets the clip play once two frames are ready.
    fill(clip, 2);
    clip->play();
    ASSERT_FALSE(queued_.empty()) << "the sound starts with the clip";
    EXPECT_NEAR(queued_.front().soundTime, 0.0, 1e-4) << "from its first sample";
    EXPECT_NEAR(queued_.front().clipTime, 0.0, SYNC);

    ASSERT_TRUE(waitUntil([&] {
        followTheDevice(clip, *audio);
        return clip->isDone();
    }));
    EXPECT_NEAR(clip->getTimePosition(), c.soundSeconds, SYNC) << "the clip ends with its sound";
    EXPECT_NEAR(clip->getLength(), std::max(c.frames / 25.0, static_cast<double>(c.soundSeconds)), c.endTolerance);
    for (const QueuedSound& sound : queued_)
        EXPECT_NEAR(sound.clipTime, sound.soundTime, SYNC) << "sound at " << sound.soundTime;
    const QueuedSound& last = queued_.back();
    EXPECT_NEAR(last.soundTime + last.length, c.soundSeconds, c.endTolerance) << "heard to its end";
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundLayouts, ::testing::ValuesIn(SOUND_LAYOUTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoSound, SoundBehindTheClockSkipsToIt)
{
    TheoraVideoClip* clip = openWithSound(vantor::tools::writeClip(muxedClip(SoundPages::EverySecond, 75, 3.0f)));
    ASSERT_NE(clip->getAudioInterface(), nullptr);
    fill(clip, 2);
    clip->play();
    const std::size_t before = queued_.size();
    // A long frame: the clock moves half a second on while the device has played next to nothing.
    kit_.update(0.5f);
    ASSERT_TRUE(waitUntil([&] {
        kit_.update(0.0f);
        return queued_.size() > before;
    }));
    const QueuedSound& next = queued_[before];
    EXPECT_GE(next.clipTime, 0.5 - SYNC);
    EXPECT_NEAR(next.soundTime, next.clipTime, SYNC);
}

// The device runs dry between two updates (the game stalled while the source played out
// its queue) at the worst moment: after the update looked at the source and before it
// starts it again. Started again, the source holds only sound it has not played, and the
// sound goes on with the clock where the clock was.
TEST_F(VideoSound, AnUnderrunReplaysNothingAndTheSoundKeepsWithTheClock)
{
    TheoraVideoClip* clip = openWithSound(vantor::tools::writeClip(muxedClip(SoundPages::EverySecond, 75, 3.0f)));
    auto* audio = dynamic_cast<OpenAL_AudioInterface*>(clip->getAudioInterface());
    ASSERT_NE(audio, nullptr);
    fill(clip, 2);
    clip->play();
    ASSERT_TRUE(waitUntil([&] {
        followTheDevice(clip, *audio);
        return audio->getPlayHead() > 0.2;
    }));

    bool dry = false;
    double heardEnd = 0.0;          // the device played everything it was given up to here
    std::vector<QueuedSound> after; // handed once it had run dry
    factory_.setQueueObserver([&](const QueuedSound& sound) {
        if (dry) {
            after.push_back(sound);
            return;
        }
        // Queued behind the others, and the source plays out all of them at once.
        dry = true;
        heardEnd = sound.soundTime + sound.length;
        alSourceStop(audio->getSource());
    });
    ASSERT_TRUE(waitUntil([&] {
        followTheDevice(clip, *audio);
        return dry;
    }));
    const float clock = clip->getTimePosition();
    ALint onTheSource = 0;
    alGetSourcei(audio->getSource(), AL_BUFFERS_QUEUED, &onTheSource);
    EXPECT_LE(onTheSource, static_cast<ALint>(after.size())) << "only sound handed after it ran dry is queued";
    EXPECT_TRUE(audio->isSourcePlaying());

    // The clock stays where the game has it; the next update brings the sound back to it.
    kit_.update(0.0f);
    EXPECT_FLOAT_EQ(clip->getTimePosition(), clock);
    EXPECT_NEAR(audio->getPlayHead(), clock, SYNC);
    ASSERT_TRUE(waitUntil([&] {
        followTheDevice(clip, *audio);
        return clip->getTimePosition() > heardEnd + 0.2;
    }));
    ASSERT_FALSE(after.empty());
    for (const QueuedSound& sound : after) {
        // Silence stands in for what was heard before it ran dry.
        const double sounds = std::max(sound.soundTime, sound.soundFrom);
        if (sounds < sound.soundTime + sound.length) {
            EXPECT_GE(sounds, heardEnd - 1e-6) << "sound at " << sound.soundTime << " heard twice";
        }
        EXPECT_NEAR(sound.clipTime, sound.soundTime, SYNC) << "sound at " << sound.soundTime;
    }
}

// Whatever keeps the device from playing the sound out (here a game that stays suspended
// while its clock runs on), a clip is done a second after the later of its last picture and
// its last sound at the latest, whatever positions its pages give.
struct UnheardCase {
    const char* name;
    Stream stream;
    std::vector<int> movedPages; // pages of the stream whose position says a year
    double endTolerance;         // of the clip's length, from its second
};

void PrintTo(const UnheardCase& c, std::ostream* out)
{
    *out << c.name;
}

const UnheardCase UNHEARD_CASES[] = {
    {"intact", Stream::Sound, {}, EXACT_END},
    {"firstAndLastPagesOfSoundAYearOn", Stream::Sound, {0, -1}, PADDED_END},
    {"lastPageOfPicturesAYearOn", Stream::Pictures, {-1}, EXACT_END},
};

class UnheardSound : public VideoSound, public ::testing::WithParamInterface<UnheardCase> {};

TEST_P(UnheardSound, ClipIsDoneASecondAfterItsContent)
{
    const UnheardCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = withPagesAYearOn(
        vantor::tools::writeClip(muxedClip(SoundPages::EachPicture, 25, 1.0f)), c.stream, c.movedPages);
    TheoraVideoClip* clip = openWithSound(bytes);
    ASSERT_NE(clip->getAudioInterface(), nullptr);
    EXPECT_NEAR(clip->getLength(), 1.0, c.endTolerance);
    factory_.setSuspended(true);
    fill(clip, 2);
    clip->play();
    // The clock moves on only while the decoder keeps up with it, as in playThrough.
    while (!clip->isDone() && clip->getTimePosition() < 5.0f) {
        ASSERT_TRUE(waitUntil([&] { return clip->isBuffered(1); }));
        if (clip->getNextFrame() != nullptr)
            clip->popFrame();
        kit_.update(0.01f);
    }
    EXPECT_TRUE(clip->isDone());
    // At the first step a second past the sound's end (the last picture ends at 1.0).
    EXPECT_NEAR(clip->getTimePosition(), clip->getLength() + 1.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Sound, UnheardSound, ::testing::ValuesIn(UNHEARD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
