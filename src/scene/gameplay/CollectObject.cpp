/*
 * Carries a collectable item from the click that takes it, through dragging or a queued trip into
 * the inventory, to its use on a target. onLDown chooses between the pointer and the panel; a held
 * item follows onDrag until returnDragged puts it back or dropOn hands it to acceptItem, where
 * useUp retires an item that was taken. The inventorized_ flag and the cursor's dragged object
 * together decide which picture draw shows, so sleep, fades, opacity and draw effects go to the
 * two optional pictures as well as to the item's own.
 */
#include "scene/gameplay/CollectObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectSlot.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/OpenState.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/Console.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Event.h"
#include "scene/object/Stepper.h"
#include "scene/physical/Physical.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {

namespace {

// The sparkle effects shared by every item, read once from the configuration.
std::vector<std::string>& blickEffects()
{
    static std::vector<std::string> effects;
    // An empty list counts as not yet read, so the configuration is asked again on the next call;
    // once filled, the list stays as it is for the rest of the run.
    if (effects.empty())
        effects = split(getConfigString("blick_effects", ""), ";");
    return effects;
}

// Whole pixels of a placement value, kept to a range an int holds: a float cast outside
// it (huge or not a number) is undefined, and a huge size would make the search endless.
constexpr double MAX_GLINT_EXTENT = 4096.0;     // pixels; far beyond any screen
constexpr double MAX_GLINT_COORDINATE = 1 << 20; // pixels either side of the origin

// The grab offset of an item held on the pointer: far beyond any item's size, near enough
// that the item's place stays finite and countable in pixels.
constexpr ValueRange GRAB_OFFSET{"pixels", -1.0e6, 1.0e6};

// Cuts the fraction off towards zero after limiting the range: 12.9 gives 12, -3.7 gives -3, and
// 9000 with a high bound of 4096 gives 4096.
int wholePixels(double value, double low, double high)
{
    // Has to come before the clamp: comparisons with NaN are false, so std::clamp would hand it
    // through to the cast.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, low, high));
}

using scene_types::OT_COLLECT;
using scene_types::OT_PUTOBJECT;
using scene_types::OT_WALKOBJECT;
constexpr std::int32_t OT_COLLECTSLOT = 8;
constexpr std::int32_t OT_DOOR = 16;
constexpr std::int32_t PHYSIC_PUSHER = 4;
// The drag types as onLDown reads them: OWNER leaves the choice to the container, KEEP puts the
// item on the pointer, TO_INVENTORY sends it to the panel and IGNORE leaves it where it is.
constexpr std::int32_t DRAG_TYPE_OWNER = 0;
constexpr std::int32_t DRAG_TYPE_KEEP = 1;
constexpr std::int32_t DRAG_TYPE_TO_INVENTORY = 2;
constexpr std::int32_t DRAG_TYPE_IGNORE = 3;

// The highlight of a sensitive item: two outline colours and the frame, green while it is
// enabled, red while it is not.
constexpr std::uint32_t ENABLED_OUTLINE = 0x00FF00AA;
constexpr std::uint32_t ENABLED_FILL = 0x00FF0055;
constexpr std::uint32_t ENABLED_FRAME = 0x00FF00FF;
constexpr std::uint32_t DISABLED_OUTLINE = 0xFF0000AA;
constexpr std::uint32_t DISABLED_FILL = 0xFF000055;
constexpr std::uint32_t DISABLED_FRAME = 0xFF0000FF;

// The item is the source of the event; target stays empty for clicks and cancelled drags, and
// names the other object for a use.
void postItemEvent(const std::string& source, ObjectEvent type, const std::string& target)
{
    ObjectManager::postEvent(Event(source, type, 0, target, "", ""));
}

// A new picture sleeps while the item's own picture does, else it is woken.
void matchSleep(Blitable* picture, bool sleeping)
{
    if (picture == nullptr)
        return;
    if (sleeping)
        picture->sleep();
    else
        picture->wakeUp();
}

// Keeps the picture's size and puts its middle on (cx, cy): a 50 x 30 picture around (100, 100)
// starts at (75, 85).
SDL_Rect centredAt(const SDL_Rect& picture, int cx, int cy)
{
    return SDL_Rect{static_cast<Sint16>(cx - picture.w / 2), static_cast<Sint16>(cy - picture.h / 2), picture.w,
                    picture.h};
}

} // namespace

CollectObject::CollectObject() = default;

// Serializable and DynamicObject are virtual bases, so these two initialisers run only when a
// plain CollectObject is built; a derived class has to name the bases in its own constructor.
CollectObject::CollectObject(const std::string& name) : Serializable(name), DynamicObject(name)
{
    setType(scene_types::OT_COLLECTOBJECT);
    setCursorAnimation("default");
    setFlags(FLAG_COLLECTABLE);
    clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE | FLAG_ENABLED);
}

CollectObject::~CollectObject()
{
    // Only its own keys: a joined piece's old name may belong to another object by now.
    if (ObjectManager::findObject(getName()) == this)
        ObjectManager::eraseObject(getName());
    // An item without a uid has no entry of that kind to remove.
    if (!uid_.empty())
        ObjectManager::eraseUid(uid_);
    ObjectManager::removeObserver(this);
    // Comes before the deletes because sleep() still goes through inventory_ and dragImage_.
    CollectObject::sleep();
    delete inventory_;
    delete dragImage_;
    consolePrint("Deleted " + getName());
}

// Takes over the new picture; null simply leaves the item without one, and draw then falls back to
// another picture.
bool CollectObject::setDragImage(Blitable* image)
{
    delete dragImage_;
    dragImage_ = image;
    matchSleep(image, Blitable::isSleeping());
    return true;
}

bool CollectObject::setInventoryImage(Blitable* image)
{
    delete inventory_;
    inventory_ = image;
    matchSleep(image, Blitable::isSleeping());
    return true;
}

bool CollectObject::setInventorized(bool inventorized)
{
    inventorized_ = inventorized;
    // Without an inventory picture the item's own picture is what the panel slot shows, so it must
    // not be put to sleep here.
    if (inventory_ != nullptr) {
        if (inventorized)
            Blitable::sleep();
        else if (isSleeping())
            Blitable::wakeUp();
    }
    return true;
}

bool CollectObject::moveToInventory(bool slideIn)
{
    const bool moved = SceneManager::moveToInventory(this, slideIn);
    // Done whatever the scene manager answered. setOwnOpacity also reaches the inventory and drag
    // pictures, so a fade left over from the scene does not follow the item into its slot.
    setOwnOpacity(1.0f);
    setBrightness(1.0f);
    return moved;
}

bool CollectObject::startBlick()
{
    const std::vector<std::string>& effects = blickEffects();
    if (effects.empty())
        return false;
    // Effects still running are cleared before a point is looked for, so they are gone even when
    // the search then fails.
    if (getPostEffectCount() > 0)
        clearEffects();
    const std::string& effect = effects[static_cast<std::size_t>(std::rand()) % effects.size()];

    // The point must belong to this item on screen: a spot where getObjectAt reports another
    // object, such as one lying on top, is rejected.
    const std::optional<IntPoint> point =
        findGlintPoint(getPosition(), [this](int x, int y) { return SceneManager::getObjectAt(x, y) == this; });
    if (!point)
        return false;
    return addEffect(effect, Vector3d(point->x, point->y, 0.0), 0.0f, 0.0f, 1, 1, false);
}

std::optional<IntPoint> CollectObject::findGlintPoint(const Vector5d& place,
                                                      const std::function<bool(int x, int y)>& onItem)
{
    // The number of tries grows with the item's area (a tenth of it, in hundreds of pixels).
    const int w = wholePixels(place.w_, 0.0, MAX_GLINT_EXTENT);
    const int h = wholePixels(place.h_, 0.0, MAX_GLINT_EXTENT);
    // The place is given by its centre, so the offsets run to both sides: centre 200 and size 10
    // give 195 to 204. Size 0 is answered first, as a remainder by zero is undefined.
    const auto randomPoint = [&](int centre, int size) {
        return size == 0 ? centre : centre + std::rand() % size - size / 2;
    };
    const int cx = wholePixels(place.x_, -MAX_GLINT_COORDINATE, MAX_GLINT_COORDINATE);
    const int cy = wholePixels(place.y_, -MAX_GLINT_COORDINATE, MAX_GLINT_COORDINATE);
    // A 100 x 50 item gives 5000 * 10 / 100 = 500. With both sides at the 4096 limit it is
    // 1677721, which still fits a 32-bit long.
    const long tries = static_cast<long>(std::floor(static_cast<double>(w) * h * 10.0 / 100.0));
    // The bound is inclusive, so an item of no size still gets one try, at its centre.
    for (long i = 0; i <= tries; ++i) {
        const IntPoint point{randomPoint(cx, w), randomPoint(cy, h)};
        if (onItem(point.x, point.y))
            return point;
    }
    return std::nullopt;
}

bool CollectObject::setParam(const std::string& name, const std::string& value)
{
    // Both names write autoHint_, so the later one wins: "autoHint" switched off and then "drag"
    // with a value other than "ignore" leaves the sparkle on.
    if (name == "drag")
        autoHint_ = value != "ignore";
    else if (name == "autoHint")
        autoHint_ = parseBool(value, true);
    return DynamicObject::setParam(name, value);
}

// ------------------------------------------------------------------------ the click

bool CollectObject::onLDown(int x, int y)
{
    // A disabled or insensitive item lets the click go on, before any event is posted or anything
    // is changed.
    if (!isEnabled() || !isSensitive())
        return false;
    const std::string name = getName();

    // A loose physics item that is only pushed about.
    if (Physical* body = getPhysical(); body != nullptr && body->hasBody() && getDragType() == DRAG_TYPE_IGNORE
                                        && body->physicType_ != PHYSIC_PUSHER) {
        body->push(0.0f);
        postItemEvent(name, ObjectEvent::LDownOpened, "");
        return true;
    }

    // The hidden-object list answers for the things it lists; the item stays put and
    // reports the click only when the list struck it off.
    if (SceneManager::isInHiddenList(name)) {
        const bool found = SceneManager::markHiddenFound(name);
        if (found)
            postItemEvent(name, ObjectEvent::LDownOpened, "");
        return found;
    }

    // Posted before the destination is known, so the rules hear of the click even when the item
    // stays put or the cursor refuses it. An item already in the inventory is taken up without
    // this event.
    if (!inventorized_)
        postItemEvent(name, ObjectEvent::LDownOpened, "");

    // The object the scene manager finds under the item's name acts as its container. With none,
    // the item is bound for the inventory unless its own drag type says otherwise.
    Serializable* container = SceneManager::findObject(name, scene_types::OT_ANY);
    std::int32_t mode = DRAG_TYPE_TO_INVENTORY;
    if (container != nullptr) {
        const auto* clickable = dynamic_cast<const Clickable*>(container);
        mode = clickable != nullptr ? clickable->getDragType() : DRAG_TYPE_OWNER;
        // A container of type OT_COLLECT that states no drag type of its own hands its items to
        // the pointer.
        if (mode == DRAG_TYPE_OWNER && container->getType() == OT_COLLECT)
            mode = DRAG_TYPE_KEEP;
    }
    // The item's own setting outranks the container's: an item set to TO_INVENTORY goes to the
    // panel even when its container says KEEP.
    if (getDragType() != DRAG_TYPE_OWNER)
        mode = getDragType();
    // The click is used up without moving anything. Tested before the inventory rule below, so an
    // ignored item cannot be picked up from the panel either.
    if (mode == DRAG_TYPE_IGNORE)
        return true;
    // An item already in the panel has nowhere to be sent, so a click can only put it on the
    // pointer.
    if (inventorized_)
        mode = DRAG_TYPE_KEEP;

    // OWNER may still be left here, from a container that is not of type OT_COLLECT and names no
    // drag type; it takes the inventory path below, just as TO_INVENTORY does.
    if (mode == DRAG_TYPE_KEEP) {
        // The cursor is asked last, so an item that is not collectable never starts a drag. Until
        // it agrees, effects, steps and position stay untouched.
        if (!isCollectable() || !Cursor::startDrag(this))
            return false;
        if (getPostEffectCount() > 0)
            clearEffects();
        if (container != nullptr && container->getType() == OT_COLLECT
            && (container->getStatus() == OpenState::CLOSING || container->getStatus() == OpenState::CLOSED)) {
            // The steps still waiting on a closing or closed container are dropped first, so the
            // invoke step is the next one in its queue.
            container->clearSteps();
            container->addStep(Step(ST_INVOKE, 0));
        }
        // Must be stored before onDrag moves the item, or a cancelled drag would return it to the
        // pointer's position instead of its place in the scene.
        dragRectOrig_ = getRect();
        setOverlaysVisible(false);
        onDrag(x, y);
        return true;
    }

    // Into the inventory, through the item's own steps.
    if (getPostEffectCount() > 0)
        clearEffects();
    // The body is released while the item still points to it; after setPhysical(nullptr) it could
    // no longer be reached from here.
    if (Physical* body = getPhysical(); body != nullptr)
        body->release();
    setPhysical(nullptr);
    // Steps left from the scene would otherwise run ahead of the trip queued below.
    clearSteps();
    UI& ui = SceneManager::getUI();
    // The panel has to be in view to receive the item, so it is called back even when it is only
    // on its way out.
    if (ui.getStatus() == UI::PanelSlide::SLID_OUT || ui.getStatus() == UI::PanelSlide::SLIDING_OUT)
        ui.slideIn();
    SDL_Rect target = ui.getInventoryRect();
    // Raises the flight's goal by the configured offset: a panel rectangle at y = 700 with an
    // offset of 80 gives 620.
    target.y = static_cast<Sint16>(std::trunc(target.y - getConfigFloat("ui_offset", 0.0f)));
    resetDone();

    const std::string moveType = getConfigString("object_toinventory_move_type", "");
    // The steps run in the order queued: insensitive first, so that a second click during the trip
    // is refused at the top of onLDown, and sensitive again only after the inventory step.
    addStep(Step(ST_INSENSITIVE, 0));
    addStep(Step(ST_TO_UI, 0));
    Step after;
    bool hasAfter = false;
    // Both mesh styles come in two halves, one before the inventory step and one after it. Any
    // other setting, the empty default included, uses the flight, which needs no second half.
    if (moveType == "move_mesh_teleport") {
        addStep(Step(ST_TELEPORT_OUT, 0));
        after = Step(ST_TELEPORT_IN, 0);
        hasAfter = true;
    } else if (moveType == "move_mesh_distortion") {
        Step hide(ST_DISTORT, 0);
        hide.setStr("hide");
        addStep(hide);
        after = Step(ST_DISTORT, 0);
        after.setStr("show");
        hasAfter = true;
    } else {
        // The goal rectangle is fixed at the moment of the click; the step carries its left, top,
        // width and height.
        Step flight(ST_FLY_TO_RECT,
                    {static_cast<float>(target.x), static_cast<float>(target.y), static_cast<float>(target.w),
                     static_cast<float>(target.h)},
                    0);
        flight.setStr("toinv");
        addStep(flight);
    }
    // Entering the inventory is itself a step, so inventorized_ is not yet set when onLDown
    // returns true.
    addStep(Step(ST_TO_INVENTORY, 0));
    addStep(Step(ST_SENSITIVE, 0));
    if (hasAfter)
        addStep(after);
    setOverlaysVisible(false);
    return true;
}

bool CollectObject::onDrag(int x, int y)
{
    setOverlaysVisible(false);
    const SDL_Rect r = getRect();
    // setX takes the centre while cursorX_ counts from the left edge. With a width of 40, a grab
    // offset of 10 and the pointer at 300, the centre becomes 310 and the left edge 290, ten
    // pixels left of the pointer.
    setX(x + r.w / 2.0 - cursorX_);
    setY(y + r.h / 2.0 - cursorY_);
    return true;
}

bool CollectObject::onRDown(int x, int y)
{
    // A right click while another object or nothing is held changes nothing, but is still reported
    // as taken.
    if (Cursor::getDragged() == this) {
        if (!inventorized_)
            postItemEvent(getName(), ObjectEvent::DragCancelled, "");
        returnDragged(x, y);
    }
    return true;
}

bool CollectObject::returnDragged(int /*x*/, int /*y*/)
{
    // An inventory item goes back through the panel, as dragRectOrig_ holds no useful place for
    // it; an item from a scene gets its rectangle and its overlays back.
    if (inventorized_) {
        SceneManager::getUI().addToInventory(this, true);
    } else {
        setRect(dragRectOrig_);
        setOverlaysVisible(true);
    }
    // Letting go comes last, and its result is the answer for both ways back.
    return Cursor::dropDragged();
}

// ------------------------------------------------------------------------- using it

bool CollectObject::dropOn(Serializable* target)
{
    if (target == nullptr)
        return false;
    const std::int32_t type = target->getType();
    if (type == OT_COLLECTSLOT || type == OT_DOOR || type == OT_PUTOBJECT || type == OT_WALKOBJECT)
        return acceptItem(target);
    // No built-in reaction for this type: the use is posted under both names, and false says that
    // the item was not taken.
    postItemEvent(getName(), ObjectEvent::PickInv, target->getName());
    consolePrint("CollectObject: " + target->getName());
    return false;
}

bool CollectObject::acceptItem(Serializable* target)
{
    if (target == nullptr)
        return false;
    // Both sides must be enabled and sensitive; a refused use changes nothing and leaves only a
    // debug line with the four flags.
    if (!isEnabled() || !isSensitive() || !target->isEnabled() || !target->isSensitive()) {
        VLOG(LOG_DEBUG, "", "") << getName() << ' ' << isEnabled() << ' ' << isSensitive() << ' '
                                << target->isEnabled() << ' ' << target->isSensitive() << logEnd;
        return false;
    }
    const std::int32_t type = target->getType();
    if (type == OT_DOOR || type == OT_PUTOBJECT) {
        // The target decides first. The item is used up only after the target has said yes, so a
        // refusal leaves it in the player's hand or panel.
        if (!target->dropOn(this))
            return false;
        useUp();
        return true;
    }
    // A slot carries the name of the item it waits for, so equal names mean a match. If the owner
    // does not let go of the name, the item is kept.
    if (type == OT_COLLECTSLOT && target->getName() == getName()) {
        if (!SceneManager::detachFromOwner(getName()))
            return false;
        useUp();
        return true;
    }
    if (type == OT_COLLECTSLOT) {
        // Another item's slot: the item stays where it is, and the rules hear of it used on the
        // slot's close-up, so that the game can say why nothing happened. (A slot bears its
        // item's name, which a use on that item itself would name.)
        if (const auto* slot = dynamic_cast<const CollectSlot*>(target); slot != nullptr && slot->collect_ != nullptr)
            postItemEvent(getName(), ObjectEvent::PickInv, slot->collect_->getName());
        return false;
    }
    if (type == OT_WALKOBJECT) {
        // The walk zone's own answer is not looked at, and the item is not used up.
        target->dropOn(this);
        return true;
    }
    return false;
}

void CollectObject::useUp()
{
    // Off the cursor first, so that the pointer no longer holds an item that is about to leave the
    // registries. The object itself is not deleted here, and the caller may still use it.
    if (Cursor::getDragged() == this)
        Cursor::dropDragged();
    // Handed to the panel before its name and uid are erased, so the item has a keeper by the time
    // lookups stop finding it.
    SceneManager::getUI().keepUsedUp(this);
    clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    ObjectManager::eraseObject(getName());
    ObjectManager::eraseUid(uid_);
    ObjectManager::removeObserver(this);
    sleep();
}

bool CollectObject::onMouseMove(int /*x*/, int /*y*/)
{
    // Sensitivity is not asked for: a visible, enabled item answers the pointer even when it would
    // refuse a click.
    return isEnabled() && isVisible();
}

bool CollectObject::onLUp(int /*x*/, int /*y*/)
{
    // Releasing the button neither drops nor returns a held item.
    return true;
}

bool CollectObject::onRUp(int /*x*/, int /*y*/)
{
    return true;
}

void CollectObject::setOverlaysVisible(bool visible)
{
    if (visible) {
        showOverlays();
        showUnderlays();
    } else {
        hideOverlays();
        hideUnderlays();
    }
}

// -------------------------------------------------------------------------- drawing

SDL_Rect CollectObject::fitInto(const SDL_Rect& picture, const SDL_Rect& slot)
{
    // In a 64 x 64 slot at (100, 200) a 40 x 30 picture lands at (112, 217) in its own size. A 64
    // x 30 picture is not smaller both ways and gets the whole slot.
    if (picture.w < slot.w && picture.h < slot.h)
        return centredAt(picture, slot.x + slot.w / 2, slot.y + slot.h / 2);
    return slot;
}

bool CollectObject::draw(const SDL_Rect* rect)
{
    if (!isVisible())
        return false;
    const SDL_Rect q = rect != nullptr ? *rect : getRect();
    const bool held = Cursor::getDragged() == this;
    Blitable* image = nullptr;
    // The drag picture goes first for a held item. Without one, an item held from the inventory
    // keeps its inventory picture, and one held from a scene shows its own.
    if (held && dragImage_ != nullptr)
        image = dragImage_;
    else if (inventorized_ && inventory_ != nullptr)
        image = inventory_;
    if (image != nullptr) {
        const SDL_Rect own = image->getRect();
        // Without a slot rectangle the picture keeps its own size, centred on the item's place, so
        // it may reach beyond the item's rectangle.
        SDL_Rect into = rect != nullptr ? fitInto(own, q) : centredAt(own, q.x + q.w / 2, q.y + q.h / 2);
        return image->drawClipped(&into);
    }
    // Held items skip the highlight below.
    if (held)
        return Blitable::drawClipped(rect);
    // The things a hidden-object list asks for are not marked: the player is to find them
    // in the picture, and the pointer's caption and the idle glints leave them alone too.
    if (isSensitive() && !SceneManager::getHidden().hasObject(getName(), false)) {
        RendererBase& renderer = getRenderer();
        const bool enabled = isEnabled();
        renderer.setOutlineColor(RGBQUAD(enabled ? ENABLED_OUTLINE : DISABLED_OUTLINE));
        renderer.setFillColor(RGBQUAD(enabled ? ENABLED_FILL : DISABLED_FILL));
        renderer.setFrameColor(RGBQUAD(enabled ? ENABLED_FRAME : DISABLED_FRAME));
        // The highlight is switched on for this one draw; the item's own settings are remembered
        // and put back, so drawing does not alter what others have set.
        const bool frame = getFrameHighlight();
        const bool outline = getOutlineHighlight();
        setFrameHighlight(true);
        setOutlineHighlight(true);
        const bool drawn = Blitable::draw(rect);
        setFrameHighlight(frame);
        setOutlineHighlight(outline);
        return drawn;
    }
    return Blitable::draw(rect);
}

// -------------------------------------------------------------------------- hinting

bool CollectObject::isHintable(int level) const
{
    if (!isHintShown() || !isVisible() || !isSensitive() || !isEnabled() || level != 1)
        return false;
    const std::string name = getName();
    // While a hidden-object list is active the order matters: a shown line says yes first, then a
    // put target of the item's name, and only then does the list's wider check say no.
    if (SceneManager::isHiddenActive()) {
        // An object on a shown line of the list is worth a hint; one still waiting is not.
        if (SceneManager::getHidden().isListed(name))
            return true;
        if (SceneManager::findObject(name, OT_PUTOBJECT) != nullptr)
            return true;
        if (SceneManager::getHidden().hasObject(name, true))
            return false;
    }
    // An item that ignores clicks gives the player nothing to do, so it is hinted only when that
    // is forced.
    if (getDragType() == DRAG_TYPE_IGNORE)
        return isHintForced();
    return true;
}

bool CollectObject::hint(int level)
{
    Serializable::hint(level);
    // With a put target of the same name in the scene, the hint is a step leading to the receiver
    // rather than an effect on the item.
    if (SceneManager::findObject(getName(), OT_PUTOBJECT) != nullptr) {
        addStep(Step(ST_HINT_TO_RECEIVER, {getConfigFloat("put_hint_moveeffecttime", 0.0f)}, 0));
        return true;
    }
    // The item's own hint effect goes before the configured one.
    std::string effect = getHintEffect();
    if (effect.empty())
        effect = getConfigString("cobj_hint_effect", "");
    const Vector2d point = getHintPoint();
    return SceneManager::addEffectObject(new EffectObject(effect, Vector3d(point.x_, point.y_, 0.0), 1));
}

// ---------------------------------------------------------- pictures follow the item

void CollectObject::sleep()
{
    // Either picture may be missing, so both are tested, here and in the methods below that pass a
    // call on.
    for (Blitable* picture : {inventory_, dragImage_})
        if (picture != nullptr)
            picture->sleep();
    Blitable::sleep();
}

void CollectObject::wakeUp()
{
    for (Blitable* picture : {inventory_, dragImage_})
        if (picture != nullptr)
            picture->wakeUp();
    // The inventory picture stands for the item while it is listed.
    if (inventorized_ && inventory_ != nullptr)
        return;
    Blitable::wakeUp();
}

bool CollectObject::fadeIn(int ms)
{
    for (Blitable* picture : {inventory_, dragImage_})
        if (picture != nullptr)
            picture->fadeIn(ms);
    return Blitable::fadeIn(ms);
}

bool CollectObject::fadeOut(int ms)
{
    for (Blitable* picture : {inventory_, dragImage_})
        if (picture != nullptr)
            picture->fadeOut(ms);
    return Blitable::fadeOut(ms);
}

void CollectObject::setOwnOpacity(float opacity)
{
    // The pictures get the same opacity as the item, so a switch between them, as when a drag
    // starts, shows no jump.
    for (Blitable* picture : {inventory_, dragImage_})
        if (picture != nullptr)
            picture->setOwnOpacity(opacity);
    Blitable::setOwnOpacity(opacity);
}

void CollectObject::setDrawEffect(int effect)
{
    for (Blitable* picture : {inventory_, dragImage_})
        if (picture != nullptr)
            picture->setDrawEffect(effect);
    Blitable::setDrawEffect(effect);
}

void CollectObject::setDrawEffectProgress(float progress)
{
    // A NaN is kept from the two pictures; the item's own Blitable part still receives the value
    // as given.
    if (!std::isnan(progress))
        for (Blitable* picture : {inventory_, dragImage_})
            if (picture != nullptr)
                picture->setDrawEffectProgress(progress);
    Blitable::setDrawEffectProgress(progress);
}

template <class Archive>
void CollectObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Reading and writing share this list, so the order and the tag names are the stored format;
    // changing either makes existing snapshots unreadable. inEffectPending_ and blickSuppressed_
    // are left out and start as false.
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("done_", itemDone_);
    ar& make_nvp("dragged_", itemDragged_);
    ar& make_nvp("dragRectOrig_", dragRectOrig_);
    ar& make_nvp("inventorized_", inventorized_);
    serializeOwners(ar, "inventory_", inventory_);
    serializeOwners(ar, "dragImage_", dragImage_);
    ar& make_nvp("cursorX_", cursorX_);
    ar& make_nvp("cursorY_", cursorY_);
    ar& make_nvp("autoHint_", autoHint_);
    // The offsets go straight into onDrag's position sums, so they are checked as soon as they are
    // read; writing needs no check.
    if constexpr (Archive::is_loading::value) {
        GRAB_OFFSET.check(cursorX_, "\"" + getName() + "\": cursorX_");
        GRAB_OFFSET.check(cursorY_, "\"" + getName() + "\": cursorY_");
    }
}

} // namespace vantor

// The template's body is in this source file, so it has to be instantiated here for other sources
// to link against it.
VANTOR_INSTANTIATE_SERIALIZE(vantor::CollectObject)
