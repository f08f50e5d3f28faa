#include "scene/puzzles/PuzzleBAC.h"

#include "scene/core/ArchiveTypes.h"
#include "scene/core/Configuration.h"

namespace vantor {

PuzzleBAC::wordData::wordData()
    : fontType_(getConfigString("default_ftype", "")), color(getConfigString("default_fcolor", ""))
{
}

PuzzleBAC::PuzzleBAC() = default;

PuzzleBAC::~PuzzleBAC()
{
    delete selector_;
    selector_ = nullptr;
}

template <class Archive>
void PuzzleBAC::wordData::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("fontType_", fontType_);
    ar& make_nvp("color", color);
    ar& make_nvp("position_", position_);
    ar& make_nvp("text_", text_);
    ar& make_nvp("isWord_", isWord_);
    ar& make_nvp("isChecked_", isChecked_);
    ar& make_nvp("groupIndex_", groupIndex_);
}

template <class Archive>
void PuzzleBAC::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Clickable", boost::serialization::base_object<Clickable>(*this));
    ar& make_nvp("printableText_", printableText_);
    ar& make_nvp("autoReset_", autoReset_);
    ar& make_nvp("totalLives_", totalLives_);
    ar& make_nvp("currentLives_", currentLives_);
    ar& make_nvp("wordColor_", wordColor_);
    ar& make_nvp("wordSelectedColor_", wordSelectedColor_);
    ar& make_nvp("counterColor_", counterColor_);
    ar& make_nvp("counterSelectedColor_", counterSelectedColor_);
    ar& make_nvp("mainTextFontSize_", mainTextFontSize_);
    ar& make_nvp("mainFontType_", mainFontType_);
    ar& make_nvp("textRows_", textRows_);
    ar& make_nvp("textCols_", textCols_);
    ar& make_nvp("textRect_", textRect_);
    ar& make_nvp("selector_", selector_);
    ar& make_nvp("isSelected_", isSelected_);
    ar& make_nvp("isHint_", isHint_);
    ar& make_nvp("lh_", lh_);
    ar& make_nvp("lw_", lw_);
    ar& make_nvp("livesWord_", livesWord_);
    ar& make_nvp("outputText_", outputText_);
    ar& make_nvp("staticOutputText_", staticOutputText_);
    ar& make_nvp("words_", words_);
    ar& make_nvp("gropuIndex_", gropuIndex_);
    ar& make_nvp("trueWordIndex_", trueWordIndex_);
    ar& make_nvp("trashStr_", trashStr_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleBAC::wordData)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleBAC)
