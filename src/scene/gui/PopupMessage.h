#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/object/CompositeObject.h"
#include "scene/text/Text.h"

namespace vantor {

// A timed text balloon: fades in, stays, fades out and hides, reporting each phase to the
// rules. Its phase is the root's status: 2 hidden, 4 appearing, 3 shown, 5 disappearing.
// Pop-ups live among the inventory panel's fixed objects.
//
// So far this holds the pop-up's data and its stored form.
class PopupMessage : public virtual CompositeObject {
public:
    // Named "undefined"; no phrase, a default text block, zero times.
    PopupMessage();
    ~PopupMessage() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::uint32_t startTime_ = 0; // ms of the fade-in
    std::uint32_t runTime_ = 0;   // ms fully shown; 0 until revoked or dismissed
    std::uint32_t stopTime_ = 0;  // ms of the fade-out
    std::string phrase_;
    TextBlock block_;             // the text with its font, size, colour and rectangle
    bool dynamicSwitching_ = false; // may be invoked again while shown, and revoked at all
    bool revokeByClick_ = false;    // a left click revokes it
};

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
