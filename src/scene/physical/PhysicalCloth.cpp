/*
 * Simulates a cloth as a grid of small Box2D circles tied together by distance joints, and draws
 * textured tiles whose corners follow those circles. A grid comes into being either from the
 * cloth's rectangle and its marker children, or from stored positions that are checked first; both
 * ways end by linking the points and then binding the tiles. The position, fixed, wind and body
 * grids share one shape and one [column][row] index. Each update applies the wind, steps the world
 * and then updates the children, while drawing reads the body positions afresh.
 */
#include "scene/physical/PhysicalCloth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include <box2d/box2d.h>

#include "scene/base/Logger.h"
#include "scene/base/MathHelpers.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/physical/PhysicsRange.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/Vertex.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/physical/PhysicalCloth";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;
// A longer frame is cut to this length, so the cloth falls behind real time for a moment instead
// of giving the solver a large step.
constexpr int MAX_STEP_MS = 20;
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
// Grid points are circles of this radius (pixels) that never collide with each other.
constexpr double POINT_RADIUS = 3.0;
// Box2D skips contacts between fixtures that share a negative group index. Without it, points laid
// closer than two radii (6 pixels) would push apart against their links.
constexpr std::int16_t NO_COLLISION_GROUP = -1;
// Wind forces act this many times their own size away from the world origin.
constexpr float WIND_LEVER = 1000.0f;

// The grid cells (column, row) whose tile name the text is: the column's decimal text
// followed directly by the row's. From ten columns on, a name can fit several cells. Each
// number has at most nine digits, so a longer name fits none and is not looked into.
std::vector<std::pair<int, int>> cellsNamed(std::string_view name, int columns, int rows)
{
    std::vector<std::pair<int, int>> cells;
    if (name.size() > 18)
        return cells;
    // Reads a plain decimal number. Leading zeros are refused so that each number has one spelling
    // ("0" passes, "05" does not), and nine digits at most keep the value within an int.
    auto number = [](std::string_view text, int& value) {
        if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0'))
            return false;
        value = 0;
        for (char c : text) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    // Tries each split into two non-empty parts, so a one-character name fits no cell. "112" in a
    // grid of 12 columns and 13 rows gives (1, 12) and (11, 2); "100" gives only (10, 0), because
    // "00" is refused as a row.
    for (std::size_t cut = 1; cut < name.size(); ++cut) {
        int column = 0;
        int row = 0;
        if (number(name.substr(0, cut), column) && number(name.substr(cut), row) && column < columns
            && row < rows)
            cells.emplace_back(column, row);
    }
    return cells;
}

} // namespace

PhysicalClothTile::PhysicalClothTile() = default;

PhysicalClothTile::~PhysicalClothTile() = default;

void PhysicalClothTile::setBodies(b2Body* topLeft, b2Body* topRight, b2Body* bottomRight, b2Body* bottomLeft)
{
    topLeft_ = topLeft;
    topRight_ = topRight;
    bottomRight_ = bottomRight;
    bottomLeft_ = bottomLeft;
}

bool PhysicalClothTile::hasBodies() const
{
    return topLeft_ != nullptr && topRight_ != nullptr && bottomRight_ != nullptr && bottomLeft_ != nullptr;
}

void PhysicalClothTile::drawImage(const Vector5d& /*placement*/)
{
    const float opacity = getOpacity();
    if (!hasBodies() || opacity <= 0.0f)
        return;
    const Texture& texture = getTexture();
    const float brightness = getBrightness();
    const RGBQUAD colour = getColor();
    const float r = brightness * colour.r_;
    const float g = brightness * colour.g_;
    const float b = brightness * colour.b_;
    // Turns a body's position in metres into a vertex in pixels by the tile's own physScale_,
    // which is stored apart from the cloth's.
    auto corner = [&](const b2Body* body, float u, float v) {
        const b2Vec2 p = body->GetPosition();
        return Vertex(static_cast<float>(p.x * physScale_), static_cast<float>(p.y * physScale_), u, v, r, g, b,
                      opacity);
    };
    RendererBase& renderer = getRenderer();
    renderer.enableDefaultBlending();
    renderer.setTextureMode(1);
    // The corners go round the quad from the bottom left by way of the top left. Each body must
    // keep its own texture corner, or the image would twist.
    renderer.drawQuad(corner(bottomLeft_, texture.txo_, texture.tyc_), corner(topLeft_, texture.txo_, texture.tyo_),
                      corner(topRight_, texture.txc_, texture.tyo_), corner(bottomRight_, texture.txc_, texture.tyc_),
                      texture);
}

PhysicalCloth::PhysicalCloth() = default;

PhysicalCloth::~PhysicalCloth()
{
    // The world takes its bodies and joints with it.
    delete world_;
}

namespace {

template <class T>
bool sameShape(const PhysicalCloth::Grid<T>& grid, std::size_t columns, std::size_t rows)
{
    if (grid.size() != columns)
        return false;
    for (const auto& column : grid)
        if (column.size() != rows)
            return false;
    return true;
}

} // namespace

void PhysicalCloth::checkGrid() const
{
    const std::size_t columns = storageClothPositions_.size();
    // front() may be read only when there is a column; an empty grid counts as 0 by 0.
    const std::size_t rows = columns == 0 ? 0 : storageClothPositions_.front().size();
    const bool consistent = sameShape(storageClothPositions_, columns, rows)
                            && sameShape(storageClothFixed_, columns, rows)
                            && sameShape(storageClothWinded_, columns, rows);
    if (!consistent)
        throw ValueRangeError(named("storageClothPositions_")
                              + ", storageClothFixed_ and storageClothWinded_ differ in shape");
    // Each count is bounded by itself first, so two negative counts cannot pass as a positive
    // product below.
    for (const auto& [count, member] : {std::pair{cols_, "cols_"}, std::pair{rows_, "rows_"}})
        if (count < 0 || count > MOST_POINTS)
            throw ValueRangeError(named(member) + " is " + std::to_string(count) + ", outside 0 to "
                                  + std::to_string(MOST_POINTS) + " grid points");
    // 32 by 32 gives 1024 points and passes; 33 by 32 gives 1056 and is refused.
    const std::int64_t points = static_cast<std::int64_t>(cols_) * rows_;
    if (points > MOST_POINTS)
        throw ValueRangeError(named("cols_") + " by rows_ is " + std::to_string(points) + " grid points, more than the "
                              + std::to_string(MOST_POINTS) + " a cloth takes");
    // An empty stored grid passes with whatever counts are in range: such a cloth has its size set
    // but is not laid yet.
    if (columns != 0 && (static_cast<std::size_t>(cols_) != columns || static_cast<std::size_t>(rows_) != rows))
        throw ValueRangeError(named("storageClothPositions_") + " is not cols_ by rows_");
}

void PhysicalCloth::checkPhysics() const
{
    namespace range = physics_range;
    range::SCALE.check(scale(), named("physScale_"));
    // The radius is checked in metres, as the circle shape gets it: 3 pixels at 100 pixels per
    // metre are 0.03.
    range::SIZE.check(POINT_RADIUS / scale(), named("physScale_") + "'s point radius");
    for (const auto& column : storageClothPositions_)
        for (const b2Vec2& point : column)
            range::POSITION.check(point, named("storageClothPositions_"));
    range::ACCELERATION.check(gravity_, named("gravity_"));
    range::DENSITY.check(density_, named("density_"));
    range::FORCE.check(windForceMin_, named("windForceMin_"));
    range::FORCE.check(windForceMax_, named("windForceMax_"));
    range::FORCE.check(windVector_, named("windVector_"));
    // The strongest gust, as blow gives it to a point.
    const double strength = std::max(std::fabs(windForceMin_), std::fabs(windForceMax_)) / scale();
    // The product is checked as well as its factors, since two values in range can multiply to one
    // outside it. Forces of -50 to 20 at scale 100 with a wind vector of (2, -4) give 0.5 * 4 = 2.
    range::FORCE.check(strength * std::max(std::fabs(windVector_.x), std::fabs(windVector_.y)),
                       named("windVector_") + " times windForceMin_ or windForceMax_ / physScale_");
}

double PhysicalCloth::scale() const
{
    // physScale_ starts at 0, so a cloth that was never given a scale uses 100. Zero, negative,
    // NaN and infinite values all end there, which lets callers divide by the result.
    return physScale_ > 0.0 && std::isfinite(physScale_) ? physScale_ : 100.0;
}

std::string PhysicalCloth::named(const char* member) const
{
    return "\"" + getName() + "\": " + member;
}

void PhysicalCloth::setPointCount(std::int32_t& count, const char* property, const std::string& value)
{
    if (!storageClothPositions_.empty()) {
        // The stored grid must stay cols_ by rows_ for the save to be read again.
        VLOG(CODE_WARNING, FILE_CONST, "vantor::PhysicalCloth::setParam")
            << "WARNING: " << named(property) << " " << value << " is not taken: the grid is laid, with " << count
            << " points that way" << logEnd;
        return;
    }
    // Widened: the tiles given may be the largest int, and the count kept may be anything read.
    const std::int64_t asked = static_cast<std::int64_t>(parseInt(value, count - 1)) + 1;
    // The address of the reference tells which side is being set, and so which count is the other
    // one.
    const std::int32_t other = &count == &cols_ ? rows_ : cols_;
    // The limit depends on the side set earlier. With 33 rows a cloth takes 1024 / 33 = 31
    // columns, so "cols" of 40 asks for 41 points and gets 31. While the other side is still 0,
    // the full 1024 are open.
    const std::int64_t most = MOST_POINTS / std::max<std::int32_t>(other, 1);
    const std::int64_t taken = std::clamp<std::int64_t>(asked, 0, most);
    if (taken != asked)
        VLOG(CODE_WARNING, FILE_CONST, "vantor::PhysicalCloth::setParam")
            << "WARNING: " << named(property) << " " << value << " gives " << asked
            << " points that way, outside 0 to the " << most << " a cloth of " << MOST_POINTS << " grid points takes; "
            << taken << " are used" << logEnd;
    count = static_cast<std::int32_t>(taken);
}

b2Body* PhysicalCloth::getBody(int column, int row) const
{
    if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= clothBodies_.size()
        || static_cast<std::size_t>(row) >= clothBodies_[column].size())
        return nullptr;
    return clothBodies_[column][row];
}

bool PhysicalCloth::setParam(const std::string& name, const std::string& value)
{
    // Gravity is read when buildWorld makes the world and density when makePointBody makes a body,
    // so both have to be set before the grid is laid.
    if (name == "gx")
        gravity_.x = static_cast<float>(parseDouble(value, gravity_.x));
    else if (name == "gy")
        gravity_.y = static_cast<float>(parseDouble(value, gravity_.y));
    else if (name == "xdirection")
        xDirection_ = parseInt(value, xDirection_);
    else if (name == "ydirection")
        yDirection_ = parseInt(value, yDirection_);
    else if (name == "cols")
        setPointCount(cols_, "cols", value);
    else if (name == "rows")
        setPointCount(rows_, "rows", value);
    else if (name == "density")
        density_ = parseFloat(value, density_);
    // The composite is handed every property, including those taken above, and its answer is the
    // one returned.
    return CompositeObject::setParam(name, value);
}

void PhysicalCloth::buildWorld()
{
    // Deleting the world frees its bodies and joints, so the pointers to them are dropped first.
    // Bound tiles still hold old corners until bindTiles runs, which must happen before the next
    // draw.
    links_.clear();
    clothBodies_.clear();
    anchorBody_ = nullptr;
    delete world_;
    world_ = new b2World(gravity_);
    world_->SetDebugDraw(&getRenderer());
    // The anchor needs no shape: the fixed points are welded to it.
    b2BodyDef anchor;
    anchor.type = b2_staticBody;
    anchorBody_ = world_->CreateBody(&anchor);
}

b2Body* PhysicalCloth::makePointBody(int column, int row)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = storageClothPositions_[column][row];
    b2Body* body = world_->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = static_cast<float>(POINT_RADIUS / scale());
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = density_;
    fixture.filter.groupIndex = NO_COLLISION_GROUP;
    // Box2D clones the shape and copies the definition, so the local circle and fixture may end
    // with this call.
    body->CreateFixture(&fixture);
    if (storageClothFixed_[column][row]) {
        b2WeldJointDef weld;
        // The weld takes the bodies' present relative pose, so the point stays where it was laid
        // although the anchor body sits at the world origin. This joint is not put in links_,
        // which holds only the links between points.
        weld.Initialize(body, anchorBody_, body->GetWorldCenter());
        world_->CreateJoint(&weld);
    }
    return body;
}

void PhysicalCloth::makeLinks()
{
    const int columns = static_cast<int>(clothBodies_.size());
    for (int c = 0; c < columns; ++c) {
        const int rows = static_cast<int>(clothBodies_[c].size());
        for (int r = 0; r < rows; ++r) {
            b2Body* body = clothBodies_[c][r];
            // Each point links only to its right and upper neighbours, so each adjacent pair is
            // joined once. A grid of 4 columns by 3 rows gets 3 * 3 + 4 * 2 = 17 links. Reading
            // the next column at the same row relies on all columns having equal length.
            b2Body* neighbours[] = {c + 1 < columns ? clothBodies_[c + 1][r] : nullptr,
                                    r > 0 ? clothBodies_[c][r - 1] : nullptr};
            for (b2Body* other : neighbours) {
                if (other == nullptr)
                    continue;
                // A rigid link: no spring, held at the length it has now.
                b2DistanceJointDef link;
                link.Initialize(body, other, body->GetWorldCenter(), other->GetWorldCenter());
                link.minLength = link.length;
                link.maxLength = link.length;
                link.stiffness = 0.0f;
                link.damping = 0.0f;
                links_.push_back(world_->CreateJoint(&link));
            }
        }
    }
}

void PhysicalCloth::bindTiles()
{
    // Cells number one less than points each way: 5 by 4 points make 4 by 3 cells. An empty grid
    // gives -1, which no name can fit.
    const int columns = static_cast<int>(clothBodies_.size()) - 1;
    const int rows = columns >= 0 && !clothBodies_.empty() ? static_cast<int>(clothBodies_[0].size()) - 1 : -1;
    for (Serializable* child : getObjects()) {
        auto* tile = dynamic_cast<PhysicalClothTile*>(child);
        if (tile == nullptr)
            continue;
        // Old corners are cleared first, so a tile whose name fits no cell draws nothing instead
        // of following bodies of an earlier world.
        tile->setBodies(nullptr, nullptr, nullptr, nullptr);
        // From ten columns on a name may fit several cells ("112": column 1, row 12 or
        // column 11, row 2): the cell nearest the tile's own centre is its cell.
        const Vector5d place = tile->getPosition();
        // Starting at infinity lets the first fitting cell win at whatever distance; a later one
        // replaces it only when strictly nearer.
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto& [i, j] : cellsNamed(tile->getName(), columns, rows)) {
            const b2Vec2 centre = 0.25f * (clothBodies_[i][j]->GetPosition() + clothBodies_[i + 1][j]->GetPosition()
                                           + clothBodies_[i + 1][j + 1]->GetPosition()
                                           + clothBodies_[i][j + 1]->GetPosition());
            // The cell's centre is brought from metres to pixels, the unit of the tile's position.
            const double distance = std::hypot(centre.x * scale() - place.x_, centre.y * scale() - place.y_);
            if (distance < nearest) {
                nearest = distance;
                tile->setBodies(clothBodies_[i][j], clothBodies_[i + 1][j], clothBodies_[i + 1][j + 1],
                                clothBodies_[i][j + 1]);
            }
        }
    }
}

void PhysicalCloth::rebuild()
{
    buildWorld();
    // Bodies are made at the stored points, without the spacing rules or markers. Stepping does
    // not change those points, so a loaded cloth starts again from its laid shape.
    clothBodies_.assign(storageClothPositions_.size(), {});
    for (std::size_t c = 0; c < storageClothPositions_.size(); ++c)
        for (std::size_t r = 0; r < storageClothPositions_[c].size(); ++r)
            clothBodies_[c].push_back(makePointBody(static_cast<int>(c), static_cast<int>(r)));
    makeLinks();
    bindTiles();
}

double PhysicalCloth::gridOffset(int c, int n, int direction, double length)
{
    // Gaps halve towards the far end: five points over 160 pixels lie at 0, 80, 120, 140 and 160.
    // The last is set outright, since halving would stop short at 150.
    if (direction == 1)
        return c == n - 1 ? length : (std::ldexp(1.0, c) - 1.0) * length / std::ldexp(1.0, c);
    // The mirror case, with gaps growing from the near end: 0, 20, 40, 80 and 160. The first point
    // is set outright, as the formula would give 10.
    if (direction == -1)
        return c == 0 ? 0.0 : length / std::ldexp(1.0, n - c - 1);
    // Every other direction spaces evenly: 0, 40, 80, 120 and 160. A single point lies at 0, which
    // avoids dividing by zero.
    return n > 1 ? c * length / (n - 1) : 0.0;
}

void PhysicalCloth::buildGrid()
{
    if (cols_ < 1 || rows_ < 1)
        return;
    if (world_ == nullptr)
        buildWorld();
    const Vector5d place = getPosition();
    const double left = place.x_ - place.w_ / 2.0;
    const double top = place.y_ - place.h_ / 2.0;
    // All grids get their full shape before the loops, which fill them row by row although the
    // column is the first index.
    storageClothPositions_.assign(cols_, std::vector<b2Vec2>(rows_, b2Vec2(0.0f, 0.0f)));
    storageClothFixed_.assign(cols_, std::vector<bool>(rows_, false));
    storageClothWinded_.assign(cols_, std::vector<bool>(rows_, false));
    clothBodies_.assign(cols_, std::vector<b2Body*>(rows_, nullptr));
    const std::vector<Serializable*> children = getObjects();
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            const double x = left + gridOffset(c, cols_, xDirection_, place.w_);
            const double y = top + gridOffset(r, rows_, yDirection_, place.h_);
            storageClothPositions_[c][r].Set(static_cast<float>(x / scale()), static_cast<float>(y / scale()));
            // The marker test uses the stored float position turned back into whole pixels, cut
            // towards zero.
            const int px = static_cast<int>(storageClothPositions_[c][r].x * scale());
            const int py = static_cast<int>(storageClothPositions_[c][r].y * scale());
            for (Serializable* child : children) {
                // The loop goes on after a hit, so overlapping markers can make one point both
                // fixed and winded.
                if (child == nullptr || !child->isInside(px, py))
                    continue;
                if (child->getType() == FIXED_MARKER_TYPE)
                    storageClothFixed_[c][r] = true;
                else if (child->getType() == WIND_MARKER_TYPE)
                    storageClothWinded_[c][r] = true;
            }
            // This must follow the marker test, because makePointBody reads the fixed flag to
            // decide on the weld.
            clothBodies_[c][r] = makePointBody(c, r);
        }
    }
    // Markers go only after all points are tested, since children still points to them; bindTiles
    // fetches a new list.
    deleteObjectsOfType(FIXED_MARKER_TYPE);
    deleteObjectsOfType(WIND_MARKER_TYPE);
    makeLinks();
    bindTiles();
}

void PhysicalCloth::blow()
{
    for (std::size_t c = 0; c < clothBodies_.size(); ++c) {
        for (std::size_t r = 0; r < clothBodies_[c].size(); ++r) {
            if (!storageClothWinded_[c][r] || clothBodies_[c][r] == nullptr)
                continue;
            // Strength is drawn anew for each point and each update, so neighbouring points are
            // pushed unevenly.
            const float strength = randomFloat(windForceMin_, windForceMax_) / static_cast<float>(scale());
            const b2Vec2 force = strength * windVector_;
            // The force acts at a point on the line through the world origin along the force
            // itself, so the torque depends on how far the body's centre lies from that line. The
            // last argument wakes a sleeping body.
            clothBodies_[c][r]->ApplyForce(force, WIND_LEVER * force, true);
        }
    }
}

bool PhysicalCloth::update(int dt)
{
    if (windDelay_ > 0 && windDuration_ > 0) {
        // The clock stops at its limit: a count read near it, or days without a gust, never
        // overflows.
        windDelayCounter_ = saturatingAdd(windDelayCounter_, dt);
        // The delay clock also runs during a gust, so it measures from start to start. With a
        // delay of 1000, a duration of 200 and updates of 20 ms, a gust starts on the 50th update
        // and blows for 10. A duration as long as the delay or longer never leaves a calm.
        if (windDelayCounter_ < windDelay_ && windDurationCounter_ <= 0) {
            windDurationCounter_ = 0; // calm
        } else {
            if (windDelayCounter_ >= windDelay_) {
                windDurationCounter_ = windDuration_;
                windDelayCounter_ = 0;
            }
            windDurationCounter_ -= dt;
            // Box2D clears forces after a step by default, so a gust is applied again on each
            // update, and before the step that uses it.
            blow();
        }
    }
    // Only the physics is capped: an update of 50 ms moves the world by 0.02 s, while the wind
    // clock above and the children below get all 50.
    if (world_ != nullptr)
        world_->Step(static_cast<float>(std::min(dt, MAX_STEP_MS)) * 0.001f, VELOCITY_ITERATIONS,
                     POSITION_ITERATIONS);
    return CompositeObject::update(dt);
}

bool PhysicalCloth::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return true;
    if (world_ != nullptr) {
        // The renderer is set again on each draw, so the debug view goes to the current one, not
        // the one known when the world was built.
        world_->SetDebugDraw(&getRenderer());
        world_->DebugDraw();
    }
    return CompositeObject::draw(clip);
}

template <class Archive>
void PhysicalClothTile::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("Blitable", boost::serialization::base_object<Blitable>(*this));
    ar& boost::serialization::make_nvp("physScale_", physScale_);
    if constexpr (Archive::is_loading::value) {
        // The corners are drawn at the bodies' places times the scale.
        physics_range::SCALE.check(physScale_, "\"" + getName() + "\": physScale_");
        // Corners are not stored. The cloth binds them again at the end of its own load, once its
        // children have been read.
        setBodies(nullptr, nullptr, nullptr, nullptr);
    }
}

template <class Archive>
void PhysicalCloth::save(Archive& ar, const unsigned int /*version*/) const
{
    // One field list serves both directions so that their order cannot drift apart. With a saving
    // archive it only reads the members, which is why the const can be cast away.
    const_cast<PhysicalCloth*>(this)->fields(ar);
}

template <class Archive>
void PhysicalCloth::load(Archive& ar, const unsigned int /*version*/)
{
    fields(ar);
    // Both checks come before rebuild, so refused data throws before a body is made from it. The
    // shape check also ensures that rebuild can index the fixed grid by the position grid's
    // columns and rows.
    checkGrid();
    checkPhysics();
    rebuild();
}

} // namespace vantor

// The template bodies stand in this .cpp while the header only declares them, so they must be
// instantiated here for other files to link.
VANTOR_INSTANTIATE_SERIALIZE(vantor::PhysicalClothTile)
VANTOR_INSTANTIATE_SAVE_LOAD(vantor::PhysicalCloth)
