#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/object/Placable.h"
#include "scene/renderer/Texture.h"

class TheoraVideoClip;

namespace vantor {

// The video player object: plays a video clip into a texture of its own, optionally only
// where a mask image is drawn, loops as many times as asked and reports its end. The clip
// and the texture are not stored; a loaded player opens its clip again, paused.
class Player : public virtual Placable {
public:
    static constexpr std::int32_t OT_PLAYER = 49;

    Player();
    explicit Player(const std::string& name);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    // Destroys the clip, deletes the texture and frees the frame copy.
    ~Player() override;

    // --- own virtual operations, in table order ---
    // Puts the due decoded frame into the texture, or the kept copy back after the
    // texture was dropped.
    virtual void uploadFrame();
    // The next draw uploads the kept frame again.
    virtual void requestRestore() { restoreFrame_ = true; }
    virtual void drawVideoQuad(double x, double y, double w, double h, double angle);
    virtual bool isPlaying() const { return playing_; }
    // Without a clip the player cannot play. A paused clip is resumed by update, once
    // frames are ready, never here.
    virtual void setPlaying(bool playing);

    // --- overrides of the root's operations ---
    bool setParam(const std::string& name, const std::string& value) override;
    bool prepare() override;
    bool start() override;
    bool stop() override;
    bool reset() override;
    bool update(int dt) override;
    bool draw(const SDL_Rect* clip) override;
    bool isInside(int x, int y) const override;
    void sleep() override;
    void wakeUp() override;

    TheoraVideoClip* getClip() const { return clip_; }
    const Texture& getTexture() const { return texture_; }
    const std::vector<std::uint8_t>& getFrameCopy() const { return frameBuffer_; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    bool playing_ = false;
    bool rewind_ = false;
    std::uint32_t playedCount_ = 0; // clip ends since the last start
    std::uint32_t playCount_ = 1;   // 0 plays for ever
    float msTime_ = 0.0f;           // the clip's playback position
    std::string videoName_;         // the video's path in the virtual file system
    Blitable* mask_ = nullptr;      // not owned: the video shows only where it is drawn
    bool restoreFrame_ = false;

private:
    // Drops the clip handle, the texture and the frame copy (none of them is stored).
    void forgetFrame();
    // A texture of the clip's size rounded up to powers of two.
    void makeTexture();
    void deleteTexture();
    int clipWidth() const;
    int clipHeight() const;

    TheoraVideoClip* clip_ = nullptr;       // run-time only
    Texture texture_;                       // run-time only
    std::vector<std::uint8_t> frameBuffer_; // run-time only: last frame, RGB
    std::int32_t frameWidth_ = 0;
    std::int32_t frameHeight_ = 0;
};

} // namespace vantor
