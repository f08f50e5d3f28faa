/*
 * Fallbacks that ignore their arguments and change nothing, so a class overriding only some of
 * these calls still reports false, a null world or a default-built pose for the rest.
 */
#include "scene/object/IPhysical.h"

namespace vantor {

IPhysical::~IPhysical() = default;

bool IPhysical::isAwake() const
{
    return false;
}

bool IPhysical::hasBody() const
{
    return false;
}

bool IPhysical::drawDebug()
{
    return false;
}

Vector3d IPhysical::getPose() const
{
    return Vector3d();
}

bool IPhysical::updatePhysics(int /*ms*/)
{
    return false;
}

bool IPhysical::push(float /*force*/)
{
    return false;
}

b2World* IPhysical::getWorld()
{
    return nullptr;
}

bool IPhysical::createWorld(b2Vec2 /*gravity*/)
{
    return false;
}

bool IPhysical::release()
{
    return false;
}

} // namespace vantor
