#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "scene/logic/Action.h"
#include "scene/object/Event.h"

namespace vantor {
class AnimationObject;
class Blitable;
class Player;
class Roster;
class Scene;
class Serializable;
class StaticObject;
class StaticText;
} // namespace vantor

namespace vantor::tools {

// Puts one level together in the running engine, the way a snapshot holds it: screens on
// the scene manager's stack, their objects registered by name, rules with their actions
// and logic variables; then writes it with the engine's level writer. Pictures are taken
// through the image manager, so the textures pack must be mounted at "/textures" first.
// Objects added to a screen later lie over those added before.
class LevelBuilder {
public:
    // Starts from an empty level: no screens, objects, rules, variables or sounds.
    LevelBuilder();
    ~LevelBuilder();
    LevelBuilder(const LevelBuilder&) = delete;
    LevelBuilder& operator=(const LevelBuilder&) = delete;

    // A full screen (object type 22) with the picture as its own background, hidden until
    // the game opens it. An origin screen is where a new game from this level begins.
    Scene& scene(const std::string& name, const std::string& picture, bool origin = false);
    // A clickable picture (an animation object): a left click on it posts event 7.
    AnimationObject& clickable(Scene& owner, const std::string& name, const std::string& picture, double x, double y);
    // A picture that takes no clicks; a hidden one waits for a rule to show it.
    StaticObject& decoration(Scene& owner, const std::string& name, const std::string& picture, double x, double y,
                             bool visible = true);
    // The main menu's list of players, registered as "__roster", with `slots` slots running
    // down from (x, y) `step` pixels apart, whose four looks are the named pictures
    // (disabled, enabled, hovered, selected).
    Roster& roster(Scene& owner, const std::string& name, double x, double y, const std::string& disabled,
                   const std::string& enabled, const std::string& hovered, const std::string& selected,
                   int slots = 1, double step = 0.0);
    // A static text whose area is the opaque part of the picture (its click mask), centred
    // on (x, y), with the string-table text of `textKey` laid out in it at the font, size
    // and colour (0xRRGGBBAA). It is shown and takes no clicks.
    StaticText& staticText(Scene& owner, const std::string& name, const std::string& areaPicture, double x, double y,
                           const std::string& textKey, const std::string& font, int size, const std::string& colour);
    // A video player (object type 49) over the box centred on (x, y), for the clip at the
    // virtual file system path; it opens the clip when the level is loaded and waits for
    // "$start". A play count of 0 loops for ever.
    Player& videoPlayer(Scene& owner, const std::string& name, const std::string& video, double x, double y, double w,
                        double h, std::uint32_t playCount);
    // An object the caller made and named, put on the screen over what is there and
    // registered under its name; the screen owns it.
    void add(Scene& owner, Serializable* object);
    // A rule that runs the action lines, in order, when `source` posts the event kind. What a
    // level does when it is loaded goes through firstLoad or everyLoad instead.
    void rule(const std::string& source, ObjectEvent type, std::initializer_list<std::string_view> actions);
    // Appends the action lines to the level's rule for `source` and the event kind, made
    // before by another part of the level, or makes that rule: a level keeps one rule per
    // source and event.
    static void alsoOn(const std::string& source, ObjectEvent type, std::initializer_list<std::string_view> actions);
    // A custom rule of the level that "$vtest" and its kin fire by name, running the action
    // lines in order; it re-arms itself.
    static void customRule(const std::string& name, const std::vector<std::string>& actions);
    // Actions run once, when the level is loaded from its own file: what they do (a puzzle
    // shuffled, a motion started, an ambience begun) is part of the level from then on, and a
    // saved game of it holds it already, so loading a save never runs them again.
    void firstLoad(std::initializer_list<std::string_view> actions);
    void firstLoad(Action action);
    // Actions run on every load of the level, a saved game's included.
    void everyLoad(std::initializer_list<std::string_view> actions);
    void everyLoad(Action action);
    void variable(const std::string& path, const std::string& value);
    // A sound the rules can play by name: the sample under "/sounds/" (1 effect, 2 ambience, 3 music).
    void sound(const std::string& name, const std::string& sample, std::int32_t category);

    // Writes the level to the path with the engine's level writer; false when it failed.
    bool write(const std::string& path);

private:
    void registerObject(Serializable& object, const std::string& key);
    // The level-loaded rule: the every-load actions, then the first-load ones through a custom
    // rule that runs once; re-armed, so that a save's load runs it too.
    void addLoadRules();

    std::vector<Action> firstLoad_;
    std::vector<Action> everyLoad_;
};

} // namespace vantor::tools
