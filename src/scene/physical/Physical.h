#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_math.h>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/IPhysical.h"
#include "scene/physical/Box2DSerialization.h"
#include "scene/physical/PendulumUserData.h"
#include "scene/physical/PhysicDataDef.h"

namespace vantor {

class InfinitePendulumContactListener;
class PhysicalWorld;

// The physics body of a drawable object: a Box2D body in some world (an own one, the world
// of a named PhysicalWorld, or the scene manager's) built from a PhysicDataDef. It owns its
// body and its own world and gives both up when it is destroyed; a body in a named world is
// destroyed in that world while the world still stands.
class Physical : public IPhysical {
public:
    // The kinds of body (physicType_); 5 is not used.
    static constexpr std::int32_t KIND_COLLECT = 1;
    static constexpr std::int32_t KIND_COLLECT_SLOT = 2;
    static constexpr std::int32_t KIND_PENDULUM = 3;
    static constexpr std::int32_t KIND_PUSHER = 4;
    static constexpr std::int32_t KIND_BOX = 6;
    static constexpr std::int32_t KIND_CIRCLE = 7;
    static constexpr float DEFAULT_SCALE = 100.0f; // scene pixels per Box2D metre
    // The static boxes a pusher's world keeps (fixerData_): each is a body that every step
    // and the debug view walk.
    static constexpr std::size_t MOST_FIXERS = 256;

    Physical();
    // A binding of the kind, with no body or world yet.
    explicit Physical(std::int32_t physicType);
    Physical(const Physical&) = delete;
    Physical& operator=(const Physical&) = delete;
    ~Physical() override;

    bool isAwake() const override;
    bool hasBody() const override;
    // Runs the world's debug drawing through the current renderer; false without a world.
    bool drawDebug() override;
    // The object's centre (pixels) and angle: the body's pose moved by ref_. Also keeps the
    // pose, and the velocities of a built definition, so that a save holds the motion.
    Vector3d getPose() const override;
    // Joins the named world once it is in the current scene, else steps the own world.
    bool updatePhysics(int ms) override;
    // An angular impulse, or for a pusher a force; 0 takes the binding's own strength.
    bool push(float force) override;
    // The own (or named) world; the scene manager's world without one.
    b2World* getWorld() override;
    bool createWorld(b2Vec2 gravity) override;
    bool release() override;

    // The owner starts and stops: the body wakes and falls asleep with it. False without
    // a body.
    virtual bool wakeUp();
    virtual bool sleep();

    std::int32_t getPhysicType() const { return physicType_; }

    // Each create operation checks the values it gives Box2D first and throws
    // PhysicsRangeError, changing nothing, when one is out of range.
    // A box or circle (kinds 6 and 7), in the named world of the definition when the
    // current scene holds it, else in an own world.
    bool createBody(PhysicDataDef def);
    // A bob hung from a pivot in an own world; free pendulums keep their speed forever.
    bool createPendulum(PhysicDataDef def);
    // A box pushed by a force, in an own world.
    bool createPusher(PhysicDataDef def);
    // A static box (pixels, radians) in the binding's world; PhysicsRangeError, changing
    // nothing, once fixerData_ holds MOST_FIXERS boxes.
    bool createFixer(const Vector5d& rect);
    // Records a fixer box, built again after loading.
    void addFixerData(const Vector5d& rect) { fixerData_.push_back(rect); }
    void setRef(double x, double y, double rho);
    // Destroys every joint of the binding's world.
    bool destroyJoints();
    // Destroys the body in the given world, else in world_; without either only forgets it.
    void destroyBody(b2World* world);
    // A one-metre square sensor body at the placement (pixels; the angle as it is) in the
    // given world, else in the own one, replacing any earlier body. False without a world;
    // PhysicsRangeError, changing nothing, for values out of range.
    bool createSensorBox(const Vector5d& placement, b2World* world, float density, float friction, bool dynamic);

    // Takes the body (made in a world that outlives it, or in the own world).
    void setBody(b2Body* body) { body_ = body; }
    b2Body* getBody() const { return body_; }
    // Takes an own world, deleted with this object.
    void setOwnWorld(b2World* world);
    b2World* getOwnWorld() const { return updateWorld_ ? world_ : nullptr; }
    // The named world the body lives in, or null.
    PhysicalWorld* getSharedWorld() const { return sharedWorld_; }
    // Called by a named world that goes away: the body is destroyed while the world
    // still stands and the binding keeps no pointer into it.
    void leaveSharedWorld();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::int32_t physicType_ = 0;
    b2BodyDef bodyDef_;         // run-time only: the definition of collect bodies
    Vector3d ref_;              // object centre from the body origin (pixels) and angle offset
    bool updateWorld_ = true;   // steps an own world rather than a PhysicalWorld's
    // The definition the body was built from; getPose keeps its velocities up to date.
    mutable PhysicDataDef physicalDataDef_;
    PendulumUserData pendulumUserData_;
    std::vector<Vector5d> fixerData_; // static boxes of a pusher's world
    float force_ = 0.0f;              // default strength of push
    float physScale_ = DEFAULT_SCALE; // scene pixels per Box2D metre
    mutable b2Vec2 physicalPos_{0.0f, 0.0f}; // last body position (metres)
    mutable float physicalRho_ = 0.0f;       // last body angle (radians)

protected:
    // The placement of a new body: the definition's rectangle, or the kept pose when the
    // definition was built before (after loading).
    b2Vec2 startPosition(const PhysicDataDef& def) const;
    float startAngle(const PhysicDataDef& def) const;
    // Gives a rebuilt body the velocities kept in its definition.
    void restoreVelocities(const PhysicDataDef& def);
    // The gravity of an own pendulum or pusher world.
    static b2Vec2 ownGravity(const PhysicDataDef& def, bool pusher);
    // Rebuilds the body after loading from the kept definition.
    void rebuild();
    // PhysicsRangeError unless every value of the definition that a body is built from
    // (scaled and turned as Box2D gets it) is in range.
    void checkDefinition(const PhysicDataDef& def) const;
    void checkFixer(const Vector5d& rect) const;
    // createFixer's box, its values checked.
    void buildFixer(const Vector5d& rect);
    // After loading: the definition, the kept pose and speeds, the fixers and the strength.
    void checkStoredValues() const;

private:
    friend class boost::serialization::access;

    // createBody, joining the named world only when asked (not while loading, before the
    // scenes stand).
    bool buildBody(PhysicDataDef def, bool joinNamedWorld);

    b2Body* body_ = nullptr;
    b2World* world_ = nullptr; // owned while updateWorld_ is set
    PhysicalWorld* sharedWorld_ = nullptr; // the named world holding world_ otherwise
    std::unique_ptr<InfinitePendulumContactListener> listener_; // installed on the own world
};

} // namespace vantor
