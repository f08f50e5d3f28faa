// The short overrides by which derived scene classes answer the root's virtual operations:
// they hand the operation to the parts they point to before their composite behaviour,
// keep a flag, or take no input.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gameplay/Container.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gui/Indicator.h"
#include "scene/gui/InventoryPosition.h"
#include "scene/gui/Scrollbar.h"
#include "scene/text/JournalPage.h"

namespace vantor {
namespace {

using Log = std::vector<std::string>;

// A part or child that writes down each operation reaching it, then does what a dynamic
// object does.
class Probe : public virtual DynamicObject {
public:
    // Serializable is a virtual base, so the most derived class has to initialise it. Naming it
    // here is what gets the name to the root, where note() reads it. The log is held by reference
    // and must outlive the probe.
    Probe(const std::string& name, Log& log) : Serializable(name), log_(log) {}

    // note() returns nothing, so the comma expression yields the base class's result. The entry is
    // written before the base acts, so the log shows the order in which calls arrive.
    bool enable() override { return note("enable"), DynamicObject::enable(); }
    bool disable() override { return note("disable"), DynamicObject::disable(); }
    void sleep() override { note("sleep"), DynamicObject::sleep(); }
    void wakeUp() override { note("wakeUp"), DynamicObject::wakeUp(); }
    // The distance is cut to a whole number for the log only; the base receives the full value. A
    // move by 3 logs "moveX 3".
    double moveX(double dx) override { return note("moveX " + std::to_string(int(dx))), DynamicObject::moveX(dx); }
    double moveY(double dy) override { return note("moveY " + std::to_string(int(dy))), DynamicObject::moveY(dy); }

private:
    void note(const std::string& what) { log_.push_back(name_ + " " + what); }
    Log& log_;
};

const char* word(bool value)
{
    return value ? "true" : "false";
}

// A composite of the class with one probe child named "child".
template <class T>
std::unique_ptr<T> withChild(Log& log)
{
    // The composite takes the raw child and deletes it when it ends itself, so callers hold only
    // the composite. The child writes to the given log, which must therefore live longer than the
    // returned object.
    auto object = std::make_unique<T>();
    object->addObject(new Probe("child", log), false);
    return object;
}

// What one row works with. The log is declared first and so destroyed last, after the probes that
// refer to it. The slots own their probes; the objects under test get plain pointers to them.
struct Parts {
    Log log;
    std::unique_ptr<Probe> point, bar, tile, pointer;
    // Filling the same slot a second time would destroy the earlier probe and leave any pointer to
    // it dangling, so each row uses a slot once.
    Probe* make(std::unique_ptr<Probe>& slot, const char* name)
    {
        slot = std::make_unique<Probe>(name, log);
        return slot.get();
    }
};

struct Row {
    const char* override_;
    // Builds the object, calls the operation and writes down, after what reached the parts,
    // the result and the object's own state.
    std::function<void(Parts&)> run;
    // The whole log in order: a missing, extra or swapped entry fails the row.
    Log expected;
};

// Puts the object to sleep first so that waking has a state to change.
template <class T>
void sleepThenWake(Parts& parts, T& object)
{
    object.sleep();
    // Assigning replaces the log, which drops what the parts wrote during sleep(). For the
    // indicator, "pointer sleep" and "child sleep" give way to the single entry "self sleeping
    // true", and only wake-up entries follow.
    parts.log = {"self sleeping " + std::string(word(object.isSleeping()))};
    object.wakeUp();
    parts.log.push_back("self sleeping " + std::string(word(object.isSleeping())));
}

const Row ROWS[] = {
    {"PutObject::enable with a zone",
     [](Parts& p) {
         auto put = withChild<PutObject>(p.log);
         put->zone_ = new Probe("zone", p.log);
         // The qualified call skips virtual dispatch, so it sets the object's own state without
         // reaching the zone or the child. Starting disabled makes the later "self enabled true"
         // prove a change.
         put->Serializable::disable();
         // The result is stored before the message is built, because the operands of + may be
         // evaluated in either order and isEnabled() has to be read after the call.
         const bool result = put->enable();
         p.log.push_back(std::string("result ") + word(result) + ", self enabled " + word(put->isEnabled()));
     },
     {"zone enable", "child enable", "result true, self enabled true"}},
    {"PutObject::disable with a zone",
     [](Parts& p) {
         auto put = withChild<PutObject>(p.log);
         put->zone_ = new Probe("zone", p.log);
         // Enabled through the root for the same reason: the log stays empty until disable() runs.
         put->Serializable::enable();
         const bool result = put->disable();
         p.log.push_back(std::string("result ") + word(result) + ", self enabled " + word(put->isEnabled()));
     },
     {"zone disable", "child disable", "result true, self enabled false"}},
    {"PutObject::enable without a zone",
     [](Parts& p) {
         auto put = withChild<PutObject>(p.log);
         // With no zone assigned, the child's entry is the only one expected before the result.
         const bool result = put->enable();
         p.log.push_back(std::string("result ") + word(result) + ", self enabled " + word(put->isEnabled()));
     },
     {"child enable", "result true, self enabled true"}},
    {"Container::lock, twice",
     [](Parts& p) {
         Container container;
         // The second round shows that locking a locked container still returns true and does not
         // toggle the state.
         for (int i = 0; i < 2; ++i) {
             const bool result = container.lock();
             p.log.push_back(std::string("result ") + word(result) + ", locked " + word(container.isLocked()));
         }
     },
     {"result true, locked true", "result true, locked true"}},
    {"Container::unlock",
     [](Parts& p) {
         Container container;
         // The field is set directly so that this row does not depend on lock().
         container.locked_ = true;
         const bool result = container.unlock();
         p.log.push_back(std::string("result ") + word(result) + ", locked " + word(container.isLocked()));
     },
     {"result true, locked false"}},
    {"Indicator::sleep with a pointer",
     [](Parts& p) {
         auto indicator = withChild<Indicator>(p.log);
         indicator->pointer_ = p.make(p.pointer, "pointer");
         indicator->sleep();
         p.log.push_back(std::string("self sleeping ") + word(indicator->isSleeping()) + ", pointer sleeping " +
                         word(p.pointer->isSleeping()));
     },
     {"pointer sleep", "child sleep", "self sleeping true, pointer sleeping true"}},
    {"Indicator::wakeUp with a pointer",
     [](Parts& p) {
         auto indicator = withChild<Indicator>(p.log);
         indicator->pointer_ = p.make(p.pointer, "pointer");
         sleepThenWake(p, *indicator);
         // Read after both steps, this shows the pointer has left the sleep it was put into, and
         // not merely that the call arrived.
         p.log.push_back(std::string("pointer sleeping ") + word(p.pointer->isSleeping()));
     },
     {"self sleeping true", "pointer wakeUp", "child wakeUp", "self sleeping false", "pointer sleeping false"}},
    {"Indicator::sleep without a pointer",
     [](Parts& p) {
         auto indicator = withChild<Indicator>(p.log);
         indicator->sleep();
         p.log.push_back(std::string("self sleeping ") + word(indicator->isSleeping()));
     },
     {"child sleep", "self sleeping true"}},
    {"Scrollbar::sleep with every part",
     [](Parts& p) {
         auto bar = withChild<Scrollbar>(p.log);
         bar->point_ = p.make(p.point, "point");
         bar->bar_ = p.make(p.bar, "bar");
         bar->tile_ = p.make(p.tile, "tile");
         bar->sleep();
         p.log.push_back(std::string("self sleeping ") + word(bar->isSleeping()));
     },
     {"point sleep", "bar sleep", "tile sleep", "child sleep", "self sleeping true"}},
    {"Scrollbar::sleep with the tile alone",
     [](Parts& p) {
         auto bar = withChild<Scrollbar>(p.log);
         // Only the tile is set, so the row fails if its turn depends on the point or the bar
         // being present.
         bar->tile_ = p.make(p.tile, "tile");
         bar->sleep();
         p.log.push_back(std::string("self sleeping ") + word(bar->isSleeping()));
     },
     {"tile sleep", "child sleep", "self sleeping true"}},
    {"Scrollbar::wakeUp with every part",
     [](Parts& p) {
         auto bar = withChild<Scrollbar>(p.log);
         bar->point_ = p.make(p.point, "point");
         bar->bar_ = p.make(p.bar, "bar");
         bar->tile_ = p.make(p.tile, "tile");
         sleepThenWake(p, *bar);
     },
     {"self sleeping true", "point wakeUp", "bar wakeUp", "tile wakeUp", "child wakeUp", "self sleeping false"}},
    {"Scrollbar::getValue",
     [](Parts& p) {
         Scrollbar bar;
         bar.setValue(0.25f);
         p.log.push_back("value " + std::to_string(bar.getValue()));
         // Writing the field past setValue() shows that getValue() reads it afresh. Both values
         // are exact in binary, so their printed digits are stable.
         bar.val_ = 0.75f;
         p.log.push_back("value " + std::to_string(bar.getValue()));
     },
     {"value 0.250000", "value 0.750000"}},
    {"JournalPage::moveX",
     [](Parts& p) {
         auto page = withChild<JournalPage>(p.log);
         page->setX(10);
         // The list holds root pointers, and a static_cast cannot go down from a virtual base,
         // hence the dynamic_cast.
         auto* child = dynamic_cast<Probe*>(page->objects_.front());
         // A failed assertion leaves only this lambda; the test goes on to compare the log and
         // then to the next row.
         ASSERT_NE(child, nullptr);
         child->setX(5);
         // The return value is the new position, not the distance: 10 + 3 = 13. The child moves by
         // the same distance, 5 + 3 = 8.
         const double result = page->moveX(3);
         p.log.push_back("result " + std::to_string(int(result)) + ", page x " + std::to_string(int(page->getX())) +
                         ", child x " + std::to_string(int(child->getX())));
     },
     {"child moveX 3", "result 13, page x 13, child x 8"}},
    {"JournalPage::moveY without children",
     [](Parts& p) {
         JournalPage page;
         page.setX(4);
         page.setY(20);
         // A negative distance is added as it is, 20 - 6 = 14, and x must stay 4.
         const double result = page.moveY(-6);
         p.log.push_back("result " + std::to_string(int(result)) + ", page x " + std::to_string(int(page.getX())) +
                         " y " + std::to_string(int(page.getY())));
     },
     {"result 14, page x 4 y 14"}},
    {"JournalText::moveX",
     [](Parts& p) {
         JournalText text;
         text.setX(10);
         // The first two numbers of each box are x and y. Moving by 4 takes the x values 1 and 2
         // to 5 and 6, while y stays 7.
         text.words_ = {JournalWord("far", {1, 7, 5, 5}), JournalWord("moor", {2, 7, 5, 5})};
         const double result = text.moveX(4);
         p.log.push_back("result " + std::to_string(int(result)) + ", words x " +
                         std::to_string(int(text.words_[0].position_.x_)) + " " +
                         std::to_string(int(text.words_[1].position_.x_)) + ", words y " +
                         std::to_string(int(text.words_[0].position_.y_)));
     },
     {"result 14, words x 5 6, words y 7"}},
    {"JournalText::moveY",
     [](Parts& p) {
         JournalText text;
         text.setY(10);
         text.words_ = {JournalWord("far", {1, 7, 5, 5})};
         // The text and its word shift by the same distance from their own starting points: 10 - 2
         // = 8 and 7 - 2 = 5.
         const double result = text.moveY(-2);
         p.log.push_back("result " + std::to_string(int(result)) + ", word y " +
                         std::to_string(int(text.words_[0].position_.y_)));
     },
     {"result 8, word y 5"}},
    {"JournalText::moveX without words",
     [](Parts& p) {
         JournalText text;
         text.setPosition(10, 3, 0);
         // An empty word list must not keep the text itself from moving: 10 + 5 = 15.
         const double result = text.moveX(5);
         p.log.push_back("result " + std::to_string(int(result)) + ", y " + std::to_string(int(text.getY())));
     },
     {"result 15, y 3"}},
    {"InventoryPosition input",
     [](Parts& p) {
         InventoryPosition slot;
         slot.Serializable::enable();
         // Taken after enabling, so that the comparison at the end covers the input calls alone.
         const std::uint64_t flags = slot.flags_;
         Serializable& root = slot;
         // A braced list is evaluated from left to right, and all the calls finish before the
         // first result is logged. Going through the root reference checks the overrides that
         // virtual dispatch picks.
         for (bool taken : {root.onLUp(1, 1), root.onRUp(1, 1), root.onRDown(1, 1), root.inputHookA(1, 1),
                            root.inputHookB(1, 1), root.inputHookC(1), root.inputHookD(1), slot.clickHook()})
             p.log.push_back(word(taken));
         p.log.push_back(std::string("flags kept ") + word(slot.flags_ == flags));
     },
     {"false", "false", "false", "false", "false", "false", "false", "false", "flags kept true"}},
};

TEST(DerivedOverridesTest, EachOverrideReachesItsPartsBeforeItsOwnBehaviour)
{
    // Each row gets fresh parts, so no entry or probe carries over to the next. The comparison
    // does not stop the loop, and the trace names the row that failed.
    for (const Row& row : ROWS) {
        SCOPED_TRACE(row.override_);
        Parts parts;
        row.run(parts);
        EXPECT_EQ(parts.log, row.expected);
    }
}

} // namespace
} // namespace vantor
