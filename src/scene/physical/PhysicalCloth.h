#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <box2d/b2_math.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/object/CompositeObject.h"
#include "scene/physical/Box2DSerialization.h"
#include "scene/renderer/Texture.h"

class b2Body;
class b2Joint;
class b2World;

namespace vantor {

// One textured quad of a cloth, whose corners follow four neighbouring grid bodies.
class PhysicalClothTile : public virtual Blitable {
public:
    PhysicalClothTile();
    ~PhysicalClothTile() override;

    static constexpr std::int32_t TYPE = 54;

    // The corner bodies, clockwise from the top left; not owned.
    virtual void setBodies(b2Body* topLeft, b2Body* topRight, b2Body* bottomRight, b2Body* bottomLeft);
    bool hasBodies() const;
    // The texture stretched over the four corner bodies; nothing without all four or while
    // fully transparent.
    void drawImage(const Vector5d& placement) override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    b2Body* topLeft_ = nullptr; // run-time only, as the other three
    b2Body* topRight_ = nullptr;
    b2Body* bottomRight_ = nullptr;
    b2Body* bottomLeft_ = nullptr;
    double physScale_ = 100.0; // scene pixels per Box2D metre
};

// A hanging cloth: a grid of small bodies in a Box2D world of its own, joined to their
// neighbours, some welded to a fixed anchor and some pushed by gusts of wind. Its
// children are the tiles drawn over the grid. The grid and the wind are stored; the
// world is built again from them.
class PhysicalCloth : public virtual CompositeObject {
public:
    // Grids are indexed [column][row].
    template <class T>
    using Grid = std::vector<std::vector<T>>;

    static constexpr std::int32_t TYPE = 53;
    // Grid points a cloth takes (cols_ by rows_): each is a body with up to two links, all
    // stepped every frame, and a frame's step must stay short.
    static constexpr std::int32_t MOST_POINTS = 1024;
    // Marker children: grid points inside a FIXED marker are welded in place, those inside
    // a WIND marker feel the gusts.
    static constexpr std::int32_t FIXED_MARKER_TYPE = 55;
    static constexpr std::int32_t WIND_MARKER_TYPE = 56;

    PhysicalCloth();
    PhysicalCloth(const PhysicalCloth&) = delete;
    PhysicalCloth& operator=(const PhysicalCloth&) = delete;
    ~PhysicalCloth() override;

    // "gx", "gy", "xdirection", "ydirection", "density", and "cols" and "rows", which count
    // tiles (the grid has one point more); then the composite's own properties. Points beyond
    // MOST_POINTS in all are not taken, and a laid grid keeps its points (warnings say so).
    bool setParam(const std::string& name, const std::string& value) override;
    // Gusts of wind, the world's step (at most 20 ms) and the children.
    bool update(int dt) override;
    // The world's debug view and the tiles, while visible.
    bool draw(const SDL_Rect* clip) override;

    // Lays a cols_ by rows_ grid over the cloth's rectangle by the spacing rules, fixes and
    // winds the points inside the marker children (which then go), links the points and
    // binds the tiles.
    void buildGrid();
    // The column offset (pixels) of grid point c of n along a side of the given length.
    static double gridOffset(int c, int n, int direction, double length);

    b2World* getClothWorld() const { return world_; }
    b2Body* getBody(int column, int row) const;
    std::size_t linkCount() const { return links_.size(); }

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const;

    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    float density_ = 0.0f; // of every grid body
    Grid<b2Vec2> storageClothPositions_; // metres
    Grid<bool> storageClothFixed_;       // welded to the anchor
    Grid<bool> storageClothWinded_;      // feels the wind
    b2Vec2 gravity_{0.0f, 0.0f};
    std::int32_t windDelay_ = 0; // ms between the starts of two gusts; 0: no wind
    std::int32_t windDelayCounter_ = 0;
    std::int32_t windDuration_ = 0; // ms; 0: no wind
    std::int32_t windDurationCounter_ = 0;
    float windForceMin_ = 0.0f;
    float windForceMax_ = 0.0f;
    b2Vec2 windVector_{0.0f, 0.0f};
    std::int32_t xDirection_ = 0; // spacing rule of the columns and rows: -1, 0 or 1
    std::int32_t yDirection_ = 0; // not stored
    std::int32_t cols_ = 0;       // grid points across and down
    std::int32_t rows_ = 0;
    double physScale_ = 0.0;      // scene pixels per Box2D metre
    Texture tex;

private:
    template <class Archive>
    void fields(Archive& ar)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
        ar& make_nvp("storageClothPositions_", storageClothPositions_);
        ar& make_nvp("storageClothFixed_", storageClothFixed_);
        ar& make_nvp("storageClothWinded_", storageClothWinded_);
        ar& make_nvp("gravity_", gravity_);
        ar& make_nvp("windDelay_", windDelay_);
        ar& make_nvp("windDelayCounter_", windDelayCounter_);
        ar& make_nvp("windDuration_", windDuration_);
        ar& make_nvp("windDurationCounter_", windDurationCounter_);
        ar& make_nvp("windForceMin_", windForceMin_);
        ar& make_nvp("windForceMax_", windForceMax_);
        ar& make_nvp("windVector_", windVector_);
        ar& make_nvp("xDirection_", xDirection_);
        ar& make_nvp("cols_", cols_);
        ar& make_nvp("rows_", rows_);
        ar& make_nvp("physScale_", physScale_);
        ar& make_nvp("density_", density_);
        ar& make_nvp("tex", tex);
    }

    // The three grids must have one shape, and a built grid must be cols_ by rows_:
    // everything that walks the grid indexes all three by the same column and row. Data
    // that breaks this, or counts more than MOST_POINTS points, is refused (ValueRangeError)
    // rather than read out of range or built for seconds.
    void checkGrid() const;
    // Every stored value the world is built from or the wind pushes with must be in range
    // (PhysicsRangeError otherwise).
    void checkPhysics() const;
    // physScale_, or 100 pixels per metre where stored data gives no usable scale.
    double scale() const;
    // The start of a refusal or warning: the cloth by its name, then the member.
    std::string named(const char* member) const;
    // The "cols" or "rows" property: the points along that side, the tiles given plus one.
    void setPointCount(std::int32_t& count, const char* property, const std::string& value);
    // The world and its anchor, replacing the old ones.
    void buildWorld();
    // A grid body at the stored point, welded to the anchor when fixed.
    b2Body* makePointBody(int column, int row);
    // The bodies of the stored grid, their links and the tiles (after loading).
    void rebuild();
    void makeLinks();
    void bindTiles();
    // Gives every point that feels the wind a gust of random strength.
    void blow();

    b2Body* anchorBody_ = nullptr;  // run-time only
    Grid<b2Body*> clothBodies_;     // run-time only
    std::vector<b2Joint*> links_;   // run-time only: the joints between grid bodies
    b2World* world_ = nullptr;      // owned; run-time only
};

} // namespace vantor
