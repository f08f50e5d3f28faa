#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

class TheoraAudioInterface;
class TheoraVideoFrame;

// The demultiplexer and decoders of one Ogg file held in memory: the first Theora stream
// gives the pictures, the first Vorbis stream (when its headers are sound) the sound.
// Pictures and sound are read through the file each on their own, so the sound of a time
// is at hand however far from its pictures a muxer put its pages. Used by one thread at a time.
class TheoraDecoder {
public:
    enum class Step { Frame, End };

    explicit TheoraDecoder(std::vector<unsigned char> data);
    TheoraDecoder(const TheoraDecoder&) = delete;
    TheoraDecoder& operator=(const TheoraDecoder&) = delete;
    ~TheoraDecoder();

    // Reads the stream headers from the start of the file. Throws std::runtime_error
    // with the reason when the file has no usable Theora stream.
    void open();
    // Back to the first picture (the headers were read once and are known to be good).
    void rewind();

    // Decodes up to the next picture and converts it into `frame`. A damaged picture
    // packet is skipped; the end of the data, even inside a page, is the end of the pictures.
    Step decodeNext(TheoraVideoFrame& frame);
    // Decodes the next page of sound and gives its samples to `audio`, placed on the clip's
    // clock by the page's granule position. False once no more sound follows (the end of the
    // sound stream or of the data, or a clip without sound).
    bool decodeSound(TheoraAudioInterface& audio);
    // Seconds of sound decoded so far, from the clip's start.
    double getSoundTime() const;
    // Seconds from the clip's start to the end of its pictures or of its sound, whichever is
    // later: the pictures the file holds, and its sound as far as its last page puts the end
    // without going past what the file holds.
    double getLength() const { return length_; }

    int getWidth() const { return static_cast<int>(info_.pic_width); }
    int getHeight() const { return static_cast<int>(info_.pic_height); }
    float getFPS() const;
    bool hasSound() const { return soundReady_; }
    int getChannels() const { return soundInfo_.channels; }
    int getFrequency() const { return static_cast<int>(soundInfo_.rate); }
    // Why the sound stream was dropped; empty when it plays or there is none.
    const std::string& getSoundProblem() const { return soundProblem_; }
    // Picture packets skipped as damaged since the file was opened.
    int getSkippedPackets() const { return skippedPackets_; }

private:
    // A pass through the file's pages.
    struct PageReader {
        ogg_sync_state sync{};
        std::size_t position = 0; // bytes of the data handed to `sync`
    };

    bool nextPage(PageReader& reader, ogg_page& page);
    // Reads on until a page of `stream` went into it; false at the end of the data.
    bool feed(PageReader& reader, ogg_stream_state& stream, ogg_page& page);
    // The sound's headers after the first (`headers` read so far); drops the sound when they are broken.
    void readSoundHeaders(int headers);
    void dropSound(const std::string& reason);
    void release();
    // Walks every packet of the file once: how long the pictures and the sound it holds last.
    void measure();
    // Where the samples of a page of sound begin on the clip's clock, `count` samples ending
    // at `granule` (negative: the page gives none); `lost` when packets were missing before them.
    std::int64_t placeSound(std::int64_t granule, std::int64_t count, bool lost) const;

    std::vector<unsigned char> data_;
    PageReader pictureReader_;
    PageReader soundReader_;
    ogg_stream_state video_{};
    ogg_stream_state sound_{};
    bool videoStream_ = false;
    bool soundStream_ = false;
    th_info info_{};
    th_comment comment_{};
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
    vorbis_info soundInfo_{};
    vorbis_comment soundComment_{};
    vorbis_dsp_state soundState_{};
    vorbis_block soundBlock_{};
    bool soundReady_ = false;        // dsp and block made
    bool soundEnded_ = false;        // the page that ends the sound stream was decoded
    std::int64_t soundPosition_ = 0; // sample frames from the clip's start to the end of the sound decoded
    bool soundPlaced_ = false;       // a page of sound has been decoded since the start
    std::int64_t soundLimit_ = 0;    // the sound ends here at the latest: a page placed beyond it is damaged
    double length_ = 0.0;
    std::vector<std::vector<float>> pageSound_; // one page's samples, a plane per channel
    std::string soundProblem_;
    long nextFrame_ = 0;
    bool picturesLost_ = false; // picture packets were missing since the last picture
    int skippedPackets_ = 0;
    bool opened_ = false;
};
