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
// carried). Frames run between all of these, each updated and drawn as the game's are. Each
// part is bounded, and so is the work of the whole play, so that an input ends in a few seconds
// at the most; the actions follow from what was read and from the frames alone (no clock, and
// every random source started the same), so that a failing input replays the same.

#include "LevelPlay.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "platform/spark/Group.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/EffectBudget.h"
#include "scene/renderer/Mock/MockRenderer.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/DialogManager.h"
#include "support/MouseEvents.h"
#include "support/SmallLevelContent.h"

namespace vantor::fuzz {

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

// The renderer of the play's frames: the renderer that draws nothing, with a device that is
// always ready (or made ready at once), so that each frame goes through the engine's whole draw
// and no pixel is set; it counts what it is handed to draw. (The software device would set them,
// at ten times the garden's time.)
class PlayRenderer final : public MockRenderer {
public:
    PlayRenderer() { setDeviceState(DEVICE_READY); }

    void recoverDevice() override { setDeviceState(DEVICE_READY); }

    void drawQuadImp(const Vertex&, const Vertex&, const Vertex&, const Vertex&, const Texture& texture) override
    {
        ++counts_.quads;
        if (notingPictures_)
            pictures_.insert(texture.path_);
    }
    void render(const SPK::Group& group) override
    {
        counts_.particles += group.getNbParticles();
        ++counts_.groups;
    }

    struct Counts {
        std::uint64_t quads = 0;
        std::uint64_t particles = 0;
        std::uint64_t groups = 0;
    };
    Counts counts_;
    bool notingPictures_ = false;
    std::set<std::string> pictures_;
};

PlayRenderer& playRenderer()
{
    static PlayRenderer renderer;
    return renderer;
}

struct Point {
    int x;
    int y;
};

// Thrown by the play's own steps, never through the engine, once the work left cannot pay for
// the next frame or action and what must follow it: the play ends there and the player leaves.
struct WorkSpent {};

// The input's account so far, and what the meter keeps between frames.
PlayAccount account;
double lastFrame = 1.0;        // the cost of the last frame played
double longestRow = 0.0;       // the layout of the longest row the running level's talks can show
std::uint64_t intactBytes = 0; // the archive of the save the player leaves by
bool leaving = false;
// The row of a talk laid out last; reset when the talk is over, so that a row shown again
// costs again.
std::optional<std::pair<std::string, std::int32_t>> rowLaidOut;

std::string intactSave()
{
    return scratchFile("intact.sav");
}

// The row of the table, or null.
const PhraseRow* findRow(const std::string& table, std::int32_t index)
{
    // Looked up in place: a table may hold megabytes, and getPhrases copies it.
    const auto& tables = DialogManager::instance().phrases_;
    const auto rows = tables.find(table);
    if (rows == tables.end() || index < 0 || static_cast<std::size_t>(index) >= rows->second.size())
        return nullptr;
    return &rows->second[static_cast<std::size_t>(index)];
}

std::size_t characters(const PhraseRow* row)
{
    std::size_t text = 0;
    if (row != nullptr)
        for (const std::string& field : *row)
            text += field.size();
    return text;
}

double layoutCost(std::size_t text)
{
    return static_cast<double>(text) / LAID_OUT_CHARACTERS_IN_A_UNIT;
}

// A read over the running level: its archive's bytes, and the level it clears, by the effects
// running in it (deleting one costs as much as many frames of it).
double readCost(std::uint64_t bytes)
{
    return READ + static_cast<double>(bytes) / BYTES_READ_IN_A_UNIT
           + static_cast<double>(std::max<std::int64_t>(EffectBudget::running(), 0)) / EFFECTS_CLEARED_IN_A_UNIT;
}

// The row a talk shows now, or null.
const PhraseRow* rowShown()
{
    const DialogManager& dialogs = DialogManager::instance();
    return dialogs.activeDialog_.empty() ? nullptr : findRow(dialogs.activePhrases_, dialogs.index_);
}

double longestRowCost()
{
    std::size_t longest = 0;
    for (const auto& [name, rows] : DialogManager::instance().phrases_)
        for (const PhraseRow& row : rows)
            longest = std::max(longest, characters(&row));
    return layoutCost(longest);
}

// What a frame costs at least from what is known before it: the effects running and the row
// shown.
double knownFrameCost()
{
    return 1.0 + static_cast<double>(EffectBudget::running()) / EFFECTS_IN_A_UNIT
           + static_cast<double>(characters(rowShown())) / SHOWN_CHARACTERS_IN_A_UNIT;
}

// What the next frame is expected to cost: as much as the last, or more.
double nextFrameCost()
{
    return std::max(lastFrame, knownFrameCost());
}

// What must be left for the play to end in order from anywhere: the longest row a talk may lay
// out in a frame, and the leaving (its read and frames).
double reserve()
{
    return longestRow + readCost(intactBytes) + FRAMES_BETWEEN * nextFrameCost();
}

// Before what costs `work`: ends the play when what is left cannot pay for it and the reserve.
void need(double work)
{
    if (MOST_PLAY_WORK - account.work < work + reserve()) {
        account.cut = true;
        throw WorkSpent{};
    }
}

// Lays out the row shown, when it is not the row laid out last.
void spendRowLaidOut()
{
    const DialogManager& dialogs = DialogManager::instance();
    if (dialogs.activeDialog_.empty()) {
        rowLaidOut.reset();
        return;
    }
    std::pair<std::string, std::int32_t> row{dialogs.activePhrases_, dialogs.index_};
    if (row == rowLaidOut)
        return;
    const std::size_t text = characters(findRow(row.first, row.second));
    rowLaidOut = std::move(row);
    account.textLaidOut += text;
    account.work += layoutCost(text);
}

// One frame as the game plays it, updated and drawn; before it, the work left must pay for it
// and the reserve, unless a button is held (see pressAndRelease) or the player leaves.
enum class Check { before, none };

void frame(bool input = true, Check check = Check::before)
{
    if (check == Check::before && !leaving)
        need(nextFrameCost());
    PlayRenderer& renderer = playRenderer();
    const PlayRenderer::Counts before = renderer.counts_;
    playFrame(input);
    const std::uint64_t quads = renderer.counts_.quads - before.quads;
    const std::uint64_t particles = renderer.counts_.particles - before.particles;
    const std::uint64_t groups = renderer.counts_.groups - before.groups;
    const auto running = static_cast<std::uint64_t>(std::max<std::int64_t>(EffectBudget::running(), 0));
    const std::size_t shown = characters(rowShown());
    spendRowLaidOut();
    const double cost =
        1.0 + static_cast<double>(quads) / QUADS_IN_A_UNIT + static_cast<double>(particles) / PARTICLES_IN_A_UNIT
        + static_cast<double>(groups) / PARTICLE_GROUPS_IN_A_UNIT + static_cast<double>(running) / EFFECTS_IN_A_UNIT
        + static_cast<double>(shown) / SHOWN_CHARACTERS_IN_A_UNIT;
    account.work += cost;
    ++account.frames;
    account.quads += quads;
    account.particles += particles;
    account.groups += groups;
    account.effects += running;
    account.textShown += shown;
    account.costliestFrame = std::max(account.costliestFrame, cost);
    lastFrame = cost;
}

void frames(int count, bool input = true)
{
    for (int i = 0; i < count; ++i)
        frame(input);
}

// Reads the file as a save or level change reads it, once the work left pays for its archive;
// whether it was read.
bool readLevel(const std::string& path, std::uint64_t archive, bool keep)
{
    if (!leaving)
        need(readCost(archive));
    account.work += readCost(archive);
    ++account.reads;
    account.bytesRead += archive;
    account.effectsCleared += static_cast<std::uint64_t>(std::max<std::int64_t>(EffectBudget::running(), 0));
    const bool read = loadLevel(path, keep, keep);
    longestRow = longestRowCost();
    rowLaidOut.reset();
    return read;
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

// Before an action: the talks of the level as they are now, and room for its first frame.
void nextAction()
{
    longestRow = longestRowCost();
    need(nextFrameCost());
}

// The pointer goes there, the button goes down in one frame and up in the next: the work left
// must pay for both before the button goes down, as the player does not leave with it held.
void pressAndRelease(Point at)
{
    nextAction();
    moveTo(at);
    frame();
    need(2 * nextFrameCost());
    button(at, true);
    frame(true, Check::none);
    button(at, false);
    frame(true, Check::none);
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
    nextAction();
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

// Starts the table, unless a level its talk loaded took it away; whether it started. Its first
// row is laid out at once, paid for by the reserve.
bool startTalk(const std::string& table)
{
    DialogManager& dialogs = DialogManager::instance();
    if (findRow(table, 0) == nullptr)
        return false;
    nextAction();
    dialogs.startPhrases(table);
    spendRowLaidOut();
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

// The level just read starts, as a load starts it, and plays its first frames without input.
void startTheLevel()
{
    // The first level and the main menu have no origin: the program starts them by name.
    if (!SceneManager::getOriginSceneName().empty())
        startLevel();
    frames(PLAY_FRAMES, false);
}

// The player leaves as a level change does: an intact save read over the level, keeping the
// journal and the things carried, with frames after it. Paid for by the reserve.
void leave()
{
    leaving = true;
    if (readLevel(intactSave(), intactBytes, true))
        frames(FRAMES_BETWEEN);
}

// The player's two visits to what was read. The first reads it as a save read on its own (no
// journal nor things carried kept), then every talk is started and left at once. The second
// reads it over the first as a continued game and a level change read (the journal and the
// things carried kept: here the first visit's, of the same names), then the player presses on
// everything in reach, lays the things carried and talks every talk through. Once the work
// left cannot pay for what comes next, the visit ends there. Then the player leaves.
void playTwice(const std::string& input, std::uint64_t archive)
{
    bool read = false;
    try {
        read = readLevel(input, archive, false);
        if (!read)
            return;
        startTheLevel();
        startEveryTalk();
        if (readLevel(input, archive, true)) {
            startTheLevel();
            const std::vector<Point> pressed = pressEverywhere();
            layTheThingsCarried(pressed);
            talkThroughEveryTable();
            frames(FRAMES_BETWEEN);
        }
    } catch (const WorkSpent&) {
        // The rest is left undone.
    }
    if (read)
        leave();
}

// The bytes of the archive in the snapshot file: what its read goes through. A file the reader
// refuses before reading it costs its compressed bytes, which the refusal inflates at most.
std::uint64_t archiveBytes(const std::string& file)
{
    try {
        return inflateSnapshot(file, "the input").size();
    } catch (const SnapshotError&) {
        return file.size();
    }
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

void preparePlay()
{
    useScratchUserFolder();
    if (MockRenderer::hasInstance()) {
        std::clog << "fuzz: the renderer was made before the play's own" << std::endl;
        std::_Exit(1);
    }
    playRenderer();
    useSampleGame();
    useEventQueue();
    // The save read over what was played: the small level, as compiled by the engine.
    clearLevel();
    test::buildSmallLevel();
    if (!compileLevel(intactSave()))
        std::abort();
    clearLevel();
    ObjectManager::ruleset_.clear();
    intactBytes = archiveBytes(fileBytes(intactSave()));
}

PlayAccount playInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = scratchFile("input.sav");
    const std::string file = asSnapshotFile(data, size);
    writeFile(path, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    const std::uint64_t archive = archiveBytes(file);

    startInput();
    account = PlayAccount{};
    lastFrame = 1.0;
    longestRow = 0.0;
    leaving = false;
    rowLaidOut.reset();
    clearLevel();
    ObjectManager::ruleset_.clear();
    test::buildSmallLevel();
    try {
        playTwice(path, archive);
    } catch (const ProcessEnded&) {
        // A fatal ending past the read (the level's start-up work, a click, a row): the input
        // is done.
    }
    clearLevel();
    ObjectManager::ruleset_.clear();
    rowLaidOut.reset();
    endInput();
    startAgainIfEnded();
    return account;
}

void notePicturesDrawn()
{
    playRenderer().notingPictures_ = true;
    playRenderer().pictures_.clear();
}

std::set<std::string> picturesDrawn()
{
    return playRenderer().pictures_;
}

} // namespace vantor::fuzz
