#include "scene/text/Journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scene/logic/Action.h"
#include "scene/logic/Console.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"
#include "support/ConsoleText.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

// The journal's events taken off the bus: (source, kind, value) in queue order.
using Posted = std::vector<std::tuple<std::string, int, std::string>>;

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
        fill(journal_, {{"map", 400}, {"letter", 1500}, {"diary", 600}});
    }
    void TearDown() override
    {
        journal_.clearChildren();
        ObjectManager::clear();
    }

    static void fill(Journal& journal, const std::vector<std::pair<std::string, int>>& pages)
    {
        journal.clearChildren();
        for (const auto& [name, height] : pages) {
            auto* page = new JournalPage();
            page->setName(name);
            page->setWidth(400);
            page->setHeight(height);
            journal.pages_.push_back(page);
        }
        journal.zones_ = {SDL_Rect{100, 50, 400, 500}};
    }

    Journal journal_{"journal"};
};

TEST_F(JournalPages, AddingAPageShowsItAndAnnouncesTheNewState)
{
    EXPECT_TRUE(journal_.addPage("letter"));
    EXPECT_EQ(journal_.activePages_, std::vector<std::int32_t>{1});
    EXPECT_EQ(journal_.currPage_, 0);
    ASSERT_EQ(journal_.getCurrentPage(), journal_.pages_[1]);
    const Posted posted = takePosted();
    EXPECT_EQ(valuesOf(posted, 39), std::vector<std::string>{"1"});
    EXPECT_EQ(valuesOf(posted, 42), std::vector<std::string>{"1"});
    EXPECT_EQ(valuesOf(posted, 40), std::vector<std::string>{"true"});
    EXPECT_EQ(valuesOf(posted, 41), std::vector<std::string>{"true"});
    EXPECT_EQ(valuesOf(posted, 52), std::vector<std::string>{"false"}); // taller than the zone
    EXPECT_EQ(valuesOf(posted, 76), std::vector<std::string>{""});
    EXPECT_EQ(std::count(posted.begin(), posted.end(), std::make_tuple(std::string("letter"), 1, std::string())), 1);
    // Placed at the top left of the zone.
    EXPECT_DOUBLE_EQ(journal_.getCurrentPage()->getY(), 50 + 1500 / 2.0);
    EXPECT_DOUBLE_EQ(journal_.getCurrentPage()->getX(), 100 + 400 / 2.0);

    // The newest page is the one shown; adding a page again changes nothing but is announced.
    journal_.addPage("map");
    EXPECT_EQ(journal_.currPage_, 1);
    takePosted();
    journal_.addPage("map");
    EXPECT_EQ(journal_.activePages_, (std::vector<std::int32_t>{1, 0}));
    const Posted again = takePosted();
    EXPECT_EQ(valuesOf(again, 76), std::vector<std::string>{""});
    EXPECT_EQ(valuesOf(again, 39), std::vector<std::string>{});

    EXPECT_FALSE(journal_.addPage("nosuch"));
    EXPECT_TRUE(takePosted().empty());
}

TEST_F(JournalPages, RemovingAPageKeepsTheShownPosition)
{
    journal_.addPage("map");
    journal_.addPage("letter");
    takePosted();
    EXPECT_TRUE(journal_.removePage("map"));
    EXPECT_EQ(journal_.activePages_, std::vector<std::int32_t>{1});
    EXPECT_EQ(journal_.currPage_, 1);
    EXPECT_FALSE(journal_.hasCurrentPage());
    const Posted posted = takePosted();
    EXPECT_EQ(valuesOf(posted, 77), std::vector<std::string>{""});
    EXPECT_EQ(std::count(posted.begin(), posted.end(), std::make_tuple(std::string("map"), 2, std::string())), 1);
}

TEST_F(JournalPages, TurningPagesAnnouncesTheNumberAndTheEnds)
{
    for (const char* name : {"map", "letter", "diary"})
        journal_.addPage(name);
    journal_.currPage_ = 0;
    takePosted();

    journal_.forth();
    Posted posted = takePosted();
    EXPECT_EQ(valuesOf(posted, 39), std::vector<std::string>{"2"});
    EXPECT_EQ(valuesOf(posted, 40), std::vector<std::string>{"false"});
    EXPECT_TRUE(valuesOf(posted, 41).empty());

    journal_.forth();
    posted = takePosted();
    EXPECT_EQ(valuesOf(posted, 39), std::vector<std::string>{"3"});
    EXPECT_EQ(valuesOf(posted, 41), std::vector<std::string>{"true"});

    journal_.forth();
    EXPECT_EQ(journal_.currPage_, 2);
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
    for (int step = 1; step <= 25; ++step) {
        journal_.scrollDown();
        const float expected = std::min(0.05f * static_cast<float>(step), 1.0f);
        EXPECT_NEAR(journal_.scrollPercentVer_, expected, 1e-5f) << step;
        const std::vector<std::string> ends = valuesOf(takePosted(), 52);
        reachedEnd += static_cast<int>(std::count(ends.begin(), ends.end(), "true"));
    }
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
    EXPECT_EQ(journal_.scrollPercentVer_, 0.0f);
    EXPECT_TRUE(takePosted().empty());
}

// The names of the active pages, in order, and of the page shown.
std::vector<std::string> activeNames(const Journal& journal)
{
    std::vector<std::string> names;
    for (const std::int32_t index : journal.activePages_)
        names.push_back(journal.pages_[static_cast<std::size_t>(index)]->getName());
    return names;
}

std::string shownName(const Journal& journal)
{
    const JournalPage* page = journal.getCurrentPage();
    return page != nullptr ? page->getName() : std::string();
}

TEST_F(JournalPages, PageNamesListTheShownPageThenTheActiveOnes)
{
    EXPECT_TRUE(journal_.getPageNames().empty()) << "no page shown";
    journal_.addPage("letter");
    journal_.addPage("diary");
    journal_.back();
    EXPECT_EQ(journal_.getPageNames(), (std::vector<std::string>{"letter", "letter", "diary"}));
    journal_.currPage_ = 5; // past the active pages: nothing is shown
    EXPECT_TRUE(journal_.getPageNames().empty());
}

TEST_F(JournalPages, RestoringPagesActivatesThemAsSeenAndShowsThePageShownBefore)
{
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::vector<std::string> active;
        std::string shown;
    };
    const Case cases[] = {
        {"the last page was shown", {"diary", "letter", "diary"}, {"letter", "diary"}, "diary"},
        {"an earlier page was shown", {"map", "map", "letter", "diary"}, {"map", "letter", "diary"}, "map"},
        {"the shown page is gone from this level", {"scroll", "letter", "diary"}, {"letter", "diary"}, "diary"},
        {"pages this level does not have", {"scroll", "scroll", "note", "letter"}, {"letter"}, "letter"},
        {"no page of the list exists", {"scroll", "scroll", "note"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(journal_, {{"map", 400}, {"letter", 1500}, {"diary", 600}});
        consoleClear();
        takePosted();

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
        EXPECT_EQ(test::consoleText(), added);
        // The new state is announced: the page count among it.
        const Posted posted = takePosted();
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
    Journal& journal = SceneManager::getJournal();
    fill(journal, {{"map", 1500}, {"letter", 400}});
    const auto run = [](const std::string& value) {
        Action action("$journal " + value, "");
        EXPECT_TRUE(action.execute("rule", "hall"));
    };

    run("a=map");
    run("add=letter");
    EXPECT_EQ(journal.activePages_, (std::vector<std::int32_t>{0, 1}));
    // With a page to show, toggling opens the journal and closes it again.
    ASSERT_FALSE(SceneManager::isJournalActive());
    run("toggle");
    EXPECT_TRUE(SceneManager::isJournalActive());
    run("toggle");
    EXPECT_FALSE(SceneManager::isJournalActive());
    run("back");
    EXPECT_EQ(journal.currPage_, 0);
    run("down"); // begins with "d" but has no "=": no removal
    EXPECT_EQ(journal.activePages_.size(), 2u);
    EXPECT_GT(journal.scrollPercentVer_, 0.0f);
    run("up");
    EXPECT_EQ(journal.scrollPercentVer_, 0.0f);
    run("forth");
    EXPECT_EQ(journal.currPage_, 1);
    run("d=map");
    EXPECT_EQ(journal.activePages_, std::vector<std::int32_t>{1});
    run("a=b=c"); // three parts: nothing
    run("x=map");
    EXPECT_EQ(journal.activePages_, std::vector<std::int32_t>{1});

    journal.clearChildren();
}

} // namespace
} // namespace vantor
