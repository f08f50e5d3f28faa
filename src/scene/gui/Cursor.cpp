#include "scene/gui/Cursor.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <utility>

#include <boost/serialization/collections_save_imp.hpp>
#include <boost/serialization/split_free.hpp>

#include <SDL/SDL.h>

#include "platform/win32/Process.h"
#include "platform/win32/SystemCursor.h"
#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/gameplay/Hidden.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/DestructionHooks.h"
#include "scene/object/PointerView.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/StringManager.h"
#include "scene/text/TextDrawing.h"
#include "vfs/PhysFS.h"

namespace vantor {

namespace {

constexpr std::int32_t OT_PUZZLECONTROLLER = 34;
constexpr std::int32_t OT_CURSOR = 11; // the object type of the cursor's default sounds
constexpr const char* HIT_PICTURE = "hit.png";
constexpr const char* HIT_FOLDER = "/textures/";

// The caption box hangs this far right of and below (or above) the pointer, in pixels.
constexpr int CAPTION_DX = 40;
constexpr int CAPTION_DY = 45;
// The box moves above the pointer when a piece would reach this line: the game's logical
// screen height, whatever the screen size says.
constexpr double CAPTION_BOTTOM = 768.0;
// The most middle pieces a caption box is drawn with: one for each pixel across the widest
// screen.
constexpr int MOST_CAPTION_PIECES = 4096;

// Where the pointer's pictures and the caption's pieces lie from the pointer, in pixels, and
// the scale factors its animations pulse between: far beyond any look, yet such that what is
// computed from them stays finite as a float.
constexpr ValueRange LOOK_OFFSET{"pixels", -1.0e6, 1.0e6};
constexpr ValueRange PULSE_SCALE{"times", -1.0e3, 1.0e3};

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

// The pointer as the objects below the interface see it.
class CursorView final : public PointerView {
public:
    Serializable* dragged() const override { return Cursor::getDragged(); }
    bool isDragged(const Serializable* object) const override { return Cursor::isDragged(object); }
    int mouseX() const override { return Cursor::getMouseX(); }
    int mouseY() const override { return Cursor::getMouseY(); }
    Vector2d screenCenterOffset() const override { return Cursor::screenCenterOffset_; }
    Texture lensTexture(const std::string& name) const override { return Cursor::getLensTexture(name); }
    void loadLensTexture(const std::string& name) const override { Cursor::loadLensTexture(name); }
    void enter(Serializable* object) const override { Cursor::enter(object); }
    void setAnimation(const std::string& name) const override { Cursor::setAnimation(name); }
};

const CursorView cursorView;
[[maybe_unused]] const bool objectsSeeTheCursor = PointerView::install(cursorView);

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

// The mark is a picture content may leave out: without it misclicks show no mark.
bool hitPictureAvailable()
{
    return ImageManager::texelMap_.count(HIT_PICTURE) != 0
        || ImageManager::texelMap_.count(std::string(HIT_FOLDER) + HIT_PICTURE) != 0
        || PhysFS::exists(std::string(HIT_FOLDER) + HIT_PICTURE);
}

std::uint32_t now()
{
    return Cursor::clock_ != nullptr ? Cursor::clock_() : SDL_GetTicks();
}

void discardHits()
{
    for (auto& [mark, life] : Cursor::hits_)
        delete mark;
    Cursor::hits_.clear();
}

// The cursor layer off: no marks and no count.
void wipeMisclicks()
{
    discardHits();
    Cursor::missClicks_.clear();
}

// The text the caption shows for the hovered object: its string-table entry, unless the
// object cannot be used now or is one the player has to find.
std::string captionFor(const Serializable* object)
{
    if (object == nullptr)
        return {};
    if (!object->isSensitive() || !object->isVisible() || !object->isEnabled())
        return {};
    if (SceneManager::getHidden().hasObject(object->getName(), false))
        return {};
    return StringManager::instance().getString(object->getName());
}

// The caption box: left piece, as many middle pieces as the text needs, right piece, then
// the text over them.
void drawCaption()
{
    Blitable& left = *Cursor::leftCaption_;
    Blitable& mid = *Cursor::midCaption_;
    Blitable& right = *Cursor::rightCaption_;
    const double lw = left.getPosition().w_;
    const double mw = mid.getPosition().w_;
    const double rw = right.getPosition().w_;

    Vector2d origin(Cursor::mouseX_ + CAPTION_DX, Cursor::mouseY_ + CAPTION_DY);
    const std::pair<const Blitable*, const Vector2d*> pieces[] = {
        {&right, &Cursor::rightOffset_}, {&mid, &Cursor::midOffset_}, {&left, &Cursor::leftOffset_}};
    for (const auto& [piece, offset] : pieces) {
        if (origin.y_ + offset->y_ + piece->getPosition().h_ / 2.0 >= CAPTION_BOTTOM) {
            origin.y_ = Cursor::mouseY_ - CAPTION_DY;
            break;
        }
    }

    FontManager::setFont(getConfigString("caption_ftype", ""));
    const double baseSize = FontManager::getCurrentFont().getBaseSize();
    const double scale = baseSize != 0.0 ? getConfigFloat("caption_font", 0.0f) / baseSize : 0.0;
    int textWidth = 0;
    int textHeight = 0;
    printText(textWidth, textHeight, Cursor::captionText_, scale, 0, 0, 0, true, true, true);
    const double tw = textWidth;
    const double th = textHeight;

    const Vector2d& lo = Cursor::leftOffset_;
    const Vector2d& ro = Cursor::rightOffset_;
    // The gap the text leaves between the end pieces is filled with whole middle pieces, the
    // last reaching past it; their number does not depend on where the box stands. A middle
    // piece without width cannot fill the gap: the end pieces then meet.
    const double gap = (tw + ro.x_ - rw / 2.0) - (lo.x_ + lw / 2.0);
    const bool filled = gap > 0.0 && mw > 0.0;
    // Counted wide first: a middle piece of almost no width would ask for more pieces than
    // any screen shows.
    const int middles =
        filled ? static_cast<int>(std::min(std::floor(gap / mw) + 1.0, static_cast<double>(MOST_CAPTION_PIECES))) : 0;
    const double shift =
        filled ? (middles * mw - gap) / 2.0 : (lw / 2.0 + lo.x_ + rw / 2.0 - ro.x_ - tw) / 2.0;
    if (origin.x_ + lo.x_ - lw / 2.0 < 0.0)
        origin.x_ = lw / 2.0 - lo.x_;
    // Kept on the screen by its right end as drawn, after the last whole middle piece: kept
    // by the text's end alone, it would reach past the edge by up to a middle piece.
    const double boxRight = lo.x_ + lw / 2.0 + middles * mw + rw;
    const double screenWidth = SceneManager::getWidth();
    if (origin.x_ + boxRight > screenWidth)
        origin.x_ = screenWidth - boxRight;

    const double leftCentre = origin.x_ + lo.x_;
    const double leftEdge = leftCentre + lw / 2.0;

    const float alpha = Cursor::captionAlpha_;
    for (int i = 0; i < middles; ++i) {
        Vector5d placement = mid.getPosition();
        placement.x_ = leftEdge + (i + 0.5) * mw;
        placement.y_ = origin.y_ + Cursor::midOffset_.y_;
        mid.setPlacement(placement);
        mid.setOwnOpacity(alpha);
        mid.drawClipped(nullptr);
    }
    left.setPosition(leftCentre, origin.y_ + lo.y_, 0.0);
    left.setOwnOpacity(alpha);
    left.draw(nullptr);
    right.setPosition(leftEdge + middles * mw + rw / 2.0, origin.y_ + ro.y_, 0.0);
    right.setOwnOpacity(alpha);
    right.draw(nullptr);

    const RGBQUAD colour(getConfigString("caption_fcolor", ""));
    drawText(doubleToInt(origin.x_ + shift), doubleToInt(origin.y_ + Cursor::textOffset_.y_ - th), Cursor::captionText_,
             scale, colour.r_, colour.g_, colour.b_, alpha * 255.0f);
}

// The misclick marks, newest first: each shrinks about its centre over "hit_decay" ms of
// drawn frames and goes when its time is up.
void drawHits()
{
    const int decay = getConfigInt("hit_decay", 0);
    for (std::size_t i = Cursor::hits_.size(); i-- > 0;) {
        auto& [mark, remaining] = Cursor::hits_[i];
        remaining -= getFrameTime();
        // Without a life the mark shows once at full size.
        if (decay > 0) {
            const double factor = static_cast<double>(remaining) / decay;
            const Texture& texture = mark->getTexture();
            mark->setWidth(static_cast<int>(texture.width_ * factor));
            mark->setHeight(static_cast<int>(texture.height_ * factor));
        }
        mark->draw(nullptr);
        if (remaining <= 0 || decay <= 0) {
            delete mark;
            Cursor::hits_.erase(Cursor::hits_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The pointer animation pulses with its swing: the first factor at the lowest point, the
// second at rest, the third at the highest.
void scaleWithSwing(const std::string& name, Blitable& animation)
{
    const auto found = Cursor::animMoveScaleKoef_.find(name);
    if (found == Cursor::animMoveScaleKoef_.end())
        return;
    const double a = found->second.x_;
    const double b = found->second.y_;
    const double c = found->second.rho_;
    if (a == b && b == c)
        return;
    const double p = animation.getOscillationProgress();
    animation.setScale(static_cast<float>(p < 0.0 ? a + (b - a) * (1.0 + p) : b + (c - b) * p));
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
    for (auto& [mark, life] : Cursor::hits_)
        f(*mark);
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
    discardHits();
    hoveredObject_ = nullptr;
    enteredNow_.clear();
    leftButtonDown_ = false;
}

void Cursor::clear()
{
    reset();
    enteredBefore_.clear();
    heldObject_ = nullptr;
    setAnimation("");
    hoverAgain();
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
    missClicks_.clear();
    penaltyStart_.reset();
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
        hoverPending_ = false;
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
    // A carried handle keeps to its own path.
    if (heldObject_ != nullptr && heldObject_->acceptsDrop()) {
        const Vector2d allowed = heldObject_->constrainDrag(Vector2d(x, y));
        x = static_cast<int>(allowed.x_);
        y = static_cast<int>(allowed.y_);
    }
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

void Cursor::onMissClick(int x, int y)
{
    if (!showCursor_) {
        wipeMisclicks();
        return;
    }
    if (const Scene* top = SceneManager::getTopScene()) {
        ObjectManager::postEvent(Event(top->getName(), ObjectEvent::ClickOnNothing, 0, "", "", ""));
        if (top->getDrawHits() && hitPictureAvailable()) {
            auto* mark = new Blitable();
            mark->loadTexture(HIT_PICTURE);
            mark->setX(x);
            mark->setY(y);
            mark->setFlags(FLAG_VISIBLE);
            hits_.emplace_back(mark, getConfigInt("hit_decay", 0));
            SoundManager::instance().playDefault(OT_CURSOR, ObjectEvent::LDownDefault);
        }
    }
    readPenaltyLimits();
    if (!SceneManager::isHiddenActive())
        return;
    const std::size_t before = missClicks_.size();
    const std::uint32_t at = now();
    missClicks_.push_back(at);
    if (before < penaltySize_ && missClicks_.size() >= penaltySize_) {
        ObjectManager::postEvent(Event("__ui", ObjectEvent::MisclickPenalty, 0, "", "", ""));
        missClicks_.clear();
        penaltyStart_ = at;
    }
}

void Cursor::expireMisclicks()
{
    const std::uint32_t time = now();
    std::erase_if(missClicks_, [time](std::uint32_t at) { return time - at >= penaltyTime_; });
    // The penalty empties the count, so the count itself never falls back under the limit:
    // the penalty ends when its window has passed.
    if (penaltyStart_ && time - *penaltyStart_ >= penaltyTime_) {
        penaltyStart_.reset();
        ObjectManager::postEvent(Event("__ui", ObjectEvent::MisclickPenaltyOver, 0, "", "", ""));
    }
}

// ------------------------------------------------------------------------- the layer

bool Cursor::update(int dt)
{
    const std::string text = captionFor(hoveredObject_);
    if (!text.empty()) {
        const float decay = getConfigFloat("caption_decay_on", 0.0f);
        captionAlpha_ = decay > 0.0f ? std::min(1.0f, captionAlpha_ + dt / decay) : 1.0f;
        captionText_ = text;
    } else {
        const float decay = getConfigFloat("caption_decay_off", 0.0f);
        captionAlpha_ = decay > 0.0f ? std::max(0.0f, captionAlpha_ - dt / decay) : 0.0f;
        if (captionAlpha_ <= 0.0f)
            captionText_.clear();
    }
    expireMisclicks();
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
        wipeMisclicks();
        return true;
    }
    if (auto* held = dynamic_cast<Blitable*>(heldObject_); held != nullptr && held->isDrawByDrag())
        held->draw(nullptr);
    drawHits();
    if (leftCaption_ != nullptr && midCaption_ != nullptr && rightCaption_ != nullptr && !captionText_.empty()) {
        const Scene* current = SceneManager::getCurrentScene(false);
        if (SceneManager::isDimmedOut() || (current != nullptr && current->getType() == Scene::OT_ZOOM))
            drawCaption();
    }
    if (systemCursor_)
        return true;
    if (!animationName_.empty() && animationName_ != "none") {
        const auto current = animation_.find(animationName_);
        if (current == animation_.end() || current->second.first == nullptr)
            return true;
        Blitable& animation = *current->second.first;
        animation.setX(mouseX_ + current->second.second.x_);
        animation.setY(mouseY_ + current->second.second.y_);
        if (animation.isMoving()) {
            animation.setEnd(animation.getX(), animation.getY(), animation.getMotionRho());
            animation.updateMotion();
            scaleWithSwing(animationName_, animation);
        }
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
    // Each picture guards its own sleep; the lens textures are given back once.
    forEachPicture([](Blitable& picture) { picture.sleep(); });
    if (sleeping_)
        return;
    for (auto& [name, texture] : lensTexMap_) {
        ImageManager::releaseTexture(texture.getHandle());
        texture.clearHandle();
    }
    sleeping_ = true;
}

void Cursor::wakeUp()
{
    // Pictures read from the core file arrive asleep without a cursor sleep before them.
    forEachPicture([](Blitable& picture) { picture.wakeUp(); });
    if (!sleeping_)
        return;
    for (auto& [name, texture] : lensTexMap_) {
        texture = ImageManager::getTexture(texture.path_, "");
        ImageManager::retainTexture(texture);
    }
    sleeping_ = false;
}

void Cursor::showSystemCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    RendererBase& renderer = getRenderer();
    if (show != systemCursor_ && renderer.isFullScreen()) {
        if (show) {
            platform::SetCursorPos(windowX_, windowY_);
        } else {
            const ScreenMode& mode = renderer.getDeviceMode();
            platform::warpPointer(mode.windowWidth / 2, mode.windowHeight / 2);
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
    const auto shape = systemCursorIds_.find(animationName_);
    systemCursorId_ = animationName_.empty() || shape == systemCursorIds_.end() ? platform::IDC_ARROW : shape->second;
}

void Cursor::registerSystemCursor(const std::string& animation, const std::string& shape)
{
    systemCursorIds_[animation] = platform::systemCursorIdByName(shape);
}

// The pointer's looks own their pictures. The library's own map reader drops the entry it
// was filling when a damaged file fails inside it or names a look twice, and the picture
// with it; this reader, the same bytes, frees such a picture instead and refuses a look
// named twice. (Found through argument-dependent lookup, it is taken over the library's map
// reader for this map.)
using PointerLooks = std::map<std::string, std::pair<Blitable*, Vector2d>>;

template <class Archive>
void save(Archive& ar, const PointerLooks& looks, const unsigned int /*version*/)
{
    boost::serialization::stl::save_collection<Archive, PointerLooks>(ar, looks);
}

void load(SnapshotIArchive& ar, PointerLooks& looks, const unsigned int /*version*/)
{
    loadPointerMap(ar, looks, [](PointerLooks::mapped_type& look) -> Blitable*& { return look.first; });
}

template <class Archive>
void serialize(Archive& ar, PointerLooks& looks, const unsigned int version)
{
    boost::serialization::split_free(ar, looks, version);
}

template <class Archive>
void Cursor::serializeFields(Archive& ar)
{
    using boost::serialization::make_nvp;
    serializeOwners(ar, "image_", image_);
    serializeOwners(ar, "leftCaption_", leftCaption_);
    serializeOwners(ar, "rightCaption_", rightCaption_);
    serializeOwners(ar, "midCaption_", midCaption_);
    ar& make_nvp("leftOffset_", leftOffset_);
    ar& make_nvp("rightOffset_", rightOffset_);
    ar& make_nvp("midOffset_", midOffset_);
    ar& make_nvp("textOffset_", textOffset_);
    ar& make_nvp("screenCenterOffset_", screenCenterOffset_);
    ar& make_nvp("animMoveScaleKoef_", animMoveScaleKoef_);
    ar& make_nvp("lensTexMap_", lensTexMap_);
    serializeOwners(ar, "animation_", animation_);
    ar& make_nvp("showCursor_", showCursor_);
}

template <class Archive>
void Cursor::save(Archive& ar, const unsigned int /*version*/) const
{
    serializeFields(ar);
}

void Cursor::checkStored()
{
    const std::pair<const Vector2d*, const char*> offsets[] = {
        {&leftOffset_, "leftOffset_"},
        {&rightOffset_, "rightOffset_"},
        {&midOffset_, "midOffset_"},
        {&textOffset_, "textOffset_"},
        {&screenCenterOffset_, "screenCenterOffset_"},
    };
    for (const auto& [offset, member] : offsets) {
        LOOK_OFFSET.check(offset->x_, std::string("the pointer: ") + member + ".x_");
        LOOK_OFFSET.check(offset->y_, std::string("the pointer: ") + member + ".y_");
    }
    for (const auto& [name, look] : animation_) {
        LOOK_OFFSET.check(look.second.x_, "the pointer's look \"" + name + "\": animation_ offset x_");
        LOOK_OFFSET.check(look.second.y_, "the pointer's look \"" + name + "\": animation_ offset y_");
    }
    for (const auto& [name, scale] : animMoveScaleKoef_) {
        const std::string what = "the pointer's look \"" + name + "\": animMoveScaleKoef_.";
        PULSE_SCALE.check(scale.x_, what + "x_");
        PULSE_SCALE.check(scale.y_, what + "y_");
        PULSE_SCALE.check(scale.rho_, what + "rho_");
    }
}

template <class Archive>
void Cursor::load(Archive& ar, const unsigned int /*version*/)
{
    dispose();
    serializeFields(ar);
    checkStored();
    afterLoad();
}

} // namespace vantor

VANTOR_INSTANTIATE_SAVE_LOAD(vantor::Cursor)
