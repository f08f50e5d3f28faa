#include "scene/puzzles/PrintableText.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

PrintableText::PrintableText() : fontColor_("0xFFFFFFFF"), fontType_("times"), inputChar_("_") {}

PrintableText::~PrintableText() = default;

template <class Archive>
void PrintableText::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("fontColor_", fontColor_);
    ar& make_nvp("fontType_", fontType_);
    ar& make_nvp("fontSize_", fontSize_);
    ar& make_nvp("position_", position_);
    ar& make_nvp("drawable_", drawable_);
    ar& make_nvp("target_", target_);
    ar& make_nvp("lastAddIndex_", lastAddIndex_);
    ar& make_nvp("printDelay_", printDelay_);
    ar& make_nvp("waitingTime_", waitingTime_);
    ar& make_nvp("blinkTime_", blinkTime_);
    ar& make_nvp("blickShowedTime_", blickShowedTime_);
    ar& make_nvp("isBlink_", isBlink_);
    ar& make_nvp("isInputChar_", isInputChar_);
    ar& make_nvp("inputChar_", inputChar_);
    ar& make_nvp("isVisible_", isVisible_);
    ar& make_nvp("isPrintDoneEvent_", isPrintDoneEvent_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PrintableText)
