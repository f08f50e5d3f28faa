#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Placable.h"

namespace vantor {

// The mouse-facing part of a scene object: whether a screen point hits it (its rectangle,
// turned or not, widened by a margin, and optionally a per-pixel mask made from the
// image's alpha channel), whether the pointer is over it, and how it behaves when dragged.
// Every interactive object has it as a virtual base.
class Clickable : public virtual Placable {
public:
    // Drag types (dragType_), as the "drag" property names them.
    static constexpr std::int32_t DRAG_OWNER = 0;
    static constexpr std::int32_t DRAG_KEEP = 1;
    static constexpr std::int32_t DRAG_INV = 2; // only these may go into the inventory
    static constexpr std::int32_t DRAG_IGNORE = 3;

    // The widest hit margin (sensivityExpansion_), in pixels: far more than any object needs.
    // A stored margin past it is refused as damage; the "small" property takes it instead.
    static constexpr std::int32_t MOST_HIT_MARGIN = 256;

    // The hit mask comes from the image manager, which allocates it with malloc.
    struct MaskDeleter {
        void operator()(std::uint8_t* mask) const { std::free(mask); }
    };
    using MaskBuffer = std::unique_ptr<std::uint8_t, MaskDeleter>;

    // Named "undefined" when it builds the root part itself; enabled and answering the
    // mouse.
    Clickable();
    Clickable(const Clickable&) = delete;
    Clickable& operator=(const Clickable&) = delete;
    ~Clickable() override;

    // --- own virtual operations, in table order ---
    virtual bool contains(double x, double y) const;
    // The mask test at a point (screen pixels): the mask byte under the point, turned back
    // into the object's frame; without a mask, the unturned rectangle with its edges.
    virtual bool hitTest(double x, double y) const;
    // Builds the hit mask from the image "/textures/" + name (widened by the margin when
    // useCustomArea_ is set). An empty name keeps the old mask. Always true; a missing
    // image ends the program in the image manager.
    virtual bool loadMask(const std::string& name);
    virtual bool clickHook();
    // True when all four corners hit (isInside); stops at the first that misses.
    virtual bool containsRect(SDL_Rect rect) const;
    virtual void setEntered(bool entered);
    virtual void clearEntered();
    virtual void setDragType(std::int32_t type);
    virtual std::int32_t getDragType() const;

    // --- Serializable ---
    bool isEntered() const override;
    bool onMouseOver() override;
    bool onMouseOut() override;
    // Sensitive, not transparent, strictly inside the (widened) screen rectangle or inside
    // the bounding box of the turned rectangle, and, with useCustomArea_, on the mask.
    bool isInside(int x, int y) const override;
    // "small", "drag", "keep", "transp", then the root's properties.
    bool setParam(const std::string& name, const std::string& value) override;
    // The root's attributes, then the drag type.
    std::string getXmlAttributes() const override;

    // The attributes this class adds to the root's (` drag="n"`), for classes that join
    // several bases' attribute texts and must write the root's only once.
    std::string getOwnXmlAttributes() const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // Persisted (maskData_, maskWidth_ and maskHeight_ excepted: the mask is rebuilt from
    // maskFile_ when the object is read).
    std::string maskFile_;     // image name under "/textures/"
    MaskBuffer maskData_;      // one byte per pixel, row after row; non-zero is solid
    bool useCustomArea_ = false;
    std::int32_t maskWidth_ = 0;  // pixels
    std::int32_t maskHeight_ = 0; // pixels
    SDL_Rect customRect_{0, 0, 0, 0};
    std::int32_t dragType_ = DRAG_OWNER;
    bool entered_ = false; // the pointer is over the object
    bool transp_ = false;  // never hit
    std::int32_t sensivityExpansion_ = 0; // extra margin in pixels on every side; none when <= 0

    // Run-time only: the margin the mask was widened by when it was built (0 when it was
    // not). Mask lookups offset by it, so a later change of the margin cannot shift them.
    std::int32_t maskMargin_ = 0;

protected:
    // Grows every solid edge pixel of the mask by `margin` pixels towards each of its clear
    // neighbours (and past the mask's edge), in time linear in the widened mask's cells.
    void widenMask(std::int32_t margin);
    // A screen area, in wide numbers: left and top inclusive, right and bottom exclusive.
    struct Area {
        std::int64_t left;
        std::int64_t top;
        std::int64_t right;
        std::int64_t bottom;
    };
    // The screen area and the placement, both widened by the margin.
    Area widenedArea(Vector5d& placement) const;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Clickable, 0)
