#include "builder/SampleOptions.h"

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/PixelFont.h"
#include "builder/SampleMenu.h"
#include "scene/core/EngineClasses.h"
#include "scene/gui/WidgetEvents.h"
#include "scene/logic/ObjectManager.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba INK = rgb(0xF4E9C8);
constexpr Rgba GOLD = rgb(0xC9A66B);
constexpr Rgba PLUM = rgb(0x3B2A4A);
constexpr Rgba PLUM_DARK = rgb(0x1A1024);

// The widgets' object type as the level files keep it.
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
constexpr OptionsButton OPEN{"open_options", "OPTIONS", 180, 50, OPTIONS_ENTRY};
constexpr OptionsButton BACK{"options_back", "BACK", 200, 56, OPTIONS_BACK};
constexpr OptionsButton BUTTONS[] = {OPEN, BACK};

// The difficulties a player may choose, each a box of one radio group: the box, its label,
// the difficulty's name for "$option" and the "__system" event that announces it.
struct DifficultyBox {
    const char* name;
    const char* label;
    const char* difficulty;
    ObjectEvent announced;
    OptionsSpot at;
};
constexpr DifficultyBox DIFFICULTY_BOXES[] = {
    {"difficulty_easy", "EASY", "easy", ObjectEvent::DifficultyEasy, EASY_BOX},
    {"difficulty_medium", "MEDIUM", "medium", ObjectEvent::DifficultyMedium, MEDIUM_BOX},
    {"difficulty_hard", "HARD", "hard", ObjectEvent::DifficultyHard, HARD_BOX},
};

constexpr int TRACK_W = SLIDER_LENGTH + 40;
constexpr int TRACK_H = 16;
constexpr int BOX_SIDE = 44;

Image labelled(int w, int h, std::string_view label, Rgba face, Rgba edge, int scale)
{
    Image image(w, h, CLEAR);
    paint::fillRoundedRect(image, 0, 0, w, h, 10, edge);
    paint::fillRoundedRect(image, 3, 3, w - 6, h - 6, 8, face);
    PixelFont::drawCentred(image, w / 2, h / 2, label, PixelFont::fittingScale(label, w - 24, scale), INK);
    return image;
}

std::string buttonStem(const OptionsButton& button)
{
    return std::string("options_") + button.name;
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
                {"DIFFICULTY", EASY_BOX.y}};
    for (const auto& row : rows)
        PixelFont::draw(image, 120, row.y - PixelFont::textHeight(3) / 2, row.text, 3, GOLD);
    for (const DifficultyBox& box : DIFFICULTY_BOXES)
        PixelFont::draw(image, box.at.x + BOX_SIDE / 2 + 10, box.at.y - PixelFont::textHeight(2) / 2, box.label, 2, INK);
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

// The widget takes the value of the "__system" event that announces its option, so that it
// shows the player's profile whenever the profile is applied (the menu's load, a player
// chosen in the roster). Only observers hear the event, and the level keeps its observers.
void follow(Serializable& widget, ObjectEvent announced, std::int32_t binding)
{
    ObjEvCb follows;
    follows.object_ = "__system";
    follows.type_ = announced;
    follows.target_ = binding;
    widget.cbVector_.push_back(follows);
    ObjectManager::addObserver("__system", &widget);
}

// A slider over the track on the line y, full at the start as in a fresh profile; each
// change of its value hands the channel the slider's level.
void addSlider(LevelBuilder& level, Scene& options, const std::string& name, int y, std::string_view option,
               ObjectEvent announced)
{
    auto* slider = new Scrollbar();
    slider->setName(name);
    slider->setType(OT_SCROLLBAR);
    slider->area_ = SDL_Rect{SLIDER_LEFT, static_cast<Sint16>(y), SLIDER_LENGTH, 0};
    slider->bar_ = widgetLook(name + "_bar", "options_track.png", SLIDER_LEFT + SLIDER_LENGTH / 2.0, y);
    slider->point_ = widgetLook(name + "_handle", "options_handle.png", SLIDER_LEFT + SLIDER_LENGTH, y);
    slider->addObject(slider->bar_, false);
    slider->addObject(slider->point_, false);
    slider->val_ = 1.0f;
    slider->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    level.add(options, slider);
    follow(*slider, announced, widgets::BIND_VAL);
    level.rule(name, ObjectEvent::ValueChanged,
               {std::string("$option __system.") + std::string(option) + "=^" + name, "$reset"});
}

// A check box in the options' looks: ticked while `ticked` is its state; its pictures are
// named after what they show ("<box>_ticked", "<box>_clear", and hovered).
CheckBox& addBox(LevelBuilder& level, Scene& options, const std::string& name, OptionsSpot at, bool ticked,
                 bool checked)
{
    auto* box = new CheckBox(name);
    box->setType(CheckBox::OT_CHECKBOX);
    const auto looks = [&](bool tick, DynamicObject*& image, DynamicObject*& hovered) {
        const std::string shows = tick ? "ticked" : "clear";
        const std::string file = tick ? "options_box_on" : "options_box_off";
        image = widgetLook(name + "_" + shows, file + ".png", at.x, at.y);
        hovered = widgetLook(name + "_" + shows + "_hovered", file + "_hovered.png", at.x, at.y);
    };
    looks(ticked, box->onImage_, box->onHoveredImage_);
    looks(!ticked, box->offImage_, box->offHoveredImage_);
    box->setState(checked ? CheckBox::CHECKED : CheckBox::UNCHECKED);
    box->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    level.add(options, box);
    return *box;
}

// A free-standing check box switching a "__system" option. Its state is the value of the
// option's "__system" event; a box that asks the opposite question (the system pointer,
// announced as the game's own pointer) shows its tick while that value is off.
void addSwitch(LevelBuilder& level, Scene& options, const std::string& name, OptionsSpot at, std::string_view option,
               ObjectEvent announced, bool opposite, bool freshValue)
{
    CheckBox& box = addBox(level, options, name, at, !opposite, freshValue);
    follow(box, announced, widgets::BIND_SET);
    const std::string setting = std::string("$option __system.") + std::string(option);
    level.rule(name, widgets::CHECKED, {setting + (opposite ? "=false" : "=true"), "$reset"});
    level.rule(name, widgets::UNCHECKED, {setting + (opposite ? "=true" : "=false"), "$reset"});
}

// The difficulty: one box of a radio group per difficulty, "medium" in a fresh profile;
// checking one sets the game's difficulty, which BACK keeps in the profile.
void addDifficulty(LevelBuilder& level, Scene& options)
{
    for (const DifficultyBox& made : DIFFICULTY_BOXES) {
        CheckBox& box = addBox(level, options, made.name, made.at, true, made.announced == ObjectEvent::DifficultyMedium);
        box.group_ = "difficulty";
        follow(box, made.announced, widgets::BIND_SET);
        level.rule(made.name, widgets::CHECKED,
                   {std::string("$option __system.difficulty=") + made.difficulty, "$reset"});
    }
}

} // namespace

std::vector<std::pair<std::string, Image>> drawOptionsPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("options_bg.png", optionsBackground());
    Image track(TRACK_W, TRACK_H, CLEAR);
    paint::fillRoundedRect(track, 0, 0, TRACK_W, TRACK_H, TRACK_H / 2, rgb(0x0B0814));
    paint::fillRoundedRect(track, 3, 3, TRACK_W - 6, TRACK_H - 6, TRACK_H / 2 - 3, rgb(0x5E4A70));
    pictures.emplace_back("options_track.png", std::move(track));
    pictures.emplace_back("options_handle.png", labelled(24, 44, "", rgb(0x9A7A40), INK, 1));
    pictures.emplace_back("options_box_off.png", checkBox(false, NORMAL));
    pictures.emplace_back("options_box_off_hovered.png", checkBox(false, HOVERED));
    pictures.emplace_back("options_box_on.png", checkBox(true, NORMAL));
    pictures.emplace_back("options_box_on_hovered.png", checkBox(true, HOVERED));
    for (const OptionsButton& button : BUTTONS)
        for (const Look& look : BUTTON_LOOKS)
            pictures.emplace_back(buttonStem(button) + "_" + look.suffix + ".png",
                                  labelled(button.w, button.h, button.label, look.face, look.edge, 3));
    return pictures;
}

void addOptionsEntry(LevelBuilder& level, Scene& menu)
{
    addLookedButton(level, menu, OPEN.name, buttonStem(OPEN), OPEN.at.x, OPEN.at.y);
    level.rule(OPEN.name, ObjectEvent::LDownOpened, {"$soundplay click=1", "$goto options", "$reset"});
}

void addOptionsScreen(LevelBuilder& level)
{
    Scene& options = level.scene("options", "options_bg.png");
    addSlider(level, options, "music_slider", MUSIC_SLIDER_Y, "music_volume", ObjectEvent::MusicVolume);
    addSlider(level, options, "sound_slider", SOUND_SLIDER_Y, "fx_volume", ObjectEvent::EffectsVolume);
    // A fresh profile plays in full screen with the game's own pointer.
    addSwitch(level, options, "system_pointer_box", SYSTEM_POINTER_BOX, "system_cursor", ObjectEvent::DrawnCursor, true,
              true);
    addSwitch(level, options, "full_screen_box", FULL_SCREEN_BOX, "full_screen", ObjectEvent::FullScreen, false, true);
    addDifficulty(level, options);
    addLookedButton(level, options, BACK.name, buttonStem(BACK), BACK.at.x, BACK.at.y);
    // Leaving keeps the volumes, the switches and the difficulty in the player's profile.
    level.rule(BACK.name, ObjectEvent::LDownOpened,
               {"$soundplay click=1", "$option __system.profile=save", "$goto main_menu", "$reset"});
}

} // namespace vantor::tools
