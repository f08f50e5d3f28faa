#pragma once

#include <string>

#include "scene/base/InstalledView.h"
#include "scene/base/Vectors.h"
#include "scene/renderer/Texture.h"

namespace vantor {

class Serializable;

// What an object asks of the mouse pointer, which the interface above the objects owns: the
// cursor installs its view when the program starts. Without one (a program without the
// cursor) nothing is dragged, the pointer rests at 0, 0 and there are no lenses.
class PointerView : public InstalledView<PointerView> {
public:
    virtual ~PointerView() = default;

    // The object the pointer drags, null when none.
    virtual Serializable* dragged() const { return nullptr; }
    // Whether the object goes with the drag (the dragged object, or a piece joined to it).
    virtual bool isDragged(const Serializable* /*object*/) const { return false; }
    // The pointer, in logical coordinates.
    virtual int mouseX() const { return 0; }
    virtual int mouseY() const { return 0; }
    // How far the view's centre lies off the screen's centre.
    virtual Vector2d screenCenterOffset() const { return {}; }
    virtual Texture lensTexture(const std::string& /*name*/) const { return {}; }
    virtual void loadLensTexture(const std::string& /*name*/) const {}
    // The pointer entered the object.
    virtual void enter(Serializable* /*object*/) const {}
    virtual void setAnimation(const std::string& /*name*/) const {}
};

} // namespace vantor
