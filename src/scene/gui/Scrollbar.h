#pragma once

#include <cstdint>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

// The slider of the option menus: a handle on a track sets a value from 0 to 1, posted as
// text whenever it changes. Its handle, bar and tile are objects it points to, not owns.
// The player drags the handle or clicks the track; a drag that ends posts 33. A bound
// event ("val") can drive the value too.
class Scrollbar : public virtual CompositeObject {
public:
    // Named "undefined"; no parts, zero track and tile layout.
    Scrollbar();
    ~Scrollbar() override;

    // --- own virtual operations ---
    virtual float getVal() const { return val_; }
    // A new value is stored, the handle placed (which clamps the value to 0..1 when there is
    // a handle) and the value posted as text (event 64); the current value changes nothing.
    virtual void setValue(float value);

    // Puts the handle on the track at the value: vertical when the track is at least as
    // tall as it is wide, reversed when inverted_, centred across the track. Without a
    // handle nothing happens.
    void updateHandle();
    // The value from where the dragged handle stands, clamped to 0..1; a change is posted.
    void updateValue();
    // A track with no length: a click or a drag on it means no value.
    bool hasNoTrack() const;

    // --- Serializable ---
    // A press on the handle starts a drag; one on the track sets the value there.
    bool onLDown(int x, int y) override;
    // Ends a drag (33).
    bool onLUp(int x, int y) override;
    // The handle follows the pointer along the bar; the value is clamped, not the handle.
    bool onDrag(int x, int y) override;
    bool onMouseMove(int x, int y) override;
    bool onMouseOver() override;
    // Leaving the bar ends a drag (33).
    bool onMouseOut() override;
    // The bar has no motion of its own.
    bool updateState() override;
    // The children, the tiles over the filled part of a horizontal bar, then the handle.
    bool draw(const SDL_Rect* clip) override;
    // The handle or the bar.
    bool isInside(int x, int y) const override;
    // The bar itself: its parts take no clicks of their own.
    Serializable* getObjectAt(int x, int y) override;
    // "val" bindings set the value from the event's number (0 when unreadable).
    void onEvent(Event event) override;

    // The slider's value, as the volume commands and options read it.
    float getValue() const override { return getVal(); }

    // --- CompositeObject ---
    // The handle, bar and tile first (they need not be children), then the slider and its
    // children.
    void sleep() override;
    void wakeUp() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    DynamicObject* point_ = nullptr; // not owned: the handle; without it the bar does nothing
    DynamicObject* bar_ = nullptr;   // not owned: the bar the tiles fill
    DynamicObject* tile_ = nullptr;  // not owned: the tile repeated over the filled part
    Vector5d tileBase_;              // first tile's offsets (x, y) and step (w)
    SDL_Rect area_{0, 0, 0, 0};      // the track the handle's centre moves in
    bool inverted_ = false;          // 1 at the left or top end
    float val_ = 0.0f;
};

} // namespace vantor
