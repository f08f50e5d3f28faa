#include "scene/gameplay/PutObject.h"

#include <algorithm>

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

} // namespace vantor
