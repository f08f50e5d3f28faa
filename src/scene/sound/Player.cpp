#include "scene/sound/Player.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

Player::Player() = default;

Player::~Player() = default;

void Player::forgetFrame()
{
    clip_ = nullptr;
    texture_ = Texture();
    frameBuffer_.clear();
    frameWidth_ = 0;
    frameHeight_ = 0;
}

template <class Archive>
void Player::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Placable", boost::serialization::base_object<Placable>(*this));
    serializeReferences(ar, "mask_", mask_);
    ar& make_nvp("videoName_", videoName_);
    ar& make_nvp("playing_", playing_);
    ar& make_nvp("rewind_", rewind_);
    ar& make_nvp("msTime_", msTime_);
    ar& make_nvp("playCount_", playCount_);
    ar& make_nvp("playedCount_", playedCount_);
    ar& make_nvp("restoreFrame_", restoreFrame_);
    if constexpr (Archive::is_loading::value)
        forgetFrame();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Player)
