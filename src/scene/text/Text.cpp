#include "scene/text/Text.h"

namespace vantor {

TextBlock::TextBlock()
{
    size_ = 32.0;
}

} // namespace vantor
