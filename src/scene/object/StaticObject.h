#pragma once

#include <string>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include "scene/object/Blitable.h"

namespace vantor {

// Scenery: a drawn object that never takes part in input (backgrounds, decorations). It is
// never under the pointer and answers every mouse and drag operation as handled, doing
// nothing. It has no hint text, hint effect or cursor animation.
class StaticObject : public virtual Blitable {
public:
    // Named "undefined" when it builds the root part itself; visible, but disabled and not
    // answering the mouse.
    StaticObject();
    explicit StaticObject(const std::string& name);
    ~StaticObject() override;

    // --- Serializable ---
    // Never: the object is never the one under the pointer.
    bool isInside(int x, int y) const override;
    bool draw(const SDL_Rect* clip) override;
    bool onMouseMove(int x, int y) override;
    bool onDrag(int x, int y) override;
    bool onDragStart(int x, int y) override;
    bool onLUp(int x, int y) override;
    bool onRUp(int x, int y) override;
    bool inputHookA(int x, int y) override;
    bool onLDown(int x, int y) override;
    bool onRDown(int x, int y) override;
    bool inputHookB(int x, int y) override;
    bool inputHookC(int value) override;
    bool inputHookD(int value) override;
    void sleep() override;
    void wakeUp() override;

    // --- Blitable ---
    bool beforeDraw() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::StaticObject, 0)
