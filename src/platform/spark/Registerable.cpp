/*
 * Copies an object by cloning it and then replacing its owned children, and destroys a tree by
 * listing it fully before deleting anything.
 */
#include "platform/spark/Registerable.h"

#include <algorithm>

namespace SPK {

Registerable* Factory::copyObject(const Registerable* object)
{
    Registerable* copied = object->clone();
    if (copied != nullptr) {
        copied->setShared(false);
        copied->copyChildren();
    }
    return copied;
}

namespace {
void collect(Registerable* object, std::vector<Registerable*>& found)
{
    std::vector<Registerable*> children;
    object->listChildren(children);
    for (Registerable* child : children) {
        if (child == nullptr || child->isShared())
            continue;
        if (std::find(found.begin(), found.end(), child) != found.end())
            continue;
        // Recorded before descending, so a child reachable by several paths, or through a cycle,
        // is visited once.
        found.push_back(child);
        collect(child, found);
    }
}
} // namespace

void Factory::destroy(Registerable* object, bool withChildren)
{
    if (object == nullptr)
        return;
    std::vector<Registerable*> found;
    if (withChildren)
        collect(object, found);
    // A cycle may have listed the object itself, which would then be deleted twice.
    std::erase(found, object);
    delete object;
    for (Registerable* child : found)
        delete child;
}

} // namespace SPK
