#include "scene/gui/CheckBox.h"

namespace vantor {

CheckBox::CheckBox() = default;

CheckBox::~CheckBox()
{
    delete onImage_;
    delete offImage_;
    delete onHoveredImage_;
    delete offHoveredImage_;
}

} // namespace vantor
