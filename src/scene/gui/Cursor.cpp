#include "scene/gui/Cursor.h"

#include <algorithm>
#include <iostream>

#include "scene/core/Configuration.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/ImageManager.h"
#include "platform/win32/Process.h"

namespace vantor {

namespace {

// Removes the first occurrence of the object; true when there was one.
bool eraseFirst(std::vector<Serializable*>& list, const Serializable* object)
{
    const auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

bool holds(const std::vector<Serializable*>& list, const Serializable* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

} // namespace

Cursor& Cursor::instance()
{
    static Cursor cursor;
    static const bool initialised = (init(), true);
    (void)initialised;
    return cursor;
}

void Cursor::init()
{
    penaltyTime_ = getConfigInt("penalty_time", 0);
    penaltySize_ = static_cast<unsigned int>(getConfigInt("penalty_size", 0));
    captionAlpha_ = 0.0f;
    captionText_.clear();
    showCursor_ = true;
}

void Cursor::reset()
{
    hoveredObject_ = nullptr;
    enteredNow_.clear();
    leftButtonDown_ = false;
}

void Cursor::clear()
{
    reset();
    enteredBefore_.clear();
    heldObject_ = nullptr;
}

void Cursor::dispose()
{
    for (Blitable** piece : {&image_, &leftCaption_, &rightCaption_, &midCaption_}) {
        delete *piece;
        *piece = nullptr;
    }
    for (auto& [name, animation] : animation_)
        delete animation.first;
    animation_.clear();
    reset();
    enteredNow_.clear();
    enteredBefore_.clear();
    captionAlpha_ = 0.0f;
    captionText_.clear();
    animationName_.clear();
}

bool Cursor::setHovered(Serializable* object)
{
    if (object == nullptr)
        hoveredObject_ = nullptr;
    if (object == heldObject_)
        return false;
    hoveredObject_ = object;
    enter(object);
    return true;
}

void Cursor::enter(Serializable* object)
{
    if (object == nullptr || leftButtonDown_ || holds(enteredNow_, object))
        return;
    enteredNow_.push_back(object);
}

void Cursor::updateHover()
{
    if (!leftButtonDown_) {
        std::vector<Serializable*> left = enteredBefore_;
        std::vector<Serializable*> entered = enteredNow_;
        // Objects in both lists stay entered and hear nothing.
        for (auto it = left.begin(); it != left.end();) {
            if (eraseFirst(entered, *it))
                it = left.erase(it);
            else
                ++it;
        }
        for (Serializable* object : left)
            if (object->isEnabled())
                object->onMouseOut();
        for (Serializable* object : entered)
            if (object->isEnabled())
                object->onMouseOver();
        enteredBefore_ = enteredNow_;
        enteredNow_.clear();
    }
    for (Serializable* object : enteredBefore_)
        if (object->isEnabled())
            object->onMouseMove(mouseX_, mouseY_);
}

void Cursor::forget(Serializable* object)
{
    if (hoveredObject_ == object)
        hoveredObject_ = nullptr;
    if (heldObject_ == object)
        heldObject_ = nullptr;
    eraseFirst(enteredNow_, object);
    eraseFirst(enteredBefore_, object);
}

bool Cursor::isDragged(const Serializable* object)
{
    return object == heldObject_;
}

bool Cursor::dropDragged()
{
    if (heldObject_ == nullptr)
        return false;
    heldObject_->setDragged(false);
    heldObject_ = nullptr;
    reset();
    enteredBefore_.clear();
    return true;
}

// --- lens textures ---

Texture Cursor::getLensTexture(const std::string& name)
{
    const auto found = lensTexMap_.find(name);
    return found != lensTexMap_.end() ? found->second : Texture();
}

bool Cursor::loadLensTexture(const std::string& name)
{
    const auto found = lensTexMap_.find(name);
    if (found != lensTexMap_.end() && found->second.isValid())
        return true;
    const Texture texture = ImageManager::getTexture(name, "/textures/");
    if (!texture.isValid()) {
        std::cout << "CRITICAL ERROR: lens texture not found!" << std::endl;
        platform::exitProcess(42);
    }
    ImageManager::retainTexture(texture);
    lensTexMap_[name] = texture;
    return true;
}

// ------------------------------------------------------------------------ cursor animations

void Cursor::setAnimation(std::string name)
{
    if (name.empty() || name == "none" || animation_.find(name) == animation_.end())
        animationName_.clear();
    else
        animationName_ = std::move(name);
}

} // namespace vantor
