/*
 * Checks how setting a scrollbar's value changes the stored value, posts value-changed events and
 * moves the handle. The fixture configures one bar by writing its fields directly, and the tests
 * then call setValue and read the outcome from the bar, the handle and the ObjectManager bus. That
 * bus is shared between tests, so it is cleared before and after each one.
 */
#include "scene/gui/Scrollbar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"

namespace vantor {
namespace {

class ScrollbarValue : public ::testing::Test {
protected:
    void SetUp() override { ObjectManager::clear(); }
    void TearDown() override { ObjectManager::clear(); }

    // The values of the value-changed events the bar has posted.
    static std::vector<std::string> posted()
    {
        std::vector<std::string> values;
        for (const Event& e : ObjectManager::getBus())
            if (e.source_ == "volume" && e.type_ == ObjectEvent::ValueChanged)
                values.push_back(e.value_);
        return values;
    }

    Scrollbar bar_;
    DynamicObject handle_{"handle"};

    void SetUpBar(SDL_Rect area, bool inverted, bool withHandle)
    {
        // posted() selects events by this name, so the two strings must stay the same.
        bar_.name_ = "volume";
        bar_.area_ = area;
        bar_.inverted_ = inverted;
        bar_.point_ = withHandle ? &handle_ : nullptr;
    }
};

TEST_F(ScrollbarValue, TheCurrentValueChangesNothingAndPostsNothing)
{
    SetUpBar(SDL_Rect{0, 0, 200, 10}, false, true);
    // Written straight to the field, so that no event is posted before the call under test.
    bar_.val_ = 0.5f;
    bar_.setValue(0.5f);
    EXPECT_TRUE(posted().empty());
}

TEST_F(ScrollbarValue, AValueBeyondTheTrackIsClampedOnlyWhenThereIsAHandle)
{
    SetUpBar(SDL_Rect{0, 0, 200, 10}, false, true);
    bar_.setValue(1.5f);
    EXPECT_EQ(bar_.getVal(), 1.0f);
    EXPECT_EQ(posted(), std::vector<std::string>{"1"});

    // Drops the event "1" from the first half, which posted() would otherwise return again.
    ObjectManager::clear();
    SetUpBar(SDL_Rect{0, 0, 200, 10}, false, false);
    bar_.val_ = 0.0f;
    bar_.setValue(1.5f);
    EXPECT_EQ(bar_.getVal(), 1.5f);
    EXPECT_EQ(posted(), std::vector<std::string>{"1.5"});
}

// x and y are the expected handle position. For "Horizontal", x is 10 + 0.25 * 200 = 60 and y is
// 20 + 10 / 2 = 25; inverted, x is 10 + (1 - 0.25) * 200 = 160.
struct HandleCase {
    const char* name;
    SDL_Rect area;
    bool inverted;
    float value;
    double x;
    double y;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const HandleCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScrollbarHandle : public ScrollbarValue, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(ScrollbarHandle, TheHandleFollowsTheValueAlongTheTrackAndIsCentredAcrossIt)
{
    const HandleCase& c = GetParam();
    SetUpBar(c.area, c.inverted, true);
    bar_.setValue(c.value);
    EXPECT_DOUBLE_EQ(handle_.getX(), c.x);
    EXPECT_DOUBLE_EQ(handle_.getY(), c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, ScrollbarHandle,
    ::testing::Values(HandleCase{"Horizontal", SDL_Rect{10, 20, 200, 10}, false, 0.25f, 60.0, 25.0},
                      HandleCase{"HorizontalInverted", SDL_Rect{10, 20, 200, 10}, true, 0.25f, 160.0, 25.0},
                      HandleCase{"Vertical", SDL_Rect{10, 20, 10, 200}, false, 0.25f, 15.0, 70.0},
                      HandleCase{"VerticalInverted", SDL_Rect{10, 20, 10, 200}, true, 0.25f, 15.0, 170.0},
                      // A square track counts as vertical.
                      HandleCase{"SquareIsVertical", SDL_Rect{0, 0, 100, 100}, false, 0.75f, 50.0, 75.0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
