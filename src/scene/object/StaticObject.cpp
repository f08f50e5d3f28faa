#include "scene/object/StaticObject.h"

#include "scene/object/ArchiveTypes.h"

namespace vantor {

StaticObject::StaticObject()
{
    disable();
    setInsensitive();
}

StaticObject::StaticObject(const std::string& name) : Serializable(name), Blitable(name)
{
    disable();
    setInsensitive();
}

StaticObject::~StaticObject() = default;

bool StaticObject::isInside(int /*x*/, int /*y*/) const
{
    return false;
}

bool StaticObject::draw(const SDL_Rect* clip)
{
    return Blitable::draw(clip);
}

// Scenery takes no input: every pointer operation is answered as handled.

bool StaticObject::onMouseMove(int /*x*/, int /*y*/)
{
    return true;
}

bool StaticObject::onDrag(int /*x*/, int /*y*/)
{
    return true;
}

bool StaticObject::onDragStart(int /*x*/, int /*y*/)
{
    return true;
}

bool StaticObject::onLUp(int /*x*/, int /*y*/)
{
    return true;
}

bool StaticObject::onRUp(int /*x*/, int /*y*/)
{
    return true;
}

bool StaticObject::inputHookA(int /*x*/, int /*y*/)
{
    return true;
}

bool StaticObject::onLDown(int /*x*/, int /*y*/)
{
    return true;
}

bool StaticObject::onRDown(int /*x*/, int /*y*/)
{
    return true;
}

bool StaticObject::inputHookB(int /*x*/, int /*y*/)
{
    return true;
}

bool StaticObject::inputHookC(int /*value*/)
{
    return true;
}

bool StaticObject::inputHookD(int /*value*/)
{
    return true;
}

void StaticObject::sleep()
{
    Blitable::sleep();
}

void StaticObject::wakeUp()
{
    Blitable::wakeUp();
}

bool StaticObject::beforeDraw()
{
    return true;
}

template <class Archive>
void StaticObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("Blitable", boost::serialization::base_object<Blitable>(*this));
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::StaticObject)
