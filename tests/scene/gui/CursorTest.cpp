/*
 * Drives the pointer's static state directly: hover tracking, the held object, the limits taken
 * from the configuration and the ranges checked when stored numbers are read. A hover pass has two
 * steps, enter() for the objects under the pointer and then updateHover(), which works out who
 * came and who left and notifies the watchers; they write into one shared log. As Cursor's state
 * outlives a test, the fixture calls clear() before and after each one, and the range test, which
 * has no fixture, puts the look back itself.
 */
#include "scene/gui/Cursor.h"

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/binary_oarchive.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/base/ValueRange.h"
#include "scene/core/TypeRegistration.h"
#include "scene/object/Blitable.h"
#include "scene/object/Serializable.h"
#include "scene/object/SnapshotIArchive.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Log = std::vector<std::string>;

// Writes down the hover notifications it gets.
class Watcher : public Serializable {
public:
    Watcher(const std::string& name, Log& log) : Serializable(name), log_(log) {}
    // The comma operator appends the line first and then yields true as the handler's answer.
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
        // The position is static too; zeroing it here is why a later test can expect "move a 0,0"
        // without setting it.
        Cursor::mouseX_ = 0;
        Cursor::mouseY_ = 0;
    }
    void TearDown() override
    {
        // Runs while a_ and b_ still exist, since members are destroyed only after TearDown(), so
        // the static lists hold no dangling pointers at this point.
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

    // Declared before the watchers because they keep a reference to it: members are built in this
    // order and destroyed in reverse.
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
    // Null is skipped and the second enter of a_ adds nothing, so three calls leave one entry.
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
    // a_ was not in the previous pass, so it hears "over" before its first "move".
    hover({&a_});
    EXPECT_THAT(log_, ElementsAre("over a", "move a 3,4"));

    log_.clear();
    // a_ is in both passes and b_ only in this one, so there is one "over"; the moves follow it,
    // in the order of entry.
    hover({&a_, &b_});
    EXPECT_THAT(log_, ElementsAre("over b", "move a 3,4", "move b 3,4"));

    log_.clear();
    // Both objects leave in the next pass, but b_ is disabled by then: it gets no "out", yet it is
    // dropped from enteredBefore_ like a_.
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
    // With the button held, b_ is not recorded and enteredBefore_ stays {a_}, so a_ gets a move
    // although this pass did not enter it, and neither "out a" nor "over b" is sent.
    hover({&b_});
    EXPECT_THAT(log_, ElementsAre("move a 0,0"));
    EXPECT_THAT(Cursor::enteredBefore_, ElementsAre(&a_));
}

TEST_F(CursorTest, HeldObjectIsNeitherHoveredNorKeptAfterItIsForgotten)
{
    // The answers fit a comparison with the held object: null matches while nothing is held and
    // stops matching once a_ is.
    EXPECT_TRUE(Cursor::isDragged(nullptr)) << "nothing held and no object";
    EXPECT_FALSE(Cursor::isDragging());
    EXPECT_FALSE(Cursor::dropDragged());

    Cursor::heldObject_ = &a_;
    // The pointer is set directly, so the object's own flag has to be set beside it; dropDragged()
    // must undo both.
    a_.setDragged(true);
    EXPECT_TRUE(Cursor::isDragged(&a_));
    EXPECT_FALSE(Cursor::isDragged(&b_));
    EXPECT_FALSE(Cursor::isDragged(nullptr));
    EXPECT_FALSE(Cursor::setHovered(&a_));
    EXPECT_TRUE(Cursor::setHovered(&b_));
    EXPECT_EQ(Cursor::hoveredObject_, &b_);

    // Dropping also clears the hovered object, which was b_ and not the one held.
    EXPECT_TRUE(Cursor::dropDragged());
    EXPECT_FALSE(a_.isDragged());
    EXPECT_EQ(Cursor::getDragged(), nullptr);
    EXPECT_EQ(Cursor::hoveredObject_, nullptr);

    // Puts b_ in all four places that can refer to it: enteredBefore_ by the pass, enteredNow_ by
    // the extra enter(), and the two pointers below. forget() has to empty each of them and leave
    // a_ alone.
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

// The core file's pointer look with one number damaged: the read refuses it naming the number
// (the core file's reader then ends the program), or takes it when it lies within its range.
TEST(CursorStoredNumbers, AreRefusedOutsideTheirRangeWhenRead)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // Runs after the good values are set, so whatever the read refuses comes from this change.
        std::function<void()> damage;
        const char* named; // empty: the read takes it
    };
    // The edges belong to the ranges: an offset of 1.0e6 is taken while 1.001e6 is refused, and a
    // pulse factor of 1.0e3 is taken.
    const Case cases[] = {
        {"offsets at the edge of their range", [] { Cursor::leftOffset_ = Vector2d(-1.0e6, 1.0e6); }, ""},
        {"a left piece far off", [] { Cursor::leftOffset_.x_ = 1.001e6; }, "leftOffset_.x_"},
        {"a right piece below the screen", [] { Cursor::rightOffset_.y_ = -1e30; }, "rightOffset_.y_"},
        {"a middle piece at infinity", [] { Cursor::midOffset_.x_ = std::numeric_limits<double>::infinity(); },
         "midOffset_.x_"},
        {"the text not a number", [] { Cursor::textOffset_.y_ = NaN; }, "textOffset_.y_"},
        {"the pointer far off the centre", [] { Cursor::screenCenterOffset_.x_ = 1e300; }, "screenCenterOffset_.x_"},
        {"a look far off the pointer", [] { Cursor::animation_["hand"] = {new Blitable(), Vector2d(0.0, -2e6)}; },
         "animation_ offset y_"},
        {"pulse factors at the edge of their range",
         [] { Cursor::animMoveScaleKoef_["hand"] = Vector3d(-1.0e3, 1.0, 1.0e3); }, ""},
        {"a pulse past a float", [] { Cursor::animMoveScaleKoef_["hand"] = Vector3d(1.0, 1e300, 1.0); },
         "animMoveScaleKoef_.y_"},
        {"a pulse not a number", [] { Cursor::animMoveScaleKoef_["hand"] = Vector3d(1.0, 1.0, NaN); },
         "animMoveScaleKoef_.rho_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frees the look left by the round before, including the picture that the "hand" case
        // allocates.
        Cursor::dispose();
        Cursor::leftOffset_ = Cursor::rightOffset_ = Cursor::midOffset_ = Cursor::textOffset_ = Vector2d(1.0, 2.0);
        Cursor::screenCenterOffset_ = Vector2d(0.0, 0.0);
        Cursor::animMoveScaleKoef_.clear();
        c.damage();
        std::stringstream buffer;
        {
            boost::archive::binary_oarchive out(buffer);
            registerTypes(out);
            // What gets stored sits in Cursor's static members, so an empty object is enough to
            // hand to the archive.
            const Cursor handle;
            out << handle;
        }
        SnapshotIArchive in(buffer);
        // Boost matches registered classes by their order, so both archives go through the same
        // function.
        registerTypes(in);
        Cursor handle;
        if (*c.named == '\0') {
            EXPECT_NO_THROW(in >> handle);
            continue;
        }
        try {
            in >> handle;
            ADD_FAILURE() << "the read takes it";
        } catch (const ValueRangeError& refused) {
            EXPECT_THAT(refused.what(), HasSubstr(c.named));
        }
    }
    // No fixture cleans up after this test, so the damaged look must not stay behind for the next
    // one.
    Cursor::dispose();
    Cursor::leftOffset_ = Cursor::rightOffset_ = Cursor::midOffset_ = Cursor::textOffset_ = Vector2d();
    Cursor::screenCenterOffset_ = Vector2d();
    Cursor::animMoveScaleKoef_.clear();
}

} // namespace
} // namespace vantor
