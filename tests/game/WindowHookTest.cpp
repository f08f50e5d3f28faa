/*
 * Feeds hand-made SDL events to the window hook and checks which activation call the renderer
 * hears, whether the filter set earlier sees the event, and what the hook answers. A recording
 * renderer has to become the process-wide instance before another one is created, and the earlier
 * filter, or none, has to be set before the hook is installed. The recorded calls and event types
 * collect in lists that are emptied before each table case.
 */
#include "game/WindowHook.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/renderer/Mock/MockRenderer.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {
namespace {

// Takes the draw-nothing renderer's place and records what the hook tells it.
class ActivationRenderer final : public MockRenderer {
public:
    // The static is set up on the first call only. If a renderer already existed then, it stays
    // nullptr for the rest of the process; otherwise later calls return the same object.
    static ActivationRenderer* install()
    {
        static ActivationRenderer* current = hasInstance() ? nullptr : new ActivationRenderer();
        return current;
    }
    void onActivate() override { calls_.push_back("activate"); }
    void onDeactivate() override { calls_.push_back("deactivate"); }
    std::vector<std::string> calls_;
};

std::vector<Uint8> passedOn;

// The filter that was there before the hook: it drops key presses.
int SDLCALL earlierFilter(const SDL_Event* event)
{
    passedOn.push_back(event->type);
    return event->type == SDL_KEYDOWN ? 0 : 1;
}

SDL_Event activeEvent(Uint8 state, Uint8 gain)
{
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.state = state;
    event.active.gain = gain;
    return event;
}

SDL_Event eventOfType(Uint8 type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST(WindowHook, ActivationReachesTheRendererAndEveryEventTheEarlierFilter)
{
    ActivationRenderer* renderer = ActivationRenderer::install();
    ASSERT_NE(renderer, nullptr) << "needs a process of its own";
    ASSERT_EQ(&getRenderer(), renderer);

    SDL_SetEventFilter(&earlierFilter);
    installWindowHook();
    installWindowHook(); // a second installation must not make the hook its own predecessor
    EXPECT_EQ(SDL_GetEventFilter(), &gameWindowProc);

    // The active state is a bit mask: the case with two bits set must still give one call, not
    // two.
    const struct {
        SDL_Event event;
        const char* call; // what the renderer hears; nullptr for nothing
        int result;
    } cases[] = {
        {activeEvent(SDL_APPINPUTFOCUS, 1), "activate", 1},
        {activeEvent(SDL_APPINPUTFOCUS, 0), "deactivate", 1},
        {activeEvent(SDL_APPACTIVE, 0), "deactivate", 1},
        {activeEvent(SDL_APPACTIVE | SDL_APPINPUTFOCUS, 1), "activate", 1},
        {activeEvent(SDL_APPMOUSEFOCUS, 0), nullptr, 1},
        {eventOfType(SDL_VIDEOEXPOSE), nullptr, 1},
        {eventOfType(SDL_KEYDOWN), nullptr, 0},
        {eventOfType(SDL_MOUSEMOTION), nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event.type));
        renderer->calls_.clear();
        passedOn.clear();
        EXPECT_EQ(gameWindowProc(&c.event), c.result);
        EXPECT_EQ(renderer->calls_, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        EXPECT_EQ(passedOn, std::vector<Uint8>{c.event.type}) << "passed on unchanged, once";
    }
}

// With no predecessor the hook itself must answer 1. A key press is used because earlierFilter
// would answer 0 for it, so a predecessor left over from the other test would show.
TEST(WindowHook, WithoutAnEarlierFilterEveryEventStaysQueued)
{
    ASSERT_NE(ActivationRenderer::install(), nullptr) << "needs a process of its own";
    SDL_SetEventFilter(nullptr);
    installWindowHook();
    const SDL_Event key = eventOfType(SDL_KEYDOWN);
    EXPECT_EQ(gameWindowProc(&key), 1);
}

} // namespace
} // namespace vantor
