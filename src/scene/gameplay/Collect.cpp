#include "scene/gameplay/Collect.h"

#include <array>
#include <cstdio>
#include <iostream>

#include "platform/win32/Process.h"
#include "scene/core/ArchiveTypes.h"

namespace vantor {

namespace {

// The close-up's decimal properties and the fields they set.
struct FloatProperty {
    const char* name;
    float Collect::*field;
};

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
    delete activezone_;
}

bool Collect::setParam(const std::string& name, const std::string& value)
{
    for (const FloatProperty& property : FLOAT_PROPERTIES) {
        if (name != property.name)
            continue;
        float read = 0.0f;
        if (std::sscanf(value.c_str(), "%f", &read) == 1)
            this->*property.field = read;
        break;
    }
    CompositeObject::setParam(name, value);
    DynamicObject::setParam(name, value);
    return true;
}

bool Collect::isComplete() const
{
    for (const bool collected : collection_)
        if (!collected)
            return false;
    return true;
}

bool Collect::isCollected(const std::string& name) const
{
    const std::vector<Serializable*> children = getObjects();
    if (collection_.size() != children.size()) {
        std::cout << "CIRITICAL: " << getName() << " collection size and objects' count mismatch!" << std::endl;
        platform::exitProcess(42);
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] != nullptr && children[i]->getName() == name)
            return collection_[i];
    return false;
}

void Collect::setCenter(const Vector2d& center)
{
    if (!useCustomCenter_)
        customCenter_ = center;
}

bool Collect::isInside(int x, int y) const
{
    return isSensitive() && CompositeObject::isInside(x, y);
}

template <class Archive>
void Collect::serializeFields(Archive& ar)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("activezone_", activezone_);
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
    std::vector<char> flags;
    flags.reserve(collection_.size());
    for (const bool collected : collection_)
        flags.push_back(collected ? 1 : 0);
    ar& boost::serialization::make_nvp("serializeCollection_", flags);
}

template <class Archive>
void Collect::load(Archive& ar, const unsigned int /*version*/)
{
    serializeFields(ar);
    std::vector<char> flags;
    ar& boost::serialization::make_nvp("serializeCollection_", flags);
    collection_.clear();
    for (const char flag : flags)
        collection_.push_back(flag != 0);
    // Every later lookup indexes the flags by child; a file that disagrees is refused here.
    if (collection_.size() != objects_.size())
        throw CollectionMismatch("Collect '" + name_ + "'", collection_.size(), objects_.size());
}

} // namespace vantor

VANTOR_INSTANTIATE_SAVE_LOAD(vantor::Collect)
