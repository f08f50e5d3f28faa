#include "scene/puzzles/PrintableText.h"

namespace vantor {

PrintableText::PrintableText() : fontColor_("0xFFFFFFFF"), fontType_("times"), inputChar_("_") {}

PrintableText::~PrintableText() = default;

} // namespace vantor
