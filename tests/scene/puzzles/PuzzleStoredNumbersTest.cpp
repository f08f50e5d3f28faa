// The stored numbers of the puzzles, each at the extremes of its type and either side of its
// bound, in a puzzle left mid-way: the read refuses the file naming the number, or the game
// plays it bounded.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/puzzles/LockCode.h"
#include "scene/puzzles/LockPanel.h"
#include "scene/puzzles/PrintableText.h"
#include "scene/puzzles/PuzzleBAC.h"
#include "scene/puzzles/PuzzleCircles.h"
#include "scene/puzzles/PuzzleCollector.h"
#include "scene/puzzles/PuzzleController.h"
#include "scene/puzzles/PuzzleGroup.h"
#include "scene/puzzles/PuzzleLock.h"
#include "scene/puzzles/PuzzleMozaic.h"
#include "scene/puzzles/PuzzlePhysicMaze.h"
#include "scene/puzzles/PuzzleSequence.h"
#include "scene/puzzles/PuzzleShift.h"
#include "scene/scenes/Scene.h"
#include "support/StoredNumbers.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

using test::Expect;
using test::StoredClass;
using test::storedNumber;
using test::StoredNumberTest;

// Every puzzle lies about this point, where the pointer goes.
constexpr double AT_X = 300.0;
constexpr double AT_Y = 200.0;
// The pointer goes to the top-left corner for a puzzle that has no place of its own: what is
// clicked there lies about this point.
constexpr double CORNER = 4.0;

// The terminal's font: every character it types 8 pixels wide, 10 high, at base size 10.
constexpr const char* TERMINAL_FONT = "term";
// Also the height of a caption, so a text of n characters is taken to cover 8n by 10 pixels.
constexpr int TERMINAL_SIZE = 10;

// The object, named, visible, enabled and answering the mouse.
template <class T>
T* named(T* object, const std::string& name)
{
    object->setName(name);
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return object;
}

// A picture of the test's, `size` pixels square about (x, y), visible and answering the mouse.
template <class T = DynamicObject>
T* picture(const std::string& name, double x = AT_X, double y = AT_Y, double size = 8.0)
{
    T* made = named(new T(), name);
    made->loadTexture(StoredNumberTest::PICTURE);
    made->setPlacement(Vector5d(x, y, size, size, 0.0));
    return made;
}

// The object in the room, found by its name after the read; in front of all the room holds
// so far when `atFront`.
template <class T>
T* inTheRoom(Scene& room, T* object, bool atFront = false)
{
    room.addObject(object, atFront);
    // The entry is written straight into the map, so a second object of the same name would take
    // the place of the first; the builders below give the things they put in one room different
    // names.
    ObjectManager::objects_[object->getName()] = object;
    return object;
}

void addTerminalFont()
{
    std::vector<test::TestGlyph> glyphs;
    Sint16 x = 0;
    // The set has to hold whatever the terminal draws: its upper-case words, the filler signs, the
    // digits of the lives and the underscore that is its cursor. That makes 41 characters, and at
    // 8 pixels each they take 328 of the 512 pixels of the sheet.
    for (const char c : std::string(" _.,:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        glyphs.push_back({static_cast<unsigned char>(c), x, 0, 8, 10, 0, 0, 8});
        x = static_cast<Sint16>(x + 8);
    }
    test::TestFonts::addDrawable(TERMINAL_FONT, TERMINAL_SIZE, 8.0, glyphs, 512, 16);
}

// ---------------------------------------------------------------- the code lock

// A lock whose wheel is stepping: a step under way and two more queued, its next button
// under the pointer.
Serializable* lockStepping(Scene& room)
{
    auto* lock = picture<LockCode>("lock");
    // The wheel is a plain value and is copied into the lock at the end, so it has to be complete
    // by then; the copy points at the same pictures.
    LockCodeGroup wheel;
    for (int i = 0; i < 3; ++i)
        wheel.symbolList_.push_back(picture<Blitable>("lock.symbol" + std::to_string(i), AT_X, AT_Y - 40));
    wheel.nextButton_ = picture<Blitable>("lock.next");
    wheel.prevButton_ = picture<Blitable>("lock.prev", AT_X, AT_Y + 40);
    wheel.mask_ = picture<Blitable>("lock.mask", AT_X, AT_Y - 40, 20);
    // The wheel is caught half-way along its path: from y = 140 through 160, where the symbols and
    // the mask lie, to 180.
    wheel.startPosition_ = Vector3d(AT_X, AT_Y - 60, 0);
    wheel.position_ = Vector3d(AT_X, AT_Y - 40, 0);
    wheel.endPosition_ = Vector3d(AT_X, AT_Y - 20, 0);
    wheel.moveSpeed_ = 400.0f;
    // Symbol 0 is giving way to symbol 1 and the right one is 2. All three lie within the list of
    // three, so that a refusal comes from the number under trial and not from its neighbours.
    wheel.currentIndex_ = 0;
    wheel.newIndex_ = 1;
    wheel.resultIndex_ = 2;
    wheel.isChanging_ = true;
    wheel.changeCounter_ = 2;
    lock->groupList_.push_back(wheel);
    return inTheRoom(room, lock);
}

// Looks the wheel up from the object it is handed, so the same function serves the puzzle built
// here and one read back from a file. A wrong type throws std::bad_cast, since the cast is to a
// reference. The other accessors below work the same way.
LockCodeGroup& wheelOf(Serializable* object)
{
    return dynamic_cast<LockCode&>(*object).groupList_[0];
}

// A symbol index of the three-symbol wheel: -1 (none) to 2.
test::StoredNumber symbolIndex(const std::string& name, std::int32_t LockCodeGroup::*index)
{
    // The bounds follow from the three symbols lockStepping makes: with a fourth, 3 would become a
    // valid index and the rows here would have to move with it. The lambda keeps its own copy of
    // the member pointer, as it is called long after this function has returned, and it gives back
    // a reference so that the number can be written as well as read.
    return storedNumber("LockCodeGroup::" + name, [index](Serializable * o) -> auto& { return wheelOf(o).*index; },
                        {{"none", -1, Expect::Played},
                         {"the last symbol", 2, Expect::Played},
                         {"past the symbols", 3, Expect::Refused},
                         {"below none", -2, Expect::Refused}});
}

// ---------------------------------------------------------------- the key pad

// A pad typing its code by itself, one key entered, the key popping back up.
Serializable* padTyping(Scene& room)
{
    auto* pad = picture<LockPanel>("pad");
    auto* key = named(new LockPanelButton(), "1");
    key->setType(LockPanelButton::OT_LOCKPANELBUTTON);
    key->setPlacement(Vector5d(AT_X, AT_Y, 8, 8, 0));
    key->on_ = picture("1.on");
    key->off_ = picture("1.off");
    key->digit_ = picture("1.digit", 0, 0);
    key->setPanel(pad);
    // The key is on its way up and its timer, 60, lies strictly between 0 and its delay, 150. The
    // pad's own timer further down is caught the same way, 100 within 400, so neither is at an end
    // of its run.
    key->status_ = LockPanelButton::KEY_RELEASED;
    key->delay_ = 150;
    key->timer_ = 60;
    pad->addObject(key, false);
    // The code is the same key twice and one digit has been entered, so the pad has one press left
    // to make by itself; the limit of 4 leaves room for it.
    pad->key_ = {"1", "1"};
    pad->indicator_ = SDL_Rect{200, 150, 40, 10};
    // The digit entered is the key already added to the pad, not a second object, so the pad
    // reaches it by two ways and both have to lead to one key after a read.
    pad->digits_ = {key};
    pad->locked_ = true;
    pad->limit_ = 4;
    pad->autoSolveDelay_ = 400;
    pad->autoSolveTimer_ = 100;
    return inTheRoom(room, pad);
}

// Relies on the key being the one object padTyping adds to the pad.
LockPanelButton& keyOf(Serializable* object)
{
    return dynamic_cast<LockPanelButton&>(*dynamic_cast<LockPanel&>(*object).objects_[0]);
}

// ---------------------------------------------------------------- the word grid

PuzzleBAC::wordData caption(const std::string& text, double x, double y)
{
    PuzzleBAC::wordData part;
    part.fontType_ = TERMINAL_FONT;
    part.text_ = text;
    // The width is counted from the font's 8 pixels a character: "PASSWORD" comes to 64 by 10.
    part.position_ = Vector4d(x, y, 8.0 * static_cast<double>(text.size()), TERMINAL_SIZE);
    return part;
}

// A grid of two rows in one column, a life lost, the word under the pointer half-typed out.
PuzzleBAC* terminal(Scene& room)
{
    // The font comes first because the captions, the grid and the typed text below all name it.
    addTerminalFont();
    auto* grid = named(new PuzzleBAC(), "terminal");
    grid->setPlacement(Vector5d(AT_X, AT_Y, 200, 40, 0));
    grid->selector_ = picture<Blitable>("terminal.selector");
    grid->isHint_ = true;
    grid->mainFontType_ = TERMINAL_FONT;
    grid->mainTextFontSize_ = TERMINAL_SIZE;
    grid->setParam("rows", "2");
    grid->setParam("cols", "1");
    grid->setParam("lives", "4");
    grid->setParam("reset", "true");
    // Set after the "lives" parameter, so three of the four are left whatever that parameter does
    // to the count.
    grid->currentLives_ = 3;
    grid->textRect_ = grid->getPosition();
    grid->words_ = {{"EMBER", "CINDER", "ASH"}};
    grid->trashStr_ = ".,:";
    grid->staticOutputText_ = {caption("PASSWORD", AT_X, AT_Y - 40)};
    grid->livesWord_ = caption("3", AT_X + 90, AT_Y - 40);
    // Deals the grid from the rows, columns, words, filler and text area set above, so it has to
    // follow them. The parts it makes are what cellOf reaches.
    grid->buildGrid();
    grid->printableText_ = PrintableText("EMBER", Vector2d(AT_X - 100, AT_Y + 40), 60, TERMINAL_FONT, TERMINAL_SIZE,
                                         "0x7CFF9AFF", true, "_", 300);
    grid->printableText_.show();
    // Two updates as long as the 60 given to the text type its first two letters, E and M. The
    // last letter typed then has index 1, which is why the table plays a lastAddIndex_ of 1 and
    // refuses 0 and 2: they contradict what is already on the screen.
    for (int i = 0; i < 2; ++i)
        grid->printableText_.update(60);
    // Set after the updates, which move the timers on themselves. The next letter is half due, 30
    // of 60, and the cursor is 100 into its 300.
    grid->printableText_.waitingTime_ = 30;
    grid->printableText_.blickShowedTime_ = 100;
    return inTheRoom(room, grid);
}

// The same terminal under a second name, for the rows whose numbers belong to the text being typed
// and not to the grid.
Serializable* terminalTyping(Scene& room)
{
    return terminal(room);
}

PrintableText& typedOf(Serializable* object)
{
    return dynamic_cast<PuzzleBAC&>(*object).printableText_;
}

// The grid's first part and its captions' numbers.
PuzzleBAC::wordData& cellOf(Serializable* object)
{
    // There is a first part to return just because the terminal's builder has dealt the grid.
    return dynamic_cast<PuzzleBAC&>(*object).outputText_[0];
}

// The font sizes text is drawn at, 0 (nothing) to 1000 pixels.
const std::vector<test::BoundValue> FONT_SIZES = {{"nothing", 0, Expect::Played},
                                                  {"below nothing", -1, Expect::Refused},
                                                  {"the bound", 1000, Expect::Played},
                                                  {"past the bound", 1001, Expect::Refused}};

// A place or size on the screen, a million pixels either way.
const std::vector<test::BoundValue> PLACES = {{"the bound", 1.0e6, Expect::Played},
                                              {"past the bound", 1.1e6, Expect::Refused},
                                              {"the lower bound", -1.0e6, Expect::Played},
                                              {"past the lower bound", -1.1e6, Expect::Refused}};

// ---------------------------------------------------------------- the circles

// A circle held and turned half-way home, the other still at its start.
Serializable* circlesTurning(Scene& room)
{
    auto* circles = picture<PuzzleCircles>("circles", AT_X, AT_Y, 40);
    for (const char* name : {"circles.inner", "circles.outer"}) {
        auto* circle = picture(name, AT_X, AT_Y, 40);
        // The position is read, turned and put back whole, so the circle keeps its place and size
        // and changes nothing but its angle.
        Vector5d at = circle->getPosition();
        at.rho_ = 1.0;
        circle->setPlacement(at);
        circles->circles_.emplace_back(circle, false);
    }
    // One angle for each circle, in the order they were added. The first is the circle held, as
    // dragIndex_ says, and it is also the one whose angle the table tries.
    circles->circleAngles_ = {1.0, 0.0};
    circles->fixRange_ = 0.2f;
    circles->active_ = true;
    circles->dragIndex_ = 0;
    // The circle is held 10 pixels off its centre both ways, a distance of about 14, which lies
    // within its radius of 20.
    circles->dragPosition_ = Vector2d(AT_X + 10, AT_Y - 10);
    return inTheRoom(room, circles);
}

// ---------------------------------------------------------------- the collector

// The collector mid-chain: the one target finished falling back in time, the other empty,
// and the chain at `status`, its animation between its first and its last frame.
Serializable* collectorAt(Scene& room, PuzzleCollector::Status status)
{
    auto* puzzle = named(new PuzzleCollector(), "collector");
    puzzle->setPlacement(Vector5d(AT_X, AT_Y, 8, 8, 0));
    for (int i = 0; i < 2; ++i) {
        auto* target = named(new PuzzleCollectorElement(), "collector.lamp" + std::to_string(i));
        target->drawableList_ = {picture<Blitable>("collector.lamp" + std::to_string(i) + ".lit", AT_X + 100.0 * i)};
        puzzle->elementList_.push_back(target);
    }
    // Just the first target is done, so the puzzle as a whole is still open. Its doneTime_ of 1000
    // lies well inside the resetTime_ of 20000, so it is not about to change state by itself.
    puzzle->elementList_[0]->isDone_ = true;
    puzzle->elementList_[0]->doneTime_ = 1000;
    puzzle->elementList_[0]->resetTime_ = 20000;
    puzzle->instrumentZone_ = picture<Blitable>("collector.tool", AT_X - 100);
    puzzle->sourceZone_ = picture<Blitable>("collector.source");
    puzzle->srcItem_ = picture<Blitable>("collector.item", AT_X, AT_Y - 100);
    puzzle->item_ = picture<Blitable>("collector.carried", AT_X, AT_Y - 100);
    // Three lists are filled together: a frame of the tool, the offset that goes with it and a
    // frame of the source share one index. The offsets are (0, 0), (0, 10) and (0, 20), and the
    // table tries the middle one.
    for (int i = 0; i < 3; ++i) {
        puzzle->instrumentFrames_.push_back(picture<Blitable>("collector.tool" + std::to_string(i)));
        puzzle->instrumentDifference_.emplace_back(0.0, 10.0 * i);
        puzzle->sourceZoneFrames_.push_back(picture<Blitable>("collector.wake" + std::to_string(i)));
    }
    puzzle->instrumentTPF_ = 100;
    puzzle->sourceZoneTPF_ = 100;
    puzzle->status_ = status;
    // One of the two animations is under way, the other stays at its start. Index 1 is the middle
    // of three frames and 40 lies short of the 100 set above, so index and time both have room on
    // either side. drawList_ has to agree: it holds the resting picture of one zone and, for the
    // other, the very frame its index names.
    if (status == PuzzleCollector::TOOL_CARRIED) {
        puzzle->instrumentIndex_ = 1;
        puzzle->instrumentTime_ = 40;
        puzzle->drawList_ = {puzzle->sourceZone_, puzzle->instrumentFrames_[1]};
    } else {
        puzzle->sourceZoneIndex_ = 1;
        puzzle->sourceZoneTime_ = 40;
        puzzle->drawList_ = {puzzle->instrumentZone_, puzzle->sourceZoneFrames_[1]};
    }
    puzzle->setParam("meanDelay", "25");
    puzzle->setParam("varDelay", "5");
    return inTheRoom(room, puzzle);
}

// A builder in the table takes nothing but the room, so the status is chosen here. The numbers of
// the tool's animation are tried in this state and those of the source's in the next, so each is
// tried while its animation is running.
Serializable* collectorCarryingTheTool(Scene& room)
{
    return collectorAt(room, PuzzleCollector::TOOL_CARRIED);
}

Serializable* collectorWaking(Scene& room)
{
    return collectorAt(room, PuzzleCollector::SOURCE_ANIMATING);
}

PuzzleCollectorElement& targetOf(Serializable* object)
{
    // The first target is the finished one, so its two times are in use when the table changes
    // them.
    return *dynamic_cast<PuzzleCollector&>(*object).elementList_[0];
}

// ---------------------------------------------------------------- the lever

PuzzleController::keyElement part(const std::string& name, double y, float angle)
{
    // The third value is how far below the lever's own centre the part lies: the cog at y = 220
    // gets 20, the handle at 180 gets -20, and the two keys, which lie on the centre, get 0.
    return {picture<Blitable>(name, AT_X, y), 0, static_cast<std::int32_t>(y - AT_Y), angle};
}

// A lever held down in its upper slot, its handle turning back after the last pull.
Serializable* leverHeld(Scene& room)
{
    auto* lever = picture<PuzzleController>("lever");
    lever->setType(PuzzleController::OT_PUZZLECONTROLLER);
    lever->setParam("pressTime", "300");
    lever->setParam("rotatespeed", "240");
    lever->setParam("dragY", "true");
    lever->isDraggable_ = true;
    lever->isVisibleDragable_ = true;
    lever->key_ = {part("lever.rest", AT_Y, 0.0f), part("lever.pulled", AT_Y, 0.5f)};
    lever->movable_ = {part("lever.cog", AT_Y + 20, 0.0f)};
    lever->rotable_ = {part("lever.handle", AT_Y - 20, 0.0f)};
    // The handle was made with a resting angle of 0.0 and is now placed at 0.5, so it has that
    // much left to turn back. Position and size are kept, as the whole placement is read and
    // written.
    Vector5d handle = lever->rotable_[0].object_->getPosition();
    handle.rho_ = 0.5;
    lever->rotable_[0].object_->setPlacement(handle);
    // The key drawn is key_[1], the pulled one, and keyStatus_ has to name the same key. With two
    // keys, 1 is the last valid status, which is where the bounds in the table come from.
    lever->drawableList_ = {lever->key_[1].object_, lever->rotable_[0].object_, lever};
    lever->keyStatus_ = 1;
    lever->zoneList_ = {{Vector4d(AT_X, AT_Y, 20, 40), Vector2d(AT_X, AT_Y)},
                        {Vector4d(AT_X, AT_Y - 100, 20, 40), Vector2d(AT_X, AT_Y - 100)}};
    // Zones are counted from 1 here: 2 is the second of the list, the one at y = 100, which makes
    // it the upper slot.
    lever->zoneIndex_ = 2;
    // The handle may travel from y = 150 - 70 = 80 to 150 + 70 = 220. That is exactly from the top
    // of the upper zone, which covers 80 to 120, to the bottom of the lower one, which covers 180
    // to 220.
    lever->dragZone_ = Vector4d(AT_X, AT_Y - 50, 2, 140);
    // Two zones with a pull and a push each make four rules, the pulls of both zones before the
    // pushes.
    lever->rules_ = {{"low.pull", Rule()}, {"high.pull", Rule()}, {"low.push", Rule()}, {"high.push", Rule()}};
    lever->blockedRules_ = {3};
    lever->isPressed_ = true;
    // The press has lasted 100 of the 300 asked for above, so it is neither new nor complete.
    lever->pressTime_ = 100;
    lever->dragDX_ = 2;
    lever->dragDY_ = -3;
    return inTheRoom(room, lever);
}

// The pulled key, the one keyStatus_ selects, so its offsets and angle are those in use while the
// lever is held.
PuzzleController::keyElement& keyPartOf(Serializable* object)
{
    return dynamic_cast<PuzzleController&>(*object).key_[1];
}

// ---------------------------------------------------------------- the groups

// Two groups of things to click in time, the first started with its second thing clicked and
// its first under the pointer.
Serializable* groupsStarted(Scene& room)
{
    auto* set = named(new PuzzleGroups(), "groups");
    set->setParam("timer", "2000");
    const std::vector<std::vector<std::string>> members = {{"moth1", "moth2"}, {"lantern"}};
    for (std::size_t g = 0; g < members.size(); ++g) {
        PuzzleGroup group;
        group.setName("groups.kind" + std::to_string(g));
        group.setParam("timer", g == 0 ? "1000" : "2000");
        for (const std::string& name : members[g]) {
            // The size is read before the name is added, so it is the number of things already
            // placed: moth1 goes to x = 4 and moth2 to 44. The second group starts again at 4, one
            // row of 40 pixels lower.
            const double x = CORNER + 40.0 * static_cast<double>(group.objects_.size());
            inTheRoom(room, picture(name, x, CORNER + 40.0 * static_cast<double>(g)));
            // The group keeps the name and whether it was clicked, not the picture itself, so the
            // picture has to be in the room under that name for the group to find it.
            group.objects_.emplace_back(name, false);
        }
        set->groups_.emplace_back(group, false);
    }
    // The group was copied into the set, so its progress is written to that copy; the local one is
    // gone by now. It is 300 into its own 1000, well before the set's 2000 could run out.
    PuzzleGroup& started = set->groups_[0].first;
    started.isChecked_ = true;
    started.currentTime_ = 300;
    started.objects_[1].second = true;
    return inTheRoom(room, set);
}

PuzzleGroup& groupOf(Serializable* object)
{
    return dynamic_cast<PuzzleGroups&>(*object).groups_[0].first;
}

// ---------------------------------------------------------------- the bolts

// A lock whose bolt runs through its frame, clicked once already on this run.
Serializable* boltsRunning(Scene& room)
{
    auto* bolt = inTheRoom(room, picture("bolt", CORNER, CORNER));
    auto* lock = named(new PuzzleLock(), "bolts");
    lock->setParam("maxTry", "3");
    PuzzleLockElement element;
    element.setName("bolts.catch");
    // The bolt is tied to its catch by name alone, so it is put in the room before the catch
    // refers to it.
    element.elementName_ = bolt->getName();
    // A zone of 100 by 60 about the corner reaches from -46 to 54 across and from -26 to 34 down.
    // The 8 pixel bolt lies wholly inside it, so a click in the corner finds the bolt where it has
    // to be caught.
    element.fixZone_ = Vector5d(CORNER, CORNER, 100, 60, 0);
    // One catch out of the three asked for: the lock is under way, and a single click does not
    // finish it.
    element.currentAttemptCount_ = 1;
    element.maxTry_ = 3;
    element.isActive_ = true;
    lock->elementsList_.push_back(element);
    return inTheRoom(room, lock);
}

PuzzleLockElement& catchOf(Serializable* object)
{
    return dynamic_cast<PuzzleLock&>(*object).elementsList_[0];
}

// ---------------------------------------------------------------- the mosaic

// Two tiles side by side, the first a third through a quarter turn, with frames over both.
Serializable* mosaicTurning(Scene& room)
{
    auto* mosaic = picture<PuzzleMozaic>("mosaic");
    // Width times height has to equal the number of tiles added below, here 2 * 1.
    mosaic->width_ = 2;
    mosaic->height_ = 1;
    for (int i = 0; i < 2; ++i)
        mosaic->addObject(picture<PuzzleMozaicTile>("mosaic.tile" + std::to_string(i), AT_X + 40.0 * i), false);
    // The accessor turningTile in the table takes the same index, so the two have to be changed
    // together, or the table would try the status of a tile at rest.
    auto& turning = dynamic_cast<PuzzleMozaicTile&>(*mosaic->objects_[1]);
    turning.tileStatus_ = PuzzleMozaicTile::TILE_TURNING_UP;
    // A progress between 0 and 1 goes with the turning status set just before; a tile at rest
    // would have no turn to be part of the way through.
    turning.setAnimProgress(0.3f);
    mosaic->frameStatic_ = picture<Blitable>("mosaic.static");
    mosaic->frameEmpty_ = picture<Blitable>("mosaic.empty");
    mosaic->frameRotating_ = picture<Blitable>("mosaic.rotating");
    // The three offsets differ, 1, 2 and 3, so the frames do not lie exactly over one another.
    mosaic->frameStaticOffset_ = Vector2d(1, 1);
    mosaic->frameEmptyOffset_ = Vector2d(2, 2);
    mosaic->frameRotatingOffset_ = Vector2d(3, 3);
    // The texture's record is filled in by hand and takes the path with its folder, while
    // loadTexture in `picture` is given the bare name.
    mosaic->tex_.path_ = "/textures/" + std::string(StoredNumberTest::PICTURE);
    mosaic->tex_.width_ = 8;
    mosaic->tex_.height_ = 8;
    mosaic->active_ = true;
    return inTheRoom(room, mosaic);
}

// ---------------------------------------------------------------- the maze

// The board held and being turned, the ball rolling.
Serializable* mazeTurning(Scene& room)
{
    auto* maze = picture<PuzzlePhysicMaze>("maze", AT_X, AT_Y, 200);
    maze->setParam("gy", "10");
    maze->actor_ = picture<Blitable>("maze.ball", AT_X, AT_Y - 20, 20);
    // The position is copied from the ball's picture, so the two start out agreeing.
    maze->actorPosition_ = maze->actor_->getPosition();
    // A bar 180 wide and 10 high across the lower part of the board, its top at y = 260 - 5 = 255.
    // The goal below is centred on 240 and 30 high, so it ends at 255 too: it stands right on the
    // bar. The ball starts above both, at 180.
    maze->fixPositions_ = {Vector5d(AT_X, AT_Y + 60, 180, 10, 0)};
    maze->fixZone_ = Vector5d(AT_X + 60, AT_Y + 40, 40, 30, 0);
    maze->active_ = true;
    maze->isDrag_ = true;
    maze->dragPosition_ = Vector2d(AT_X + 50, AT_Y - 30);
    return inTheRoom(room, maze);
}

// ---------------------------------------------------------------- the bells

// Three bells to ring in order, the first rung; the second, the one due, under the pointer.
Serializable* bellsRinging(Scene& room)
{
    auto* bells = picture<PuzzleSequence>("bells");
    for (int i = 0; i < 3; ++i) {
        PuzzleSequence::zoneElement step;
        step.name_ = "bells.bell" + std::to_string(i);
        // The bells lie at x = 260, 300 and 340, which puts the second one where the pointer goes.
        // The step holds a pointer to the bell, and the room holds the same bell.
        step.zones_ = {inTheRoom(room, picture<Blitable>(step.name_, AT_X + 40.0 * (i - 1)))};
        step.num_ = i + 1;
        step.checked_ = i == 0;
        bells->elements_.push_back(step);
    }
    // Steps are counted from 1, as num_ is, so 2 is the bell at index 1 that dueBell returns. One
    // past the last of three, 4, is a valid count too, since that is where the puzzle stands when
    // all are rung.
    bells->currentElement_ = 2;
    // In front of its bells, which it takes the clicks of.
    return inTheRoom(room, bells, true);
}

// ---------------------------------------------------------------- the frames

// Two frames of two pictures each, the first selected, the block of the last exchange
// about to run out.
Serializable* framesExchanging(Scene& room)
{
    auto* frames = picture<PuzzleShift>("frames");
    for (int g = 0; g < 2; ++g) {
        // The first frame lies at x = 240 and the second at 300, so the pointer is on the second
        // while the first is selected. A click there, once the block is over, makes an exchange.
        auto* group = picture<PuzzleShiftGroup>("frames.frame" + std::to_string(g), AT_X + 60.0 * (g - 1), AT_Y, 40);
        for (const char* view : {"night", "dawn"})
            group->addObject(picture(std::string(view) + std::to_string(g), AT_X + 60.0 * (g - 1), AT_Y, 40), false);
        // The first frame wants its picture 0 and the second its picture 1, and the next line has
        // them show 1 and 0: both are wrong, and one exchange puts both right.
        group->resultName_ = (g == 0 ? "night" : "dawn") + std::to_string(g);
        // Written straight to the member, so no cross-fade is started as setIndex might do.
        group->index_ = 1 - g;
        frames->addObject(group, false);
    }
    frames->setParam("changeTime", "300");
    frames->isChangingNow_ = true;
    frames->selectedIndex_ = 0;
    // 20 of the 300 are left, so a short run of frames passes from the blocked state into the free
    // one.
    frames->blockTimer_ = 20;
    return inTheRoom(room, frames);
}

// ---------------------------------------------------------------- the table

PuzzleBAC& gridOf(Serializable* object)
{
    // Used for the numbers that share one of the lists of values above, FONT_SIZES or PLACES. The
    // accessors after it serve mainly to reach a number inside a list, such as one circle's angle
    // or one zone's corner.
    return dynamic_cast<PuzzleBAC&>(*object);
}

PuzzleCircles& circlesOf(Serializable* object)
{
    return dynamic_cast<PuzzleCircles&>(*object);
}

PuzzleCollector& collectorOf(Serializable* object)
{
    return dynamic_cast<PuzzleCollector&>(*object);
}

PuzzleController& leverOf(Serializable* object)
{
    return dynamic_cast<PuzzleController&>(*object);
}

PuzzleMozaicTile& turningTile(Serializable* object)
{
    // The tile mosaicTurning left in mid-turn, so a status tried here is put in place of a turn
    // under way.
    return dynamic_cast<PuzzleMozaicTile&>(*dynamic_cast<PuzzleMozaic&>(*object).objects_[1]);
}

PuzzleSequence::zoneElement& dueBell(Serializable* object)
{
    return dynamic_cast<PuzzleSequence&>(*object).elements_[1];
}

// The frame under the pointer, not the selected one, so the index tried is that of the group a
// click would exchange with.
PuzzleShiftGroup& secondFrame(Serializable* object)
{
    return dynamic_cast<PuzzleShiftGroup&>(*dynamic_cast<PuzzleShift&>(*object).objects_[1]);
}

// A number of what `part` reaches from the row's object, named "Owner::member" (the word its
// refusal names is the member's), with the values tried besides its extremes.
#define PART_NUMBER(Owner, part, member, ...)                                                                          \
    storedNumber(#Owner "::" #member, [](Serializable * o) -> auto& { return part(o).member; }, {__VA_ARGS__})

// The table is built on the first call and then kept, so the rows made from it all come from one
// set of builders and bounds.
const std::vector<StoredClass>& classes()
{
    // An entry is a label, the builder of a puzzle left mid-way, the numbers to try, and something
    // more to do with the object, which is empty except for the word grid. VANTOR_NUMBER names a
    // member of the class itself; PART_NUMBER goes through an accessor to reach a part. A number
    // with no values listed is tried at the extremes of its type alone. Where values are listed,
    // they depend on the builder: a change to its symbols, keys, bells or typed letters moves the
    // bound here.
    static const std::vector<StoredClass> table = {
        {"LockCode",
         lockStepping,
         {
             PART_NUMBER(LockCodeGroup, wheelOf, changeCounter_),
             symbolIndex("currentIndex_", &LockCodeGroup::currentIndex_),
             symbolIndex("newIndex_", &LockCodeGroup::newIndex_),
             symbolIndex("resultIndex_", &LockCodeGroup::resultIndex_),
             PART_NUMBER(LockCodeGroup, wheelOf, moveSpeed_),
             PART_NUMBER(LockCodeGroup, wheelOf, startPosition_.x_),
             PART_NUMBER(LockCodeGroup, wheelOf, startPosition_.y_),
             PART_NUMBER(LockCodeGroup, wheelOf, startPosition_.rho_),
             PART_NUMBER(LockCodeGroup, wheelOf, position_.x_),
             PART_NUMBER(LockCodeGroup, wheelOf, position_.y_),
             PART_NUMBER(LockCodeGroup, wheelOf, position_.rho_),
             PART_NUMBER(LockCodeGroup, wheelOf, endPosition_.x_),
             PART_NUMBER(LockCodeGroup, wheelOf, endPosition_.y_),
             PART_NUMBER(LockCodeGroup, wheelOf, endPosition_.rho_),
         },
         {}},
        {"LockPanel",
         padTyping,
         {
             VANTOR_NUMBER(LockPanel, indicator_.x),
             VANTOR_NUMBER(LockPanel, indicator_.y),
             VANTOR_NUMBER(LockPanel, indicator_.w),
             VANTOR_NUMBER(LockPanel, indicator_.h),
             VANTOR_NUMBER(LockPanel, limit_),
             VANTOR_NUMBER(LockPanel, autoSolveDelay_),
             VANTOR_NUMBER(LockPanel, autoSolveTimer_),
             PART_NUMBER(LockPanelButton, keyOf, delay_),
             PART_NUMBER(LockPanelButton, keyOf, timer_),
         },
         {}},
        {"PuzzleBAC",
         terminal,
         {
             VANTOR_NUMBER(PuzzleBAC, totalLives_),
             VANTOR_NUMBER(PuzzleBAC, currentLives_),
             VANTOR_NUMBER(PuzzleBAC, wordColor_.r_),
             VANTOR_NUMBER(PuzzleBAC, wordSelectedColor_.g_),
             VANTOR_NUMBER(PuzzleBAC, counterColor_.b_),
             VANTOR_NUMBER(PuzzleBAC, counterSelectedColor_.a_),
             PART_NUMBER(PuzzleBAC, gridOf, mainTextFontSize_, FONT_SIZES),
             VANTOR_NUMBER(PuzzleBAC, textRows_, {"the bound", PuzzleBAC::MOST_GRID_ROWS, Expect::Played},
                           {"past the bound", PuzzleBAC::MOST_GRID_ROWS + 1, Expect::Refused}),
             VANTOR_NUMBER(PuzzleBAC, textCols_, {"the bound", PuzzleBAC::MOST_GRID_COLUMNS, Expect::Played},
                           {"past the bound", PuzzleBAC::MOST_GRID_COLUMNS + 1, Expect::Refused}),
             PART_NUMBER(PuzzleBAC, gridOf, textRect_.x_, PLACES),
             PART_NUMBER(PuzzleBAC, gridOf, textRect_.y_, PLACES),
             PART_NUMBER(PuzzleBAC, gridOf, textRect_.w_, PLACES),
             PART_NUMBER(PuzzleBAC, gridOf, textRect_.h_, PLACES),
             VANTOR_NUMBER(PuzzleBAC, textRect_.rho_),
             VANTOR_NUMBER(PuzzleBAC, lh_),
             VANTOR_NUMBER(PuzzleBAC, lw_),
             VANTOR_NUMBER(PuzzleBAC, gropuIndex_),
             VANTOR_NUMBER(PuzzleBAC, trueWordIndex_),
             PART_NUMBER(PuzzleBAC::wordData, cellOf, color.r_),
             PART_NUMBER(PuzzleBAC::wordData, cellOf, position_.x_),
             PART_NUMBER(PuzzleBAC::wordData, cellOf, position_.y_),
             PART_NUMBER(PuzzleBAC::wordData, cellOf, position_.w_),
             PART_NUMBER(PuzzleBAC::wordData, cellOf, position_.h_),
             PART_NUMBER(PuzzleBAC::wordData, cellOf, groupIndex_),
             VANTOR_NUMBER(PuzzleBAC, livesWord_.position_.h_),
         },
         // The grid is dealt again from the numbers read, as the level's rules reset it.
         [](Serializable* object) { object->reset(); }},
        {"PrintableText",
         terminalTyping,
         {
             PART_NUMBER(PrintableText, typedOf, fontColor_.r_),
             PART_NUMBER(PrintableText, typedOf, fontColor_.g_),
             PART_NUMBER(PrintableText, typedOf, fontColor_.b_),
             PART_NUMBER(PrintableText, typedOf, fontColor_.a_),
             PART_NUMBER(PrintableText, typedOf, fontSize_, FONT_SIZES),
             PART_NUMBER(PrintableText, typedOf, position_.x_, PLACES),
             PART_NUMBER(PrintableText, typedOf, position_.y_, PLACES),
             PART_NUMBER(PrintableText, typedOf, lastAddIndex_, {"the last typed", 1, Expect::Played},
                         {"one before it", 0, Expect::Refused}, {"the next to type", 2, Expect::Refused}),
             PART_NUMBER(PrintableText, typedOf, printDelay_),
             PART_NUMBER(PrintableText, typedOf, waitingTime_),
             PART_NUMBER(PrintableText, typedOf, blinkTime_),
             PART_NUMBER(PrintableText, typedOf, blickShowedTime_),
         },
         {}},
        {"PuzzleCircles",
         circlesTurning,
         {
             VANTOR_NUMBER(PuzzleCircles, fixRange_),
             VANTOR_NUMBER(PuzzleCircles, dragIndex_),
             VANTOR_NUMBER(PuzzleCircles, dragPosition_.x_),
             VANTOR_NUMBER(PuzzleCircles, dragPosition_.y_),
             PART_NUMBER(PuzzleCircles, circlesOf, circleAngles_[0]),
         },
         {}},
        {"PuzzleCollector carrying the tool",
         collectorCarryingTheTool,
         {
             PART_NUMBER(PuzzleCollector, collectorOf, instrumentDifference_[1].x_),
             PART_NUMBER(PuzzleCollector, collectorOf, instrumentDifference_[1].y_),
             VANTOR_NUMBER(PuzzleCollector, instrumentTPF_),
             VANTOR_NUMBER(PuzzleCollector, instrumentIndex_),
             VANTOR_NUMBER(PuzzleCollector, instrumentTime_),
             VANTOR_NUMBER(PuzzleCollector, status_),
         },
         {}},
        {"PuzzleCollector waking the source",
         collectorWaking,
         {
             VANTOR_NUMBER(PuzzleCollector, sourceZoneTPF_),
             VANTOR_NUMBER(PuzzleCollector, sourceZoneIndex_),
             VANTOR_NUMBER(PuzzleCollector, sourceZoneTime_),
             VANTOR_NUMBER(PuzzleCollector, meanDelay_),
             VANTOR_NUMBER(PuzzleCollector, varDelay_),
             PART_NUMBER(PuzzleCollectorElement, targetOf, doneTime_),
             PART_NUMBER(PuzzleCollectorElement, targetOf, resetTime_),
         },
         {}},
        {"PuzzleController",
         leverHeld,
         {
             VANTOR_NUMBER(PuzzleController, timeForPress_),
             VANTOR_NUMBER(PuzzleController, dragDX_),
             VANTOR_NUMBER(PuzzleController, dragDY_),
             VANTOR_NUMBER(PuzzleController, rotateSpeed_),
             VANTOR_NUMBER(PuzzleController, pressTime_),
             VANTOR_NUMBER(PuzzleController, keyStatus_, {"the last key", 1, Expect::Played},
                           {"past the keys", 2, Expect::Refused}, {"below the rest", -1, Expect::Refused}),
             VANTOR_NUMBER(PuzzleController, zoneIndex_),
             PART_NUMBER(PuzzleController, leverOf, blockedRules_[0]),
             PART_NUMBER(PuzzleController, leverOf, zoneList_[1].first.x_),
             PART_NUMBER(PuzzleController, leverOf, zoneList_[1].first.w_),
             PART_NUMBER(PuzzleController, leverOf, zoneList_[1].second.y_),
             VANTOR_NUMBER(PuzzleController, dragZone_.x_),
             VANTOR_NUMBER(PuzzleController, dragZone_.y_),
             VANTOR_NUMBER(PuzzleController, dragZone_.w_),
             VANTOR_NUMBER(PuzzleController, dragZone_.h_),
             PART_NUMBER(PuzzleController::keyElement, keyPartOf, dragDX_),
             PART_NUMBER(PuzzleController::keyElement, keyPartOf, dragDY_),
             PART_NUMBER(PuzzleController::keyElement, keyPartOf, angle_),
         },
         {}},
        {"PuzzleGroups",
         groupsStarted,
         {
             VANTOR_NUMBER(PuzzleGroups, timer_),
             PART_NUMBER(PuzzleGroup, groupOf, timer_),
             PART_NUMBER(PuzzleGroup, groupOf, currentTime_),
         },
         {}},
        {"PuzzleLock",
         boltsRunning,
         {
             VANTOR_NUMBER(PuzzleLock, maxTry_),
             PART_NUMBER(PuzzleLockElement, catchOf, fixZone_.x_),
             PART_NUMBER(PuzzleLockElement, catchOf, fixZone_.y_),
             PART_NUMBER(PuzzleLockElement, catchOf, fixZone_.w_),
             PART_NUMBER(PuzzleLockElement, catchOf, fixZone_.h_),
             PART_NUMBER(PuzzleLockElement, catchOf, fixZone_.rho_),
             PART_NUMBER(PuzzleLockElement, catchOf, currentAttemptCount_),
             PART_NUMBER(PuzzleLockElement, catchOf, maxTry_),
         },
         {}},
        {"PuzzleMozaic",
         mosaicTurning,
         {
             VANTOR_NUMBER(PuzzleMozaic, width_),
             VANTOR_NUMBER(PuzzleMozaic, height_),
             VANTOR_NUMBER(PuzzleMozaic, frameStaticOffset_.x_),
             VANTOR_NUMBER(PuzzleMozaic, frameStaticOffset_.y_),
             VANTOR_NUMBER(PuzzleMozaic, frameEmptyOffset_.x_),
             VANTOR_NUMBER(PuzzleMozaic, frameEmptyOffset_.y_),
             VANTOR_NUMBER(PuzzleMozaic, frameRotatingOffset_.x_),
             VANTOR_NUMBER(PuzzleMozaic, frameRotatingOffset_.y_),
             VANTOR_NUMBER(PuzzleMozaic, tex_.width_),
             VANTOR_NUMBER(PuzzleMozaic, tex_.height_),
             VANTOR_NUMBER(PuzzleMozaic, tex_.atlasRows_),
             VANTOR_NUMBER(PuzzleMozaic, tex_.atlasCols_),
             VANTOR_NUMBER(PuzzleMozaic, tex_.txo_),
             VANTOR_NUMBER(PuzzleMozaic, tex_.tyo_),
             VANTOR_NUMBER(PuzzleMozaic, tex_.txc_),
             VANTOR_NUMBER(PuzzleMozaic, tex_.tyc_),
             VANTOR_NUMBER(PuzzleMozaic, tex_.format_),
             PART_NUMBER(PuzzleMozaicTile, turningTile, tileStatus_),
         },
         {}},
        {"PuzzlePhysicMaze",
         mazeTurning,
         {
             VANTOR_NUMBER(PuzzlePhysicMaze, dragPosition_.x_, {"the bound", 1.0e6, Expect::Played},
                           {"past the bound", 1.1e6, Expect::Refused}, {"the lower bound", -1.0e6, Expect::Played},
                           {"past the lower bound", -1.1e6, Expect::Refused}),
             VANTOR_NUMBER(PuzzlePhysicMaze, dragPosition_.y_, {"the bound", 1.0e6, Expect::Played},
                           {"past the bound", 1.1e6, Expect::Refused}, {"the lower bound", -1.0e6, Expect::Played},
                           {"past the lower bound", -1.1e6, Expect::Refused}),
         },
         {}},
        {"PuzzleSequence",
         bellsRinging,
         {
             VANTOR_NUMBER(PuzzleSequence, currentElement_, {"the first step", 1, Expect::Played},
                           {"below the first step", 0, Expect::Refused}, {"one past the last step", 4, Expect::Played},
                           {"two past the last step", 5, Expect::Refused}),
             PART_NUMBER(PuzzleSequence::zoneElement, dueBell, num_),
         },
         {}},
        {"PuzzleShift",
         framesExchanging,
         {
             VANTOR_NUMBER(PuzzleShift, selectedIndex_),
             VANTOR_NUMBER(PuzzleShift, changeTime_, {"none", 0, Expect::Played}, {"below none", -1, Expect::Refused},
                           {"the bound", PuzzleShift::MOST_CHANGE_TIME, Expect::Played},
                           {"past the bound", PuzzleShift::MOST_CHANGE_TIME + 1, Expect::Refused}),
             VANTOR_NUMBER(PuzzleShift, blockTimer_),
             PART_NUMBER(PuzzleShiftGroup, secondFrame, index_),
         },
         {}},
    };
    // PuzzleCollector stands in the table twice, once for each half of its chain, with the state
    // added to the label to tell the two apart.
    return table;
}

// Adds nothing to its base; it gives the puzzles a suite name of their own.
class PuzzleStoredNumbers : public StoredNumberTest {};

TEST_P(PuzzleStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    // One row is one number of one puzzle, so a failure points at that number and does not hide
    // the ones after it.
    playRow(GetParam());
}

// A new number or puzzle needs no test of its own: an entry in the table becomes a row here. The
// last argument makes the name of each case, and googletest wants those names to be unique within
// the suite.
INSTANTIATE_TEST_SUITE_P(Each, PuzzleStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())), test::NamedCases());

} // namespace
} // namespace vantor
