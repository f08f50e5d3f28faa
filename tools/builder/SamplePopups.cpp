#include "builder/SamplePopups.h"

#include <stdexcept>
#include <utility>

#include <SDL/SDL.h>

#include "scene/core/FrameRequests.h"
#include "scene/gui/PopupMessage.h"
#include "scene/object/AnimationObject.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/StringManager.h"

namespace vantor::tools {

namespace {

// The player's message: a band for three lines of letters 24 pixels high.
constexpr int MESSAGE_W = 720;
constexpr int MESSAGE_H = 150;
constexpr double MESSAGE_X = 512.0;
constexpr const char* MESSAGE_BAND = "message_band.png";
// The dimmed screen behind it.
constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;
constexpr const char* MESSAGE_BACKDROP = "message_backdrop.png";

// A child of the player's message at (x, y), shown with it, hit over its whole rectangle
// (see-through parts too) and drawn under the children added before it.
AnimationObject& addMessagePart(PopupMessage& popup, const std::string& name, const char* picture, double x, double y,
                                bool atFront)
{
    auto* part = new AnimationObject(name);
    part->useCustomArea_ = false;
    if (!part->loadTexture(picture)) {
        delete part;
        throw std::runtime_error(std::string("the player message's picture ") + picture
                                 + " is not in the textures pack");
    }
    part->setPosition(x, y, 0.0);
    part->uid_ = "uid";
    popup.addObject(part, atFront);
    part->dismiss();
    return *part;
}

} // namespace

PopupMessage& addTextPopup(const std::string& name, double x, double y, int w, int h)
{
    auto* popup = new PopupMessage();
    popup->setName(name);
    popup->setType(scene_types::OT_POPUP);
    // Bare words, light on the sample's dark skies and walls.
    popup->setPosition(x, y, 0.0);
    for (const auto& [property, value] : {std::pair<const char*, const char*>{"startTime", "300"},
                                          {"runTime", "3000"},
                                          {"stopTime", "300"},
                                          {"font", "times"},
                                          {"fontHeight", "16"},
                                          {"fontColor", "0xF4E9C8FF"},
                                          {"dynamicSwitching", "true"}})
        popup->setParam(property, value);
    const SDL_Rect text{static_cast<Sint16>(x - w / 2 + 20), static_cast<Sint16>(y - h / 2 + 16),
                        static_cast<Uint16>(w - 40), static_cast<Uint16>(h - 32)};
    popup->block_.rect_ = text;
    popup->block_.min_ = text;
    popup->block_.max_ = text;
    popup->dismiss();
    SceneManager::addUIObject(popup);
    popup->uid_ = "uid";
    ObjectManager::registerObject(popup, name);
    return *popup;
}

PopupMessage& addPlayerMessagePopup(double y)
{
    PopupMessage& popup = addTextPopup(PLAYER_MESSAGE_POPUP, MESSAGE_X, y, MESSAGE_W, MESSAGE_H);
    // What was lost is read at leisure: the words stay until a click takes them away.
    for (const auto& [property, value] : {std::pair<const char*, const char*>{"runTime", "0"},
                                          {"revokeByClick", "true"},
                                          {"fontHeight", "24"},
                                          {"textAlignH", "center"},
                                          {"fontColor", "0xFFE9A8FF"}})
        popup.setParam(property, value);
    popup.block_.interval_ = 1;
    popup.setPosition(MESSAGE_X, y, 0.0);
    // Hit, unlike the sample's other pop-ups: the click that dismisses it lands on it. A
    // pop-up is hit where a child of it is: its band, and a dimmed screen behind the band, so
    // that a click anywhere closes it and reaches nothing under it (no button, no way).
    popup.transp_ = true;
    addMessagePart(popup, std::string(PLAYER_MESSAGE_POPUP) + "_band", MESSAGE_BAND, MESSAGE_X, y, true);
    AnimationObject& backdrop = addMessagePart(popup, std::string(PLAYER_MESSAGE_POPUP) + "_backdrop", MESSAGE_BACKDROP,
                                               SCREEN_W / 2.0, SCREEN_H / 2.0, false);
    // A point is hit strictly inside a rectangle: one pixel more on every side takes the
    // screen's edges too.
    backdrop.sensivityExpansion_ = 1;
    return popup;
}

std::vector<std::pair<std::string, Image>> drawPopupPictures()
{
    Image band(MESSAGE_W, MESSAGE_H, Rgba{0, 0, 0, 0});
    paint::fillRoundedRect(band, 0, 0, MESSAGE_W, MESSAGE_H, 18, paint::rgb(0x140A0A));
    paint::strokeRoundedRect(band, 0, 0, MESSAGE_W, MESSAGE_H, 18, 3, paint::rgb(0xE0B040));
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back(MESSAGE_BAND, std::move(band));
    // Dark enough to set the message apart, light enough to keep the game seen behind it.
    pictures.emplace_back(MESSAGE_BACKDROP, Image(SCREEN_W, SCREEN_H, Rgba{0, 0, 0, 110}));
    return pictures;
}

void addPlayerMessages()
{
    StringManager::instance().strings_[SAVE_NOT_LOADED_KEY] =
        "This saved game is damaged and cannot be continued. The file is kept as it is. (Click to close.)";
    StringManager::instance().strings_[SAVE_NOT_WRITTEN_KEY] =
        "The game could not be saved: your last save is kept. Press MENU again to leave without saving. "
        "(Click to close.)";
}

} // namespace vantor::tools
