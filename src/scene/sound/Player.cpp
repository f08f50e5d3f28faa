/*
 * Plays a video clip as a textured rectangle in the scene. Opening a video gives the player a clip
 * and a texture; update then starts, repeats and ends the playback, while draw fetches decoded
 * frames into the texture. playing_ holds what was asked for and the clip's own pause state what
 * is happening, so the two may differ while frames are being buffered or the player sleeps. A copy
 * of the last frame is kept in memory, from which the texture can be filled again after it was
 * deleted.
 */
#include "scene/sound/Player.h"

#include <cmath>

#include "platform/video/TheoraVideoClip.h"
#include "platform/video/TheoraVideoFrame.h"
#include "scene/base/MathHelpers.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/Vertex.h"
#include "scene/sound/VideoManager.h"

namespace vantor {

Player::Player()
{
    setType(OT_PLAYER);
}

Player::Player(const std::string& name) : Serializable(name)
{
    setType(OT_PLAYER);
}

Player::~Player()
{
    if (clip_ != nullptr)
        VideoManager::instance().destroyClip(clip_);
    clip_ = nullptr;
    deleteTexture();
}

// Only clears the handles and the kept frame; neither the clip nor the texture is destroyed here,
// as prepare and deleteTexture would do.
void Player::forgetFrame()
{
    clip_ = nullptr;
    texture_ = Texture();
    frameBuffer_.clear();
    frameWidth_ = 0;
    frameHeight_ = 0;
}

// The sides are rounded up to powers of two, so a 640 by 360 clip gets a 1024 by 512 texture. It
// starts without pixels; uploadFrame fills it.
void Player::makeTexture()
{
    texture_ = getRenderer().createTexture(nextPowerOfTwo(clipWidth()), nextPowerOfTwo(clipHeight()),
                                           PixelFormat::RGB, nullptr, 0);
}

void Player::deleteTexture()
{
    if (texture_.isValid())
        getRenderer().deleteTexture(texture_);
    texture_ = Texture();
}

int Player::clipWidth() const
{
    return clip_ != nullptr ? clip_->getWidth() : 0;
}

int Player::clipHeight() const
{
    return clip_ != nullptr ? clip_->getHeight() : 0;
}

// ------------------------------------------------------------------ own operations

void Player::uploadFrame()
{
    if (clip_ == nullptr)
        return;
    RendererBase& renderer = getRenderer();
    if (TheoraVideoFrame* frame = clip_->getNextFrame()) {
        const Texture updated = renderer.updateTexture(texture_, frame->getWidth(), frame->getHeight(), frame->getBuffer());
        // An invalid result leaves the former texture in use.
        if (updated.isValid())
            texture_ = updated;
        frameWidth_ = frame->getWidth();
        frameHeight_ = frame->getHeight();
        const std::uint8_t* pixels = frame->getBuffer();
        // Three bytes per RGB pixel: 640 by 360 takes 691200 bytes. The copy has to be made before
        // popFrame, which hands the frame back to the clip.
        frameBuffer_.assign(pixels, pixels + static_cast<std::size_t>(frameWidth_) * frameHeight_ * 3);
        clip_->popFrame();
    } else if (!frameBuffer_.empty() && (restoreFrame_ || !texture_.isValid())) {
        // No new frame is due, so the kept copy is uploaded again, once per request or whenever
        // the texture is invalid.
        restoreFrame_ = false;
        const Texture updated = renderer.updateTexture(texture_, frameWidth_, frameHeight_, frameBuffer_.data());
        if (updated.isValid())
            texture_ = updated;
    }
}

// x and y are the centre: (400, 300) with a size of 200 by 100 spans 300 to 500 across and 250 to
// 350 down.
void Player::drawVideoQuad(double x, double y, double w, double h, double angle)
{
    if (!texture_.isValid() || w == 0.0 || h == 0.0)
        return;
    RendererBase& renderer = getRenderer();
    renderer.enableDefaultBlending();
    renderer.setTextureMode(1);
    const float opacity = getOpacity();
    if (opacity <= 0.0f)
        return;
    const float left = static_cast<float>(x - w / 2.0);
    const float right = static_cast<float>(x + w / 2.0);
    const float top = static_cast<float>(y - h / 2.0);
    const float bottom = static_cast<float>(y + h / 2.0);
    // The texture may be larger than the frame, so the corners use the texture's own coordinates
    // instead of 0 to 1.
    const Texture& t = texture_;
    Vertex corners[4] = {Vertex(left, bottom, t.txo_, t.tyc_, 1.0f, 1.0f, 1.0f, opacity),
                         Vertex(left, top, t.txo_, t.tyo_, 1.0f, 1.0f, 1.0f, opacity),
                         Vertex(right, top, t.txc_, t.tyo_, 1.0f, 1.0f, 1.0f, opacity),
                         Vertex(right, bottom, t.txc_, t.tyc_, 1.0f, 1.0f, 1.0f, opacity)};
    if (angle != 0.0) {
        // Turned about the player's own position.
        const float cx = static_cast<float>(getX());
        const float cy = static_cast<float>(getY());
        for (Vertex& corner : corners) {
            // rotatePoint turns about the origin, so each corner is shifted there and back.
            float dx = corner.x_ - cx;
            float dy = corner.y_ - cy;
            rotatePoint(dx, dy, static_cast<float>(angle));
            corner.x_ = dx + cx;
            corner.y_ = dy + cy;
        }
    }
    renderer.drawQuad(corners[0], corners[1], corners[2], corners[3], texture_);
}

// Pauses at once but never starts the clip: update does that when enough frames are buffered.
// Without a clip playing_ stays false.
void Player::setPlaying(bool playing)
{
    if (clip_ == nullptr) {
        playing_ = false;
        return;
    }
    playing_ = playing;
    if (!clip_->isPaused() && !playing)
        clip_->pause();
}

// ------------------------------------------------------------- the root's operations

bool Player::setParam(const std::string& name, const std::string& value)
{
    Serializable::setParam(name, value);
    if (name == "video") {
        videoName_ = value;
        msTime_ = 0.0f;
        prepare();
    } else if (name == "playCount") {
        // 0 repeats the clip without end; update makes the comparison.
        playCount_ = static_cast<std::uint32_t>(parseInt(value, 1));
    }
    return true;
}

// Replaces the clip by the one named in videoName_ and leaves it stopped, so start has to be
// called afterwards. An empty name just drops the old clip.
bool Player::prepare()
{
    if (clip_ != nullptr)
        VideoManager::instance().destroyClip(clip_);
    clip_ = nullptr;
    if (!videoName_.empty())
        clip_ = VideoManager::instance().open(videoName_);
    setPlaying(false);
    msTime_ = 0.0f;
    if (clip_ != nullptr) {
        // The texture is sized for its clip, so a new clip needs a new one.
        deleteTexture();
        makeTexture();
        requestRestore();
    }
    return true;
}

bool Player::start()
{
    show();
    setPlaying(true);
    // Each start counts its plays afresh, so playCount_ applies per start.
    playedCount_ = 0;
    if (clip_ == nullptr) {
        // A video that could not be opened is over at once, so what waits for it goes on.
        ObjectManager::postEvent(Event(getName(), ObjectEvent::Done, 0, std::string(), std::string(), std::string()));
    }
    return Serializable::start();
}

bool Player::stop()
{
    setPlaying(false);
    return Serializable::stop();
}

// Rewinds without touching playing_, so a running player carries on from the beginning.
bool Player::reset()
{
    playedCount_ = 0;
    if (clip_ != nullptr) {
        clip_->restart();
        requestRestore();
    }
    return Serializable::reset();
}

bool Player::update(int dt)
{
    Serializable::update(dt);
    if (clip_ == nullptr)
        return true;
    // Playback begins only once frames are buffered: two, or every frame of a shorter clip.
    if (clip_->isPaused() && playing_ && clip_->isBuffered(2))
        clip_->play();
    msTime_ = clip_->getTimePosition();
    if (playing_ && clip_->isDone()) {
        ++playedCount_;
        // With playCount_ 2, the first end makes playedCount_ 1 and restarts the clip; the second
        // makes it 2 and finishes.
        if (playedCount_ < playCount_ || playCount_ == 0) {
            clip_->restart();
        } else {
            // Clearing playing_ keeps the next update from counting this end again and posting
            // Done twice.
            setPlaying(false);
            ObjectManager::postEvent(Event(getName(), ObjectEvent::Done, 0, std::string(), std::string(), std::string()));
        }
    }
    return true;
}

bool Player::draw(const SDL_Rect* /*clip*/)
{
    if (clip_ == nullptr)
        return true;
    // restoreFrame_ lets a player that is not playing refill its texture too.
    if (playing_ || restoreFrame_)
        uploadFrame();
    RendererBase& renderer = getRenderer();
    if (mask_ != nullptr) {
        renderer.beginMask();
        mask_->drawClipped(nullptr);
        // The mask's quads must be sent before applyMask, or they would not be part of the mask
        // the video is drawn through.
        renderer.flushQuads();
        renderer.applyMask();
    }
    const Vector5d placement = getPosition();
    drawVideoQuad(placement.x_, placement.y_, placement.w_, placement.h_, placement.rho_);
    if (mask_ != nullptr)
        renderer.endMask();
    return true;
}

// Never reports a hit, so the video does not catch the pointer.
bool Player::isInside(int /*x*/, int /*y*/) const
{
    return false;
}

// Pauses the clip directly and not through setPlaying, so playing_ survives and wakeUp or update
// can resume. The texture is freed, but frameBuffer_ stays.
void Player::sleep()
{
    if (clip_ != nullptr)
        clip_->pause();
    deleteTexture();
    if (mask_ != nullptr)
        mask_->sleep();
    Placable::sleep();
}

void Player::wakeUp()
{
    if (clip_ != nullptr) {
        // A player loaded with its level already holds a texture when its screen is first
        // shown: that one goes before the next is made.
        deleteTexture();
        makeTexture();
        requestRestore();
        // With too few frames buffered the clip stays paused here and update starts it later.
        if (playing_ && clip_->isBuffered(3))
            clip_->play();
    }
    if (mask_ != nullptr)
        mask_->wakeUp();
    Placable::wakeUp();
}

// ---------------------------------------------------------------------------- storage

template <class Archive>
void Player::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // The same function saves and loads, so the order of the fields is the format of the archive.
    // Clip, texture and pixels are not stored, only the video's name.
    ar& make_nvp("Placable", boost::serialization::base_object<Placable>(*this));
    serializeReferences(ar, "mask_", mask_);
    ar& make_nvp("videoName_", videoName_);
    ar& make_nvp("playing_", playing_);
    ar& make_nvp("rewind_", rewind_);
    ar& make_nvp("msTime_", msTime_);
    ar& make_nvp("playCount_", playCount_);
    ar& make_nvp("playedCount_", playedCount_);
    ar& make_nvp("restoreFrame_", restoreFrame_);
    if constexpr (Archive::is_loading::value) {
        // A loaded player starts over from the clip's beginning, paused.
        forgetFrame();
        // Must follow the reading of videoName_, which it opens. It also overrides the loaded
        // playing_ and msTime_, while both play counts are kept.
        prepare();
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Player)
