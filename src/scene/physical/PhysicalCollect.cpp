/*
 * Couples collected items to a collect object's body and sends them off. A PhysicalCollect builds
 * a world without gravity and a body in it; a PhysicalCollectSlot puts its own body into that same
 * world, registers with addSlot and is then joined by couple with a motor joint that pulls it
 * home. The two classes hold plain pointers to each other, so whichever is destroyed first unhooks
 * itself: a slot through removeSlot, a collect through forgetCollect. Out-of-range values throw
 * from checkCoupling before the item is joined or moved.
 */
#include "scene/physical/PhysicalCollect.h"

#include <algorithm>
#include <cstdlib>

#include <box2d/box2d.h>

#include "scene/object/ArchiveTypes.h"
#include "scene/physical/PhysicsRange.h"

namespace vantor {

namespace {

// The push that sends a revoked item away from its home place.
constexpr float REVOKE_IMPULSE = 20.0f;
// Invoke impulses are whole numbers from 0 to this, exclusive.
constexpr int INVOKE_IMPULSE_RANGE = 5;

} // namespace

PhysicalCollect::PhysicalCollect(const Vector5d& placement) : Physical(KIND)
{
    createWorld(b2Vec2(0.0f, 0.0f));
    createSensorBox(placement, nullptr, 1.0f, 0.0f, false);
}

// Runs before Physical's destructor takes the world, so each slot drops its body pointer while
// that pointer is still valid.
PhysicalCollect::~PhysicalCollect()
{
    // The slots' bodies and joints go with the world (in Physical's destructor).
    const std::vector<PhysicalCollectSlot*> slots = slots_;
    for (PhysicalCollectSlot* slot : slots)
        slot->forgetCollect();
    slots_.clear();
}

void PhysicalCollect::addSlot(PhysicalCollectSlot* slot)
{
    if (slot != nullptr && std::find(slots_.begin(), slots_.end(), slot) == slots_.end())
        slots_.push_back(slot);
}

void PhysicalCollect::removeSlot(PhysicalCollectSlot* slot)
{
    slots_.erase(std::remove(slots_.begin(), slots_.end(), slot), slots_.end());
}

void PhysicalCollect::checkCoupling(const Vector5d& start, float maxForce, float maxTorque,
                                    float correctionFactor) const
{
    namespace range = physics_range;
    range::checkPoint(start, physScale_, "PhysicalCollect: start");
    range::ANGLE.check(start.rho_, "PhysicalCollect: start.rho");
    range::FORCE_LIMIT.check(maxForce, "PhysicalCollect: maxForce");
    range::FORCE_LIMIT.check(maxTorque, "PhysicalCollect: maxTorque");
    range::CORRECTION.check(correctionFactor, "PhysicalCollect: correctionFactor");
}

void PhysicalCollect::couple(PhysicalCollectSlot& slot, const Vector5d& start, const Vector5d& home,
                             float maxForce, float maxTorque, float correctionFactor, bool invoke)
{
    checkCoupling(start, maxForce, maxTorque, correctionFactor);
    b2Body* anchor = getBody();
    b2Body* item = slot.getBody();
    b2World* world = getOwnWorld();
    if (anchor == nullptr || item == nullptr || world == nullptr)
        return;
    b2MotorJointDef joint;
    // Initialize takes the item's present offset from the anchor as the joint's target. It has to
    // run before SetTransform below: after the move the target would be the start placement and
    // nothing would pull the item home.
    joint.Initialize(anchor, item);
    joint.maxForce = maxForce;
    joint.maxTorque = maxTorque;
    joint.correctionFactor = correctionFactor;
    joint.collideConnected = false;
    world->CreateJoint(&joint);

    item->SetTransform(
        b2Vec2(static_cast<float>(start.x_ / physScale_), static_cast<float>(start.y_ / physScale_)),
        static_cast<float>(start.rho_));
    b2Vec2 impulse(0.0f, 0.0f);
    bool pushed = true;
    if (invoke) {
        const int r1 = std::rand();
        const int r2 = std::rand();
        // The first draw gives y and the second x: r1 = 13 and r2 = 7 give (2, 3). Both can be 0,
        // which leaves the item only pulled.
        impulse.Set(static_cast<float>(r2 % INVOKE_IMPULSE_RANGE), static_cast<float>(r1 % INVOKE_IMPULSE_RANGE));
    } else {
        // Just the direction counts, so the pixels need no scaling. With home (0, 0) and start
        // (300, 400) away becomes (0.6, 0.8) and the impulse (12, 16).
        b2Vec2 away(static_cast<float>(start.x_ - home.x_), static_cast<float>(start.y_ - home.y_));
        // An item that starts at home has no way out: it is only pulled.
        pushed = away.Normalize() > b2_epsilon;
        impulse = REVOKE_IMPULSE * away;
    }
    if (pushed)
        item->ApplyLinearImpulse(impulse, b2Vec2(0.0f, 0.0f), true);
    // A skipped push wakes nothing, so the item is woken here for the joint to act on it.
    item->SetAwake(true);
}

PhysicalCollectSlot::PhysicalCollectSlot(PhysicalCollect& collect, const Vector5d& start, const Vector5d& home,
                                         float density, float friction, float maxForce, float maxTorque,
                                         float correctionFactor, bool invoke)
    : Physical(KIND), collect_(&collect)
{
    // Checked before the body is built and the collect knows this binding: a refused
    // binding leaves nothing behind.
    collect.checkCoupling(start, maxForce, maxTorque, correctionFactor);
    // The body lives in the collect's world, which this binding does not own.
    createSensorBox(home, collect.getOwnWorld(), density, friction, true);
    collect.addSlot(this);
    collect.couple(*this, start, home, maxForce, maxTorque, correctionFactor, invoke);
}

PhysicalCollectSlot::~PhysicalCollectSlot()
{
    // A null collect_ means a loaded slot or one whose collect went first: its body was never made
    // or went with the world.
    if (collect_ != nullptr) {
        destroyBody(collect_->getOwnWorld());
        collect_->removeSlot(this);
        collect_ = nullptr;
    }
}

void PhysicalCollectSlot::forgetCollect()
{
    setBody(nullptr);
    collect_ = nullptr;
}

template <class Archive>
void PhysicalCollect::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("Physical", boost::serialization::base_object<Physical>(*this));
}

template <class Archive>
void PhysicalCollectSlot::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("Physical", boost::serialization::base_object<Physical>(*this));
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PhysicalCollect)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PhysicalCollectSlot)
