#include "scene/physical/Physical.h"

#include <box2d/box2d.h>

#include "scene/core/ArchiveTypes.h"
#include "scene/core/RendererSelection.h"
#include "scene/renderer/RendererBase.h"

namespace vantor {

Physical::Physical() = default;

Physical::Physical(std::int32_t physicType) : physicType_(physicType) {}

Physical::~Physical()
{
    // The body goes first: it may live in the own world.
    if (body_ != nullptr)
        body_->GetWorld()->DestroyBody(body_);
    delete world_;
}

bool Physical::isAwake() const
{
    return hasBody() && body_->IsAwake();
}

bool Physical::hasBody() const
{
    return body_ != nullptr;
}

bool Physical::drawDebug()
{
    if (world_ == nullptr)
        return false;
    world_->SetDebugDraw(&getRenderer());
    world_->DebugDraw();
    return true;
}

void Physical::wakeUp()
{
    if (body_ != nullptr)
        body_->SetAwake(true);
}

void Physical::sleep()
{
    if (body_ != nullptr)
        body_->SetAwake(false);
}

void Physical::setOwnWorld(b2World* world)
{
    if (world == world_)
        return;
    if (body_ != nullptr && body_->GetWorld() == world_) {
        world_->DestroyBody(body_);
        body_ = nullptr;
    }
    delete world_;
    world_ = world;
}

template <class Archive>
void Physical::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("physicType_", physicType_);
    ar& make_nvp("physicalPos_", physicalPos_);
    ar& make_nvp("physicalRho_", physicalRho_);
    ar& make_nvp("pendulumUserData_", pendulumUserData_);
    ar& make_nvp("physicalDataDef_", physicalDataDef_);
    ar& make_nvp("fixerData_", fixerData_);
    ar& make_nvp("ref_", ref_);
    ar& make_nvp("force_", force_);
    ar& make_nvp("physScale_", physScale_);
    ar& make_nvp("updateWorld_", updateWorld_);
    // A loaded binding has neither body nor world yet: it steps its own world until
    // it joins a named one again, whatever the stored flag says.
    if constexpr (Archive::is_loading::value)
        updateWorld_ = true;
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Physical)
