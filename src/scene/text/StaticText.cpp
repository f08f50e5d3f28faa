#include "scene/text/StaticText.h"

#include "scene/core/Configuration.h"

namespace vantor {

StaticText::StaticText()
    : fontSize_(getConfigInt("default_font", 0)),
      fontType_(getConfigString("default_ftype", std::string())),
      fontColor_(getConfigString("default_fcolor", std::string())),
      fontColorBase_(fontColor_)
{
    disable();
    setInsensitive();
    // The base hide: the text's own hide only restores fontColor_, which is fontColorBase_
    // already.
    Serializable::hide();
}

} // namespace vantor
