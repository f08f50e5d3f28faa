#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TheoraAudioInterface;
class TheoraDecoder;
class TheoraVideoFrame;
class TheoraVideoManager;

// How a clip's frames are laid out; pictures are given as packed RGB.
enum TheoraOutputMode { TH_RGB = 1 };

// One open video: the manager's worker decodes ahead into a queue of ready frames and,
// for a clip with a sound side, the sound ahead of the clock; the clip's clock, advanced
// only by the manager's update, says which frame is due and where the sound should be.
// Everything but the decoding runs on the frame loop's thread.
class TheoraVideoClip {
public:
    TheoraVideoClip(const TheoraVideoClip&) = delete;
    TheoraVideoClip& operator=(const TheoraVideoClip&) = delete;
    ~TheoraVideoClip();

    const std::string& getName() const { return name_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    float getFPS() const { return fps_; }
    // Seconds since the start; it does not move while the clip is paused.
    float getTimePosition() const { return time_; }

    void pause();
    void play();
    bool isPaused() const { return paused_; }
    // Back to the first frame: the ready frames are dropped and decoded anew.
    void restart();

    int getNumReadyFrames() const;
    // `frames` frames are ready, or every frame the clip has left is (a clip may have fewer).
    bool isBuffered(int frames) const;
    // The end of the pictures was reached and no frame is left to show, and the sound (when
    // a device plays it) has been heard to its end; or, however damaged the file, the clock
    // is a second past the later of the last picture and the last sound decoded.
    bool isDone() const;
    // Seconds to the end of the pictures or the sound, whichever is later, as far as the file
    // holds them.
    double getLength() const { return length_; }
    // The frame whose time has come, dropping those already late; null when the next
    // frame is not due yet or not decoded yet. Valid until popFrame.
    TheoraVideoFrame* getNextFrame();
    // Gives the frame from getNextFrame back to be decoded into again.
    void popFrame();

    // The clip's sound, when it has sound and a device plays it.
    TheoraAudioInterface* getAudioInterface() const { return audio_.get(); }
    // Picture packets skipped as damaged since the last start.
    int getSkippedPackets() const;

private:
    friend class TheoraVideoManager;

    TheoraVideoClip(TheoraVideoManager& manager, std::string name, std::unique_ptr<TheoraDecoder> decoder,
                    int precachedFrames);

    void update(float seconds);
    // Worker: whether a frame or sound should be decoded now.
    bool wantsWork() const;
    // Worker: decodes a page of sound when the sound is short of the clock, or else one
    // frame into the queue (or notes the end).
    void decodeOne();
    // Called with queueMutex_ held.
    bool framesWanted() const;
    bool soundWanted() const;
    // Drops the frames whose successor is due; with `atEnd` also a last frame shown for
    // its whole length. Called with queueMutex_ held.
    bool dropLateFrames();
    void recycleFront();

    TheoraVideoManager& manager_;
    std::string name_;
    std::unique_ptr<TheoraDecoder> decoder_;
    std::unique_ptr<TheoraAudioInterface> audio_;
    int precachedFrames_;
    int width_ = 0;
    int height_ = 0;
    float fps_ = 0.0f;
    double length_ = 0.0;

    // Frame loop's thread only.
    float time_ = 0.0f;
    bool paused_ = false;

    std::mutex decodeMutex_; // held while the decoder works: restart waits for it
    mutable std::mutex queueMutex_;
    std::deque<std::unique_ptr<TheoraVideoFrame>> ready_;
    std::vector<std::unique_ptr<TheoraVideoFrame>> spare_;
    bool endOfFile_ = false;
    double picturesEnd_ = 0.0; // where the last frame decoded ends
    int skippedPackets_ = 0;
    bool soundEnded_ = false;
    double soundDecoded_ = 0.0; // where the sound given to the sound side ends on the clock (seconds)
    double soundWanted_ = 0.0;  // the sound should be decoded this far: the clock and a lead
    bool busy_ = false; // guarded by the manager's mutex: the worker is decoding this clip
};
