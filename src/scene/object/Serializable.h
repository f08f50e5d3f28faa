#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/RGBQUAD.h"
#include "scene/base/Vectors.h"
#include "scene/object/Event.h"
#include "scene/object/ValueBox.h"

namespace vantor {

class Serializable;
class Step;
class Stepper;

// Hint level -> the objects that can show a hint of that level.
using HintableMap = std::map<int, std::vector<Serializable*>>;
// The level at which a puzzle is a hint candidate, for as long as it is in play (shown,
// answering the mouse and enabled).
inline constexpr int PUZZLE_HINT_LEVEL = 9;
// Property (name, value) pairs, applied in order.
using ParamList = std::vector<std::pair<std::string, std::string>>;

// Bits of Serializable::flags_ that the engine gives a meaning; the others are free for
// derived classes and scene data.
inline constexpr std::uint64_t FLAG_DEFAULT_BIT = 0x1;
inline constexpr std::uint64_t FLAG_VISIBLE = 0x2;
inline constexpr std::uint64_t FLAG_ENABLED = 0x4;
inline constexpr std::uint64_t FLAG_ACTIVE = 0x8;
inline constexpr std::uint64_t FLAG_INVOKED_ONCE = 0x20;
inline constexpr std::uint64_t FLAG_SENSITIVE = 0x100;
inline constexpr std::uint64_t FLAG_COLLECTABLE = 0x400;
// A new object is visible and enabled, but answers the mouse only after show, invoke or
// setSensitive.
inline constexpr std::uint64_t FLAGS_NEW_OBJECT = 0x7;

// A value made safe to stand between double quotes in a scene description's attribute
// text: & < > " become entities. Every getXmlAttributes writes its values through this.
std::string escapeXmlAttribute(std::string_view text);

// The root of every scene object. Always a virtual base, so an object reached through
// several bases holds one name, one set of flags and one step sequence. Every subsystem
// holds and calls scene objects through this interface; almost every operation has a
// harmless default here that the derived classes override. The order of the virtual
// operations is the order of the engine's virtual interface: keep it.
class Serializable {
public:
    // Named "undefined", as objects read from a snapshot start.
    Serializable();
    // The name is cut at the first "{"; its options are not applied (setName does that).
    explicit Serializable(const std::string& name);
    Serializable(const Serializable&);
    Serializable& operator=(const Serializable&);

    // --- flags and small accessors (not virtual) ---
    // ORs the mask into the flags; returns the new flags.
    std::uint64_t setFlags(std::uint64_t mask);
    // Clears the mask's bits; returns the new flags.
    std::uint64_t clearFlags(std::uint64_t mask);
    // True when every bit of the mask is set.
    bool hasFlags(std::uint64_t mask) const;
    std::uint64_t getFlags() const { return flags_; }

    std::int32_t getStatus() const { return status_; }
    // True when the new status is non-zero.
    bool setStatus(std::int32_t status);
    float setFps(float fps);
    float getFps() const { return fps_; }
    // Counts the timed visibility change's timer down by dt ms and returns it. Saturates at
    // the int range: a fade of any length, or a timer read at its limit, never overflows.
    std::int32_t countDownFade(int dt);
    // True when the name is non-empty.
    bool setOwner(const std::string& owner);
    std::string getOwner() const { return owner_; }
    std::string getUid() const { return uid_; }

    // Appends a copy of the step to the step sequence; true.
    bool addStep(const Step& step);
    // Empties the step sequence; true.
    bool clearSteps();
    // Takes every step of that kind out of the step sequence, the others keeping their
    // order; true.
    bool removeSteps(std::int32_t kind);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // --- the virtual interface, in its fixed order ---
    // Cuts the name at the first "{"; false when there was an option block to cut.
    virtual bool stripNameOptions();
    virtual ~Serializable();
    virtual bool isEntered() const;
    // Starts timer and total time of a timed visibility change at ms; returns ms.
    virtual int setFadeTime(int ms);
    virtual bool getDestroy() const;
    virtual void setDestroy(bool destroy);
    // Binds a sound name to an event, replacing an earlier binding of that event.
    virtual void setSound(ObjectEvent event, const std::string& sound);
    // The sound bound to the event; "" when none.
    virtual std::string getSound(ObjectEvent event) const;
    // Plays the bound sound, or the object type's default sound for the event.
    virtual void playSound(ObjectEvent event);
    virtual bool hasStep(std::int32_t kind) const;
    virtual bool isCurrentStep(std::int32_t kind) const;
    // Runs the step sequence once; true when it is empty afterwards.
    virtual bool updateStepper();
    virtual double moveX(double dx);
    virtual double moveY(double dy);
    virtual bool prepare();
    virtual bool updateState();
    virtual float getOpacity() const;
    virtual void setOwnOpacity(float opacity);
    virtual void setOpacity(float opacity);
    virtual float getBrightness() const;
    virtual void setBrightness(float brightness);
    virtual RGBQUAD getColor() const;
    virtual void setColor(RGBQUAD color);
    virtual void setOverlaysVisible(bool visible);
    virtual void onEvent(Event event);
    // Stores the plain name of a decorated name and applies its option block; ends the
    // process on a reserved "__" name. True when the text was non-empty.
    virtual bool setName(const std::string& name);
    virtual std::string getName() const;
    // The plain name of "[name]", "<name>", "(name)" with an option block "{a=1;b}" behind
    // it; the options are applied to this object through setParam.
    virtual std::string applyNameParams(const std::string& text);
    virtual bool isNameValid(const std::string& name) const;
    // The root's properties: "visible", "ext", "fps", "flags", "status", "sound"; true.
    virtual bool setParam(const std::string& name, const std::string& value);
    virtual bool hasParam(const std::string& name) const;
    virtual std::int32_t getType() const;
    virtual bool setType(std::int32_t type);
    virtual bool lock();
    virtual bool unlock();
    virtual bool isSensitive() const;
    virtual bool isVisible() const;
    virtual bool isActive() const;
    virtual bool isCollectable() const;
    virtual bool isEnabled() const;
    virtual bool isInside(int x, int y) const;
    virtual Serializable* getObjectAt(int x, int y);
    virtual SDL_Rect getRect() const;
    virtual SDL_Rect getBounds() const;
    // dt: the frame's length in ms.
    virtual bool update(int dt);
    // clip may be null: draw unclipped.
    virtual bool draw(const SDL_Rect* clip);
    virtual bool onMouseMove(int x, int y);
    virtual bool onMouseOver();
    virtual bool onMouseOut();
    virtual bool dropOn(Serializable* target);
    virtual bool hasNamedChild(const std::string& name) const;
    virtual bool onDrag(int x, int y);
    virtual bool onDragStart(int x, int y);
    virtual bool onDragEnd(int x, int y);
    virtual bool onWheelDown(int x, int y);
    virtual bool onWheelUp(int x, int y);
    virtual bool onLUp(int x, int y);
    virtual bool onRUp(int x, int y);
    virtual bool inputHookA(int x, int y);
    virtual bool onLDown(int x, int y);
    virtual bool onRDown(int x, int y);
    virtual bool inputHookB(int x, int y);
    virtual bool inputHookC(int value);
    virtual bool inputHookD(int value);
    virtual bool start();
    virtual bool stop();
    virtual bool pause();
    virtual bool reset();
    virtual bool invoke();
    virtual bool revoke();
    virtual bool dismiss();
    virtual bool setSensitive();
    virtual bool setInsensitive();
    virtual bool enable();
    virtual bool disable();
    virtual bool show();
    virtual bool hide();
    // The event bus's fallback for an item used on this object that no rule took.
    virtual bool acceptItem(Serializable* item);
    virtual bool isDragged() const;
    virtual bool setDragged(bool dragged);
    // The attribute text of the object's element in a scene description, each attribute
    // as ` name="value"`, values escaped for XML.
    virtual std::string getXmlAttributes() const;
    virtual void setParams(const ParamList& params);
    virtual bool hasChild(const std::string& name) const;
    virtual bool clearChildren();
    virtual std::string getHintText() const;
    virtual void setHintText(const std::string& text);
    virtual std::string getHintEffect() const;
    virtual void setHintEffect(const std::string& effect);
    virtual std::string getCursorAnimation() const;
    virtual void setCursorAnimation(const std::string& animation);
    virtual bool isHintable(int level) const;
    virtual bool hint(int level);
    // Adds this object to the list of every hint level it can show.
    virtual void collectHintables(HintableMap& hintables);
    virtual std::string getTypeName() const;
    virtual void sleep();
    virtual void wakeUp();
    virtual float getValue() const;
    virtual std::string getText() const;
    virtual Serializable* getFocused();
    // Where a held item over this object is shown: the rectangle may be corrected in place.
    virtual void adjustDragRect(int& x, int& y, int& w, int& h);
    virtual bool acceptsDrop() const;
    // The point a held object that takes drops may be dragged to; the point itself unless
    // the object keeps to a path.
    virtual Vector2d constrainDrag(const Vector2d& point) const;
    virtual bool skip();
    virtual bool solve();
    virtual bool updateOffset();
    virtual void setMoveOffset(bool moveOffset);
    virtual void setMaxOffsetX(float factor);
    virtual void setMaxOffsetY(float factor);
    // Shows the object now; drawable classes raise its opacity over ms.
    virtual bool fadeIn(int ms);
    // Drawable classes lower the opacity over ms; the object hides when the time is up.
    virtual bool fadeOut(int ms);
    // 1 invoke, 2 revoke, 3 dismiss, 4 lock, 5 unlock, 6 start, 7 stop, 8 pause, 9 reset,
    // 10 show, 11 hide, 12 enable, 13 disable; any other number does nothing (true).
    virtual bool applyCommand(int command);

    // The fields, in their persisted order. Open to the engine's readers and writers (scene
    // descriptions, snapshots, step kinds), as every engine record is.
    std::string name_;
    std::uint64_t flags_ = FLAGS_NEW_OBJECT;
    std::int32_t type_ = 0; // object type, 0 "OT_UNDEFINED"
    std::string owner_;     // name of the composite holding this object
    std::int32_t hintBrightness_ = 0;
    float fps_ = 10.0f;
    std::int32_t status_ = 2;
    ValueBox<Stepper> stepper_; // the step queue (Stepper.h)
    bool dragged_ = false;
    std::string uid_;
    std::vector<std::pair<ObjectEvent, std::string>> sounds_; // at most one entry per event
    std::vector<ObjEvCb> cbVector_;
    bool destroy_ = false;
    // Timed visibility change: +1 showing, -1 hiding, 0 none; timer and total in ms.
    std::int32_t changeVisibleStateModificator_ = 0;
    std::int32_t changeVisibleStateTimer_ = 0;
    std::int32_t changeVisibleStateTotalTime_ = 1;
    bool isEnableOnLowPerformance_ = true;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Serializable, 0)

