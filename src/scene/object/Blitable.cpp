/*
 * Carries a picture with its frames, overlays and underlays, and moves, fades, animates and
 * simulates them as one object. update advances the animation progress, updates the layers,
 * effects and physics body, then turns the progress into a frame number, runs the motion and
 * finally steps the fade. The frames and layers are owned here and are deleted with the object,
 * and a change of position, angle or scale is passed on to them. While a frame is shown, the
 * position and rectangle reported are that frame's, which the setters allow for when they work out
 * how far to shift the rest. Pictures are held through ImageManager: loadTexture and wakeUp
 * retain, while releaseTexture, sleep and the destructor release.
 */
#include "scene/object/Blitable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <random>
#include <utility>

#include "scene/base/LowPerformance.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectsView.h"
#include "scene/object/Event.h"
#include "scene/object/PhysicalView.h"
#include "scene/renderer/ImageManager.h"

namespace vantor {

namespace {

// The physics side of a body the physics made: the body answers for itself.
IPhysical& bodyOf(Physical* body)
{
    // The body must not be null; the callers test physical_ before coming here.
    return *PhysicalView::current().asBody(body);
}

// The one generator of the random blink's delays (animation kind 4), seeded from the clock
// when it is first used.
std::mt19937& blinkRandom()
{
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    return generator;
}

double drawBlinkDelay()
{
    // Delays centre on 5 with a deviation of 1.5, so about 95 in 100 fall between 2 and 8. The
    // distribution is made anew for each draw, so no value it might hold back survives a
    // reseeding.
    std::normal_distribution<double> distribution(5.0, 1.5);
    return distribution(blinkRandom());
}

bool inUnitRange(float value)
{
    return value >= 0.0f && value <= 1.0f; // false for NaN
}

// The frame shown at a position of the animation: slots (frames + 1) equal parts of the
// progress, the first being the own picture (-1); rounded down when roundDown is set,
// else toward zero. Positions far outside 0 to 1 are brought near the ends first so the conversion to
// an integer stays defined; the caller clamps the result.
// Sets or clears the visible bit of every layer of the list; true.
bool setLayersVisible(const std::vector<std::pair<Blitable*, bool>>& layers, bool visible)
{
    for (const auto& [layer, drawn] : layers) {
        if (layer == nullptr)
            continue;
        // The flag is written directly instead of through the layer's show and hide, so whether
        // the layer answers the mouse is left as it was.
        if (visible)
            layer->setFlags(FLAG_VISIBLE);
        else
            layer->clearFlags(FLAG_VISIBLE);
    }
    return true;
}

int frameAt(float slots, float progress, bool roundDown)
{
    if (std::isnan(progress))
        return -1;
    const float position = std::clamp(slots * progress, -2.0f, slots + 1.0f);
    return static_cast<int>(roundDown ? std::floor(position) : std::trunc(position)) - 1;
}

} // namespace

void seedBlinkRandom(std::uint32_t seed)
{
    // The generator is shared by all blinking objects, so a fixed seed repeats the same sequence
    // of delays only when they draw in the same order.
    blinkRandom().seed(seed);
}

// ---------------------------------------------------------------- construction

Blitable::Blitable()
{
    // Motion starts with both ends at the current placement. Inside a constructor the virtual
    // getters are Blitable's own, even when a derived class is being built, and with no frames yet
    // they give the object's own position.
    setStart(getX(), getY(), position_.rho_);
    setEnd(getX(), getY(), position_.rho_);
}

Blitable::Blitable(const std::string& name) : Serializable(name)
{
    setStart(getX(), getY(), position_.rho_);
    setEnd(getX(), getY(), position_.rho_);
}

Blitable::~Blitable()
{
    // The body, the hold on the picture and the attached objects all belong to this object and are
    // given up here by hand.
    PhysicalView::current().destroy(physical_);
    physical_ = nullptr;
    ImageManager::releaseTexture(texture_.getHandle());
    deleteAttached();
}

void Blitable::deleteAttached()
{
    // Each list is emptied before its objects are deleted, so code reached from their destructors
    // finds an empty list and not pointers to freed objects.
    for (Blitable* frame : std::exchange(frames_, {}))
        delete frame;
    for (auto& [layer, drawn] : std::exchange(overlays_, {}))
        delete layer;
    for (auto& [layer, drawn] : std::exchange(underlays_, {}))
        delete layer;
}

// ---------------------------------------------------------------- small accessors

bool Blitable::isSleeping() const
{
    return sleeping_;
}

void Blitable::setDrawEffectProgress(float progress)
{
    if (!std::isnan(progress))
        drawEffectProgress_ = progress;
}

void Blitable::setDrawEffect(int effect)
{
    drawEffect_ = effect;
}

void Blitable::setScale(float scale)
{
    scale_ = scale;
    // Each attached object passes the scale on in turn, so it reaches the whole tree.
    forEachAttached([scale](Blitable& attached) { attached.setScale(scale); });
}

float Blitable::getScale() const
{
    return scale_;
}

bool Blitable::getFrameHighlight() const
{
    return frameHighlight_;
}

bool Blitable::getOutlineHighlight() const
{
    return outlineHighlight_;
}

void Blitable::setFrameHighlight(bool highlight)
{
    frameHighlight_ = highlight;
}

void Blitable::setOutlineHighlight(bool highlight)
{
    outlineHighlight_ = highlight;
}

bool Blitable::getPlainDraw() const
{
    return plainDraw_;
}

void Blitable::setPlainDraw(bool plain)
{
    plainDraw_ = plain;
}

bool Blitable::isDrawByDrag() const
{
    return isDrawByDrag_;
}

void Blitable::setDrawByDrag(bool drawByDrag)
{
    isDrawByDrag_ = drawByDrag;
}

std::string Blitable::getLensName() const
{
    return lensName_;
}

bool Blitable::isLensActivated() const
{
    return lensActivated_;
}

void Blitable::setLensName(const std::string& name)
{
    lensName_ = name;
}

void Blitable::setLensActivated(bool activated)
{
    lensActivated_ = activated;
}

void Blitable::setPreserveAspect(bool preserve)
{
    preserveAspect_ = preserve;
}

bool Blitable::isPreserveAspect() const
{
    return preserveAspect_;
}

float Blitable::getAnimProgress() const
{
    return animProgress_;
}

bool Blitable::setAnimProgress(float progress)
{
    // A NaN would survive each later addition and leave no frame to choose, so it is refused and
    // the old progress stays. Values outside 0 to 1 are accepted; stepFrame deals with them
    // according to the animation kind.
    if (std::isnan(progress))
        return false;
    animProgress_ = progress;
    return true;
}

bool Blitable::addAnimProgress(float delta)
{
    if (std::isnan(delta))
        return false;
    animProgress_ += delta;
    return true;
}

float Blitable::getAnimTime() const
{
    return animTime_;
}

void Blitable::setAnimTime(float ms)
{
    animTime_ = ms;
}

bool Blitable::beforeDraw()
{
    return true;
}

void Blitable::setShowHint(bool show)
{
    // Either choice replaces a forced hint, so isHintForced is false afterwards.
    hint_ = show ? HINT_SHOWN : HINT_HIDDEN;
}

bool Blitable::isHintShown() const
{
    return hint_ == HINT_SHOWN || hint_ == HINT_FORCED;
}

bool Blitable::isHintForced() const
{
    return hint_ == HINT_FORCED;
}

Vector2d Blitable::getHintPoint() const
{
    const double x = position_.x_;
    const double y = position_.y_;
    if (!hintOffset_.isNonZero())
        return Vector2d(x, y);
    Vector2d point(x + hintOffset_.x_, y + hintOffset_.y_);
    // The offset is kept in the object's unturned axes and turned with it: an offset of 10 to the
    // right lies 10 to the left once the object has made half a turn.
    point.rotateAround(x, y, rho_);
    return point;
}

Vector2d Blitable::getHintOffset() const
{
    return hintOffset_;
}

void Blitable::setHintOffsetXY(double x, double y)
{
    hintOffset_ = Vector2d(x, y);
}

void Blitable::setHintOffset(const Vector2d& offset)
{
    hintOffset_ = offset;
}

bool Blitable::showOverlays()
{
    return setLayersVisible(overlays_, true);
}

bool Blitable::hideOverlays()
{
    return setLayersVisible(overlays_, false);
}

bool Blitable::showUnderlays()
{
    return setLayersVisible(underlays_, true);
}

bool Blitable::hideUnderlays()
{
    return setLayersVisible(underlays_, false);
}

void Blitable::setPhysical(Physical* physical)
{
    // Setting the body already held must do nothing, otherwise it would be destroyed and then
    // kept. A different one replaces the old body, which is destroyed here because the object owns
    // it.
    if (physical == physical_)
        return;
    PhysicalView::current().destroy(physical_);
    physical_ = physical;
}

Blitable* Blitable::currentFrame() const
{
    // Null stands for the object's own picture. An index outside the list counts as that too, so
    // callers need no range check.
    if (frames_.empty() || frame_ < 0 || static_cast<std::size_t>(frame_) >= frames_.size())
        return nullptr;
    return frames_[static_cast<std::size_t>(frame_)];
}

void Blitable::clampFrame()
{
    // An empty list makes the last index -1, which leaves the own picture as the one possible
    // value.
    const int last = static_cast<int>(frames_.size()) - 1;
    if (frame_ > last)
        frame_ = last;
    if (frame_ < -1)
        frame_ = -1;
}

// ---------------------------------------------------------------- colour and opacity

float Blitable::getOpacity() const
{
    return color_.a_ / 255.0f;
}

void Blitable::setOwnOpacity(float opacity)
{
    // A value outside 0 to 1 is ignored, not clamped, and the old opacity stays. Frames are not
    // touched, unlike in setOpacity.
    if (inUnitRange(opacity))
        color_.a_ = opacity * 255.0f;
}

void Blitable::setOpacity(float opacity)
{
    if (!inUnitRange(opacity))
        return;
    color_.a_ = opacity * 255.0f;
    // Reaches the frames and their frames in turn, but not the overlays and underlays;
    // applyFadeOpacity handles those itself.
    for (Blitable* frame : frames_)
        if (frame != nullptr)
            frame->setOpacity(opacity);
}

float Blitable::getBrightness() const
{
    return brightness_;
}

void Blitable::setBrightness(float brightness)
{
    if (inUnitRange(brightness))
        brightness_ = brightness;
}

void Blitable::setFramesBrightness(float brightness)
{
    if (!inUnitRange(brightness))
        return;
    // Unlike setBrightness, this goes down through the frames. The range test comes first, so a
    // refused value changes none of them.
    brightness_ = brightness;
    for (Blitable* frame : frames_)
        if (frame != nullptr)
            frame->setFramesBrightness(brightness);
}

RGBQUAD Blitable::getColor() const
{
    return color_;
}

void Blitable::setColor(RGBQUAD color)
{
    // The colour includes the alpha that getOpacity reads, so this also replaces the opacity.
    color_ = color;
}

void Blitable::setFramesColor(RGBQUAD color)
{
    setColor(color);
    for (Blitable* frame : frames_)
        if (frame != nullptr)
            frame->setFramesColor(color);
}

// ---------------------------------------------------------------- texture

Texture& Blitable::getTexture()
{
    return texture_;
}

// Swaps the picture without retaining the new one or releasing the old one, so the caller has to
// keep that balance. An invalid texture is refused and the present one stays.
bool Blitable::setTexture(Texture texture)
{
    if (!texture.isValid())
        return false;
    // The object shows a region of its page: the new page keeps showing that region.
    texture.keepRegionOf(texture_);
    texture_ = std::move(texture);
    return true;
}

bool Blitable::loadTexture(const std::string& name)
{
    releaseTexture();
    // setTexture refuses an invalid picture, so after a failed lookup texture_ is still without a
    // valid one and the test below reports the failure. The old picture has been given up by then.
    setTexture(ImageManager::getTexture(name, "/textures/"));
    if (!texture_.isValid())
        return false;
    ImageManager::retainTexture(texture_);
    // The size passes through 16 bits, so a width or height has to fit in 0 to 65535.
    setWidth(static_cast<std::uint16_t>(texture_.width_));
    setHeight(static_cast<std::uint16_t>(texture_.height_));
    return true;
}

void Blitable::releaseTexture()
{
    if (!texture_.isValid())
        return;
    ImageManager::releaseTexture(texture_.getHandle());
    texture_ = Texture();
}

void Blitable::sleep()
{
    // A second call must not release the picture again, as only one hold was taken.
    if (sleeping_)
        return;
    ImageManager::releaseTexture(texture_.getHandle());
    // Only the handle goes; the rest of texture_ stays, because wakeUp needs the path to fetch the
    // picture again and the region to show the same part of it.
    texture_.clearHandle();
    forEachAttached([](Blitable& attached) { attached.sleep(); });
    sleeping_ = true;
}

void Blitable::wakeUp()
{
    if (!sleeping_)
        return;
    // The object stays marked as sleeping and its attached objects are not woken, so a later call
    // can still wake them all.
    if (isLowPerformance() && !isEnableOnLowPerformance_)
        return;
    // An object that never had a picture has no path to take one back from.
    if (!texture_.path_.empty()) {
        setTexture(ImageManager::getTexture(texture_.path_, std::string()));
        ImageManager::retainTexture(texture_);
    }
    forEachAttached([](Blitable& attached) { attached.wakeUp(); });
    sleeping_ = false;
}

// ---------------------------------------------------------------- per-frame update

bool Blitable::update(int dt)
{
    if (!frames_.empty() && fps_ >= 0.0f) {
        // 4 frames at 8 per second make a pass of 500 ms, and a tick of 25 ms adds 0.05. A rate of
        // 0 gives an endless period and a step of 0, so the progress stands still.
        const float period = static_cast<float>(frames_.size()) / fps_ * 1000.0f;
        const float step = static_cast<float>(dt) / period;
        addAnimProgress(animDirection_ ? step : -step);
    }
    for (auto& [layer, drawn] : overlays_)
        if (layer != nullptr)
            layer->update(dt);
    for (auto& [layer, drawn] : underlays_)
        if (layer != nullptr)
            layer->update(dt);
    if (isVisible())
        EffectContainer::update(dt);
    if (physical_ != nullptr) {
        // The physics step comes before the pose is read, so the picture follows the body in the
        // same tick.
        updatePhysics(dt);
        if (hasBody()) {
            const Vector3d pose = getPose();
            setPosition(pose.x_, pose.y_, pose.rho_);
        }
    }
    // Has to follow the progress step above, which it turns into a frame. It may also change the
    // direction and rate, which take effect in the next tick.
    stepFrame();
    // Both results are stored before they are joined, so a false from the stepper skips neither
    // the state update nor the fade.
    const bool stepped = updateStepper();
    const bool updated = updateState();
    stepFade(dt);
    return stepped && updated;
}

void Blitable::stepFrame()
{
    // Once the run limit is reached, frame and progress are left as they are, which keeps the last
    // picture.
    if (animMaxCount_ > 0.0f && animMaxCount_ <= animCount_)
        return;
    if (frames_.empty()) {
        frame_ = -1;
        return;
    }
    // The own picture takes the first slot, so 4 frames share a pass in 5 equal parts.
    const float slots = static_cast<float>(frames_.size() + 1);
    const int oldFrame = frame_;
    switch (animType_) {
    case ANIM_NONE:
        // Without an animation the progress is held at 0 and frame_ keeps whatever was chosen for
        // it, apart from the range check below.
        animProgress_ = 0.0f;
        break;
    case ANIM_ONCE:
        // Progress is held at 1, which shows the last frame from then on.
        if (animProgress_ > 1.0f)
            animProgress_ = 1.0f;
        frame_ = frameAt(slots, animProgress_, false);
        break;
    case ANIM_LOOP:
        if (!std::isfinite(animProgress_)) {
            // An endless frame rate gives no position in the loop; start it over.
            animProgress_ = 0.0f;
        } else if (animProgress_ > 1.0f) {
            // Subtracting whole passes at once: the same as taking 1 off while above 1.
            animProgress_ -= std::ceil(animProgress_ - 1.0f);
        }
        // A progress of 2.3 has lost 2 whole passes and stands at 0.3; with 4 frames that is
        // position 1.5 and frame 0. Exactly 1 is not wrapped and still shows the last frame.
        frame_ = frameAt(slots, animProgress_, false);
        break;
    case ANIM_PINGPONG:
        // The top cuts the overshoot off, while the bottom reflects it: 1.1 becomes 1 and -0.1
        // becomes 0.1.
        if (animProgress_ > 1.0f) {
            animProgress_ = 1.0f;
            animDirection_ = false;
        } else if (animProgress_ < 0.0f) {
            animProgress_ = -animProgress_;
            animDirection_ = true;
        }
        frame_ = frameAt(slots, animProgress_, true);
        break;
    case ANIM_BLINK:
        // A slow rise is the wait and a quick fall the blink. This case steers progress, direction
        // and rate but does not choose a frame.
        if (animProgress_ > 1.0f) {
            animProgress_ = 1.0f;
            animDirection_ = false;
            fps_ = 20.0f;
        } else if (animProgress_ < 0.0f) {
            animProgress_ = -animProgress_;
            // A long tick can fall so far that the reflected value is above 1: with one frame at
            // rate 20, 200 ms take 4 off, so 1 becomes -3, then 3, and the wait starts at 0.
            if (animProgress_ > 1.0f)
                animProgress_ = 0.0f;
            animDirection_ = true;
            // With one frame, a delay of 5 gives a rate of 0.2 and a rise of 5 seconds, against a
            // fall of 50 ms at rate 20.
            fps_ = static_cast<float>(1.0 / drawBlinkDelay());
        }
        break;
    default:
        break;
    }
    // Also brings back an index that was set from elsewhere or that a shortened list left too
    // high. The event below therefore carries the index really in use.
    clampFrame();
    if (frame_ != oldFrame)
        postObjectEvent(Event(getName(), ObjectEvent::FrameChanged, frame_,
                                       std::string(), std::string(), std::string()));
}

void Blitable::stepFade(int dt)
{
    // The sign tells the direction: negative fades out, positive fades in, and 0 means no fade is
    // running.
    if (changeVisibleStateModificator_ == 0)
        return;
    countDownFade(dt);
    // A fade of length 0 (or less) has no fraction to show: it is over at once.
    const float left = changeVisibleStateTotalTime_ > 0
                           ? static_cast<float>(changeVisibleStateTimer_) /
                                 static_cast<float>(changeVisibleStateTotalTime_)
                           : 0.0f;
    float opacity = 1.0f;
    if (changeVisibleStateModificator_ < 0) {
        // With 250 of 1000 ms left, a fade out shows an opacity of 0.25 and a fade in 0.75.
        opacity = left;
        if (changeVisibleStateTimer_ < 1)
            hide();
    } else {
        opacity = 1.0f - left;
    }
    // A finished fade out also returns to full opacity. The object is hidden by then, and a plain
    // show later finds it opaque.
    if (changeVisibleStateTimer_ < 1) {
        changeVisibleStateTimer_ = 0;
        changeVisibleStateTotalTime_ = 0;
        changeVisibleStateModificator_ = 0;
        opacity = 1.0f;
    }
    applyFadeOpacity(opacity);
}

void Blitable::applyFadeOpacity(float opacity)
{
    setOwnOpacity(opacity);
    setOpacity(opacity);
    // Layers receive the opacity for themselves alone; their own frames are not reached from here.
    for (auto& [layer, drawn] : overlays_)
        if (layer != nullptr)
            layer->setOwnOpacity(opacity);
    for (auto& [layer, drawn] : underlays_)
        if (layer != nullptr)
            layer->setOwnOpacity(opacity);
}

bool Blitable::fadeIn(int ms)
{
    // An object already visible is left as it is, including any fade it is running.
    if (isVisible())
        return true;
    changeVisibleStateTimer_ = ms;
    changeVisibleStateTotalTime_ = ms;
    changeVisibleStateModificator_ = 1;
    // Shown at the start and not at the end, since AnimationObject's update passes over hidden
    // objects and the fade would never advance.
    show();
    // The next tick would be the first to set an opacity; setting it now keeps the full picture
    // from appearing before that.
    applyFadeOpacity(0.0f);
    return true;
}

bool Blitable::fadeOut(int ms)
{
    if (isVisible()) {
        // Starts at full opacity and replaces a fade already under way. The object stays visible
        // until stepFade hides it at the end.
        changeVisibleStateTimer_ = ms;
        changeVisibleStateTotalTime_ = ms;
        changeVisibleStateModificator_ = -1;
    }
    return true;
}

// ---------------------------------------------------------------- root operations

bool Blitable::stripNameOptions()
{
    return false;
}

bool Blitable::updateState()
{
    updateMotion();
    return Placable::updateState();
}

SDL_Rect Blitable::getRect() const
{
    // The shown frame answers by the same rule, so a frame with a current frame of its own passes
    // the question further down.
    if (const Blitable* frame = currentFrame())
        return frame->getRect();
    return Placable::getRect();
}

bool Blitable::start()
{
    const bool started = Placable::start();
    setGenerate(true);
    // A body sleeps and wakes along with stop and start; an object without one skips this.
    if (physical_ != nullptr)
        PhysicalView::current().wakeUp(physical_);
    return started;
}

bool Blitable::stop()
{
    const bool stopped = Placable::stop();
    setGenerate(false);
    if (physical_ != nullptr)
        PhysicalView::current().sleep(physical_);
    return stopped;
}

// ---------------------------------------------------------------- effects

bool Blitable::drawPreEffects()
{
    // The shared view draws its effects for this object before the object's own container does;
    // the flag is true for the pass before the picture and false for the one after.
    EffectsView::current().drawObjectEffects(this, true);
    return EffectContainer::drawPreEffects();
}

bool Blitable::drawPostEffects()
{
    EffectsView::current().drawObjectEffects(this, false);
    return EffectContainer::drawPostEffects();
}

// ---------------------------------------------------------------- physics

bool Blitable::isAwake() const
{
    // This and the physics calls below follow one rule: the body answers when there is one,
    // otherwise the IPhysical base does.
    return physical_ != nullptr ? bodyOf(physical_).isAwake() : IPhysical::isAwake();
}

bool Blitable::hasBody() const
{
    return physical_ != nullptr ? bodyOf(physical_).hasBody() : IPhysical::hasBody();
}

bool Blitable::drawDebug()
{
    return physical_ != nullptr ? bodyOf(physical_).drawDebug() : IPhysical::drawDebug();
}

Vector3d Blitable::getPose() const
{
    return physical_ != nullptr ? bodyOf(physical_).getPose() : IPhysical::getPose();
}

bool Blitable::updatePhysics(int ms)
{
    return physical_ != nullptr ? bodyOf(physical_).updatePhysics(ms) : IPhysical::updatePhysics(ms);
}

bool Blitable::push(float force)
{
    return physical_ != nullptr ? bodyOf(physical_).push(force) : IPhysical::push(force);
}

b2World* Blitable::getWorld()
{
    return physical_ != nullptr ? bodyOf(physical_).getWorld() : IPhysical::getWorld();
}

bool Blitable::createWorld(b2Vec2 gravity)
{
    return physical_ != nullptr ? bodyOf(physical_).createWorld(gravity) : IPhysical::createWorld(gravity);
}

bool Blitable::release()
{
    return physical_ != nullptr ? bodyOf(physical_).release() : IPhysical::release();
}

// ---------------------------------------------------------------- placement and motion

double Blitable::getX() const
{
    if (const Blitable* frame = currentFrame())
        return frame->getX();
    return Placable::getX();
}

double Blitable::getY() const
{
    if (const Blitable* frame = currentFrame())
        return frame->getY();
    return Placable::getY();
}

bool Blitable::setX(double x)
{
    // The distance is fixed before anything moves, because getX answers from the shown frame and
    // would change halfway. With that frame at 100, setX(130) gives 30, and a layer at 110 goes to
    // 140.
    const float dx = static_cast<float>(x - getX());
    if (dx == 0.0f)
        return true;
    forEachAttached([dx](Blitable& attached) { attached.setX(attached.getX() + dx); });
    return Placable::setX(x);
}

bool Blitable::setY(double y)
{
    const float dy = static_cast<float>(y - getY());
    if (dy == 0.0f)
        return true;
    forEachAttached([dy](Blitable& attached) { attached.setY(attached.getY() + dy); });
    return Placable::setY(y);
}

bool Blitable::setAngle(double radians)
{
    // Attached objects take the same angle and are not carried around the centre; rotateAttached
    // does that for the layers during motion.
    forEachAttached([radians](Blitable& attached) { attached.setAngle(radians); });
    return Placable::setAngle(radians);
}

bool Blitable::setRect(SDL_Rect rect)
{
    const SDL_Rect current = getRect();
    const int dx = rect.x - current.x;
    const int dy = rect.y - current.y;
    // Layers are shifted by the change of the corner and keep their sizes. The sums are cut to 16
    // bits, so they have to fit that range.
    const auto shift = [dx, dy](std::vector<std::pair<Blitable*, bool>>& layers) {
        for (auto& [layer, drawn] : layers) {
            if (layer == nullptr)
                continue;
            SDL_Rect moved = layer->getRect();
            moved.x = static_cast<Sint16>(moved.x + dx);
            moved.y = static_cast<Sint16>(moved.y + dy);
            layer->setRect(moved);
        }
    };
    shift(overlays_);
    shift(underlays_);
    return Placable::setRect(rect);
}

void Blitable::setPosition(double x, double y, double angle)
{
    // The effects receive the position alone; size and angle go in as 0.
    EffectContainer::setPlacement(Vector5d(x, y, 0.0, 0.0, 0.0));
    Placable::setPosition(x, y, angle);
}

bool Blitable::setPlacement(const Vector5d& placement)
{
    EffectContainer::setPlacement(placement);
    return Placable::setPlacement(placement);
}

void Blitable::placementHook()
{
    forEachAttached([](Blitable& attached) { attached.placementHook(); });
    Placable::placementHook();
}

double Blitable::moveX(double dx)
{
    // The virtual setX that Placable's move goes through carries the frames and layers
    // along, so they move by dx exactly once.
    const double placed = Placable::moveX(dx);
    const double moved = Movable::moveX(dx);
    // Both bases have taken the step by now. Placable's answer counts unless it is 0, in which
    // case Movable's is returned.
    return placed != 0.0 ? placed : moved;
}

double Blitable::moveY(double dy)
{
    const double placed = Placable::moveY(dy);
    const double moved = Movable::moveY(dy);
    return placed != 0.0 ? placed : moved;
}

bool Blitable::updateMotion()
{
    if (!moving_)
        return true;
    // The old values are needed after the step to tell whether anything changed and by how much
    // the object turned.
    const double oldX = x_;
    const double oldY = y_;
    const double oldRho = rho_;
    const bool result = Movable::updateMotion();
    // The motion works on x_, y_ and rho_; handing them to the setters is what moves the picture
    // and everything attached to it.
    setX(x_);
    setY(y_);
    setAngle(rho_);
    if (x_ != oldX || y_ != oldY || rho_ != oldRho) {
        const double turn = rho_ - oldRho;
        // Comes after the setters, so the layers turn around the new centre. A motion without a
        // turn passes 0, which leaves their places unchanged.
        for (auto& [layer, drawn] : overlays_)
            rotateAttached(layer, turn);
        for (auto& [layer, drawn] : underlays_)
            rotateAttached(layer, turn);
    }
    return result;
}

void Blitable::rotateAttached(Blitable* layer, double angle)
{
    if (layer == nullptr)
        return;
    const double cx = getX();
    const double cy = getY();
    // Both offsets are read before the layer moves. With the centre at (100, 100), a layer at
    // (110, 100) and a quarter turn, the offset (10, 0) becomes (0, 10) and the layer lands at
    // (100, 110).
    const double ox = layer->getX() - cx;
    const double oy = layer->getY() - cy;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    layer->setX(cx + ox * c - oy * s);
    layer->setY(cy + ox * s + oy * c);
    layer->rho_ += angle;
}

bool Blitable::updateOffset()
{
    if (!isMoveOffset_)
        return Placable::updateOffset();
    // Attached objects get only the change in displacement since the last call, so shifts do not
    // pile up: going from 3 to 5 moves them by 2, and going back to 0 moves them by -5.
    const double beforeX = position_.x_ - truePosition_.x_;
    const double beforeY = position_.y_ - truePosition_.y_;
    const bool result = Placable::updateOffset();
    const double shiftX = (position_.x_ - truePosition_.x_) - beforeX;
    const double shiftY = (position_.y_ - truePosition_.y_) - beforeY;
    forEachAttached([shiftX, shiftY](Blitable& attached) {
        Vector5d placement = attached.getPosition();
        placement.x_ += shiftX;
        placement.y_ += shiftY;
        attached.setPlacement(placement);
    });
    return result;
}

template <class Archive>
void Blitable::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // The order is the file format, as the binary archive stores no names: reading and writing
    // share this one list, and an entry moved or retyped no longer matches files already written.
    ar& make_nvp("Placable", boost::serialization::base_object<Placable>(*this));
    ar& make_nvp("Movable", boost::serialization::base_object<Movable>(*this));
    ar& make_nvp("EffectContainer", boost::serialization::base_object<EffectContainer>(*this));
    ar& make_nvp("texture_", texture_);
    ar& make_nvp("animTime_", animTime_);
    ar& make_nvp("animProgress_", animProgress_);
    ar& make_nvp("animDirection_", animDirection_);
    ar& make_nvp("animCount_", animCount_);
    ar& make_nvp("animMaxCount_", animMaxCount_);
    ar& make_nvp("maxOpacity_", maxOpacity_);
    ar& make_nvp("minOpacity_", minOpacity_);
    ar& make_nvp("brightness_", brightness_);
    ar& make_nvp("color_", color_);
    ar& make_nvp("preserveAspect_", preserveAspect_);
    ar& make_nvp("animType_", animType_);
    ar& make_nvp("blendType_", blendType_);
    ar& make_nvp("frame_", frame_);
    // Read over an object that holds some already (a clear empties the panel, the list and
    // the journal, which are then read into), the lists would drop them unfreed.
    if constexpr (Archive::is_loading::value)
        deleteAttached();
    serializeOwners(ar, "frames_", frames_);
    serializeOwners(ar, "overlays_", overlays_);
    serializeOwners(ar, "underlays_", underlays_);
    ar& make_nvp("lensActivated_", lensActivated_);
    ar& make_nvp("lensName_", lensName_);
    ar& make_nvp("hintOffset_", hintOffset_);
    ar& make_nvp("hint_", hint_);
    ar& make_nvp("sleeping_", sleeping_);
    ar& make_nvp("stopLastFrame_", stopLastFrame_);
    // The body goes through the physics view, which gets physical_ itself; its place between the
    // neighbouring values is part of the format as well.
    PhysicalView::current().serializeBody(ar, physical_);
    ar& make_nvp("isDrawByDrag_", isDrawByDrag_);
    ar& make_nvp("scale_", scale_);
    ar& make_nvp("drawEffect_", drawEffect_);
    ar& make_nvp("drawEffectProgress_", drawEffectProgress_);
    if constexpr (Archive::is_loading::value) {
        // The hint offset is checked on reading only, with a label made of the object's name and
        // the field, so that a report can tell which object holds the value.
        const std::string what = "\"" + getName() + "\": hintOffset_.";
        HINT_OFFSET.check(hintOffset_.x_, what + "x_");
        HINT_OFFSET.check(hintOffset_.y_, what + "y_");
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Blitable)
