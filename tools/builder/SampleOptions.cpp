#include "builder/SampleOptions.h"

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/PixelFont.h"
#include "scene/core/EngineClasses.h"
#include "scene/gui/WidgetEvents.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba INK = rgb(0xF4E9C8);
constexpr Rgba GOLD = rgb(0xC9A66B);
constexpr Rgba PLUM = rgb(0x3B2A4A);
constexpr Rgba PLUM_DARK = rgb(0x1A1024);

// The widgets' object types as the level files keep them.
constexpr std::int32_t OT_BUTTON = 4;
constexpr std::int32_t OT_SCROLLBAR = 43;

// The four looks every button and check box of the screen is drawn in.
struct Look {
    const char* suffix;
    Rgba face;
    Rgba edge;
};
constexpr Look NORMAL{"normal", PLUM, PLUM_DARK};
constexpr Look HOVERED{"hovered", rgb(0x4E3A60), GOLD};
constexpr Look PRESSED{"pressed", rgb(0x7A4E2A), INK};
constexpr Look DISABLED{"disabled", rgb(0x2A2430, 160), rgb(0x4A4050, 160)};
constexpr Look BUTTON_LOOKS[] = {NORMAL, HOVERED, PRESSED, DISABLED};

// The screen's buttons: name, label, size and centre.
struct OptionsButton {
    const char* name;
    const char* label;
    int w;
    int h;
    OptionsSpot at;
};
constexpr OptionsButton ADD{"add_player", "ADD", 140, 48, ADD_PLAYER};
constexpr OptionsButton DELETE{"delete_player", "DELETE", 140, 48, DELETE_PLAYER};
constexpr OptionsButton BACK{"options_back", "BACK", 200, 56, OPTIONS_BACK};
constexpr OptionsButton BUTTONS[] = {ADD, DELETE, BACK};

constexpr int TRACK_W = SLIDER_LENGTH + 40;
constexpr int TRACK_H = 16;
constexpr int BOX_SIDE = 44;
constexpr int NAME_W = 320;
constexpr int NAME_H = 48;

Image labelled(int w, int h, std::string_view label, Rgba face, Rgba edge, int scale)
{
    Image image(w, h, CLEAR);
    paint::fillRoundedRect(image, 0, 0, w, h, 10, edge);
    paint::fillRoundedRect(image, 3, 3, w - 6, h - 6, 8, face);
    PixelFont::drawCentred(image, w / 2, h / 2, label, scale, INK);
    return image;
}

std::string buttonPicture(const OptionsButton& button, const Look& look)
{
    return std::string("options_") + button.name + "_" + look.suffix + ".png";
}

// The night of the main menu with the screen's title and a label before each row.
Image optionsBackground()
{
    Image image(1024, 768, PLUM_DARK);
    paint::verticalGradient(image, 0, 0, 1024, 768, rgb(0x20163A), rgb(0x6B3A4A));
    paint::speckle(image, 0, 0, 1024, 300, 150, 5, rgb(0xFFFFFF, 160));
    paint::fillRoundedRect(image, 80, 150, 864, 500, 24, rgb(0x120C1C, 170));
    paint::strokeRoundedRect(image, 80, 150, 864, 500, 24, 3, rgb(0xC9A66B, 200));
    PixelFont::drawCentred(image, 512, 90, "OPTIONS", 8, INK);
    const struct {
        const char* text;
        int y;
    } rows[] = {{"MUSIC", MUSIC_SLIDER_Y},
                {"SOUNDS", SOUND_SLIDER_Y},
                {"SYSTEM POINTER", SYSTEM_POINTER_BOX.y},
                {"FULL SCREEN", FULL_SCREEN_BOX.y},
                {"NEW PLAYER", PLAYER_NAME.y}};
    for (const auto& row : rows)
        PixelFont::draw(image, 120, row.y - PixelFont::textHeight(3) / 2, row.text, 3, GOLD);
    return image;
}

Image checkBox(bool checked, const Look& look)
{
    Image image(BOX_SIDE, BOX_SIDE, CLEAR);
    paint::fillRoundedRect(image, 0, 0, BOX_SIDE, BOX_SIDE, 8, look.edge);
    paint::fillRoundedRect(image, 4, 4, BOX_SIDE - 8, BOX_SIDE - 8, 6, look.face);
    if (checked) {
        paint::line(image, 11, 23, 19, 32, 4, INK);
        paint::line(image, 19, 32, 34, 12, 4, INK);
    }
    return image;
}

DynamicObject* picture(const std::string& name, const std::string& file, double x, double y)
{
    auto* made = new DynamicObject(name);
    if (!made->loadTexture(file))
        throw std::runtime_error("picture \"" + file + "\" is not in the textures pack");
    made->setPosition(x, y, 0.0);
    made->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return made;
}

// A slider over the track on the line y, full at the start; each change of its value
// hands the channel the slider's level.
void addSlider(LevelBuilder& level, Scene& options, const std::string& name, int y, std::string_view option)
{
    auto* slider = new Scrollbar();
    slider->setName(name);
    slider->setType(OT_SCROLLBAR);
    slider->area_ = SDL_Rect{SLIDER_LEFT, static_cast<Sint16>(y), SLIDER_LENGTH, 0};
    slider->bar_ = picture(name + "_bar", "options_track.png", SLIDER_LEFT + SLIDER_LENGTH / 2.0, y);
    slider->point_ = picture(name + "_handle", "options_handle.png", SLIDER_LEFT + SLIDER_LENGTH, y);
    slider->addObject(slider->bar_, false);
    slider->addObject(slider->point_, false);
    slider->val_ = 1.0f;
    slider->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    level.add(options, slider);
    level.rule(name, ObjectEvent::ValueChanged,
               {std::string("$option __system.") + std::string(option) + "=^" + name, "$reset"});
}

// A free-standing check box switching the "__system" option, checked at the start when the
// option is on in a fresh profile.
void addSwitch(LevelBuilder& level, Scene& options, const std::string& name, OptionsSpot at, std::string_view option,
               bool checked)
{
    auto* box = new CheckBox(name);
    box->setType(CheckBox::OT_CHECKBOX);
    box->offImage_ = picture(name + "_off", "options_box_off.png", at.x, at.y);
    box->offHoveredImage_ = picture(name + "_off_hovered", "options_box_off_hovered.png", at.x, at.y);
    box->onImage_ = picture(name + "_on", "options_box_on.png", at.x, at.y);
    box->onHoveredImage_ = picture(name + "_on_hovered", "options_box_on_hovered.png", at.x, at.y);
    box->setState(checked ? CheckBox::CHECKED : CheckBox::UNCHECKED);
    box->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    level.add(options, box);
    const std::string setting = std::string("$option __system.") + std::string(option);
    level.rule(name, widgets::CHECKED, {setting + "=true", "$reset"});
    level.rule(name, widgets::UNCHECKED, {setting + "=false", "$reset"});
}

void addButton(LevelBuilder& level, Scene& options, const OptionsButton& made)
{
    auto* button = new Button();
    button->setName(made.name);
    button->setType(OT_BUTTON);
    DynamicObject** images[] = {&button->depressedImage_, &button->hoveredImage_, &button->pressedImage_,
                                &button->disabledImage_};
    for (std::size_t i = 0; i < std::size(BUTTON_LOOKS); ++i)
        *images[i] = picture(std::string(made.name) + "_" + BUTTON_LOOKS[i].suffix,
                             buttonPicture(made, BUTTON_LOOKS[i]), made.at.x, made.at.y);
    button->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    level.add(options, button);
}

// The name field takes what is typed while the screen is open; the caret blinks twice a
// second.
void addNameField(LevelBuilder& level, Scene& options)
{
    auto* name = new EditBox();
    name->setName("player_name");
    name->setType(EditBox::OT_EDITBOX);
    auto* field = new Blitable("player_name_field");
    if (!field->loadTexture("options_name.png"))
        throw std::runtime_error("picture \"options_name.png\" is not in the textures pack");
    field->setPosition(PLAYER_NAME.x, PLAYER_NAME.y, 0.0);
    name->enabled_ = field;
    name->textPosition_ = Vector5d(PLAYER_NAME.x, PLAYER_NAME.y, NAME_W - 24, NAME_H - 18, 0.0);
    name->setParam("cursorDelay", "500");
    name->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
    level.add(options, name);
}

} // namespace

std::vector<std::pair<std::string, Image>> drawOptionsPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("options_bg.png", optionsBackground());
    pictures.emplace_back("button_options.png", labelled(180, 50, "OPTIONS", PLUM, PLUM_DARK, 3));
    Image track(TRACK_W, TRACK_H, CLEAR);
    paint::fillRoundedRect(track, 0, 0, TRACK_W, TRACK_H, TRACK_H / 2, rgb(0x0B0814));
    paint::fillRoundedRect(track, 3, 3, TRACK_W - 6, TRACK_H - 6, TRACK_H / 2 - 3, rgb(0x5E4A70));
    pictures.emplace_back("options_track.png", std::move(track));
    pictures.emplace_back("options_handle.png", labelled(24, 44, "", rgb(0x9A7A40), INK, 1));
    pictures.emplace_back("options_box_off.png", checkBox(false, NORMAL));
    pictures.emplace_back("options_box_off_hovered.png", checkBox(false, HOVERED));
    pictures.emplace_back("options_box_on.png", checkBox(true, NORMAL));
    pictures.emplace_back("options_box_on_hovered.png", checkBox(true, HOVERED));
    Image field(NAME_W, NAME_H, CLEAR);
    paint::fillRoundedRect(field, 0, 0, NAME_W, NAME_H, 8, GOLD);
    paint::fillRoundedRect(field, 3, 3, NAME_W - 6, NAME_H - 6, 6, rgb(0x0B0814));
    pictures.emplace_back("options_name.png", std::move(field));
    for (const OptionsButton& button : BUTTONS)
        for (const Look& look : BUTTON_LOOKS)
            pictures.emplace_back(buttonPicture(button, look),
                                  labelled(button.w, button.h, button.label, look.face, look.edge, 3));
    return pictures;
}

void addOptionsEntry(LevelBuilder& level, Scene& menu)
{
    level.clickable(menu, "open_options", "button_options.png", OPTIONS_ENTRY.x, OPTIONS_ENTRY.y);
    level.rule("open_options", ObjectEvent::LDownOpened, {"$soundplay click=1", "$goto options", "$reset"});
}

void addOptionsScreen(LevelBuilder& level)
{
    Scene& options = level.scene("options", "options_bg.png");
    addSlider(level, options, "music_slider", MUSIC_SLIDER_Y, "music_volume");
    addSlider(level, options, "sound_slider", SOUND_SLIDER_Y, "fx_volume");
    // A fresh profile plays in full screen with the game's own pointer.
    addSwitch(level, options, "system_pointer_box", SYSTEM_POINTER_BOX, "system_cursor", false);
    addSwitch(level, options, "full_screen_box", FULL_SCREEN_BOX, "full_screen", true);
    addNameField(level, options);
    for (const OptionsButton& button : BUTTONS)
        addButton(level, options, button);
    // A player named in the field joins the list and becomes the one chosen; the chosen one
    // can be deleted.
    level.rule(ADD.name, ObjectEvent::LDownOpened, {"$soundplay click=1", "$roster_add ^player_name", "$reset"});
    level.rule(DELETE.name, ObjectEvent::LDownOpened, {"$soundplay click=1", "$roster_delete", "$reset"});
    // Leaving keeps the volumes in the player's profile.
    level.rule(BACK.name, ObjectEvent::LDownOpened,
               {"$soundplay click=1", "$option __system.profile=save", "$goto main_menu", "$reset"});
}

} // namespace vantor::tools
