#include <string>
#include <vector>

#include "MainRoad.h"
#include "scene/core/ProfileManager.h"
#include "scene/gui/CheckBox.h"
#include "scene/object/AnimationObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/EditBox.h"
#include "scene/gui/Roster.h"
#include "scene/gui/Scrollbar.h"
#include "scene/scenes/Scene.h"
#include "scene/sound/SoundManager.h"
#include "support/Rules.h"

namespace vantor {
namespace {

// Where the options built over the main menu lie: a slider track from x 312 to 712 on
// the line y 150, a check box and an edit box with its add and delete buttons below the
// main menu's own buttons.
constexpr Spot MUSIC_QUARTER{412, 150};
constexpr Spot CURSOR_BOX{200, 500};
constexpr Spot ADD_PLAYER{820, 500};
constexpr Spot DELETE_PLAYER{820, 660};

class WidgetsRoad : public MainRoad {
protected:
    // A picture of the sample's menu as a widget's part (or, as an animation object, a
    // button that posts its clicks), centred on the spot and answering the mouse.
    template <class Part = DynamicObject>
    static Part* part(const std::string& name, const std::string& picture, Spot at)
    {
        auto* made = new Part(name);
        EXPECT_TRUE(made->loadTexture(picture)) << picture;
        made->setPosition(at.x, at.y, 0.0);
        made->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        return made;
    }

    // The options over the running main menu, with the rules an options menu gives them.
    void buildOptions()
    {
        auto* menu = dynamic_cast<Scene*>(&object("main_menu"));
        ASSERT_NE(menu, nullptr);

        auto* slider = new Scrollbar();
        slider->setName("music_slider");
        slider->setType(43);
        slider->area_ = SDL_Rect{312, 150, 400, 0};
        slider->bar_ = part("music_bar", "roster_enabled.png", MUSIC_QUARTER);
        slider->point_ = part("music_handle", "roster_selected.png", Spot{712, 150});
        slider->addObject(slider->bar_, false);
        slider->addObject(slider->point_, false);
        slider->val_ = 1.0f;
        slider->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        menu->addObject(slider, true);
        ObjectManager::registerObject(slider);
        ObjectManager::addRule(test::makeRule("music_slider", 64, {"$option __system.music_volume=^music_slider"}));

        auto* box = new CheckBox("cursor_box");
        box->setType(CheckBox::OT_CHECKBOX);
        box->onImage_ = part("cursor_on", "roster_selected.png", CURSOR_BOX);
        box->offImage_ = part("cursor_off", "roster_enabled.png", CURSOR_BOX);
        box->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        menu->addObject(box, true);
        ObjectManager::registerObject(box);
        ObjectManager::addRule(test::makeRule("cursor_box", 6, {"$option __system.system_cursor=true"}));
        ObjectManager::addRule(test::makeRule("cursor_box", 61, {"$option __system.system_cursor=false"}));

        auto* name = new EditBox();
        name->setName("player_name");
        name->setType(EditBox::OT_EDITBOX);
        name->textPosition_ = Vector5d(600, 500, 200, 30, 0);
        menu->addObject(name, true);
        ObjectManager::registerObject(name);
        menu->addObject(part<AnimationObject>("add_player", "button_menu.png", ADD_PLAYER), true);
        menu->addObject(part<AnimationObject>("delete_player", "button_menu.png", DELETE_PLAYER), true);
        ObjectManager::addRule(test::makeRule("add_player", 7, {"$roster_add ^player_name"}));
        ObjectManager::addRule(test::makeRule("delete_player", 7, {"$roster_delete"}));
    }

    void type(SDLKey key)
    {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = key;
        down.key.keysym.unicode = static_cast<Uint16>(key);
        push(down);
        frames(1);
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        push(up);
        frames(1);
    }

    static std::vector<std::string> players() { return ProfileManager::instance().getProfileNames(); }
};

TEST_F(WidgetsRoad, AnOptionsMenuSetsTheMusicSwitchesTheCursorAndAddsAndDeletesAPlayer)
{
    start();
    frames(1);
    click(BEGIN);
    ASSERT_EQ(scene(), "main_menu");
    buildOptions();
    frames(1);

    click(MUSIC_QUARTER);
    EXPECT_FLOAT_EQ(object("music_slider").getValue(), 0.25f);
    EXPECT_EQ(SoundManager::instance().getVolume(3), 32);

    ASSERT_FALSE(Cursor::isSystemCursor());
    click(CURSOR_BOX);
    EXPECT_EQ(dynamic_cast<CheckBox&>(object("cursor_box")).getState() & 2, 2) << "checked";
    EXPECT_TRUE(Cursor::isSystemCursor());
    click(CURSOR_BOX);
    EXPECT_FALSE(Cursor::isSystemCursor());

    const std::size_t before = players().size();
    for (SDLKey key : {SDLK_z, SDLK_e, SDLK_d})
        type(key);
    EXPECT_EQ(object("player_name").getText(), "zed");
    click(ADD_PLAYER);
    ASSERT_EQ(players().size(), before + 1);
    EXPECT_EQ(dynamic_cast<Roster&>(object("__roster")).getSelectedName(), "zed");
    click(DELETE_PLAYER);
    EXPECT_EQ(players().size(), before);
}

} // namespace
} // namespace vantor
