#pragma once

#include "scene/base/Vectors.h"

namespace vantor {

class Serializable;

// A modal handler that may take the mouse and keyboard away from the scenes.
class IGUIHandler {
public:
    virtual bool reset() = 0;
    virtual ~IGUIHandler() = default;
    virtual bool attach(Serializable* target) = 0;
    virtual bool activate() = 0;
    virtual bool prepare() = 0;
    virtual Serializable* getTarget() = 0;
    virtual bool update(int dt) = 0;
};

// The hook through which a modal GUI handler could take the input from the scenes: the
// scene manager asks it on every input and, while it is active, hands the input to it
// instead. The game never activates it, so it stays an inactive hook that answers.
class GUIManager {
public:
    // The one hook, built and reset on first use, destroyed at exit.
    static GUIManager& instance();

    virtual ~GUIManager() = default;

    // Inactive, no handler. True.
    bool reset();
    bool isActive() const { return active_; }
    // The renderer's viewport (centre x, centre y, width, height); nothing else happens.
    bool setViewport(const Vector4d& viewport);
    // Each of these does nothing and answers true.
    bool update(int dt);
    bool draw();
    bool onLDown();
    bool onLUp();
    bool onRDown();
    bool onRUp();
    bool onWheelUp();
    bool onWheelDown();
    bool onKeyDown(int keySymbol);
    bool onKeyUp(int keySymbol);
    bool onChar(int character);

    bool active_ = false;
    IGUIHandler* handler_ = nullptr; // not owned
};

} // namespace vantor
