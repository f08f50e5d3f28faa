// Video playback of a generated 1024 x 768, 25 fps Ogg Theora clip (busy pictures: noise
// over a moving gradient), side by side:
// - BareTheoraDecode: libtheora alone: demultiplexing with libogg and decoding each frame
//   to its Y'CbCr planes, nothing more.
// - PlayerDecodeConvertUpload: the whole path through a Player on the software renderer:
//   the video layer's worker decodes and converts to RGB, the player takes each frame as
//   its time comes and uploads it into its texture. The clock is stepped one frame at a
//   time as soon as the next frame is decoded, so the rate is the pipeline's throughput.
// Counter "fps": frames per second of wall time (the clip's own rate is 25); "upload_ms": the
// main thread's time per frame in the player's upload (the texture and the kept copy).

#include <SDL/SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "common/ClipWriter.h"
#include "platform/video/TheoraVideoClip.h"
#include "scene/base/Logger.h"
#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/sound/Player.h"
#include "scene/sound/VideoManager.h"
#include "support/TempDir.h"
#include "support/VideoFolder.h"

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int FRAMES = 50;
constexpr int FRAME_MS = 40;

const std::vector<std::uint8_t>& busyClip()
{
    static const std::vector<std::uint8_t> bytes = [] {
        vantor::tools::ClipPlan plan;
        plan.width = WIDTH;
        plan.height = HEIGHT;
        plan.frameCount = FRAMES;
        plan.paint = [](int index, vantor::tools::Image& picture) {
            std::uint32_t seed = 12345u + static_cast<std::uint32_t>(index);
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    const int noise = static_cast<int>(seed >> 28);
                    const auto v = static_cast<std::uint8_t>((x + y + index * 8) / 8 % 200 + noise);
                    picture.at(x, y) = {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(x / 4), 255};
                }
        };
        return vantor::tools::writeClip(plan);
    }();
    return bytes;
}

// Frames libtheora decodes from the clip in memory.
int decodeAll(const std::vector<std::uint8_t>& bytes)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    ogg_stream_state stream;
    bool started = false;
    th_dec_ctx* decoder = nullptr;
    int frames = 0;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        if (ogg_stream_pagein(&stream, &page) != 0)
            continue;
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            if (decoder == nullptr) {
                if (th_decode_headerin(&info, &comment, &setup, &packet) > 0)
                    continue;
                decoder = th_decode_alloc(&info, setup);
            }
            if (th_decode_packetin(decoder, &packet, nullptr) == 0) {
                th_ycbcr_buffer planes;
                th_decode_ycbcr_out(decoder, planes);
                benchmark::DoNotOptimize(planes[0].data);
                ++frames;
            }
        }
    }
    th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return frames;
}

void BareTheoraDecode(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = busyClip();
    std::int64_t frames = 0;
    for (auto _ : state)
        frames += decodeAll(bytes);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void PlayerDecodeConvertUpload(benchmark::State& state)
{
    // The engine's log (and with it standard output) goes to a folder of the benchmark's
    // own; the report is put back on the terminal once the log is open.
    const vantor::test::TempDir home;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    std::streambuf* const terminalOut = std::cout.rdbuf();
    std::streambuf* const terminalErr = std::cerr.rdbuf();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    SDL_Init(SDL_INIT_VIDEO);
    vantor::rendererKind_ = vantor::RENDERER_DIRECTX;
    vantor::DirectXRenderer& renderer = vantor::DirectXRenderer::instance();
    renderer.start();
    renderer.initScreen(vantor::ScreenMode::fit(WIDTH, HEIGHT, 32, false, 0, 0));
    const vantor::test::VideoFolder folder;
    const std::string path = folder.writeBytes("busy.ogv", busyClip());
    vantor::VideoManager::instance();
    std::cout.rdbuf(terminalOut);
    std::cerr.rdbuf(terminalErr);
    std::int64_t frames = 0;
    std::chrono::duration<double, std::milli> uploadTime{0.0};
    {
        vantor::Player player("bench");
        player.setPlacement(vantor::Vector5d(WIDTH / 2.0, HEIGHT / 2.0, WIDTH, HEIGHT, 0.0));
        for (auto _ : state) {
            player.setParam("video", path);
            TheoraVideoClip* clip = player.getClip();
            if (clip == nullptr) {
                const auto& records = vantor::Logger::instance().records();
                state.SkipWithError(records.empty() ? "the clip did not open" : records.back().text_.c_str());
                break;
            }
            player.start();
            while (player.isPlaying()) {
                // The next frame decoded (or the end reached), then its time comes.
                // (A paused clip starts once two frames are ready.)
                while (!clip->isDone() && (clip->getNumReadyFrames() == 0 ||
                                           (clip->isPaused() && clip->getNumReadyFrames() < 2)))
                    std::this_thread::yield();
                player.update(FRAME_MS);
                vantor::VideoManager::instance().update(FRAME_MS);
                const bool due = clip->getNextFrame() != nullptr;
                const auto uploadStart = std::chrono::steady_clock::now();
                player.uploadFrame();
                if (due) {
                    ++frames; // the frame the upload took
                    uploadTime += std::chrono::steady_clock::now() - uploadStart;
                }
            }
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["upload_ms"] = frames > 0 ? uploadTime.count() / static_cast<double>(frames) : 0.0;
    // The video manager stays up for the next run (the library calls this function once per
    // repetition and once more to size the iterations): once shut it opens no clip until the
    // process ends, and its own exit hook shuts it then.
    renderer.start();
    SDL_Quit();
}

BENCHMARK(BareTheoraDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlayerDecodeConvertUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
