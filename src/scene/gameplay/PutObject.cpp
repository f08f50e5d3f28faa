#include "scene/gameplay/PutObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>

#include "scene/core/ArchiveTypes.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/UI.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

PutObject::PutObject() = default;

PutObject::~PutObject()
{
    for (Serializable* object : objectsOverride_)
        delete object;
    delete zone_;
}

bool PutObject::isComplete() const
{
    return std::all_of(serializeCollection_.begin(), serializeCollection_.end(),
                       [](bool placed) { return placed; });
}

CollectObject* PutObject::randomInventoryKey() const
{
    const UI& ui = SceneManager::getUI();
    std::vector<CollectObject*> keys;
    for (const Serializable* part : objects_)
        if (part != nullptr && ui.hasInInventory(part->getName()))
            keys.push_back(ui.findInInventory(part->getName()));
    if (keys.empty())
        return nullptr;
    return keys[static_cast<std::size_t>(std::rand()) % keys.size()];
}

Vector5d PutObject::getTargetPosition(const std::string& name) const
{
    if (zone_ != nullptr)
        return zone_->getPosition();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const auto* part = dynamic_cast<const Placable*>(objects_[i]);
        const bool placed = i < serializeCollection_.size() && serializeCollection_[i];
        if (part != nullptr && !placed && part->getName() == name)
            return part->getPosition();
    }
    return Vector5d();
}

bool PutObject::removeObject(Serializable* object)
{
    const auto it = std::find(objects_.rbegin(), objects_.rend(), object);
    if (it == objects_.rend())
        return false;
    const auto index = static_cast<std::size_t>(std::distance(it, objects_.rend()) - 1);
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < serializeCollection_.size())
        serializeCollection_.erase(serializeCollection_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

template <class Archive>
void PutObject::serializeFields(Archive& ar)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("succesKeyCombineCount_", succesKeyCombineCount_);
    ar& make_nvp("zone_", zone_);
    ar& make_nvp("objectsOverride_", objectsOverride_);
    ar& make_nvp("showHint_", showHint_);
    ar& make_nvp("showParts_", showParts_);
    ar& make_nvp("keepKeys_", keepKeys_);
    ar& make_nvp("hoverOn_", hoverOn_);
    ar& make_nvp("fullScreenActiveZone_", fullScreenActiveZone_);
    ar& make_nvp("serializeCollection_", serializeCollection_);
}

template <class Archive>
void PutObject::save(Archive& ar, const unsigned int /*version*/) const
{
    // Written exactly as held; the cast only lets one field list serve both directions.
    const_cast<PutObject*>(this)->serializeFields(ar);
}

template <class Archive>
void PutObject::load(Archive& ar, const unsigned int /*version*/)
{
    serializeFields(ar);
    // The placed flags are looked up by part index; a file that disagrees is refused here.
    if (serializeCollection_.size() != objects_.size())
        throw CollectionMismatch("PutObject '" + name_ + "'", serializeCollection_.size(),
                                 objects_.size());
    // The zone is the hit area: it draws only when the target is highlighted.
    if (zone_ != nullptr)
        zone_->setPlainDraw(false);
}

bool PutObject::enable()
{
    if (zone_ != nullptr)
        zone_->enable();
    return CompositeObject::enable();
}

bool PutObject::disable()
{
    if (zone_ != nullptr)
        zone_->disable();
    return CompositeObject::disable();
}

} // namespace vantor

VANTOR_INSTANTIATE_SAVE_LOAD(vantor::PutObject)
