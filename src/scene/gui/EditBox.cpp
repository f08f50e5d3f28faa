#include "scene/gui/EditBox.h"

namespace vantor {

EditBox::EditBox() = default;

EditBox::~EditBox()
{
    delete enabled_;
}

} // namespace vantor
