#include "builder/SampleHollow.h"

#include <stdexcept>
#include <string>

#include "builder/LevelBuilder.h"
#include "builder/SamplePointer.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor::tools {

namespace {

constexpr double ZONE_SIZE = 100.0;
// The list's two lines along the bottom of the screen, where the panel would be.
const VT_Rect HOLLOW_LINES[] = {{292.0, 700.0, 200.0, 40.0}, {532.0, 700.0, 200.0, 40.0}};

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

} // namespace

void addHollow(LevelBuilder& level, Scene& garden)
{
    addWalkZone(garden, "garden_hollow", "hollow", HOLLOW_WAY);
    Scene& hollow = level.scene("hollow", "moor_bg.png");
    addWalkZone(hollow, "hollow_garden", "garden", HOLLOW_BACK);
    addMenuButton(level, hollow);

    HiddenSet set;
    set.name_ = "hollow";
    for (const HollowFind& find : HOLLOW_FINDS) {
        HiddenItem item;
        item.name_ = find.name;
        item.wname_ = std::string(find.name).substr(7); // the label without "hollow_"
        item.objects_.push_back(HiddenObject{&addFind(hollow, find), false, false});
        set.items_.push_back(item);
    }
    Hidden& hidden = SceneManager::getHidden();
    hidden.setType(scene_types::OT_HIDDEN); // its sounds are the hidden-object list's
    hidden.repo_[set.name_] = set;
    for (const VT_Rect& line : HOLLOW_LINES)
        hidden.lines_.push_back(line);

    // Every way in prepares the set (only the first init chooses anything) and opens the
    // list while something is left to find; the way out closes it. Once all is found the
    // way in closes for good.
    level.variable("garden.hollow", "unsearched");
    level.rule("garden_hollow", ObjectEvent::LDownOpened, {"$hiddeninit hollow=4", "$hiddenactivate hollow", "$reset"});
    level.rule("hollow_garden", ObjectEvent::LDownOpened, {"$hiddendeactivate", "$reset"});
    level.rule("__hidden_hollow", ObjectEvent::Done, {"$vset garden.hollow=searched", "$disconnect garden:hollow"});
}

} // namespace vantor::tools
