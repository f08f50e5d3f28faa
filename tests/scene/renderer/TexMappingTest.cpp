// The atlas regions the core file stores, checked for range as they are read: a region's mask is
// read pixel by pixel over its size from its corner, so a corner or a size beyond any page
// refuses the file, naming the page and the number.

#include "scene/renderer/TexMapping.h"

#include <limits>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/ValueRange.h"
#include "support/ArchiveRoundTrip.h"
#include "support/CaseNames.h"
#include "support/RangeCase.h"

namespace vantor {
namespace {

using test::RangeCase;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// A region well inside its page, with one of its numbers replaced.
TexMapping regionWith(const std::string& number, double value)
{
    TexMapping region{"page.png", 16.0f, 32.0f, 64.0f, 48.0f};
    const auto given = static_cast<float>(value);
    if (number == "x_")
        region.x_ = given;
    else if (number == "y_")
        region.y_ = given;
    else if (number == "width_")
        region.width_ = given;
    else if (number == "height_")
        region.height_ = given;
    return region;
}

const RangeCase CASES[] = {
    {"x_", "the far edge", 8192.0, false},
    {"x_", "past the far edge", 8193.0, true},
    {"x_", "the near edge", -8192.0, false},
    {"x_", "past the near edge", -8193.0, true},
    {"x_", "NaN", NaN, true},
    {"y_", "the far edge", 8192.0, false},
    {"y_", "past the far edge", 8193.0, true},
    {"y_", "minus infinity", -INF, true},
    {"width_", "none", 0.0, false},
    {"width_", "the widest", 8192.0, false},
    {"width_", "past the widest", 8193.0, true},
    {"width_", "negative", -1.0, true},
    {"width_", "infinity", INF, true},
    {"height_", "the tallest", 8192.0, false},
    {"height_", "past the tallest", 8193.0, true},
    {"height_", "1e30", 1e30, true},
};

class TexMappingRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(TexMappingRange, IsReadWithinItsRangeAndRefusedPastIt)
{
    const RangeCase& c = GetParam();
    const TexMapping region = regionWith(c.value, c.number);
    if (c.refused) {
        try {
            test::binaryRoundTrip(region);
            FAIL() << "the region is read";
        } catch (const ValueRangeError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("\"page.png\""));
            EXPECT_THAT(error.what(), ::testing::HasSubstr(std::string(c.value) + " is"));
        }
        return;
    }
    const TexMapping back = test::binaryRoundTrip(region);
    EXPECT_EQ(back.name_, region.name_);
    EXPECT_EQ(back.x_, region.x_);
    EXPECT_EQ(back.y_, region.y_);
    EXPECT_EQ(back.width_, region.width_);
    EXPECT_EQ(back.height_, region.height_);
}

INSTANTIATE_TEST_SUITE_P(Each, TexMappingRange, ::testing::ValuesIn(CASES), test::NamedCases());

} // namespace
} // namespace vantor
