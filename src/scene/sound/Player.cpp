#include "scene/sound/Player.h"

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

} // namespace vantor
