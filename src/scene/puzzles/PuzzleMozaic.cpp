/*
 * Runs a picture puzzle whose tiles are shuffled by quarter turns and clicked back upright. A
 * click only sets a tile's status; the tile's updateState then advances the angle frame by frame
 * and snaps it to an exact quarter at the end. The puzzle's own updateState asks isSolved, which
 * needs active_ set by shuffle and every tile resting at exactly 0.0, and then reports the finish
 * and disables the tiles. Drawing reuses one picture per kind of frame, moved to each tile in
 * turn.
 */
#include "scene/puzzles/PuzzleMozaic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/renderer/ImageManager.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

// Angles are in radians throughout, as std::cos and std::sin in the drawing code expect.
constexpr double QUARTER_TURN = 1.5707963267948966;
constexpr double FULL_TURN = 4.0 * QUARTER_TURN;
// Turns a tile's angle is put right one at a time; beyond them, in one go.
constexpr double FAR_TURNS = 64.0;

// A frame opacity as written in a scene description: a plain decimal number, 1 when the
// text is not one.
float frameOpacity(const std::string& text)
{
    float value = 1.0f;
    // Only the start of the text has to be a number: "0.5x" gives 0.5, while "x" gives 1.
    if (std::sscanf(text.c_str(), "%f", &value) != 1)
        value = 1.0f;
    return value;
}

// The resting angle nearest a finished turn: a quarter, a half or three quarters when it
// lies within an eighth of a turn of one, else upright.
double snappedAngle(double angle)
{
    // An angle of 1.60 is 0.03 from a quarter turn and becomes exactly QUARTER_TURN. An angle of
    // 6.28 is about 1.57 from three quarters, beyond the 0.785 allowed, and falls through to 0.0,
    // so a finished full turn counts as upright.
    for (double quarters : {1.0, 2.0, 3.0})
        if (std::fabs(angle - quarters * QUARTER_TURN) < QUARTER_TURN / 2.0)
            return quarters * QUARTER_TURN;
    return 0.0;
}

} // namespace

PuzzleMozaicTile::PuzzleMozaicTile()
{
    setType(OT_PUZZLEMOZAICTILE);
    setFlags(0x106);
    setAnimTime(1000.0f);
}

PuzzleMozaicTile::~PuzzleMozaicTile() = default;

bool PuzzleMozaicTile::onLDown(int /*x*/, int /*y*/)
{
    if (!isEnabled())
        return true;
    if (tileStatus_ == TILE_RESTING) {
        tileStatus_ = TILE_TURNING_UP;
        setAnimProgress(0.0f);
        playSound(ObjectEvent::Pressed);
    } else if (tileStatus_ == TILE_TURNING_DOWN) {
        tileStatus_ = TILE_TURNING_UP;
        // Progress counts the share of the current turn already done, so reversing swaps the done
        // part with the rest. A tile 0.25 into a downward turn goes on at 0.75 upward, leaving
        // just the 0.25 it had moved, and it ends where it began.
        setAnimProgress(1.0f - getAnimProgress());
    }
    return true;
}

bool PuzzleMozaicTile::onRDown(int /*x*/, int /*y*/)
{
    if (!isEnabled())
        return true;
    if (tileStatus_ == TILE_RESTING) {
        tileStatus_ = TILE_TURNING_DOWN;
        setAnimProgress(0.0f);
        playSound(ObjectEvent::Pressed);
    } else if (tileStatus_ == TILE_TURNING_UP) {
        tileStatus_ = TILE_TURNING_DOWN;
        // The same swap as in onLDown. Without it the reversed turn would run for the wrong length
        // and end off the quarter, to be jerked into place by the snap.
        setAnimProgress(1.0f - getAnimProgress());
    }
    return true;
}

bool PuzzleMozaicTile::updateState()
{
    // Far-off angles are brought within a turn in one go rather than a turn at a time; an
    // infinite one, which no number of turns brings back, stands upright.
    const double rho = getPosition().rho_;
    if (std::fabs(rho) > FAR_TURNS * FULL_TURN)
        setAngle(std::isfinite(rho) ? std::fmod(rho, FULL_TURN) : 0.0);
    // The downward turn of an upright tile goes below zero after its first step; this brings it
    // back into the range that snappedAngle compares with.
    while (getPosition().rho_ < 0.0)
        setAngle(getPosition().rho_ + FULL_TURN);
    while (getPosition().rho_ > FULL_TURN)
        setAngle(getPosition().rho_ - FULL_TURN);

    if (tileStatus_ == TILE_RESTING)
        return true;
    // A turn time of zero (or below) ends the turn in the frame it starts.
    const float animTime = getAnimTime();
    // The share of a quarter turn made in this frame: 16 ms out of 1000 ms gives 0.016, or 1.44 of
    // the 90 degrees.
    const float d = animTime > 0.0f ? static_cast<float>(getFrameTime()) / animTime : 1.0f;
    const double direction = tileStatus_ == TILE_TURNING_UP ? 1.0 : -1.0;
    if (getAnimProgress() + d >= 1.0f) {
        // The rest of the quarter first: a turn shorter than a frame still lands on the
        // next quarter instead of snapping back to where it started.
        const double rest = static_cast<double>(1.0f - getAnimProgress()) * QUARTER_TURN;
        setAnimProgress(0.0f);
        // Snapping removes the rounding error gathered over many small steps. isSolved compares
        // with 0.0 exactly, so an upright tile left at 0.0001 would keep the puzzle from ever
        // being solved.
        setAngle(snappedAngle(getPosition().rho_ + direction * rest));
        tileStatus_ = TILE_RESTING;
    } else {
        setAnimProgress(getAnimProgress() + d);
        setAngle(getPosition().rho_ + direction * static_cast<double>(d) * QUARTER_TURN);
    }
    return true;
}

bool PuzzleMozaicTile::draw(const SDL_Rect* clip)
{
    return isVisible() ? Blitable::draw(clip) : false;
}

PuzzleMozaic::PuzzleMozaic() = default;

PuzzleMozaic::~PuzzleMozaic()
{
    delete frameStatic_;
    frameStatic_ = nullptr;
    delete frameEmpty_;
    frameEmpty_ = nullptr;
    delete frameRotating_;
    frameRotating_ = nullptr;
    // The texture belongs to the image cache and is handed back by its handle, unlike the frames,
    // which the puzzle deletes itself.
    if (tex_.isValid())
        ImageManager::releaseTexture(tex_.getHandle());
}

// Builds a new list on each call from the children of the tile type, skipping null entries. The
// pointers are borrowed: the children stay with the composite. The cast has to be dynamic because
// a tile derives virtually from its base.
std::vector<PuzzleMozaicTile*> PuzzleMozaic::tiles() const
{
    std::vector<PuzzleMozaicTile*> found;
    for (Serializable* child : objects_)
        if (child != nullptr && child->getType() == PuzzleMozaicTile::OT_PUZZLEMOZAICTILE)
            if (auto* tile = dynamic_cast<PuzzleMozaicTile*>(child))
                found.push_back(tile);
    return found;
}

void PuzzleMozaic::postDone() const
{
    ObjectManager::postEvent(Event(getName(), ObjectEvent::Done, 0, "", "", ""));
}

void PuzzleMozaic::enableTiles(bool enabled)
{
    // Not through the composite's switch, which reaches every child: a picture of the
    // puzzle's that is no tile keeps what content made of it.
    const auto toggle = [enabled](Serializable& object) {
        if (enabled)
            object.setFlags(FLAG_ENABLED);
        else
            object.clearFlags(FLAG_ENABLED);
    };
    // The puzzle's own flag changes along with the tiles', so isHintable, which asks isEnabled,
    // gives no hint on a finished picture.
    toggle(*this);
    for (PuzzleMozaicTile* tile : tiles())
        toggle(*tile);
}

void PuzzleMozaic::shuffle()
{
    const std::vector<PuzzleMozaicTile*> all = tiles();
    for (PuzzleMozaicTile* tile : all) {
        // The remainder is 0 to 2, so adding one gives one, two or three quarter turns and never
        // upright.
        tile->setAngle(static_cast<double>(std::rand() % 3 + 1) * QUARTER_TURN);
        tile->tileStatus_ = PuzzleMozaicTile::TILE_RESTING;
        tile->setAnimProgress(0.0f);
    }
    // A picture solved before is played afresh.
    enableTiles(true);
    std::vector<PuzzleMozaicTile*> left = all;
    // With 40 tiles 0.05 gives 2 upright ones; with 10 it gives 0.5, cut to 0 and raised to 1.
    std::size_t upright = std::max<std::size_t>(1, static_cast<std::size_t>(0.05 * static_cast<double>(all.size())));
    // An empty puzzle brings the count down to 0, so the loop below never divides by an empty
    // list's size.
    upright = std::min(upright, all.size());
    for (std::size_t i = 0; i < upright; ++i) {
        const std::size_t pick = static_cast<std::size_t>(std::rand()) % left.size();
        left[pick]->setAngle(0.0);
        // A picked tile leaves the list, so no tile is picked twice and the full number ends up
        // upright.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    active_ = true;
}

bool PuzzleMozaic::isSolved()
{
    if (!active_)
        return false;
    // A tile passing through 0.0 in the middle of a turn does not count; it has to have come to
    // rest there.
    for (const PuzzleMozaicTile* tile : tiles())
        if (tile->tileStatus_ != PuzzleMozaicTile::TILE_RESTING || tile->getPosition().rho_ != 0.0)
            return false;
    // The test changes state: a true answer is given once per shuffle, so a caller must act on it
    // at once.
    active_ = false;
    return true;
}

bool PuzzleMozaic::setParam(const std::string& name, const std::string& value)
{
    // A frame opacity given while that frame is missing matches no branch here and only goes on to
    // the composite.
    if (name == "staticOpac" && frameStatic_ != nullptr)
        frameStatic_->setOwnOpacity(frameOpacity(value));
    else if (name == "rotateOpac" && frameRotating_ != nullptr)
        frameRotating_->setOwnOpacity(frameOpacity(value));
    else if (name == "emptyOpac" && frameEmpty_ != nullptr)
        frameEmpty_->setOwnOpacity(frameOpacity(value));
    else if (name == "animTime")
        for (PuzzleMozaicTile* tile : tiles())
            tile->setParam(name, value);
    return CompositeObject::setParam(name, value);
}

std::string PuzzleMozaic::getXmlAttributes() const
{
    std::ostringstream out;
    out << CompositeObject::getXmlAttributes();
    if (frameStatic_ != nullptr)
        out << " staticOpac=\"" << static_cast<double>(frameStatic_->getOpacity()) << "\"";
    if (frameRotating_ != nullptr)
        out << " rotateOpac=\"" << static_cast<double>(frameRotating_->getOpacity()) << "\"";
    if (frameEmpty_ != nullptr)
        out << " emptyOpac=\"" << static_cast<double>(frameEmpty_->getOpacity()) << "\"";
    return out.str();
}

bool PuzzleMozaic::start()
{
    shuffle();
    return true;
}

bool PuzzleMozaic::reset()
{
    shuffle();
    return true;
}

bool PuzzleMozaic::stop()
{
    return solve();
}

bool PuzzleMozaic::solve()
{
    for (PuzzleMozaicTile* tile : tiles()) {
        tile->setAngle(0.0);
        tile->tileStatus_ = PuzzleMozaicTile::TILE_RESTING;
        tile->setAnimProgress(0.0f);
    }
    // Cleared before the next updateState, which would otherwise find all tiles upright and post
    // Done again after the one sent by skip below.
    active_ = false;
    // Put right by the game, the picture is as finished as one the player put right.
    enableTiles(false);
    return skip();
}

bool PuzzleMozaic::skip()
{
    postDone();
    return true;
}

bool PuzzleMozaic::updateState()
{
    // The clicks are switched off only after the win is reported, and shuffle switches them on
    // again.
    if (isSolved()) {
        playSound(ObjectEvent::Done);
        postDone();
        enableTiles(false);
    }
    return Blitable::updateState();
}

bool PuzzleMozaic::draw(const SDL_Rect* clip)
{
    // Every child counts here, so a 4 by 3 grid needs exactly 12. Widening before the
    // multiplication keeps the product from being cut to 32 bits where size_t is wider.
    if (!isVisible() || static_cast<std::size_t>(width_) * height_ != objects_.size())
        return false;
    const std::vector<PuzzleMozaicTile*> all = tiles();
    for (PuzzleMozaicTile* tile : all) {
        if (tile->tileStatus_ == PuzzleMozaicTile::TILE_RESTING)
            continue;
        tile->draw(clip);
        const Vector5d at = tile->getPosition();
        if (frameRotating_ != nullptr) {
            const double c = std::cos(at.rho_);
            const double s = std::sin(at.rho_);
            const Vector2d& o = frameRotatingOffset_;
            // The offset is turned by the tile's angle so that the frame keeps its place on the
            // tile. At a quarter turn c is 0 and s is 1, and an offset of (10, 0) becomes (0, 10).
            frameRotating_->setPosition(at.x_ + o.x_ * c - o.y_ * s, at.y_ + o.y_ * c + o.x_ * s, at.rho_);
            frameRotating_->draw(clip);
        }
        if (frameEmpty_ != nullptr) {
            // This frame stays upright, so its offset is added unturned and its angle is 0.
            frameEmpty_->setPosition(at.x_ + frameEmptyOffset_.x_, at.y_ + frameEmptyOffset_.y_, 0.0);
            frameEmpty_->draw(clip);
        }
    }
    for (PuzzleMozaicTile* tile : all) {
        if (tile->tileStatus_ != PuzzleMozaicTile::TILE_RESTING)
            continue;
        tile->draw(clip);
        if (frameStatic_ != nullptr) {
            const Vector5d at = tile->getPosition();
            frameStatic_->setPosition(at.x_ + frameStaticOffset_.x_, at.y_ + frameStaticOffset_.y_, 0.0);
            frameStatic_->draw(clip);
        }
    }
    return true;
}

bool PuzzleMozaic::isHintable(int level) const
{
    return level == PUZZLE_HINT_LEVEL && isHintShown() && isVisible() && isSensitive() && isEnabled();
}

void PuzzleMozaic::sleep()
{
    // The frames are held by their own pointers beside the children, so they are put to sleep here
    // by hand; wakeUp mirrors this.
    for (Blitable* frame : {frameEmpty_, frameStatic_, frameRotating_})
        if (frame != nullptr)
            frame->sleep();
    CompositeObject::sleep();
}

void PuzzleMozaic::wakeUp()
{
    for (Blitable* frame : {frameEmpty_, frameStatic_, frameRotating_})
        if (frame != nullptr)
            frame->wakeUp();
    CompositeObject::wakeUp();
}

template <class Archive>
void PuzzleMozaicTile::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("DynamicObject",
                                       boost::serialization::base_object<DynamicObject>(*this));
    ar& boost::serialization::make_nvp("tileStatus_", tileStatus_);
}

// The order of these lines is the stored order for both writing and reading; moving one breaks the
// reading of existing data.
template <class Archive>
void PuzzleMozaic::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("width_", width_);
    ar& make_nvp("height_", height_);
    serializeOwners(ar, "frameEmpty_", frameEmpty_);
    serializeOwners(ar, "frameStatic_", frameStatic_);
    serializeOwners(ar, "frameRotating_", frameRotating_);
    ar& make_nvp("frameStaticOffset_", frameStaticOffset_);
    ar& make_nvp("frameEmptyOffset_", frameEmptyOffset_);
    ar& make_nvp("frameRotatingOffset_", frameRotatingOffset_);
    ar& make_nvp("tex_", tex_);
    ar& make_nvp("active_", active_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleMozaicTile)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleMozaic)
