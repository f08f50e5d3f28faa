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
// A pop-up is hit only when its scene description marks it "transp", the reverse of
// other objects: most balloons let clicks through to what lies below.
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
    // One frame of the phase: opacity follows the fade, and each phase's end is posted
    // (37 fully shown, 4 fading out, 8 hidden). A phase of length 0 ends on its first frame.
    bool updateState() override;
    // "startTime", "runTime", "stopTime" (ms), "fontColor", "fontHeight", "font",
    // "textAlignH", "dynamicSwitching", "revokeByClick"; every pair also reaches the
    // composite.
    bool setParam(const std::string& name, const std::string& value) override;
    // Hit, while not hidden, marked "transp" and answering the mouse, wherever a child
    // contains the point: never on its own picture, whatever says how a click closes it. A
    // balloon that must take every click says so with a child that covers the screen.
    bool isInside(int x, int y) const override;
    Serializable* getObjectAt(int x, int y) override;
    // The background and children, then the text in its colour faded with the balloon.
    bool draw(const SDL_Rect* clip) override;
    // Posts the click (7); with revokeByClick_ the balloon then revokes itself.
    bool onLDown(int x, int y) override;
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

// The name of the pop-up a level keeps for what the engine tells the player.
inline constexpr const char* PLAYER_MESSAGE_POPUP = "player_message";

// Tells the player what the rules cannot, such as a save that could not be read or written:
// the string table's text of the key in the level's pop-up named PLAYER_MESSAGE_POPUP, or in
// its first pop-up message (the first among the panel's fixed objects) when it has none of
// that name, shown as "$message on" shows it. How long it stays and whether a click takes it
// away are the pop-up's own settings. False, showing nothing, when the level has no pop-up or
// the table no text for the key.
bool tellPlayer(const std::string& key);

} // namespace vantor
