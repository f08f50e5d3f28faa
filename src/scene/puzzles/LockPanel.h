#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Event.h"

namespace vantor {

class LockPanel;

// A key of the key pad: shows its off picture while up and its on picture while down, and
// pops back up after a delay. Its pictures and its panel are not its own.
class LockPanelButton : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_LOCKPANELBUTTON = 19;

    // Named "undefined"; type 1; no pictures, no panel.
    LockPanelButton();
    LockPanelButton(const LockPanelButton&) = delete;
    LockPanelButton& operator=(const LockPanelButton&) = delete;
    // Deletes the key's on, off and symbol pictures (the panel is not the key's).
    ~LockPanelButton() override;

    // The key's states (status_).
    static constexpr std::int32_t KEY_UP = 2;
    static constexpr std::int32_t KEY_DOWN = 3;
    static constexpr std::int32_t KEY_GOING_DOWN = 4;
    static constexpr std::int32_t KEY_RELEASED = 5; // pops up once delay_ has passed

    // --- own virtual operation ---
    virtual void setPanel(LockPanel* panel) { panel_ = panel; }

    // The picture shown now: off_ while up (when the key has one), else on_.
    DynamicObject* shownPicture() const;

    // --- Serializable ---
    // The state steps of a key that is not switched off (delay_ 0).
    bool updateState() override;
    bool isInside(int x, int y) const override;
    SDL_Rect getRect() const override;
    bool update(int dt) override;
    // Only the shown picture is drawn, not the key's own.
    bool draw(const SDL_Rect* clip) override;
    // An up key goes down.
    bool onLDown(int x, int y) override;
    void sleep() override;
    void wakeUp() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    DynamicObject* on_ = nullptr;  // shown while down; every key has one
    DynamicObject* off_ = nullptr; // shown while up; null: on_ serves always
    Blitable* digit_ = nullptr;    // the symbol shown in the panel once entered
    LockPanel* panel_ = nullptr;   // the pad the key belongs to
    std::int32_t delay_ = 0;       // ms a key stays down; 0 switches its state changes off
    std::int32_t timer_ = 0;       // ms the key has been popping up
    bool keepPressed_ = false;     // stays down until the panel clears its entry
};

// The key pad puzzle: its children are its keys; the keys entered are shown in a row in
// the indicator and checked against the expected code.
class LockPanel : public virtual CompositeObject {
public:
    static constexpr std::int32_t OT_LOCKPANEL = 18;

    // Named "undefined"; no code, nothing entered, not typing by itself.
    LockPanel();
    LockPanel(const LockPanel&) = delete;
    LockPanel& operator=(const LockPanel&) = delete;
    // The keys entered are the panel's children: the composite deletes them, not this.
    ~LockPanel() override;

    // keepPressed_ is stored twice in a row; reading takes both bytes, the second one wins.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // --- own virtual operation: asks nothing and changes nothing ---
    virtual bool isPanel() { return true; }

    // Checks the entered code while locked: a right code unlocks the pad, a wrong one
    // clears the entry. True when the code was right or the pad was not locked.
    bool enter();
    // Releases every held key and forgets the entry.
    bool clearEntry();

    // --- Serializable ---
    bool setParam(const std::string& name, const std::string& value) override;
    bool lock() override;
    bool unlock() override;
    bool isInside(int x, int y) const override;
    // The pad itself for any point on a key: keys are clicked through the pad.
    Serializable* getObjectAt(int x, int y) override;
    // Types the next key of the code while solving by itself, then the children.
    bool update(int dt) override;
    // The children, then the entered symbols in a row from the indicator's top-left.
    bool draw(const SDL_Rect* clip) override;
    bool onLDown(int x, int y) override;
    std::string getXmlAttributes() const override;
    bool isHintable(int level) const override;
    bool hint(int level) override;
    void sleep() override;
    void wakeUp() override;
    // Opens the pad at once.
    bool skip() override;
    // Lets the pad type the code by itself, key after key, and press "$enter".
    bool solve() override;

    std::vector<std::string> key_;      // the expected code: key names in order
    SDL_Rect indicator_{0, 0, 0, 0};    // the entered symbols start at its top-left
    std::vector<Serializable*> digits_; // the keys entered so far; not owned
    bool locked_ = false;               // still waiting for its code
    std::int32_t limit_ = 0;            // most keys; compared as unsigned (negative: no limit)
    bool autoCheckByLength_ = false;    // check as soon as the entry is as long as key_
    bool keepPressed_ = false;          // stored and written only: each key has its own
    std::int32_t autoSolveDelay_ = 0;   // ms between keys typed by "$solve"
    std::int32_t autoSolveTimer_ = -1;  // ms to the next typed key; negative when idle

private:
    void postEvent(ObjectEvent type) const;
    // The child of that name when it is a key that is up, else null.
    LockPanelButton* upKey(const std::string& name) const;
    // One step of the automatic typing, when its timer ran out.
    void typeNextKey();
};

} // namespace vantor
