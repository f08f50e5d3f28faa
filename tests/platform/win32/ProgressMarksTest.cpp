#include "platform/win32/ProgressMarks.h"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <semaphore>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/WaitUntil.h"

namespace vantor::platform {
namespace {

using Clock = ProgressMarks::Clock;
using Read = ProgressMarks::Read;

// Mark n has a step, an item and a time of its own; mark 0 is the first, made with the marks.
constexpr const char* STEPS[] = {"step 0", "step 1", "step 2", "step 3",  "step 4",  "step 5",  "step 6",
                                 "step 7", "step 8", "step 9", "step 10", "step 11", "step 12", "step 13"};
constexpr const char* ITEMS[] = {nullptr,  "item 1", "item 2", "item 3",  "item 4",  "item 5",  "item 6",
                                 "item 7", "item 8", "item 9", "item 10", "item 11", "item 12", "item 13"};

Clock::time_point timeOf(std::uint64_t mark)
{
    return Clock::time_point(mark == 0 ? Clock::duration(0) : std::chrono::milliseconds(1000 + mark));
}

void make(ProgressMarks& marks, std::uint64_t mark)
{
    marks.make(STEPS[mark], ITEMS[mark], [mark] { return timeOf(mark); });
}

// Marks made before the reader starts: its slot holds a mark of the writer's.
constexpr std::uint64_t MADE_BEFORE = 3;

// Where the writer laps the reader: after which of the reader's loads, by how many whole
// marks, and whether it is then held in the middle of the next one, its step written and
// its time and item not; and whether the reader then reads again, taking the last whole mark,
// or returns the mark it began with.
struct LapCase {
    const char* name;
    Read lappedAfter;
    std::uint64_t wholeMarks;
    bool heldInTheNext;
    bool readsAgain;
};

void PrintTo(const LapCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProgressMarksLapped : public ::testing::TestWithParam<LapCase> {};

TEST_P(ProgressMarksLapped, TheReaderTakesTheLastWholeMarkNeverPartsOfTwo)
{
    const LapCase& c = GetParam();
    ProgressMarks marks(STEPS[0]);
    for (std::uint64_t mark = 1; mark <= MADE_BEFORE; ++mark)
        make(marks, mark);

    std::binary_semaphore lapped{0};
    std::binary_semaphore letGo{0};
    std::jthread writer;
    const ProgressMarks::Mark read = marks.last([&](Read justRead) {
        if (justRead != c.lappedAfter || writer.joinable())
            return;
        writer = std::jthread([&] {
            std::uint64_t mark = MADE_BEFORE;
            for (std::uint64_t i = 0; i < c.wholeMarks; ++i)
                make(marks, ++mark);
            if (!c.heldInTheNext) {
                lapped.release();
                return;
            }
            ++mark;
            marks.make(STEPS[mark], ITEMS[mark], [&, mark] {
                lapped.release();
                EXPECT_TRUE(letGo.try_acquire_for(test::HANG_LIMIT));
                return timeOf(mark);
            });
        });
        ASSERT_TRUE(lapped.try_acquire_for(test::HANG_LIMIT));
    });
    letGo.release();
    writer.join();

    const std::uint64_t returned = c.readsAgain ? MADE_BEFORE + c.wholeMarks : MADE_BEFORE;
    EXPECT_EQ(read.made, returned);
    EXPECT_STREQ(read.where, STEPS[returned]);
    EXPECT_STREQ(read.what, ITEMS[returned]);
    EXPECT_EQ(read.at.time_since_epoch().count(), timeOf(returned).time_since_epoch().count());
}

const LapCase LAP_CASES[] = {
    // The writer came round to the reader's slot and is writing into it: the reader's step is
    // the new mark's, its item and time the old one's.
    {"InTheMiddleOfAMarkIntoItsSlot", Read::Count, 7, true, true},
    // A whole lap: the slot holds a later mark whole, read after the old one's step...
    {"BetweenItsStepAndItem", Read::Where, 8, false, true},
    // ... or after the old one's step and item: the time, which the backstop counts from.
    {"BetweenItsItemAndTime", Read::What, 8, false, true},
    // Marks into other slots, the reader's own left whole: its time is its own mark's, not the
    // newest one's, whether the writer is one mark ahead or as many as the reader lets through
    // without reading again.
    {"OneMarkBetweenItsItemAndTime", Read::What, 1, false, false},
    {"SixMarksBetweenItsItemAndTime", Read::What, 6, false, false},
    // Once the reader has found no lap, a lap changes nothing of what it returns: it loads
    // nothing of its slot again.
    {"AfterItsLookForALap", Read::Lap, 8, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgressMarksLapped, ::testing::ValuesIn(LAP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor::platform
