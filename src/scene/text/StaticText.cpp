#include "scene/text/StaticText.h"

#include "scene/core/ArchiveTypes.h"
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

template <class Archive>
void StaticWord::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("word_", word_);
    ar& make_nvp("position_", position_);
}

template <class Archive>
void StaticText::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Clickable", boost::serialization::base_object<Clickable>(*this));
    ar& make_nvp("position_", position_);
    ar& make_nvp("text_", text_);
    ar& make_nvp("words_", words_);
    ar& make_nvp("bound_", bound_);
    ar& make_nvp("fontSize_", fontSize_);
    ar& make_nvp("fontType_", fontType_);
    ar& make_nvp("fontColor_", fontColor_);
    ar& make_nvp("fontColorBase_", fontColorBase_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::StaticWord)
VANTOR_INSTANTIATE_SERIALIZE(vantor::StaticText)
