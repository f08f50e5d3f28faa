#include "scene/renderer/RendererSelection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/renderer/Mock/MockRenderer.h"
#include "scene/renderer/StubRenderer.h"

namespace vantor {
namespace {

// Takes the draw-nothing renderer's place and records how it is told about its role.
class RoleRenderer final : public MockRenderer {
public:
    static RoleRenderer* install()
    {
        static RoleRenderer* current = hasInstance() ? nullptr : new RoleRenderer();
        return current;
    }
    void start() override
    {
        MockRenderer::start();
        calls_.push_back("start");
    }
    void stop() override
    {
        MockRenderer::stop();
        calls_.push_back("stop");
    }
    void restart() override { calls_.push_back("restart"); }
    std::vector<std::string> calls_;
};

TEST(RendererSelectionInAFreshProcess, SwitchingStopsTheOldAndStartsTheNew)
{
    RoleRenderer* mock = RoleRenderer::install();
    ASSERT_NE(mock, nullptr) << "needs a process of its own";
    EXPECT_EQ(getRendererKind(), 0);
    EXPECT_EQ(&getRenderer(), mock);

    EXPECT_TRUE(setRenderer(RENDERER_STUB));
    EXPECT_EQ(getRendererKind(), RENDERER_STUB);
    EXPECT_EQ(&getRenderer(), &StubRenderer::instance());
    EXPECT_EQ(mock->calls_, std::vector<std::string>{"stop"});

    // Any kind but 1, 2 and 3 is the draw-nothing renderer again.
    mock->calls_.clear();
    EXPECT_TRUE(setRenderer(7));
    EXPECT_EQ(&getRenderer(), mock);
    EXPECT_EQ(mock->calls_, std::vector<std::string>{"start"});

    // The current kind again: restarted, then started.
    mock->calls_.clear();
    EXPECT_TRUE(setRenderer(7));
    EXPECT_EQ(getRendererKind(), 7);
    EXPECT_EQ(mock->calls_, (std::vector<std::string>{"restart", "start"}));
}

} // namespace
} // namespace vantor
