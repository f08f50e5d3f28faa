#include "builder/SampleMenu.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/PixelFont.h"
#include "builder/SamplePopups.h"
#include "scene/core/EngineClasses.h"
#include "scene/gui/WidgetEvents.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;
constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba INK = rgb(0xF4E9C8);
constexpr Rgba GOLD = rgb(0xC9A66B);

constexpr std::int32_t OT_BUTTON = 4;

// The four looks of the menu's buttons, in the order of the picture suffixes.
struct Look {
    const char* suffix;
    Rgba face;
    Rgba edge;
    Rgba ink;
    int sink; // pixels the face and label sit lower, as if pushed in
};
constexpr Look WOOD_LOOKS[] = {
    {"normal", rgb(0x7A4E2A), rgb(0x3B2414), INK, 0},
    {"hovered", rgb(0x9A6636), GOLD, INK, 0},
    {"pressed", rgb(0x5A3820), INK, INK, 2},
    {"disabled", rgb(0x4A4048, 170), rgb(0x2A2430, 170), rgb(0x9A92A0, 200), 0},
};

// The menu's buttons: name, label (none for an arrow), size and centre.
struct MenuButton {
    const char* name;
    const char* label;
    int w;
    int h;
    MenuSpot at;
};
constexpr MenuButton NEW_GAME{"new_game", "NEW GAME", 300, 64, NEW_GAME_BUTTON};
constexpr MenuButton CONTINUE{"continue", "CONTINUE", 300, 64, CONTINUE_BUTTON};
constexpr MenuButton QUIT{"quit", "QUIT", 300, 64, QUIT_BUTTON};
constexpr MenuButton UP{"players_up", "", 64, 34, PLAYERS_UP};
constexpr MenuButton DOWN{"players_down", "", 64, 34, PLAYERS_DOWN};
constexpr MenuButton ADD{"add_player", "ADD", 120, 44, ADD_PLAYER};
constexpr MenuButton DELETE{"delete_player", "DELETE", 120, 44, DELETE_PLAYER};
constexpr MenuButton YES{"new_game_yes", "YES", 160, 56, NEW_GAME_YES};
constexpr MenuButton NO{"new_game_no", "NO", 160, 56, NEW_GAME_NO};
constexpr MenuButton BUTTONS[] = {NEW_GAME, CONTINUE, QUIT, UP, DOWN, ADD, DELETE, YES, NO};

constexpr int SLOT_W = 260;
constexpr int SLOT_H = 44;
// The players' panel on the right of the menu.
constexpr int PANEL_X = 712;
constexpr int PANEL_Y = 190;
constexpr int PANEL_W = 288;
constexpr int PANEL_H = 456;

std::string stemOf(const MenuButton& button)
{
    return std::string("menu_") + button.name;
}

// A rounded button in one look; an empty label draws the arrow of the roster's up or down
// button instead.
Image buttonPicture(const MenuButton& button, const Look& look)
{
    const int w = button.w;
    const int h = button.h;
    Image image(w, h, CLEAR);
    paint::fillRoundedRect(image, 0, 3, w, h - 3, 12, rgb(0x000000, 90)); // shadow
    paint::fillRoundedRect(image, 0, look.sink, w, h - 3, 12, look.edge);
    paint::fillRoundedRect(image, 4, 4 + look.sink, w - 8, h - 11, 9, look.face);
    const int cx = w / 2;
    const int cy = (h - 3) / 2 + look.sink;
    if (std::string_view(button.label).empty()) {
        const double half = h * 0.28;
        const double dir = std::string_view(button.name) == UP.name ? -1.0 : 1.0;
        paint::fillTriangle(image, cx - half * 1.4, cy - dir * half * 0.7, cx + half * 1.4, cy - dir * half * 0.7, cx,
                            cy + dir * half * 0.8, look.ink);
        return image;
    }
    // The largest lettering that leaves the label room inside the face's rounded ends.
    const int scale = PixelFont::fittingScale(button.label, w - 28, h >= 60 ? 4 : 3);
    PixelFont::drawCentred(image, cx + 1, cy + 1, button.label, scale, rgb(0x000000, 110));
    PixelFont::drawCentred(image, cx, cy, button.label, scale, look.ink);
    return image;
}

Image menuBackground()
{
    Image image(SCREEN_W, SCREEN_H, rgb(0x0B1030));
    paint::verticalGradient(image, 0, 0, SCREEN_W, SCREEN_H, rgb(0x20163A), rgb(0x6B3A4A));
    paint::speckle(image, 0, 0, SCREEN_W, 300, 150, 3, rgb(0xFFFFFF, 160));
    PixelFont::drawCentred(image, SCREEN_W / 2 + 4, 124, "QUILLMOOR", 9, rgb(0x000000, 140));
    PixelFont::drawCentred(image, SCREEN_W / 2, 120, "QUILLMOOR", 9, INK);
    // The panel behind the game's buttons, and the players' panel with its labels.
    paint::fillRoundedRect(image, 337, 210, 350, 270, 24, rgb(0x120C1C, 170));
    paint::strokeRoundedRect(image, 337, 210, 350, 270, 24, 3, rgb(0xC9A66B, 200));
    paint::fillRoundedRect(image, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, 24, rgb(0x120C1C, 170));
    paint::strokeRoundedRect(image, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, 24, 3, rgb(0xC9A66B, 200));
    PixelFont::drawCentred(image, FIRST_PLAYER_SLOT.x, 214, "PLAYERS", 3, GOLD);
    PixelFont::drawCentred(image, NEW_PLAYER_NAME.x, 500, "NEW PLAYER", 2, GOLD);
    return image;
}

Image questionBackground()
{
    Image image = menuBackground();
    paint::fillRect(image, 0, 0, SCREEN_W, SCREEN_H, rgb(0x000000, 120));
    paint::fillRoundedRect(image, 232, 260, 560, 270, 24, rgb(0x120C1C, 230));
    paint::strokeRoundedRect(image, 232, 260, 560, 270, 24, 3, GOLD);
    PixelFont::drawCentred(image, SCREEN_W / 2, 320, "START A NEW GAME?", 4, INK);
    PixelFont::drawCentred(image, SCREEN_W / 2, 372, "THIS PLAYER'S SAVED GAME", 2, GOLD);
    PixelFont::drawCentred(image, SCREEN_W / 2, 396, "WILL BE LOST.", 2, GOLD);
    return image;
}

// A slot of the player list in one of its four looks: a small figure at the left, the name
// is written by the roster.
Image rosterSlot(Rgba face, Rgba edge)
{
    Image image(SLOT_W, SLOT_H, CLEAR);
    paint::fillRoundedRect(image, 0, 0, SLOT_W, SLOT_H, 10, edge);
    paint::fillRoundedRect(image, 3, 3, SLOT_W - 6, SLOT_H - 6, 8, face);
    paint::fillDisc(image, 24, 16, 6, rgb(0xF4E9C8, 200));
    paint::fillEllipse(image, 24, 33, 11, 7, rgb(0xF4E9C8, 200));
    return image;
}

Button& addMenuButton(LevelBuilder& level, Scene& owner, const MenuButton& button)
{
    return addLookedButton(level, owner, button.name, stemOf(button), button.at.x, button.at.y);
}

// The button follows the roster's word of where its list stands: shown while the value of
// the event is "false" (more names that way), hidden otherwise.
void showWhileMoreNames(Button& button, const std::string& roster, ObjectEvent type)
{
    ObjEvCb binding;
    binding.object_ = roster;
    binding.type_ = type;
    binding.target_ = widgets::BIND_HIDE_BOOL_INV;
    button.cbVector_.push_back(binding);
    ObjectManager::addObserver(roster, &button);
}

void customRule(const std::string& name, std::initializer_list<std::string_view> actions)
{
    Rule rule;
    for (std::string_view line : actions)
        rule.addAction(Action(std::string(line), name));
    ObjectManager::registerCustomRule(std::move(rule), name);
}

// The player's profile remembers whether the player has started a game: "player.firstStart"
// is "true" until NEW GAME runs. CONTINUE takes clicks only when there is a game to go on
// with; it is drawn in its disabled look otherwise.
constexpr const char* CHECK_SAVED_GAME =
    "$vtest player.firstStart=false{true=menu_saved_game;false=menu_no_saved_game;nowait=true}";

void addSavedGameCheck(LevelBuilder& level, Button& continueButton)
{
    const std::uint64_t on = continueButton.flags_;
    const std::uint64_t off = on & ~FLAG_ENABLED;
    continueButton.flags_ = off;
    customRule("menu_saved_game", {"$option continue.flags=" + std::to_string(on), "$reset"});
    customRule("menu_no_saved_game", {"$option continue.flags=" + std::to_string(off), "$reset"});
    // When the menu opens (the profile is applied by then) and whenever another player is
    // chosen, added or deleted.
    level.everyLoad({"$soundplayf theme", CHECK_SAVED_GAME});
    level.rule("players", ObjectEvent::ValueChanged, {CHECK_SAVED_GAME, "$reset"});
}

// The field where a new player's name is typed; it takes the keys while the menu is open,
// and the caret blinks twice a second.
void addNameField(LevelBuilder& level, Scene& menu)
{
    auto* name = new EditBox();
    name->setName("player_name");
    name->setType(EditBox::OT_EDITBOX);
    auto* field = new Blitable("player_name_field");
    if (!field->loadTexture("menu_name.png"))
        throw std::runtime_error("picture \"menu_name.png\" is not in the textures pack");
    field->setPosition(NEW_PLAYER_NAME.x, NEW_PLAYER_NAME.y, 0.0);
    name->enabled_ = field;
    name->textPosition_ = Vector5d(NEW_PLAYER_NAME.x, NEW_PLAYER_NAME.y, SLOT_W - 24, SLOT_H - 14, 0.0);
    name->setParam("cursorDelay", "500");
    name->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
    level.add(menu, name);
}

void addPlayersPanel(LevelBuilder& level, Scene& menu)
{
    Roster& roster = level.roster(menu, "players", FIRST_PLAYER_SLOT.x, FIRST_PLAYER_SLOT.y, "roster_disabled.png",
                                  "roster_enabled.png", "roster_hovered.png", "roster_selected.png", PLAYER_SLOTS,
                                  PLAYER_SLOT_STEP);
    // A slot's area is also where its name is written from (its top-left corner): the name
    // sits right of the slot's figure, level with it, and the area covers the rest of the slot.
    for (RosterPosition* slot : roster.positions_) {
        Vector5d& area = slot->slotPosition_;
        const double left = area.x_ - SLOT_W / 2.0 + 46.0;
        const double top = area.y_ - 8.0;
        const double right = area.x_ + SLOT_W / 2.0;
        const double bottom = area.y_ + SLOT_H / 2.0;
        area = Vector5d((left + right) / 2.0, (top + bottom) / 2.0, right - left, bottom - top, 0.0);
    }
    // The arrows show only when the list goes on above or below the slots.
    showWhileMoreNames(addMenuButton(level, menu, UP), roster.getName(), ObjectEvent::ScrollAtTop);
    showWhileMoreNames(addMenuButton(level, menu, DOWN), roster.getName(), ObjectEvent::ScrollAtBottom);
    level.rule(UP.name, ObjectEvent::LDownOpened, {"$soundplay click=1", "$roster_up", "$reset"});
    level.rule(DOWN.name, ObjectEvent::LDownOpened, {"$soundplay click=1", "$roster_down", "$reset"});

    addNameField(level, menu);
    addMenuButton(level, menu, ADD);
    addMenuButton(level, menu, DELETE);
    // A player named in the field joins the list and becomes the one chosen; the chosen one
    // can be deleted (the last player stays).
    level.rule(ADD.name, ObjectEvent::LDownOpened, {"$soundplay click=1", "$roster_add ^player_name", "$reset"});
    level.rule(DELETE.name, ObjectEvent::LDownOpened, {"$soundplay click=1", "$roster_delete", "$reset"});
}

// NEW GAME starts at once for a player who has not started a game; otherwise a question
// screen asks first, since the new game is copied over the player's save.
void addNewGame(LevelBuilder& level, Scene& menu)
{
    addMenuButton(level, menu, NEW_GAME);
    level.rule(NEW_GAME.name, ObjectEvent::LDownOpened,
               {"$soundplay click=1",
                "$vtest player.firstStart=false{true=menu_ask_new_game;false=menu_new_game;nowait=true}", "$reset"});
    customRule("menu_ask_new_game", {"$goto new_game_question", "$reset"});
    // The profile keeps that this player has started a game before the new game loads.
    customRule("menu_new_game",
               {"$vset player.firstStart=false", "$option __system.profile=save", "$game_start start", "$reset"});

    Scene& question = level.scene("new_game_question", "new_game_question_bg.png");
    addMenuButton(level, question, YES);
    addMenuButton(level, question, NO);
    level.rule(YES.name, ObjectEvent::LDownOpened, {"$soundplay click=1", "$uevent menu_new_game{nowait=true}", "$reset"});
    level.rule(NO.name, ObjectEvent::LDownOpened, {"$soundplay click=1", "$goto main_menu", "$reset"});
}

} // namespace

DynamicObject* widgetLook(const std::string& name, const std::string& file, double x, double y)
{
    auto* made = new DynamicObject(name);
    if (!made->loadTexture(file))
        throw std::runtime_error("picture \"" + file + "\" is not in the textures pack");
    made->setPosition(x, y, 0.0);
    made->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return made;
}

Button& addLookedButton(LevelBuilder& level, Scene& owner, const std::string& name, const std::string& stem, int x,
                        int y)
{
    auto* button = new Button();
    button->setName(name);
    button->setType(OT_BUTTON);
    DynamicObject** images[] = {&button->depressedImage_, &button->hoveredImage_, &button->pressedImage_,
                                &button->disabledImage_};
    const char* suffixes[] = {"normal", "hovered", "pressed", "disabled"};
    for (std::size_t i = 0; i < std::size(images); ++i)
        *images[i] = widgetLook(name + "_" + suffixes[i], stem + "_" + suffixes[i] + ".png", x, y);
    button->setPosition(x, y, 0.0);
    button->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    level.add(owner, button);
    return *button;
}

std::vector<std::pair<std::string, Image>> drawMainMenuPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("menu_bg.png", menuBackground());
    pictures.emplace_back("new_game_question_bg.png", questionBackground());
    for (const MenuButton& button : BUTTONS)
        for (const Look& look : WOOD_LOOKS)
            pictures.emplace_back(stemOf(button) + "_" + look.suffix + ".png", buttonPicture(button, look));
    pictures.emplace_back("roster_disabled.png", rosterSlot(rgb(0x2A2430, 160), rgb(0x4A4050, 160)));
    pictures.emplace_back("roster_enabled.png", rosterSlot(rgb(0x3B2A4A), rgb(0x6A5A7A)));
    pictures.emplace_back("roster_hovered.png", rosterSlot(rgb(0x4E3A60), GOLD));
    pictures.emplace_back("roster_selected.png", rosterSlot(rgb(0x7A4E2A), INK));
    Image field(SLOT_W, SLOT_H, CLEAR);
    paint::fillRoundedRect(field, 0, 0, SLOT_W, SLOT_H, 8, GOLD);
    paint::fillRoundedRect(field, 3, 3, SLOT_W - 6, SLOT_H - 6, 6, rgb(0x0B0814));
    pictures.emplace_back("menu_name.png", std::move(field));
    return pictures;
}

Scene& addMainMenu(LevelBuilder& level)
{
    Scene& menu = level.scene("main_menu", "menu_bg.png");
    addNewGame(level, menu);
    Button& continueButton = addMenuButton(level, menu, CONTINUE);
    addMenuButton(level, menu, QUIT);
    addPlayersPanel(level, menu);
    // Continuing loads the save as it is. A save that cannot be loaded leaves the menu as it
    // was, so the rule takes the next click again.
    level.rule(CONTINUE.name, ObjectEvent::LDownOpened, {"$soundplay click=1", "$game_start", "$reset"});
    level.rule(QUIT.name, ObjectEvent::LDownOpened, {"$quit"});
    addSavedGameCheck(level, continueButton);
    // What the engine tells the player here (a save that cannot be continued) shows over the
    // game's buttons until it is clicked away.
    addPlayerMessagePopup(MENU_MESSAGE.y);
    // The menu's music loops, faded in, from the moment the menu is loaded (the level-loaded
    // rule above); leaving the menu loads another level, whose clearing fades it out. Its
    // buttons click.
    level.sound("theme", "theme.wav", 3);
    level.sound("click", "click.wav", 1);
    return menu;
}

} // namespace vantor::tools
