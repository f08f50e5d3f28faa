#include "builder/SampleCellar.h"

#include <stdexcept>

#include "builder/LevelBuilder.h"
#include "builder/SamplePanel.h"
#include "builder/SampleLevels.h"
#include "builder/SampleStory.h"
#include "builder/SamplePointer.h"
#include "scene/core/EngineClasses.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Container.h"
#include "scene/gameplay/ContainerObject.h"
#include "scene/gameplay/DoorObject.h"
#include "scene/gameplay/PutObject.h"
#include "scene/logic/ObjectManager.h"

namespace vantor::tools {

namespace {

constexpr std::int32_t OT_DOOR = 16;
constexpr std::int32_t OT_PUT_TARGET = 20;
constexpr std::int32_t OT_CONTAINER_PART = 10;
constexpr ObjectEvent OPEN = static_cast<ObjectEvent>(37);

constexpr std::uint64_t ANSWERING = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

// A picture of the object at (x, y) whose own picture is its click area.
template <class Picture>
Picture& placed(Picture& object, const std::string& picture, double x, double y)
{
    object.useCustomArea_ = false;
    if (!object.loadTexture(picture))
        throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
    object.setPosition(x, y, 0.0);
    object.setFlags(ANSWERING);
    return object;
}

void addItem(LevelBuilder& level, Scene& cellar, const std::string& name, double x, double y)
{
    auto* item = new CollectObject(name);
    placed(*item, "moth.png", x, y);
    item->setParam("autoHint", "false");
    item->uid_ = "uid";
    level.add(cellar, item);
}

// Two frames of the same picture, closed and open, and one keyhole for "cellar_key".
void addDoor(LevelBuilder& level, Scene& cellar)
{
    auto* door = new DoorObject();
    door->setName("cellar_door");
    door->setType(OT_DOOR);
    door->setFlags(ANSWERING);
    door->setPosition(512, 380, 0.0);
    door->curFrame_ = 0;
    for (const char* frame : {"cellar_door_closed", "cellar_door_open"})
        door->doorframes_.push_back(&placed(*new DynamicObject(frame), "door.png", 512, 380));
    DynamicObject& keyhole = placed(*new DynamicObject("cellar_key"), "moth.png", 512, 380);
    keyhole.clearFlags(FLAG_VISIBLE);
    door->keyholes_.push_back(&keyhole);
    level.add(cellar, door);
}

// The chest has one part, its lid, which opens at once and only once.
void addChest(LevelBuilder& level, Scene& cellar)
{
    auto* chest = new Container();
    chest->setName("chest");
    chest->setType(9);
    chest->setFlags(ANSWERING);
    auto* lid = new ContainerObject();
    lid->setName("chest_lid");
    lid->setType(OT_CONTAINER_PART);
    placed(*lid, "door.png", 250, 380);
    chest->addObject(lid, false);
    level.add(cellar, chest);
    // The level stores who observes whom, so the chest listens to its lid from the start.
    chest->observeParts();
    level.rule("chest", OPEN, {"$vset cellar.chest=open"});
}

// The altar's one part is the ghost of the bell it wants.
void addAltar(LevelBuilder& level, Scene& cellar)
{
    auto* altar = new PutObject();
    altar->setName("altar");
    altar->setType(OT_PUT_TARGET);
    altar->setFlags(ANSWERING);
    DynamicObject& ghost = placed(*new DynamicObject("bell"), "moth.png", 780, 380);
    ghost.setOwnOpacity(0.0f);
    altar->addObject(&ghost, false);
    altar->serializeCollection_ = {false};
    level.add(cellar, altar);
    level.rule("altar", ObjectEvent::Done, {"$vset cellar.altar=done"});
}

} // namespace

void addCellarSign(LevelBuilder& level, Scene& moor)
{
    level.clickable(moor, "cellar_sign", "signpost.png", 80, 300);
    level.rule("cellar_sign", ObjectEvent::LDownOpened, {"$game_load cellar"});
}

bool writeCellarLevel(const std::string& path)
{
    LevelBuilder level;
    Scene& cellar = level.scene("cellar", "moor_bg.png", true);
    level.variable("cellar.chest", "shut");
    level.variable("cellar.altar", "bare");
    addDoor(level, cellar);
    addChest(level, cellar);
    addAltar(level, cellar);
    addItem(level, cellar, "cellar_key", 150, 600);
    addItem(level, cellar, "bell", 650, 600);
    addInventoryPanel(level);
    addMenuButton(level, cellar);
    addCellarStory(level, cellar);
    givePointerLooks();
    return level.write(path);
}

} // namespace vantor::tools
