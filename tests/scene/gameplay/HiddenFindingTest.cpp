#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/core/Snapshot.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "support/CaseNames.h"
#include "support/LogCapture.h"
#include "support/SmallLevel.h"
#include "support/SnapshotRoundTrip.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

using Names = std::vector<std::string>;

// A list with three lines, 100 x 20 each, stacked from (10, 40), and a set "room" whose
// items each stand for scene objects 40 pixels wide named like the item.
class HiddenFinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::srand(3);
        ObjectManager::bus_.clear();
        configuration_.erase("hidden_out_effect");
        for (int i = 0; i < 3; ++i)
            hidden_.lines_.emplace_back(10.0, 40.0 + 20.0 * i, 100.0, 20.0);
        room().name_ = "room";
        hidden_.setType(47); // as levels store the list
    }
    void TearDown() override
    {
        SceneManager::clearEffectObjects();
        configuration_.erase("hidden_out_effect");
        ObjectManager::bus_.clear();
    }

    HiddenSet& room() { return hidden_.repo_["room"]; }

    DynamicObject* makeObject(const std::string& name)
    {
        objects_.push_back(std::make_unique<DynamicObject>(name));
        objects_.back()->setPlacement(Vector5d(0.0, 0.0, 40.0, 30.0, 0.0));
        return objects_.back().get();
    }

    // An item chosen and in play, with one object per name.
    HiddenItem& addItem(const std::string& name, const Names& objectNames)
    {
        HiddenItem item;
        item.name_ = name;
        item.wname_ = name;
        for (const std::string& objectName : objectNames)
            item.objects_.push_back(HiddenObject{makeObject(objectName), false, false});
        item.activate();
        room().items_.push_back(item);
        return room().items_.back();
    }

    // Items a, b, c, d, e in that order, one object each, and the set open.
    void fiveItems()
    {
        for (const char* name : {"a", "b", "c", "d", "e"})
            addItem(name, {name});
        room().initted_ = true;
        ASSERT_TRUE(hidden_.activateSet("room"));
    }

    // The names the lines show, "-" for a blank line.
    Names shownLines() const
    {
        Names names;
        for (std::size_t i = 0; i < hidden_.lines_.size(); ++i) {
            const HiddenItem* item = hidden_.itemOnLine(i);
            names.push_back(item != nullptr ? item->name_ : "-");
        }
        return names;
    }

    // The one object of that name, made on first use: items that hold it share it.
    DynamicObject* sharedObject(const std::string& name)
    {
        for (const auto& object : objects_)
            if (object->getName() == name)
                return object.get();
        return makeObject(name);
    }

    // Items in that order, in play: "key" and "iron" both hold the one object "key", "lamp"
    // holds "glass" and "wick", any other item an object of its own name. The set is open.
    void sharedKeyItems(const Names& order)
    {
        for (const std::string& name : order) {
            HiddenItem item;
            item.name_ = name;
            item.wname_ = name;
            const Names objectNames = name == "iron"   ? Names{"key"}
                                      : name == "lamp" ? Names{"glass", "wick"}
                                                       : Names{name};
            for (const std::string& objectName : objectNames)
                item.objects_.push_back(HiddenObject{sharedObject(objectName), false, false});
            item.activate();
            room().items_.push_back(item);
        }
        room().initted_ = true;
        ASSERT_TRUE(hidden_.activateSet("room"));
    }

    // Whether the item is drawn on one of the lines.
    bool onALine(const HiddenItem& item) const
    {
        for (std::size_t i = 0; i < hidden_.lines_.size(); ++i)
            if (hidden_.itemOnLine(i) == &item)
                return true;
        return false;
    }

    std::vector<Event> eventsFrom(const std::string& source)
    {
        std::vector<Event> events;
        for (const Event& event : ObjectManager::getBus())
            if (event.source_ == source)
                events.push_back(event);
        return events;
    }

    static std::vector<std::int32_t> kinds(const Serializable& object)
    {
        std::vector<std::int32_t> kinds;
        for (const Step& step : object.stepper_->steps_)
            kinds.push_back(step.getType());
        return kinds;
    }

    Hidden hidden_;
    std::vector<std::unique_ptr<DynamicObject>> objects_;
};

TEST_F(HiddenFinding, OnlyObjectsOnShownLinesAreFoundAndListed)
{
    fiveItems();
    Serializable* d = room().items_[3].objects_[0].object_;
    struct Case {
        const char* clicked;
        bool listed;
    };
    // Three lines show a, b and c; d and e wait. "#" cuts a piece's name to its item's.
    const Case cases[] = {{"d", false}, {"e", false}, {"zzz", false}, {"", false}, {"a", true}, {"c#2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        EXPECT_EQ(hidden_.isListed(c.clicked), c.listed);
    }
    // Clicks on what waits change nothing...
    for (const Case& c : cases) {
        if (c.listed)
            continue;
        SCOPED_TRACE(c.clicked);
        EXPECT_FALSE(hidden_.markFound(c.clicked));
    }
    for (const HiddenItem& item : room().items_)
        EXPECT_FALSE(item.objects_[0].collected_) << item.name_;
    EXPECT_TRUE(d->stepper_->steps_.empty());
    // ...those on the lines are found.
    EXPECT_TRUE(hidden_.markFound("a"));
    EXPECT_TRUE(hidden_.markFound("c#2"));
    // Without a current set nothing is listed or found.
    hidden_.deactivateSet();
    EXPECT_FALSE(hidden_.isListed("b"));
    EXPECT_FALSE(hidden_.markFound("b"));
}

TEST_F(HiddenFinding, AWaitingItemTakesTheFreedLineUntilNoneWait)
{
    fiveItems();
    ASSERT_EQ(shownLines(), (Names{"a", "b", "c"}));
    ASSERT_TRUE(hidden_.markFound("b"));
    EXPECT_EQ(shownLines(), (Names{"a", "d", "c"}));
    ASSERT_TRUE(hidden_.markFound("a"));
    EXPECT_EQ(shownLines(), (Names{"e", "d", "c"}));
    // Three open items for three lines: a completed line now stays blank.
    ASSERT_TRUE(hidden_.markFound("d"));
    EXPECT_EQ(shownLines(), (Names{"e", "-", "c"}));
    EXPECT_TRUE(hidden_.isListed("c"));
}

TEST_F(HiddenFinding, AnItemWithSeveralObjectsStaysUntilAllAreFound)
{
    addItem("key", {"key", "key_b"});
    addItem("cup", {"cup"});
    room().initted_ = true;
    ASSERT_TRUE(hidden_.activateSet("room"));
    ASSERT_TRUE(hidden_.markFound("key"));
    EXPECT_TRUE(room().items_[0].isOpen());
    EXPECT_FALSE(hidden_.isListed("key_b#1")) << "the list knows items by their key, not object names";
    EXPECT_TRUE(hidden_.isListed("key"));
    ASSERT_TRUE(hidden_.markFound("key_b"));
    EXPECT_FALSE(room().items_[0].isOpen());
    EXPECT_FALSE(hidden_.isListed("key"));
    EXPECT_EQ(hidden_.currSet_, "room");
}

TEST_F(HiddenFinding, AFoundObjectLeavesTheSceneThroughItsSequence)
{
    struct Case {
        const char* what;
        bool inventory;
        std::vector<std::int32_t> tail;
    };
    const Case cases[] = {
        {"an inventory item flies into the panel", true, {ST_TO_INVENTORY, ST_SENSITIVE}},
        {"a plain item vanishes", false, {ST_HIDE, ST_FROM_UI, ST_SLEEP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        room().items_.clear();
        HiddenItem& item = addItem("owl", {"owl"});
        item.inventory_ = c.inventory;
        addItem("cup", {"cup"});
        room().initted_ = true;
        ASSERT_TRUE(hidden_.activateSet("room"));
        Serializable& owl = *room().items_[0].objects_[0].object_;
        owl.addStep(Step(ST_BLINK, 0)); // a running hint makes way
        ASSERT_TRUE(hidden_.markFound("owl"));
        std::vector<std::int32_t> expected = {ST_INSENSITIVE, ST_HIDE_UNDERLAYS, ST_HIDE_OVERLAYS, ST_TO_UI,
                                              ST_ELASTIC_PULSE};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(kinds(owl), expected);
        // The pulse swings by the object's width (40).
        const std::vector<float> pulse = {1000.0f, 0.25f, 0.04f, 0.5f, 0.02f, 0.75f, 0.02f, 0.04f};
        ASSERT_EQ(owl.stepper_->steps_[4].argv_.size(), pulse.size());
        for (std::size_t i = 0; i < pulse.size(); ++i)
            EXPECT_FLOAT_EQ(owl.stepper_->steps_[4].argv_[i], pulse[i]) << i;
    }
}

TEST_F(HiddenFinding, AnObjectSharedByTwoItemsIsFoundInBoth)
{
    addItem("lamp", {"glass", "wick"});
    // The spare's object was never chosen: finding still marks it.
    addItem("spare", {"glass"}).objects_[0].activated_ = false;
    addItem("cup", {"cup"});
    room().initted_ = true;
    ASSERT_TRUE(hidden_.activateSet("room"));
    ASSERT_TRUE(hidden_.markFound("glass"));
    EXPECT_TRUE(room().items_[0].objects_[0].collected_);
    EXPECT_FALSE(room().items_[0].objects_[1].collected_);
    EXPECT_TRUE(room().items_[1].objects_[0].collected_);
    EXPECT_EQ(room().items_[1].objects_[0].object_->stepper_->steps_.size(), 8u);
}

TEST_F(HiddenFinding, NullObjectEntriesAreSkipped)
{
    HiddenItem& item = addItem("cup", {"cup"});
    item.objects_.insert(item.objects_.begin(), HiddenObject{nullptr, true, false});
    addItem("pen", {"pen"});
    room().initted_ = true;
    ASSERT_TRUE(hidden_.activateSet("room"));
    EXPECT_TRUE(hidden_.markFound("cup"));
    EXPECT_TRUE(hidden_.hintRandomObjects(5));
    EXPECT_FALSE(room().items_[0].objects_[0].collected_);
}

TEST_F(HiddenFinding, TheOutEffectMarksTheLineOfTheFoundItem)
{
    struct Case {
        const char* what;
        const char* setting; // nullptr: missing
        int items;
        const char* foundBefore; // "" for none
        const char* found;
        bool effect;
        double y; // centre of the marked line
    };
    const Case cases[] = {
        // While items wait, the line is the item's shown position.
        {"items waiting", "poof", 5, "", "b", true, 70.0},
        // Once none wait, completed lines stay blank and the item's place in the set counts:
        // c is the second open item but stands on the third line.
        {"none waiting", "poof", 3, "a", "c", true, 90.0},
        {"missing setting", nullptr, 5, "", "b", false, 0.0},
        {"the key itself", "hidden_out_effect", 5, "", "b", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        room().items_.clear();
        if (c.setting != nullptr)
            configuration_["hidden_out_effect"] = c.setting;
        else
            configuration_.erase("hidden_out_effect");
        const Names names = {"a", "b", "c", "d", "e"};
        for (int i = 0; i < c.items; ++i)
            addItem(names[static_cast<std::size_t>(i)], {names[static_cast<std::size_t>(i)]});
        room().initted_ = true;
        ASSERT_TRUE(hidden_.activateSet("room"));
        if (*c.foundBefore != '\0') {
            ASSERT_TRUE(hidden_.markFound(c.foundBefore));
        }
        SceneManager::clearEffectObjects();
        ASSERT_TRUE(hidden_.markFound(c.found));
        ASSERT_EQ(SceneManager::globalEffectObjects_.size(), c.effect ? 1u : 0u);
        if (!c.effect)
            continue;
        const EffectObject& effect = *SceneManager::globalEffectObjects_.front();
        EXPECT_EQ(effect.getName(), "poof");
        EXPECT_DOUBLE_EQ(effect.getPosition().x_, 60.0);
        EXPECT_DOUBLE_EQ(effect.getPosition().y_, c.y);
    }
}

// One object held by two items ("key" and "iron") crosses off both at once. The walk plays
// the set through every order of finds among the things the lines name, the set's state put
// back between choices, and checks after each find that the lines drawn are what a find may
// come from: every line names a thing while more are open than there are lines, every open
// item is on a line once they fit, what waits below is refused, and the end is reported once.
class HiddenSharedKey : public HiddenFinding {
protected:
    void playEveryOrder(const std::string& path, std::size_t& finished)
    {
        if (HasFailure())
            return;
        expectTheLinesNameWhatIsOpen(path);
        const std::vector<HiddenItem> before = room().items_;
        const std::size_t reported = ObjectManager::bus_.size();
        for (const std::string& waiting : thingsOnlyWaiting()) {
            EXPECT_FALSE(hidden_.markFound(waiting)) << path << ": found " << waiting << ", which waits below";
            room().items_ = before;
        }
        Names choices;
        for (std::size_t i = 0; i < hidden_.lines_.size(); ++i)
            if (const HiddenItem* item = hidden_.itemOnLine(i))
                for (const HiddenObject& entry : item->objects_)
                    if (entry.activated_ && !entry.collected_
                        && std::ranges::count(choices, entry.object_->getName()) == 0)
                        choices.push_back(entry.object_->getName());
        ASSERT_FALSE(choices.empty()) << path << ": nothing named while things are left";
        for (const std::string& name : choices) {
            const std::string next = path + " " + name;
            ASSERT_TRUE(hidden_.markFound(name)) << next;
            if (hidden_.currSet_.empty()) {
                EXPECT_EQ(doneReportsSince(reported), 1u) << next;
                EXPECT_EQ(room().openCount(), 0u) << next;
                ++finished;
            } else {
                EXPECT_EQ(doneReportsSince(reported), 0u) << next;
                playEveryOrder(next, finished);
            }
            room().items_ = before;
            hidden_.currSet_ = "room";
            ObjectManager::bus_.erase(ObjectManager::bus_.begin() + static_cast<std::ptrdiff_t>(reported),
                                      ObjectManager::bus_.end());
        }
    }

    void expectTheLinesNameWhatIsOpen(const std::string& path)
    {
        const std::size_t open = room().openCount();
        std::size_t named = 0;
        for (std::size_t i = 0; i < hidden_.lines_.size(); ++i)
            named += hidden_.itemOnLine(i) != nullptr ? 1 : 0;
        std::string drawn;
        for (const std::string& line : shownLines())
            drawn += " " + line;
        // Lines show only open items, each on one line: named == open puts every open item on a line.
        EXPECT_EQ(named, std::min(open, hidden_.lines_.size())) << path << ": lines" << drawn;
        for (const HiddenItem& item : room().items_) {
            EXPECT_EQ(hidden_.isListed(item.name_), onALine(item)) << path << ": " << item.name_ << ", lines" << drawn;
            if (open == 1 && item.isOpen()) {
                EXPECT_TRUE(onALine(item)) << path << ": the last thing left, " << item.name_ << ", is not named";
            }
        }
    }

    // Things of open items below the lines that no named item holds.
    Names thingsOnlyWaiting() const
    {
        Names named;
        Names waiting;
        for (const HiddenItem& item : hidden_.repo_.at("room").items_)
            for (const HiddenObject& entry : item.objects_)
                if (item.isOpen() && entry.activated_ && !entry.collected_)
                    (onALine(item) ? named : waiting).push_back(entry.object_->getName());
        std::erase_if(waiting, [&named](const std::string& name) { return std::ranges::count(named, name) > 0; });
        return waiting;
    }

    std::size_t doneReportsSince(std::size_t first) const
    {
        return static_cast<std::size_t>(std::count_if(
            ObjectManager::getBus().begin() + static_cast<std::ptrdiff_t>(first), ObjectManager::getBus().end(),
            [](const Event& event) { return event.source_ == "__hidden_room" && event.type_ == ObjectEvent::Done; }));
    }
};

struct SharedKeyCase {
    const char* what;
    std::size_t lines;
    Names order;
};

std::string nameOf(const SharedKeyCase& c)
{
    return test::caseName(c.what);
}

void PrintTo(const SharedKeyCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class HiddenSharedKeyOrders : public HiddenSharedKey, public ::testing::WithParamInterface<SharedKeyCase> {};

TEST_P(HiddenSharedKeyOrders, EveryOrderOfFindsKeepsTheLinesNamingWhatIsLeft)
{
    const SharedKeyCase& c = GetParam();
    hidden_.lines_.resize(c.lines, hidden_.lines_.front());
    sharedKeyItems(c.order);
    ASSERT_FALSE(HasFatalFailure());
    test::LogCapture log; // every find asks for the pick-up sound, which no test level has
    std::size_t finished = 0;
    playEveryOrder("found:", finished);
    EXPECT_GT(finished, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    WhereverTheTwoStand, HiddenSharedKeyOrders,
    ::testing::Values(SharedKeyCase{"both named", 3, {"key", "iron", "lamp", "a", "b", "c"}},
                      SharedKeyCase{"one named, one waiting", 2, {"a", "key", "iron", "lamp", "b", "c"}},
                      SharedKeyCase{"both waiting", 2, {"a", "b", "key", "iron", "lamp", "c"}},
                      SharedKeyCase{"one line", 1, {"key", "a", "iron", "b"}},
                      SharedKeyCase{"the list's last two items", 3, {"a", "b", "c", "d", "key", "iron"}},
                      SharedKeyCase{"nothing but the two", 3, {"key", "iron"}}),
    test::NamedCases());

// The key crosses off two lines: each line it crosses off gets the out-effect, at its centre.
TEST_F(HiddenSharedKey, EachLineTheKeyCrossesOffGetsTheOutEffect)
{
    const struct {
        const char* what;
        Names order;
        std::vector<double> ys; // centres of the marked lines
    } cases[] = {
        {"both named, things waiting", {"key", "iron", "a", "b", "c"}, {50.0, 70.0}},
        {"both named, nothing waiting", {"a", "key", "iron"}, {70.0, 90.0}},
        {"iron waiting below", {"key", "a", "b", "iron"}, {50.0}},
    };
    configuration_["hidden_out_effect"] = "poof";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        room().items_.clear();
        objects_.clear();
        sharedKeyItems(c.order);
        ASSERT_FALSE(HasFatalFailure());
        SceneManager::clearEffectObjects();
        ASSERT_TRUE(hidden_.markFound("key"));
        std::vector<double> ys;
        for (const EffectObject* effect : SceneManager::globalEffectObjects_) {
            EXPECT_EQ(effect->getName(), "poof");
            EXPECT_DOUBLE_EQ(effect->getPosition().x_, 60.0);
            ys.push_back(effect->getPosition().y_);
        }
        std::ranges::sort(ys);
        EXPECT_EQ(ys, c.ys);
    }
}

// A list stored with a blank line while things waited below (as an older build could leave
// one), or such a set opened again, names the waiting things at once, the rest of its order
// kept: a and c stay, e takes the blank line and b goes where e was.
TEST_F(HiddenFinding, AListOpenedWithABlankLineNamesWhatWaits)
{
    // Found items b and d; e and f wait below a blank second line.
    const auto blankLine = [](Hidden& list, const std::string& set) {
        HiddenSet& stored = list.repo_[set];
        stored.name_ = set;
        stored.initted_ = true;
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            auto* object = new DynamicObject(name);
            list.objects_.push_back(object); // the list owns them here, so their references survive
            HiddenItem item;
            item.name_ = name;
            item.initted_ = item.active_ = true;
            const bool found = std::string(name) == "b" || std::string(name) == "d";
            item.objects_.push_back(HiddenObject{object, true, found});
            stored.items_.push_back(item);
        }
        for (int i = 0; i < 3; ++i)
            list.lines_.emplace_back(10.0, 40.0 + 20.0 * i, 100.0, 20.0);
    };
    const auto order = [](const Hidden& list, const std::string& set) {
        Names names;
        for (const HiddenItem& item : list.repo_.at(set).items_)
            names.push_back(item.name_);
        return names;
    };
    const auto lines = [](const Hidden& list) {
        Names names;
        for (std::size_t i = 0; i < list.lines_.size(); ++i)
            names.push_back(list.itemOnLine(i) != nullptr ? list.itemOnLine(i)->name_ : "-");
        return names;
    };
    const Names filled = {"a", "e", "c", "d", "b", "f"};

    {
        SCOPED_TRACE("read from a save");
        Hidden stored;
        blankLine(stored, "room");
        stored.currSet_ = "room";
        ASSERT_EQ(lines(stored), (Names{"a", "-", "c"}));
        const std::unique_ptr<Serializable> read = test::snapshotRoundTrip<Serializable>(&stored);
        auto& list = dynamic_cast<Hidden&>(*read);
        EXPECT_EQ(order(list, "room"), filled);
        EXPECT_EQ(lines(list), (Names{"a", "e", "c"}));
        ASSERT_TRUE(list.activateSet("room"));
        EXPECT_EQ(order(list, "room"), filled);
    }
    {
        SCOPED_TRACE("opened again");
        Hidden list;
        blankLine(list, "room");
        ASSERT_TRUE(list.activateSet("room"));
        EXPECT_EQ(order(list, "room"), filled);
        EXPECT_EQ(lines(list), (Names{"a", "e", "c"}));
    }
}

// The scene manager's list, as stored with a level: written, then read as CONTINUE reads a save.
// The log's ERROR lines of the read, or "" when it was read.
class HiddenListRead : public test::SmallLevelTest {
protected:
    std::string writtenAndReadBack()
    {
        const std::string path = dir_.file("hidden.sav");
        EXPECT_TRUE(compileLevel(path));
        clearLevel();
        log_.take();
        if (loadLevel(path, true, true))
            return "";
        std::string errors;
        for (const std::string& text : log_.takeTexts())
            if (text.find("ERROR") != std::string::npos)
                errors += text;
        return errors.empty() ? "refused without an ERROR line" : errors;
    }

    // A room whose objects the list's items count.
    DynamicObject* roomObject(const std::string& name)
    {
        if (SceneManager::getScene("room") == nullptr) {
            auto* room = new Scene();
            room->setName("room");
            SceneManager::scenes_.push_back(room);
        }
        auto* object = new DynamicObject(name);
        SceneManager::getScene("room")->addObject(object, false);
        ObjectManager::objects_[name] = object;
        return object;
    }

    // A set of the scene manager's list with an item per name, each chosen, in play and
    // counting its own object of the room, and two lines.
    HiddenSet& listedSet(const std::string& name, const Names& items)
    {
        Hidden& list = SceneManager::getHidden();
        HiddenSet& set = list.repo_[name];
        set.name_ = name;
        set.initted_ = true;
        for (const std::string& itemName : items) {
            HiddenItem item;
            item.name_ = itemName;
            item.objects_.push_back(HiddenObject{roomObject(name + "." + itemName), false, false});
            item.activate();
            set.items_.push_back(item);
        }
        if (list.lines_.empty())
            for (int i = 0; i < 2; ++i)
                list.lines_.emplace_back(10.0, 40.0 + 20.0 * i, 100.0, 20.0);
        return set;
    }

    test::TempDir dir_;
};

// A damaged save may hold items whose objects are gone and flags that say they are still to
// find: such a list could never finish, and is refused.
TEST_F(HiddenListRead, AListWhoseObjectsAreGoneIsRefused)
{
    Hidden& stored = SceneManager::getHidden();
    HiddenSet& set = stored.repo_["room"];
    set.name_ = "room";
    set.initted_ = true;
    for (const char* name : {"a", "b", "c", "d"}) {
        HiddenItem item;
        item.name_ = name;
        item.initted_ = item.active_ = true;
        // b's object was found, the rest are not; none of them is there.
        item.objects_ = {HiddenObject{nullptr, true, std::string(name) == "b"}};
        set.items_.push_back(item);
    }
    stored.repo_["empty"].name_ = "empty";
    for (int i = 0; i < 2; ++i)
        stored.lines_.emplace_back(10.0, 40.0 + 20.0 * i, 100.0, 20.0);
    stored.currSet_ = "room";

    EXPECT_NE(writtenAndReadBack().find(
                  "the hidden-object set \"room\" holds an item, \"a\", counting an object that is not there"),
              std::string::npos);
    EXPECT_TRUE(SceneManager::getHidden().repo_.empty()) << "the running level, empty, goes on";
}

// Every set of the list, current or not, holds only what play leaves: an item in play is one
// an init chose, and an object that counts is there.
TEST_F(HiddenListRead, ASetNoPlayLeavesIsRefusedWithItsReason)
{
    const struct {
        const char* what;
        void (*damage)(HiddenSet& current, HiddenSet& other);
        const char* refusal; // "" when the list is read
    } cases[] = {
        {"an object that counts no more, gone", [](HiddenSet& current, HiddenSet&) {
             current.items_[0].objects_[0].collected_ = true;
             current.items_[0].objects_[0].object_ = nullptr;
             current.items_[0].objects_[0].activated_ = false;
         }, ""},
        {"an item reset, its object gone", [](HiddenSet& current, HiddenSet&) {
             current.items_[3].reset();
             current.items_[3].objects_[0].object_ = nullptr;
         }, ""},
        {"an item in play that no init chose, waiting below the lines", [](HiddenSet& current, HiddenSet&) {
             current.items_[3].initted_ = false;
         }, "the hidden-object set \"room\" holds an item in play, \"d\", that no init chose"},
        {"an item in play that no init chose, in a set not current", [](HiddenSet&, HiddenSet& other) {
             other.items_[1].initted_ = false;
         }, "the hidden-object set \"shed\" holds an item in play, \"y\", that no init chose"},
        {"an object that counts and is not there", [](HiddenSet& current, HiddenSet&) {
             current.items_[1].objects_[0].object_ = nullptr;
         }, "the hidden-object set \"room\" holds an item, \"b\", counting an object that is not there"},
        {"an object found that still counts and is not there", [](HiddenSet&, HiddenSet& other) {
             other.items_[0].objects_[0].collected_ = true;
             other.items_[0].objects_[0].object_ = nullptr;
         }, "the hidden-object set \"shed\" holds an item, \"x\", counting an object that is not there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearLevel();
        HiddenSet& current = listedSet("room", {"a", "b", "c", "d"});
        HiddenSet& other = listedSet("shed", {"x", "y"});
        SceneManager::getHidden().currSet_ = "room";
        c.damage(current, other);
        const std::string refusal = writtenAndReadBack();
        if (*c.refusal == '\0') {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(SceneManager::getHidden().repo_.size(), 2u);
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
            EXPECT_TRUE(SceneManager::getHidden().repo_.empty()) << "the running level, empty, goes on";
        }
    }
}

TEST_F(HiddenFinding, FindingPlaysThePickUpSound)
{
    fiveItems();
    test::LogCapture log;
    ASSERT_TRUE(hidden_.markFound("a"));
    bool played = false;
    for (const LogRecord& record : log.take())
        played = played || record.text_ == "ERROR: sound hidden_pick_up is not found!";
    EXPECT_TRUE(played) << "the list's default sound for a pick-up was asked for";
}

TEST_F(HiddenFinding, TheLastFoundObjectReportsTheSetAndClosesTheList)
{
    configuration_["hidden_out_effect"] = "poof";
    addItem("cup", {"cup"});
    addItem("pen", {"pen"});
    room().initted_ = true;
    ASSERT_TRUE(hidden_.activateSet("room"));
    SceneManager::hiddenActive_ = true;
    ASSERT_TRUE(hidden_.markFound("cup"));
    EXPECT_TRUE(eventsFrom("__hidden_room").empty());
    SceneManager::clearEffectObjects();
    ASSERT_TRUE(hidden_.markFound("pen"));
    const std::vector<Event> done = eventsFrom("__hidden_room");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].type_, ObjectEvent::Done);
    EXPECT_EQ(done[0].typeMod_, 0);
    EXPECT_EQ(done[0].dst_, "");
    EXPECT_TRUE(SceneManager::globalEffectObjects_.empty()) << "no out-effect for the last item";
    EXPECT_EQ(hidden_.currSet_, "");
    EXPECT_FALSE(SceneManager::isHiddenActive());
    // Every item is out of play, and the set cannot open again before a new init.
    for (const HiddenItem& item : room().items_) {
        EXPECT_FALSE(item.active_);
        EXPECT_FALSE(item.objects_[0].collected_);
    }
    EXPECT_TRUE(room().initted_);
    EXPECT_FALSE(hidden_.activateSet("room"));
    // The found sequence still runs on the objects.
    EXPECT_TRUE(room().items_[1].objects_[0].object_->hasStep(ST_TO_UI));
}

// The set's end makes its things scenery again, but for what already lies in the inventory
// panel: that is the player's, and stays takeable there (as a thing still flying in becomes
// when it lands).
TEST_F(HiddenFinding, TheSetsEndLeavesWhatLiesInThePanelTakeable)
{
    const struct {
        const char* what;
        bool collectable;
        bool inPanel;
        bool enabledAfter;
    } cases[] = {
        {"a thing of the scene", false, false, false},
        {"an item still in the scene or on its way", true, false, false},
        {"an item in the panel", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CollectObject item("thing");
        DynamicObject scenery("thing");
        Serializable& thing = c.collectable ? static_cast<Serializable&>(item) : scenery;
        item.setInventorized(c.inPanel);
        HiddenItem line;
        line.name_ = "thing";
        line.inventory_ = true;
        line.objects_.push_back(HiddenObject{&thing, false, false});
        line.activate();
        ASSERT_TRUE(thing.isEnabled());
        line.reset();
        EXPECT_EQ(thing.isEnabled(), c.enabledAfter);
        EXPECT_TRUE(thing.isVisible());
        EXPECT_FALSE(line.objects_[0].activated_);
    }
}

TEST_F(HiddenFinding, AHintNeverDisturbsAFoundObject)
{
    fiveItems();
    Serializable& a = *room().items_[0].objects_[0].object_;
    ASSERT_TRUE(hidden_.markFound("a"));
    const std::size_t sequence = a.stepper_->steps_.size();
    for (int round = 0; round < 20; ++round)
        ASSERT_TRUE(hidden_.hintRandomObjects(5));
    EXPECT_EQ(a.stepper_->steps_.size(), sequence);
    EXPECT_FALSE(a.hasStep(ST_BLINK));
    // The others still to find blink.
    for (const HiddenItem& item : room().items_)
        if (item.isOpen()) {
            EXPECT_TRUE(item.objects_[0].object_->hasStep(ST_BLINK)) << item.name_;
        }
}

} // namespace
} // namespace vantor
