#include "builder/SampleLever.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "scene/core/EngineClasses.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/puzzles/PuzzleController.h"
#include "scene/scenes/Scene.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;
constexpr int PLATE_W = 80;
constexpr int PLATE_H = 120;
constexpr double PULL = 0.6; // radians the handle and the cog turn at a pull
constexpr int COG_OFFSET = 110; // the cog's centre right of the lever's
constexpr int SOCKET_W = PLATE_W + 24; // a socket's frame shows round the plate set in it
constexpr int SOCKET_H = PLATE_H + 24;
constexpr int TRAVEL = LEVER_LOW.y - LEVER_HIGH.y; // from one slot's centre to the other's

// The iron plate the handle is fixed on: the lever's own picture, where it is clicked.
Image plate()
{
    Image image(PLATE_W, PLATE_H, CLEAR);
    paint::fillRoundedRect(image, 0, 0, PLATE_W, PLATE_H, 12, rgb(0x2B2B30));
    paint::strokeRoundedRect(image, 0, 0, PLATE_W, PLATE_H, 12, 3, rgb(0x8A7A5A));
    paint::fillRect(image, PLATE_W / 2 - 4, 14, 8, PLATE_H - 28, rgb(0x121214)); // the slot
    return image;
}

// The handle at an angle from upright (positive: pulled to the right), pivoting at the
// plate's centre.
Image handle(double angle)
{
    Image image(PLATE_W, PLATE_H, CLEAR);
    const double cx = PLATE_W / 2.0;
    const double cy = PLATE_H / 2.0;
    const double tipX = cx + 48 * std::sin(angle);
    const double tipY = cy - 48 * std::cos(angle);
    paint::line(image, cx, cy, tipX, tipY, 7, rgb(0x9A9AA4));
    paint::fillDisc(image, tipX, tipY, 9, rgb(0xB03A2A));
    paint::fillDisc(image, cx, cy, 8, rgb(0x5A5A64));
    return image;
}

// The lever's two slots on the wall, alike, joined by the groove it slides along: the slot
// it stands in frames its plate, the empty one shows where it can go.
Image slots()
{
    Image image(SOCKET_W, TRAVEL + SOCKET_H, CLEAR);
    const int cx = SOCKET_W / 2;
    paint::fillRect(image, cx - 10, SOCKET_H / 2, 20, TRAVEL, rgb(0x8A7A5A));
    paint::fillRect(image, cx - 6, SOCKET_H / 2, 12, TRAVEL, rgb(0x121214));
    for (const int top : {0, TRAVEL}) {
        paint::fillRoundedRect(image, 0, top, SOCKET_W, SOCKET_H, 14, rgb(0x8A7A5A));
        paint::fillRoundedRect(image, 5, top + 5, SOCKET_W - 10, SOCKET_H - 10, 10, rgb(0x1A1A1E));
        paint::fillRect(image, cx - 6, top + 10, 12, SOCKET_H - 20, rgb(0x08080A));
        for (const int x : {12, SOCKET_W - 12})
            for (const int y : {top + 12, top + SOCKET_H - 12})
                paint::fillDisc(image, x, y, 4, rgb(0xC8B888));
    }
    return image;
}

Image cog()
{
    Image image(80, 80, CLEAR);
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double a = tooth * 3.14159265358979 / 4;
        paint::line(image, 40, 40, 40 + 36 * std::cos(a), 40 + 36 * std::sin(a), 10, rgb(0x7A5A2A));
    }
    paint::fillDisc(image, 40, 40, 28, rgb(0x9A7A3A));
    paint::line(image, 40, 40, 40, 16, 5, rgb(0x3A2A10)); // a spoke shows the turn
    paint::fillDisc(image, 40, 40, 7, rgb(0x3A2A10));
    return image;
}

Image light()
{
    Image image(80, 80, CLEAR);
    paint::radialGlow(image, 40, 40, 40, rgb(0xFFD27A, 220));
    paint::fillDisc(image, 40, 40, 10, rgb(0xFFF6D0));
    return image;
}

Image sack()
{
    Image image(50, 50, CLEAR);
    paint::fillEllipse(image, 25, 30, 22, 19, rgb(0xC9A66B));
    paint::fillRect(image, 19, 4, 12, 10, rgb(0x8A6A3A));
    return image;
}

// A picture of the lever, centred on (x, y), that the lever owns.
Blitable* part(const std::string& name, const std::string& file, double x, double y)
{
    auto* picture = new Blitable(name);
    if (!picture->loadTexture(file))
        throw std::runtime_error("picture \"" + file + "\" is not in the textures pack");
    picture->setPosition(x, y, 0.0);
    return picture;
}

// The rule the lever runs itself when it reaches a key position in a slot; it ends with a
// "$reset" so that the next pull runs it again.
std::pair<std::string, Rule> leverRule(const std::string& name, std::initializer_list<std::string> lines)
{
    Rule rule("mill_lever", ObjectEvent::None, 0, "");
    for (const std::string& line : lines)
        rule.addAction(Action(line, "mill_lever"));
    rule.addAction(Action("$reset", "mill_lever"));
    return {name, rule};
}

} // namespace

std::vector<std::pair<std::string, Image>> drawLeverPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    pictures.emplace_back("lever_slots.png", slots());
    pictures.emplace_back("lever_plate.png", plate());
    pictures.emplace_back("lever_rest.png", handle(0.0));
    pictures.emplace_back("lever_up.png", handle(PULL));
    pictures.emplace_back("lever_down.png", handle(-PULL));
    pictures.emplace_back("lever_cog.png", cog());
    pictures.emplace_back("lever_light.png", light());
    pictures.emplace_back("lever_sack.png", sack());
    return pictures;
}

void addLever(LevelBuilder& level, Scene& mill)
{
    level.decoration(mill, "mill_lever_slots", "lever_slots.png", LEVER_LOW.x, (LEVER_LOW.y + LEVER_HIGH.y) / 2.0);
    level.decoration(mill, "mill_light", "lever_light.png", LEVER_LIGHT.x, LEVER_LIGHT.y, false);
    level.decoration(mill, "mill_sack", "lever_sack.png", LEVER_SACK.x, LEVER_SACK.y);
    level.variable("mill.lever", "rest");

    auto* lever = new PuzzleController;
    lever->setName("mill_lever");
    lever->setFlags(LIVE);
    if (!lever->loadTexture("lever_plate.png"))
        throw std::runtime_error("picture \"lever_plate.png\" is not in the textures pack");
    lever->setPosition(LEVER_LOW.x, LEVER_LOW.y, 0.0);
    lever->setParam("pressTime", "300");
    lever->setParam("rotatespeed", "240"); // 0.012 radians a 20 ms frame: back in a second
    lever->setParam("dragY", "true");
    lever->isDraggable_ = true;
    lever->isVisibleDragable_ = true;
    // Key 0 is the rest position; 1 pulls the handle right (the cog forward), 2 left.
    lever->key_ = {{part("mill_lever_rest", "lever_rest.png", LEVER_LOW.x, LEVER_LOW.y), 0, 0, 0.0f},
                   {part("mill_lever_up", "lever_up.png", LEVER_LOW.x, LEVER_LOW.y), 0, 0, static_cast<float>(PULL)},
                   {part("mill_lever_down", "lever_down.png", LEVER_LOW.x, LEVER_LOW.y), 0, 0,
                    static_cast<float>(-PULL)}};
    lever->rotable_ = {
        {part("mill_lever_cog", "lever_cog.png", LEVER_LOW.x + COG_OFFSET, LEVER_LOW.y), COG_OFFSET, 0, 0.0f}};
    // Drawn from the last entry: the plate, the cog, then the handle on top.
    lever->drawableList_ = {lever->key_[0].object_, lever->rotable_[0].object_, lever};
    // The lower slot is zone 1, the upper zone 2; the lever starts in the lower one. Let go
    // anywhere on its way it snaps into the nearer slot: each zone reaches halfway to the
    // other, so together they hold the whole way (a lever let go where no zone holds it
    // would stay there, between the slots). Just halfway both hold it and the upper wins.
    lever->zoneList_ = {{Vector4d(LEVER_LOW.x, LEVER_LOW.y, SOCKET_W, TRAVEL), Vector2d(LEVER_LOW.x, LEVER_LOW.y)},
                        {Vector4d(LEVER_HIGH.x, LEVER_HIGH.y, SOCKET_W, TRAVEL), Vector2d(LEVER_HIGH.x, LEVER_HIGH.y)}};
    lever->zoneIndex_ = 1;
    lever->dragZone_ = Vector4d(LEVER_LOW.x, (LEVER_LOW.y + LEVER_HIGH.y) / 2.0, 2, TRAVEL);
    // Rule 2 * slot + key - 3: in the lower slot a pull up lights the lamp and a pull down
    // puts it out; in the upper slot the pull down is blocked and a pull up hoists the sack.
    lever->rules_ = {leverRule("lamp_on", {"$vset mill.lever=lamp_on", "$invoke mill_light"}),
                     leverRule("lamp_off", {"$vset mill.lever=lamp_off", "$revoke mill_light"}),
                     leverRule("hoist", {"$vset mill.lever=hoisted",
                                         "$move mill_sack{x=" + std::to_string(LEVER_SACK_HOISTED.x)
                                             + ";y=" + std::to_string(LEVER_SACK_HOISTED.y) + "}"})};
    lever->blockRule(2 * 2 + 2 - 2);
    level.add(mill, lever);
}

std::string addLeverSkip()
{
    auto* lever = dynamic_cast<PuzzleController*>(ObjectManager::findObject("mill_lever"));
    if (lever == nullptr)
        throw std::runtime_error("the lever must be built before its skip");
    const auto hoist = std::find_if(lever->rules_.begin(), lever->rules_.end(),
                                    [](const auto& entry) { return entry.first == "hoist"; });
    if (hoist == lever->rules_.end())
        throw std::runtime_error("the lever has no hoisting rule");
    // The pull's own lines, without its re-arming: the skip's rule re-arms itself.
    Rule skipped("__game", ObjectEvent::CustomRule, 0, "");
    for (const Action& action : hoist->second.actions_)
        if (Action::commandName(action.type_) != "$reset")
            skipped.addAction(action);
    skipped.addAction(Action("$reset", "__game"));
    ObjectManager::registerCustomRule(std::move(skipped), "mill_lever_skipped");
    return "$vtest _system.scene=mill{true=mill_lever_skipped}";
}

} // namespace vantor::tools
