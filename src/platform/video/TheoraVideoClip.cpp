#include "platform/video/TheoraVideoClip.h"

#include <algorithm>
#include <utility>

#include "platform/video/TheoraAudioInterface.h"
#include "platform/video/TheoraDecoder.h"
#include "platform/video/TheoraVideoFrame.h"
#include "platform/video/TheoraVideoManager.h"

namespace {

// A frame is due when the clock is within this of its time: clocks summed from
// millisecond steps fall a hair short of frame times.
constexpr float DUE_MARGIN = 0.0001f;
// Seconds of sound decoded ahead of the clock: more than the device holds queued, so the
// device never waits for a page; a page is about a second at most as muxers write them.
constexpr double SOUND_LEAD = 1.0;
// However damaged the file, a clip is done this long after the end of what it decoded,
// even should the device never play its sound out: a cut-scene waiting for it goes on.
constexpr double END_GRACE = 1.0;

} // namespace

TheoraVideoClip::TheoraVideoClip(TheoraVideoManager& manager, std::string name, std::unique_ptr<TheoraDecoder> decoder,
                                 int precachedFrames)
    : manager_(manager), name_(std::move(name)), decoder_(std::move(decoder)),
      precachedFrames_(precachedFrames < 1 ? 1 : precachedFrames)
{
    width_ = decoder_->getWidth();
    height_ = decoder_->getHeight();
    fps_ = decoder_->getFPS();
    length_ = decoder_->getLength();
    soundWanted_ = SOUND_LEAD;
    if (decoder_->hasSound() && manager.getAudioInterfaceFactory() != nullptr)
        audio_.reset(manager.getAudioInterfaceFactory()->createInstance(this, decoder_->getChannels(),
                                                                       decoder_->getFrequency()));
}

TheoraVideoClip::~TheoraVideoClip() = default;

void TheoraVideoClip::pause()
{
    paused_ = true;
    if (audio_ != nullptr)
        audio_->pause();
}

void TheoraVideoClip::play()
{
    paused_ = false;
    if (audio_ != nullptr)
        audio_->play();
}

void TheoraVideoClip::restart()
{
    {
        const std::lock_guard<std::mutex> decoding(decodeMutex_);
        decoder_->rewind();
        const std::lock_guard<std::mutex> queue(queueMutex_);
        while (!ready_.empty())
            recycleFront();
        endOfFile_ = false;
        picturesEnd_ = 0.0;
        skippedPackets_ = 0;
        soundEnded_ = false;
        soundDecoded_ = 0.0;
        soundWanted_ = SOUND_LEAD;
        // Sound decoded for the old position goes, under the decoder's lock, so none of
        // it can be added after the flush.
        if (audio_ != nullptr)
            audio_->flush();
    }
    time_ = 0.0f;
    manager_.wake();
}

int TheoraVideoClip::getNumReadyFrames() const
{
    const std::lock_guard<std::mutex> queue(queueMutex_);
    return static_cast<int>(ready_.size());
}

int TheoraVideoClip::getSkippedPackets() const
{
    const std::lock_guard<std::mutex> queue(queueMutex_);
    return skippedPackets_;
}

bool TheoraVideoClip::isBuffered(int frames) const
{
    const std::lock_guard<std::mutex> queue(queueMutex_);
    return static_cast<int>(ready_.size()) >= frames || endOfFile_;
}

bool TheoraVideoClip::isDone() const
{
    bool shown = false;
    bool allDecoded = false;
    double end = 0.0;
    {
        const std::lock_guard<std::mutex> queue(queueMutex_);
        if (!endOfFile_)
            return false;
        shown = ready_.empty();
        // Where the content decoded ends on the clock: the last picture and the last sound,
        // whatever the file's positions claimed about them.
        allDecoded = audio_ == nullptr || soundEnded_;
        end = audio_ != nullptr ? std::max(picturesEnd_, soundDecoded_) : picturesEnd_;
    }
    if (allDecoded && static_cast<double>(time_) >= end + END_GRACE)
        return true;
    // Sound that outlasts the pictures is heard to its end.
    return shown && (audio_ == nullptr || audio_->isDone());
}

void TheoraVideoClip::recycleFront()
{
    spare_.push_back(std::move(ready_.front()));
    ready_.pop_front();
}

bool TheoraVideoClip::dropLateFrames()
{
    bool dropped = false;
    while (ready_.size() >= 2 && ready_[1]->getTime() <= time_ + DUE_MARGIN) {
        recycleFront();
        dropped = true;
    }
    // The last frame of the file has had its whole length once the clock is past it.
    if (endOfFile_ && ready_.size() == 1 && fps_ > 0.0f && ready_.front()->getTime() + 1.0f / fps_ <= time_ + DUE_MARGIN) {
        recycleFront();
        dropped = true;
    }
    return dropped;
}

TheoraVideoFrame* TheoraVideoClip::getNextFrame()
{
    bool dropped = false;
    TheoraVideoFrame* due = nullptr;
    {
        const std::lock_guard<std::mutex> queue(queueMutex_);
        dropped = dropLateFrames();
        if (!ready_.empty() && ready_.front()->getTime() <= time_ + DUE_MARGIN)
            due = ready_.front().get();
    }
    if (dropped)
        manager_.wake();
    return due;
}

void TheoraVideoClip::popFrame()
{
    {
        const std::lock_guard<std::mutex> queue(queueMutex_);
        if (ready_.empty())
            return;
        recycleFront();
    }
    manager_.wake();
}

void TheoraVideoClip::update(float seconds)
{
    if (!paused_)
        time_ += seconds;
    bool work = false;
    {
        const std::lock_guard<std::mutex> queue(queueMutex_);
        work = dropLateFrames();
        soundWanted_ = time_ + SOUND_LEAD;
        work = soundWanted() || work;
    }
    if (work)
        manager_.wake();
    if (audio_ != nullptr)
        audio_->update(seconds);
}

bool TheoraVideoClip::framesWanted() const
{
    return !endOfFile_ && static_cast<int>(ready_.size()) < precachedFrames_;
}

bool TheoraVideoClip::soundWanted() const
{
    return audio_ != nullptr && !soundEnded_ && soundDecoded_ < soundWanted_;
}

bool TheoraVideoClip::wantsWork() const
{
    const std::lock_guard<std::mutex> queue(queueMutex_);
    return soundWanted() || framesWanted();
}

void TheoraVideoClip::decodeOne()
{
    const std::lock_guard<std::mutex> decoding(decodeMutex_);
    std::unique_ptr<TheoraVideoFrame> frame;
    bool sound = false;
    {
        const std::lock_guard<std::mutex> queue(queueMutex_);
        // A restart may have come between the choice of this clip and the lock.
        // The sound goes first: a page is quick to decode, and the device must not wait.
        sound = soundWanted();
        if (!sound && !framesWanted())
            return;
        if (!sound && !spare_.empty()) {
            frame = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    if (sound) {
        const bool more = decoder_->decodeSound(*audio_);
        if (!more)
            audio_->endOfSound();
        const std::lock_guard<std::mutex> queue(queueMutex_);
        soundDecoded_ = decoder_->getSoundTime();
        soundEnded_ = !more;
        return;
    }
    if (frame == nullptr)
        frame = std::make_unique<TheoraVideoFrame>();
    const TheoraDecoder::Step step = decoder_->decodeNext(*frame);
    const std::lock_guard<std::mutex> queue(queueMutex_);
    skippedPackets_ = decoder_->getSkippedPackets();
    if (step == TheoraDecoder::Step::Frame) {
        if (fps_ > 0.0f)
            picturesEnd_ = std::max(picturesEnd_, static_cast<double>(frame->getTime()) + 1.0 / fps_);
        ready_.push_back(std::move(frame));
    } else {
        endOfFile_ = true;
        spare_.push_back(std::move(frame));
    }
}
