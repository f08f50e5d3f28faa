/*
 * Encodes a clip described by a plan into one Ogg stream held in memory, with Theora pictures and
 * a Vorbis sine tone. writeClip drives the work: each painted picture passes through Planes, which
 * turns it into the encoder's colour planes, while ToneWriter produces the sound up to a given
 * sample. Both sides append their finished pages to the same byte vector, so the order of the
 * calls is the order of the pages in the clip. Header pages must all be out before the first
 * picture, and sound left over after the last picture is written at the end.
 */
#include "ClipWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

namespace vantor::tools {

namespace {

constexpr double PI = 3.14159265358979323846;

// The page points into the stream's own buffers, so its bytes are copied before the next libogg
// call on that stream.
void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Flushing forces out pages that are not yet full, so each call also sets a page boundary: packets
// added later start on a new page.
void flushPages(std::vector<std::uint8_t>& out, ogg_stream_state& stream)
{
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);
}

// The smallest number of bits whose power of two reaches the value: 64 gives 6, 65 gives 7, and 1
// or less gives 0.
int bitsFor(int value)
{
    int bits = 0;
    while ((1 << bits) < value)
        ++bits;
    return bits;
}

// Rounds before clamping, so 255.6 becomes 256 and then 255 instead of wrapping to 0.
std::uint8_t toByte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The encoder's input planes for one picture, placed at the picture offset in the frame.
class Planes {
public:
    // 4:2:0 halves the chroma planes both ways, 4:2:2 only their width, 4:4:4 neither. The planes
    // start as video black (luma 16, chroma 128), which stays in the border around the picture.
    // Only a reference to the info is kept, so it must outlive this object.
    Planes(const th_info& info, ChromaLayout layout)
        : info_(info), xShift_(layout == ChromaLayout::Yuv444 ? 0 : 1), yShift_(layout == ChromaLayout::Yuv420 ? 1 : 0)
    {
        const int w = static_cast<int>(info.frame_width);
        const int h = static_cast<int>(info.frame_height);
        luma_.assign(static_cast<std::size_t>(w) * h, 16);
        cb_.assign(static_cast<std::size_t>(w >> xShift_) * (h >> yShift_), 128);
        cr_ = cb_;
    }

    // Chroma is summed per cell and then averaged, so a 4:2:0 sample is the mean of the up to four
    // pixels it covers. The picture at its offset must fit inside the frame, as the indexes are
    // not checked.
    void fill(const Image& picture)
    {
        const int w = static_cast<int>(info_.frame_width);
        const int px = static_cast<int>(info_.pic_x);
        const int py = static_cast<int>(info_.pic_y);
        std::vector<double> cbSum(cb_.size(), 0.0);
        std::vector<double> crSum(cr_.size(), 0.0);
        std::vector<int> count(cb_.size(), 0);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                std::uint8_t l = 0;
                std::uint8_t b = 0;
                std::uint8_t r = 0;
                rgbToYCbCr(picture.at(x, y), l, b, r);
                const int fx = x + px;
                const int fy = y + py;
                luma_[static_cast<std::size_t>(fy) * w + fx] = l;
                // With 4:2:0 in a frame 128 wide, frame pixel (5, 3) falls in chroma row 1, column
                // 2: 1 * 64 + 2 = 66.
                const std::size_t c = static_cast<std::size_t>(fy >> yShift_) * (w >> xShift_) + (fx >> xShift_);
                cbSum[c] += b;
                crSum[c] += r;
                ++count[c];
            }
        // Cells without a pixel lie wholly in the border and keep their neutral 128; skipping them
        // also avoids a division by zero.
        for (std::size_t c = 0; c < cb_.size(); ++c)
            if (count[c] > 0) {
                cb_[c] = toByte(cbSum[c] / count[c]);
                cr_[c] = toByte(crSum[c] / count[c]);
            }
    }

    // Hands out pointers to the planes without copying, so the buffer is good only while this
    // object lives and shows whatever the latest fill wrote.
    void describe(th_ycbcr_buffer buffer)
    {
        const int w = static_cast<int>(info_.frame_width);
        const int h = static_cast<int>(info_.frame_height);
        buffer[0] = {w, h, w, luma_.data()};
        buffer[1] = {w >> xShift_, h >> yShift_, w >> xShift_, cb_.data()};
        buffer[2] = {w >> xShift_, h >> yShift_, w >> xShift_, cr_.data()};
    }

private:
    const th_info& info_;
    int xShift_;
    int yShift_;
    std::vector<unsigned char> luma_;
    std::vector<unsigned char> cb_;
    std::vector<unsigned char> cr_;
};

// The Vorbis side: a steady tone of `total` samples, encoded up to a given sample at a
// time and put into pages when asked.
class ToneWriter {
public:
    ToneWriter(const ClipPlan& plan, long total) : plan_(plan), total_(total)
    {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, plan.soundChannels, plan.soundRate, 0.1f) != 0)
            throw std::runtime_error("vorbis encoder refused the settings");
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&state_, &info_);
        vorbis_block_init(&state_, &block_);
        // The serial number must differ from the video stream's, since that is how a reader tells
        // apart the pages of the two.
        ogg_stream_init(&stream_, 0x50554e44);
    }
    ~ToneWriter()
    {
        // Torn down in the reverse order of setup: the block and the analysis state rest on the
        // info, which goes last.
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&state_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    ToneWriter(const ToneWriter&) = delete;
    ToneWriter& operator=(const ToneWriter&) = delete;

    // The three header packets; the first alone on the stream's first page.
    void headers(std::vector<std::uint8_t>& firstPage, std::vector<std::uint8_t>& rest)
    {
        ogg_packet id;
        ogg_packet comments;
        ogg_packet books;
        vorbis_analysis_headerout(&state_, &comment_, &id, &comments, &books);
        // The change is made in a copy, leaving the encoder's packet alone. Byte 7 follows the
        // type byte and the six letters of "vorbis". libogg copies the packet as it is added, so
        // the copy need not outlive this method.
        std::vector<unsigned char> broken(id.packet, id.packet + id.bytes);
        if (plan_.brokenSoundHeaders) {
            broken[7] = 1; // a format version after 0
            id.packet = broken.data();
        }
        ogg_stream_packetin(&stream_, &id);
        flushPages(firstPage, stream_);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &books);
        flushPages(rest, stream_);
    }

    // Encodes the tone up to `untilSample` (the end of the stream once the whole tone is in);
    // the packets wait for `flush`.
    void encode(long untilSample)
    {
        // Capped at the total, so a caller may ask for any later sample; asking again for one
        // already reached adds no sound.
        const long until = std::min(untilSample, total_);
        const int count = static_cast<int>(until - written_);
        // A count of 0 must not reach vorbis_analysis_wrote here, because there it means the end
        // of the stream.
        if (count > 0) {
            float** planes = vorbis_analysis_buffer(&state_, count);
            for (int i = 0; i < count; ++i) {
                // Time is counted from the start of the tone, not of this call, so the wave runs
                // on without a jump between calls.
                const double t = static_cast<double>(written_ + i) / plan_.soundRate;
                const float value = static_cast<float>(0.5 * std::sin(2.0 * PI * plan_.toneHz * t));
                for (int c = 0; c < plan_.soundChannels; ++c)
                    planes[c][i] = value;
            }
            vorbis_analysis_wrote(&state_, count);
            written_ = until;
        }
        // The end is signalled once, when the last sample is in; this lets the encoder give out
        // the blocks it still holds back.
        if (written_ == total_ && !ended_) {
            vorbis_analysis_wrote(&state_, 0);
            ended_ = true;
        }
        while (vorbis_analysis_blockout(&state_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&state_, &packet) != 0)
                ogg_stream_packetin(&stream_, &packet);
        }
    }
    // The packets encoded so far, as pages.
    void flush(std::vector<std::uint8_t>& out) { flushPages(out, stream_); }
    bool ended() const { return ended_; }

private:
    // Held by reference: the plan must outlive the writer.
    const ClipPlan& plan_;
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state state_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    long total_;
    long written_ = 0;
    bool ended_ = false;
};

} // namespace

// Converts to BT.601 video range, ignoring alpha: black gives (16, 128, 128), white (235, 128,
// 128) and pure red (81, 90, 240).
void rgbToYCbCr(Rgba colour, std::uint8_t& y, std::uint8_t& cb, std::uint8_t& cr)
{
    const double r = colour.r;
    const double g = colour.g;
    const double b = colour.b;
    y = toByte(16.0 + 0.256788 * r + 0.504129 * g + 0.097906 * b);
    cb = toByte(128.0 - 0.148223 * r - 0.290993 * g + 0.439216 * b);
    cr = toByte(128.0 + 0.439216 * r - 0.367788 * g - 0.071427 * b);
}

std::vector<std::uint8_t> writeClip(const ClipPlan& plan)
{
    std::vector<std::uint8_t> out;
    // The sound of picture `index` ends at this sample.
    const auto soundAfterPicture = [&plan](int index) {
        // Worked out from the start each time, so rounding never adds up. At 44100 samples and
        // 30000/1001 pictures a second the ends are 1471, 2942 and 4414. Multiplying before
        // dividing keeps the precision.
        return static_cast<long>(index + 1) * plan.soundRate * plan.fpsDenominator / plan.fpsNumerator;
    };
    std::unique_ptr<ToneWriter> tone;
    if (plan.soundChannels > 0) {
        const long total = plan.soundSeconds > 0.0f ? std::lround(plan.soundSeconds * plan.soundRate)
                                                    : soundAfterPicture(plan.frameCount - 1);
        tone = std::make_unique<ToneWriter>(plan, total);
    }
    if (!plan.video) {
        std::vector<std::uint8_t> rest;
        tone->headers(out, rest);
        out.insert(out.end(), rest.begin(), rest.end());
        tone->encode(soundAfterPicture(plan.frameCount - 1));
        tone->flush(out);
        return out;
    }

    th_info info;
    th_info_init(&info);
    // Theora codes frames in blocks of 16 pixels, so sizes round up: a width of 100 gives a frame
    // of 112.
    info.frame_width = static_cast<ogg_uint32_t>((plan.width + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((plan.height + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(plan.width);
    info.pic_height = static_cast<ogg_uint32_t>(plan.height);
    // The offset is made even so that the picture's edge falls on a chroma cell's edge: width 98
    // in a frame of 112 gives 7, then 6.
    info.pic_x = ((info.frame_width - info.pic_width) / 2) & ~1u;
    info.pic_y = ((info.frame_height - info.pic_height) / 2) & ~1u;
    info.fps_numerator = static_cast<ogg_uint32_t>(plan.fpsNumerator);
    info.fps_denominator = static_cast<ogg_uint32_t>(plan.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = plan.layout == ChromaLayout::Yuv420 ? TH_PF_420
                     : plan.layout == ChromaLayout::Yuv422 ? TH_PF_422
                                                            : TH_PF_444;
    // A bitrate of 0 leaves the encoder to go by the quality.
    info.target_bitrate = 0;
    info.quality = plan.quality;
    // These low bits of the granule position count the pictures since the last keyframe, so they
    // must cover the interval: 64 needs 6 bits.
    info.keyframe_granule_shift = std::max(1, bitsFor(plan.keyframeInterval));
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (encoder == nullptr) {
        th_info_clear(&info);
        throw std::runtime_error("theora encoder refused the settings");
    }
    ogg_uint32_t keyframes = static_cast<ogg_uint32_t>(plan.keyframeInterval);
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyframes, sizeof(keyframes));

    ogg_stream_state video;
    ogg_stream_init(&video, 0x56494445);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // Every stream's first page comes first; the other header pages follow.
    std::vector<std::uint8_t> otherHeaders;
    bool first = true;
    // The encoder hands out its headers one per call, and they must all be taken before the first
    // picture goes in. The first is flushed onto its own page; the others wait in the stream until
    // the tone's first page is out.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&video, &packet);
        if (first)
            flushPages(out, video);
        first = false;
    }
    if (tone != nullptr)
        tone->headers(out, otherHeaders);
    flushPages(out, video);
    out.insert(out.end(), otherHeaders.begin(), otherHeaders.end());

    Planes planes(info, plan.layout);
    // One picture serves the whole loop, so what a paint call leaves untouched carries over from
    // the picture before; without a painter it stays grey.
    Image picture(plan.width, plan.height, Rgba{128, 128, 128, 255});
    std::vector<unsigned char> damaged;
    long nextSecond = plan.soundRate; // the sample at which the next page of a second is full
    for (int index = 0; index < plan.frameCount; ++index) {
        if (plan.paint)
            plan.paint(index, picture);
        planes.fill(picture);
        th_ycbcr_buffer buffer;
        planes.describe(buffer);
        th_encode_ycbcr_in(encoder, buffer);
        const bool last = index + 1 == plan.frameCount;
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
            if (std::find(plan.damagedFrames.begin(), plan.damagedFrames.end(), index) != plan.damagedFrames.end()) {
                // A packet whose first bit marks a header where a picture belongs.
                damaged.assign(static_cast<std::size_t>(std::max<long>(packet.bytes, 8)), 0xA5);
                // Only the packet's content is replaced. Its granule position stays, and the
                // encoder goes on from its own intact picture.
                damaged[0] = 0xFF;
                packet.packet = damaged.data();
                packet.bytes = static_cast<long>(damaged.size());
            }
            ogg_stream_packetin(&video, &packet);
        }
        flushPages(out, video);
        if (tone == nullptr)
            continue;
        const long soundEnd = soundAfterPicture(index);
        tone->encode(soundEnd);
        if (plan.soundPages == SoundPages::EachPicture) {
            tone->flush(out);
        } else if (plan.soundPages == SoundPages::EverySecond && soundEnd >= nextSecond) {
            tone->flush(out);
            // Moves to the next whole second after this picture: an end at 44100 with that rate
            // gives 88200. The division also skips seconds passed within one long picture.
            nextSecond = (soundEnd / plan.soundRate + 1) * plan.soundRate;
        }
    }
    flushPages(out, video);
    // Sound that outlasts the pictures follows them in pages of the same rhythm.
    for (long at = soundAfterPicture(plan.frameCount - 1); tone != nullptr && !tone->ended();) {
        switch (plan.soundPages) {
        case SoundPages::EachPicture:
            at += soundAfterPicture(0);
            break;
        case SoundPages::EverySecond:
            at = nextSecond;
            nextSecond += plan.soundRate;
            break;
        case SoundPages::AfterPictures:
            // Asks for everything at once; encode stops at the tone's total, which ends the loop.
            at = std::numeric_limits<long>::max();
            break;
        }
        tone->encode(at);
        tone->flush(out);
    }
    // Writes packets still waiting when the tone ended within the picture loop, where the page
    // rhythm may not have flushed them.
    if (tone != nullptr)
        tone->flush(out);
    ogg_stream_clear(&video);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

} // namespace vantor::tools
