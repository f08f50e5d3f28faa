#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleVault.h"

namespace vantor {
namespace {

tools::Image vaultPicture(const std::string& name)
{
    for (auto& [file, picture] : tools::drawVaultPictures())
        if (file == name)
            return picture;
    throw std::runtime_error("the vault draws no " + name);
}

std::tuple<int, int, int, int> key(const tools::Rgba& c)
{
    return {c.r, c.g, c.b, c.a};
}

// The slab's plain stone: the colour most of its pixels have.
tools::Rgba faceColour(const tools::Image& image)
{
    std::map<std::tuple<int, int, int, int>, int> counts;
    for (const tools::Rgba& pixel : image.pixels)
        ++counts[key(pixel)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto [r, g, b, a] = most->first;
    return tools::Rgba{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                       static_cast<std::uint8_t>(a)};
}

// The slab that tells the vault's codes: its lines keep a margin of plain stone from the
// frame all round, so that none reads as cut off. Lettering is whatever lies on the face
// with stone on both sides of it along a row or a column; the frame and the rounded corners
// lie outside the face.
TEST(SampleVault, TheSlabsLinesKeepClearOfItsFrame)
{
    constexpr int LEAST_MARGIN = 8;
    const tools::Image slab = vaultPicture("vault_clue.png");
    const tools::Rgba face = faceColour(slab);
    const auto isFace = [&](int x, int y) { return slab.at(x, y) == face; };

    // Along each line of pixels (rows, then columns): from the face's first stone pixel to
    // the first letter, and from the last letter to the face's last stone pixel.
    struct Side {
        const char* name;
        bool rows;
    };
    for (const Side side : {Side{"left and right", true}, Side{"top and bottom", false}}) {
        SCOPED_TRACE(side.name);
        const int lines = side.rows ? slab.height : slab.width;
        const int length = side.rows ? slab.width : slab.height;
        const auto faceAt = [&](int line, int i) { return side.rows ? isFace(i, line) : isFace(line, i); };
        int lettered = 0;
        int nearest = length;
        for (int line = 0; line < lines; ++line) {
            int first = 0;
            while (first < length && !faceAt(line, first))
                ++first;
            int last = length - 1;
            while (last > first && !faceAt(line, last))
                --last;
            for (int i = first; i <= last; ++i)
                if (!faceAt(line, i)) {
                    ++lettered;
                    nearest = std::min({nearest, i - first, last - i});
                }
        }
        ASSERT_GT(lettered, 0) << "the slab tells nothing";
        EXPECT_GE(nearest, LEAST_MARGIN) << "a line comes within " << nearest << " pixels of the frame";
    }
}

} // namespace
} // namespace vantor
