#include "scene/gui/PopupMessage.h"

namespace vantor {

PopupMessage::PopupMessage() = default;

PopupMessage::~PopupMessage() = default;

} // namespace vantor
