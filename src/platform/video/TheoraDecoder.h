#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

class TheoraAudioInterface;
class TheoraVideoFrame;

// The demultiplexer and decoders of one Ogg file held in memory: the first Theora stream
// gives the pictures, the first Vorbis stream (when its headers are sound) the sound.
// Used by one thread at a time.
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

    // Decodes up to the next picture and converts it into `frame`; Vorbis packets met on
    // the way go to `audio` when there is one. A damaged picture packet is skipped; the
    // end of the data, even inside a page, is the end of the clip.
    Step decodeNext(TheoraVideoFrame& frame, TheoraAudioInterface* audio);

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
    bool nextPage(ogg_page& page);
    void takeSoundPackets(TheoraAudioInterface* audio);
    void dropSound(const std::string& reason);
    void release();

    std::vector<unsigned char> data_;
    std::size_t readPosition_ = 0;
    ogg_sync_state sync_{};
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
    bool soundReady_ = false; // dsp and block made
    std::string soundProblem_;
    long nextFrame_ = 0;
    int skippedPackets_ = 0;
    bool opened_ = false;
};
