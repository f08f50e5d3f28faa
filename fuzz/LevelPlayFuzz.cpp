// What a player does with a level or save once it is read: every input is loaded as a save
// while a small level runs, as level_reader loads it, and played as a player would play it, on
// two visits. The first reads it as a save is read on its own, starts its level and each of its
// phrase tables, each over the last and the first over what was read, and leaves each at its
// first row. The second reads it again over the first, keeping the journal and the things
// carried as a continued game and a level change do, starts its level, and in each of its rooms
// and close-ups the pointer presses and releases on every object a player can reach there
// (found by the game's own hit test, on the points the objects and a grid over the screen give),
// through SDL's event queue and the scene manager's pump as in the frame loop; the things
// carried are taken up from the panel and laid on what was pressed; each phrase table is
// clicked through to its end, then started again and left after its first row. Then the player
// leaves as a level change does (an intact save read over it, keeping journal and things
// carried). Frames run between all of these. Each part is bounded, and so is the work of the
// whole play (the frames, the effects running in them and the text the talks lay out), so that
// an input ends in a few seconds at the most; the actions follow from what was read and from
// the frames alone (no clock, and every random source started the same), so that a failing
// input replays the same.

#include <SDL/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "scene/core/Snapshot.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/EffectBudget.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/DialogManager.h"
#include "support/MouseEvents.h"
#include "support/SmallLevelContent.h"

using namespace vantor;

namespace {

// The bounds of one input's play: rooms and close-ups visited, objects pressed in each and in
// all, things carried taken up, the places each is laid on, phrase tables started and rows
// clicked through in each, with FRAMES_BETWEEN frames after each action; the work below bounds
// the whole.
constexpr std::size_t MOST_SCENES = 6;
constexpr std::size_t MOST_PRESSES_IN_A_SCENE = 16;
constexpr std::size_t MOST_PRESSES = 48;
constexpr std::size_t MOST_ITEMS = 4;
constexpr std::size_t MOST_PLACES = 3;
constexpr std::size_t MOST_TABLES = 4;
constexpr int MOST_ROWS = 8;
constexpr int FRAMES_BETWEEN = 2;
// Frames a box may take to fade out and the next row's to fade in, at 20 ms a frame: more
// than any fade the sample's settings give.
constexpr int MOST_FADE_FRAMES = 40;
// Objects of a room looked at for the points to press, and the grid over the screen.
constexpr std::size_t MOST_OBJECTS_LOOKED_AT = 256;
constexpr int GRID_COLUMNS = 8;
constexpr int GRID_ROWS = 6;

// The work one input's play may take, in units of a frame with nothing running: each frame
// costs one, and more for the effects running in it; each row a talk shows costs as much as
// laying out its text takes. Once it is spent, the play ends before the next action (or before a
// talk that the player would start or click on lays out more than is left) and the player
// leaves. Measured in the checked build, a frame of the intact garden takes about as long as
// EFFECTS_IN_A_FRAME_UNIT effects running in a frame (of the sample's heavier effect, its
// sparkle, up to 38 particles), or as laying out TEXT_IN_A_FRAME_UNIT characters of a row. The
// garden's whole play costs about 340 units (two seconds); as many effects as the game runs
// add two and a half a frame, and a phrase of a megabyte 2,100 each time it is shown.
constexpr double MOST_WORK = 1000.0;
constexpr double EFFECTS_IN_A_FRAME_UNIT = 200.0;
constexpr double TEXT_IN_A_FRAME_UNIT = 500.0;

struct Point {
    int x;
    int y;
};

// Thrown before an action once the input's work is spent, or when the action would spend more
// than is left: the play ends there, between actions, never with a button held.
struct WorkSpent {};

// What is left of the input's work, and the row of a talk counted last.
double workLeft = 0.0;
std::pair<std::string, std::int32_t> rowCounted;

void startWork()
{
    workLeft = MOST_WORK;
    rowCounted = {};
}

// The work of laying out the row of the table: its fields' text.
double rowWork(const std::string& table, std::int32_t index)
{
    // Looked up in place: a table may hold megabytes, and getPhrases copies it.
    const auto& tables = DialogManager::instance().phrases_;
    const auto rows = tables.find(table);
    if (rows == tables.end() || index < 0 || static_cast<std::size_t>(index) >= rows->second.size())
        return 0.0;
    std::size_t text = 0;
    for (const std::string& field : rows->second[static_cast<std::size_t>(index)])
        text += field.size();
    return static_cast<double>(text) / TEXT_IN_A_FRAME_UNIT;
}

// The frame's work: the frame, the effects running in it, and the row a talk shows in it when it
// is not the row counted last.
void spendFrame()
{
    workLeft -= 1.0 + static_cast<double>(EffectBudget::running()) / EFFECTS_IN_A_FRAME_UNIT;
    const DialogManager& dialogs = DialogManager::instance();
    if (dialogs.activeDialog_.empty()) {
        rowCounted = {};
        return;
    }
    const std::pair<std::string, std::int32_t> row{dialogs.activePhrases_, dialogs.index_};
    if (row == rowCounted)
        return;
    rowCounted = row;
    workLeft -= rowWork(row.first, row.second);
}

// Before an action that costs at least `work`.
void nextAction(double work = 0.0)
{
    if (workLeft - work < 0)
        throw WorkSpent{};
}

std::string intactSave()
{
    return fuzz::scratchFile("intact.sav");
}

void push(SDL_Event event)
{
    SDL_PushEvent(&event);
}

void moveTo(Point at)
{
    push(test::mouseMotion(at.x, at.y));
}

void button(Point at, bool down)
{
    push(test::mouseButton(at.x, at.y, down));
}

void frame()
{
    fuzz::playFrame(true);
    spendFrame();
}

void frames(int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}

// The pointer goes there, the button goes down in one frame and up in the next.
void pressAndRelease(Point at)
{
    nextAction();
    moveTo(at);
    frame();
    button(at, true);
    frame();
    button(at, false);
    frames(FRAMES_BETWEEN);
}

bool onTheScreen(Point at)
{
    return at.x > 0 && at.y > 0 && at.x < SceneManager::getWidth() && at.y < SceneManager::getHeight();
}

Point centreOf(const Serializable& object)
{
    const SDL_Rect rect = object.getRect();
    return Point{rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// The points worth trying in what is shown now: the centres of the objects of the rooms,
// close-ups and the panel, depth first, then a grid over the screen.
std::vector<Point> candidatePoints()
{
    std::vector<Point> points;
    // Taken from the back: the panel's last, after the screens from the top of the stack down.
    std::vector<const Serializable*> open{&SceneManager::getUI()};
    const std::vector<Serializable*> scenes = SceneManager::getScenes();
    for (auto entry = scenes.rbegin(); entry != scenes.rend(); ++entry)
        if (*entry != nullptr && (*entry)->isVisible())
            open.push_back(*entry);
    std::size_t looked = 0;
    while (!open.empty() && looked < MOST_OBJECTS_LOOKED_AT) {
        const Serializable* object = open.back();
        open.pop_back();
        ++looked;
        if (const Point at = centreOf(*object); onTheScreen(at))
            points.push_back(at);
        if (const auto* composite = dynamic_cast<const CompositeObject*>(object))
            for (const Serializable* child : composite->objects_)
                if (child != nullptr && child->isVisible())
                    open.push_back(child);
    }
    const int width = SceneManager::getWidth();
    const int height = SceneManager::getHeight();
    for (int row = 0; row < GRID_ROWS; ++row)
        for (int column = 0; column < GRID_COLUMNS; ++column)
            points.push_back(
                Point{(2 * column + 1) * width / (2 * GRID_COLUMNS), (2 * row + 1) * height / (2 * GRID_ROWS)});
    return points;
}

// The points where the game's hit test finds an enabled object, one for each object, as far
// as `most` of them.
std::vector<Point> reachablePoints(std::size_t most)
{
    std::vector<Point> reachable;
    std::set<const Serializable*> found;
    for (const Point at : candidatePoints()) {
        if (reachable.size() >= most)
            break;
        const Serializable* hit = SceneManager::getObjectAt(at.x, at.y);
        if (hit != nullptr && hit->isEnabled() && found.insert(hit).second)
            reachable.push_back(at);
    }
    return reachable;
}

// The names of the rooms and close-ups of the level, in the stack's order.
std::vector<std::string> sceneNames()
{
    std::vector<std::string> names;
    for (Serializable* entry : SceneManager::getScenes()) {
        if (names.size() >= MOST_SCENES)
            break;
        if (entry != nullptr && (entry->getType() == scene_types::OT_SCENE || entry->getType() == scene_types::OT_ZOOM))
            names.push_back(entry->getName());
    }
    return names;
}

// Presses on what can be reached in each room and close-up, shown in turn as the game shows
// them; the points pressed are kept for the things carried to be laid on.
std::vector<Point> pressEverywhere()
{
    std::vector<Point> pressed;
    for (const std::string& name : sceneNames()) {
        nextAction();
        if (SceneManager::getCurrentSceneName() != name) {
            SceneManager::showScene(name, SDL_Rect{0, 0, 0, 0});
            frames(FRAMES_BETWEEN);
        }
        const std::size_t left = MOST_PRESSES - pressed.size();
        for (const Point at : reachablePoints(std::min(left, MOST_PRESSES_IN_A_SCENE))) {
            pressAndRelease(at);
            pressed.push_back(at);
        }
        if (pressed.size() >= MOST_PRESSES)
            break;
    }
    return pressed;
}

// Each thing carried that the pointer can reach in the panel is taken up and laid on places
// pressed before; what is still held afterwards stays in the hand.
void layTheThingsCarried(const std::vector<Point>& places)
{
    // The pointer on the panel's edge slides it in.
    nextAction();
    moveTo(Point{SceneManager::getWidth() / 2, SceneManager::getHeight() - 2});
    frames(MOST_FADE_FRAMES);
    std::vector<Serializable*> items(SceneManager::getUI().inventory_.begin(), SceneManager::getUI().inventory_.end());
    std::size_t taken = 0;
    for (Serializable* item : items) {
        if (taken >= MOST_ITEMS)
            break;
        const std::vector<CollectObject*>& carried = SceneManager::getUI().inventory_;
        if (item == nullptr || std::find(carried.begin(), carried.end(), item) == carried.end())
            continue;
        const Point at = centreOf(*item);
        if (!onTheScreen(at) || SceneManager::getObjectAt(at.x, at.y) != item)
            continue;
        ++taken;
        pressAndRelease(at);
        for (std::size_t place = 0; place < places.size() && place < MOST_PLACES && Cursor::getDragged() != nullptr;
             ++place)
            pressAndRelease(places[place]);
    }
}

// Frames until the row shown has changed or the dialog is over, as far as a fade takes.
void waitForTheNextRow(int row)
{
    const DialogManager& dialogs = DialogManager::instance();
    for (int count = 0; count < MOST_FADE_FRAMES && dialogs.index_ == row && !dialogs.activeDialog_.empty(); ++count)
        frame();
}

// A click on the box shown (a box takes every click, wherever it is) once its fade-in is over.
void clickThroughARow()
{
    DialogManager& dialogs = DialogManager::instance();
    const int row = dialogs.index_;
    nextAction(rowWork(dialogs.activePhrases_, row + 1));
    frames(FRAMES_BETWEEN);
    if (const Dialog* shown = dialogs.findDialog(dialogs.activeDialog_);
        shown != nullptr && onTheScreen(centreOf(*shown)))
        pressAndRelease(centreOf(*shown));
    else
        pressAndRelease(Point{SceneManager::getWidth() / 2, SceneManager::getHeight() / 2});
    waitForTheNextRow(row);
}

// The phrase tables of the level, as far as MOST_TABLES of them.
std::vector<std::string> phraseTables()
{
    std::vector<std::string> tables;
    for (const auto& [name, rows] : DialogManager::instance().phrases_)
        if (tables.size() < MOST_TABLES && !rows.empty())
            tables.push_back(name);
    return tables;
}

// Starts the table, unless a level its talk loaded took it away; whether it started.
bool startTalk(const std::string& table)
{
    DialogManager& dialogs = DialogManager::instance();
    if (dialogs.getPhrases(table).empty())
        return false;
    nextAction(rowWork(table, 0));
    dialogs.startPhrases(table);
    frames(FRAMES_BETWEEN);
    return true;
}

// Each phrase table is started over whatever shows, the first over what was read: each talk
// left at its first row, the last until the player leaves.
void startEveryTalk()
{
    for (const std::string& table : phraseTables())
        startTalk(table);
}

// Each phrase table is started and clicked through to its end, then started again and left
// after its first row (the next table, or the player's leaving, comes over it).
void talkThroughEveryTable()
{
    DialogManager& dialogs = DialogManager::instance();
    for (const std::string& table : phraseTables()) {
        if (!startTalk(table))
            continue;
        for (int row = 0; row < MOST_ROWS && dialogs.index_ != -1; ++row)
            clickThroughARow();
        if (startTalk(table))
            clickThroughARow();
    }
}

// The level just read starts, as a load starts it: its first frames count as any others.
void startTheLevel()
{
    fuzz::playLoadedLevel();
    for (int count = 0; count < fuzz::PLAY_FRAMES; ++count)
        spendFrame();
}

// The player's two visits to what was read. The first reads it as a save read on its own (no
// journal nor things carried kept), then every talk is started and left at once. The second
// reads it over the first as a continued game and a level change read (the journal and the
// things carried kept: here the first visit's, of the same names), then the player presses on
// everything in reach, lays the things carried and talks every talk through, and leaves by a
// level change (an intact save read over it, keeping them), with frames after it. Once the work
// is spent the visit ends at the next action, and the player leaves.
void playTwice(const std::string& input)
{
    if (!loadLevel(input, false, false))
        return;
    try {
        startTheLevel();
        startEveryTalk();
        nextAction();
        if (loadLevel(input, true, true)) {
            startTheLevel();
            const std::vector<Point> pressed = pressEverywhere();
            layTheThingsCarried(pressed);
            talkThroughEveryTable();
            frames(FRAMES_BETWEEN);
        }
    } catch (const WorkSpent&) {
        // The rest is left undone: the player leaves now.
    }
    if (loadLevel(intactSave(), true, true))
        for (int count = 0; count < FRAMES_BETWEEN; ++count)
            fuzz::playFrame(true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    fuzz::useScratchUserFolder();
    fuzz::useSampleGame();
    fuzz::useEventQueue();
    // The save read over what was played: the small level, as compiled by the engine.
    clearLevel();
    test::buildSmallLevel();
    if (!compileLevel(intactSave()))
        std::abort();
    clearLevel();
    ObjectManager::ruleset_.clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::scratchFile("input.sav");
    const std::string file = fuzz::asSnapshotFile(data, size);
    fuzz::writeFile(path, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());

    fuzz::startInput();
    startWork();
    clearLevel();
    ObjectManager::ruleset_.clear();
    test::buildSmallLevel();
    try {
        playTwice(path);
    } catch (const fuzz::ProcessEnded&) {
        // A fatal ending past the read (the level's start-up work, a click, a row): the input
        // is done.
    }
    clearLevel();
    ObjectManager::ruleset_.clear();
    fuzz::startAgainIfEnded();
    return 0;
}
