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
// So far this holds the pop-up's data, its stored form, its text and the switches the
// rules use (invoke, revoke, dismiss); the timed fading, drawing and clicks come with the
// GUI behaviour.
class PopupMessage : public virtual CompositeObject {
public:
    // Phases (status_).
    static constexpr std::int32_t HIDDEN = 2;
    static constexpr std::int32_t SHOWN = 3;
    static constexpr std::int32_t APPEARING = 4;
    static constexpr std::int32_t DISAPPEARING = 5;

    // Named "undefined"; no phrase, a default text block, zero times.
    PopupMessage();
    ~PopupMessage() override;

    // --- own virtual operation ---
    // The text the balloon shows; its words are rebuilt. True.
    virtual bool setText(const std::string& text);

    // --- Serializable ---
    // Starts the fade-in (event 3) and shows the balloon and its children. A balloon that
    // is not hidden is left alone (false) unless it may be switched while shown.
    bool invoke() override;
    // Starts the fade-out (event 4); only a balloon that may be switched while shown, and
    // only from the fade-in or from fully shown. False when nothing happened.
    bool revoke() override;
    // Hidden at once, without an event: no fade, opacity 0, the children dismissed too.
    bool dismiss() override;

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

} // namespace vantor
