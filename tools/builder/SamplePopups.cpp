#include "builder/SamplePopups.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <SDL/SDL.h>

#include "builder/LevelBuilder.h"
#include "scene/core/FrameRequests.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/gui/WidgetEvents.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/AnimationObject.h"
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
// Dark enough to set the message apart, light enough to keep the game seen behind it.
constexpr Rgba DIMMED{0, 0, 0, 110};
// In a level with the panel, the dimmed screen is cut in two at this height: above it the
// message's own backdrop, drawn under the panel like every pop-up; below it, over the panel's
// strip and its buttons, a cover of the same darkness drawn over them.
constexpr int OVER_PANEL_TOP = PLAYER_MESSAGE_OVER_PANEL_TOP;
constexpr const char* MESSAGE_BACKDROP_ABOVE_PANEL = "message_backdrop_above_panel.png";
constexpr const char* MESSAGE_COVER = "message_cover.png";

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

namespace {

// The player's message with its backdrop, the picture centred on (x, y), that dims the screen
// behind the band.
PopupMessage& addPlayerMessage(double y, const char* backdropPicture, double backdropX, double backdropY)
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
    AnimationObject& backdrop = addMessagePart(popup, std::string(PLAYER_MESSAGE_POPUP) + "_backdrop", backdropPicture,
                                               backdropX, backdropY, false);
    // A point is hit strictly inside a rectangle: one pixel more on every side takes the
    // screen's edges too.
    backdrop.sensivityExpansion_ = 1;
    return popup;
}

// A part of the player's message that lives among the panel's fixed objects, out of sight
// and hit nowhere until the message shows, over the screen below OVER_PANEL_TOP.
AnimationObject& addBelowTheLine(const std::string& name)
{
    auto* part = new AnimationObject(name);
    part->setPlacement(
        Vector5d(SCREEN_W / 2.0, (OVER_PANEL_TOP + SCREEN_H) / 2.0, SCREEN_W, SCREEN_H - OVER_PANEL_TOP, 0.0));
    part->useCustomArea_ = false;
    part->sensivityExpansion_ = 1;
    part->uid_ = "uid";
    part->dismiss();
    if (!ObjectManager::registerObject(part, name)) {
        delete part;
        throw std::runtime_error("two objects are named \"" + name + "\"");
    }
    SceneManager::getUI().fixed_.push_back(part);
    return *part;
}

} // namespace

PopupMessage& addPlayerMessagePopup(double y)
{
    return addPlayerMessage(y, MESSAGE_BACKDROP, SCREEN_W / 2.0, SCREEN_H / 2.0);
}

PopupMessage& addPlayerMessageOverPanel(LevelBuilder& level, double y)
{
    if (y + MESSAGE_H / 2.0 > OVER_PANEL_TOP)
        throw std::runtime_error("the player's message must lie above the panel's cover");
    PopupMessage& popup = addPlayerMessage(y, MESSAGE_BACKDROP_ABOVE_PANEL, SCREEN_W / 2.0, OVER_PANEL_TOP / 2.0);
    // The panel's strip, its task list and the buttons by it (SKIP, HINT) are drawn over every
    // pop-up, and the buttons are hit before it: below the line two parts of the message's own
    // take its place. The guard, first of the fixed objects, is hit before the buttons, and its
    // click closes the message as a click on the message does; the cover, last of them (see
    // layPlayerMessageOverPanel), dims what the panel draws.
    addBelowTheLine(PLAYER_MESSAGE_GUARD);
    AnimationObject& cover = addBelowTheLine(PLAYER_MESSAGE_COVER);
    if (!cover.loadTexture(MESSAGE_COVER))
        throw std::runtime_error(std::string("the player message's picture ") + MESSAGE_COVER
                                 + " is not in the textures pack");
    // Seen only: the guard takes the clicks, and keeps taking them while the message fades.
    cover.transp_ = true;
    const std::string message = std::string("$message off{message=") + PLAYER_MESSAGE_POPUP + "}";
    level.rule(PLAYER_MESSAGE_GUARD, ObjectEvent::LDownOpened, {message, "$reset"});
    // The cover fades in and out with the message; the guard stands from the message's first
    // frame until it has gone.
    const std::string fadeIn =
        "$replacef " + std::string(PLAYER_MESSAGE_COVER) + "{time=" + std::to_string(popup.startTime_) + "}";
    const std::string fadeOut =
        "$replacef " + std::string(PLAYER_MESSAGE_COVER) + "){time=" + std::to_string(popup.stopTime_) + "}";
    level.rule(PLAYER_MESSAGE_POPUP, widgets::APPEARING,
               {"$invoke " + std::string(PLAYER_MESSAGE_GUARD), fadeIn, "$reset"});
    level.rule(PLAYER_MESSAGE_POPUP, widgets::DISAPPEARING, {fadeOut, "$reset"});
    level.rule(PLAYER_MESSAGE_POPUP, widgets::HIDDEN, {"$revoke " + std::string(PLAYER_MESSAGE_GUARD), "$reset"});
    return popup;
}

void layPlayerMessageOverPanel()
{
    std::vector<Serializable*>& fixed = SceneManager::getUI().fixed_;
    const auto named = [&fixed](const char* name) {
        return std::find_if(fixed.begin(), fixed.end(), [name](const Serializable* o) { return o->getName() == name; });
    };
    if (named(PLAYER_MESSAGE_GUARD) == fixed.end())
        return;
    // The pop-ups last, as the engine keeps them; the guard first; the cover last of what
    // the panel draws over the pop-ups.
    const auto popups = std::stable_partition(
        fixed.begin(), fixed.end(), [](const Serializable* o) { return o->getType() != scene_types::OT_POPUP; });
    const auto cover = named(PLAYER_MESSAGE_COVER);
    std::rotate(cover, cover + 1, popups);
    const auto guard = named(PLAYER_MESSAGE_GUARD);
    std::rotate(fixed.begin(), guard, guard + 1);
}

std::vector<std::pair<std::string, Image>> drawPopupPictures()
{
    Image band(MESSAGE_W, MESSAGE_H, Rgba{0, 0, 0, 0});
    paint::fillRoundedRect(band, 0, 0, MESSAGE_W, MESSAGE_H, 18, paint::rgb(0x140A0A));
    paint::strokeRoundedRect(band, 0, 0, MESSAGE_W, MESSAGE_H, 18, 3, paint::rgb(0xE0B040));
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back(MESSAGE_BAND, std::move(band));
    pictures.emplace_back(MESSAGE_BACKDROP, Image(SCREEN_W, SCREEN_H, DIMMED));
    pictures.emplace_back(MESSAGE_BACKDROP_ABOVE_PANEL, Image(SCREEN_W, OVER_PANEL_TOP, DIMMED));
    pictures.emplace_back(MESSAGE_COVER, Image(SCREEN_W, SCREEN_H - OVER_PANEL_TOP, DIMMED));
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
