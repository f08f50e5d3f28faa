/*
 * Builds one level straight into the engine's global managers: screens go to SceneManager, named
 * objects and rules to ObjectManager, variables to LogicManager and sounds to SoundManager. That
 * state is shared, so creating or destroying a second builder wipes the first one's work. Screens
 * come first, because other objects are added to an owner Scene. Load actions wait in the
 * builder's two vectors until write turns them into rules and has the level saved. Bad content,
 * such as a missing picture or a taken name, ends in a std::runtime_error.
 */
#include "builder/LevelBuilder.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "scene/core/EngineClasses.h"
#include "scene/core/Snapshot.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::tools {

namespace {

constexpr double SCREEN_CENTRE_X = 512.0;
// The source of the level-loaded event, and the custom rule the first load runs.
constexpr const char* LOADER = "__system";
// addLoadRules uses this both to register the rule and to fire it with "$uevent", so the two must
// keep the same text.
constexpr const char* FIRST_LOAD = "level_first_load";
constexpr double SCREEN_CENTRE_Y = 384.0;

// The picture's size comes from the image itself; a picture missing from the pack ends
// the builder here rather than in the game.
void takePicture(Blitable& object, const std::string& picture, double x, double y)
{
    if (!object.loadTexture(picture))
        throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
    object.setPosition(x, y, 0.0);
}

} // namespace

LevelBuilder::LevelBuilder()
{
    clearLevel();
    // The variables get a fresh root as well, so values set through an earlier builder do not end
    // up in this level.
    LogicManager::instance().root_ = LogicVarBucket();
    SceneManager::setStarted(false);
}

LevelBuilder::~LevelBuilder()
{
    // The managers outlive the builder, so the level is taken out of them here; one that was not
    // written by now is lost.
    clearLevel();
    LogicManager::instance().root_ = LogicVarBucket();
}

// The key can differ from the object's own name, as it does for the roster. It must be unique
// across the whole level, not just within one screen.
void LevelBuilder::registerObject(Serializable& object, const std::string& key)
{
    // A taken name would end the builder inside the registry without a word on the terminal.
    if (ObjectManager::findObject(key) != nullptr)
        throw std::runtime_error("two objects are named \"" + key + "\"");
    // Content objects carry no id of their own, as a scene description without one gives.
    object.uid_ = "uid";
    ObjectManager::registerObject(&object, key);
}

Scene& LevelBuilder::scene(const std::string& name, const std::string& picture, bool origin)
{
    auto* scene = new Scene();
    // The manager holds the scene before takePicture can throw, so the destructor's clean-up
    // reaches it even when the picture is missing.
    SceneManager::scenes_.push_back(scene);
    scene->setName(name);
    scene->setType(Scene::OT_SCENE);
    scene->useCustomArea_ = false;
    scene->origin_ = origin;
    takePicture(*scene, picture, SCREEN_CENTRE_X, SCREEN_CENTRE_Y);
    // Hidden until the game opens it (which shows it and lets it take clicks).
    scene->clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    registerObject(*scene, name);
    return *scene;
}

AnimationObject& LevelBuilder::clickable(Scene& owner, const std::string& name, const std::string& picture, double x,
                                         double y)
{
    auto* object = new AnimationObject(name);
    // The screen owns the object from here on, so a throw from takePicture or registerObject does
    // not leave it without an owner.
    owner.addObject(object, true);
    object->useCustomArea_ = false;
    takePicture(*object, picture, x, y);
    registerObject(*object, name);
    return *object;
}

StaticObject& LevelBuilder::decoration(Scene& owner, const std::string& name, const std::string& picture, double x,
                                       double y, bool visible)
{
    auto* object = new StaticObject(name);
    owner.addObject(object, true);
    takePicture(*object, picture, x, y);
    if (!visible)
        object->hide();
    registerObject(*object, name);
    return *object;
}

// Only the list itself is registered, and under a fixed key, so a second roster in the same level
// throws. With the default step of 0, several slots would lie on top of each other.
Roster& LevelBuilder::roster(Scene& owner, const std::string& name, double x, double y, const std::string& disabled,
                             const std::string& enabled, const std::string& hovered, const std::string& selected,
                             int slots, double step)
{
    auto* roster = new Roster();
    owner.addObject(roster, true);
    roster->setName(name);
    roster->setType(Roster::OT_ROSTER);
    roster->useCustomArea_ = false;

    for (int i = 0; i < slots; ++i) {
        // Three slots of "list" at y 200 with step 40 become "list_slot" at 200, "list_slot1" at
        // 240 and "list_slot2" at 280.
        const std::string slotName = i == 0 ? name + "_slot" : name + "_slot" + std::to_string(i);
        const double slotY = y + step * i;
        auto* slot = new RosterPosition();
        roster->positions_.push_back(slot);
        slot->setName(slotName);
        slot->roster_ = roster;
        slot->useCustomArea_ = false;
        // The image names hold no slot number, so they repeat from slot to slot. That works
        // because these images never go through registerObject, which refuses duplicates.
        const auto look = [&](const std::string& picture) {
            auto* image = new StaticObject(name + "_" + picture);
            takePicture(*image, picture, x, slotY);
            return image;
        };
        slot->disabled_ = look(disabled);
        slot->enabled_ = look(enabled);
        slot->hovered_ = look(hovered);
        slot->selected_ = look(selected);
        // The slot's area takes its size from the enabled picture alone; the other three looks do
        // not change it.
        const Vector5d area(x, slotY, slot->enabled_->getPosition().w_, slot->enabled_->getPosition().h_, 0.0);
        slot->slotPosition_ = area;
        slot->setPosition(x, slotY, 0.0);
    }
    roster->setPosition(x, y, 0.0);
    // The menu's loader finds the list by this name.
    registerObject(*roster, "__roster");
    return *roster;
}

// The object must have its name already, since that is its key. If the name is taken this throws
// after the screen has taken ownership, so the caller must not delete the object.
void LevelBuilder::add(Scene& owner, Serializable* object)
{
    owner.addObject(object, true);
    registerObject(*object, object->getName());
}

StaticText& LevelBuilder::staticText(Scene& owner, const std::string& name, const std::string& areaPicture, double x,
                                     double y, const std::string& textKey, const std::string& font, int size,
                                     const std::string& colour)
{
    auto* text = new StaticText();
    owner.addObject(text, true);
    text->setName(name);
    text->useCustomArea_ = true;
    text->loadMask(areaPicture);
    if (text->maskWidth_ <= 0 || text->maskHeight_ <= 0)
        throw std::runtime_error("picture \"" + areaPicture + "\" is not in the textures pack");
    // The rectangle starts at its top left corner: a mask of 200 by 50 centred on (512, 384) gives
    // (412, 359).
    text->setRect(SDL_Rect{static_cast<Sint16>(x - text->maskWidth_ / 2), static_cast<Sint16>(y - text->maskHeight_ / 2),
                           static_cast<Uint16>(text->maskWidth_), static_cast<Uint16>(text->maskHeight_)});
    text->setParam("font", font);
    text->setParam("size", std::to_string(size));
    text->setParam("color", colour);
    text->setParam("text", textKey);
    if (text->text_.empty())
        throw std::runtime_error("the string table has no text \"" + textKey + "\"");
    // Shown, its area answers while the words are placed; then clicks go to what lies
    // under it.
    text->show();
    if (!text->prepare())
        throw std::runtime_error("the font \"" + font + "\" cannot lay out \"" + name + "\"");
    text->setInsensitive();
    registerObject(*text, name);
    return *text;
}

Player& LevelBuilder::videoPlayer(Scene& owner, const std::string& name, const std::string& video, double x, double y,
                                  double w, double h, std::uint32_t playCount)
{
    auto* player = new Player(name);
    owner.addObject(player, true);
    // The path only: the clip itself is opened by the game, not by the builder.
    player->videoName_ = video;
    player->playCount_ = playCount;
    // The box comes from the caller because the clip is not opened here, so its own size is
    // unknown.
    player->setPlacement(Vector5d(x, y, w, h, 0.0));
    registerObject(*player, name);
    return *player;
}

void LevelBuilder::rule(const std::string& source, ObjectEvent type, std::initializer_list<std::string_view> actions)
{
    // A plain level-loaded rule would run again on every save's load.
    if (source == LOADER && type == ObjectEvent::LevelLoaded)
        throw std::runtime_error("what a level does when loaded goes through firstLoad or everyLoad");
    // The 0 and the empty string are the modifier and destination that alsoOn compares when it
    // looks for a rule to extend.
    Rule rule(source, type, 0, "");
    for (std::string_view line : actions)
        rule.addAction(Action(std::string(line), source));
    if (!ObjectManager::addRule(std::move(rule)))
        throw std::runtime_error("a rule for \"" + source + "\" and this event exists already");
}

void LevelBuilder::alsoOn(const std::string& source, ObjectEvent type, std::initializer_list<std::string_view> actions)
{
    for (Rule& rule : ObjectManager::ruleset_)
        if (rule.source_ == source && rule.type_ == type && rule.typeMod_ == 0 && rule.dst_.empty()) {
            // New lines go behind the ones already there, so the part of the level that made the
            // rule acts first.
            for (std::string_view line : actions)
                rule.addAction(Action(std::string(line), source));
            return;
        }
    Rule rule(source, type, 0, "");
    for (std::string_view line : actions)
        rule.addAction(Action(std::string(line), source));
    ObjectManager::addRule(std::move(rule));
}

void LevelBuilder::customRule(const std::string& name, const std::vector<std::string>& actions)
{
    Rule rule("__game", ObjectEvent::CustomRule, 0, "");
    for (const std::string& line : actions)
        rule.addAction(Action(line, "__game"));
    // This has to come last: it re-arms the rule, which would otherwise run a single time like the
    // first-load rule.
    rule.addAction(Action("$reset", "__game"));
    ObjectManager::registerCustomRule(std::move(rule), name);
}

void LevelBuilder::variable(const std::string& path, const std::string& value)
{
    LogicManager::instance().set(path, value);
}

void LevelBuilder::sound(const std::string& name, const std::string& sample, std::int32_t category)
{
    Sound sound;
    sound.type_ = category;
    sound.name_ = sample;
    sound.path_ = "/sounds/";
    // Using a name again replaces the sound stored under it.
    SoundManager::instance().sounds_[name] = sound;
}

void LevelBuilder::firstLoad(std::initializer_list<std::string_view> actions)
{
    for (std::string_view line : actions)
        firstLoad(Action(std::string(line), LOADER));
}

// This overload keeps the source the caller gave the action, while the list overload sets LOADER.
// Actions from both run in the order of the calls.
void LevelBuilder::firstLoad(Action action)
{
    firstLoad_.push_back(std::move(action));
}

void LevelBuilder::everyLoad(std::initializer_list<std::string_view> actions)
{
    for (std::string_view line : actions)
        everyLoad(Action(std::string(line), LOADER));
}

void LevelBuilder::everyLoad(Action action)
{
    everyLoad_.push_back(std::move(action));
}

// With every-load actions A and B and first-load action C, the loaded rule runs A, B, "$uevent
// level_first_load" and "$reset", and the custom rule runs C.
void LevelBuilder::addLoadRules()
{
    if (firstLoad_.empty() && everyLoad_.empty())
        return;
    Rule loaded(LOADER, ObjectEvent::LevelLoaded, 0, "");
    for (Action& action : everyLoad_)
        loaded.addAction(std::move(action));
    if (!firstLoad_.empty()) {
        // A custom rule without "$reset" runs to its end once and stays done, in a save too.
        Rule once("__game", ObjectEvent::CustomRule, 0, "");
        for (Action& action : firstLoad_)
            once.addAction(std::move(action));
        ObjectManager::registerCustomRule(std::move(once), FIRST_LOAD);
        loaded.addAction(Action(std::string("$uevent ") + FIRST_LOAD, LOADER));
    }
    loaded.addAction(Action("$reset", LOADER));
    // The actions have been moved out. Emptying the lists lets a second write return early above
    // instead of failing on the rule that already exists.
    firstLoad_.clear();
    everyLoad_.clear();
    // This fails when alsoOn has already made a level-loaded rule for LOADER.
    if (!ObjectManager::addRule(std::move(loaded)))
        throw std::runtime_error("the level has a level-loaded rule of its own");
}

bool LevelBuilder::write(const std::string& path)
{
    // The load rules must be in the managers before the level is compiled, or the file would lack
    // them.
    addLoadRules();
    return compileLevel(path);
}

} // namespace vantor::tools
