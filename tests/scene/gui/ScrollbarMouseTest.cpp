/*
 * Checks how a slider turns mouse positions and bound events into a value between 0 and 1, and how
 * it draws its handle and tiles. A press on the track sets the value at once, while a press on the
 * handle starts a drag that later moves follow until a release or until the pointer leaves. A
 * changed value is posted as kind 64 with the value as text, and the end of a drag as kind 33. The
 * fixture's events() empties the bus as it reads, so successive checks see only what happened in
 * between. Tests that need a placed handle call track() first.
 */
#include "scene/gui/Scrollbar.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetProbe.h"
#include "support/CaseNames.h"

namespace vantor {
namespace {

using Texts = std::vector<std::string>;

// A slider "volume" over a track; its handle is hit inside a 10 x 10 square round its
// centre, and its bar is a drawn image.
class ScrollbarMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        bar_.name_ = "volume";
        bar_.setFlags(FLAG_SENSITIVE | FLAG_VISIBLE);
        bar_.point_ = &handle_;
    }
    void TearDown() override { ObjectManager::clear(); }

    // The order matters: updateHandle() needs the area and direction to place the handle, and the
    // hit square is then put round the resulting spot. With value 0 on a track from x 100 to 300,
    // the handle sits at 100 and is hit from 95 to 105.
    void track(SDL_Rect area, bool inverted)
    {
        bar_.area_ = area;
        bar_.inverted_ = inverted;
        bar_.updateHandle();
        handle_.hit_ = Vector5d(handle_.getX(), handle_.getY(), 10, 10, 0);
    }

    // The events as texts: "64 0.25", "33".
    static Texts events()
    {
        Texts texts;
        for (const Event& e : ObjectManager::getBus()) {
            EXPECT_EQ(e.source_, "volume");
            texts.push_back(std::to_string(static_cast<int>(e.type_)) + (e.value_.empty() ? "" : " " + e.value_));
        }
        ObjectManager::bus_.clear();
        return texts;
    }

    // Declared before handle_, whose initialiser takes its address.
    Texts drawn_;
    Scrollbar bar_;
    test::WidgetImage handle_{"handle", &drawn_};
};

// The value is the distance along the longer side divided by its length: x 150 on a track from 100
// to 300 gives 50 / 200 = 0.25, or 0.75 when inverted. The other coordinate is ignored, so a y of
// 300 does not matter there.
struct TrackClickCase {
    const char* name;
    SDL_Rect area;
    bool inverted;
    int x, y;
    Texts events;
};

void PrintTo(const TrackClickCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScrollbarTrackClick : public ScrollbarMouse, public ::testing::WithParamInterface<TrackClickCase> {};

TEST_P(ScrollbarTrackClick, SetsTheValueWhereTheTrackIsClickedOnce)
{
    const TrackClickCase& c = GetParam();
    track(c.area, c.inverted);
    EXPECT_TRUE(bar_.onLDown(c.x, c.y));
    EXPECT_FALSE(bar_.isDragged());
    EXPECT_EQ(events(), c.events);
    // Only a change of value is posted, so repeating the click must leave the bus empty.
    EXPECT_TRUE(bar_.onLDown(c.x, c.y));
    EXPECT_TRUE(events().empty()) << "the same place again changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, ScrollbarTrackClick,
    ::testing::Values(TrackClickCase{"Horizontal", SDL_Rect{100, 0, 200, 10}, false, 150, 300, {"64 0.25"}},
                      TrackClickCase{"Inverted", SDL_Rect{100, 0, 200, 10}, true, 150, 300, {"64 0.75"}},
                      TrackClickCase{"Vertical", SDL_Rect{0, 100, 10, 200}, false, 300, 250, {"64 0.75"}},
                      TrackClickCase{"PastTheEnd", SDL_Rect{100, 0, 200, 10}, false, 500, 5, {"64 1"}},
                      TrackClickCase{"BeforeTheStart", SDL_Rect{100, 0, 200, 10}, true, 50, 5, {"64 1"}},
                      // A track with no size has no place to click: no value, and no "nan".
                      TrackClickCase{"NoTrack", SDL_Rect{40, 40, 0, 0}, false, 150, 300, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollbarMouse, DraggingTheHandleBeyondTheEndsClampsTheValueAndTheReleaseIsPosted)
{
    track(SDL_Rect{100, 0, 200, 10}, false);
    ASSERT_TRUE(bar_.onLDown(100, 5)); // on the handle at 0
    EXPECT_TRUE(bar_.isDragged());
    EXPECT_TRUE(bar_.onMouseMove(200, 40));
    EXPECT_EQ(handle_.getX(), 200.0);
    EXPECT_EQ(handle_.getY(), 5.0) << "the handle moves along the bar only";
    EXPECT_EQ(events(), Texts{"64 0.5"});
    bar_.onMouseMove(450, 5);
    EXPECT_EQ(handle_.getX(), 450.0) << "the handle is not held on the track while dragged";
    // 450 and 460 both lie past the end at 300 and both give 1, so the two moves post a single
    // event.
    bar_.onMouseMove(460, 5);
    EXPECT_EQ(events(), Texts{"64 1"});
    // Drawing brings the handle back to the place that fits the value, which is 300 for a value of
    // 1.
    bar_.draw(nullptr);
    EXPECT_EQ(handle_.getX(), 300.0) << "back on the track when drawn";
    EXPECT_TRUE(bar_.onLUp(460, 5));
    EXPECT_FALSE(bar_.isDragged());
    EXPECT_EQ(events(), Texts{"33"});
    EXPECT_TRUE(bar_.onMouseMove(150, 5));
    EXPECT_TRUE(events().empty()) << "moving without a drag changes nothing";
}

TEST_F(ScrollbarMouse, LeavingTheBarEndsADragAndPostsTheReleaseOnlyThen)
{
    track(SDL_Rect{0, 100, 10, 200}, true); // vertical, 1 at the top
    // Inverted and still at 0, the handle rests at the lower end, y 300, so this press takes hold
    // of it and does not count as a track click.
    bar_.onLDown(5, 300);
    ASSERT_TRUE(bar_.isDragged());
    // 50 of 200 down from the top is 0.25, which inversion turns into 0.75.
    bar_.onDrag(0, 150);
    EXPECT_EQ(events(), Texts{"64 0.75"});
    EXPECT_TRUE(bar_.onMouseOut());
    EXPECT_EQ(events(), Texts{"33"});
    // The drag is already over, so leaving again posts no second release.
    EXPECT_TRUE(bar_.onMouseOut());
    EXPECT_TRUE(events().empty());
    // Entering the bar also drops a drag, but unlike leaving it posts no release.
    bar_.setDragged(true);
    bar_.onMouseOver();
    EXPECT_FALSE(bar_.isDragged());
    EXPECT_TRUE(events().empty());
}

TEST_F(ScrollbarMouse, ADragOnATrackWithNoSizeKeepsTheValue)
{
    track(SDL_Rect{40, 40, 0, 0}, false);
    // A value other than 0 shows that it is kept and not reset when the length to divide by is 0.
    bar_.val_ = 0.5f;
    bar_.setDragged(true);
    EXPECT_TRUE(bar_.onDrag(80, 90));
    EXPECT_EQ(bar_.getVal(), 0.5f);
    EXPECT_TRUE(events().empty());
}

TEST_F(ScrollbarMouse, WithoutAHandleTheMouseDoesNothing)
{
    bar_.point_ = nullptr;
    // The area is set directly because track() is built around placing the handle, and here the
    // bar has none.
    bar_.area_ = SDL_Rect{100, 0, 200, 10};
    EXPECT_TRUE(bar_.onLDown(150, 5));
    EXPECT_FALSE(bar_.onDrag(150, 5));
    EXPECT_FALSE(bar_.onMouseMove(150, 5));
    EXPECT_TRUE(bar_.onLUp(150, 5));
    EXPECT_FALSE(bar_.onMouseOut());
    EXPECT_EQ(bar_.getVal(), 0.0f);
    EXPECT_TRUE(events().empty());
}

TEST_F(ScrollbarMouse, IsHitOnTheHandleOrTheBarAndTakesTheirClicks)
{
    test::WidgetImage barImage{"bar", &drawn_};
    barImage.hit_ = Vector5d(200, 5, 200, 10, 0);
    bar_.bar_ = &barImage;
    track(SDL_Rect{100, 0, 200, 10}, false);
    // x 250 is far from the handle at 100, so it is the bar image that is hit here.
    EXPECT_EQ(bar_.getObjectAt(250, 5), &bar_);
    EXPECT_EQ(bar_.getObjectAt(100, 5), &bar_);
    EXPECT_EQ(bar_.getObjectAt(250, 50), nullptr);
    bar_.clearFlags(FLAG_SENSITIVE);
    EXPECT_FALSE(bar_.isInside(250, 5));
    // The image is local and goes away before bar_ does, so the pointer is dropped first.
    bar_.bar_ = nullptr;
}

struct TileCase {
    double barWidth;
    double step;
    float value;
    int tiles;
};

std::string nameOf(const TileCase& c)
{
    // The casts cut fractions, so the tiny step is named 0. The names still differ, because no
    // other case has a step below 1.
    return test::caseName("bar", std::to_string(static_cast<int>(c.barWidth)), "step", std::to_string(static_cast<int>(c.step)),
                          "value", std::to_string(static_cast<int>(c.value * 100)) + "pc");
}

void PrintTo(const TileCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class ScrollbarTiles : public ScrollbarMouse, public ::testing::WithParamInterface<TileCase> {};

TEST_P(ScrollbarTiles, FillTheHorizontalBarUpToTheValue)
{
    const TileCase& c = GetParam();
    test::WidgetImage barImage{"bar", &drawn_};
    test::WidgetImage tile{"tile", &drawn_};
    // The bar's position is its centre: with a width of 100 it runs from 150 to 250.
    barImage.Placable::setPosition(200, 50, 0);
    barImage.setWidth(c.barWidth);
    barImage.setHeight(10);
    bar_.bar_ = &barImage;
    bar_.tile_ = &tile;
    // The first two numbers shift the tiles from the bar's left edge and its middle height; the
    // third is the distance between tiles.
    bar_.tileBase_ = Vector5d(2, 3, c.step, 0, 0);
    bar_.area_ = SDL_Rect{100, 45, 200, 10};
    bar_.val_ = c.value;
    bar_.draw(nullptr);
    // Tiles come first and the handle last, on top of them. The bar image would add "bar" to the
    // list, so the comparison also shows that draw() does not draw it.
    Texts expected(static_cast<std::size_t>(c.tiles), "tile");
    expected.push_back("handle");
    EXPECT_EQ(drawn_, expected);
    if (c.tiles > 0) {
        // One tile image is moved and drawn repeatedly, so afterwards it stands at the last place.
        // For five tiles of step 10 on the 100 wide bar that is 150 + 2 + 45 = 197.
        EXPECT_DOUBLE_EQ(tile.getX(), 200 - c.barWidth / 2 + 2 + (c.tiles - 0.5) * c.step) << "the last tile";
        EXPECT_DOUBLE_EQ(tile.getY(), 53.0);
    }
    bar_.bar_ = nullptr;
    bar_.tile_ = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Counts, ScrollbarTiles,
                         ::testing::Values(TileCase{100, 10, 0.5f, 5}, TileCase{100, 10, 1.0f, 11},
                                           TileCase{100, 10, 0.0f, 0}, TileCase{95, 10, 0.3f, 3},
                                           TileCase{10, 10, 1.0f, 0} /* as high as wide: no tiles */,
                                           // A step of almost nothing: no more tiles than the widest
                                           // screen has pixels.
                                           TileCase{100, std::numeric_limits<double>::denorm_min(), 1.0f, 4096}),
                         test::NamedCases());

struct ValBindingCase {
    std::string value;
    Texts events;
};

std::string nameOf(const ValBindingCase& c)
{
    return test::caseName("value", c.value);
}

void PrintTo(const ValBindingCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class ScrollbarVal : public ScrollbarMouse, public ::testing::WithParamInterface<ValBindingCase> {};

TEST_P(ScrollbarVal, ABoundEventDrivesTheValue)
{
    const ValBindingCase& c = GetParam();
    track(SDL_Rect{100, 0, 200, 10}, false);
    // Starting from 0.5 makes the "0.5" case a repeat that posts nothing, while "loud", read as 0,
    // counts as a change.
    bar_.val_ = 0.5f;
    bar_.cbVector_.push_back(test::binding("master", 64, ObjEvCb::targetFromWord("val")));
    bar_.cbVector_.push_back(test::binding("master", 65, ObjEvCb::targetFromWord("set")));
    // Neither event may move the value: the first matches a binding with another target than
    // "val", the second comes from a source that has no binding.
    bar_.onEvent(test::eventFrom("master", 65, "0.9"));
    bar_.onEvent(test::eventFrom("other", 64, "0.9"));
    EXPECT_TRUE(events().empty());
    bar_.onEvent(test::eventFrom("master", 64, c.value));
    EXPECT_EQ(events(), c.events);
}

INSTANTIATE_TEST_SUITE_P(Values, ScrollbarVal,
                         ::testing::Values(ValBindingCase{"0.25", {"64 0.25"}}, ValBindingCase{"loud", {"64 0"}},
                                           ValBindingCase{"0.5", {}}, ValBindingCase{"7", {"64 1"}},
                                           // Not a number is no level: the value stays.
                                           ValBindingCase{"nan", {}}),
                         test::NamedCases());

} // namespace
} // namespace vantor
