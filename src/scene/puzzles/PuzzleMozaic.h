#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/renderer/Texture.h"

namespace vantor {

// One piece of the mosaic picture, turned in quarter turns by clicks.
class PuzzleMozaicTile : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_PUZZLEMOZAICTILE = 28;

    // Stored as a 32-bit number.
    enum TileStatus : std::int32_t {
        TILE_RESTING = 0,
        TILE_TURNING_DOWN = 1, // a quarter turn towards smaller angles
        TILE_TURNING_UP = 2,   // a quarter turn towards larger angles
    };

    // Named "undefined"; type 28, visible, enabled and answering the mouse, resting, a
    // quarter turn taking 1000 ms.
    PuzzleMozaicTile();
    ~PuzzleMozaicTile() override;

    // --- Serializable ---
    // A left click starts a quarter turn towards larger angles, or reverses a turn the
    // other way from where it stands; ignored while the tile is disabled.
    bool onLDown(int x, int y) override;
    // The mirror image of onLDown.
    bool onRDown(int x, int y) override;
    // The quarter-turn animation; at its end the angle snaps to the nearest quarter.
    bool updateState() override;
    bool draw(const SDL_Rect* clip) override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    TileStatus tileStatus_ = TILE_RESTING;
};

// The rotating-tile picture puzzle: a grid of tiles (its children) to be turned upright,
// with optional frame pictures drawn over resting and turning tiles.
class PuzzleMozaic : public virtual CompositeObject {
public:
    static constexpr std::int32_t OT_PUZZLEMOZAIC = 27;

    // Named "undefined"; no grid, no frames, not running.
    PuzzleMozaic();
    // Deletes the frame pictures and gives the texture back to the image cache.
    ~PuzzleMozaic() override;

    // Every tile a quarter, half or three-quarter turn away from upright, then about one
    // tile in twenty (at least one) put right; the puzzle runs and takes clicks again.
    void shuffle();
    // Every tile rests upright while the puzzle runs. Passing stops the puzzle, so the
    // test passes once.
    bool isSolved();

    // --- Serializable ---
    // "staticOpac", "rotateOpac", "emptyOpac" (a frame's opacity) and "animTime" (every
    // tile's turn time); every name also goes on to the composite.
    bool setParam(const std::string& name, const std::string& value) override;
    std::string getXmlAttributes() const override;
    bool start() override;
    bool reset() override;
    // Stopping puts the picture right.
    bool stop() override;
    // Every tile upright and resting, the puzzle stopped and locked as a picture the player
    // finished is, then the done event.
    bool solve() override;
    // The done event only: the tiles stay as they are.
    bool skip() override;
    // Once solved by the player: the done sound and event, and no more clicks.
    bool updateState() override;
    // Turning tiles with their frames first, resting ones with theirs over them; nothing
    // when the children do not fill the grid.
    bool draw(const SDL_Rect* clip) override;
    bool isHintable(int level) const override;
    void sleep() override;
    void wakeUp() override;

    // The frame offsets are stored static, empty, rotating: not in the order of the frame
    // pictures before them.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::uint32_t width_ = 0;  // tiles across
    std::uint32_t height_ = 0; // tiles down
    Blitable* frameEmpty_ = nullptr;    // owned; over a turning tile, not turned with it
    Blitable* frameStatic_ = nullptr;   // owned; over a resting tile
    Blitable* frameRotating_ = nullptr; // owned; over a turning tile, turned with it
    Vector2d frameStaticOffset_;   // pixels from the tile's position
    Vector2d frameEmptyOffset_;
    Vector2d frameRotatingOffset_;
    Texture tex_; // persisted and released with the puzzle; nothing draws it
    bool active_ = false; // running: the solved test applies

private:
    std::vector<PuzzleMozaicTile*> tiles() const;
    void postDone() const;
    // The puzzle and its tiles take clicks, or none (a finished picture); its other
    // children are left as they are.
    void enableTiles(bool enabled);
};

} // namespace vantor
