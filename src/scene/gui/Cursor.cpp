#include "scene/gui/Cursor.h"

#include <algorithm>
#include <iostream>

#include <SDL/SDL.h>

#include "platform/win32/Process.h"
#include "scene/core/ArchiveTypes.h"
#include "scene/core/Configuration.h"
#include "scene/core/RendererSelection.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/DestructionHooks.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {

namespace {

constexpr std::int32_t OT_PUZZLECONTROLLER = 34;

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

// Whatever object ends, the cursor stops pointing at it.
[[maybe_unused]] const bool forgetsDestroyedObjects = DestructionHooks::add(&Cursor::forget);

// The difficulty words of the misclick penalty settings, by difficulty index.
constexpr const char* DIFFICULTY_WORDS[] = {"easy", "medium", "hard", "nightmare", "impossible"};

// The penalty limits of the current difficulty.
void readPenaltyLimits()
{
    const int difficulty = getDifficulty();
    std::string suffix;
    if (difficulty >= 0 && difficulty < static_cast<int>(std::size(DIFFICULTY_WORDS)))
        suffix = std::string("_") + DIFFICULTY_WORDS[difficulty];
    Cursor::penaltySize_ = static_cast<unsigned int>(getConfigInt("penalty_size" + suffix, 0));
    Cursor::penaltyTime_ = getConfigFloat("penalty_time" + suffix, 0.0f);
}

template <class F>
void forEachPicture(F&& f)
{
    for (Blitable* piece : {Cursor::image_, Cursor::leftCaption_, Cursor::rightCaption_, Cursor::midCaption_})
        if (piece != nullptr)
            f(*piece);
    for (auto& [name, animation] : Cursor::animation_)
        if (animation.first != nullptr)
            f(*animation.first);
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
    if (object == heldObject_)
        return true;
    // A held item group carries its joined pieces with it.
    if (object == nullptr || heldObject_ == nullptr || object->getType() != scene_types::OT_COLLECTGROUP
        || heldObject_->getType() != scene_types::OT_COLLECTGROUP)
        return false;
    const auto* held = dynamic_cast<const CollectGroup*>(heldObject_);
    const auto* piece = dynamic_cast<const CollectGroup*>(object);
    return held != nullptr && piece != nullptr && held->hasComponent(piece);
}

bool Cursor::startDrag(Serializable* object)
{
    if (heldObject_ != nullptr || object == nullptr)
        return false;
    const std::int32_t type = object->getType();
    if (type != scene_types::OT_COLLECTOBJECT && type != scene_types::OT_COLLECTGROUP && type != OT_PUZZLECONTROLLER)
        return false;
    // Only a whole item is carried; its pieces join in the inventory.
    if (type == scene_types::OT_COLLECTGROUP) {
        const auto* group = dynamic_cast<const CollectGroup*>(object);
        if (group == nullptr || group->getComponentCount() + 1 != group->getGroupCount())
            return false;
    }
    heldObject_ = object;
    object->setDragged(true);
    return true;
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

// ------------------------------------------------------------------------ mouse input

bool Cursor::onMouseMove(int& x, int& y)
{
    if (heldObject_ != nullptr)
        heldObject_->onDrag(x, y);
    mouseX_ = x;
    mouseY_ = y;
    screenCenterOffset_ = Vector2d(x - SceneManager::getWidth() / 2.0, y - SceneManager::getHeight() / 2.0);
    return true;
}

void Cursor::onLUp()
{
    leftButtonDown_ = false;
    if (heldObject_ == nullptr || !heldObject_->acceptsDrop())
        return;
    if (hoveredObject_ != nullptr && heldObject_->dropOn(hoveredObject_))
        return;
    heldObject_->onRDown(mouseX_, mouseY_);
}

void Cursor::onMissClick(int /*x*/, int /*y*/)
{
    if (!showCursor_) {
        missClicks_.clear();
        return;
    }
    if (const Scene* top = SceneManager::getTopScene())
        ObjectManager::postEvent(Event(top->getName(), ObjectEvent::ClickOnNothing, 0, "", "", ""));
    readPenaltyLimits();
    if (!SceneManager::isHiddenActive())
        return;
    const std::size_t before = missClicks_.size();
    missClicks_.push_back(SDL_GetTicks());
    if (before < penaltySize_ && missClicks_.size() >= penaltySize_) {
        ObjectManager::postEvent(Event("__ui", ObjectEvent::MisclickPenalty, 0, "", "", ""));
        missClicks_.clear();
    }
}

// ------------------------------------------------------------------------- the layer

bool Cursor::update(int dt)
{
    for (Blitable* piece : {image_, leftCaption_, rightCaption_, midCaption_})
        if (piece != nullptr)
            piece->update(dt);
    const auto current = animation_.find(animationName_);
    if (current != animation_.end() && current->second.first != nullptr) {
        // The animation's own motion is driven by the draw, not here.
        Blitable& animation = *current->second.first;
        const bool moving = animation.isMoving();
        animation.setMoving(false);
        animation.update(dt);
        animation.setMoving(moving);
    }
    return true;
}

bool Cursor::draw()
{
    if (!showCursor_) {
        missClicks_.clear();
        return true;
    }
    if (auto* held = dynamic_cast<Blitable*>(heldObject_); held != nullptr && held->isDrawByDrag())
        held->draw(nullptr);
    if (systemCursor_)
        return true;
    if (!animationName_.empty() && animationName_ != "none") {
        const auto current = animation_.find(animationName_);
        if (current == animation_.end() || current->second.first == nullptr)
            return true;
        Blitable& animation = *current->second.first;
        animation.setX(mouseX_ + current->second.second.x_);
        animation.setY(mouseY_ + current->second.second.y_);
        return animation.draw(nullptr);
    }
    if (image_ != nullptr) {
        image_->setX(mouseX_);
        image_->setY(mouseY_);
        image_->draw(nullptr);
    }
    return true;
}

void Cursor::sleep()
{
    forEachPicture([](Blitable& picture) { picture.sleep(); });
}

void Cursor::wakeUp()
{
    forEachPicture([](Blitable& picture) { picture.wakeUp(); });
}

void Cursor::showSystemCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    RendererBase& renderer = getRenderer();
    if (show != systemCursor_ && renderer.isFullScreen()) {
        if (show) {
            SDL_WarpMouse(static_cast<Uint16>(windowX_), static_cast<Uint16>(windowY_));
        } else {
            const ScreenMode& mode = renderer.getDeviceMode();
            SDL_WarpMouse(static_cast<Uint16>(mode.windowWidth / 2), static_cast<Uint16>(mode.windowHeight / 2));
        }
    }
    systemCursor_ = show;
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
    // No content maps an animation to another system shape: the system pointer shows the
    // arrow.
    systemCursorId_ = 32512;
}

template <class Archive>
void Cursor::serializeFields(Archive& ar)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("image_", image_);
    ar& make_nvp("leftCaption_", leftCaption_);
    ar& make_nvp("rightCaption_", rightCaption_);
    ar& make_nvp("midCaption_", midCaption_);
    ar& make_nvp("leftOffset_", leftOffset_);
    ar& make_nvp("rightOffset_", rightOffset_);
    ar& make_nvp("midOffset_", midOffset_);
    ar& make_nvp("textOffset_", textOffset_);
    ar& make_nvp("screenCenterOffset_", screenCenterOffset_);
    ar& make_nvp("animMoveScaleKoef_", animMoveScaleKoef_);
    ar& make_nvp("lensTexMap_", lensTexMap_);
    ar& make_nvp("animation_", animation_);
    ar& make_nvp("showCursor_", showCursor_);
}

template <class Archive>
void Cursor::save(Archive& ar, const unsigned int /*version*/) const
{
    serializeFields(ar);
}

template <class Archive>
void Cursor::load(Archive& ar, const unsigned int /*version*/)
{
    dispose();
    serializeFields(ar);
    afterLoad();
}

} // namespace vantor

VANTOR_INSTANTIATE_SAVE_LOAD(vantor::Cursor)
