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

// The video player object: plays a video clip into a texture, optionally only where a
// mask image is drawn. The clip and the texture are not stored; a loaded player opens
// its clip again.
class Player : public virtual Placable {
public:
    Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() override;

    // --- own virtual operations ---
    // The next draw uploads the kept frame again (after the texture was dropped).
    virtual void setRestoreFrame() { restoreFrame_ = true; }
    virtual bool isPlaying() const { return playing_; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    bool playing_ = false;
    bool rewind_ = false;
    std::uint32_t playedCount_ = 0; // clip ends since the last start
    std::uint32_t playCount_ = 1;   // 0 plays for ever
    float msTime_ = 0.0f;           // playback position
    std::string videoName_;         // the video's path in the virtual file system
    Blitable* mask_ = nullptr;      // not owned: the video shows only where it is drawn
    bool restoreFrame_ = false;

private:
    // Drops the clip handle, the texture and the frame copy (none of them is stored).
    void forgetFrame();

    TheoraVideoClip* clip_ = nullptr; // run-time only
    Texture texture_;                 // run-time only
    std::vector<std::uint8_t> frameBuffer_; // run-time only: last frame, RGB
    std::int32_t frameWidth_ = 0;
    std::int32_t frameHeight_ = 0;
};

} // namespace vantor
