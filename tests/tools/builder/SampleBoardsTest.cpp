#include <cstdlib>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "builder/SampleBoards.h"

namespace vantor {
namespace {

tools::Image boardsPicture(const std::string& name)
{
    for (auto& [file, picture] : tools::drawBoardsPictures())
        if (file == name)
            return picture;
    throw std::runtime_error("the boards room draws no " + name);
}

// The three frames' pictures make one view only in their order, left, middle, right: where
// a third meets the next one, across the gap of the two frames, the view runs on (the same
// sky, hills and river, a moon or a sun made whole) in the right order, and breaks plainly in
// any other. A join's break is how far the first third's last column of the view lies from
// the second's first, on average per pixel, the three channels' differences summed: a
// right join steps as little as a column does, a wrong one by 40 a channel at the least,
// which the eye sees across the frames.
TEST(SampleBoards, TheFramesPicturesJoinOnlyInTheirOrder)
{
    constexpr int BORDER = 6; // of each frame's picture, round its third of the view
    constexpr double SEAMLESS = 8.0;
    constexpr double BROKEN = 120.0;
    const std::string thirds[] = {"view_left.png", "view_middle.png", "view_right.png"};
    const auto joinBreak = [&thirds](int first, int second) {
        const tools::Image left = boardsPicture(thirds[first]);
        const tools::Image right = boardsPicture(thirds[second]);
        const int lastColumn = left.width - BORDER - 1;
        double total = 0.0;
        for (int y = BORDER; y < left.height - BORDER; ++y) {
            const tools::Rgba& a = left.at(lastColumn, y);
            const tools::Rgba& b = right.at(BORDER, y);
            total += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
        return total / (left.height - 2 * BORDER);
    };
    struct Join {
        int first;
        int second;
        bool right;
    };
    const Join joins[] = {{0, 1, true}, {1, 2, true}, {1, 0, false}, {2, 1, false}, {0, 2, false}, {2, 0, false}};
    for (const Join& join : joins) {
        SCOPED_TRACE(thirds[join.first] + " then " + thirds[join.second]);
        if (join.right)
            EXPECT_LT(joinBreak(join.first, join.second), SEAMLESS);
        else
            EXPECT_GT(joinBreak(join.first, join.second), BROKEN);
    }
}

} // namespace
} // namespace vantor
