// The puzzle classes as snapshots hold them: default construction, a full write and read
// through a Serializable pointer, the refusal of contradicting stored data, the doubled
// key-pad byte, the observers of groups and lock elements, and what each destructor frees.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/base/ValueRange.h"
#include "scene/core/TypeRegistration.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/puzzles/LockCode.h"
#include "scene/puzzles/LockPanel.h"
#include "scene/puzzles/PuzzleBAC.h"
#include "scene/puzzles/PuzzleCircles.h"
#include "scene/puzzles/PuzzleCollector.h"
#include "scene/puzzles/PuzzleController.h"
#include "scene/puzzles/PuzzleDataError.h"
#include "scene/puzzles/PuzzleGroup.h"
#include "scene/puzzles/PuzzleLock.h"
#include "scene/puzzles/PuzzleMozaic.h"
#include "scene/puzzles/PuzzlePhysicMaze.h"
#include "scene/puzzles/PuzzleSequence.h"
#include "scene/puzzles/PuzzleShift.h"
#include "support/DynamicType.h"

namespace vantor {
namespace {

// ---------------------------------------------------------------- archive helpers

// Writes the object through a root pointer into a snapshot archive and reads it back as a
// new object, as a level file does.
Serializable* roundTrip(Serializable* const object)
{
    // The buffer lives in memory, and both halves of the trip use it, so no file is needed.
    std::stringstream buffer;
    {
        // The archive gets a scope of its own so that its destructor has finished writing before
        // the buffer is read.
        boost::archive::binary_oarchive out(buffer);
        // Types are registered in the same way for writing and reading, because Boost numbers the
        // classes in order of registration and the reader must arrive at the same numbers.
        registerTypes(out);
        out << object;
    }
    // The archive creates the object itself, with the class recorded in the stream. The caller has
    // to delete it.
    Serializable* back = nullptr;
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    in >> back;
    return back;
}

// The archive bytes of an object written by value.
template <class T>
std::string bytesOf(const T& object)
{
    // Written by value, the object brings its fields but no choice of class. That makes the bytes
    // fit for comparing two objects and for changing single bytes.
    std::stringstream buffer;
    {
        // The string is taken only after this block, when the archive has been destroyed and its
        // output is complete.
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        out << object;
    }
    return buffer.str();
}

// Reads over an object the caller has already made, which must have the class that bytesOf()
// wrote. What the archive throws on refused data goes through to the caller, and the refusal tests
// depend on that.
template <class T>
void readInto(const std::string& bytes, T& object)
{
    std::stringstream buffer(bytes);
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    in >> object;
}

// The picture is allocated on the heap and handed over: the puzzle field that takes it, or the
// test itself, has to free it.
DynamicObject* picture(const std::string& name)
{
    return new DynamicObject(name);
}

// A stored picture reference came back as an object of that name.
void expectPicture(const Serializable* back, const std::string& name)
{
    // A failed ASSERT leaves only this function, so a null pointer is reported here without being
    // dereferenced and the caller goes on to its next field.
    ASSERT_NE(back, nullptr) << name;
    EXPECT_EQ(back->name_, name);
}

// Compared without tolerance: a binary archive stores the bits of a number, so a value has to come
// back exactly.
void expectVec(const Vector2d& a, const Vector2d& b)
{
    EXPECT_EQ(a.x_, b.x_);
    EXPECT_EQ(a.y_, b.y_);
}

void expectVec(const Vector3d& a, const Vector3d& b)
{
    // The casts choose the overload for the base class. Without them the call would pick this same
    // function again and never end.
    expectVec(static_cast<const Vector2d&>(a), static_cast<const Vector2d&>(b));
    EXPECT_EQ(a.rho_, b.rho_);
}

void expectVec(const Vector4d& a, const Vector4d& b)
{
    // The position is left to the two-dimensional overload, and only the size is added here.
    expectVec(static_cast<const Vector2d&>(a), static_cast<const Vector2d&>(b));
    EXPECT_EQ(a.w_, b.w_);
    EXPECT_EQ(a.h_, b.h_);
}

void expectVec(const Vector5d& a, const Vector5d& b)
{
    // Builds on the four-dimensional overload in the same way, so a mismatch is reported by the
    // smallest part that holds the value.
    expectVec(static_cast<const Vector4d&>(a), static_cast<const Vector4d&>(b));
    EXPECT_EQ(a.rho_, b.rho_);
}

void expectPictures(const std::vector<Blitable*>& back, const std::vector<Blitable*>& original)
{
    // The sizes must agree before the loop, because both lists are indexed with the same counter.
    ASSERT_EQ(back.size(), original.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        // An empty place in the list has to stay empty at the same index; a picture is recognized
        // by its name.
        if (original[i] == nullptr)
            EXPECT_EQ(back[i], nullptr);
        else
            expectPicture(back[i], original[i]->name_);
    }
}

// As in the other comparisons, the first argument is the object read back and the second is the
// original.
void expectWord(const PuzzleBAC::wordData& a, const PuzzleBAC::wordData& b)
{
    EXPECT_EQ(a.fontType_, b.fontType_);
    EXPECT_EQ(a.color, b.color);
    expectVec(a.position_, b.position_);
    EXPECT_EQ(a.text_, b.text_);
    EXPECT_EQ(a.isWord_, b.isWord_);
    EXPECT_EQ(a.isChecked_, b.isChecked_);
    EXPECT_EQ(a.groupIndex_, b.groupIndex_);
}

void expectKeyElements(const std::vector<PuzzleController::keyElement>& a,
                       const std::vector<PuzzleController::keyElement>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A key element may have no picture, yet its drag distances and angle are still stored and
        // compared.
        if (b[i].object_ == nullptr)
            EXPECT_EQ(a[i].object_, nullptr);
        else
            expectPicture(a[i].object_, b[i].object_->name_);
        EXPECT_EQ(a[i].dragDX_, b[i].dragDX_);
        EXPECT_EQ(a[i].dragDY_, b[i].dragDY_);
        EXPECT_EQ(a[i].angle_, b[i].angle_);
    }
}

// ---------------------------------------------------------------- the classes, filled

PuzzleMozaicTile* fullTile()
{
    auto* tile = new PuzzleMozaicTile;
    tile->name_ = "tile3";
    // Something other than the resting state of a new tile, so a state missing from the archive
    // would be noticed.
    tile->tileStatus_ = PuzzleMozaicTile::TILE_TURNING_UP;
    return tile;
}

// The progress of the turn isn't compared here, only the turn state and the turn time.
void expectTile(const PuzzleMozaicTile& a, const PuzzleMozaicTile& b)
{
    EXPECT_EQ(a.tileStatus_, b.tileStatus_);
    EXPECT_EQ(a.getAnimTime(), b.getAnimTime());
}

PuzzleMozaic* fullMozaic()
{
    auto* mozaic = new PuzzleMozaic;
    mozaic->name_ = "mozaic";
    mozaic->width_ = 3;
    mozaic->height_ = 4;
    // The three frames belong to the mosaic, which deletes them with itself, so the table needs no
    // extra cleanup for this class.
    mozaic->frameEmpty_ = picture("frameEmpty");
    mozaic->frameStatic_ = picture("frameStatic");
    mozaic->frameRotating_ = picture("frameRotating");
    // The offsets all differ, so that two of them exchanged between writing and reading would be
    // found.
    mozaic->frameStaticOffset_ = {1.5, 2.5};
    mozaic->frameEmptyOffset_ = {-3.0, 4.0};
    mozaic->frameRotatingOffset_ = {5.0, -6.25};
    mozaic->tex_.path_ = "textures/mozaic.png";
    mozaic->active_ = true;
    return mozaic;
}

void expectMozaic(const PuzzleMozaic& a, const PuzzleMozaic& b)
{
    EXPECT_EQ(a.width_, b.width_);
    EXPECT_EQ(a.height_, b.height_);
    // The three frame pointers take the same check in one loop; a default mosaic has none of them
    // and expects null back.
    for (auto [back, original] : {std::pair{a.frameEmpty_, b.frameEmpty_}, std::pair{a.frameStatic_, b.frameStatic_},
                                  std::pair{a.frameRotating_, b.frameRotating_}}) {
        if (original == nullptr)
            EXPECT_EQ(back, nullptr);
        else
            expectPicture(back, original->name_);
    }
    expectVec(a.frameStaticOffset_, b.frameStaticOffset_);
    expectVec(a.frameEmptyOffset_, b.frameEmptyOffset_);
    expectVec(a.frameRotatingOffset_, b.frameRotatingOffset_);
    EXPECT_EQ(a.tex_.path_, b.tex_.path_);
    EXPECT_EQ(a.active_, b.active_);
}

// The seed gives each group its own numbers. Seed 1 makes a timer of 1000, an elapsed time of 17
// and an unfinished group; seed 2 makes 2000 and 34 and a finished one.
void fillGroup(PuzzleGroup& group, const std::string& name, int seed)
{
    group.name_ = name;
    // One object with its flag set and one without, so the pairs must keep both their order and
    // their flags.
    group.objects_ = {{name + ".a", true}, {name + ".b", false}};
    group.timer_ = 1000 * seed;
    group.currentTime_ = 17 * seed;
    group.isChecked_ = true;
    group.isDone_ = seed % 2 == 0;
}

void expectGroup(const PuzzleGroup& a, const PuzzleGroup& b)
{
    EXPECT_EQ(a.name_, b.name_);
    EXPECT_EQ(a.objects_, b.objects_);
    EXPECT_EQ(a.timer_, b.timer_);
    EXPECT_EQ(a.currentTime_, b.currentTime_);
    EXPECT_EQ(a.isChecked_, b.isChecked_);
    EXPECT_EQ(a.isDone_, b.isDone_);
}

PuzzleGroup* fullGroup()
{
    auto* group = new PuzzleGroup;
    // Seed 3 is odd, so this group is checked but not done.
    fillGroup(*group, "group", 3);
    return group;
}

PuzzleGroups* fullGroups()
{
    auto* groups = new PuzzleGroups;
    groups->name_ = "groups";
    groups->groups_.reserve(2); // no reallocation: a copied group would start over
    // The group is created inside the list and filled there, since a copy would lose its elapsed
    // time and its checked and done marks.
    groups->groups_.emplace_back();
    fillGroup(groups->groups_.back().first, "first", 1);
    // Only the first pair carries the flag beside its group, so the two flags can be told apart
    // after reading.
    groups->groups_.back().second = true;
    groups->groups_.emplace_back();
    fillGroup(groups->groups_.back().first, "second", 2);
    groups->timer_ = 5000;
    groups->isDone_ = true;
    return groups;
}

void expectGroups(const PuzzleGroups& a, const PuzzleGroups& b)
{
    ASSERT_EQ(a.groups_.size(), b.groups_.size());
    for (std::size_t i = 0; i < a.groups_.size(); ++i) {
        expectGroup(a.groups_[i].first, b.groups_[i].first);
        // The flag belongs to the pair and not to the group, so expectGroup() can't see it.
        EXPECT_EQ(a.groups_[i].second, b.groups_[i].second);
    }
    EXPECT_EQ(a.timer_, b.timer_);
    EXPECT_EQ(a.isDone_, b.isDone_);
}

void fillLockElement(PuzzleLockElement& element, const std::string& part)
{
    // The element's own name differs from the name of the part it watches, so the two strings
    // can't be mixed up unnoticed.
    element.name_ = part + ".watch";
    element.elementName_ = part;
    element.fixZone_ = {10, 20, 30, 40, 0.5};
    element.currentAttemptCount_ = 2;
    element.maxTry_ = 5;
    element.isDone_ = true;
    element.isActive_ = true;
    element.inFixZone_ = true;
}

void expectLockElement(const PuzzleLockElement& a, const PuzzleLockElement& b)
{
    EXPECT_EQ(a.elementName_, b.elementName_);
    expectVec(a.fixZone_, b.fixZone_);
    EXPECT_EQ(a.currentAttemptCount_, b.currentAttemptCount_);
    EXPECT_EQ(a.maxTry_, b.maxTry_);
    EXPECT_EQ(a.isDone_, b.isDone_);
    EXPECT_EQ(a.isActive_, b.isActive_);
    EXPECT_EQ(a.inFixZone_, b.inFixZone_);
}

PuzzleLockElement* fullLockElement()
{
    auto* element = new PuzzleLockElement;
    fillLockElement(*element, "bolt");
    return element;
}

PuzzleLock* fullLock()
{
    auto* lock = new PuzzleLock;
    lock->name_ = "lock";
    lock->maxTry_ = 7;
    // Room for both elements is made first, so that adding the second doesn't move the one already
    // filled; elements are known to the observer lists by their address.
    lock->elementsList_.reserve(2);
    lock->elementsList_.emplace_back();
    fillLockElement(lock->elementsList_.back(), "boltA");
    lock->elementsList_.emplace_back();
    fillLockElement(lock->elementsList_.back(), "boltB");
    // The two elements differ in this mark and in the watched part, so an exchanged order would
    // show.
    lock->elementsList_.back().isDone_ = false;
    lock->isDone_ = true;
    return lock;
}

void expectLock(const PuzzleLock& a, const PuzzleLock& b)
{
    EXPECT_EQ(a.maxTry_, b.maxTry_);
    // An ASSERT, because the loop reads both lists up to the length of the first.
    ASSERT_EQ(a.elementsList_.size(), b.elementsList_.size());
    for (std::size_t i = 0; i < a.elementsList_.size(); ++i)
        expectLockElement(a.elementsList_[i], b.elementsList_[i]);
    EXPECT_EQ(a.isDone_, b.isDone_);
}

PuzzleController* fullController()
{
    auto* controller = new PuzzleController;
    controller->name_ = "lever";
    controller->timeForPress_ = 250;
    controller->dragDX_ = -4;
    controller->dragDY_ = 9;
    controller->rotateSpeed_ = 3;
    controller->isDraggable_ = true;
    controller->pressTime_ = 120;
    controller->isPressed_ = true;
    // The two keys differ in picture, distances and angle; the second one is also put into the
    // draw list below.
    controller->key_ = {{picture("key0"), 1, 2, 0.0f}, {picture("key1"), 3, 4, 1.25f}};
    controller->keyStatus_ = 1;
    // The second entry has no picture, so that a null pointer inside a list of parts is written
    // and read as well.
    controller->movable_ = {{picture("arm"), -5, 6, 0.5f}, {nullptr, 0, 0, 0.0f}};
    controller->rotable_ = {{picture("wheel"), 7, -8, 2.5f}};
    // The controller's own entry and an attached part already stored in key_.
    controller->drawableList_ = {controller, controller->key_[1].object_};
    controller->blockedRules_ = {2, 5};
    // The rule is set up with values of its own and then stored under the name "open"; all three
    // of its fields are compared after reading.
    Rule rule;
    rule.source_ = "lever";
    rule.typeMod_ = 4;
    rule.isDone_ = true;
    controller->rules_ = {{"open", rule}};
    controller->isDragX_ = true;
    controller->isDragY_ = true;
    controller->zoneList_ = {{Vector4d{1, 2, 3, 4}, Vector2d{5, 6}}};
    controller->zoneIndex_ = 1;
    controller->dragZone_ = {100, 200, 50, 60};
    controller->isVisibleDragable_ = true;
    return controller;
}

void expectController(const PuzzleController& a, const PuzzleController& b)
{
    EXPECT_EQ(a.timeForPress_, b.timeForPress_);
    ASSERT_EQ(a.drawableList_.size(), b.drawableList_.size());
    // A default controller has an empty draw list. A filled one is expected to hold exactly the
    // two entries made in fullController(), so a change there has to be repeated here.
    if (!b.drawableList_.empty()) {
        // Tracked pointers: the entries are the very objects read elsewhere.
        EXPECT_EQ(a.drawableList_[0], static_cast<const Serializable*>(&a));
        // Comparing addresses and not names proves that the archive didn't make a second object
        // for a picture stored in two places.
        EXPECT_EQ(a.drawableList_[1], a.key_[1].object_);
    }
    EXPECT_EQ(a.dragDX_, b.dragDX_);
    EXPECT_EQ(a.dragDY_, b.dragDY_);
    EXPECT_EQ(a.rotateSpeed_, b.rotateSpeed_);
    EXPECT_EQ(a.isDraggable_, b.isDraggable_);
    EXPECT_EQ(a.pressTime_, b.pressTime_);
    EXPECT_EQ(a.isPressed_, b.isPressed_);
    // The same helper covers keys, movable parts and rotating parts, since all three lists have
    // the same element type.
    expectKeyElements(a.key_, b.key_);
    EXPECT_EQ(a.keyStatus_, b.keyStatus_);
    expectKeyElements(a.movable_, b.movable_);
    expectKeyElements(a.rotable_, b.rotable_);
    EXPECT_EQ(a.blockedRules_, b.blockedRules_);
    ASSERT_EQ(a.rules_.size(), b.rules_.size());
    // The rules are compared field by field, with the name they are stored under checked first.
    for (std::size_t i = 0; i < a.rules_.size(); ++i) {
        EXPECT_EQ(a.rules_[i].first, b.rules_[i].first);
        EXPECT_EQ(a.rules_[i].second.source_, b.rules_[i].second.source_);
        EXPECT_EQ(a.rules_[i].second.typeMod_, b.rules_[i].second.typeMod_);
        EXPECT_EQ(a.rules_[i].second.isDone_, b.rules_[i].second.isDone_);
    }
    EXPECT_EQ(a.isDragX_, b.isDragX_);
    EXPECT_EQ(a.isDragY_, b.isDragY_);
    ASSERT_EQ(a.zoneList_.size(), b.zoneList_.size());
    for (std::size_t i = 0; i < a.zoneList_.size(); ++i) {
        expectVec(a.zoneList_[i].first, b.zoneList_[i].first);
        expectVec(a.zoneList_[i].second, b.zoneList_[i].second);
    }
    EXPECT_EQ(a.zoneIndex_, b.zoneIndex_);
    expectVec(a.dragZone_, b.dragZone_);
    EXPECT_EQ(a.isVisibleDragable_, b.isVisibleDragable_);
}

// Gives each word the same font, colour and place, and lets only the text and the group vary,
// which is enough to tell the entries of a list apart.
PuzzleBAC::wordData word(const std::string& text, int group)
{
    PuzzleBAC::wordData data;
    data.fontType_ = "courier";
    data.color = RGBQUAD(10, 20, 30, 40);
    data.position_ = {1, 2, 3, 4};
    data.text_ = text;
    data.isWord_ = true;
    data.isChecked_ = true;
    data.groupIndex_ = group;
    return data;
}

PuzzleBAC* fullBAC()
{
    auto* bac = new PuzzleBAC;
    bac->name_ = "terminal";
    // A reference to the member inside the puzzle, so the assignments below fill the stored object
    // and not a copy.
    PrintableText& text = bac->printableText_;
    text.fontColor_ = RGBQUAD(1, 2, 3, 4);
    text.fontType_ = "mono";
    text.fontSize_ = 14;
    text.position_ = {7, 8};
    text.drawable_ = "PAS";
    text.target_ = "PASSWORD";
    text.lastAddIndex_ = 2;
    text.printDelay_ = 50;
    text.waitingTime_ = 12;
    text.blinkTime_ = 250;
    text.blickShowedTime_ = 30;
    text.isBlink_ = true;
    text.isInputChar_ = false;
    text.inputChar_ = "#";
    text.isVisible_ = true;
    text.isPrintDoneEvent_ = true;
    bac->autoReset_ = true;
    bac->totalLives_ = 4;
    bac->currentLives_ = 2;
    bac->wordColor_ = RGBQUAD(0, 255, 0, 255);
    bac->wordSelectedColor_ = RGBQUAD(255, 0, 0, 255);
    bac->counterColor_ = RGBQUAD(0, 0, 255, 128);
    bac->counterSelectedColor_ = RGBQUAD(9, 9, 9, 9);
    bac->mainTextFontSize_ = 18;
    bac->mainFontType_ = "terminal";
    bac->textRows_ = 12;
    bac->textCols_ = 40;
    bac->textRect_ = {400, 300, 640, 480, 0.1};
    // The selector belongs to the puzzle and is deleted by it.
    bac->selector_ = picture("selector");
    bac->isSelected_ = true;
    bac->isHint_ = true;
    bac->lh_ = 1.5f;
    bac->lw_ = 2.5f;
    bac->livesWord_ = word("LIVES 2", -1);
    // The output lists hold words with group -1, the value of a new word, and one with group 0, so
    // both kinds of index pass through the archive.
    bac->outputText_ = {word("XX#", -1), word("SECRET", 0)};
    bac->staticOutputText_ = {word("WELCOME", -1)};
    // The groups have different lengths, two words and one, so the nested list must keep its inner
    // sizes.
    bac->words_ = {{"SECRET", "SIGNAL"}, {"ALPHA"}};
    bac->gropuIndex_ = 1;
    bac->trueWordIndex_ = 0;
    bac->trashStr_ = "#$%&";
    return bac;
}

void expectBAC(const PuzzleBAC& a, const PuzzleBAC& b)
{
    // The text block is compared through two short references, the read one first, before the
    // puzzle's own fields.
    const PrintableText& ta = a.printableText_;
    const PrintableText& tb = b.printableText_;
    EXPECT_EQ(ta.fontColor_, tb.fontColor_);
    EXPECT_EQ(ta.fontType_, tb.fontType_);
    EXPECT_EQ(ta.fontSize_, tb.fontSize_);
    expectVec(ta.position_, tb.position_);
    EXPECT_EQ(ta.drawable_, tb.drawable_);
    EXPECT_EQ(ta.target_, tb.target_);
    EXPECT_EQ(ta.lastAddIndex_, tb.lastAddIndex_);
    EXPECT_EQ(ta.printDelay_, tb.printDelay_);
    EXPECT_EQ(ta.waitingTime_, tb.waitingTime_);
    EXPECT_EQ(ta.blinkTime_, tb.blinkTime_);
    EXPECT_EQ(ta.blickShowedTime_, tb.blickShowedTime_);
    EXPECT_EQ(ta.isBlink_, tb.isBlink_);
    EXPECT_EQ(ta.isInputChar_, tb.isInputChar_);
    EXPECT_EQ(ta.inputChar_, tb.inputChar_);
    EXPECT_EQ(ta.isVisible_, tb.isVisible_);
    EXPECT_EQ(ta.isPrintDoneEvent_, tb.isPrintDoneEvent_);
    EXPECT_EQ(a.autoReset_, b.autoReset_);
    EXPECT_EQ(a.totalLives_, b.totalLives_);
    EXPECT_EQ(a.currentLives_, b.currentLives_);
    EXPECT_EQ(a.wordColor_, b.wordColor_);
    EXPECT_EQ(a.wordSelectedColor_, b.wordSelectedColor_);
    EXPECT_EQ(a.counterColor_, b.counterColor_);
    EXPECT_EQ(a.counterSelectedColor_, b.counterSelectedColor_);
    EXPECT_EQ(a.mainTextFontSize_, b.mainTextFontSize_);
    EXPECT_EQ(a.mainFontType_, b.mainFontType_);
    EXPECT_EQ(a.textRows_, b.textRows_);
    EXPECT_EQ(a.textCols_, b.textCols_);
    expectVec(a.textRect_, b.textRect_);
    // A default terminal has no selector, and the pointer then has to come back null.
    if (b.selector_ == nullptr)
        EXPECT_EQ(a.selector_, nullptr);
    else
        expectPicture(a.selector_, b.selector_->name_);
    EXPECT_EQ(a.isSelected_, b.isSelected_);
    EXPECT_EQ(a.isHint_, b.isHint_);
    EXPECT_EQ(a.lh_, b.lh_);
    EXPECT_EQ(a.lw_, b.lw_);
    expectWord(a.livesWord_, b.livesWord_);
    ASSERT_EQ(a.outputText_.size(), b.outputText_.size());
    for (std::size_t i = 0; i < a.outputText_.size(); ++i)
        expectWord(a.outputText_[i], b.outputText_[i]);
    ASSERT_EQ(a.staticOutputText_.size(), b.staticOutputText_.size());
    for (std::size_t i = 0; i < a.staticOutputText_.size(); ++i)
        expectWord(a.staticOutputText_[i], b.staticOutputText_[i]);
    // Comparing the nested lists covers the number of groups, the number of words in each, and the
    // words.
    EXPECT_EQ(a.words_, b.words_);
    EXPECT_EQ(a.gropuIndex_, b.gropuIndex_);
    EXPECT_EQ(a.trueWordIndex_, b.trueWordIndex_);
    EXPECT_EQ(a.trashStr_, b.trashStr_);
}

// Because of the parameter, default or not, the function can't stand directly in the round-trip
// table, which wants factories without arguments; the table wraps it in a lambda.
PuzzleCollectorElement* fullCollectorElement(const std::string& name = "target")
{
    auto* element = new PuzzleCollectorElement;
    element->name_ = name;
    // The null in the middle has to keep its place, so that the picture after it doesn't move from
    // index 2 to 1.
    element->drawableList_ = {picture(name + ".full"), nullptr, picture(name + ".glow")};
    element->doneTime_ = 800;
    element->resetTime_ = 3000;
    element->isDone_ = true;
    return element;
}

void expectCollectorElement(const PuzzleCollectorElement& a, const PuzzleCollectorElement& b)
{
    EXPECT_EQ(a.name_, b.name_);
    // The pictures hang on the element's name, so elements exchanged in a collector would differ
    // here as well.
    expectPictures(a.drawableList_, b.drawableList_);
    EXPECT_EQ(a.doneTime_, b.doneTime_);
    EXPECT_EQ(a.resetTime_, b.resetTime_);
    EXPECT_EQ(a.isDone_, b.isDone_);
}

PuzzleCollector* fullCollector()
{
    auto* collector = new PuzzleCollector;
    collector->name_ = "well";
    // An empty place between two elements checks that a null element pointer is stored like any
    // other entry.
    collector->elementList_ = {fullCollectorElement("bucket1"), nullptr, fullCollectorElement("bucket2")};
    collector->sourceZone_ = picture("well.zone");
    collector->instrumentZone_ = picture("rope.zone");
    collector->srcItem_ = picture("water.lying");
    collector->item_ = picture("water.carried");
    collector->instrumentFrames_ = {picture("rope1"), picture("rope2")};
    // One offset for each of the two tool frames; reading refuses a collector whose two lists
    // differ in length.
    collector->instrumentDifference_ = {{1, 2}, {3, 4}};
    collector->instrumentTPF_ = 40;
    collector->instrumentIndex_ = 1;
    collector->instrumentTime_ = 15;
    // The second frame is missing on purpose, to send a null through this list too.
    collector->sourceZoneFrames_ = {picture("splash1"), nullptr};
    collector->sourceZoneTPF_ = 60;
    collector->sourceZoneIndex_ = 1;
    collector->sourceZoneTime_ = 25;
    // Shown pictures are the ones held in the fields: stored once, read back shared.
    collector->drawList_ = {collector->sourceZone_, collector->instrumentFrames_[1]};
    collector->status_ = PuzzleCollector::ITEM_CARRIED;
    collector->meanDelay_ = 2.5f;
    collector->varDelay_ = 0.5f;
    collector->isDone_ = true;
    return collector;
}

void expectCollector(const PuzzleCollector& a, const PuzzleCollector& b)
{
    ASSERT_EQ(a.elementList_.size(), b.elementList_.size());
    for (std::size_t i = 0; i < a.elementList_.size(); ++i) {
        if (b.elementList_[i] == nullptr) {
            EXPECT_EQ(a.elementList_[i], nullptr);
        } else {
            // Stops before the dereference in the next line if an element got lost.
            ASSERT_NE(a.elementList_[i], nullptr);
            expectCollectorElement(*a.elementList_[i], *b.elementList_[i]);
        }
    }
    // The four single pictures may each be absent, as they are in a default collector.
    for (auto [back, original] :
         {std::pair{a.sourceZone_, b.sourceZone_}, std::pair{a.instrumentZone_, b.instrumentZone_},
          std::pair{a.srcItem_, b.srcItem_}, std::pair{a.item_, b.item_}}) {
        if (original == nullptr)
            EXPECT_EQ(back, nullptr);
        else
            expectPicture(back, original->name_);
    }
    expectPictures(a.instrumentFrames_, b.instrumentFrames_);
    ASSERT_EQ(a.instrumentDifference_.size(), b.instrumentDifference_.size());
    for (std::size_t i = 0; i < a.instrumentDifference_.size(); ++i)
        expectVec(a.instrumentDifference_[i], b.instrumentDifference_[i]);
    EXPECT_EQ(a.instrumentTPF_, b.instrumentTPF_);
    EXPECT_EQ(a.instrumentIndex_, b.instrumentIndex_);
    EXPECT_EQ(a.instrumentTime_, b.instrumentTime_);
    expectPictures(a.sourceZoneFrames_, b.sourceZoneFrames_);
    EXPECT_EQ(a.sourceZoneTPF_, b.sourceZoneTPF_);
    EXPECT_EQ(a.sourceZoneIndex_, b.sourceZoneIndex_);
    EXPECT_EQ(a.sourceZoneTime_, b.sourceZoneTime_);
    ASSERT_EQ(a.drawList_.size(), b.drawList_.size());
    // Only a filled collector has a draw list, and its two entries must be the very objects read
    // into the other fields, not pictures of the same name.
    if (!b.drawList_.empty()) {
        EXPECT_EQ(a.drawList_[0], a.sourceZone_);
        EXPECT_EQ(a.drawList_[1], a.instrumentFrames_[1]);
    }
    EXPECT_EQ(a.status_, b.status_);
    EXPECT_EQ(a.meanDelay_, b.meanDelay_);
    EXPECT_EQ(a.varDelay_, b.varDelay_);
    EXPECT_EQ(a.isDone_, b.isDone_);
}

PuzzleCircles* fullCircles()
{
    auto* circles = new PuzzleCircles;
    circles->name_ = "circles";
    circles->fixRange_ = 0.2f;
    circles->isDone_ = true;
    circles->active_ = true;
    circles->dragIndex_ = 1;
    circles->dragPosition_ = {320, 240};
    circles->circles_ = {{picture("ring1"), true}, {picture("ring2"), false}, {nullptr, true}};
    // There must be as many start angles as circles, here three, or reading refuses the puzzle;
    // the entry without a picture counts too.
    circles->circleAngles_ = {0.0, 1.5, 3.0};
    return circles;
}

void expectCircles(const PuzzleCircles& a, const PuzzleCircles& b)
{
    EXPECT_EQ(a.fixRange_, b.fixRange_);
    EXPECT_EQ(a.isDone_, b.isDone_);
    EXPECT_EQ(a.active_, b.active_);
    EXPECT_EQ(a.dragIndex_, b.dragIndex_);
    expectVec(a.dragPosition_, b.dragPosition_);
    ASSERT_EQ(a.circles_.size(), b.circles_.size());
    // The flag beside each picture is compared even where the picture itself is null.
    for (std::size_t i = 0; i < a.circles_.size(); ++i) {
        if (b.circles_[i].first == nullptr)
            EXPECT_EQ(a.circles_[i].first, nullptr);
        else
            expectPicture(a.circles_[i].first, b.circles_[i].first->name_);
        EXPECT_EQ(a.circles_[i].second, b.circles_[i].second);
    }
    // Angles are compared exactly, as the archive stores their bits.
    EXPECT_EQ(a.circleAngles_, b.circleAngles_);
}

PuzzlePhysicMaze* fullMaze()
{
    auto* maze = new PuzzlePhysicMaze;
    maze->name_ = "maze";
    // Only stored data is filled in; no physics world is created here, since reading builds one
    // from these values.
    maze->gravity_ = {0.5f, 9.5f};
    maze->actor_ = picture("ball");
    maze->actorPosition_ = {100, 120, 20, 20, 0};
    // Three walls with different places, sizes and angles, so that a test can tell in which order
    // the bodies were made from them.
    maze->fixPositions_ = {{50, 50, 100, 10, 0}, {200, 80, 10, 160, 0.25}, {10, 10, 5, 5, 1.0}};
    // Positions are divided by this scale when bodies are made: the ball's x of 100 becomes 2 in
    // the physics world.
    maze->physScale_ = 50.0;
    maze->dragPosition_ = {11, 12};
    maze->isDrag_ = true;
    maze->isDone_ = true;
    maze->active_ = true;
    maze->fixZone_ = {300, 300, 40, 40, 0};
    return maze;
}

// Covers the stored values only. The world, the ball's body and the walls' bodies built from them
// have a test of their own.
void expectMaze(const PuzzlePhysicMaze& a, const PuzzlePhysicMaze& b)
{
    EXPECT_EQ(a.gravity_.x, b.gravity_.x);
    EXPECT_EQ(a.gravity_.y, b.gravity_.y);
    if (b.actor_ == nullptr)
        EXPECT_EQ(a.actor_, nullptr);
    else
        expectPicture(a.actor_, b.actor_->name_);
    expectVec(a.actorPosition_, b.actorPosition_);
    ASSERT_EQ(a.fixPositions_.size(), b.fixPositions_.size());
    for (std::size_t i = 0; i < a.fixPositions_.size(); ++i)
        expectVec(a.fixPositions_[i], b.fixPositions_[i]);
    EXPECT_EQ(a.physScale_, b.physScale_);
    expectVec(a.dragPosition_, b.dragPosition_);
    EXPECT_EQ(a.isDrag_, b.isDrag_);
    EXPECT_EQ(a.isDone_, b.isDone_);
    EXPECT_EQ(a.active_, b.active_);
    expectVec(a.fixZone_, b.fixZone_);
}

PuzzleSequence* fullSequence()
{
    auto* sequence = new PuzzleSequence;
    sequence->name_ = "sequence";
    // The zones are scene objects: held as children here so that something owns them.
    DynamicObject* bell = picture("bell");
    DynamicObject* drum = picture("drum");
    // As children the two zones are deleted with the sequence; the steps only point to them.
    sequence->addObject(bell, false);
    sequence->addObject(drum, false);
    PuzzleSequence::zoneElement first;
    first.name_ = "step1";
    first.cursor_ = "hand";
    // The drum is used in both steps, so the archive has to bring back two references to one
    // object.
    first.zones_ = {bell, drum};
    first.checked_ = true;
    first.fixedNum_ = true;
    first.num_ = 2;
    // The second step leaves its cursor and both marks at their defaults, next to a first step
    // that has them all set.
    PuzzleSequence::zoneElement second;
    second.name_ = "step2";
    second.zones_ = {drum};
    second.num_ = 1;
    sequence->elements_ = {first, second};
    sequence->isDone_ = true;
    // A new sequence begins with 1, so 2 shows that the position was really read.
    sequence->currentElement_ = 2;
    return sequence;
}

void expectSequence(const PuzzleSequence& a, const PuzzleSequence& b)
{
    ASSERT_EQ(a.elements_.size(), b.elements_.size());
    for (std::size_t i = 0; i < a.elements_.size(); ++i) {
        EXPECT_EQ(a.elements_[i].name_, b.elements_[i].name_);
        EXPECT_EQ(a.elements_[i].cursor_, b.elements_[i].cursor_);
        // Zones are compared by name first, which also reports a null pointer where a zone was
        // expected.
        expectPictures(a.elements_[i].zones_, b.elements_[i].zones_);
        // The zones are the composite's own children, not copies.
        for (Blitable* zone : a.elements_[i].zones_)
            EXPECT_NE(a.findObject(zone->name_), nullptr);
        EXPECT_EQ(a.elements_[i].checked_, b.elements_[i].checked_);
        EXPECT_EQ(a.elements_[i].fixedNum_, b.elements_[i].fixedNum_);
        EXPECT_EQ(a.elements_[i].num_, b.elements_[i].num_);
    }
    EXPECT_EQ(a.isDone_, b.isDone_);
    EXPECT_EQ(a.currentElement_, b.currentElement_);
}

PuzzleShift* fullShift()
{
    auto* shift = new PuzzleShift;
    shift->name_ = "shift";
    // Caught in the middle of a change: the marks, the selected index and both times must all
    // survive the trip.
    shift->isChangingNow_ = true;
    shift->isDone_ = true;
    shift->selectedIndex_ = 2;
    shift->changeTime_ = 700;
    shift->blockTimer_ = 300;
    return shift;
}

void expectShift(const PuzzleShift& a, const PuzzleShift& b)
{
    EXPECT_EQ(a.isChangingNow_, b.isChangingNow_);
    EXPECT_EQ(a.isDone_, b.isDone_);
    EXPECT_EQ(a.selectedIndex_, b.selectedIndex_);
    EXPECT_EQ(a.changeTime_, b.changeTime_);
    EXPECT_EQ(a.blockTimer_, b.blockTimer_);
}

PuzzleShiftGroup* fullShiftGroup()
{
    auto* group = new PuzzleShiftGroup;
    group->name_ = "cell1";
    // A new shift group has index -1 and an empty result name, so both of these values can come
    // only from the archive.
    group->index_ = 3;
    group->resultName_ = "piece1";
    return group;
}

void expectShiftGroup(const PuzzleShiftGroup& a, const PuzzleShiftGroup& b)
{
    EXPECT_EQ(a.index_, b.index_);
    EXPECT_EQ(a.resultName_, b.resultName_);
}

LockPanelButton* fullButton()
{
    auto* button = new LockPanelButton;
    button->name_ = "key7";
    button->on_ = picture("key7.on");
    button->off_ = picture("key7.off");
    button->digit_ = picture("key7.digit");
    // The key only refers to its panel. The button's destructor leaves it alone, so the row for
    // this class in the table brings its own cleanup.
    button->panel_ = new LockPanel;
    button->panel_->name_ = "pad";
    button->delay_ = 150;
    button->timer_ = 40;
    button->keepPressed_ = true;
    return button;
}

// A key's panel is not its own: the tests free it after the key (the key frees its pictures).
void deleteButtonParts(LockPanelButton* button)
{
    // The pointer is taken from the key, so the key must still exist when this runs.
    delete button->panel_;
}

void expectButton(const LockPanelButton& a, const LockPanelButton& b)
{
    // The four pointers have different static types, so the pairs are spelled out with the common
    // base class to fit into one list.
    for (auto [back, original] :
         {std::pair<const Serializable*, const Serializable*>{a.on_, b.on_}, {a.off_, b.off_}, {a.digit_, b.digit_},
          {a.panel_, b.panel_}}) {
        if (original == nullptr)
            EXPECT_EQ(back, nullptr);
        else
            expectPicture(back, original->name_);
    }
    if (b.panel_ != nullptr) {
        // The name alone wouldn't show the class; the cast proves that the panel came back as a
        // LockPanel.
        EXPECT_NE(dynamic_cast<const LockPanel*>(a.panel_), nullptr);
    }
    EXPECT_EQ(a.delay_, b.delay_);
    EXPECT_EQ(a.timer_, b.timer_);
    EXPECT_EQ(a.keepPressed_, b.keepPressed_);
}

LockPanel* fullPanel()
{
    auto* panel = new LockPanel;
    panel->name_ = "pad";
    auto* one = new LockPanelButton;
    one->name_ = "1";
    auto* two = new LockPanelButton;
    two->name_ = "2";
    // The keys become children of the panel, which is why no extra cleanup is needed for them.
    panel->addObject(one, false);
    panel->addObject(two, false);
    panel->key_ = {"1", "2", "1"};
    panel->indicator_ = {-10, 20, 300, 40};
    // The first key was entered twice. Reading has to give two references to one child instead of
    // a third button.
    panel->digits_ = {one, two, one};
    panel->locked_ = true;
    panel->limit_ = 4;
    panel->autoCheckByLength_ = true;
    panel->keepPressed_ = true;
    panel->autoSolveDelay_ = 500;
    panel->autoSolveTimer_ = 120;
    return panel;
}

void expectPanel(const LockPanel& a, const LockPanel& b)
{
    EXPECT_EQ(a.key_, b.key_);
    EXPECT_EQ(a.indicator_.x, b.indicator_.x);
    EXPECT_EQ(a.indicator_.y, b.indicator_.y);
    EXPECT_EQ(a.indicator_.w, b.indicator_.w);
    EXPECT_EQ(a.indicator_.h, b.indicator_.h);
    ASSERT_EQ(a.digits_.size(), b.digits_.size());
    for (std::size_t i = 0; i < a.digits_.size(); ++i) {
        // Checks for null and the name; the address comparison after it then ties the entry to the
        // child of that name.
        expectPicture(a.digits_[i], b.digits_[i]->name_);
        // Entered keys are the panel's children, not copies.
        EXPECT_EQ(a.digits_[i], a.findObject(b.digits_[i]->name_));
    }
    EXPECT_EQ(a.locked_, b.locked_);
    EXPECT_EQ(a.limit_, b.limit_);
    EXPECT_EQ(a.autoCheckByLength_, b.autoCheckByLength_);
    EXPECT_EQ(a.keepPressed_, b.keepPressed_);
    EXPECT_EQ(a.autoSolveDelay_, b.autoSolveDelay_);
    EXPECT_EQ(a.autoSolveTimer_, b.autoSolveTimer_);
}

// Makes a wheel whose indices fit its number of symbols, which reading insists on. Three symbols
// give a shown index of 2 and a target of 1; one symbol gives 0 and 0. At least one symbol is
// needed, because with none the target of 0 would be refused.
LockCodeGroup wheel(const std::string& name, int symbols)
{
    LockCodeGroup group;
    group.isDone_ = true;
    group.groupName_ = "set";
    // A negative value, to check that the sign of the counter survives.
    group.changeCounter_ = -2;
    group.currentIndex_ = symbols - 1;
    group.newIndex_ = 0;
    group.resultIndex_ = symbols > 1 ? 1 : 0;
    group.isFixedResultIndex_ = true;
    group.isFixedCurrenttIndex_ = true;
    group.moveSpeed_ = 120.5f;
    group.startPosition_ = {1, 2, 0.1};
    group.position_ = {3, 4, 0.2};
    group.endPosition_ = {5, 6, 0.3};
    // The pictures carry the wheel's name, so those of one wheel can't be taken for another's.
    group.nextButton_ = picture(name + ".next");
    group.prevButton_ = picture(name + ".prev");
    group.mask_ = picture(name + ".mask");
    for (int i = 0; i < symbols; ++i)
        group.symbolList_.push_back(picture(name + ".symbol" + std::to_string(i)));
    group.isChanging_ = true;
    // Returned and later copied by value: the copies point to the same pictures, which are freed
    // by the lock that ends up holding the group.
    return group;
}

LockCode* fullLockCode()
{
    auto* lock = new LockCode;
    lock->name_ = "safe";
    lock->isDone_ = true;
    // Different symbol counts, three and one, so both the general case and the shortest filled
    // wheel are stored.
    lock->groupList_ = {wheel("w1", 3), wheel("w2", 1)};
    // Deleted before the pointer is cleared, since afterwards nothing could reach the picture any
    // more.
    delete lock->groupList_[1].mask_; // a wheel without clipping
    lock->groupList_[1].mask_ = nullptr;
    return lock;
}

void expectLockCode(const LockCode& a, const LockCode& b)
{
    EXPECT_EQ(a.isDone_, b.isDone_);
    ASSERT_EQ(a.groupList_.size(), b.groupList_.size());
    for (std::size_t i = 0; i < a.groupList_.size(); ++i) {
        // Short names for the wheel read back and the original, in the argument order used
        // everywhere else.
        const LockCodeGroup& x = a.groupList_[i];
        const LockCodeGroup& y = b.groupList_[i];
        EXPECT_EQ(x.isDone_, y.isDone_);
        EXPECT_EQ(x.groupName_, y.groupName_);
        EXPECT_EQ(x.changeCounter_, y.changeCounter_);
        EXPECT_EQ(x.currentIndex_, y.currentIndex_);
        EXPECT_EQ(x.newIndex_, y.newIndex_);
        EXPECT_EQ(x.resultIndex_, y.resultIndex_);
        EXPECT_EQ(x.isFixedResultIndex_, y.isFixedResultIndex_);
        EXPECT_EQ(x.isFixedCurrenttIndex_, y.isFixedCurrenttIndex_);
        EXPECT_EQ(x.moveSpeed_, y.moveSpeed_);
        expectVec(x.startPosition_, y.startPosition_);
        expectVec(x.position_, y.position_);
        expectVec(x.endPosition_, y.endPosition_);
        // All three pointers are allowed to be null; the second wheel of the filled lock has no
        // mask.
        for (auto [back, original] : {std::pair{x.nextButton_, y.nextButton_}, std::pair{x.prevButton_, y.prevButton_},
                                      std::pair{x.mask_, y.mask_}}) {
            if (original == nullptr)
                EXPECT_EQ(back, nullptr);
            else
                expectPicture(back, original->name_);
        }
        // The size check in this helper also makes sure that a wheel has neither lost nor gained
        // symbols.
        expectPictures(x.symbolList_, y.symbolList_);
        EXPECT_EQ(x.isChanging_, y.isChanging_);
    }
}

// ---------------------------------------------------------------- the round-trip table

struct PersistCase {
    // Appended to the trace together with "(full)" or "(default)", so a failure names its row.
    const char* name;
    // Factories and not objects: each round gets a new object of its own, which the test then
    // deletes.
    std::function<Serializable*()> makeDefault;
    std::function<Serializable*()> makeFull;
    // Takes the object read back first and the original second.
    std::function<void(const Serializable&, const Serializable&)> expectSame;
    // Frees what the object refers to without owning it; null when it owns all it holds.
    std::function<void(Serializable*)> deleteParts;
};

// Wraps a comparison written for one class so that the table can hold it with those for the other
// classes. The function pointer is captured by value, so nothing has to outlive the call.
template <class T>
std::function<void(const Serializable&, const Serializable&)> compare(void (*expect)(const T&, const T&))
{
    return [expect](const Serializable& back, const Serializable& original) {
        // A pointer cast for the object under test, so a wrong class is a reported failure and not
        // an exception. The original was made by the same row, so a reference cast is enough for
        // it.
        const auto* typedBack = dynamic_cast<const T*>(&back);
        ASSERT_NE(typedBack, nullptr);
        expect(*typedBack, dynamic_cast<const T&>(original));
    };
}

template <class T>
Serializable* makeDefault()
{
    // One instance for each class in the table; the caller gets a base pointer and has to delete
    // the object.
    return new T;
}

const std::vector<PersistCase>& persistCases()
{
    // Built on the first call and shared afterwards. The rows hold only functions, so no puzzle
    // exists before a test asks for one.
    static const std::vector<PersistCase> cases = {
        {"PuzzleMozaicTile", makeDefault<PuzzleMozaicTile>, fullTile, compare(expectTile), nullptr},
        {"PuzzleMozaic", makeDefault<PuzzleMozaic>, fullMozaic, compare(expectMozaic), nullptr},
        {"PuzzleGroup", makeDefault<PuzzleGroup>, fullGroup, compare(expectGroup), nullptr},
        {"PuzzleGroups", makeDefault<PuzzleGroups>, fullGroups, compare(expectGroups), nullptr},
        {"PuzzleLockElement", makeDefault<PuzzleLockElement>, fullLockElement, compare(expectLockElement), nullptr},
        {"PuzzleLock", makeDefault<PuzzleLock>, fullLock, compare(expectLock), nullptr},
        {"PuzzleController", makeDefault<PuzzleController>, fullController, compare(expectController), nullptr},
        {"PuzzleBAC", makeDefault<PuzzleBAC>, fullBAC, compare(expectBAC), nullptr},
        {"PuzzleCollectorElement", makeDefault<PuzzleCollectorElement>, [] { return fullCollectorElement(); },
         compare(expectCollectorElement), nullptr},
        {"PuzzleCollector", makeDefault<PuzzleCollector>, fullCollector, compare(expectCollector), nullptr},
        {"PuzzleCircles", makeDefault<PuzzleCircles>, fullCircles, compare(expectCircles), nullptr},
        {"PuzzlePhysicMaze", makeDefault<PuzzlePhysicMaze>, fullMaze, compare(expectMaze), nullptr},
        {"PuzzleSequence", makeDefault<PuzzleSequence>, fullSequence, compare(expectSequence), nullptr},
        {"PuzzleShift", makeDefault<PuzzleShift>, fullShift, compare(expectShift), nullptr},
        {"PuzzleShiftGroup", makeDefault<PuzzleShiftGroup>, fullShiftGroup, compare(expectShiftGroup), nullptr},
        {"LockPanelButton", makeDefault<LockPanelButton>, fullButton, compare(expectButton),
         [](Serializable* object) { deleteButtonParts(dynamic_cast<LockPanelButton*>(object)); }},
        {"LockPanel", makeDefault<LockPanel>, fullPanel, compare(expectPanel), nullptr},
        {"LockCode", makeDefault<LockCode>, fullLockCode, compare(expectLockCode), nullptr},
    };
    // Returning a reference is sound because the static table lives until the program ends.
    return cases;
}

class PuzzlePersistenceTest : public ::testing::Test {
protected:
    // Observer lists are shared by the whole process, and groups and lock elements enter
    // themselves there by address, so each test begins and ends with none.
    void SetUp() override { ObjectManager::clear(); }
    void TearDown() override { ObjectManager::clear(); }
};

TEST_F(PuzzlePersistenceTest, DefaultAndFullObjectsComeBackAsTheSameClassWithEqualFields)
{
    for (const PersistCase& c : persistCases()) {
        // The default object sends null pointers and empty lists through the archive, the filled
        // one sends values and shared pointers.
        for (bool full : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (full ? " (full)" : " (default)"));
            Serializable* original = full ? c.makeFull() : c.makeDefault();
            Serializable* back = roundTrip(original);
            // An ASSERT, since every check after it dereferences the pointer.
            ASSERT_NE(back, nullptr);
            // The name of the class isn't enough to go by: the object was read through a base
            // pointer, so its dynamic type is compared directly.
            EXPECT_EQ(test::dynamicType(back), test::dynamicType(original));
            EXPECT_EQ(back->name_, original->name_);
            EXPECT_EQ(back->type_, original->type_);
            EXPECT_EQ(back->flags_, original->flags_);
            c.expectSame(*back, *original);
            // These parts are freed before the objects because the pointers to them are stored in
            // the objects.
            if (c.deleteParts) {
                c.deleteParts(back);
                c.deleteParts(original);
            }
            // Both objects are deleted, each with the pictures it owns. A picture shared between
            // the copy and the original would be freed twice here.
            delete back;
            delete original;
        }
    }
}

// ---------------------------------------------------------------- default construction

TEST_F(PuzzlePersistenceTest, DefaultConstructionGivesTheStartingValuesOfLoadedObjects)
{
    // Objects made by the default constructor are what reading starts from, so these values matter
    // for loaded puzzles too.
    PuzzleMozaicTile tile;
    EXPECT_EQ(tile.name_, "undefined");
    EXPECT_EQ(tile.type_, PuzzleMozaicTile::OT_PUZZLEMOZAICTILE);
    EXPECT_TRUE(tile.hasFlags(0x106));
    EXPECT_EQ(tile.getAnimTime(), 1000.0f);
    EXPECT_EQ(tile.tileStatus_, PuzzleMozaicTile::TILE_RESTING);

    PuzzleShiftGroup shiftGroup;
    EXPECT_EQ(shiftGroup.type_, PuzzleShiftGroup::OT_PUZZLESHIFTGROUP);
    // The -1 stands for no place assigned yet; a filled group in the tests has 3.
    EXPECT_EQ(shiftGroup.getIndex(), -1);
    EXPECT_EQ(shiftGroup.getResultName(), "");

    // Dynamic objects start as "OT_STATIC", the others as "OT_UNDEFINED".
    EXPECT_EQ(PuzzleCircles().type_, DynamicObject::OT_STATIC);
    EXPECT_EQ(LockCode().type_, DynamicObject::OT_STATIC);
    EXPECT_EQ(PuzzleSequence().type_, 0);
    EXPECT_EQ(PuzzleGroup().type_, 0);
    // The steps of a sequence are counted from 1, so a new one doesn't begin at 0.
    EXPECT_EQ(PuzzleSequence().currentElement_, 1);

    const PrintableText text;
    EXPECT_EQ(text.fontColor_, RGBQUAD(255, 255, 255, 255));
    EXPECT_EQ(text.fontType_, "times");
    EXPECT_EQ(text.fontSize_, 20);
    // One below the first valid index, because no character has been added yet.
    EXPECT_EQ(text.lastAddIndex_, -1);
    EXPECT_EQ(text.printDelay_, 300);
    EXPECT_EQ(text.blinkTime_, 100);
    EXPECT_TRUE(text.isInputChar_);
    EXPECT_EQ(text.inputChar_, "_");
    EXPECT_FALSE(text.isVisible_);

    const PuzzleBAC bac;
    EXPECT_EQ(bac.wordColor_, RGBQUAD(255, 255, 255, 255));
    // The text block inside the puzzle has to get the same defaults as a text built on its own.
    EXPECT_EQ(bac.printableText_.fontType_, "times");
    EXPECT_EQ(bac.selector_, nullptr);

    const LockCodeGroup wheelDefaults;
    // All three indices begin at -1, the one value that reading also accepts for a wheel without
    // symbols.
    EXPECT_EQ(wheelDefaults.currentIndex_, -1);
    EXPECT_EQ(wheelDefaults.newIndex_, -1);
    EXPECT_EQ(wheelDefaults.resultIndex_, -1);
    EXPECT_EQ(wheelDefaults.nextButton_, nullptr);
}

TEST_F(PuzzlePersistenceTest, WordDataTakesFontAndColourFromTheSettingsAtEveryConstruction)
{
    // The settings are shared by the whole program, so both keys are removed first, whatever an
    // earlier test left in them.
    configuration_.erase("default_ftype");
    configuration_.erase("default_fcolor");
    const PuzzleBAC::wordData unset;
    EXPECT_EQ(unset.fontType_, "");
    EXPECT_EQ(unset.color, RGBQUAD(0, 0, 0, 255)); // unreadable colour: opaque black
    EXPECT_EQ(unset.groupIndex_, -1);

    configuration_["default_ftype"] = "arial";
    // The colour is split byte by byte from the highest: 0x10 is red, 0x20 green, 0x30 blue and
    // 0x40 alpha.
    configuration_["default_fcolor"] = "0x10203040";
    // Built after the settings have changed. That it differs from the first word shows that they
    // are looked up for each new object and not once for the program.
    const PuzzleBAC::wordData set;
    EXPECT_EQ(set.fontType_, "arial");
    EXPECT_EQ(set.color, RGBQUAD(0x10, 0x20, 0x30, 0x40));
    // Leaves the settings without these keys, so later words aren't built with the values of this
    // test.
    configuration_.erase("default_ftype");
    configuration_.erase("default_fcolor");
}

TEST_F(PuzzlePersistenceTest, ShiftGroupRefusesAnEmptyResultNameAsFatal)
{
    PuzzleShiftGroup group;
    group.setResultName("piece2");
    EXPECT_EQ(group.getResultName(), "piece2");
    // The call ends the process with code 42, so GoogleTest runs it in a child process and this
    // one carries on.
    EXPECT_EXIT(group.setResultName(""), ::testing::ExitedWithCode(42), "");
}

// ---------------------------------------------------------------- stored forms

TEST_F(PuzzlePersistenceTest, KeyPadStoresKeepPressedTwiceAndTheSecondByteWins)
{
    // Two pads that differ in this one flag and are otherwise new, so whatever differs in their
    // bytes comes from the flag.
    LockPanel pressed;
    pressed.keepPressed_ = true;
    const LockPanel released;
    const std::string on = bytesOf(pressed);
    const std::string off = bytesOf(released);
    // Bytes can be compared place by place only if both pads take up the same length.
    ASSERT_EQ(on.size(), off.size());

    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < on.size(); ++i)
        if (on[i] != off[i])
            differing.push_back(i);
    // One flag has to change exactly two bytes, and the next check requires them to be neighbours.
    ASSERT_EQ(differing.size(), 2u);
    EXPECT_EQ(differing[1], differing[0] + 1);
    // A set flag is stored as 1 in both places, which the byte patterns below rely on.
    EXPECT_EQ(on[differing[0]], 1);
    EXPECT_EQ(on[differing[1]], 1);

    struct ByteCase {
        char first;
        char second;
        bool expected;
    };
    // The mixed patterns decide it: 1 then 0 must read as false and 0 then 1 as true, so the
    // second byte is the one that counts.
    for (const ByteCase& c : {ByteCase{1, 0, false}, ByteCase{0, 1, true}, ByteCase{1, 1, true}}) {
        // Each pattern begins with a new copy of the stored pad, so changes don't add up from row
        // to row.
        std::string bytes = on;
        bytes[differing[0]] = c.first;
        bytes[differing[1]] = c.second;
        LockPanel back;
        readInto(bytes, back);
        EXPECT_EQ(back.keepPressed_, c.expected) << int(c.first) << "," << int(c.second);
        // What follows the doubled flag is read from the right place.
        EXPECT_EQ(back.autoSolveTimer_, pressed.autoSolveTimer_);
    }
}

TEST_F(PuzzlePersistenceTest, ReadingAMazeRebuildsItsWorldBallAndWallsInStoredOrder)
{
    // Without walls the world must hold the ball alone; with three it must hold four bodies.
    for (std::size_t walls : {0u, 3u}) {
        SCOPED_TRACE(walls);
        std::unique_ptr<PuzzlePhysicMaze> original(fullMaze());
        // The filled maze has three walls, so this either empties the list or leaves it as it is.
        original->fixPositions_.resize(walls);
        std::unique_ptr<Serializable> read(roundTrip(original.get()));
        auto* maze = dynamic_cast<PuzzlePhysicMaze*>(read.get());
        ASSERT_NE(maze, nullptr);
        // Everything below goes through the world, so the test stops here if reading didn't build
        // one.
        ASSERT_NE(maze->getWorld(), nullptr);
        EXPECT_EQ(maze->getWorld()->GetGravity().y, 9.5f);
        // The ball and one body per wall, nothing else.
        EXPECT_EQ(maze->getWorld()->GetBodyCount(), static_cast<int>(walls + 1));
        ASSERT_NE(maze->getActorBody(), nullptr);
        EXPECT_EQ(maze->getActorBody()->GetType(), b2_dynamicBody);
        // Box2D stops moving a body that has fallen asleep until something wakes it; the ball must
        // be kept out of that.
        EXPECT_FALSE(maze->getActorBody()->IsSleepingAllowed());
        // The stored x of 100 divided by the scale of 50 puts the ball at 2.
        EXPECT_FLOAT_EQ(maze->getActorBody()->GetPosition().x, 100.0f / 50.0f);
        ASSERT_EQ(maze->getWalls().size(), walls);
        // Matching place and angle by index shows that the bodies follow the stored order: x of
        // 50, 200 and 10 become 1, 4 and 0.2.
        for (std::size_t i = 0; i < walls; ++i) {
            const Vector5d& stored = original->fixPositions_[i];
            EXPECT_EQ(maze->getWalls()[i]->GetType(), b2_staticBody);
            EXPECT_FLOAT_EQ(maze->getWalls()[i]->GetPosition().x, static_cast<float>(stored.x_ / 50.0));
            EXPECT_FLOAT_EQ(maze->getWalls()[i]->GetAngle(), static_cast<float>(stored.rho_));
        }
    }
}

TEST_F(PuzzlePersistenceTest, GroupsReadBackIndependentWithTheirStateAndObserveTheirObjects)
{
    std::unique_ptr<PuzzleGroups> original(fullGroups());
    // Drops whatever building the original left in the observer lists, so that the checks below
    // see only the groups read back.
    ObjectManager::clear();
    std::unique_ptr<Serializable> read(roundTrip(original.get()));
    auto* groups = dynamic_cast<PuzzleGroups*>(read.get());
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->groups_.size(), 2u);
    // References into the list, whose addresses are compared with the observers. They end with the
    // set and aren't used after it is destroyed.
    PuzzleGroup& first = groups->groups_[0].first;
    PuzzleGroup& second = groups->groups_[1].first;
    // A group solved before the save stays solved: its objects are gone from the scene.
    EXPECT_TRUE(second.isDone());
    EXPECT_TRUE(first.isChecked());
    // Changing an object's flag in one group must leave the other group alone, so the two share no
    // data.
    first.objects_[0].second = false;
    EXPECT_TRUE(second.objects_[0].second);

    // Returns a copy of the list. Asking for an unknown source adds an empty list to the map,
    // which the final loop accepts.
    const auto observers = [](const std::string& source) { return ObjectManager::observers_[source]; };
    EXPECT_EQ(observers("first.a"), std::vector<Serializable*>{&first});
    EXPECT_EQ(observers("first.b"), std::vector<Serializable*>{&first});
    EXPECT_EQ(observers("second.b"), std::vector<Serializable*>{&second});

    // Destroying the set takes its groups out of every observer list.
    read.reset();
    for (const auto& [source, list] : ObjectManager::observers_)
        EXPECT_TRUE(list.empty()) << source;
}

TEST_F(PuzzlePersistenceTest, CopiedGroupsStartOverAndCopiedLockElementsKeepTheirState)
{
    std::unique_ptr<PuzzleGroup> group(fullGroup());
    // Set to a wrong value on purpose: the copy must get its type from its own construction and
    // not take over this 0.
    group->type_ = 0;
    const PuzzleGroup copy(*group);
    EXPECT_EQ(copy.name_, "group");
    EXPECT_EQ(copy.objects_, group->objects_);
    EXPECT_EQ(copy.getTimer(), group->getTimer());
    // What describes the group, its objects and its time limit, is copied, while the elapsed time
    // and the two marks go back to their beginnings.
    EXPECT_EQ(copy.currentTime_, 0);
    EXPECT_FALSE(copy.isChecked());
    EXPECT_FALSE(copy.isDone());
    EXPECT_EQ(copy.type_, PuzzleGroup::OT_PUZZLEGROUP);
    // The copy enters itself as an observer. The original isn't in the list, because its objects
    // were filled in directly.
    EXPECT_EQ(ObjectManager::observers_["group.a"], std::vector<Serializable*>{const_cast<PuzzleGroup*>(&copy)});

    std::unique_ptr<PuzzleLockElement> element(fullLockElement());
    const PuzzleLockElement elementCopy(*element);
    // Unlike a group, a copied lock element keeps its attempts, marks and zone.
    expectLockElement(elementCopy, *element);
    EXPECT_EQ(elementCopy.type_, PuzzleLockElement::OT_PUZZLELOCKELEMENT);
    EXPECT_EQ(ObjectManager::observers_["bolt"],
              std::vector<Serializable*>{const_cast<PuzzleLockElement*>(&elementCopy)});
}

TEST_F(PuzzlePersistenceTest, LockElementsReadFromASnapshotObserveTheirParts)
{
    std::unique_ptr<PuzzleLock> original(fullLock());
    // As with the groups, only entries made by reading should remain.
    ObjectManager::clear();
    std::unique_ptr<Serializable> read(roundTrip(original.get()));
    auto* lock = dynamic_cast<PuzzleLock*>(read.get());
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(lock->elementsList_.size(), 2u);
    // The observer must be the element inside the lock's list, so the elements may not be moved
    // once they have registered.
    EXPECT_EQ(ObjectManager::observers_["boltA"], std::vector<Serializable*>{&lock->elementsList_[0]});
    EXPECT_EQ(ObjectManager::observers_["boltB"], std::vector<Serializable*>{&lock->elementsList_[1]});
    // Destroying the lock must take both elements out of the lists, or the manager would be left
    // with pointers to freed objects.
    read.reset();
    EXPECT_TRUE(ObjectManager::observers_["boltA"].empty());
    EXPECT_TRUE(ObjectManager::observers_["boltB"].empty());
}

// ---------------------------------------------------------------- contradicting data refused

// Writes the object by value, spoils it, and expects reading to refuse it.
template <class T>
void expectRefused(const std::function<T*()>& make, const std::function<void(T&)>& spoil)
{
    // Holds the spoiled object until the end of the check, so its pictures are freed although
    // reading fails.
    std::unique_ptr<T> object(make());
    spoil(*object);
    // Writing takes the contradiction as it is; it is the reading side that must notice it.
    const std::string bytes = bytesOf(*object);
    // A fresh object to read into. It is destroyed normally after the refusal, whatever was read
    // before that.
    T back;
    EXPECT_THROW(readInto(bytes, back), PuzzleDataError);
}

TEST_F(PuzzlePersistenceTest, StoredCountsThatDoNotFitTheirListsAreRefused)
{
    // Each check is a closure, because expectRefused() is instantiated for a different class from
    // row to row.
    struct RefusalCase {
        const char* name;
        std::function<void()> check;
    };
    const std::vector<RefusalCase> cases = {
        {"fewer start angles than circles",
         [] { expectRefused<PuzzleCircles>(fullCircles, [](PuzzleCircles& c) { c.circleAngles_.pop_back(); }); }},
        {"more start angles than circles",
         [] { expectRefused<PuzzleCircles>(fullCircles, [](PuzzleCircles& c) { c.circleAngles_.push_back(1.0); }); }},
        {"tool frames without offsets",
         [] {
             // The filled collector has two tool frames; with one offset taken away the second
             // frame has none.
             expectRefused<PuzzleCollector>(fullCollector,
                                            [](PuzzleCollector& c) { c.instrumentDifference_.pop_back(); });
         }},
        {"shown symbol past the wheel",
         [] { expectRefused<LockCode>(fullLockCode, [](LockCode& l) { l.groupList_[0].currentIndex_ = 3; }); }},
        {"incoming symbol below -1",
         [] { expectRefused<LockCode>(fullLockCode, [](LockCode& l) { l.groupList_[1].newIndex_ = -2; }); }},
        {"target symbol on an empty wheel",
         [] {
             // The second wheel has a single symbol. Once it is emptied, even index 0 points past
             // the end.
             expectRefused<LockCode>(fullLockCode, [](LockCode& l) {
                 l.groupList_[1].release();
                 l.groupList_[1].resultIndex_ = 0;
             });
         }},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }

    // The edges that still fit are read.
    std::unique_ptr<LockCode> edge(fullLockCode());
    // The first wheel has three symbols, so 2 is the highest index that fits and 3, tried above,
    // the first that doesn't.
    edge->groupList_[0].currentIndex_ = 2; // last symbol
    edge->groupList_[0].newIndex_ = -1;    // none sliding in
    LockCode back;
    EXPECT_NO_THROW(readInto(bytesOf(*edge), back));
}

// Whether reading the object, its list grown to `count` entries by `grow`, is refused.
template <class T, class Grow>
bool refusedWith(std::size_t count, Grow grow)
{
    // Begins with a default object, so the length of the list is the only thing that could be
    // refused.
    T object;
    grow(object, count);
    const std::string bytes = bytesOf(object);
    T back;
    // Only ValueRangeError counts as a refusal for length. Another exception leaves the function
    // and fails the test.
    try {
        readInto(bytes, back);
    } catch (const ValueRangeError&) {
        return true;
    }
    return false;
}

TEST_F(PuzzlePersistenceTest, ListsLongerThanAPuzzlePlaysAreRefused)
{
    // New wheels have all indices at -1 and no symbols, which fits together, so only their number
    // is put to the test.
    const auto wheels = [](LockCode& lock, std::size_t count) { lock.groupList_.resize(count); };
    const auto steps = [](PuzzleSequence& bells, std::size_t count) { bells.elements_.resize(count); };
    const auto walls = [](PuzzlePhysicMaze& board, std::size_t count) {
        // Walls get a real size, because reading builds a physics body from each of them.
        board.fixPositions_.assign(count, Vector5d(50, 50, 100, 10, 0));
    };
    struct Case {
        const char* what;
        std::function<bool()> refused;
        bool expected;
    };
    // Each limit is tried exactly and one above, so a comparison that is off by one fails in one
    // of the two rows.
    const Case cases[] = {
        {"the most wheels", [&] { return refusedWith<LockCode>(LockCode::MOST_WHEELS, wheels); }, false},
        {"one wheel more", [&] { return refusedWith<LockCode>(LockCode::MOST_WHEELS + 1, wheels); }, true},
        {"the most steps", [&] { return refusedWith<PuzzleSequence>(PuzzleSequence::MOST_STEPS, steps); }, false},
        {"one step more", [&] { return refusedWith<PuzzleSequence>(PuzzleSequence::MOST_STEPS + 1, steps); }, true},
        {"the most walls", [&] { return refusedWith<PuzzlePhysicMaze>(PuzzlePhysicMaze::MOST_WALLS, walls); }, false},
        {"one wall more", [&] { return refusedWith<PuzzlePhysicMaze>(PuzzlePhysicMaze::MOST_WALLS + 1, walls); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.refused(), c.expected);
    }
}

// ---------------------------------------------------------------- destructors

// A picture that counts its destruction.
class CountedPicture : public DynamicObject {
public:
    // The counter belongs to the test and must outlive the picture, since the destructor writes to
    // it.
    explicit CountedPicture(int* destroyed) : DynamicObject("counted"), destroyed_(destroyed) {}
    ~CountedPicture() override { ++*destroyed_; }

private:
    int* destroyed_;
};

TEST_F(PuzzlePersistenceTest, DestructorsDeleteWhatTheyOwnAndLeaveWhatTheyOnlyName)
{
    struct OwnershipCase {
        const char* name;
        // Builds the owner with counted pictures; returns the pictures it must leave alone.
        std::function<Serializable*(int*, std::vector<Serializable*>&)> build;
        // What the counter must show right after the owner is deleted; the pictures that are left
        // alone aren't included.
        int owned; // pictures the owner must delete
    };
    const std::vector<OwnershipCase> cases = {
        {"PuzzleMozaic frames",
         [](int* n, std::vector<Serializable*>&) {
             auto* m = new PuzzleMozaic;
             m->frameEmpty_ = new CountedPicture(n);
             m->frameStatic_ = new CountedPicture(n);
             // One frame stays null, so the destructor has to cope with a missing picture; two are
             // left to count.
             m->frameRotating_ = nullptr;
             return static_cast<Serializable*>(m);
         },
         2},
        {"PuzzleController key, movable and rotating parts, not its draw list",
         [](int* n, std::vector<Serializable*>& kept) {
             auto* c = new PuzzleController;
             // One picture in each of the three lists makes three; the entry without a picture
             // adds nothing.
             c->key_ = {{new CountedPicture(n), 0, 0, 0.0f}, {nullptr, 0, 0, 0.0f}};
             c->movable_ = {{new CountedPicture(n), 0, 0, 0.0f}};
             c->rotable_ = {{new CountedPicture(n), 0, 0, 0.0f}};
             kept.push_back(new CountedPicture(n));
             // The draw list names a foreign picture and one the controller owns. The first must
             // survive, and the second must be deleted once and not twice.
             c->drawableList_ = {kept.back(), c->key_[0].object_};
             return static_cast<Serializable*>(c);
         },
         3},
        {"PuzzleBAC selector",
         [](int* n, std::vector<Serializable*>&) {
             auto* b = new PuzzleBAC;
             b->selector_ = new CountedPicture(n);
             return static_cast<Serializable*>(b);
         },
         1},
        {"PuzzleCollector elements, frames and pictures, not its draw list",
         [](int* n, std::vector<Serializable*>& kept) {
             auto* c = new PuzzleCollector;
             auto* element = new PuzzleCollectorElement;
             // Seven pictures in all: two in this element, the source zone, the two items, one
             // tool frame and one source frame.
             element->drawableList_ = {new CountedPicture(n), nullptr, new CountedPicture(n)};
             // A null element and the null pictures beside the real ones must be passed over.
             c->elementList_ = {element, nullptr};
             c->sourceZone_ = new CountedPicture(n);
             c->instrumentZone_ = nullptr;
             c->srcItem_ = new CountedPicture(n);
             c->item_ = new CountedPicture(n);
             c->instrumentFrames_ = {new CountedPicture(n), nullptr};
             c->sourceZoneFrames_ = {new CountedPicture(n)};
             kept.push_back(new CountedPicture(n));
             // As with the controller, the draw list mixes a foreign picture with an owned one.
             c->drawList_ = {kept.back(), c->sourceZone_};
             return static_cast<Serializable*>(c);
         },
         7},
        {"PuzzleCircles circles",
         [](int* n, std::vector<Serializable*>&) {
             auto* c = new PuzzleCircles;
             // Two pictures with a null between them; the flag beside a picture has no influence
             // on who frees it.
             c->circles_ = {{new CountedPicture(n), false}, {nullptr, true}, {new CountedPicture(n), true}};
             return static_cast<Serializable*>(c);
         },
         2},
        {"PuzzlePhysicMaze ball picture",
         [](int* n, std::vector<Serializable*>&) {
             auto* m = new PuzzlePhysicMaze;
             m->actor_ = new CountedPicture(n);
             // The world comes first because Box2D makes bodies inside a world. The maze is then
             // destroyed with a ball and a wall in place, and its picture must go exactly once.
             m->createWorld();
             m->createActor({10, 10, 4, 4, 0});
             m->addWall(0, 0, 10, 10, 0);
             return static_cast<Serializable*>(m);
         },
         1},
        {"LockCode buttons, masks and symbols",
         [](int* n, std::vector<Serializable*>&) {
             auto* l = new LockCode;
             LockCodeGroup first;
             first.nextButton_ = new CountedPicture(n);
             first.prevButton_ = new CountedPicture(n);
             first.mask_ = new CountedPicture(n);
             // With the two buttons and the mask, the two symbols make five; the second wheel adds
             // one symbol for a total of six.
             first.symbolList_ = {new CountedPicture(n), nullptr, new CountedPicture(n)};
             LockCodeGroup second;
             second.symbolList_ = {new CountedPicture(n)};
             // The list gets copies with the same pointers, while the two locals end with this
             // function. The pictures must still be there when the lock is deleted.
             l->groupList_ = {first, second};
             return static_cast<Serializable*>(l);
         },
         6},
        {"LockPanel, not the keys entered",
         [](int* n, std::vector<Serializable*>& kept) {
             auto* p = new LockPanel;
             kept.push_back(new CountedPicture(n));
             // The same key entered twice: a panel that deleted its entries would free this
             // picture two times.
             p->digits_ = {kept.back(), kept.back()};
             return static_cast<Serializable*>(p);
         },
         0},
        {"LockPanelButton, its pictures",
         [](int* n, std::vector<Serializable*>&) {
             auto* b = new LockPanelButton;
             // The three pictures belong to the key; its panel pointer isn't set here.
             b->on_ = new CountedPicture(n);
             b->off_ = new CountedPicture(n);
             b->digit_ = new CountedPicture(n);
             return static_cast<Serializable*>(b);
         },
         3},
        {"PuzzleSequence, not its zones",
         [](int* n, std::vector<Serializable*>& kept) {
             auto* s = new PuzzleSequence;
             auto* zone = new CountedPicture(n);
             // The zone isn't added as a child this time, so the sequence only refers to it
             // through a step and must not free it.
             kept.push_back(zone);
             PuzzleSequence::zoneElement element;
             element.zones_ = {zone};
             s->elements_ = {element};
             return static_cast<Serializable*>(s);
         },
         0},
    };
    for (const OwnershipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the owner is built, because the pictures keep its address.
        int destroyed = 0;
        std::vector<Serializable*> kept;
        Serializable* owner = c.build(&destroyed, kept);
        // Deleted through the base pointer, as the table doesn't know the class; the virtual
        // destructor finds the right one.
        delete owner;
        EXPECT_EQ(destroyed, c.owned);
        // The pictures left alone are still valid and are freed here by the test itself.
        for (Serializable* picture : kept)
            delete picture;
        // The total shows that none was lost or freed twice: the collector's 7 and its one kept
        // picture make 8.
        EXPECT_EQ(destroyed, c.owned + static_cast<int>(kept.size()));
    }
}

} // namespace
} // namespace vantor
