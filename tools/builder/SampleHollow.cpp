#include "builder/SampleHollow.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "builder/LevelBuilder.h"
#include "builder/SampleLevels.h"
#include "builder/SamplePointer.h"
#include "builder/SampleSounds.h"
#include "builder/SampleStory.h"
#include "builder/Painter.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/object/AnimationObject.h"
#include "scene/object/StaticObject.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr double ZONE_SIZE = 100.0;
// The brambles over the searched hollow's way in: a little larger than its dark opening.
constexpr int HOLLOW_CLOSED_W = 96;
constexpr int HOLLOW_CLOSED_H = 124;
// The list's four lines along the bottom of the screen, where the panel would be.
const VT_Rect HOLLOW_LINES[] = {
    {82.0, 700.0, 200.0, 40.0}, {302.0, 700.0, 200.0, 40.0}, {522.0, 700.0, 200.0, 40.0}, {742.0, 700.0, 200.0, 40.0}};
constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba CORD = rgb(0x6A5A40);

// A square walk zone about the spot, leading to the target; the walk is not dimmed.
WalkObject& addWalkZone(Scene& owner, const std::string& name, const std::string& target, HollowSpot at)
{
    auto* walk = new WalkObject();
    walk->setName(name);
    walk->setType(scene_types::OT_WALKOBJECT);
    walk->target_ = target;
    walk->walkType_ = WalkObject::WALK;
    walk->useDimm_ = false;
    walk->useAutosave_ = false;
    walk->setPlacement(Vector5d(at.x, at.y, ZONE_SIZE, ZONE_SIZE, 0.0));
    walk->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    walk->uid_ = "uid";
    owner.walkObjects_.push_back(walk);
    ObjectManager::registerObject(walk, name);
    return *walk;
}

// A thing to find: shown as scenery (seen, not taken) until the list's init chooses it.
CollectObject& addFind(Scene& owner, const HollowFind& find)
{
    auto* item = new CollectObject(find.name);
    owner.addObject(item, true);
    item->useCustomArea_ = false;
    if (!item->loadTexture(find.picture))
        throw std::runtime_error(std::string("picture \"") + find.picture + "\" is not in the textures pack");
    item->setPosition(find.at.x, find.at.y, 0.0);
    item->setFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    item->setParam("autoHint", "false");
    item->uid_ = "uid";
    ObjectManager::registerObject(item, find.name);
    return *item;
}

std::string findPicture(const std::string& find)
{
    for (const HollowFind& thing : HOLLOW_FINDS)
        if (find == thing.name)
            return thing.picture;
    throw std::logic_error("no thing " + find + " lies in the hollow");
}

// A firefly: a speck that takes no clicks, with a sparkle kept running on it.
void addFireflies(LevelBuilder& level, Scene& hollow)
{
    int n = 0;
    for (const HollowSpot& at : HOLLOW_FIREFLIES) {
        StaticObject& firefly = level.decoration(hollow, "hollow_firefly" + std::to_string(n++), "spark.png", at.x, at.y);
        firefly.addEffect("sparkle", Vector3d(at.x, at.y, 0.0), 0.0f, 0.0f, -1, 1, false);
    }
}

// ------------------------------------------------------------------------ pictures

// A dark hollow under old trees: roots, moss and a floor of leaves, with a band of
// shadow along the bottom for the list. The things to find have their places in it: a low
// branch, cords hanging from the canopy, a stump, a puddle, a knot in the right trunk; a gap
// of moonlight in the left trunk is the way back to the garden.
Image hollowBackground()
{
    Image image(1024, 768, rgb(0x10180F));
    paint::verticalGradient(image, 0, 0, 1024, 420, rgb(0x0C1420), rgb(0x22301E));
    paint::radialGlow(image, 520, 260, 420, rgb(0x6A8A5A, 60));
    // Trunks at both sides and an arch of branches.
    paint::fillRect(image, 0, 0, 90, 690, rgb(0x2A1E14));
    paint::fillRect(image, 950, 0, 74, 690, rgb(0x2A1E14));
    paint::fillEllipse(image, 512, -40, 620, 150, rgb(0x1C2A18));
    paint::fillBelow(image, [](int x) { return 430.0 + 28.0 * std::sin(x * 0.009) + 12.0 * std::sin(x * 0.031 + 1.0); },
                     rgb(0x2E3A22));
    paint::verticalGradient(image, 0, 500, 1024, 190, rgb(0x34301E), rgb(0x1E1A10));
    // The way back: moonlight through a gap in the left trunk, the garden's grass beyond.
    paint::radialGlow(image, HOLLOW_BACK.x + 20, HOLLOW_BACK.y, 110, rgb(0xB8C8F0, 70));
    paint::fillEllipse(image, HOLLOW_BACK.x, HOLLOW_BACK.y, 34, 56, rgb(0x2A3C5A));
    paint::fillEllipse(image, HOLLOW_BACK.x, HOLLOW_BACK.y + 30, 30, 22, rgb(0x2E5A34));
    paint::fillDisc(image, HOLLOW_BACK.x + 10, HOLLOW_BACK.y - 28, 8, rgb(0xF3F0DC));
    // The low branch, the stump, the puddle and the knot. (What hangs from the canopy brings
    // its own cord: found, it takes the cord along.)
    paint::line(image, 80, 350, 310, 334, 10, rgb(0x3A2A1A));
    paint::line(image, 200, 342, 250, 310, 5, rgb(0x3A2A1A));
    paint::fillRoundedRect(image, 606, 450, 68, 44, 8, rgb(0x4A3522));
    paint::fillEllipse(image, 640, 452, 34, 8, rgb(0x8A6A44));
    paint::fillEllipse(image, 400, 646, 70, 14, rgb(0x2A3A4A, 200));
    paint::fillEllipse(image, 972, 232, 16, 22, rgb(0x140E08));
    // Roots crossing the floor.
    const double roots[][4] = {{90, 480, 330, 560}, {950, 470, 700, 540}, {90, 620, 260, 680}, {950, 640, 820, 680}};
    for (const auto& r : roots)
        paint::line(image, r[0], r[1], r[2], r[3], 9.0, rgb(0x4A3522));
    paint::speckle(image, 0, 460, 1024, 230, 700, 41, rgb(0x7A5A2A, 150));
    paint::speckle(image, 0, 440, 1024, 250, 300, 43, rgb(0x5A7A3A, 160));
    paint::fillRect(image, 0, 690, 1024, 78, rgb(0x0A0C08, 220));
    return image;
}

// Makes the disc clear again (painting only blends over what is there).
void clearDisc(Image& image, int cx, int cy, int radius)
{
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
                (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                image.at(x, y) = CLEAR;
}

Image key()
{
    Image image(64, 28, CLEAR);
    paint::fillDisc(image, 12, 14, 11, rgb(0x6E6A66));
    clearDisc(image, 12, 14, 5);
    paint::fillRect(image, 22, 11, 38, 6, rgb(0x6E6A66));
    paint::fillRect(image, 48, 17, 5, 8, rgb(0x6E6A66));
    paint::fillRect(image, 56, 17, 4, 6, rgb(0x6E6A66));
    return image;
}

Image feather()
{
    Image image(24, 60, CLEAR);
    paint::fillEllipse(image, 12, 26, 9, 24, rgb(0xE8E2D0));
    paint::line(image, 12, 4, 12, 58, 2.0, rgb(0x8A7A5A));
    return image;
}

Image coin()
{
    Image image(34, 34, CLEAR);
    paint::fillDisc(image, 17, 17, 16, rgb(0xC8A040));
    paint::fillDisc(image, 17, 17, 11, rgb(0xE0BC58));
    return image;
}

Image shell()
{
    Image image(44, 38, CLEAR);
    paint::fillEllipse(image, 22, 20, 20, 16, rgb(0xE8B8A0));
    for (int i = 0; i < 5; ++i)
        paint::line(image, 22, 36, 6 + i * 8, 6, 1.5, rgb(0xB07860));
    return image;
}

Image mushroom()
{
    Image image(48, 52, CLEAR);
    paint::fillRect(image, 18, 24, 12, 26, rgb(0xEDE4CC));
    paint::fillEllipse(image, 24, 22, 23, 16, rgb(0xB0302A));
    paint::fillDisc(image, 14, 16, 4, rgb(0xF4E9C8));
    paint::fillDisc(image, 30, 12, 3, rgb(0xF4E9C8));
    return image;
}

// The cord a thing hangs by from the canopy, down the middle of its picture to `length`.
void hangingCord(Image& image, int length)
{
    paint::line(image, image.width / 2.0, 0, image.width / 2.0, length, 2, CORD);
}

// A bell on its short cord.
Image bell()
{
    constexpr int C = 12; // the cord above the bell
    Image image(44, 48 + C, CLEAR);
    hangingCord(image, C + 6);
    paint::fillTriangle(image, 22, C + 4, 4, C + 40, 40, C + 40, rgb(0xB8862A));
    paint::fillDisc(image, 22, C + 14, 11, rgb(0xB8862A));
    paint::fillDisc(image, 22, C + 42, 5, rgb(0x6A4A18));
    return image;
}

// A ring with its stone on top; the stone is where the picture's middle is.
Image ring()
{
    Image image(36, 48, CLEAR);
    paint::fillDisc(image, 18, 32, 14, rgb(0xE8C860));
    clearDisc(image, 18, 32, 9);
    paint::fillDisc(image, 18, 20, 8, rgb(0x60C8E8));
    return image;
}

Image candle()
{
    Image image(28, 64, CLEAR);
    paint::radialGlow(image, 14, 12, 14, rgb(0xFFD070, 160));
    paint::fillEllipse(image, 14, 12, 4, 8, rgb(0xFFE8A0));
    paint::fillRect(image, 7, 22, 14, 40, rgb(0xEEE6D2));
    return image;
}

Image leaf()
{
    Image image(52, 32, CLEAR);
    paint::fillEllipse(image, 26, 16, 24, 12, rgb(0xC86A20));
    paint::line(image, 3, 16, 49, 16, 1.5, rgb(0x7A3A10));
    return image;
}

// A small brown moth with its wings spread.
Image moth()
{
    Image image(36, 26, CLEAR);
    for (const double side : {-1.0, 1.0}) {
        paint::fillEllipse(image, 18 + side * 9, 10, 9, 8, rgb(0x8A7458));
        paint::fillEllipse(image, 18 + side * 8, 19, 6, 5, rgb(0x6E5C44));
        paint::fillDisc(image, 18 + side * 10, 10, 2, rgb(0x3A2E20));
    }
    paint::fillEllipse(image, 18, 14, 2.5, 10, rgb(0x3A2E20));
    return image;
}

// An old iron lantern on its hook at the end of a long cord, its glass dim.
Image lantern()
{
    constexpr int C = 176; // the cord above the hook
    Image image(30, 50 + C, CLEAR);
    hangingCord(image, C + 2);
    paint::strokeRoundedRect(image, 10, C, 10, 10, 5, 2, rgb(0x4A4440));
    paint::fillTriangle(image, 3, C + 16, 27, C + 16, 15, C + 7, rgb(0x3A3430));
    paint::fillRect(image, 5, C + 16, 20, 26, rgb(0x3A3430));
    paint::fillRect(image, 8, C + 19, 14, 20, rgb(0xC89A4A, 200));
    paint::fillRect(image, 14, C + 19, 2, 20, rgb(0x3A3430));
    paint::fillRect(image, 3, C + 42, 24, 6, rgb(0x3A3430));
    return image;
}

// A will-o'-the-wisp: a faint blue light.
Image hollowWisp()
{
    Image image(48, 48, CLEAR);
    paint::radialGlow(image, 24, 24, 24, rgb(0x8CB8FF, 140));
    paint::fillDisc(image, 24, 24, 5, rgb(0xDCEBFF));
    return image;
}

// A weathered little arrow of grey wood on a stick, its words long gone.
Image oldSign()
{
    Image image(48, 60, CLEAR);
    paint::fillRect(image, 21, 18, 6, 42, rgb(0x5A5046));
    paint::fillRect(image, 2, 8, 34, 16, rgb(0x8A8276));
    paint::fillTriangle(image, 36, 4, 36, 28, 47, 16, rgb(0x8A8276));
    paint::line(image, 6, 13, 30, 13, 1, rgb(0x6A6258));
    paint::line(image, 6, 19, 24, 19, 1, rgb(0x6A6258));
    return image;
}

// The way in once the hollow is searched: brambles and fallen branches grown over the dark
// opening between the trees, so that it no longer reads as a way.
Image closedHollow()
{
    Image image(HOLLOW_CLOSED_W, HOLLOW_CLOSED_H, CLEAR);
    const double cx = HOLLOW_CLOSED_W / 2.0;
    const double cy = HOLLOW_CLOSED_H / 2.0;
    paint::fillEllipse(image, cx, cy, cx - 4, cy - 4, rgb(0x1E2C16));
    paint::speckle(image, 8, 6, HOLLOW_CLOSED_W - 16, HOLLOW_CLOSED_H - 12, 260, 53, rgb(0x3E5A2A, 210));
    const double branches[][4] = {{10, 34, 86, 54}, {8, 80, 88, 62}, {16, 106, 80, 94}, {22, 14, 74, 40}};
    for (const auto& b : branches)
        paint::line(image, b[0], b[1], b[2], b[3], 6.0, rgb(0x4A3522));
    paint::speckle(image, 10, 10, HOLLOW_CLOSED_W - 20, HOLLOW_CLOSED_H - 20, 40, 59, rgb(0x8A2A3A, 220));
    return image;
}

Image glowstone()
{
    Image image(64, 56, CLEAR);
    paint::radialGlow(image, 32, 28, 30, rgb(0x9CF2A8, 140));
    paint::fillEllipse(image, 32, 34, 22, 16, rgb(0x5A6A5E));
    paint::fillEllipse(image, 28, 30, 8, 5, rgb(0xB8F8C0));
    return image;
}

} // namespace

void addHollow(LevelBuilder& level, Scene& garden)
{
    addWalkZone(garden, "garden_hollow", "hollow", HOLLOW_WAY);
    level.decoration(garden, "garden_hollow_closed", "hollow_closed.png", HOLLOW_WAY.x, HOLLOW_WAY.y + 4, false);
    Scene& hollow = level.scene("hollow", "hollow_bg.png");
    addWalkZone(hollow, "hollow_garden", "garden", HOLLOW_BACK);
    addMenuButton(level, hollow);
    addFireflies(level, hollow);

    HiddenSet set;
    set.name_ = "hollow";
    std::map<std::string, CollectObject*> finds;
    for (const HollowFind& find : HOLLOW_FINDS)
        finds[find.name] = &addFind(hollow, find);
    for (const HollowEntry& entry : HOLLOW_ENTRIES) {
        // The things that go into the panel show their own pictures there.
        if (entry.inventory)
            for (const char* find : entry.finds)
                if (finds.at(find)->getInventoryImage() == nullptr)
                    givePanelPicture(*finds.at(find), findPicture(find));
        HiddenItem item;
        item.name_ = entry.name;
        item.wname_ = entry.label;
        item.inventory_ = entry.inventory;
        for (const char* find : entry.finds)
            item.objects_.push_back(HiddenObject{finds.at(find), false, false});
        set.items_.push_back(item);
    }
    Hidden& hidden = SceneManager::getHidden();
    hidden.setType(scene_types::OT_HIDDEN); // its sounds are the hidden-object list's
    addDefaultSounds(level, "hidden");
    hidden.repo_[set.name_] = set;
    for (const VT_Rect& line : HOLLOW_LINES)
        hidden.lines_.push_back(line);

    // The glowing stone: a click makes one thing of the set blink (a found one too, now
    // and then: the hint picks among every thing in play).
    level.clickable(hollow, "hollow_glowstone", "hollow_glowstone.png", HOLLOW_HINT.x, HOLLOW_HINT.y);
    level.rule("hollow_glowstone", ObjectEvent::LDownOpened, {"$hiddenhint 1"});

    // Every way in prepares the set (only the first init chooses anything, and it chooses
    // every line) and opens the list while something is left to find; the way out closes
    // it. Once all is found the way in closes for good.
    const std::string init = "$hiddeninit hollow=" + std::to_string(HOLLOW_ENTRIES.size());
    level.variable("garden.hollow", "unsearched");
    level.rule("garden_hollow", ObjectEvent::LDownOpened, {init, "$hiddenactivate hollow", "$reset"});
    level.rule("hollow_garden", ObjectEvent::LDownOpened, {"$hiddendeactivate", "$reset"});
    // The finished list turns its things back into scenery: what was found and did not go
    // into the panel is put away for good. The way in is overgrown.
    std::vector<std::string> searched = {"$disconnect garden:hollow", "$invoke garden_hollow_closed"};
    for (const HollowEntry& entry : HOLLOW_ENTRIES)
        if (!entry.inventory)
            for (const char* find : entry.finds)
                searched.push_back(std::string("$revoke ") + find);
    Rule done("__hidden_hollow", ObjectEvent::Done, 0, "");
    done.addAction(Action("$vset garden.hollow=searched", "__hidden_hollow"));
    // Nothing is left for a hint to show: its button and indicator go for good.
    done.addAction(Action("$hint off", "__hidden_hollow"));
    done.addAction(Action(std::string("$vset ") + HINT_READY + "=no", "__hidden_hollow"));
    for (const std::string& line : searched)
        done.addAction(Action(line, "__hidden_hollow"));
    ObjectManager::addRule(std::move(done));
    // The garden loaded again (the way back from the moor) keeps a searched hollow closed.
    whenEnteredAgain(level, "hollow_searched_again", "garden.hollow=searched", searched);
}

std::vector<std::pair<std::string, Image>> drawHollowPictures()
{
    return {{"hollow_bg.png", hollowBackground()}, {"hollow_moth.png", moth()},
            {"hollow_lantern.png", lantern()},     {"hollow_wisp.png", hollowWisp()},
            {"hollow_sign.png", oldSign()},        {"hollow_key.png", key()},
            {"hollow_feather.png", feather()},     {"hollow_coin.png", coin()},
            {"hollow_shell.png", shell()},         {"hollow_mushroom.png", mushroom()},
            {"hollow_bell.png", bell()},           {"hollow_ring.png", ring()},
            {"hollow_candle.png", candle()},       {"hollow_leaf.png", leaf()},
            {"hollow_glowstone.png", glowstone()}, {"hollow_closed.png", closedHollow()}};
}

} // namespace vantor::tools
