#include "scene/puzzles/LockPanel.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

LockPanelButton::LockPanelButton() = default;

LockPanelButton::~LockPanelButton() = default;

LockPanel::LockPanel() = default;

LockPanel::~LockPanel() = default;

template <class Archive>
void LockPanelButton::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("on_", on_);
    ar& make_nvp("off_", off_);
    ar& make_nvp("digit_", digit_);
    ar& make_nvp("panel_", panel_);
    ar& make_nvp("delay_", delay_);
    ar& make_nvp("timer_", timer_);
    ar& make_nvp("keepPressed_", keepPressed_);
}

template <class Archive>
void LockPanel::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("key_", key_);
    ar& make_nvp("indicator_", indicator_);
    serializeReferences(ar, "digits_", digits_);
    ar& make_nvp("locked_", locked_);
    ar& make_nvp("limit_", limit_);
    ar& make_nvp("autoCheckByLength_", autoCheckByLength_);
    ar& make_nvp("keepPressed_", keepPressed_);
    ar& make_nvp("keepPressed_", keepPressed_);
    ar& make_nvp("autoSolveDelay_", autoSolveDelay_);
    ar& make_nvp("autoSolveTimer_", autoSolveTimer_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::LockPanelButton)
VANTOR_INSTANTIATE_SERIALIZE(vantor::LockPanel)
