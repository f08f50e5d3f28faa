/*
 * Drives a Journal through adding, removing, turning, scrolling, restoring, saving and drawing its
 * pages, and checks both its fields and the events it posts. activePages_ holds indices into
 * pages_ in the order the pages were added, while currPage_ is a position within activePages_, so
 * the two numbers often differ for one page. Events collect on the static bus of ObjectManager;
 * the tests drain it between steps so that each check sees the news of one step. Most tests use
 * the fixture's own journal, but the command test works on the one SceneManager holds.
 */
#include "scene/text/Journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>

#include "scene/core/TypeRegistration.h"
#include "scene/logic/Action.h"
#include "scene/logic/Console.h"
#include "scene/logic/ObjectManager.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/SceneManager.h"
#include "support/ConsoleText.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

// The journal's events taken off the bus: (source, kind, value) in queue order.
using Posted = std::vector<std::tuple<std::string, int, std::string>>;

// Draining is part of the job: the bus is copied and then emptied, so the next call returns just
// what was posted in between. Calling it for its effect alone is how the tests discard events they
// do not check.
Posted takePosted()
{
    Posted posted;
    for (const Event& event : ObjectManager::getBus())
        posted.emplace_back(event.source_, static_cast<int>(event.type_), event.value_);
    ObjectManager::bus_.clear();
    return posted;
}

// Only the events of one kind, by value.
std::vector<std::string> valuesOf(const Posted& posted, int type)
{
    // An empty result means no event of that kind, while a list with one empty string means one
    // event that carried no value; the tests rely on the difference.
    std::vector<std::string> values;
    for (const auto& [source, kind, value] : posted)
        if (kind == type)
            values.push_back(value);
    return values;
}

// A journal with a 400 x 500 viewing zone and pages of the given heights, none active.
class JournalPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        // Against the zone height of 500, "map" fits, "letter" is 1000 too tall and "diary" 100.
        // Their indices in pages_ are 0, 1 and 2, which is how activePages_ names them.
        fill(journal_, {{"map", 400}, {"letter", 1500}, {"diary", 600}});
    }
    void TearDown() override
    {
        journal_.clearChildren();
        ObjectManager::clear();
    }

    // Static so that it can fill the journal of SceneManager as well. It drops the former pages
    // first, which lets a test call it again for a fresh start.
    static void fill(Journal& journal, const std::vector<std::pair<std::string, int>>& pages)
    {
        journal.clearChildren();
        for (const auto& [name, height] : pages) {
            // Handed over as a raw pointer; the tests do not delete pages but call clearChildren
            // on the journal when done.
            auto* page = new JournalPage();
            page->setName(name);
            page->setWidth(400);
            page->setHeight(height);
            journal.pages_.push_back(page);
        }
        // The zone reaches from (100, 50) to (500, 550); the expected page and corner positions
        // below are worked out from it.
        journal.zones_ = {SDL_Rect{100, 50, 400, 500}};
    }

    Journal journal_{"journal"};
};

TEST_F(JournalPages, AddingAPageShowsItAndAnnouncesTheNewState)
{
    EXPECT_TRUE(journal_.addPage("letter"));
    // "letter" has index 1 in pages_, but as the sole active page it is at position 0.
    EXPECT_EQ(journal_.activePages_, std::vector<std::int32_t>{1});
    EXPECT_EQ(journal_.currPage_, 0);
    ASSERT_EQ(journal_.getCurrentPage(), journal_.pages_[1]);
    const Posted posted = takePosted();
    // Values of kind 39 count from one: position 0 is announced as "1".
    EXPECT_EQ(valuesOf(posted, 39), std::vector<std::string>{"1"});
    EXPECT_EQ(valuesOf(posted, 42), std::vector<std::string>{"1"});
    EXPECT_EQ(valuesOf(posted, 40), std::vector<std::string>{"true"});
    EXPECT_EQ(valuesOf(posted, 41), std::vector<std::string>{"true"});
    EXPECT_EQ(valuesOf(posted, 52), std::vector<std::string>{"false"}); // taller than the zone
    EXPECT_EQ(valuesOf(posted, 76), std::vector<std::string>{""});
    // Besides the journal's own events, one event with the page as its source is posted.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), std::make_tuple(std::string("letter"), 1, std::string())), 1);
    // Placed at the top left of the zone.
    EXPECT_DOUBLE_EQ(journal_.getCurrentPage()->getY(), 50 + 1500 / 2.0);
    // Likewise 100 + 200 = 300 puts the left edge at 100.
    EXPECT_DOUBLE_EQ(journal_.getCurrentPage()->getX(), 100 + 400 / 2.0);

    // The newest page is the one shown; adding a page again changes nothing but is announced.
    journal_.addPage("map");
    EXPECT_EQ(journal_.currPage_, 1);
    takePosted();
    journal_.addPage("map");
    // The order is that of adding, not of the indices, and the second request for "map" makes no
    // second entry.
    EXPECT_EQ(journal_.activePages_, (std::vector<std::int32_t>{1, 0}));
    const Posted again = takePosted();
    EXPECT_EQ(valuesOf(again, 76), std::vector<std::string>{""});
    EXPECT_EQ(valuesOf(again, 39), std::vector<std::string>{});

    // An unknown name is refused and posts nothing, unlike a page that is already active.
    EXPECT_FALSE(journal_.addPage("nosuch"));
    EXPECT_TRUE(takePosted().empty());
}

TEST_F(JournalPages, RemovingAPageShowsTheLastOneLeftWhenTheShownOneWouldBePastTheEnd)
{
    // The active list is now {0, 1} and position 1, "letter", is shown. Removing "map" shortens
    // the list to {1}, so position 1 has to become 0.
    journal_.addPage("map");
    journal_.addPage("letter");
    takePosted();
    EXPECT_TRUE(journal_.removePage("map"));
    EXPECT_EQ(journal_.activePages_, std::vector<std::int32_t>{1});
    // The shown position would lie past the end, and the journal could not be opened: the
    // last page left is shown and the new state announced.
    EXPECT_EQ(journal_.currPage_, 0);
    EXPECT_TRUE(journal_.hasCurrentPage());
    EXPECT_EQ(journal_.getCurrentPage(), journal_.pages_[1]);
    const Posted posted = takePosted();
    EXPECT_EQ(valuesOf(posted, 77), std::vector<std::string>{""});
    // The removed page is the source of one event of its own, as it was when added, with kind 2 in
    // place of 1.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), std::make_tuple(std::string("map"), 2, std::string())), 1);
    EXPECT_EQ(valuesOf(posted, 39), std::vector<std::string>{"1"});
    EXPECT_EQ(valuesOf(posted, 42), std::vector<std::string>{"1"});

    // Removing a page before the shown one, with the shown position still in range, moves
    // nothing and announces only the removal.
    journal_.addPage("map");
    journal_.addPage("diary");
    // The list is {1, 0, 2} here. Setting the position directly, rather than turning back, shows
    // "map" without further calls.
    journal_.currPage_ = 1;
    takePosted();
    journal_.removePage("letter");
    EXPECT_EQ(journal_.activePages_, (std::vector<std::int32_t>{0, 2}));
    // The position is kept, not the page at it: 1 stood for "map" in {1, 0, 2} and stands for
    // "diary" in {0, 2}.
    EXPECT_EQ(journal_.currPage_, 1);
    EXPECT_TRUE(valuesOf(takePosted(), 39).empty());

    // The last page gone: no page is shown.
    journal_.removePage("map");
    journal_.removePage("diary");
    EXPECT_FALSE(journal_.hasCurrentPage());
}

TEST_F(JournalPages, TurningPagesAnnouncesTheNumberAndTheEnds)
{
    for (const char* name : {"map", "letter", "diary"})
        journal_.addPage(name);
    // Adding leaves the last page shown, so the test goes back to the first one by hand and then
    // drops the events of the adding.
    journal_.currPage_ = 0;
    takePosted();

    journal_.forth();
    Posted posted = takePosted();
    EXPECT_EQ(valuesOf(posted, 39), std::vector<std::string>{"2"});
    EXPECT_EQ(valuesOf(posted, 40), std::vector<std::string>{"false"});
    // The end events are posted on a change. From the first to the second of three pages, "first"
    // turns false, but "last" was false already and stays unsaid.
    EXPECT_TRUE(valuesOf(posted, 41).empty());

    journal_.forth();
    posted = takePosted();
    EXPECT_EQ(valuesOf(posted, 39), std::vector<std::string>{"3"});
    EXPECT_EQ(valuesOf(posted, 41), std::vector<std::string>{"true"});

    journal_.forth();
    EXPECT_EQ(journal_.currPage_, 2);
    // Turning past the last page neither moves nor announces; the same holds before the first page
    // at the end of this test.
    EXPECT_TRUE(takePosted().empty());

    journal_.back();
    posted = takePosted();
    EXPECT_EQ(valuesOf(posted, 39), std::vector<std::string>{"2"});
    EXPECT_EQ(valuesOf(posted, 41), std::vector<std::string>{"false"});
    journal_.back();
    EXPECT_EQ(valuesOf(takePosted(), 40), std::vector<std::string>{"true"});
    journal_.back();
    EXPECT_EQ(journal_.currPage_, 0);
    EXPECT_TRUE(takePosted().empty());
}

TEST_F(JournalPages, ScrollingMovesATallPageATenthOfTheZoneAStep)
{
    journal_.addPage("letter");
    takePosted();
    int reachedEnd = 0;
    // A step is a tenth of the zone, 500 / 10 = 50 pixels, and the page overhangs by 1500 - 500 =
    // 1000, so a step adds 50 / 1000 = 0.05. The end comes at step 20; the five steps beyond it
    // check that the value stays at 1.
    for (int step = 1; step <= 25; ++step) {
        journal_.scrollDown();
        const float expected = std::min(0.05f * static_cast<float>(step), 1.0f);
        // Compared with a tolerance because twenty additions of 0.05 in float do not give exact
        // sums.
        EXPECT_NEAR(journal_.scrollPercentVer_, expected, 1e-5f) << step;
        const std::vector<std::string> ends = valuesOf(takePosted(), 52);
        reachedEnd += static_cast<int>(std::count(ends.begin(), ends.end(), "true"));
    }
    // The end is announced on arrival and not again by the steps that no longer move the page.
    EXPECT_EQ(reachedEnd, 1);
    // At the bottom, the page's bottom meets the zone's.
    EXPECT_DOUBLE_EQ(journal_.getCurrentPage()->getY(), 50 - 1000 + 1500 / 2.0);

    journal_.scrollUp();
    EXPECT_NEAR(journal_.scrollPercentVer_, 0.95f, 1e-5f);
    EXPECT_EQ(valuesOf(takePosted(), 52), std::vector<std::string>{"false"});

    // A page that fits does not scroll at all.
    journal_.addPage("map");
    takePosted();
    journal_.scrollDown();
    // Zero also shows that the 0.95 reached on "letter" is not carried over to the page now shown.
    EXPECT_EQ(journal_.scrollPercentVer_, 0.0f);
    EXPECT_TRUE(takePosted().empty());
}

// The names of the active pages, in order, and of the page shown.
std::vector<std::string> activeNames(const Journal& journal)
{
    std::vector<std::string> names;
    // The stored indices are signed, hence the cast; each must lie within pages_.
    for (const std::int32_t index : journal.activePages_)
        names.push_back(journal.pages_[static_cast<std::size_t>(index)]->getName());
    return names;
}

std::string shownName(const Journal& journal)
{
    // No shown page becomes an empty name, which lets the case tables below write "none" as "".
    const JournalPage* page = journal.getCurrentPage();
    return page != nullptr ? page->getName() : std::string();
}

TEST_F(JournalPages, PageNamesListTheShownPageThenTheActiveOnes)
{
    EXPECT_TRUE(journal_.getPageNames().empty()) << "no page shown";
    journal_.addPage("letter");
    journal_.addPage("diary");
    journal_.back();
    // "letter" stands twice: first as the shown page, then in its place among the active ones.
    // restorePages takes a list of this same layout.
    EXPECT_EQ(journal_.getPageNames(), (std::vector<std::string>{"letter", "letter", "diary"}));
    journal_.currPage_ = 5; // past the active pages: nothing is shown
    EXPECT_TRUE(journal_.getPageNames().empty());
}

TEST_F(JournalPages, RestoringPagesActivatesThemAsSeenAndShowsTheLastOne)
{
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::vector<std::string> active;
        std::string shown;
    };
    // The first name of a list is the page that was shown and does not activate anything by
    // itself: {"map", "map", ...} gives "map" once, and a "scroll" in front adds nothing. Nor does
    // it choose the page to show, which is the last one activated, "diary" in the second case.
    const Case cases[] = {
        {"the last page was shown", {"diary", "letter", "diary"}, {"letter", "diary"}, "diary"},
        {"an earlier page was shown", {"map", "map", "letter", "diary"}, {"map", "letter", "diary"}, "diary"},
        {"the shown page is gone from this level", {"scroll", "letter", "diary"}, {"letter", "diary"}, "diary"},
        {"pages this level does not have", {"scroll", "scroll", "note", "letter"}, {"letter"}, "letter"},
        {"no page of the list exists", {"scroll", "scroll", "note"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New pages for each case, since restoring sets a flag on them that would otherwise reach
        // the next case.
        fill(journal_, {{"map", 400}, {"letter", 1500}, {"diary", 600}});
        consoleClear();
        takePosted();

        // True even when no listed page exists; just an empty list gives false, as the next test
        // shows.
        EXPECT_TRUE(journal_.restorePages(c.names));
        EXPECT_EQ(activeNames(journal_), c.active);
        EXPECT_EQ(shownName(journal_), c.shown);
        std::vector<std::string> added;
        for (const std::string& page : c.active)
            added.push_back("Adding page " + page);
        // Seen already: restored pages never make the journal report them all read.
        for (JournalPage* page : journal_.pages_) {
            const bool active = std::find(c.active.begin(), c.active.end(), page->getName()) != c.active.end();
            EXPECT_EQ(page->hasFlags(FLAG_INVOKED_ONCE), active) << page->getName();
        }
        // One console line for each page activated, in list order; names this level does not have
        // print nothing.
        EXPECT_EQ(test::consoleText(), added);
        // The new state is announced: the page count among it.
        const Posted posted = takePosted();
        // The count is announced once for the whole list and not once a page; when no name is
        // known it is "0".
        EXPECT_EQ(valuesOf(posted, 42), std::vector<std::string>{std::to_string(c.active.size())});
    }
}

TEST_F(JournalPages, RestoringAnEmptyListChangesNothing)
{
    journal_.addPage("letter");
    takePosted();
    EXPECT_FALSE(journal_.restorePages({}));
    EXPECT_EQ(activeNames(journal_), std::vector<std::string>{"letter"});
    EXPECT_TRUE(takePosted().empty());
}

TEST_F(JournalPages, TheJournalCommandTurnsAddsRemovesAndScrolls)
{
    test::LogCapture log;
    // The command acts on this journal, not on the fixture's journal_, so it is this one that gets
    // pages.
    Journal& journal = SceneManager::getJournal();
    fill(journal, {{"map", 1500}, {"letter", 400}});
    // Executing must succeed even for values that change nothing, such as "a=b=c", so the effect
    // has to be read from the journal itself.
    const auto run = [](const std::string& value) {
        Action action("$journal " + value, "");
        EXPECT_TRUE(action.execute("rule", "hall"));
    };

    // "a" and "add" both add a page; below, "d=map" removes one.
    run("a=map");
    run("add=letter");
    EXPECT_EQ(journal.activePages_, (std::vector<std::int32_t>{0, 1}));
    // With a page to show, toggling opens the journal and closes it again.
    ASSERT_FALSE(SceneManager::isJournalActive());
    run("toggle");
    EXPECT_TRUE(SceneManager::isJournalActive());
    run("toggle");
    EXPECT_FALSE(SceneManager::isJournalActive());
    // Returns to "map", 1500 high here, because "letter" at 400 would not scroll.
    run("back");
    EXPECT_EQ(journal.currPage_, 0);
    run("down"); // begins with "d" but has no "=": no removal
    EXPECT_EQ(journal.activePages_.size(), 2u);
    EXPECT_GT(journal.scrollPercentVer_, 0.0f);
    // A single step up undoes the single step down, ending exactly at 0.
    run("up");
    EXPECT_EQ(journal.scrollPercentVer_, 0.0f);
    run("forth");
    EXPECT_EQ(journal.currPage_, 1);
    run("d=map");
    EXPECT_EQ(journal.activePages_, std::vector<std::int32_t>{1});
    run("a=b=c"); // three parts: nothing
    // One "=" but no known word before it: nothing is added or removed.
    run("x=map");
    EXPECT_EQ(journal.activePages_, std::vector<std::int32_t>{1});

    // This journal outlives the test, so its pages are taken out before the next test runs.
    journal.clearChildren();
}

TEST_F(JournalPages, BoundScrollBarsMoveThePage)
{
    journal_.addPage("letter");
    ObjEvCb vertical;
    vertical.object_ = "vbar";
    vertical.type_ = ObjectEvent::ValueChanged;
    vertical.target_ = 11; // "val_vscroll"
    ObjEvCb horizontal = vertical;
    horizontal.object_ = "hbar";
    horizontal.target_ = 12; // "val_hscroll"
    // A binding for a target that is not a scroll bar; the journal must pass over it even though
    // the event matches object and type.
    ObjEvCb other = vertical;
    other.object_ = "knob";
    other.target_ = 3;
    journal_.cbVector_ = {vertical, horizontal, other};
    struct BindingCase {
        const char* what;
        std::string source;
        int typeMod;
        const char* value;
        // The two percentages expected after the event. The journal is not reset between rows, so
        // a row also checks that the other percentage keeps its value, and the order of rows
        // matters.
        float ver, hor;
    };
    // Values that are no usable number set 0, and 7 is held to 1. The vertical bar is put back to
    // 0.5 between "nan" and "half", as otherwise the 0 expected for "half" would be there already.
    const BindingCase cases[] = {
        {"the vertical bar", "vbar", 0, "0.5", 0.5f, 0.0f},
        {"the horizontal bar", "hbar", 0, "0.25", 0.5f, 0.25f},
        {"another modifier", "vbar", 1, "0.9", 0.5f, 0.25f},
        {"a binding to another target", "knob", 0, "0.9", 0.5f, 0.25f},
        {"an object without a binding", "slider", 0, "0.9", 0.5f, 0.25f},
        {"a value read as not a number", "vbar", 0, "nan", 0.0f, 0.25f},
        {"the vertical bar again", "vbar", 0, "0.5", 0.5f, 0.25f},
        {"a value that is no number", "vbar", 0, "half", 0.0f, 0.25f},
        {"past the end", "vbar", 0, "7", 1.0f, 0.25f},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.what);
        journal_.onEvent(Event(c.source, ObjectEvent::ValueChanged, c.typeMod, "", "", c.value));
        EXPECT_FLOAT_EQ(journal_.scrollPercentVer_, c.ver);
        EXPECT_FLOAT_EQ(journal_.scrollPercentHor_, c.hor);
    }
    // The page follows the bar: at the bottom its bottom meets the zone's.
    EXPECT_DOUBLE_EQ(journal_.getCurrentPage()->getY(), 50 - 1000 + 1500 / 2.0);
}

TEST_F(JournalPages, OpeningResetsTheJournalsViewToTheSavedOne)
{
    initView(Vector4d(512, 384, 1024, 768));
    // Only the journal's own view is changed; the one given to initView is what invoke must bring
    // back.
    journal_.setViewRect(Vector4d(100, 100, 200, 150));
    ASSERT_TRUE(journal_.invoke());
    const Vector4d view = journal_.getViewRect();
    EXPECT_EQ(std::vector<double>({view.x_, view.y_, view.w_, view.h_}), (std::vector<double>{512, 384, 1024, 768}));
    EXPECT_TRUE(journal_.isVisible());
}

TEST_F(JournalPages, TheJournalKeepsItsNameWhenASnapshotIsRead)
{
    Journal stored; // a journal written as "undefined"
    auto* page = new JournalPage();
    page->setName("map");
    stored.pages_.push_back(page);
    std::stringstream buffer;
    {
        // The block ends the output archive before the buffer is read. Both archives register the
        // types first and in the same order, because Boost identifies them by that order.
        boost::archive::binary_oarchive out(buffer, 0);
        registerTypes(out);
        out << boost::serialization::make_nvp("journal", static_cast<const Journal&>(stored));
    }
    journal_.clearChildren(); // as a load clears the level first
    SnapshotIArchive in(buffer, 0);
    registerTypes(in);
    in >> boost::serialization::make_nvp("journal", journal_);
    // The name comes from the constructor of journal_, not from the archive, whereas the page
    // below brings its own name along.
    EXPECT_EQ(journal_.getName(), "journal");
    ASSERT_EQ(journal_.pages_.size(), 1u);
    EXPECT_EQ(journal_.pages_[0]->getName(), "map");
    EXPECT_TRUE(journal_.pages_[0]->isSleeping()); // pages wait for their first draw
    // Reading made a second page object, so both journals have one to clear; TearDown sees to the
    // one in journal_.
    stored.clearChildren();
}

// The journal drawn through the recording renderer.
class JournalDrawing : public JournalPages {
protected:
    // The renderer is installed before the journal is filled. If the test is skipped, the
    // inherited TearDown still runs, on a journal that never got pages.
    void SetUp() override
    {
        renderer_ = test::CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        JournalPages::SetUp();
        renderer_->clearCalls();
    }

    test::CurrentRecordingRenderer* renderer_ = nullptr;
};

TEST_F(JournalDrawing, TheShownPageIsDrawnInTheZoneAndEveryPageSeenIsAnnouncedOnce)
{
    // With three pages held but none active, drawing reports false.
    EXPECT_FALSE(journal_.draw(nullptr)) << "no page to show";

    journal_.addPage("map");
    journal_.addPage("letter");
    takePosted();
    renderer_->clearCalls();
    ASSERT_TRUE(journal_.draw(nullptr));
    // The zone is the stencil's shape; the page is drawn inside it.
    std::vector<std::string> stencil;
    // Other recorded calls are left out, so the list shows just the order of the mask steps:
    // shape, use, end.
    for (const auto& call : renderer_->calls())
        if (call.name == "beginMask" || call.name == "applyMask" || call.name == "endMask")
            stencil.push_back(call.name);
    EXPECT_EQ(stencil, (std::vector<std::string>{"beginMask", "applyMask", "endMask"}));
    const auto shapes = renderer_->callsNamed("drawQuadImp");
    ASSERT_FALSE(shapes.empty());
    // The first quad is the mask's shape. Corners 0 and 2 lie opposite each other, at (100, 50)
    // and (100 + 400, 50 + 500).
    EXPECT_EQ(shapes.front().corners[0].x_, 100.0f);
    EXPECT_EQ(shapes.front().corners[0].y_, 50.0f);
    EXPECT_EQ(shapes.front().corners[2].x_, 500.0f);
    EXPECT_EQ(shapes.front().corners[2].y_, 550.0f);
    // Only the shown page keeps its textures.
    EXPECT_FALSE(journal_.pages_[1]->isSleeping());
    EXPECT_TRUE(journal_.pages_[0]->isSleeping());
    EXPECT_TRUE(journal_.pages_[2]->isSleeping());
    Posted posted = takePosted();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), std::make_tuple(std::string("letter"), 18, std::string())), 1);
    // Kind 13 waits until the active pages have all been drawn; "letter" has been, "map" has not.
    EXPECT_TRUE(valuesOf(posted, 13).empty()) << "the map is not seen yet";

    journal_.back();
    takePosted();
    journal_.draw(nullptr);
    EXPECT_FALSE(journal_.pages_[0]->isSleeping());
    EXPECT_TRUE(journal_.pages_[1]->isSleeping());
    posted = takePosted();
    // Drawing "map" completes the set, and the journal itself is the source. "diary" has not been
    // drawn, but it is not active and so does not hold the event back.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), std::make_tuple(std::string("journal"), 13, std::string())), 1);
    journal_.draw(nullptr);
    EXPECT_TRUE(valuesOf(takePosted(), 13).empty()) << "all seen already";

    // A page restored after a load counts as seen: no news.
    journal_.restorePages({"diary", "map", "letter", "diary"});
    takePosted();
    journal_.draw(nullptr);
    // "diary" is active now and is drawn for the first time, yet nothing is posted, because
    // restoring marked it as seen.
    EXPECT_TRUE(valuesOf(takePosted(), 13).empty());
}

} // namespace
} // namespace vantor
