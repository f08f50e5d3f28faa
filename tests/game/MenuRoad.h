#pragma once

#include <SDL/SDL.h>

#include <string>

#include "builder/SampleOptions.h"
#include "game/MainRoad.h"
#include "scene/gui/CheckBox.h"

namespace vantor {

// A spot of the builder's layout tables as the tests click it.
template <class At>
constexpr Spot spot(At at)
{
    return Spot{at.x, at.y};
}

// The sample's main menu and the options it opens, reached as a player does, with the keys
// typed into the menu's name field.
class MenuRoad : public MainRoad {
protected:
    void openMenu()
    {
        start();
        frames(1);
        click(BEGIN);
        ASSERT_EQ(scene(), "main_menu");
    }

    void openOptions()
    {
        openMenu();
        if (HasFatalFailure())
            return;
        click(spot(tools::OPTIONS_ENTRY));
        ASSERT_EQ(scene(), "options");
    }

    // The key goes down and, a frame later, up again (the character is its own code).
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

    // Whether the check box shows its tick: its pictures are named after what they show
    // (the system pointer box's state is the game's own pointer, so there the tick stands
    // for the opposite of the state).
    static bool ticked(const std::string& box)
    {
        const DynamicObject* shown = dynamic_cast<CheckBox&>(object(box)).stateImage();
        return shown != nullptr && shown->getName().rfind(box + "_ticked", 0) == 0;
    }
};

} // namespace vantor
