/*
 * Runs a close-up that opens into a ring of slots and closes again, with physics bodies moving the
 * slots. Opening builds bodies that pull the slots from the centre to their places, and closing
 * builds new ones that pull them back. The state update moves a progress value between 0 and 1,
 * switches the state at either end and closes the ring when its countdown has run out. One flag
 * for each child, in the children's order, records what has been collected; when the last one is
 * set, a Done event is posted and the ring closes.
 */
#include "scene/gameplay/Collect.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/effects/ParticleManager.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Event.h"
#include "scene/physical/PhysicalCollect.h"
#include "scene/physical/PhysicsRange.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

constexpr std::int32_t OT_COLLECTSLOT = 8;

// The one hint level that isHintable accepts.
constexpr int HINT_ITEM_FOR_SLOT = 4;
constexpr std::uint64_t EXIT_FATAL = 42;

// The progress step per frame when "collect_speed" gives no duration.
constexpr float FIXED_PROGRESS_STEP = 0.005f;
// The start direction without a custom one: straight up, as a single-precision angle.
constexpr float UPWARDS = -1.5707964f;
// The point the slots are pulled back to on closing is this big.
constexpr double CLOSING_TARGET_SIZE = 50.0;

// What a slot has while the ring is open. parkSlots clears the same set, and during travel the
// slots lose FLAG_ENABLED.
constexpr std::uint64_t FLAGS_SLOT_SHOWN = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

// Marked noreturn so that callers can go on using their pointer after the failure branch without
// another test.
[[noreturn]] void failPhysics(const char* what)
{
    std::cout << "CRITICAL ERROR: " << what << std::endl;
    platform::exitProcess(EXIT_FATAL);
}

// Accepts null, so loops over objects_ can pass children straight in. Children of other types get
// no bodies and are not moved by this class.
bool isSlot(const Serializable* child)
{
    return child != nullptr && child->getType() == OT_COLLECTSLOT;
}

// The close-up's decimal properties and the fields they set.
struct FloatProperty {
    const char* name;
    float Collect::*field;
};

// The 8 must match the number of rows. A missing row would leave an entry with a null name, which
// the comparison in setParam cannot take.
constexpr std::array<FloatProperty, 8> FLOAT_PROPERTIES{{
    {"density", &Collect::density_},
    {"friction", &Collect::friction_},
    {"maxForceInvoke", &Collect::maxForceInvoke_},
    {"maxForceRevoke", &Collect::maxForceRevoke_},
    {"maxTorqueInvoke", &Collect::maxTorqueInvoke_},
    {"maxTorqueRevoke", &Collect::maxTorqueRevoke_},
    {"correctionFactorInvoke", &Collect::correctionFactorInvoke_},
    {"correctionFactorRevoke", &Collect::correctionFactorRevoke_},
}};

} // namespace

Collect::Collect() = default;

Collect::~Collect()
{
    // The zone is owned here and kept apart from the children in objects_; deleting null does
    // nothing.
    delete activezone_;
}

bool Collect::setParam(const std::string& name, const std::string& value)
{
    for (const FloatProperty& property : FLOAT_PROPERTIES) {
        if (name != property.name)
            continue;
        float read = 0.0f;
        // Text that does not begin with a number leaves the field unchanged, while "0.5x" sets
        // 0.5. No range is applied here; checkPhysics holds the ranges.
        if (std::sscanf(value.c_str(), "%f", &read) == 1)
            this->*property.field = read;
        break;
    }
    // Both bases receive every property, the decimal ones above included, and the answer is true
    // whatever they return.
    CompositeObject::setParam(name, value);
    DynamicObject::setParam(name, value);
    return true;
}

// A close-up without flags counts as complete, so it offers no hint.
bool Collect::isComplete() const
{
    for (const bool collected : collection_)
        if (!collected)
            return false;
    return true;
}

void Collect::checkCollectionSize() const
{
    if (collection_.size() != objects_.size()) {
        std::cout << "CIRITICAL: " << getName() << " collection size and objects' count mismatch!" << std::endl;
        platform::exitProcess(EXIT_FATAL);
    }
}

bool Collect::isCollected(const std::string& name) const
{
    // Makes the index into collection_ below valid. The first child with the name decides, and an
    // unknown name counts as not collected.
    checkCollectionSize();
    const std::vector<Serializable*> children = getObjects();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] != nullptr && children[i]->getName() == name)
            return collection_[i];
    return false;
}

void Collect::setCenter(const Vector2d& center)
{
    // A custom centre wins over the one given here. In both cases customCenter_ is what invoke and
    // parkSlots use.
    if (!useCustomCenter_)
        customCenter_ = center;
}

// False unless the close-up is sensitive, which updateState allows only in the OPEN state, so a
// travelling ring takes no pointer hits.
bool Collect::isInside(int x, int y) const
{
    return isSensitive() && CompositeObject::isInside(x, y);
}

// ------------------------------------------------------------------ opening and closing

void Collect::checkPhysics() const
{
    namespace range = physics_range;
    // Every message starts with the close-up's name and ends with the field, so a failed check
    // points to the object and the value.
    const std::string what = "Collect '" + name_ + "': ";
    range::DENSITY.check(density_, what + "density_");
    range::FRICTION.check(friction_, what + "friction_");
    range::FORCE_LIMIT.check(maxForceInvoke_, what + "maxForceInvoke_");
    range::FORCE_LIMIT.check(maxTorqueInvoke_, what + "maxTorqueInvoke_");
    range::CORRECTION.check(correctionFactorInvoke_, what + "correctionFactorInvoke_");
    range::FORCE_LIMIT.check(maxForceRevoke_, what + "maxForceRevoke_");
    range::FORCE_LIMIT.check(maxTorqueRevoke_, what + "maxTorqueRevoke_");
    range::CORRECTION.check(correctionFactorRevoke_, what + "correctionFactorRevoke_");
    // Where the bodies are built: the ring's centre and start direction, the close-up
    // itself, and its slots, which start from where they are on closing.
    const double scale = Physical::DEFAULT_SCALE;
    range::checkPoint(customCenter_, scale, what + "customCenter_");
    range::checkPoint(customDirection_, scale, what + "customDirection_");
    range::checkPoint(getPosition(), scale, what + "position");
    range::ANGLE.check(getPosition().rho_, what + "position.rho");
    for (const Serializable* child : objects_) {
        // Children that are not slots are passed over, since invoke and revoke build bodies for
        // slots alone.
        if (const auto* slot = isSlot(child) ? dynamic_cast<const Blitable*>(child) : nullptr) {
            range::checkPoint(slot->getPosition(), scale, what + "slot position");
            range::ANGLE.check(slot->getPosition().rho_, what + "slot position.rho");
        }
    }
}

// Places the slots evenly around the start direction, in units of one angular step. With 3 slots
// the offsets are 0, -1, 1, so the first lies on the direction itself; with 4 they are 0.5, -0.5,
// 1.5, -1.5, so the direction runs between the first two.
double Collect::slotOffset(std::size_t index, std::size_t count)
{
    const double sign = index % 2 == 0 ? 1.0 : -1.0;
    if (count % 2 == 1)
        return sign * static_cast<double>((index + 1) / 2);
    return sign * (static_cast<double>(index / 2) + 0.5);
}

// Replaces the close-up's physics world and returns the new one. It does not return on failure, so
// callers can use the reference at once, but only until the next rebuild.
PhysicalCollect& Collect::rebuildPhysical(const Vector5d& placement)
{
    PhysicalCollect* physical = nullptr;
    try {
        physical = new PhysicalCollect(placement);
    } catch (const PhysicsRangeError& error) {
        std::cout << error.what() << std::endl;
        failPhysics("creating collect physical failed");
    }
    // Construction can also fail without an exception, leaving no body, so both ways are tested
    // before the old binding is replaced.
    if (physical->getBody() == nullptr) {
        delete physical;
        failPhysics("creating collect physical failed");
    }
    // The old binding goes with its world; the slots' old bindings forget it first.
    setPhysical(physical);
    return *physical;
}

bool Collect::invoke()
{
    const UI& ui = SceneManager::getUI();
    const double slotRadius = ui.getCollectSlotRadius();
    const double focusRadius = ui.getCollectFocusRadius();
    const Vector2d centre = customCenter_;
    double startAngle = UPWARDS;
    double radius = slotRadius;
    if (useCustomDirection_) {
        // The custom direction is a point: the ring starts at the angle from the centre towards
        // it. Its distance becomes the radius only when the centre is custom too; otherwise the
        // radius stays the one from the interface.
        startAngle = centre.angleTo(customDirection_.x_, customDirection_.y_);
        if (useCustomCenter_)
            radius = centre.distanceTo(customDirection_.x_, customDirection_.y_);
    }
    // The angle between neighbours grows with the focus radius and shrinks with the ring's radius.
    // A focus radius of 40 on a ring of 100 gives 2 * atan(0.4), about 0.76 radians or 44 degrees.
    const double step = 2.0 * std::atan(focusRadius / radius);

    // A ring that is open or opening is not rebuilt; the call then only reaches the base class. A
    // closing ring may reopen, and starts again from the centre with progress 0.
    if (hasFlags(FLAG_ENABLED) && (status_ == OpenState::CLOSED || status_ == OpenState::CLOSING)) {
        // The hit test walks the scene stack from the top and stops at the first screen, so
        // a ring left below the screen it opens over would never be clicked: every screen
        // shown since the level began has been moved above it.
        SceneManager::moveToFront(this);
        status_ = OpenState::OPENING;
        setAnimProgress(0.0f);
        const Vector5d middle(centre.x_, centre.y_, 0.0, 0.0, 0.0);
        // The new world has to exist before the loop, as each slot's body is built in it.
        PhysicalCollect& physical = rebuildPhysical(middle);
        const std::size_t count = objects_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!isSlot(objects_[i]))
                continue;
            auto* slot = dynamic_cast<Blitable*>(objects_[i]);
            if (slot == nullptr)
                continue;
            // The place follows the child's index among all children. With 3 children and a step
            // of 0.76, index 1 starting upwards gets -1.57 - 0.76 = -2.33 radians.
            const double angle = startAngle + slotOffset(i, count) * step;
            const Vector2d target = centre.polarOffset(radius, angle);
            PhysicalCollectSlot* binding = nullptr;
            try {
                binding = new PhysicalCollectSlot(physical, middle, Vector5d(target.x_, target.y_, 0.0, 0.0, 0.0),
                                                  density_, friction_, maxForceInvoke_, maxTorqueInvoke_,
                                                  correctionFactorInvoke_, true);
            } catch (const PhysicsRangeError& error) {
                std::cout << error.what() << std::endl;
                failPhysics("creating collect slot invoke physical failed");
            }
            if (binding->getBody() == nullptr) {
                delete binding;
                failPhysics("creating collect slot invoke physical failed");
            }
            slot->setPhysical(binding);
            // Puts the slot where its body starts, so the picture and the body leave the centre
            // together.
            slot->setPosition(centre.x_, centre.y_, 0.0);
        }
    }
    return CompositeObject::invoke();
}

// Returns false and changes nothing when the close-up is disabled, closed or already closing, so
// repeated calls do no harm.
bool Collect::revoke()
{
    if (!hasFlags(FLAG_ENABLED) || (status_ != OpenState::OPEN && status_ != OpenState::OPENING))
        return false;
    status_ = OpenState::CLOSING;
    // Starts from 1 even if opening had only reached 0.5, so closing takes its full time while the
    // slots travel from wherever they are.
    setAnimProgress(1.0f);
    PhysicalCollect& physical = rebuildPhysical(getPosition());
    // The slots go back to the close-up's own position, not to customCenter_, which parkSlots
    // applies once the ring is closed.
    Vector5d home = getPosition();
    home.w_ = CLOSING_TARGET_SIZE;
    home.h_ = CLOSING_TARGET_SIZE;
    for (Serializable* child : objects_) {
        auto* slot = isSlot(child) ? dynamic_cast<Blitable*>(child) : nullptr;
        if (slot == nullptr)
            continue;
        PhysicalCollectSlot* binding = nullptr;
        try {
            binding = new PhysicalCollectSlot(physical, slot->getPosition(), home, density_, friction_,
                                              maxForceRevoke_, maxTorqueRevoke_, correctionFactorRevoke_, false);
        } catch (const PhysicsRangeError& error) {
            std::cout << error.what() << std::endl;
            failPhysics("creating collect slot revoke physical failed");
        }
        if (binding->getBody() == nullptr) {
            delete binding;
            failPhysics("creating collect slot revoke physical failed");
        }
        slot->setPhysical(binding);
    }
    return true;
}

// Hides the slots and puts them at the centre with their size kept and their angle at 0. It runs
// on every update while the ring is closed, so it must stay harmless when repeated.
void Collect::parkSlots()
{
    for (Serializable* child : objects_) {
        if (!isSlot(child))
            continue;
        child->clearFlags(FLAGS_SLOT_SHOWN);
        // The qualified call uses Blitable's own version even if the slot's class overrides
        // setPlacement.
        if (auto* slot = dynamic_cast<Blitable*>(child))
            slot->Blitable::setPlacement(Vector5d(customCenter_.x_, customCenter_.y_, slot->getWidth(),
                                                  slot->getHeight(), 0.0));
        child->onMouseOut();
    }
    countDown_ = 0;
}

// Closes at once: no bodies are built, and the slots jump to the centre instead of travelling.
bool Collect::dismiss()
{
    status_ = OpenState::CLOSED;
    setAnimProgress(0.0f);
    clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    parkSlots();
    return true;
}

bool Collect::updateState()
{
    const int speed = getConfigInt("collect_speed", 0);
    // With a frame time of 20 and a collect_speed of 500 the step is 0.04, so the ring opens in
    // about 25 updates. Zero must not reach the division and selects the fixed step, about 200
    // updates.
    const float step = speed != 0 ? static_cast<float>(getFrameTime()) / static_cast<float>(speed) : FIXED_PROGRESS_STEP;
    switch (status_) {
    case OpenState::CLOSED:
        clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
        parkSlots();
        setAnimProgress(0.0f);
        break;
    case OpenState::OPEN:
        setFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
        for (Serializable* child : objects_)
            if (isSlot(child))
                child->setFlags(FLAGS_SLOT_SHOWN);
        // The countdown is set on opening and renewed by getObjectAt, so the ring closes by itself
        // once the pointer has left it alone.
        if (countDown_ <= 0) {
            countDown_ = 0;
            revoke();
            // revoke refuses a disabled close-up and leaves the state alone; setting it here makes
            // the ring close in that case as well.
            status_ = OpenState::CLOSING;
        }
        break;
    case OpenState::OPENING:
    case OpenState::CLOSING:
        // Visible but not clickable while the slots travel.
        setFlags(FLAG_VISIBLE);
        // The close-up itself stops taking hits, and onMouseOut below drops any hover a slot still
        // had.
        clearFlags(FLAG_SENSITIVE);
        for (Serializable* child : objects_) {
            if (!isSlot(child))
                continue;
            child->setFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
            child->clearFlags(FLAG_ENABLED);
            child->onMouseOut();
        }
        if (status_ == OpenState::OPENING) {
            addAnimProgress(step);
            // The end is passed rather than met, so progress is cut back to 1. If collect_delay is
            // 0, the next update starts closing straight away.
            if (getAnimProgress() > 1.0f) {
                setAnimProgress(1.0f);
                status_ = OpenState::OPEN;
                countDown_ = getConfigInt("collect_delay", 0);
            }
        } else {
            addAnimProgress(-step);
            // The slightly negative progress stays until the next update, where the CLOSED branch
            // resets it and parks the slots.
            if (getAnimProgress() < 0.0f)
                status_ = OpenState::CLOSED;
        }
        break;
    default: break;
    }
    return true;
}

// ------------------------------------------------------------------ items and pointer

bool Collect::hasNamedChild(const std::string& name) const
{
    // The interface asks through a const object; marking a child is this close-up's answer.
    auto& self = const_cast<Collect&>(*this);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i] == nullptr || objects_[i]->getName() != name)
            continue;
        // Flags and children are kept one to one; a child without a flag is not marked.
        if (i >= self.collection_.size())
            return false;
        self.collection_[i] = true;
        // The last missing child posts Done under the close-up's name before the ring starts to
        // close. If the ring is not open, revoke does nothing.
        if (isComplete()) {
            ObjectManager::postEvent(Event(getName(), ObjectEvent::Done, 0, "", "", ""));
            self.revoke();
        }
        return true;
    }
    return false;
}

Serializable* Collect::getObjectAt(int x, int y)
{
    // Hidden or insensitive children are skipped in both searches below, so a parked slot cannot
    // be found.
    const auto answers = [](const Serializable* child) {
        return child != nullptr && child->isVisible() && child->isSensitive();
    };
    Serializable* found = nullptr;
    for (Serializable* child : objects_) {
        if (answers(child) && child->isInside(x, y)) {
            found = child;
            break;
        }
    }
    // A dragged item does not have to be exactly over its slot: anywhere in the active zone, the
    // slot with the item's name answers. isDragging is tested before the dragged object is read.
    if (found == nullptr && activezone_ != nullptr && activezone_->isInside(x, y) && Cursor::isDragging()) {
        const std::string held = Cursor::getDragged()->getName();
        for (Serializable* child : objects_) {
            if (answers(child) && child->getName() == held) {
                found = child;
                break;
            }
        }
    }
    if (found == nullptr) {
        setEntered(false);
        return nullptr;
    }
    setEntered(true);
    // Each hit restarts the countdown, so the ring stays open while the pointer keeps finding a
    // slot.
    countDown_ = getConfigInt("collect_delay", 0);
    Cursor::enter(this);
    return found;
}

bool Collect::draw(const SDL_Rect* clip)
{
    RendererBase& renderer = getRenderer();
    // Quads queued before this point go out first, so that they end up beneath this close-up's
    // particles. One set of effects is drawn before the children and the other after them.
    renderer.flushQuads();
    ParticleManager::instance().drawObjectEffects(this, true, 0);
    CompositeObject::draw(clip);
    ParticleManager::instance().drawObjectEffects(this, false, 0);
    renderer.flushQuads();
    return true;
}

// --------------------------------------------------------------------------- hints

bool Collect::isHintable(int level) const
{
    if (!isHintShown() || !isVisible() || !isSensitive() || !isEnabled() || isComplete())
        return false;
    // The loop below reads collection_ by the children's index, so a difference in size ends the
    // program first.
    if (collection_.size() != objects_.size()) {
        std::cout << "CRITICAL: " << getName() << " collection size (" << collection_.size() << ") and object count ("
                  << objects_.size() << ") mismatch!" << std::endl;
        platform::exitProcess(EXIT_FATAL);
    }
    if (level != HINT_ITEM_FOR_SLOT)
        return false;
    const UI& ui = SceneManager::getUI();
    // A hint makes sense when the player already holds an item whose slot is still empty; one such
    // item is enough.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] != nullptr && !collection_[i] && ui.hasInInventory(objects_[i]->getName()))
            return true;
    return false;
}

bool Collect::hint(int level)
{
    Serializable::hint(level);
    // The close-up's own effect comes first, and the configured one is used when it has none.
    std::string effect = getHintEffect();
    if (effect.empty())
        effect = getConfigString("coll_hint_effect", "");
    SceneManager::pushEffectObject(new EffectObject(effect, Vector3d(getX(), getY(), 0.0), 1));
    return true;
}

void Collect::sleep()
{
    // The zone is not among the children, so sleep and wakeUp have to be passed on to it
    // separately.
    if (activezone_ != nullptr)
        activezone_->sleep();
    CompositeObject::sleep();
}

void Collect::wakeUp()
{
    if (activezone_ != nullptr)
        activezone_->wakeUp();
    CompositeObject::wakeUp();
}

template <class Archive>
void Collect::serializeFields(Archive& ar)
{
    using boost::serialization::make_nvp;
    // The order and the names make up the stored format, and loading reads in the same order, so a
    // change here affects existing files. The collection flags are left out because save and load
    // convert them.
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    serializeOwners(ar, "activezone_", activezone_);
    ar& make_nvp("countDown_", countDown_);
    ar& make_nvp("customCenter_", customCenter_);
    ar& make_nvp("customDirection_", customDirection_);
    ar& make_nvp("useCustomCenter_", useCustomCenter_);
    ar& make_nvp("useCustomDirection_", useCustomDirection_);
    ar& make_nvp("density_", density_);
    ar& make_nvp("friction_", friction_);
    ar& make_nvp("maxForceInvoke_", maxForceInvoke_);
    ar& make_nvp("maxTorqueInvoke_", maxTorqueInvoke_);
    ar& make_nvp("correctionFactorInvoke_", correctionFactorInvoke_);
    ar& make_nvp("maxForceRevoke_", maxForceRevoke_);
    ar& make_nvp("maxTorqueRevoke_", maxTorqueRevoke_);
    ar& make_nvp("correctionFactorRevoke_", correctionFactorRevoke_);
}

template <class Archive>
void Collect::save(Archive& ar, const unsigned int /*version*/) const
{
    // The stored fields are written exactly as they are; the cast only lets one field list
    // serve both directions.
    const_cast<Collect*>(this)->serializeFields(ar);
    // Each flag is stored as one char, 1 or 0, in the children's order.
    std::vector<char> flags;
    flags.reserve(collection_.size());
    for (const bool collected : collection_)
        flags.push_back(collected ? 1 : 0);
    ar& boost::serialization::make_nvp("serializeCollection_", flags);
}

template <class Archive>
void Collect::load(Archive& ar, const unsigned int /*version*/)
{
    // The base classes are read before the flags, so the children are there when the counts are
    // compared and when checkPhysics walks the slots.
    serializeFields(ar);
    std::vector<char> flags;
    ar& boost::serialization::make_nvp("serializeCollection_", flags);
    // Flags from before the load are dropped; otherwise the new ones would be added behind them
    // and the sizes would differ.
    collection_.clear();
    for (const char flag : flags)
        collection_.push_back(flag != 0);
    // Every later lookup indexes the flags by child; a file that disagrees is refused here.
    if (collection_.size() != objects_.size())
        throw CollectionMismatch("Collect '" + name_ + "'", collection_.size(), objects_.size());
    checkPhysics();
    // Like a screen, a close-up read from a snapshot sleeps until the screen it lies over
    // wakes it: its slots take their pictures then.
    sleep();
}

} // namespace vantor

// save and load are templates defined in this source file, so they have to be instantiated here
// for other code to link to them.
VANTOR_INSTANTIATE_SAVE_LOAD(vantor::Collect)
