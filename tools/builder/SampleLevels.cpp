#include "builder/SampleLevels.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "builder/LevelBuilder.h"
#include "builder/SampleCellar.h"
#include "builder/SampleHollow.h"
#include "builder/SamplePhysics.h"
#include "builder/SampleDialogs.h"
#include "builder/SampleOptions.h"
#include "builder/SamplePanel.h"
#include "builder/SamplePopups.h"
#include "builder/SampleMenu.h"
#include "builder/SampleEffects.h"
#include "builder/SampleText.h"
#include "builder/SampleVideo.h"
#include "builder/SampleVault.h"
#include "builder/SampleCursor.h"
#include "builder/SampleSounds.h"
#include "builder/SampleStory.h"
#include "builder/SamplePointer.h"
#include "scene/core/EngineClasses.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::tools {

namespace {

// --- sounds ---

// The wind starts, faded in, the first time the moor is loaded; a saved game brings the
// wind back through the sounds it recorded as playing.
void addMoorAmbience(LevelBuilder& level)
{
    level.firstLoad({"$soundplayf wind"});
}

// ---------------------------------------------------------------- the garden's butterfly

// A butterfly rests among the garden's flowers; a click sends it once round a loop that
// ends where it started, and the garden's variable tells how far it has got ("resting",
// "flying", "landed"). The loop takes about five seconds, long enough to be saved half-way.
constexpr double BUTTERFLY_X = 600.0;
constexpr double BUTTERFLY_Y = 300.0;

void addButterfly(LevelBuilder& level, Scene& garden)
{
    level.clickable(garden, "butterfly", "butterfly.png", BUTTERFLY_X, BUTTERFLY_Y);
    level.variable("garden.butterfly", "resting");

    // The path is stored data of the action: its points, and per point the angle, the
    // opacity, the speed (px/s) and the scale. It closes where the butterfly sits.
    Action flight("$move_composite butterfly", "butterfly");
    const double loop[][2] = {{0, 0}, {100, -100}, {200, 0}, {100, 100}, {0, 0}};
    for (const auto& point : loop) {
        flight.points5d_.emplace_back(BUTTERFLY_X + point[0], BUTTERFLY_Y + point[1]);
        for (const float value : {0.0f, 1.0f, 120.0f, 1.0f})
            flight.params_.push_back(value);
    }
    Rule click("butterfly", ObjectEvent::LDownOpened, 0, "");
    click.addAction(flight);
    ObjectManager::addRule(std::move(click));
    level.rule("butterfly", ObjectEvent::PathStarted, {"$vset garden.butterfly=flying"});
    level.rule("butterfly", ObjectEvent::PathDone, {"$vset garden.butterfly=landed"});
}

// --- the moor's glimmer hint ---
// A firefly sits among the moor's things to find, the one item of the current hidden-object
// set "glimmers"; the lantern's rule asks for a hint, and the firefly blinks once: two
// fades to nothing and back over half a second, ending at full opacity.
void addGlimmerHint(LevelBuilder& level, Scene& moor)
{
    StaticObject& firefly = level.decoration(moor, "firefly", "firefly.png", 820, 250);
    level.clickable(moor, "lantern", "lamp.png", 180, 590);
    level.rule("lantern", ObjectEvent::LDownOpened, {"$hiddenhint 1"});

    HiddenItem item;
    item.name_ = "firefly";
    item.wname_ = "firefly";
    item.initted_ = true;
    item.active_ = true;
    item.persistent_ = true;
    HiddenObject entry;
    entry.object_ = &firefly;
    entry.activated_ = true;
    item.objects_.push_back(entry);
    HiddenSet set;
    set.name_ = "glimmers";
    set.initted_ = true;
    set.items_.push_back(item);
    Hidden& hidden = SceneManager::getHidden();
    hidden.repo_[set.name_] = set;
    hidden.currSet_ = set.name_;
    addDefaultSounds(level, "hidden");
}

// ------------------------------------------------------------- items and the inventory
// An item lying in the scene, shown and taking clicks; a click sends it into the panel.
template <class Item>
Item& addItem(Scene& owner, const std::string& name, double x, double y, const char* picture)
{
    auto* item = new Item(name);
    owner.addObject(item, true);
    item->useCustomArea_ = false;
    if (!item->loadTexture(picture))
        throw std::runtime_error(std::string("picture \"") + picture + "\" is not in the textures pack");
    item->setPosition(x, y, 0.0);
    item->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    // The sample ships no sparkle effects for the scene to play on an idle player's items.
    item->setParam("autoHint", "false");
    item->uid_ = "uid";
    ObjectManager::registerObject(item, name);
    return *item;
}

// Out of sight, where nothing is drawn or clicked.
constexpr double AWAY = -100.0;
// Where the amulet's second half lies on the moor, in the heather left of the pool.
constexpr double MOOR_AMULET_X = 420.0;
constexpr double MOOR_AMULET_Y = 620.0;

// A picture of the amulet, for the panel.
Blitable* amuletPicture(const std::string& name, const char* picture)
{
    auto* image = new Blitable(name);
    if (!image->loadTexture(picture))
        throw std::runtime_error(std::string("picture \"") + picture + "\" is not in the textures pack");
    return image;
}

// The amulet in every level that may see it: its two halves and the whole, out of sight
// but for the half lying there. In the panel a half shows its own picture and the joined
// amulet the whole one. The whole waits for a player who brings it, so it is made whole
// already: it holds a second half of its own (owned by it, not registered). A piece counts
// the pieces registered when it is made, and would count the whole as a third: the count
// is set once all are there.
constexpr std::int32_t AMULET_PIECES = 2;
struct AmuletHalf {
    const char* name;
    const char* picture;
};
constexpr AmuletHalf AMULET_HALVES[] = {{"amulet#1", "amulet_left.png"}, {"amulet#2", "amulet_right.png"}};

void addAmulet(Scene& owner, const std::string& lying = std::string(), double x = AWAY, double y = AWAY)
{
    std::vector<CollectGroup*> pieces;
    for (const AmuletHalf& half : AMULET_HALVES) {
        const bool here = half.name == lying;
        CollectGroup& piece = addItem<CollectGroup>(owner, half.name, here ? x : AWAY, here ? y : AWAY, half.picture);
        piece.setInventoryImage(amuletPicture(std::string(half.name) + "_panel", half.picture));
        pieces.push_back(&piece);
    }
    CollectGroup& whole = addItem<CollectGroup>(owner, "amulet#", AWAY, AWAY, "amulet.png");
    auto* joined = new CollectGroup("amulet#2");
    if (!joined->loadTexture("amulet_right.png"))
        throw std::runtime_error("picture \"amulet_right.png\" is not in the textures pack");
    joined->setParent(&whole);
    // Out of sight with the whole: a part draws at its own place.
    joined->setPosition(AWAY, AWAY, 0.0);
    whole.components_.push_back(joined);
    pieces.push_back(&whole);
    pieces.push_back(joined);
    for (CollectGroup* piece : pieces) {
        piece->groupCount_ = AMULET_PIECES;
        // Outside the panel a whole piece draws this picture where the picture itself lies:
        // with the piece, out of sight when the piece is.
        Blitable* whole = amuletPicture(piece->getName() + "_whole", "amulet.png");
        whole->setPosition(piece->getX(), piece->getY(), 0.0);
        piece->setGroupInventory(whole);
    }
}

// The rules of a level where one half lies and the other may be carried in. The carried
// half clears the whole's name for the join to come (a second object under one name ends
// the program); the whole carried in takes the half that lies here into it.
void addAmuletRules(LevelBuilder& level, const std::string& lyingHalf, const std::string& carriedHalf)
{
    level.rule(carriedHalf, ObjectEvent::MovedToInventory, {"$delete amulet#"});
    level.rule("amulet#", ObjectEvent::MovedToInventory, {"$revoke " + lyingHalf});
}

// The garden's loose things to take along, where they lie there.
struct GardenItem {
    const char* name;
    const char* picture;
    double x;
    double y;
};
constexpr GardenItem GARDEN_ITEMS[] = {{"acorn", "acorn.png", 330, 620}, {"feather", "feather.png", 430, 620}};

// The garden's loose things, lying where the garden has them or out of sight elsewhere.
void addGardenThings(Scene& owner, bool lying)
{
    for (const GardenItem& thing : GARDEN_ITEMS) {
        auto& item = addItem<CollectObject>(owner, thing.name, lying ? thing.x : AWAY, lying ? thing.y : AWAY,
                                            thing.picture);
        givePanelPicture(item, thing.picture);
    }
}

// The garden's three things to take along: an acorn, a feather and one half of an amulet
// whose other half lies on the moor; the rest of the amulet waits out of sight.
void addGardenItems(LevelBuilder& level, Scene& garden)
{
    addGardenThings(garden, true);
    addAmulet(garden, "amulet#1", 530, 620);
    addAmuletRules(level, "amulet#1", "amulet#2");
}

// The moor holds the garden's things, out of sight, for a player who brings them: carried
// over from the garden they go straight into their slots. The amulet's second half lies in
// the heather and joins the first in the panel.
void addMoorItems(LevelBuilder& level, Scene& moor)
{
    addGardenThings(moor, false);
    addAmulet(moor, "amulet#2", MOOR_AMULET_X, MOOR_AMULET_Y);
    addAmuletRules(level, "amulet#2", "amulet#1");
}

} // namespace

void givePanelPicture(CollectObject& item, const std::string& picture)
{
    auto* image = new Blitable(item.getName() + "_panel");
    if (!image->loadTexture(picture)) {
        delete image;
        throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
    }
    item.setInventoryImage(image);
}

bool writeSampleLevel(LevelBuilder& level, const std::string& path)
{
    giveStoryTasksOnLoad(level);
    layPlayerMessageOverPanel();
    return level.write(path);
}

void addCarriedItems(Scene& owner)
{
    addGardenThings(owner, false);
    addAmulet(owner);
}

bool writeIntroLevel(const std::string& path)
{
    LevelBuilder level;
    Scene& intro = level.scene("intro", "intro_bg.png");
    level.clickable(intro, "begin", "intro_begin.png", 512, 560);
    // The program opens "intro" itself only when started without arguments; the level opens
    // it in every case once it is loaded (opening an open screen changes nothing).
    level.everyLoad({"$invoke intro"});
    level.rule("begin", ObjectEvent::LDownOpened, {"$game_main"});
    level.rule("intro", ObjectEvent::ClickOnNothing, {"$game_main"});
    return writeSampleLevel(level, path);
}

bool writeMainMenuLevel(const std::string& path)
{
    LevelBuilder level;
    Scene& menu = addMainMenu(level);
    // The options: a button on the menu and the screen it opens.
    addOptionsEntry(level, menu);
    addOptionsScreen(level);
    return writeSampleLevel(level, path);
}

namespace {

// The cottage and the garden: a new game starts in the cottage; the way back from the moor
// loads the same two screens opening on the garden.
bool writeHomeLevel(const std::string& path, bool newGame)
{
    LevelBuilder level;

    Scene& cottage = level.scene("cottage", "cottage_bg.png", newGame);
    level.clickable(cottage, "door", "door.png", 140, 430);
    level.clickable(cottage, "lamp", "lamp.png", 550, 414);
    level.decoration(cottage, "shadow", "shadow.png", 512, 384);
    level.decoration(cottage, "glow", "lamp_glow.png", 550, 400, false);
    level.decoration(cottage, "moth", "moth.png", 260, 220);
    addMenuButton(level, cottage);
    addCottageNote(level, cottage);
    level.variable("cottage.lamp", "unlit");
    level.rule(
        "lamp", ObjectEvent::LDownOpened,
        {"$soundplay chime=1", "$vset cottage.lamp=lit", "$invoke glow", "$revoke shadow", "$move moth{x=590;y=330}"});
    level.rule("door", ObjectEvent::LDownOpened, {"$goto garden", "$reset"});

    Scene& garden = level.scene("garden", "garden_bg.png", !newGame);
    level.clickable(garden, "gate", "gate.png", 860, 470);
    addSignpostEffects(level.clickable(garden, "signpost", "signpost.png", 190, 540));
    addMenuButton(level, garden);
    level.rule("gate", ObjectEvent::LDownOpened, {"$goto cottage", "$reset"});
    level.rule("signpost", ObjectEvent::LDownOpened, {"$game_load moor"});
    addButterfly(level, garden);
    addGardenItems(level, garden);
    addInventoryPanel(level);
    addOwlTalk(level, garden);
    addHollow(level, garden);
    addHintButton(level);

    level.sound("chime", "chime.wav", 1);
    level.sound("click", "click.wav", 1);
    addHomeStory(level, cottage, garden);
    givePointerLooks();
    return writeSampleLevel(level, path);
}

} // namespace

bool writeNewGameLevel(const std::string& path)
{
    return writeHomeLevel(path, true);
}

bool writeGardenLevel(const std::string& path)
{
    return writeHomeLevel(path, false);
}

bool writeMoorLevel(const std::string& path)
{
    LevelBuilder level;
    Scene& moor = level.scene("moor", "moor_bg.png", true);
    level.clickable(moor, "wisp", "wisp.png", 640, 400);
    addMenuButton(level, moor);
    // The will-o'-the-wisp drifts away from the hand that reaches for it.
    level.rule("wisp", ObjectEvent::LDownOpened, {"$move wisp{x=380;y=350}"});
    addGlimmerHint(level, moor);
    addMoorItems(level, moor);
    addInventoryPanel(level);
    addWorkshopSign(level, moor);
    addMoorVision(level, moor);
    level.sound("wind", "wind.wav", 2);
    addMoorAmbience(level);
    addVault(level, moor);
    addCellarSign(level, moor);
    addVaultSkip(level);
    addMoorStory(level, moor);
    givePointerLooks();
    return writeSampleLevel(level, path);
}

} // namespace vantor::tools
