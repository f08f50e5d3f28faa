/*
 * Prepares, opens, resets and hints hidden-object sets built straight into the repository of a
 * Hidden, then reads back item states, object flags and queued steps. Items hold raw pointers to
 * scene objects that the fixture owns in objects_, so the two are cleared together whenever a test
 * starts over. Calls follow the order the sets need: startSet chooses the items and marks the set
 * as prepared, activateSet makes it current, and hintRandomObjects then works on the current set.
 */
#include "scene/gameplay/Hidden.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/object/Stepper.h"

namespace vantor {
namespace {

// Bits expected on top of 0x1000 once an object's item is chosen. Scenery is expected at 0x1102,
// which has 0x100 and 0x2 but lacks 0x4, so bit 0x4 tells the two apart.
constexpr std::uint64_t IN_PLAY = 0x106;

// A set "room" of items named a, b, c... each standing for one scene object of the same
// name (flags 0x1000 only, so every change shows), plus an empty set "empty".
class HiddenTest : public ::testing::Test {
protected:
    // A fixed seed makes whatever is drawn from std::rand repeat from run to run.
    void SetUp() override { std::srand(7); }

    // Use the returned reference at once, as the tests do: adding another item may move the stored
    // ones. With several objects, all of them carry the item's name.
    HiddenItem& addItem(const std::string& name, bool persistent = false, bool hide = false, int objects = 1)
    {
        HiddenItem item;
        item.name_ = name;
        item.persistent_ = persistent;
        item.hide_ = hide;
        for (int i = 0; i < objects; ++i) {
            objects_.push_back(std::make_unique<Serializable>(name));
            objects_.back()->flags_ = 0x1000;
            item.objects_.push_back(HiddenObject{objects_.back().get(), false, false});
        }
        HiddenSet& set = hidden_.repo_["room"];
        set.name_ = "room";
        set.items_.push_back(item);
        return set.items_.back();
    }

    // Indexing creates the set when it is missing, so a call after repo_.clear() brings back an
    // empty "room".
    HiddenSet& room() { return hidden_.repo_["room"]; }

    std::set<std::string> itemsInPlay()
    {
        std::set<std::string> names;
        for (const HiddenItem& item : room().items_)
            if (item.active_)
                names.insert(item.name_);
        return names;
    }

    // Finds the first object of that name. An unknown name throws, so a typo in a test fails there
    // and does not go on with a wrong object.
    Serializable& object(const std::string& name)
    {
        for (auto& object : objects_)
            if (object->getName() == name)
                return *object;
        throw std::runtime_error(name);
    }

    Hidden hidden_;
    std::vector<std::unique_ptr<Serializable>> objects_;
};

// The count includes the persistent item: 3 gives "key" plus two random ones. Counts of 0 and -1
// still leave "key" in play, and 40 is cut to the five items there are.
TEST_F(HiddenTest, StartingASetChoosesPersistentItemsAndThenRandomOnesUpToTheCount)
{
    struct Case {
        int count;
        std::size_t chosen;
    };
    const Case cases[] = {{-1, 1}, {0, 1}, {1, 1}, {3, 3}, {5, 5}, {40, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The items point into objects_, so the sets go first and no item is left with a dangling
        // pointer.
        hidden_.repo_.clear();
        objects_.clear();
        addItem("key", true);
        for (const char* name : {"cup", "pen", "map", "owl"})
            addItem(name);
        EXPECT_TRUE(hidden_.startSet("room", c.count, true));
        EXPECT_TRUE(room().initted_);
        EXPECT_TRUE(room().compactNames_);
        const std::set<std::string> chosen = itemsInPlay();
        EXPECT_EQ(chosen.size(), c.chosen);
        EXPECT_EQ(chosen.count("key"), 1u);
        // Chosen objects are in play; the others are scenery (seen, not taken).
        for (const HiddenItem& item : room().items_) {
            const Serializable& o = *item.objects_[0].object_;
            EXPECT_EQ(item.objects_[0].activated_, item.active_);
            // A chosen object ends at 0x1106, one left out at 0x1102.
            EXPECT_EQ(o.getFlags(), item.active_ ? 0x1000u | IN_PLAY : 0x1102u) << item.name_;
        }
        // The open items head the list.
        for (std::size_t i = 0; i < room().items_.size(); ++i)
            EXPECT_EQ(room().items_[i].active_, i < c.chosen) << i;
    }
}

// Asking for 5 after 2 of the 4 were chosen ends with all 4 in play, so the first choice stays and
// the count is cut to what is left.
TEST_F(HiddenTest, ASecondInitOnlyChoosesAmongTheItemsTheFirstLeftOut)
{
    for (const char* name : {"cup", "pen", "map", "owl"})
        addItem(name);
    ASSERT_TRUE(hidden_.initSet("room", 2, false));
    const std::set<std::string> first = itemsInPlay();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_TRUE(hidden_.initSet("room", 5, false));
    EXPECT_EQ(itemsInPlay().size(), 4u);
    EXPECT_FALSE(room().compactNames_);
}

// The hide flag wins over both outcomes: "ghost" is chosen without gaining the in-play bits, and
// "shade" is left out without becoming scenery.
TEST_F(HiddenTest, HiddenItemsStayOutOfSightWhetherChosenOrNot)
{
    addItem("ghost", true, true);
    addItem("shade", false, true);
    EXPECT_TRUE(hidden_.startSet("room", 0, true));
    EXPECT_EQ(object("ghost").getFlags(), 0x1000u);
    EXPECT_EQ(object("shade").getFlags(), 0x1000u);
    EXPECT_EQ(itemsInPlay(), std::set<std::string>{"ghost"});
}

// Several rounds are run because the order is random. The two top names are compared as a set,
// since "b" and "d" may come in either order.
TEST_F(HiddenTest, ShufflingPutsTheFirstItemsOnTop)
{
    addItem("a");
    addItem("b").first_ = true;
    addItem("c");
    addItem("d").first_ = true;
    for (int round = 0; round < 8; ++round) {
        hidden_.resetSet("room", "");
        // Making every item persistent puts all four in play, so the choice cannot affect the
        // order and the shuffle alone is tested.
        for (HiddenItem& item : room().items_)
            item.persistent_ = true;
        ASSERT_TRUE(hidden_.startSet("room", 4, true));
        std::set<std::string> top = {room().items_[0].name_, room().items_[1].name_};
        EXPECT_EQ(top, (std::set<std::string>{"b", "d"})) << round;
    }
}

TEST_F(HiddenTest, UnknownSetsChangeNothing)
{
    addItem("cup");
    EXPECT_FALSE(hidden_.initSet("attic", 3, true));
    EXPECT_FALSE(hidden_.startSet("attic", 3, true));
    EXPECT_FALSE(hidden_.activateSet("attic"));
    hidden_.resetSet("attic", "");
    hidden_.setCompactNames("attic", true);
    hidden_.shuffleSet("attic");
    // A lookup by indexing would have added "attic" here and made the size 2.
    EXPECT_EQ(hidden_.repo_.size(), 1u);
    EXPECT_FALSE(room().compactNames_);
    EXPECT_EQ(object("cup").getFlags(), 0x1000u);
}

TEST_F(HiddenTest, OnlyAPreparedUnfinishedSetOpens)
{
    addItem("cup");
    hidden_.repo_["empty"].name_ = "empty";
    struct Case {
        const char* what;
        const char* set;
        bool prepare;
        int count;
        bool opens;
    };
    const Case cases[] = {
        {"not prepared", "room", false, 1, false},
        {"prepared", "room", true, 1, true},
        {"prepared with nothing chosen", "room", true, 0, false},
        {"without items", "empty", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the preparation left by the case before; otherwise "prepared with nothing chosen"
        // would still find "cup" in play.
        hidden_.resetSet("room", "");
        // A marker name shows that a refused set leaves the current one as it was.
        hidden_.currSet_ = "before";
        if (c.prepare)
            hidden_.startSet(c.set, c.count, true);
        EXPECT_EQ(hidden_.activateSet(c.set), c.opens);
        EXPECT_EQ(hidden_.currSet_, c.opens ? c.set : "before");
    }
    // The last case was refused, so the current name is still "before" and the call has something
    // to clear.
    hidden_.deactivateSet();
    EXPECT_EQ(hidden_.currSet_, "");
    EXPECT_EQ(hidden_.getCurrentSet(), nullptr);
}

// The single object of the single item is collected, which leaves nothing to find although the set
// is prepared.
TEST_F(HiddenTest, AFinishedSetDoesNotOpen)
{
    addItem("cup");
    hidden_.startSet("room", 1, true);
    room().items_[0].objects_[0].collected_ = true;
    EXPECT_FALSE(hidden_.activateSet("room"));
}

TEST_F(HiddenTest, ResettingClearsThePreparationAndTurnsObjectsIntoScenery)
{
    addItem("cup", true);
    addItem("ghost", true, true);
    // This set exists to be first in name order, so that the reset with an empty name hits it and
    // leaves "room" prepared.
    hidden_.repo_["attic"].name_ = "attic";
    ASSERT_TRUE(hidden_.startSet("room", 2, true));
    room().items_[0].objects_[0].collected_ = true;
    // An empty name resets the first set by name: "attic" comes before "room".
    hidden_.resetSet("", "ignored");
    EXPECT_TRUE(room().initted_);
    hidden_.resetSet("room", "ignored");
    EXPECT_FALSE(room().initted_);
    for (const HiddenItem& item : room().items_) {
        EXPECT_FALSE(item.initted_);
        EXPECT_FALSE(item.active_);
        EXPECT_FALSE(item.objects_[0].activated_);
        EXPECT_FALSE(item.objects_[0].collected_);
    }
    // "cup" loses bit 0x4 and becomes scenery, while the hidden "ghost" gets none of the scenery
    // bits.
    EXPECT_EQ(object("cup").getFlags(), 0x1102u);
    EXPECT_EQ(object("ghost").getFlags(), 0x1000u);
}

TEST_F(HiddenTest, CompactNamesIsSetPerSet)
{
    addItem("cup");
    hidden_.setCompactNames("room", true);
    EXPECT_TRUE(room().compactNames_);
    hidden_.setCompactNames("room", false);
    EXPECT_FALSE(room().compactNames_);
}

TEST_F(HiddenTest, HintingMakesDistinctObjectsStillToFindBlink)
{
    struct Case {
        int count;
        std::size_t blinking;
    };
    // Five counting objects, one of them found: four can blink.
    const Case cases[] = {{0, 0}, {-2, 0}, {3, 3}, {4, 4}, {9, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        hidden_.repo_.clear();
        objects_.clear();
        for (const char* name : {"cup", "pen", "map", "owl", "jar"})
            addItem(name, true);
        // Not persistent, and the set is started with count 0, so this item stays out and must not
        // blink.
        addItem("not_chosen");
        ASSERT_TRUE(hidden_.startSet("room", 0, true));
        ASSERT_TRUE(hidden_.activateSet("room"));
        HiddenObject& found = room().items_[0].objects_[0];
        found.collected_ = true;
        // Every object gets a pending step, so the checks can tell a queue replaced by the blink
        // from one left alone.
        for (auto& o : objects_)
            o->addStep(Step(ST_SHOW, 500));
        EXPECT_TRUE(hidden_.hintRandomObjects(c.count));
        std::size_t blinking = 0;
        for (auto& o : objects_) {
            if (!o->hasStep(ST_BLINK))
                continue;
            ++blinking;
            EXPECT_NE(o->getName(), "not_chosen");
            // The pending steps made way for the one blink.
            ASSERT_EQ(o->stepper_->steps_.size(), 1u);
        }
        EXPECT_EQ(blinking, c.blinking);
        // A found object's own sequence is left to run.
        ASSERT_EQ(found.object_->stepper_->steps_.size(), 1u);
        EXPECT_EQ(found.object_->stepper_->steps_[0].getType(), ST_SHOW);
    }
}

// The set is prepared but not activated, so there is no current set, although "cup" itself is in
// play.
TEST_F(HiddenTest, HintingWithoutACurrentSetDoesNothing)
{
    addItem("cup", true);
    hidden_.startSet("room", 0, true);
    EXPECT_FALSE(hidden_.hintRandomObjects(3));
    EXPECT_FALSE(object("cup").hasStep(ST_BLINK));
    // A current name that no set has.
    hidden_.currSet_ = "gone";
    EXPECT_FALSE(hidden_.hintRandomObjects(3));
}

} // namespace
} // namespace vantor
