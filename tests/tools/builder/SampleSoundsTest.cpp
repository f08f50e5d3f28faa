#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/LevelBuilder.h"
#include "builder/SampleSounds.h"
#include "scene/core/Snapshot.h"
#include "scene/gameplay/DoorObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/Event.h"
#include "scene/puzzles/PuzzleController.h"
#include "scene/renderer/ImageManager.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "support/LogCapture.h"
#include "support/SampleGamePacks.h"
#include "vfs/PhysFS.h"

// Every sound a level of the sample names is one of the level's sounds, and every sound of
// a level plays a sample the sounds pack holds: a name the game plays and cannot find is
// an error line in the log and silence in the game.
namespace vantor {
namespace {

const char* const LEVELS[] = {"intro.dat",    "main.dat",   "start.dat",  "garden.dat", "moor.dat",
                              "workshop.dat", "cellar.dat", "boards.dat", "mill.dat"};

// The events an object kind plays its default sound for: the category's word, "_" and the
// event's name make the sound's name.
struct KindSounds {
    std::int32_t type;
    std::vector<ObjectEvent> events;
};
const std::vector<KindSounds>& kindSounds()
{
    static const std::vector<KindSounds> kinds = {
        {16,
         {ObjectEvent::Lock, ObjectEvent::Unlock, ObjectEvent::BeforeOpen, ObjectEvent::BeforeClose,
          ObjectEvent::Opened, ObjectEvent::Closed}},                                   // doors
        {19, {ObjectEvent::Pressed, ObjectEvent::BeforeClose, ObjectEvent::Unpressed}}, // key pad keys
        {20, {ObjectEvent::Done}},                                                      // put targets
        {47, {ObjectEvent::PickUp}},                                                    // hidden-object lists
    };
    return kinds;
}
constexpr std::int32_t OT_CURSOR = 11;

const std::set<std::string> SOUND_COMMANDS = {"$soundplay",  "$soundplayf", "$soundstop",
                                              "$soundstopf", "$soundvol",   "$soundreplace"};

void addNamedByRule(const Rule& rule, std::set<std::string>& names)
{
    for (const Action& action : rule.actions_) {
        if (SOUND_COMMANDS.count(std::string(Action::commandName(action.type_))) == 0)
            continue;
        const std::string name = action.value_.substr(0, action.value_.find_first_of("={"));
        if (!name.empty() && name != "*")
            names.insert(name);
    }
}

void visit(Serializable* object, const std::function<void(Serializable&)>& each)
{
    if (object == nullptr)
        return;
    each(*object);
    if (auto* composite = dynamic_cast<CompositeObject*>(object))
        for (Serializable* child : composite->getObjects())
            visit(child, each);
    if (auto* scene = dynamic_cast<Scene*>(object))
        for (WalkObject* walk : scene->walkObjects_)
            visit(walk, each);
}

// The sounds the level in the engine names: played or stopped by its rules, bound to its
// objects' events, the defaults of its objects' kinds, and the pointer's sound for a
// click that leaves its mark on a screen that shows such marks.
std::set<std::string> namedSounds()
{
    std::set<std::string> names;
    for (const Rule& rule : ObjectManager::ruleset_)
        addNamedByRule(rule, names);
    const auto each = [&names](Serializable& object) {
        for (const auto& [event, sound] : object.sounds_)
            if (!sound.empty())
                names.insert(sound);
        if (auto* puzzle = dynamic_cast<PuzzleController*>(&object))
            for (const auto& [name, rule] : puzzle->rules_)
                addNamedByRule(rule, names);
        // A hidden-object list with nothing to find plays nothing.
        const auto* list = dynamic_cast<const Hidden*>(&object);
        if (list != nullptr && list->repo_.empty())
            return;
        for (const KindSounds& kind : kindSounds())
            if (kind.type == object.getType())
                for (ObjectEvent event : kind.events)
                    if (object.getSound(event).empty())
                        names.insert(SoundManager::defaultSoundCategory(kind.type) + "_" + objectEventName(event));
        if (auto* scene = dynamic_cast<Scene*>(&object); scene != nullptr && scene->drawHits_)
            names.insert(SoundManager::defaultSoundCategory(OT_CURSOR) + "_"
                         + objectEventName(ObjectEvent::LDownDefault));
    };
    for (Serializable* screen : SceneManager::scenes_)
        visit(screen, each);
    visit(&SceneManager::getUI(), each);
    for (Serializable* fixed : SceneManager::getUI().fixed_)
        visit(fixed, each);
    visit(&SceneManager::getHidden(), each);
    return names;
}

// The named sounds the level does not hold.
std::vector<std::string> missingSounds()
{
    std::vector<std::string> missing;
    for (const std::string& name : namedSounds())
        if (SoundManager::instance().sounds_.count(name) == 0)
            missing.push_back(name);
    return missing;
}

class SampleSounds : public test::SampleGamePacks {
protected:
    test::LogCapture log_;
};

TEST_F(SampleSounds, EveryLevelHoldsEverySoundItNamesAndThePackEverySample)
{
    for (const char* file : LEVELS) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(loadLevel((folder_ / file).string(), false, false));
        EXPECT_EQ(missingSounds(), std::vector<std::string>{});
        for (const auto& [name, sound] : SoundManager::instance().sounds_)
            EXPECT_TRUE(PhysFS::exists(sound.path_ + sound.name_)) << name << ": " << sound.path_ << sound.name_;
    }
}

// The places where the game played sounds it did not have: the things found in the hollow,
// the cellar's door, the vault's key pad and the marks its clicks leave.
TEST_F(SampleSounds, TheDefaultSoundsOfTheSamplesKindsAreThere)
{
    struct Case {
        const char* file;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"start.dat", {"hidden_pick_up"}},
        {"garden.dat", {"hidden_pick_up"}},
        {"cellar.dat", {"door_unlock", "door_before_open", "door_opened", "put_done"}},
        {"moor.dat", {"lockpanelbutton_pressed", "cursor_ldown_default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(loadLevel((folder_ / c.file).string(), false, false));
        const std::set<std::string> named = namedSounds();
        for (const std::string& sound : c.sounds) {
            EXPECT_EQ(named.count(sound), 1u) << sound << " is not named";
            EXPECT_EQ(SoundManager::instance().sounds_.count(sound), 1u) << sound;
        }
    }
}

// The check itself: a level with a door, a rule that plays a sound of no name it holds,
// and a kind's sounds made for it, finds exactly what is missing.
TEST_F(SampleSounds, ALevelMissingSoundsIsFound)
{
    clearLevel();
    tools::LevelBuilder level;
    Scene& room = level.scene("room", "vault_bg.png", true);
    auto* door = new DoorObject();
    door->setName("room_door");
    door->setType(16);
    level.add(room, door);
    level.rule("room_door", ObjectEvent::LDownOpened, {"$soundplay creaks=1", "$soundstop *"});
    door->setSound(ObjectEvent::Opened, "bang");
    level.sound("bang", "click.wav", 1);
    EXPECT_EQ(missingSounds(), (std::vector<std::string>{"creaks", "door_before_close", "door_before_open",
                                                         "door_closed", "door_lock", "door_unlock"}));
    tools::addDefaultSounds(level, "door");
    EXPECT_EQ(missingSounds(), std::vector<std::string>{"creaks"});
}

} // namespace
} // namespace vantor
