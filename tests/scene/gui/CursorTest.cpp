#include "scene/gui/Cursor.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/object/Serializable.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Log = std::vector<std::string>;

// Writes down the hover notifications it gets.
class Watcher : public Serializable {
public:
    Watcher(const std::string& name, Log& log) : Serializable(name), log_(log) {}
    bool onMouseOver() override { return log_.push_back("over " + name_), true; }
    bool onMouseOut() override { return log_.push_back("out " + name_), true; }
    bool onMouseMove(int x, int y) override
    {
        log_.push_back("move " + name_ + " " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }

private:
    Log& log_;
};

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cursor::clear();
        Cursor::mouseX_ = 0;
        Cursor::mouseY_ = 0;
    }
    void TearDown() override
    {
        Cursor::clear();
        configuration_.clear();
    }

    // One mouse event over these objects.
    void hover(std::initializer_list<Serializable*> objects)
    {
        for (Serializable* object : objects)
            Cursor::enter(object);
        Cursor::updateHover();
    }

    Log log_;
    Watcher a_{"a", log_};
    Watcher b_{"b", log_};
};

TEST_F(CursorTest, InitReadsThePenaltyLimits)
{
    configuration_["penalty_time"] = "1500";
    configuration_["penalty_size"] = "4";
    Cursor::init();
    EXPECT_EQ(Cursor::penaltyTime_, 1500.0);
    EXPECT_EQ(Cursor::penaltySize_, 4u);
    EXPECT_TRUE(Cursor::showCursor_);
}

TEST_F(CursorTest, EnterRecordsEachObjectOnceAndNothingWhileTheButtonIsHeld)
{
    Cursor::enter(nullptr);
    Cursor::enter(&a_);
    Cursor::enter(&a_);
    EXPECT_THAT(Cursor::enteredNow_, ElementsAre(&a_));
    Cursor::onLDown();
    Cursor::enter(&b_);
    EXPECT_THAT(Cursor::enteredNow_, ElementsAre(&a_));
}

TEST_F(CursorTest, UpdateHoverTellsOnlyTheObjectsThatEnteredOrLeft)
{
    Cursor::mouseX_ = 3;
    Cursor::mouseY_ = 4;
    hover({&a_});
    EXPECT_THAT(log_, ElementsAre("over a", "move a 3,4"));

    log_.clear();
    hover({&a_, &b_});
    EXPECT_THAT(log_, ElementsAre("over b", "move a 3,4", "move b 3,4"));

    log_.clear();
    b_.disable();
    hover({});
    EXPECT_THAT(log_, ElementsAre("out a")) << "a disabled object hears nothing";
    EXPECT_THAT(Cursor::enteredBefore_, IsEmpty());
}

TEST_F(CursorTest, HeldLeftButtonFreezesTheHoverLists)
{
    hover({&a_});
    log_.clear();
    Cursor::onLDown();
    hover({&b_});
    EXPECT_THAT(log_, ElementsAre("move a 0,0"));
    EXPECT_THAT(Cursor::enteredBefore_, ElementsAre(&a_));
}

TEST_F(CursorTest, HeldObjectIsNeitherHoveredNorKeptAfterItIsForgotten)
{
    EXPECT_TRUE(Cursor::isDragged(nullptr)) << "nothing held and no object";
    EXPECT_FALSE(Cursor::isDragging());
    EXPECT_FALSE(Cursor::dropDragged());

    Cursor::heldObject_ = &a_;
    a_.setDragged(true);
    EXPECT_TRUE(Cursor::isDragged(&a_));
    EXPECT_FALSE(Cursor::isDragged(&b_));
    EXPECT_FALSE(Cursor::isDragged(nullptr));
    EXPECT_FALSE(Cursor::setHovered(&a_));
    EXPECT_TRUE(Cursor::setHovered(&b_));
    EXPECT_EQ(Cursor::hoveredObject_, &b_);

    EXPECT_TRUE(Cursor::dropDragged());
    EXPECT_FALSE(a_.isDragged());
    EXPECT_EQ(Cursor::getDragged(), nullptr);
    EXPECT_EQ(Cursor::hoveredObject_, nullptr);

    hover({&a_, &b_});
    Cursor::enter(&b_);
    Cursor::heldObject_ = &b_;
    Cursor::hoveredObject_ = &b_;
    Cursor::forget(&b_);
    EXPECT_EQ(Cursor::heldObject_, nullptr);
    EXPECT_EQ(Cursor::hoveredObject_, nullptr);
    EXPECT_THAT(Cursor::enteredBefore_, ElementsAre(&a_));
    EXPECT_THAT(Cursor::enteredNow_, IsEmpty());
}

} // namespace
} // namespace vantor
