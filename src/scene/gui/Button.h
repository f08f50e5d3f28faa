#pragma once

#include <cstdint>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/object/DynamicObject.h"

namespace vantor {

// A clickable widget drawn with one of four images by state (normal, hovered, pressed,
// disabled) that reports entering, leaving and pressing to the rules.
// After a press it shows the pressed image for "press_time" ms, then the hovered one.
// Bindings of other objects' events hide, show, disable or enable it. The button's own
// picture is never drawn: only the image of its state.
class Button : public virtual DynamicObject {
public:
    static constexpr std::int32_t NORMAL = 0;
    static constexpr std::int32_t HOVERED = 1;
    static constexpr std::int32_t PRESSED = 2;
    static constexpr std::int32_t DISABLED = 3;

    // Named "undefined"; no images, state normal.
    Button();
    // Deletes its four images.
    ~Button() override;

    // --- own virtual operation ---
    virtual std::int32_t getState() const { return state_; }

    // The image of the state (none for a state outside 0 to 3).
    DynamicObject* stateImage() const;
    // The image drawn and hinted: the disabled one whenever the button is not enabled.
    DynamicObject* shownImage() const;

    // --- Serializable ---
    // Only the pressed look's timer: a button has no motion of its own.
    bool updateState() override;
    // Bindings by method word: hide_bool, hide_bool_inv, disable_bool, disable_bool_inv.
    void onEvent(Event event) override;
    // The current image's hit test; never while a delayed show or hide runs.
    bool isInside(int x, int y) const override;
    bool update(int dt) override;
    bool draw(const SDL_Rect* clip) override;
    bool onMouseOver() override;
    bool onMouseOut() override;
    bool onLDown(int x, int y) override;
    bool enable() override;
    bool disable() override;
    bool hide() override;
    // A hint effect at the shown image's place, added once per place.
    bool hint(int level) override;
    void sleep() override;
    void wakeUp() override;
    bool fadeIn(int ms) override;
    bool fadeOut(int ms) override;
    void setOwnOpacity(float opacity) override;
    // The images move; the button's own placement stays (it is never drawn).
    double moveX(double dx) override;
    double moveY(double dy) override;
    bool setX(double x) override;
    bool setY(double y) override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    DynamicObject* disabledImage_ = nullptr;  // owned: state 3
    DynamicObject* pressedImage_ = nullptr;   // owned: state 2
    DynamicObject* depressedImage_ = nullptr; // owned: state 0, at rest
    DynamicObject* hoveredImage_ = nullptr;   // owned: state 1
    std::int32_t state_ = 0;                  // 0 normal, 1 hovered, 2 pressed, 3 disabled
    std::int32_t timer_ = 0;                  // ms shown pressed
};

} // namespace vantor
