#include "scene/gui/Button.h"

namespace vantor {

Button::Button() = default;

Button::~Button()
{
    delete disabledImage_;
    delete pressedImage_;
    delete depressedImage_;
    delete hoveredImage_;
}

} // namespace vantor
