#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/object/DynamicObject.h"

namespace vantor {

// The on/off switch of the option menus. It draws one of its four images (not its
// children) by state; check boxes sharing a group name form a radio group.
// Every change is posted: 6 checked, 61 unchecked, 7 a click taken, 38 and 16 the pointer
// entering and leaving.
class CheckBox : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_CHECKBOX = 48;
    static constexpr std::int32_t UNCHECKED = 0;
    static constexpr std::int32_t UNCHECKED_HOVERED = 1;
    static constexpr std::int32_t CHECKED = 2;
    static constexpr std::int32_t CHECKED_HOVERED = 3;
    static constexpr std::int32_t DISABLED = 4;

    // Named "undefined"; no images, unchecked, no group.
    CheckBox();
    explicit CheckBox(const std::string& name);
    // Deletes its four images.
    ~CheckBox() override;

    // --- own virtual operations ---
    virtual std::int32_t getState() const { return state_; }
    // The state alone: no event, no flag.
    virtual void setState(std::int32_t state) { state_ = state; }
    virtual std::string getGroup() const { return group_; }

    // The image of the current state; the checked looks stand in for each other.
    DynamicObject* stateImage() const;

    // --- Serializable ---
    double moveX(double dx) override;
    double moveY(double dy) override;
    // A check box runs no motion or animation of its own.
    bool updateState() override;
    // "set" bindings: checked for the value "true", unchecked for any other.
    void onEvent(Event event) override;
    // "checked" ("true" or "yes") and "group" (an "@" reference allowed).
    bool setParam(const std::string& name, const std::string& value) override;
    // The checked image's rectangle; a disabled box is never hit.
    bool isInside(int x, int y) const override;
    bool draw(const SDL_Rect* clip) override;
    bool onMouseOver() override;
    bool onMouseOut() override;
    // Flips the box; in a radio group the others are unchecked and a checked member stays.
    bool onLDown(int x, int y) override;
    // Back to the look it had before disable (unchecked or checked, under the pointer).
    bool enable() override;
    bool disable() override;
    void sleep() override;
    void wakeUp() override;
    // The images move; the box's own placement stays.
    bool setX(double x) override;
    bool setY(double y) override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    DynamicObject* onImage_ = nullptr;         // owned: checked
    DynamicObject* offImage_ = nullptr;        // owned: unchecked
    DynamicObject* onHoveredImage_ = nullptr;  // owned: checked, under the pointer
    DynamicObject* offHoveredImage_ = nullptr; // owned: unchecked, under the pointer
    // 0 unchecked, 1 unchecked hovered, 2 checked, 3 checked hovered, 4 disabled.
    std::int32_t state_ = 0;
    std::string group_; // radio group; empty for a free-standing box
    // Run-time only: whether the box was checked when it was disabled, so that enabling it
    // again brings back the value an option box shows.
    bool checkedBeforeDisable_ = false;
};

} // namespace vantor
