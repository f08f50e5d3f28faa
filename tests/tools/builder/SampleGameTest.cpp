#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include "builder/SamplePanel.h"
#include "builder/SamplePointer.h"
#include "builder/SamplePopups.h"
#include "builder/SampleWays.h"
#include "scene/base/Configuration.h"
#include "scene/core/CoreFile.h"
#include "scene/core/EngineClasses.h"
#include "scene/core/Snapshot.h"
#include "scene/core/TextConfiguration.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/CollectSlot.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Button.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/logic/TaskManager.h"
#include "scene/renderer/ImageManager.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/FontManager.h"
#include "scene/text/StaticText.h"
#include "scene/text/StringManager.h"
#include "support/DynamicType.h"
#include "support/LogCapture.h"
#include "support/SampleGamePacks.h"
#include "support/TempDir.h"
#include "vfs/PhysFS.h"
#include "vfs/PhysFSRWops.h"

namespace vantor {
namespace {

// The game folder the build made with the sample builder.
using test::sampleGameFolder;

// Every drawable part of an object that names a picture: the object, its frames and
// layers, the children of a composite, the looks of a widget and of a player-list slot.
void forEachPicture(Serializable* object, const std::function<void(const std::string& owner, Blitable&)>& visit)
{
    if (object == nullptr)
        return;
    if (auto* drawable = dynamic_cast<Blitable*>(object)) {
        visit(object->getName(), *drawable);
        for (Blitable* frame : drawable->getFrames())
            forEachPicture(frame, visit);
        for (const auto& [layer, drawn] : drawable->getOverlays())
            forEachPicture(layer, visit);
        for (const auto& [layer, drawn] : drawable->getUnderlays())
            forEachPicture(layer, visit);
    }
    if (auto* composite = dynamic_cast<CompositeObject*>(object))
        for (Serializable* child : composite->getObjects())
            forEachPicture(child, visit);
    // The widgets' looks are theirs, not children.
    if (auto* button = dynamic_cast<Button*>(object))
        for (Blitable* look :
             {button->depressedImage_, button->hoveredImage_, button->pressedImage_, button->disabledImage_})
            forEachPicture(look, visit);
    if (auto* box = dynamic_cast<CheckBox*>(object))
        for (Blitable* look : {box->offImage_, box->offHoveredImage_, box->onImage_, box->onHoveredImage_})
            forEachPicture(look, visit);
    if (auto* field = dynamic_cast<EditBox*>(object))
        forEachPicture(field->enabled_, visit);
    if (auto* roster = dynamic_cast<Roster*>(object))
        for (RosterPosition* slot : roster->positions_) {
            forEachPicture(slot, visit);
            for (Blitable* look : {slot->disabled_, slot->enabled_, slot->hovered_, slot->selected_})
                forEachPicture(look, visit);
        }
}

// Where two byte strings first differ; npos when they are equal. (Snapshots are too long
// and too binary to print whole.)
std::size_t firstDifference(const std::string& a, const std::string& b)
{
    const auto [at, ignored] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at == a.end() && a.size() == b.size())
        return std::string::npos;
    return static_cast<std::size_t>(at - a.begin());
}

// What one snapshot of the sample must hold.
struct LevelCase {
    const char* file;
    std::vector<std::string> screens; // in stack order
    const char* origin;               // "" for none
    std::vector<std::string> objects; // registered names, some of them
    std::vector<std::string> ruleSources;
};

// The story's runes lie out of sight in every level of the road, each with its rule.
const std::vector<std::string> RUNES = {"vault_rune", "cellar_rune", "boards_rune", "mill_rune"};

// The panel carries them: its tray, and an arrow either side of its slots that scrolls it.
const std::vector<std::string> PANEL_ARROWS = {"panel_back", "panel_forth"};

std::vector<std::string> withStory(std::vector<std::string> names, const std::vector<std::string>& more)
{
    names.insert(names.end(), RUNES.begin(), RUNES.end());
    names.insert(names.end(), PANEL_ARROWS.begin(), PANEL_ARROWS.end());
    names.insert(names.end(), {"panel_edge", "panel_tasks", "panel_row"});
    names.insert(names.end(), {tools::PLAYER_MESSAGE_GUARD, tools::PLAYER_MESSAGE_COVER});
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

// Every level of the road gives the tasks again on each load: a custom rule per task that
// ticks it off, and one for what the level does on its first load only.
std::vector<std::string> withStoryRules(std::vector<std::string> names, const std::vector<std::string>& more)
{
    names.insert(names.end(), RUNES.begin(), RUNES.end());
    names.insert(names.end(), PANEL_ARROWS.begin(), PANEL_ARROWS.end());
    names.insert(names.end(), more.begin(), more.end());
    names.insert(names.end(), 7, "__game");
    // The player's message over the panel: its guard's click closes it, and the message's
    // appearing, fading and going take its guard and cover with it.
    names.insert(names.end(),
                 {tools::PLAYER_MESSAGE_GUARD, PLAYER_MESSAGE_POPUP, PLAYER_MESSAGE_POPUP, PLAYER_MESSAGE_POPUP});
    return names;
}

// What the player may carry from the garden and the moor lies out of sight beyond the moor.
const std::vector<std::string> CARRIED = {"acorn", "feather", "amulet#1", "amulet#2", "amulet#"};

std::vector<std::string> withCarried(std::vector<std::string> names)
{
    names.insert(names.end(), CARRIED.begin(), CARRIED.end());
    return names;
}

const std::vector<LevelCase>& levelCases()
{
    static const std::vector<LevelCase> cases = [] {
        std::vector<LevelCase> list = {
        {"intro.dat", {"intro"}, "", {"intro", "begin"}, {"__system", "begin", "intro"}},
        {"main.dat",
         {"main_menu", "new_game_question", "options"},
         "",
         {"main_menu", "new_game", "continue", "quit", "__roster", "players_up", "players_down", "player_name",
          "add_player", "delete_player", "new_game_question", "new_game_yes", "new_game_no", "open_options", "options",
          "music_slider", "sound_slider", "system_pointer_box", "full_screen_box", "difficulty_easy",
          "difficulty_medium", "difficulty_hard", "options_back", "player_message"},
         {"new_game", "continue", "quit", "__system", "players", "players_up", "players_down", "add_player",
          "delete_player", "new_game_yes", "new_game_no", "open_options", "music_slider", "sound_slider",
          "system_pointer_box", "system_pointer_box", "full_screen_box", "full_screen_box", "difficulty_easy",
          "difficulty_medium", "difficulty_hard", "options_back",
          // NEW GAME's two ways and CONTINUE's two looks
          "__game", "__game", "__game", "__game"}},
        {"start.dat",
         {"cottage", "garden", "hollow"},
         "cottage",
         {"cottage", "lamp", "glow", "shadow", "moth", "door", "cottage_menu", "garden", "gate", "signpost",
          "garden_menu", "note", "cottage_note", "butterfly", "hollow", "garden_hollow", "hollow_garden", "hollow_menu",
          // the story: the note's glasses, the runes, the pop-up
          "glasses", "glasses_down", "vault_rune", "cellar_rune", "boards_rune", "mill_rune", "story_popup", "player_message",
          // the hint indicator and button
          "_hint_indicator", "_hint_button",
          // a thing to find, the hint stone and a firefly of the hollow
          "hollow_key", "hollow_glowstone", "hollow_firefly0"},
         withStoryRules({"cottage_menu", "lamp", "door", "garden_menu", "gate", "signpost", "butterfly", "butterfly",
                    "butterfly", "owl",
                    // the way into the hollow and back, and its finished list
                    "garden_hollow", "hollow_garden", "hollow_menu", "__hidden_hollow",
                    // the hint indicator and button, shown in the hollow, and the button's return
                    "_hint_indicator", "_hint_button", "hollow", "hollow", "__game",
                    // the hollow's hint stone
                    "hollow_glowstone",
                    // the amulet: the moor's half carried in, and the whole
                    "amulet#2", "amulet#",
                    // what the hollow gives into the panel, told to stay in the garden
                    "hollow_key", "hollow_ring"},
                   // the note's glasses, the ambience and the new game's tasks
                   {"glasses", "glasses_down", "__system",
                    // the searched hollow kept closed and the garden kept lit by the owl's talk
                    // when the garden is loaded again
                    "__game", "__game"})},
        {"moor.dat",
         {"moor", "vault", "stones_ring", "credits"},
         "moor",
         withStory({"moor", "wisp", "moor_menu", "firefly", "lantern", "workshop_sign", "vault_hatch", "vault",
                    "vault_lock", "vault_pad", "vault_terminal", "cellar_sign",
                    "vault_menu"},
                   {"story_popup", "moor_garden", "banner", "stones", "stones_way", "stones_ring", "credits",
                    "credits_roll", "vault_up", "stones_light", "stones_awake", "stones_words"}),
         withStoryRules({"moor_menu", "wisp", "lantern", "__system", "workshop_sign", "pool", "vision", "vault_hatch",
                    "vault_lock", "vault_pad", "vault_terminal", "cellar_sign",
                    // the vault's open pad closed again when the lock's opening shows it
                    "__game",
                    // the panel's skip indicator and button, and "$solve"'s two answers to it
                    "_skip_indicator", "_skip_button", "__game", "__game",
                    // the vault's MENU
                    "vault_menu",
                    // the amulet: the garden's half carried in, and the whole
                    "amulet#1", "amulet#"},
                   // the ways back, the stones and their two answers (asleep, or the ways off the
                   // moor closed and the ring opened), the ring filled, the credits, and the
                   // vault's rune for its pad and terminal
                   {"moor_garden", "vault_up", "stones", "__game", "__game", "stones_ring", "credits", "__game",
                    // the rune handed over once, and the vault's lock, pad and terminal put back as
                    // they were left when the moor is loaded again
                    "__game", "__game", "__game", "__game",
                    // a press that skipped something spends the charge, one that found nothing
                    // keeps it (the vault notes which)
                    "__game", "__game",
                    // the skip button offered again as each screen is shown
                    "moor", "vault", "__game",
                    // a rune tried in another rune's slot of the ring
                    "vault_rune", "cellar_rune", "boards_rune", "mill_rune"})},
        {"workshop.dat",
         {"workshop"},
         "workshop",
         withStory({"workshop", "swing_lamp", "ball", "cart", "bench", "workshop_menu", "boards_sign"},
                   withCarried({"story_popup", "workshop_moor"})),
         withStoryRules({"__system", "cart", "workshop_menu", "boards_sign"}, {"workshop_moor"})},
        {"cellar.dat",
         {"cellar"},
         "cellar",
         withStory({"cellar", "cellar_door", "chest", "altar", "cellar_key", "bell", "cellar_menu", "altar_bell"},
                   withCarried({"story_popup", "cellar_moor"})),
         withStoryRules({"chest", "altar", "cellar_menu",
                         // the pointer's look over the altar, and the door's state noted
                         "altar", "altar", "cellar_door", "cellar_door"},
                        {"cellar_moor", "__system",
                         // the rune handed over once, and the door (unlocked, open), the chest, the
                         // bell and the altar put back as they were left when entered again
                         "__game", "__game", "__game", "__game", "__game", "__game"})},
        {"boards.dat",
         {"boards"},
         "boards",
         withStory({"boards", "board_mosaic", "board_maze", "bell_0", "bell_1", "bell_2", "board_bells", "board_shift",
                    "boards_menu", "mill_sign", "bells_light", "frames_light"},
                   withCarried({"story_popup", "boards_workshop", "_skip_indicator", "_skip_button"})),
         withStoryRules({"__system", "board_mosaic", "board_maze", "board_bells", "board_shift", "boards_menu", "mill_sign"},
                   // the way back and the rune of the last board set right
                   {"boards_workshop", "__game",
                    // the panel's skip indicator and button, "$solve"'s two answers to it, and
                    // the charge spent or kept
                    "_skip_indicator", "_skip_button", "__game", "__game", "__game", "__game",
                    // the rune handed over once, and each board set right again when entered again
                    "__game", "__game", "__game", "__game", "__game",
                    // the skip button offered again as the room is shown
                    "boards", "__game"})},
        {"mill.dat",
         {"mill", "loft"},
         "mill",
         withStory({"mill", "mill_menu", "mill_back", "mill_ladder", "loft", "loft_menu", "loft_ladder",
                    // the lever, its two slots on the wall, the lamp it lights and the sack it hoists
                    "mill_lever", "mill_lever_slots", "mill_light", "mill_sack",
                    // the loft's collector and the lamps it lights
                    "loft_lamp_0", "loft_lamp_1", "loft_lamp_2", "loft_collector",
                    // the loft's puzzle groups and their things
                    "loft_groups", "loft_moth_0", "loft_moth_2", "loft_wisp_1", "loft_lantern_2",
                    // the millstones and the bolt lock
                    "mill_circles", "mill_lock", "mill_bolt_upper", "mill_bolt_lower", "mill_bolt_upper_frame",
                    "mill_bolt_lower_rail"},
                   withCarried({"story_popup", "_skip_indicator", "_skip_button"})),
         withStoryRules({"mill_menu", "mill_back", "mill_ladder", "loft_menu", "loft_ladder", "loft_collector",
                    "loft_groups",
                    // the stones done, each bolt kicked at rest and stopped when caught, the lock done
                    "mill_circles", "mill_bolt_upper_catch", "mill_bolt_upper_catch", "mill_bolt_lower_catch",
                    "mill_bolt_lower_catch", "mill_lock"},
                   // the ambience and the rune of the last puzzle done
                   {"__system", "__game",
                    // the panel's skip indicator and button, "$solve"'s two answers to it, the
                    // charge spent (with the lever's hoist) or kept, and the hoist
                    "_skip_indicator", "_skip_button", "__game", "__game", "__game", "__game", "__game",
                    // the rune handed over once, and the millstones, the bolts, the lamps, the
                    // groups, the sack and the lamp put back as they were left when entered again
                    "__game", "__game", "__game", "__game", "__game", "__game", "__game",
                    // the skip button offered again as each floor is shown
                    "mill", "loft", "__game"})},
        };
        // The way back from the moor: the new game's screens and rules, opening on the garden.
        LevelCase garden = list[2];
        garden.file = "garden.dat";
        garden.origin = "garden";
        list.push_back(garden);
        return list;
    }();
    return cases;
}

class SampleGameTest : public test::SampleGamePacks {
protected:
    static std::string path(const std::string& file) { return (sampleGameFolder() / file).string(); }

    test::LogCapture log_;
};

TEST_F(SampleGameTest, EveryLevelLoadsWithItsScreensObjectsAndRules)
{
    for (const LevelCase& level : levelCases()) {
        SCOPED_TRACE(level.file);
        ASSERT_TRUE(loadLevel(path(level.file), false, false));
        std::vector<std::string> screens;
        for (Serializable* screen : SceneManager::scenes_) {
            ASSERT_NE(screen, nullptr);
            if (screen->getType() == scene_types::OT_COLLECT) {
                // A close-up lies closed among the screens until a way opens it.
                EXPECT_EQ(test::dynamicType(screen), typeid(Collect));
                EXPECT_EQ(screen->getStatus(), 2) << screen->getName();
                EXPECT_FALSE(screen->isVisible()) << screen->getName();
                screens.push_back(screen->getName());
                continue;
            }
            EXPECT_EQ(test::dynamicType(screen), typeid(Scene));
            EXPECT_EQ(screen->getType(), Scene::OT_SCENE);
            // Every screen waits hidden until the game opens it.
            EXPECT_FALSE(screen->isVisible()) << screen->getName();
            screens.push_back(screen->getName());
        }
        EXPECT_EQ(screens, level.screens);
        EXPECT_EQ(SceneManager::getOriginSceneName(), level.origin);
        EXPECT_FALSE(SceneManager::isStarted());
        for (const std::string& name : level.objects)
            EXPECT_NE(ObjectManager::objects_[name], nullptr) << name;
        std::vector<std::string> sources;
        for (const Rule& rule : ObjectManager::ruleset_) {
            sources.push_back(rule.source_);
            EXPECT_FALSE(rule.actions_.empty()) << rule.source_;
            // A misspelt command word would parse as a command without effect.
            for (const Action& action : rule.actions_) {
                EXPECT_NE(action.type_, Action::CMD_OTHER) << rule.source_ << ": " << action.value_;
                EXPECT_TRUE(action.type_ >= 1 && action.type_ <= Action::COMMAND_COUNT) << rule.source_;
                EXPECT_FALSE(action.executed_) << rule.source_;
            }
            EXPECT_FALSE(rule.activated_ || rule.isDone_) << rule.source_;
        }
        EXPECT_EQ(std::multiset<std::string>(sources.begin(), sources.end()),
                  std::multiset<std::string>(level.ruleSources.begin(), level.ruleSources.end()));
    }
}

TEST_F(SampleGameTest, SnapshotsSurviveReadingAndWritingAgain)
{
    // A level read from a file sleeps until it is shown, so the first rewrite may differ
    // from the builder's file in that flag; after that, reading and writing change nothing.
    const test::TempDir dir;
    for (const LevelCase& level : levelCases()) {
        SCOPED_TRACE(level.file);
        std::string previous = path(level.file);
        std::vector<std::string> passes;
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(loadLevel(previous, false, false));
            // Loading posts the level-loaded event; the game's files hold an empty bus.
            ObjectManager::bus_.clear();
            previous = dir.file(std::to_string(pass) + level.file);
            ASSERT_TRUE(compileLevel(previous));
            passes.push_back(inflateSnapshotFile(previous));
        }
        EXPECT_EQ(passes[0].size(), passes[1].size());
        EXPECT_EQ(firstDifference(passes[0], passes[1]), std::string::npos);
        EXPECT_EQ(passes[0].size(), inflateSnapshotFile(path(level.file)).size());
    }
}

TEST_F(SampleGameTest, CoreFileCarriesEveryConfigurationDefault)
{
    configuration_.clear();
    loadConfiguration();
    std::map<std::string, std::string> expected;
    for (const ConfigurationDefault& entry : configurationDefaults())
        expected[std::string(entry.key)] = std::string(entry.value);
    EXPECT_EQ(configuration_, expected);
    // The values the program opens its window with.
    EXPECT_EQ(getConfigInt("screen_width", 0), 1024);
    EXPECT_EQ(getConfigInt("screen_height", 0), 768);

    loadCore();
    EXPECT_EQ(configuration_, expected);
}

TEST_F(SampleGameTest, CoreFileCarriesTheFontsAndThePointer)
{
    loadCore();
    EXPECT_EQ(FontManager::currentFont_, "times");
    for (const char* name : {"times", "arial"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(FontManager::fonts_.count(name), 1u);
        const Font& font = FontManager::fonts_.at(name);
        EXPECT_EQ(font.texture_.path_, std::string("/textures/") + name + ".png");
        EXPECT_TRUE(PhysFS::exists(font.texture_.path_));
        EXPECT_GT(font.baseSize_, 0u);
        // Every letter lies on the page; lower case shares the capitals' glyphs.
        for (const auto& [code, letter] : font.letters_) {
            EXPECT_GE(letter.rect_.x, 0) << code;
            EXPECT_LE(letter.rect_.x + letter.rect_.w, font.texture_.width_) << code;
            EXPECT_LE(letter.rect_.y + letter.rect_.h, font.texture_.height_) << code;
            EXPECT_GT(letter.xadv_, 0) << code;
        }
        for (char c : std::string("AZ09.!")) {
            EXPECT_EQ(font.letters_.count(static_cast<unsigned char>(c)), 1u) << c;
        }
        EXPECT_EQ(font.letters_.at('q').rect_.x, font.letters_.at('Q').rect_.x);
        EXPECT_NE(font.letters_.at('A').rect_.x, font.letters_.at('B').rect_.x);
    }
    ASSERT_NE(Cursor::image_, nullptr);
    EXPECT_EQ(Cursor::image_->texture_.path_, "/textures/cursor.png");
}

TEST_F(SampleGameTest, ThePointerHasALookForEveryKindAndEveryClickTargetOfTheGameHasOne)
{
    loadCore();
    const std::set<std::string> looks = {tools::TAKE_LOOK, tools::GO_LOOK, tools::USE_LOOK, tools::TALK_LOOK};
    for (const std::string& look : looks) {
        SCOPED_TRACE(look);
        ASSERT_EQ(Cursor::animation_.count(look), 1u);
        const Blitable* picture = Cursor::animation_.at(look).first;
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(PhysFS::exists(picture->texture_.path_)) << picture->texture_.path_;
        // Every look points where the plain pointer does: centred on the tip.
        EXPECT_EQ(Cursor::animation_.at(look).second.x_, 0.0);
        EXPECT_EQ(Cursor::animation_.at(look).second.y_, 0.0);
    }

    // What a click on an object does shows in its look; the menu buttons answer with their
    // own pictures instead.
    const char* gameLevels[] = {"start.dat",  "garden.dat", "moor.dat", "workshop.dat",
                                "cellar.dat", "boards.dat", "mill.dat"};
    for (const char* file : gameLevels) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(loadLevel(path(file), false, false));
        for (const Rule& rule : ObjectManager::ruleset_) {
            if (rule.type_ != ObjectEvent::LDownOpened)
                continue;
            auto* object = dynamic_cast<DynamicObject*>(ObjectManager::findObject(rule.source_));
            // The panel's and the game's own sources; and the player's message, whose click
            // anywhere only closes it, under the plain pointer.
            if (object == nullptr || rule.source_ == tools::PLAYER_MESSAGE_GUARD)
                continue;
            const std::string& look = object->cursorAnimation_;
            if (auto* button = dynamic_cast<Button*>(object)) {
                EXPECT_EQ(look, "") << rule.source_;
                for (const DynamicObject* picture :
                     {button->depressedImage_, button->hoveredImage_, button->pressedImage_, button->disabledImage_})
                    ASSERT_NE(picture, nullptr) << rule.source_;
                EXPECT_NE(button->hoveredImage_->texture_.path_, button->depressedImage_->texture_.path_);
                EXPECT_NE(button->pressedImage_->texture_.path_, button->hoveredImage_->texture_.path_);
                continue;
            }
            EXPECT_EQ(looks.count(look), 1u) << rule.source_ << " looks \"" << look << "\"";
            for (const Action& action : rule.actions_) {
                const std::string_view command = Action::commandName(action.type_);
                if (command == "$goto" || command == "$game_load") {
                    EXPECT_EQ(look, tools::GO_LOOK) << rule.source_;
                }
                if (command == "$dialog_start") {
                    EXPECT_EQ(look, tools::TALK_LOOK) << rule.source_;
                }
            }
        }
        // Things to find give nothing away.
        for (const auto& [name, set] : SceneManager::getHidden().repo_)
            for (const HiddenItem& item : set.items_)
                for (const HiddenObject& entry : item.objects_)
                    if (auto* find = dynamic_cast<DynamicObject*>(entry.object_)) {
                        EXPECT_EQ(find->cursorAnimation_, "") << find->getName();
                    }
    }
}

TEST_F(SampleGameTest, EveryPictureTheLevelsNameIsInTheTexturesPackAtItsSize)
{
    std::set<std::string> named;
    for (const LevelCase& level : levelCases()) {
        SCOPED_TRACE(level.file);
        ASSERT_TRUE(loadLevel(path(level.file), false, false));
        for (Serializable* screen : SceneManager::scenes_)
            forEachPicture(screen, [&](const std::string& owner, Blitable& drawable) {
                const Texture& texture = drawable.texture_;
                if (texture.path_.empty())
                    return; // a composite without a picture of its own
                named.insert(texture.path_);
                ASSERT_TRUE(PhysFS::exists(texture.path_)) << owner << ": " << texture.path_;
                SDL_Surface* image = IMG_Load_RW(PHYSFSRWOPS_openRead(texture.path_.c_str()), 1);
                ASSERT_NE(image, nullptr) << texture.path_;
                EXPECT_EQ(texture.width_, image->w) << texture.path_;
                EXPECT_EQ(texture.height_, image->h) << texture.path_;
                // An object is as large as its picture; a close-up's slot as its round frame.
                const Blitable* frame = SceneManager::getUI().getCollectItem();
                const bool slot = dynamic_cast<CollectSlot*>(&drawable) != nullptr;
                if (slot) {
                    ASSERT_NE(frame, nullptr) << owner;
                }
                EXPECT_EQ(drawable.getPosition().w_, slot ? frame->texture_.width_ : image->w) << owner;
                EXPECT_EQ(drawable.getPosition().h_, slot ? frame->texture_.height_ : image->h) << owner;
                SDL_FreeSurface(image);
            });
    }
    // The loading cover is drawn by name, not by any object.
    EXPECT_TRUE(PhysFS::exists("/textures/cover.png"));
    EXPECT_GE(named.size(), 20u);
}

// The pixels of a picture of the textures pack, with its size: two files that hold the same
// picture give the same bytes.
std::string pixelsOf(const std::string& path)
{
    SDL_Surface* image = IMG_Load_RW(PHYSFSRWOPS_openRead(path.c_str()), 1);
    if (image == nullptr)
        return {};
    std::string bytes = std::to_string(image->w) + "x" + std::to_string(image->h) + ":";
    SDL_LockSurface(image);
    const auto* pixels = static_cast<const char*>(image->pixels);
    for (int y = 0; y < image->h; ++y)
        bytes.append(pixels + static_cast<std::ptrdiff_t>(y) * image->pitch,
                     static_cast<std::size_t>(image->w) * image->format->BytesPerPixel);
    SDL_UnlockSurface(image);
    SDL_FreeSurface(image);
    return bytes;
}

// What the player tells apart by its look, of one kind (rooms, items, ways): each thing by
// its key, with the pixels of its picture and the label drawn on it, met in every level.
class Looks {
public:
    // `onePerThing`: a thing met again (in another level) must look the same; otherwise a
    // thing may have several looks (the ways to one room), none of them another thing's.
    Looks(std::string kind, bool onePerThing) : kind_(std::move(kind)), onePerThing_(onePerThing) {}

    void see(const std::string& key, const std::string& picture, const std::string& label = {})
    {
        Look look{key, picture, pixelsOf(picture), label};
        ASSERT_FALSE(look.pixels.empty()) << kind_ << " " << key << ": " << picture;
        for (const Look& known : looks_) {
            if (known.key != key)
                continue;
            if (known.pixels == look.pixels)
                return;
            EXPECT_FALSE(onePerThing_) << kind_ << " " << key << " changes its picture to " << picture;
        }
        looks_.push_back(std::move(look));
    }
    // No two things share one picture or one label.
    void expectEachItsOwn() const
    {
        EXPECT_GE(looks_.size(), 2u) << kind_;
        for (auto a = looks_.begin(); a != looks_.end(); ++a)
            for (auto b = std::next(a); b != looks_.end(); ++b) {
                if (a->key == b->key)
                    continue;
                EXPECT_NE(a->pixels, b->pixels) << kind_ << " " << a->key << " (" << a->picture << ") and " << b->key
                                                << " (" << b->picture << ") look alike";
                if (!a->label.empty()) {
                    EXPECT_NE(a->label, b->label) << kind_ << " " << a->key << " and " << b->key << " both say "
                                                  << a->label;
                }
            }
    }

private:
    struct Look {
        std::string key;
        std::string picture;
        std::string pixels;
        std::string label;
    };
    std::string kind_;
    bool onePerThing_;
    std::vector<Look> looks_;
};

// The hidden-object line a thing to find counts for, when the line wants more than one
// thing (they look alike on purpose); empty otherwise.
std::string sharedLine(const Serializable* thing)
{
    for (const auto& [name, set] : SceneManager::getHidden().repo_)
        for (const HiddenItem& line : set.items_)
            if (line.objects_.size() > 1)
                for (const HiddenObject& entry : line.objects_)
                    if (entry.object_ == thing)
                        return line.name_;
    return {};
}

// Whether a found thing of the hollow goes into the panel (or vanishes).
bool goesIntoThePanel(const Serializable* thing)
{
    for (const auto& [name, set] : SceneManager::getHidden().repo_)
        for (const HiddenItem& line : set.items_)
            for (const HiddenObject& entry : line.objects_)
                if (entry.object_ == thing)
                    return line.inventory_;
    return true;
}

// Every room has a background of its own; every item a picture of its own, which stands for
// it in the panel too (one without would be drawn there marked as a thing to take); every way
// names the room it leads to, and ways to different rooms differ in picture and label.
TEST_F(SampleGameTest, NoTwoItemsRoomsOrWaysShareAPictureOrALabel)
{
    Looks rooms("room", true);
    Looks items("item", true);
    Looks ways("way to", false);
    const auto load = Action::commandFromName("$game_load");
    const auto go = Action::commandFromName("$goto");
    for (const LevelCase& level : levelCases()) {
        SCOPED_TRACE(level.file);
        ASSERT_TRUE(loadLevel(path(level.file), false, false));
        for (Serializable* screen : SceneManager::scenes_) {
            const auto* room = dynamic_cast<Scene*>(screen);
            if (room != nullptr && !room->texture_.path_.empty())
                rooms.see(room->getName(), room->texture_.path_);
        }
        for (const auto& [name, object] : ObjectManager::objects_) {
            const auto* item = dynamic_cast<CollectObject*>(object);
            if (item == nullptr)
                continue;
            const std::string line = sharedLine(item);
            items.see(line.empty() ? name : line, item->texture_.path_);
            if (!goesIntoThePanel(item))
                continue;
            const Blitable* panel = item->getInventoryImage();
            if (const auto* group = dynamic_cast<const CollectGroup*>(item); group != nullptr && panel == nullptr)
                panel = group->getGroupInventory();
            ASSERT_NE(panel, nullptr) << name << " has no picture for the panel";
            EXPECT_EQ(pixelsOf(panel->texture_.path_), pixelsOf(item->texture_.path_))
                << name << " looks different in the panel";
        }
        for (const Rule& rule : ObjectManager::ruleset_) {
            const auto* way = dynamic_cast<const Blitable*>(ObjectManager::findObject(rule.source_));
            if (rule.type_ != ObjectEvent::LDownOpened || way == nullptr || way->texture_.path_.empty())
                continue;
            for (const Action& action : rule.actions_) {
                if (action.type_ != load && action.type_ != go)
                    continue;
                const std::string room = action.value_;
                const std::string picture = way->texture_.path_.substr(way->texture_.path_.rfind('/') + 1);
                const std::string label = tools::wayLabel(picture);
                EXPECT_NE(tools::roomTitle(room), "") << rule.source_ << " leads to " << room;
                EXPECT_NE(label.find(tools::roomTitle(room)), std::string::npos)
                    << rule.source_ << " leads to " << room << " but says \"" << label << "\"";
                ways.see(room, way->texture_.path_, label);
            }
        }
    }
    rooms.expectEachItsOwn();
    items.expectEachItsOwn();
    ways.expectEachItsOwn();
}

// A box on the screen, left, top, right and bottom.
struct Box {
    double left, top, right, bottom;
};

Box boxOf(const Placable& thing)
{
    const Vector5d at = thing.getPosition();
    return {at.x_ - thing.getWidth() / 2, at.y_ - thing.getHeight() / 2, at.x_ + thing.getWidth() / 2,
            at.y_ + thing.getHeight() / 2};
}

bool overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "(" << box.left << ", " << box.top << ") - (" << box.right << ", " << box.bottom << ")";
}

// The task list's lines lie on the panel, shown whole when it is slid in and the first line
// on its edge when it is out; the arrows and the slots take clicks slid in. None of them lies
// over a thing of the rooms that takes a click, nor over the skip button, which comes and
// goes.
TEST_F(SampleGameTest, ThePanelsTaskListAndButtonsLieOverNoControlOfTheRooms)
{
    // How far the panel slides out, the core's "ui_offset" (the builder holds them equal).
    const double slide = tools::PANEL_SLIDE;
    for (const LevelCase& level : levelCases()) {
        SCOPED_TRACE(level.file);
        ASSERT_TRUE(loadLevel(path(level.file), false, false));
        UI& ui = SceneManager::getUI();
        if (ui.positions_.empty())
            continue;
        std::vector<std::pair<std::string, Box>> panel;
        for (std::size_t i = 0; i < ui.lines_.size(); ++i) {
            const VT_Rect& line = ui.lines_[i];
            panel.emplace_back("task line " + std::to_string(i), Box{line.x, line.y, line.x + line.w, line.y + line.h});
            if (i == 0)
                panel.emplace_back("the first task line slid out",
                                   Box{line.x, line.y + slide, line.x + line.w, line.y + line.h + slide});
        }
        for (const char* arrow : {"panel_back", "panel_forth"})
            panel.emplace_back(arrow, boxOf(dynamic_cast<Placable&>(*ObjectManager::findObject(arrow))));
        for (const tools::PanelSpot& slot : tools::PANEL_SLOT_CENTRES)
            panel.emplace_back("a slot", Box{slot.x - tools::PANEL_SLOT_SIZE / 2.0, slot.y - tools::PANEL_SLOT_SIZE / 2.0,
                                             slot.x + tools::PANEL_SLOT_SIZE / 2.0,
                                             slot.y + tools::PANEL_SLOT_SIZE / 2.0});
        ASSERT_FALSE(ui.lines_.empty());

        std::set<std::string> controls;
        for (const Rule& rule : ObjectManager::ruleset_)
            if (rule.type_ == ObjectEvent::LDownOpened)
                controls.insert(rule.source_);
        for (const auto& [name, object] : ObjectManager::objects_)
            if (dynamic_cast<CollectObject*>(object) != nullptr || dynamic_cast<Button*>(object) != nullptr)
                controls.insert(name);
        for (const std::string& name : controls) {
            const auto* control = dynamic_cast<const DynamicObject*>(ObjectManager::findObject(name));
            if (control == nullptr || control->getOwner() == "__ui" || name.rfind("panel_", 0) == 0)
                continue;
            // The hint button shows only on the hidden-object screen, whose list stands in for the
            // panel there.
            if (name == "_hint_button")
                continue;
            // Things out of sight until a rule shows them do not count; the buttons that come
            // and go do.
            if (!control->isVisible() && dynamic_cast<const Button*>(control) == nullptr)
                continue;
            for (const auto& [part, box] : panel)
                EXPECT_FALSE(overlap(boxOf(*control), box))
                    << part << " " << box << " lies over " << name << " " << boxOf(*control);
        }
    }
}

TEST_F(SampleGameTest, EverySoundTheLevelsNameDecodesFromTheSoundsPack)
{
    std::set<std::string> named;
    for (const LevelCase& level : levelCases()) {
        ASSERT_TRUE(loadLevel(path(level.file), false, false));
        for (const auto& [name, sound] : SoundManager::instance().sounds_)
            named.insert(sound.path_ + sound.name_);
    }
    ASSERT_FALSE(named.empty());
    for (const std::string& sample : named) {
        SCOPED_TRACE(sample);
        ASSERT_TRUE(PhysFS::exists(sample));
        SDL_AudioSpec decoded{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV_RW(PHYSFSRWOPS_openRead(sample.c_str()), 1, &decoded, &buffer, &length), nullptr)
            << SDL_GetError();
        // The mixer's own rate and sample format, so nothing is converted when it plays.
        EXPECT_EQ(decoded.freq, 22050);
        EXPECT_EQ(decoded.format, AUDIO_S16LSB);
        EXPECT_GT(length, 22050u / 50); // longer than a frame
        SDL_FreeWAV(buffer);
    }
}

// A pop-up's text key missing from the string table would show "undefined"; a task named
// by a rule but missing from the list would change nothing.
TEST_F(SampleGameTest, EveryPopupTextAndTaskTheRulesNameIsInTheCoreFile)
{
    loadCore();
    std::set<std::string> tasks;
    for (const Task& task : TaskManager::instance().tasks_) {
        EXPECT_EQ(task.status_, Task::STATUS_INACTIVE) << task.name_;
        EXPECT_FALSE(task.text_.empty()) << task.name_;
        tasks.insert(task.name_);
    }
    std::set<std::string> texts;
    std::set<std::string> named;
    const auto check = [&](const Action& action) {
        const std::string command(Action::commandName(action.type_));
        if (command == "$todo" || command == "$done") {
            named.insert(action.value_);
            EXPECT_EQ(tasks.count(action.value_), 1u) << command << " " << action.value_;
        }
        const std::size_t at = action.value_.find("text=");
        if (command == "$message" && at != std::string::npos) {
            const std::string key = action.value_.substr(at + 5, action.value_.find_first_of(";}", at) - at - 5);
            texts.insert(key);
            EXPECT_EQ(StringManager::instance().strings_.count(key), 1u) << key;
        }
    };
    for (const LevelCase& level : levelCases()) {
        SCOPED_TRACE(level.file);
        ASSERT_TRUE(loadLevel(path(level.file), false, false));
        for (const Rule& rule : ObjectManager::ruleset_)
            for (const Action& action : rule.actions_)
                check(action);
    }
    EXPECT_EQ(named, tasks) << "every task is given and ticked by some rule";
    EXPECT_FALSE(texts.empty());
}

TEST_F(SampleGameTest, NewGameStartsWithTheLampUnlitAndItsLightHidden)
{
    ASSERT_TRUE(loadLevel(path("start.dat"), false, false));
    EXPECT_EQ(LogicManager::instance().get("cottage.lamp"), "unlit");
    struct Look {
        const char* object;
        bool visible;
        bool takesClicks;
    };
    const Look looks[] = {
        {"lamp", true, true},    {"door", true, true},   {"cottage_menu", true, true},
        {"glow", false, false},  {"shadow", true, false}, {"moth", true, false},
        {"note", true, false},   {"cottage_note", true, false},
    };
    for (const Look& look : looks) {
        Serializable* object = ObjectManager::objects_[look.object];
        ASSERT_NE(object, nullptr) << look.object;
        EXPECT_EQ(object->isVisible(), look.visible) << look.object;
        EXPECT_EQ(object->isSensitive() && object->isEnabled(), look.takesClicks) << look.object;
        EXPECT_EQ(object->getOwner(), "cottage") << look.object;
    }
}

TEST_F(SampleGameTest, TheTextFontHasEveryPrintableCharacterAndSomeCyrillicLetters)
{
    loadCore();
    ASSERT_EQ(FontManager::fonts_.count("quill"), 1u);
    const Font& font = FontManager::fonts_.at("quill");
    EXPECT_EQ(font.texture_.path_, "/textures/quill.png");
    EXPECT_GT(font.baseSize_, 0u);
    for (std::uint32_t id = 32; id < 127; ++id)
        EXPECT_EQ(font.letters_.count(id), 1u) << id;
    std::size_t cyrillic = 0;
    for (const auto& [id, letter] : font.letters_) {
        EXPECT_LE(letter.rect_.x + letter.rect_.w, font.texture_.width_) << id;
        EXPECT_LE(letter.rect_.y + letter.rect_.h, font.texture_.height_) << id;
        EXPECT_GT(letter.xadv_, 0) << id;
        cyrillic += id >= 192 && id <= 255 ? 1 : 0;
        EXPECT_TRUE(id < 127 || (id >= 192 && id <= 255)) << id;
    }
    EXPECT_GE(cyrillic, 20u);
    // A small letter shares its capital's glyph; letters of their own shape differ.
    EXPECT_EQ(font.letters_.at(0xEF).rect_.x, font.letters_.at(0xCF).rect_.x);
    EXPECT_NE(font.letters_.at(0xCF).rect_.x, font.letters_.at(0xC1).rect_.x);
    // The Cyrillic capital A is the Latin one.
    EXPECT_EQ(font.letters_.at(0xC0).rect_.x, font.letters_.at('A').rect_.x);
    const std::string note = StringManager::instance().getString("cottage_note");
    EXPECT_NE(note.find('^'), std::string::npos);
    EXPECT_NE(note.find('~'), std::string::npos);
}

TEST_F(SampleGameTest, TheCottageNoteIsLaidOutInsideItsParchment)
{
    ASSERT_TRUE(loadLevel(path("start.dat"), false, false));
    auto* note = dynamic_cast<StaticText*>(ObjectManager::findObject("cottage_note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->fontType_, "quill");
    ASSERT_GT(note->maskWidth_, 0);
    ASSERT_GE(note->words_.size(), 8u);
    bool indented = false;
    for (const StaticWord& word : note->words_) {
        SCOPED_TRACE(word.word_);
        const Vector4d& at = word.position_;
        // All four corners on the parchment's opaque pixels.
        for (double dx : {0.0, at.w_})
            for (double dy : {0.0, at.h_})
                EXPECT_TRUE(note->hitTest(at.x_ + dx, at.y_ + dy)) << dx << "," << dy;
        // The note is English: no letter of the code page's upper half.
        for (const char c : word.word_)
            EXPECT_LT(static_cast<unsigned char>(c), 128u);
        indented = indented || word.word_.rfind("    ", 0) == 0;
        EXPECT_EQ(word.word_.find_first_of("^~"), std::string::npos);
    }
    EXPECT_TRUE(indented);
}

} // namespace
} // namespace vantor
