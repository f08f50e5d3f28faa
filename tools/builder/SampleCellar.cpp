#include "builder/SampleCellar.h"

#include <stdexcept>
#include <utility>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/SamplePanel.h"
#include "builder/SampleLevels.h"
#include "builder/SampleSounds.h"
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
constexpr ObjectEvent OPEN = ObjectEvent::FullyOpen;

constexpr std::uint64_t ANSWERING = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

using paint::rgb;
constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba OAK = rgb(0x5A3A20);
constexpr Rgba IRON = rgb(0x34343A);

// Where the cellar's things are: the door in the back wall's arch, the chest on the left
// with the bell inside, the altar on the right, the key on the floor.
constexpr double DOOR_X = 512;
constexpr double DOOR_Y = 380;
constexpr double CHEST_X = 250;
constexpr double CHEST_Y = 395;
constexpr double BELL_X = 250;
constexpr double BELL_Y = 368; // standing in the open chest
constexpr double ALTAR_X = 780;
constexpr double ALTAR_Y = 480;
constexpr double ALTAR_BELL_Y = 380; // where the bell stands on the altar's top
constexpr double KEY_X = 150;
constexpr double KEY_Y = 600;

// --- pictures ---

// The door of old oak bound in iron, with a keyhole; open, a shallow store niche shows behind
// it: a stone back wall in shadow and a shelf of dusty jars. It leads nowhere, and shows no
// way on (no steps, no dark passage) that a player would try to take.
Image cellarDoor(bool open)
{
    Image image(150, 260, CLEAR);
    if (open) {
        paint::fillRoundedRect(image, 0, 0, 150, 260, 30, rgb(0x1A1612));
        paint::masonry(image, 10, 22, 130, 226, 44, 26, rgb(0x4A4038), rgb(0x3A322C), rgb(0x1A1612), 53);
        paint::verticalGradient(image, 10, 22, 130, 110, rgb(0x000000, 170), rgb(0x000000, 30));
        // The niche's floor, a step up from the cellar's.
        paint::fillRect(image, 12, 236, 126, 14, rgb(0x5E564E));
        paint::fillRect(image, 12, 236, 126, 3, rgb(0x7A7268));
        // The shelf, and the jars left on it.
        paint::fillRect(image, 44, 136, 100, 8, rgb(0x5A3A20));
        paint::fillRect(image, 44, 144, 100, 3, rgb(0x2A1A0E));
        paint::fillRoundedRect(image, 58, 108, 18, 28, 5, rgb(0x6A7A5A));
        paint::fillRoundedRect(image, 82, 114, 22, 22, 6, rgb(0x8A6A4A));
        paint::fillRoundedRect(image, 112, 104, 14, 32, 4, rgb(0x4A5A6A));
        paint::fillRect(image, 115, 98, 8, 8, rgb(0x3A2A1A));
        // A crock on the niche's floor.
        paint::fillRoundedRect(image, 70, 206, 30, 30, 8, rgb(0x6A5A48));
        // The door swung back against the wall, its lock side (with the key in it) towards us.
        paint::fillRect(image, 0, 0, 44, 260, OAK);
        paint::fillRect(image, 40, 0, 4, 260, rgb(0x2A1A0E));
        paint::fillRect(image, 0, 40, 44, 10, IRON);
        paint::fillRect(image, 0, 200, 44, 10, IRON);
        paint::fillRoundedRect(image, 14, 120, 28, 44, 6, IRON);
        return image;
    }
    paint::fillRoundedRect(image, 0, 0, 150, 260, 30, rgb(0x2A1A0E));
    paint::planks(image, 8, 8, 134, 252, 27, true, rgb(0x6A4426), rgb(0x4A2E18), 83);
    for (int y : {40, 200}) {
        paint::fillRect(image, 8, y, 134, 12, IRON);
        for (int x = 18; x < 140; x += 24)
            paint::fillDisc(image, x, y + 6, 2.5, rgb(0x6A6A72));
    }
    paint::fillRoundedRect(image, 14, 120, 28, 44, 6, IRON); // the lock plate, hinges to the right
    paint::fillDisc(image, 28, 134, 5, rgb(0x050404));
    paint::fillTriangle(image, 24, 136, 32, 136, 28, 152, rgb(0x050404));
    return image;
}

// The key turned in the lock: its bow standing out of the keyhole, shown once it is used.
Image keyInLock()
{
    Image image(28, 44, CLEAR);
    const Rgba brass = rgb(0xC89A3A);
    paint::fillRect(image, 12, 18, 4, 12, brass);
    paint::fillDisc(image, 14, 12, 8, brass);
    paint::fillDisc(image, 14, 12, 3, rgb(0x5A3A10));
    return image;
}

// A chest of dark wood bound with brass; open, its lid stands up and the inside is dark.
Image chest(bool open)
{
    Image image(180, 150, CLEAR);
    const Rgba brass = rgb(0xB08A3E);
    if (open) {
        paint::fillRoundedRect(image, 14, 0, 152, 58, 10, rgb(0x3A2414)); // the lid's inside
        paint::fillRect(image, 14, 50, 152, 8, brass);
        paint::fillRect(image, 6, 62, 168, 18, rgb(0x120A06));            // the dark inside
    } else {
        paint::fillRoundedRect(image, 6, 30, 168, 48, 20, OAK); // the lid
        paint::fillRect(image, 6, 60, 168, 20, OAK);
        for (int x : {40, 132})
            paint::fillRect(image, x, 32, 10, 48, brass);
    }
    paint::fillRect(image, 6, 76, 168, 70, rgb(0x6A4426));
    paint::fillRect(image, 6, 76, 168, 6, brass);
    for (int x : {40, 132})
        paint::fillRect(image, x, 76, 10, 70, brass);
    if (!open)
        paint::fillRoundedRect(image, 78, 64, 24, 26, 4, brass); // the hasp
    return image;
}

// A block of pale stone with carved steps and a hollow on top where a bell belongs.
Image altar()
{
    Image image(220, 170, CLEAR);
    paint::fillRect(image, 30, 30, 160, 130, rgb(0x8A847A));
    paint::masonry(image, 34, 34, 152, 122, 38, 30, rgb(0x9E978C), rgb(0x7A746A), rgb(0x5A554E), 89);
    paint::fillRect(image, 0, 150, 220, 20, rgb(0x6A655E));
    paint::fillRect(image, 16, 10, 188, 24, rgb(0xA8A296));
    paint::fillEllipse(image, 110, 14, 30, 8, rgb(0x4A4640)); // the bell's hollow
    paint::fillDisc(image, 110, 95, 18, rgb(0x6A655E));
    paint::fillTriangle(image, 110, 80, 98, 104, 122, 104, rgb(0xC8B070)); // a bell carved
    return image;
}

// The door's key: a big key of brass with a bow like a clover.
Image cellarKey()
{
    Image image(58, 28, CLEAR);
    const Rgba brass = rgb(0xC89A3A);
    for (const auto& [cx, cy] : {std::pair{8.0, 14.0}, std::pair{15.0, 7.0}, std::pair{15.0, 21.0}})
        paint::fillDisc(image, cx, cy, 7, brass);
    paint::fillDisc(image, 13, 14, 4, rgb(0x5A3A10));
    paint::fillRect(image, 20, 11, 34, 6, brass);
    paint::fillRect(image, 44, 17, 5, 9, brass);
    paint::fillRect(image, 51, 17, 4, 7, brass);
    paint::fillRect(image, 20, 11, 34, 2, rgb(0xF0D080));
    return image;
}

// The bell the altar wants: a silver hand bell on a turned wooden handle.
Image cellarBell()
{
    Image image(44, 58, CLEAR);
    paint::fillRoundedRect(image, 17, 0, 10, 20, 5, rgb(0x5A3A20));
    paint::fillTriangle(image, 22, 16, 4, 50, 40, 50, rgb(0xC0C6CE));
    paint::fillDisc(image, 22, 26, 11, rgb(0xC0C6CE));
    paint::fillEllipse(image, 22, 50, 19, 5, rgb(0x9AA0A8));
    paint::line(image, 14, 28, 10, 46, 3, rgb(0xF0F4F8, 180));
    paint::fillDisc(image, 22, 54, 4, rgb(0x6A6E74));
    return image;
}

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

CollectObject& addItem(LevelBuilder& level, Scene& cellar, const std::string& name, const std::string& picture,
                       double x, double y)
{
    auto* item = new CollectObject(name);
    placed(*item, picture, x, y);
    item->setParam("autoHint", "false");
    item->uid_ = "uid";
    givePanelPicture(*item, picture);
    level.add(cellar, item);
    return *item;
}

// The door, closed and open, and one keyhole for "cellar_key", on the door's lock plate.
void addDoor(LevelBuilder& level, Scene& cellar)
{
    auto* door = new DoorObject();
    door->setName("cellar_door");
    door->setType(OT_DOOR);
    door->setFlags(ANSWERING);
    door->setPosition(DOOR_X, DOOR_Y, 0.0);
    door->curFrame_ = 0;
    door->doorframes_.push_back(&placed(*new DynamicObject("cellar_door_closed"), "cellar_door_closed.png", DOOR_X,
                                        DOOR_Y));
    door->doorframes_.push_back(&placed(*new DynamicObject("cellar_door_open"), "cellar_door_open.png", DOOR_X,
                                        DOOR_Y));
    // On the lock plate: hidden until the key is in it.
    DynamicObject& hole = placed(*new DynamicObject("cellar_key"), "cellar_key_in_lock.png", DOOR_X - 47, DOOR_Y + 12);
    hole.clearFlags(FLAG_VISIBLE);
    door->keyholes_.push_back(&hole);
    level.add(cellar, door);
    addDefaultSounds(level, "door");
}

// The chest has one part, its lid, which opens at once and only once: the open chest is
// shown over it, with the bell standing inside, and the chest locks, so that the open chest
// answers the pointer no more.
void addChest(LevelBuilder& level, Scene& cellar)
{
    auto* chest = new Container();
    chest->setName("chest");
    chest->setType(9);
    chest->setFlags(ANSWERING);
    auto* lid = new ContainerObject();
    lid->setName("chest_lid");
    lid->setType(OT_CONTAINER_PART);
    placed(*lid, "chest_closed.png", CHEST_X, CHEST_Y);
    chest->addObject(lid, false);
    level.add(cellar, chest);
    // The level stores who observes whom, so the chest listens to its lid from the start.
    chest->observeParts();
    level.decoration(cellar, "chest_open", "chest_open.png", CHEST_X, CHEST_Y, false);
    level.rule("chest", OPEN, {"$vset cellar.chest=open", "$lock chest", "$invoke chest_open", "$invoke bell"});
}

// The altar stone, and over it the put target whose one part is the ghost of the bell it
// wants, standing in the hollow on its top. The whole altar takes the bell: its picture is
// the target's zone, and the pointer shows it as a thing to use while it is over it.
void addAltar(LevelBuilder& level, Scene& cellar)
{
    level.decoration(cellar, "altar_stone", "altar.png", ALTAR_X, ALTAR_Y);
    auto* altar = new PutObject();
    altar->setName("altar");
    altar->setType(OT_PUT_TARGET);
    altar->setFlags(ANSWERING);
    DynamicObject& ghost = placed(*new DynamicObject("bell"), "cellar_bell.png", ALTAR_X, ALTAR_BELL_Y);
    ghost.setOwnOpacity(0.0f);
    altar->addObject(&ghost, false);
    altar->serializeCollection_ = {false};
    // Shown only while the target is highlighted, over the stone that looks the same.
    auto* zone = new Blitable("altar_zone");
    if (!zone->loadTexture("altar.png"))
        throw std::runtime_error("picture \"altar.png\" is not in the textures pack");
    zone->setPosition(ALTAR_X, ALTAR_Y, 0.0);
    zone->clearFlags(FLAG_VISIBLE);
    altar->zone_ = zone;
    // The bell laid on it stays there to be seen.
    altar->setParam("parts", "true");
    altar->setParam("hover", "true");
    level.add(cellar, altar);
    addDefaultSounds(level, "put");
    level.rule("altar", ObjectEvent::Done, {"$vset cellar.altar=done"});
    // A put target leaves the pointer's look alone: its rules give it the look of a thing to
    // use, the bell held or not, and take it back.
    level.rule("altar", ObjectEvent::PointerEntered, {std::string("$option __system.cursor=") + USE_LOOK});
    level.rule("altar", ObjectEvent::PointerLeft, {"$option __system.cursor=none"});
    // The bell as a return to the cellar shows it on the altar.
    level.decoration(cellar, "altar_bell", "cellar_bell.png", ALTAR_X, ALTAR_BELL_Y, false);
}

// A cellar entered again (the moor's sign loads it afresh) shows what the player did there:
// the door unlocked or open with the key in its lock, the chest open, the bell in it or
// on the altar.
void restoreWhenEnteredAgain(LevelBuilder& level)
{
    level.variable("cellar.door", "locked");
    level.rule("cellar_door", ObjectEvent::DoorUnlocked, {"$vset cellar.door=unlocked"});
    level.rule("cellar_door", ObjectEvent::FullyOpen, {"$vset cellar.door=open"});
    whenEnteredAgain(level, "cellar_door_again", "cellar.door=unlocked", {"$unlock cellar_door", "$revoke cellar_key"});
    whenEnteredAgain(level, "cellar_door_open_again", "cellar.door=open",
                     {"$unlock cellar_door", "$revoke cellar_key", "$click cellar_door"});
    whenEnteredAgain(level, "cellar_chest_again", "cellar.chest=open", {"$lock chest", "$invoke chest_open"});
    whenEnteredAgain(level, "cellar_bell_again", "cellar.chest=open|cellar.altar=bare", {"$invoke bell"});
    whenEnteredAgain(level, "cellar_altar_again", "cellar.altar=done", {"$revoke altar", "$invoke altar_bell"});
}

} // namespace

void addCellarSign(LevelBuilder& level, Scene& moor)
{
    // At the moor's left edge, pointing off it, below the task list.
    level.clickable(moor, "cellar_sign", "signpost_cellar.png", 110, 420);
    level.rule("cellar_sign", ObjectEvent::LDownOpened, {"$game_load cellar"});
}

bool writeCellarLevel(const std::string& path)
{
    LevelBuilder level;
    Scene& cellar = level.scene("cellar", "cellar_bg.png", true);
    level.variable("cellar.chest", "shut");
    level.variable("cellar.altar", "bare");
    addDoor(level, cellar);
    addChest(level, cellar);
    addAltar(level, cellar);
    addItem(level, cellar, "cellar_key", "cellar_key.png", KEY_X, KEY_Y);
    // In the chest: out of sight until its lid opens.
    addItem(level, cellar, "bell", "cellar_bell.png", BELL_X, BELL_Y).clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    addInventoryPanel(level);
    addMenuButton(level, cellar);
    addCellarStory(level, cellar);
    restoreWhenEnteredAgain(level);
    givePointerLooks();
    return writeSampleLevel(level, path);
}

std::vector<std::pair<std::string, Image>> drawCellarPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("cellar_door_closed.png", cellarDoor(false));
    pictures.emplace_back("cellar_door_open.png", cellarDoor(true));
    pictures.emplace_back("cellar_key_in_lock.png", keyInLock());
    pictures.emplace_back("chest_closed.png", chest(false));
    pictures.emplace_back("chest_open.png", chest(true));
    pictures.emplace_back("altar.png", altar());
    pictures.emplace_back("cellar_key.png", cellarKey());
    pictures.emplace_back("cellar_bell.png", cellarBell());
    return pictures;
}

} // namespace vantor::tools
