#include "platform/video/TheoraDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/video/TheoraAudioInterface.h"
#include "platform/video/TheoraVideoFrame.h"
#include "platform/video/YCbCrToRGB.h"

namespace {

constexpr std::size_t READ_CHUNK = 4096;
// Pictures past this size are refused: sixteen of them are kept decoded at once.
constexpr unsigned MAX_PICTURE_SIDE = 4096;

bool packetIs(const ogg_packet& packet, unsigned char kind, const char* codec)
{
    return packet.bytes >= 7 && packet.packet[0] == kind && std::memcmp(packet.packet + 1, codec, 6) == 0;
}

} // namespace

TheoraDecoder::TheoraDecoder(std::vector<unsigned char> data) : data_(std::move(data)) {}

TheoraDecoder::~TheoraDecoder()
{
    release();
}

float TheoraDecoder::getFPS() const
{
    return info_.fps_denominator == 0 ? 0.0f
                                      : static_cast<float>(info_.fps_numerator) / static_cast<float>(info_.fps_denominator);
}

void TheoraDecoder::release()
{
    if (!opened_)
        return;
    if (decoder_ != nullptr)
        th_decode_free(decoder_);
    decoder_ = nullptr;
    if (setup_ != nullptr)
        th_setup_free(setup_);
    setup_ = nullptr;
    th_info_clear(&info_);
    th_comment_clear(&comment_);
    if (soundReady_) {
        vorbis_block_clear(&soundBlock_);
        vorbis_dsp_clear(&soundState_);
    }
    soundReady_ = false;
    vorbis_comment_clear(&soundComment_);
    vorbis_info_clear(&soundInfo_);
    if (videoStream_)
        ogg_stream_clear(&video_);
    videoStream_ = false;
    if (soundStream_)
        ogg_stream_clear(&sound_);
    soundStream_ = false;
    ogg_sync_clear(&pictureReader_.sync);
    ogg_sync_clear(&soundReader_.sync);
    pictureReader_.position = 0;
    soundReader_.position = 0;
    opened_ = false;
}

bool TheoraDecoder::nextPage(PageReader& reader, ogg_page& page)
{
    for (;;) {
        const int result = ogg_sync_pageout(&reader.sync, &page);
        if (result == 1)
            return true;
        if (result < 0)
            continue; // bytes skipped up to the next page that checks out
        if (reader.position >= data_.size())
            return false;
        const std::size_t count = std::min(READ_CHUNK, data_.size() - reader.position);
        char* buffer = ogg_sync_buffer(&reader.sync, static_cast<long>(count));
        std::memcpy(buffer, data_.data() + reader.position, count);
        ogg_sync_wrote(&reader.sync, static_cast<long>(count));
        reader.position += count;
    }
}

bool TheoraDecoder::feed(PageReader& reader, ogg_stream_state& stream, ogg_page& page)
{
    while (nextPage(reader, page)) {
        // Every stream's first page was taken when the file was opened.
        if (ogg_page_bos(&page) != 0)
            continue;
        if (ogg_stream_pagein(&stream, &page) == 0)
            return true; // pages of other streams are not taken
    }
    return false;
}

void TheoraDecoder::dropSound(const std::string& reason)
{
    if (soundStream_)
        ogg_stream_clear(&sound_);
    soundStream_ = false;
    soundProblem_ = reason;
}

void TheoraDecoder::open()
{
    release();
    ogg_sync_init(&pictureReader_.sync);
    ogg_sync_init(&soundReader_.sync);
    th_info_init(&info_);
    th_comment_init(&comment_);
    vorbis_info_init(&soundInfo_);
    vorbis_comment_init(&soundComment_);
    opened_ = true;
    nextFrame_ = 0;
    picturesLost_ = false;
    skippedPackets_ = 0;
    soundProblem_.clear();
    soundEnded_ = false;
    soundPosition_ = 0;
    soundPlaced_ = false;
    if (data_.empty())
        throw std::runtime_error("the file is empty");

    // The first page of every stream comes before any other page: find the streams.
    ogg_page page;
    bool anyPage = false;
    bool pagePending = false;
    int videoHeaders = 0;
    int soundHeaders = 0;
    while (nextPage(pictureReader_, page)) {
        anyPage = true;
        if (ogg_page_bos(&page) == 0) {
            pagePending = true;
            break;
        }
        ogg_stream_state stream;
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        bool kept = false;
        if (ogg_stream_packetout(&stream, &packet) == 1) {
            if (!videoStream_ && packetIs(packet, 0x80, "theora")) {
                if (th_decode_headerin(&info_, &comment_, &setup_, &packet) <= 0) {
                    ogg_stream_clear(&stream);
                    throw std::runtime_error("broken Theora headers");
                }
                video_ = stream;
                videoStream_ = kept = true;
                videoHeaders = 1;
            } else if (!soundStream_ && soundProblem_.empty() && packetIs(packet, 0x01, "vorbis")) {
                if (vorbis_synthesis_headerin(&soundInfo_, &soundComment_, &packet) < 0) {
                    soundProblem_ = "broken Vorbis headers";
                } else {
                    sound_ = stream;
                    soundStream_ = kept = true;
                    soundHeaders = 1;
                }
            }
        }
        if (!kept)
            ogg_stream_clear(&stream);
    }
    if (!anyPage)
        throw std::runtime_error("not an Ogg stream");
    if (!videoStream_)
        throw std::runtime_error(soundStream_ ? "no Theora video stream (sound only)" : "no Theora video stream");

    // The other picture headers follow in the pages after.
    if (pagePending)
        ogg_stream_pagein(&video_, &page); // refused when it is another stream's
    while (videoHeaders < 3) {
        ogg_packet packet;
        if (ogg_stream_packetout(&video_, &packet) == 1) {
            if (th_decode_headerin(&info_, &comment_, &setup_, &packet) <= 0)
                throw std::runtime_error("broken Theora headers");
            ++videoHeaders;
        } else if (!feed(pictureReader_, video_, page)) {
            throw std::runtime_error("broken Theora headers (the file ends inside them)");
        }
    }
    if (soundStream_)
        readSoundHeaders(soundHeaders);

    if (info_.pic_width == 0 || info_.pic_height == 0 || info_.fps_numerator == 0 || info_.fps_denominator == 0)
        throw std::runtime_error("broken Theora headers (no picture size or frame rate)");
    if (info_.pic_width > MAX_PICTURE_SIDE || info_.pic_height > MAX_PICTURE_SIDE)
        throw std::runtime_error("picture larger than 4096 pixels a side");
    decoder_ = th_decode_alloc(&info_, setup_);
    if (decoder_ == nullptr)
        throw std::runtime_error("broken Theora headers");
    if (soundStream_) {
        if (soundInfo_.channels <= 0 || vorbis_synthesis_init(&soundState_, &soundInfo_) != 0) {
            dropSound("broken Vorbis headers");
        } else {
            vorbis_block_init(&soundState_, &soundBlock_);
            soundReady_ = true;
        }
    }
    measure();
}

void TheoraDecoder::measure()
{
    // What the file holds, counted packet by packet, bounds the clip: a page's granule
    // position is only a claim, and a damaged one may say anything. Each picture packet is a
    // picture (a damaged one too: decodeNext numbers it all the same); each sound packet after
    // the first adds the overlap of its block with the one before, as the decoder gives them.
    PageReader reader;
    ogg_sync_init(&reader.sync);
    ogg_stream_state pictures;
    ogg_stream_init(&pictures, video_.serialno);
    ogg_stream_state sound;
    ogg_stream_init(&sound, sound_.serialno); // only fed while the sound plays
    std::int64_t picturePackets = 0;
    std::int64_t soundPackets = 0;
    std::int64_t soundSamples = 0;
    long lastBlock = 0;
    ogg_int64_t lastSound = -1;
    ogg_page page;
    ogg_packet packet;
    while (nextPage(reader, page)) {
        if (ogg_stream_pagein(&pictures, &page) == 0) {
            for (int result = 0; (result = ogg_stream_packetout(&pictures, &packet)) != 0;)
                picturePackets += result > 0 ? 1 : 0;
        } else if (soundReady_ && ogg_stream_pagein(&sound, &page) == 0) {
            for (int result = 0; (result = ogg_stream_packetout(&sound, &packet)) != 0;) {
                // The headers come first; a packet that is no sound block adds nothing.
                if (result < 0 || ++soundPackets <= 3)
                    continue;
                const long block = vorbis_packet_blocksize(&soundInfo_, &packet);
                if (block <= 0)
                    continue;
                if (lastBlock > 0)
                    soundSamples += lastBlock / 4 + block / 4;
                lastBlock = block;
            }
            if (ogg_page_granulepos(&page) >= 0)
                lastSound = ogg_page_granulepos(&page);
        }
    }
    ogg_stream_clear(&sound);
    ogg_stream_clear(&pictures);
    ogg_sync_clear(&reader.sync);

    const double picturesLength = static_cast<double>(std::max<std::int64_t>(picturePackets - 3, 0))
                                  * info_.fps_denominator / info_.fps_numerator;
    length_ = picturesLength;
    soundLimit_ = 0;
    if (!soundReady_)
        return;
    // The sound may begin after the pictures or leave a gap where pages were lost, as its
    // positions say, but it ends within the clip the file holds: the later of the pictures and
    // the sound's own samples. Its last page, cutting the padding of the last block, may end
    // it sooner.
    const auto rate = static_cast<double>(soundInfo_.rate);
    const std::int64_t held = std::max(soundSamples, static_cast<std::int64_t>(std::ceil(picturesLength * rate)));
    soundLimit_ = std::min<std::int64_t>(std::max<ogg_int64_t>(lastSound, 0), held);
    length_ = std::max(length_, static_cast<double>(soundLimit_) / rate);
}

void TheoraDecoder::rewind()
{
    open();
}

void TheoraDecoder::readSoundHeaders(int headers)
{
    while (headers < 3) {
        ogg_packet packet;
        ogg_page page;
        if (ogg_stream_packetout(&sound_, &packet) == 1) {
            if (vorbis_synthesis_headerin(&soundInfo_, &soundComment_, &packet) < 0) {
                dropSound("broken Vorbis headers");
                return;
            }
            ++headers;
        } else if (!feed(soundReader_, sound_, page)) {
            dropSound("the file ends inside the Vorbis headers");
            return;
        }
    }
}

double TheoraDecoder::getSoundTime() const
{
    return soundInfo_.rate > 0 ? static_cast<double>(soundPosition_) / static_cast<double>(soundInfo_.rate) : 0.0;
}

std::int64_t TheoraDecoder::placeSound(std::int64_t granule, std::int64_t count, bool lost) const
{
    // No sound lies past the limit: a page placed beyond it is damaged.
    if (granule < 0 || granule > soundLimit_)
        return soundPosition_;
    // Where nothing was lost, a page's samples follow those of the page before, whatever its
    // position says: only the first page and the page after a gap are placed by it, and a
    // gap never takes the sound back.
    if (!soundPlaced_)
        return granule - count;
    if (!lost)
        return soundPosition_;
    return std::max(soundPosition_, granule - count);
}

bool TheoraDecoder::decodeSound(TheoraAudioInterface& audio)
{
    ogg_page page;
    if (!soundReady_ || soundEnded_ || !feed(soundReader_, sound_, page))
        return false;
    pageSound_.resize(static_cast<std::size_t>(soundInfo_.channels));
    for (std::vector<float>& plane : pageSound_)
        plane.clear();
    ogg_packet packet;
    bool lost = false;
    for (int result = 0; (result = ogg_stream_packetout(&sound_, &packet)) != 0;) {
        if (result < 0) {
            lost = true; // a gap in the sound: the page's granule position places what follows
            continue;
        }
        // A packet that does not decode is left out; the sound goes on with the next.
        if (vorbis_synthesis(&soundBlock_, &packet) == 0)
            vorbis_synthesis_blockin(&soundState_, &soundBlock_);
        float** planes = nullptr;
        int samples = 0;
        while ((samples = vorbis_synthesis_pcmout(&soundState_, &planes)) > 0) {
            for (std::size_t c = 0; c < pageSound_.size(); ++c)
                pageSound_[c].insert(pageSound_[c].end(), planes[c], planes[c] + samples);
            vorbis_synthesis_read(&soundState_, samples);
        }
    }
    // The page's granule position is the sample at the end of its last whole packet, which
    // is where the samples decoded from this page end.
    auto count = static_cast<std::int64_t>(pageSound_.front().size());
    const auto granule = static_cast<std::int64_t>(ogg_page_granulepos(&page));
    const std::int64_t start = placeSound(granule, count, lost);
    soundEnded_ = ogg_page_eos(&page) != 0;
    // The last page may end the sound inside its last packet.
    if (soundEnded_ && granule >= start && granule < start + count)
        count = granule - start;
    soundPosition_ = start + count;
    soundPlaced_ = true;
    if (count > 0) {
        std::vector<float*> planes;
        for (std::vector<float>& plane : pageSound_)
            planes.push_back(plane.data());
        audio.insertData(planes.data(), static_cast<int>(count), start);
    }
    return !soundEnded_;
}

TheoraDecoder::Step TheoraDecoder::decodeNext(TheoraVideoFrame& frame)
{
    ogg_packet packet;
    for (;;) {
        const int result = ogg_stream_packetout(&video_, &packet);
        if (result == 0) {
            ogg_page page;
            if (!feed(pictureReader_, video_, page))
                return Step::End;
            continue;
        }
        if (result < 0) {
            picturesLost_ = true; // pages were lost: go on with the next packet
            continue;
        }
        // Each packet is one picture: the count numbers them, and a packet's granule position
        // is taken only after lost packets, forward and within the clip's length (a damaged
        // one elsewhere would hold a picture back for ever).
        long number = nextFrame_;
        if (packet.granulepos >= 0) {
            const ogg_int64_t fromGranule = picturesLost_ ? th_granule_frame(decoder_, packet.granulepos) : -1;
            if (fromGranule > nextFrame_
                && static_cast<double>(fromGranule) * info_.fps_denominator / info_.fps_numerator < length_)
                number = static_cast<long>(fromGranule);
            picturesLost_ = false;
        }
        nextFrame_ = number + 1;
        const int decoded = th_decode_packetin(decoder_, &packet, nullptr);
        if (decoded != 0 && decoded != TH_DUPFRAME) {
            ++skippedPackets_; // the picture before stays on screen
            continue;
        }
        th_ycbcr_buffer planes;
        if (th_decode_ycbcr_out(decoder_, planes) != 0) {
            ++skippedPackets_;
            continue;
        }
        const int width = getWidth();
        const int height = getHeight();
        frame.reserve(static_cast<std::size_t>(width) * height * 3);
        convertYCbCrToRGB(planes, info_.pixel_fmt, static_cast<int>(info_.pic_x), static_cast<int>(info_.pic_y), width,
                          height, frame.getBuffer());
        frame.width_ = width;
        frame.height_ = height;
        frame.number_ = number;
        frame.time_ = static_cast<float>(static_cast<double>(number) * info_.fps_denominator / info_.fps_numerator);
        return Step::Frame;
    }
}
