#include "builder/SamplePanel.h"

#include <stdexcept>
#include <string>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/SamplePointer.h"
#include "scene/base/Configuration.h"
#include "scene/gui/InventoryPosition.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/AnimationObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::tools {

namespace {

using paint::rgb;

constexpr Rgba CLEAR{0, 0, 0, 0};
constexpr Rgba GOLD = rgb(0xC89A48);
constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

constexpr int TRAY_W = PANEL_RIGHT - PANEL_LEFT;
// The edge is what the slid-out panel leaves in the screen; the body lies below it.
constexpr int EDGE_H = 768 - (PANEL_TOP + PANEL_SLIDE);
constexpr int BODY_H = PANEL_SLIDE;
// The body is cut in two where the task list ends and the row of slots begins.
constexpr int ROW_LEFT = PANEL_BACK.x - 20;
// Opaque, and dark: the engine writes the tasks in pure red, which reads well only on a
// dark ground that no room shows through.
constexpr Rgba RIM = rgb(0x6A5230);
constexpr Rgba INSIDE = rgb(0x100C14);
constexpr int ARROW_W = 28;
constexpr int ARROW_H = 56;

// The task lines: 14 pixels high, 16 apart, from the tray's top-left corner (the longest
// task just fits left of the row of slots at this height).
constexpr int TASK_X = PANEL_LEFT + 12;
constexpr int TASK_Y = PANEL_TOP + 8;
constexpr int TASK_STEP = 16;
constexpr int TASK_HEIGHT = 14;
constexpr int TASK_WIDTH = 320;

// The tray's top edge: a gold rim over the dark inside, with rounded corners.
Image trayEdge()
{
    Image image(TRAY_W, EDGE_H, CLEAR);
    paint::fillRoundedRect(image, 0, 0, TRAY_W, EDGE_H + 16, 16, RIM);
    paint::fillRoundedRect(image, 3, 3, TRAY_W - 6, EDGE_H + 16, 14, INSIDE);
    paint::fillRect(image, 14, 1, TRAY_W - 28, 2, GOLD);
    return image;
}

// The tray below its edge, from its left end to the row of slots: where the tasks are listed.
Image trayTasks()
{
    Image image(ROW_LEFT - PANEL_LEFT, BODY_H, CLEAR);
    paint::fillRect(image, 0, 0, 3, BODY_H, RIM);
    paint::fillRect(image, 3, 0, image.width - 3, BODY_H, INSIDE);
    return image;
}

// The rest of the tray below its edge, with a well under every slot, so that empty slots
// show where things will go.
Image trayRow()
{
    Image image(PANEL_RIGHT - ROW_LEFT, BODY_H, CLEAR);
    paint::fillRect(image, image.width - 3, 0, 3, BODY_H, RIM);
    paint::fillRect(image, 0, 0, image.width - 3, BODY_H, INSIDE);
    const int top = PANEL_TOP + EDGE_H;
    for (const PanelSpot& slot : PANEL_SLOT_CENTRES) {
        const int x = slot.x - ROW_LEFT - PANEL_SLOT_SIZE / 2 - 2;
        const int y = slot.y - top - PANEL_SLOT_SIZE / 2 - 2;
        paint::fillRoundedRect(image, x, y, PANEL_SLOT_SIZE + 4, PANEL_SLOT_SIZE + 4, 8, rgb(0x0C0A10, 200));
        paint::strokeRoundedRect(image, x, y, PANEL_SLOT_SIZE + 4, PANEL_SLOT_SIZE + 4, 8, 1, RIM);
    }
    return image;
}

// An arrow on a small plate, pointing left (back) or right (forth).
Image arrow(bool forth)
{
    Image image(ARROW_W, ARROW_H, CLEAR);
    paint::fillRoundedRect(image, 0, 0, ARROW_W, ARROW_H, 6, rgb(0x6A5230));
    paint::fillRoundedRect(image, 2, 2, ARROW_W - 4, ARROW_H - 4, 5, rgb(0x3A2E40));
    const double tip = forth ? ARROW_W - 7.0 : 7.0;
    const double base = forth ? 8.0 : ARROW_W - 8.0;
    paint::fillTriangle(image, tip, ARROW_H / 2.0, base, ARROW_H / 2.0 - 12, base, ARROW_H / 2.0 + 12, GOLD);
    return image;
}

// A part of the panel, named for the rules and drawn and hit at its picture.
template <class Part>
Part& panelPart(const std::string& name, const std::string& picture, double x, double y)
{
    auto* part = new Part(name);
    part->useCustomArea_ = false;
    if (!part->loadTexture(picture)) {
        delete part;
        throw std::runtime_error("picture \"" + picture + "\" is not in the textures pack");
    }
    part->setPosition(x, y, 0.0);
    part->setFlags(LIVE);
    // Over the parts added before.
    SceneManager::getUI().addObject(part, true);
    part->uid_ = "uid";
    if (!ObjectManager::registerObject(part, name))
        throw std::runtime_error("two objects are named \"" + name + "\"");
    return *part;
}

} // namespace

std::vector<std::pair<std::string, Image>> drawPanelPictures()
{
    return {{"panel_edge.png", trayEdge()},
            {"panel_tasks.png", trayTasks()},
            {"panel_row.png", trayRow()},
            {"panel_back.png", arrow(false)},
            {"panel_forth.png", arrow(true)}};
}

void addInventoryPanel(LevelBuilder& level)
{
    UI& ui = SceneManager::getUI();
    if (!ui.positions_.empty())
        throw std::runtime_error("the level has its panel already");
    if (getConfigFloat("ui_offset", 0.0f) != static_cast<float>(PANEL_SLIDE))
        throw std::runtime_error("the panel is drawn for a slide of " + std::to_string(PANEL_SLIDE) + " pixels");
    const double bodyY = PANEL_TOP + EDGE_H + BODY_H / 2.0;
    // Around the slots the tray is only drawn: a way at the bottom of the screen under it
    // still takes clicks, and the pointer there lets the panel slide out.
    panelPart<DynamicObject>("panel_row", "panel_row.png", (ROW_LEFT + PANEL_RIGHT) / 2.0, bodyY)
        .clearFlags(FLAG_SENSITIVE);
    // The edge and the task list, like the slots and the arrows, are the panel's own parts:
    // the pointer on them is on the panel, which slides in and stays.
    panelPart<DynamicObject>("panel_tasks", "panel_tasks.png", (PANEL_LEFT + ROW_LEFT) / 2.0, bodyY);
    panelPart<DynamicObject>("panel_edge", "panel_edge.png", PANEL_LEFT + TRAY_W / 2.0, PANEL_TOP + EDGE_H / 2.0);
    // The newest thing takes the first slot: back shows newer things, forth older ones.
    for (auto* arrow : {&panelPart<AnimationObject>("panel_back", "panel_back.png", PANEL_BACK.x, PANEL_BACK.y),
                        &panelPart<AnimationObject>("panel_forth", "panel_forth.png", PANEL_FORTH.x, PANEL_FORTH.y)})
        arrow->setCursorAnimation(USE_LOOK);
    level.rule("panel_back", ObjectEvent::LDownOpened, {"$inventory_oneback", "$reset"});
    level.rule("panel_forth", ObjectEvent::LDownOpened, {"$inventory_oneforth", "$reset"});
    for (int i = 0; i < PANEL_SLOT_COUNT; ++i) {
        auto* slot = new InventoryPosition("slot" + std::to_string(i));
        const PanelSpot& at = PANEL_SLOT_CENTRES[i];
        slot->setPlacement(Vector5d(at.x, at.y, PANEL_SLOT_SIZE, PANEL_SLOT_SIZE, 0.0));
        ui.positions_.push_back(slot);
    }
}

void addTaskLines(int count)
{
    UI& ui = SceneManager::getUI();
    ui.lines_.clear();
    for (int i = 0; i < count; ++i)
        ui.lines_.emplace_back(TASK_X, TASK_Y + TASK_STEP * i, TASK_WIDTH, TASK_HEIGHT);
}

} // namespace vantor::tools
