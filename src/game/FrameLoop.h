#pragma once

#include <cstdint>

namespace vantor {

// The frame loop's sense of time: a millisecond counter that wraps at 2^32 and a sleep.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual std::uint32_t ticks() = 0;
    virtual void delay(std::uint32_t ms) = 0;
};

// SDL's counter and sleep.
class SdlFrameClock final : public FrameClock {
public:
    std::uint32_t ticks() override;
    void delay(std::uint32_t ms) override;
};

// What the frame loop asks of the engine, in the order of a frame.
class FrameWork {
public:
    virtual ~FrameWork() = default;
    // The window is inactive or the game is paused: frames only pump events and sleep.
    virtual bool isIdle() = 0;
    // The window's events; false when the player asked to quit.
    virtual bool pollEvents() = 0;
    // Every rule may advance once again.
    virtual void resetProcessed() = 0;
    // A pass of the event bus: the first (before input) or the second, which runs the rules.
    virtual void processEvents(bool firstPass) = 0;
    virtual void update(int dt) = 0;
    virtual void draw() = 0;
    // The requests collected during the frame.
    virtual void processRequests() = 0;
    // A stop request from outside the game (a signal), which the loop obeys in any state.
    virtual bool isStopRequested() { return false; }
};

// The engine's frame: the scene manager, the event bus and the end-of-frame requests.
class EngineFrameWork final : public FrameWork {
public:
    bool isIdle() override;
    bool pollEvents() override;
    void resetProcessed() override;
    void processEvents(bool firstPass) override;
    void update(int dt) override;
    void draw() override;
    void processRequests() override;
    bool isStopRequested() override;
};

// Runs frames at up to 50 a second. A frame lasts at least 20 ms: the loop sleeps what is
// left of them, measured from the previous frame's start to the moment before input
// handling. The game clock advances at most 20 ms a frame, so a slow machine plays the
// game more slowly rather than in larger steps. While the game is idle, passes only pump
// events and sleep 100 ms, and nothing advances. A stop request from outside ends the loop
// before its next pass, idle or not, so that the program shuts down in order.
class FrameLoop {
public:
    static constexpr std::uint32_t TARGET_FPS = 50;
    static constexpr std::uint32_t MIN_FRAME_MS = 1000 / TARGET_FPS;
    static constexpr std::uint32_t MAX_STEP_MS = 20;
    static constexpr std::uint32_t IDLE_SLEEP_MS = 100;

    // What a pass did.
    enum class Pass {
        Frame,   // a whole frame
        Idle,    // events and a sleep
        QuitNow, // a quit request while idle: the process is to end at once
        Stopped, // a stop request from outside: nothing ran, and the loop ends
    };

    FrameLoop(FrameClock& clock, FrameWork& work) : clock_(clock), work_(work) {}

    // Takes the first frame's start time.
    void start();
    Pass runPass();
    // Runs passes until a frame saw a quit request. A quit request on the idle path ends
    // the process at once with exit code 0, without the orderly shutdown.
    void run();

    bool isQuitRequested() const { return quit_; }
    std::uint32_t getFrameStart() const { return frameStart_; }

private:
    FrameClock& clock_;
    FrameWork& work_;
    std::uint32_t frameStart_ = 0; // ms: when the previous frame began its work
    bool quit_ = false;
};

} // namespace vantor
