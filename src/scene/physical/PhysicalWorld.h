#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <box2d/b2_math.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Serializable.h"
#include "scene/physical/Box2DSerialization.h"

class b2World;

namespace vantor {

class Physical;

// A named scene object that owns a Box2D world shared by the boxes and circles whose
// definitions name it, with static boxes of its own. The world is not stored: reading
// the object builds it again from the gravity and the boxes.
class PhysicalWorld : public virtual Serializable {
public:
    static constexpr std::int32_t TYPE = 52;
    // The static boxes a world keeps (fixBoxListDef_): each is a body that every step and the
    // debug view walk, and a new one is compared with every one before it.
    static constexpr std::size_t MOST_FIX_BOXES = 256;

    // For loading: the world is built from the stored gravity and boxes.
    PhysicalWorld();
    // A shown and enabled world object of that name, with a world without gravity.
    explicit PhysicalWorld(const std::string& name);
    PhysicalWorld(const PhysicalWorld&) = delete;
    PhysicalWorld& operator=(const PhysicalWorld&) = delete;
    ~PhysicalWorld() override;

    // --- own virtual operations, in table order ---
    virtual bool hasWorld() const;
    virtual b2World* getWorld();
    // Each stores the gravity and gives it to the running world.
    virtual void setGravityXY(double x, double y);
    virtual void setGravityVec(b2Vec2 gravity);
    virtual void setGravity(const Vector2d& gravity);
    virtual Vector2d getGravity() const;

    // Gives the running world the gravity gravity_.
    void applyGravity();
    // A fresh world with gravity_ (the renderer as its debug draw, sleeping allowed,
    // continuous physics), replacing the old one; true.
    bool createWorld();
    // A static box (pixels and radians) in the world, recorded in fixBoxListDef_ unless
    // an equal box is already there. PhysicsRangeError, changing nothing, when the box or
    // the scale is out of range, or when a new box finds MOST_FIX_BOXES recorded.
    void addFixBox(const Vector5d& box);

    // --- Serializable ---
    // Steps the world by the frame (at most 20 ms) while enabled; false otherwise.
    bool update(int dt) override;
    // The world's debug view while visible.
    bool draw(const SDL_Rect* clip) override;
    // "gx" and "gy" set the gravity kept for the next world; the running world keeps its
    // own until then or until setGravity.
    bool setParam(const std::string& name, const std::string& value) override;

    // The bindings whose bodies live in the world: they lose their bodies before the world
    // goes, so none is left pointing into a deleted world.
    void addUser(Physical* user);
    void removeUser(Physical* user);
    std::size_t userCount() const { return users_.size(); }

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const;

    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    float physScale_ = 100.0f; // scene pixels per Box2D metre
    b2Vec2 gravity_{0.0f, 0.0f};
    std::vector<Vector5d> fixBoxListDef_; // static boxes: centre, size (pixels), angle

private:
    // The world of the stored gravity with the stored boxes.
    void rebuildWorld();
    // Detaches every binding from the world and deletes it.
    void deleteWorld();
    void checkFixBox(const Vector5d& box) const;
    // The start of a refusal: the world by its name.
    std::string named(const char* member) const;

    b2World* world_ = nullptr; // owned
    std::vector<Physical*> users_; // not owned
};

} // namespace vantor
