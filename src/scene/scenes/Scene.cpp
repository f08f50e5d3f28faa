#include "scene/scenes/Scene.h"

#include "scene/core/GameExceptionHandler.h"
#include "scene/gui/Cursor.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/ScreenMode.h"

namespace vantor {

namespace {

// Deletes an owned object that the cursor may still point at (hovered or held).
void destroyOwned(Serializable* object)
{
    if (object == nullptr)
        return;
    Cursor::forget(object);
    delete object;
}

} // namespace

Scene::Scene() : viewRect_(getSavedView()) {}

Scene::~Scene()
{
    if (covered_) {
        getRenderer().deleteTexture(sceneTexture_);
        covered_ = false;
    }
    for (WalkObject* walk : walkObjects_)
        destroyOwned(walk);
    walkObjects_.clear();
    Scene::clearEffectObjects();
}

std::int32_t Scene::getEmergingType() const
{
    return emergingType_;
}

void Scene::setEmergingPointXY(double x, double y)
{
    emergingPoint_ = Vector2d(x, y);
}

Vector2d Scene::setEmergingPoint(const Vector2d& point)
{
    emergingPoint_ = point;
    return emergingPoint_;
}

Vector2d Scene::getEmergingPoint() const
{
    return emergingPoint_;
}

Vector4d Scene::getViewRect() const
{
    return viewRect_;
}

void Scene::setViewRect(const Vector4d& rect)
{
    viewRect_ = rect;
}

void Scene::setViewRectFromSDL(const SDL_Rect& rect)
{
    const double w = rect.w;
    const double h = rect.h;
    viewRect_ = Vector4d(rect.x + w / 2.0, rect.y + h / 2.0, w, h);
}

bool Scene::getDrawHits() const
{
    return drawHits_;
}

bool Scene::isOrigin() const
{
    return origin_;
}

bool Scene::getDrawUI() const
{
    return drawUI_;
}

bool Scene::isCovered() const
{
    return covered_;
}

void Scene::setCovered(bool covered)
{
    covered_ = covered;
}

void Scene::setFrameBorder(const std::string& border)
{
    frameBorder_ = border;
}

std::string Scene::getFrameBorder() const
{
    return frameBorder_;
}

void Scene::clearEffectObjects()
{
    for (EffectObject* effect : effectObjects_)
        destroyOwned(effect);
    effectObjects_.clear();
}

std::vector<WalkObject*> Scene::getWalkObjects() const
{
    return walkObjects_;
}

std::string Scene::getBorderName() const
{
    return frameBorder_;
}

void Scene::resetAfterLoad()
{
    viewRect_ = getSavedView();
    clearEffectObjects();
    sceneTexture_ = Texture();
    covered_ = false;
    sleep();
}

} // namespace vantor
