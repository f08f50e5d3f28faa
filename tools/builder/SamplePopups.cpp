#include "builder/SamplePopups.h"

#include <utility>

#include <SDL/SDL.h>

#include "scene/core/FrameRequests.h"
#include "scene/gui/PopupMessage.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/StringManager.h"

namespace vantor::tools {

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

void addPlayerMessages()
{
    StringManager::instance().strings_[SAVE_NOT_LOADED_KEY] = "This saved game is damaged and cannot be continued.";
    StringManager::instance().strings_[SAVE_NOT_WRITTEN_KEY] = "The game could not be saved.";
}

} // namespace vantor::tools
