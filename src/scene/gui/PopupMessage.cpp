#include "scene/gui/PopupMessage.h"

#include "scene/core/ArchiveTypes.h"
#include "scene/logic/ObjectManager.h"

namespace vantor {

namespace {

constexpr ObjectEvent EVENT_INVOKED = static_cast<ObjectEvent>(3);
constexpr ObjectEvent EVENT_FADING_OUT = static_cast<ObjectEvent>(4);

void postPopupEvent(const std::string& name, ObjectEvent type)
{
    ObjectManager::postEvent(Event(name, type, 0, "", "", ""));
}

} // namespace

PopupMessage::PopupMessage() = default;

PopupMessage::~PopupMessage() = default;

bool PopupMessage::setText(const std::string& text)
{
    block_.setText(text);
    return true;
}

bool PopupMessage::invoke()
{
    const std::int32_t phase = getStatus();
    if (!dynamicSwitching_ && phase != HIDDEN)
        return false;
    // Invoked again while fading, the fade-in goes on from where the balloon stands.
    setStatus(APPEARING);
    if (phase == HIDDEN)
        setAnimProgress(0.0f);
    postPopupEvent(getName(), EVENT_INVOKED);
    for (Serializable* child : objects_)
        if (child != nullptr)
            child->invoke();
    const bool invoked = CompositeObject::invoke();
    const bool started = Blitable::start();
    return invoked && started;
}

bool PopupMessage::revoke()
{
    const std::int32_t phase = getStatus();
    if (!dynamicSwitching_ || phase == DISAPPEARING || phase == HIDDEN)
        return false;
    setStatus(DISAPPEARING);
    // From fully shown the fade-out runs its whole length; from the fade-in it mirrors the
    // progress made so far.
    if (phase == SHOWN)
        setAnimProgress(0.0f);
    postPopupEvent(getName(), EVENT_FADING_OUT);
    return true;
}

bool PopupMessage::dismiss()
{
    setStatus(HIDDEN);
    setAnimProgress(0.0f);
    setOwnOpacity(0.0f);
    for (Serializable* child : objects_)
        if (child != nullptr)
            child->dismiss();
    return CompositeObject::dismiss();
}

template <class Archive>
void PopupMessage::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("startTime_", startTime_);
    ar& make_nvp("runTime_", runTime_);
    ar& make_nvp("stopTime_", stopTime_);
    ar& make_nvp("phrase_", phrase_);
    ar& make_nvp("block_", block_);
    ar& make_nvp("dynamicSwitching_", dynamicSwitching_);
    ar& make_nvp("revokeByClick_", revokeByClick_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PopupMessage)
