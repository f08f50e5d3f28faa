#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/EffectObject.h"
#include "scene/renderer/Texture.h"

namespace vantor {

// One screen of the game: a painted room (type 22), a close-up opened over a room (a
// zoom, type 23) or a menu (type 24). A composite whose children are the screen's objects,
// plus the exits that lead to other screens (walk objects), the temporary effects living
// in it, its own view rectangle and the frame border the inventory panel shows while it is
// open. The journal is a scene too.
class Scene : public virtual CompositeObject {
public:
    static constexpr std::int32_t OT_SCENE = 22;
    static constexpr std::int32_t OT_ZOOM = 23;
    static constexpr std::int32_t OT_MENU = 24;
    // emergingType_: a plain or zoom opening, or the fly-in from emergingPoint_.
    static constexpr std::int32_t EMERGING_PLAIN = 0;
    static constexpr std::int32_t EMERGING_FLY = 1;

    // Named "undefined" when it builds the root part itself, as scenes read from a
    // snapshot start; no object type (the snapshot brings it); the saved view rectangle.
    Scene();
    // A room (type 22) of that name, revoked until it is shown; its area is its rectangle.
    explicit Scene(const std::string& name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Gives back the snapshot texture of a covered scene, then deletes the walk objects
    // and the effect objects; the children go with the composite part.
    ~Scene() override;

    // --- own virtual operations, in table order ---
    virtual std::int32_t getEmergingType() const;
    virtual void setEmergingPointXY(double x, double y);
    virtual Vector2d setEmergingPoint(const Vector2d& point);
    virtual Vector2d getEmergingPoint() const;
    // Centre x, centre y, width, height.
    virtual Vector4d getViewRect() const;
    virtual void setViewRect(const Vector4d& rect);
    // From a top-left rectangle: centre (x + w/2, y + h/2), halves in floating point.
    virtual void setViewRectFromSDL(const SDL_Rect& rect);
    virtual bool getDrawHits() const;
    virtual bool isOrigin() const;
    virtual bool getDrawUI() const;
    virtual bool isCovered() const;
    virtual void setCovered(bool covered);
    // Called right after the scene was drawn in full for a snapshot picture.
    virtual void onSnapshot();
    virtual void setFrameBorder(const std::string& border);
    virtual std::string getFrameBorder() const;
    // The first walk object leading to the target ("*": the first walk object at all)
    // answers the mouse and is enabled again; false when none matches.
    virtual bool enableWalk(const std::string& target);
    // The same match; the pointer leaves it first when it is over it, then it stops
    // answering the mouse and is disabled.
    virtual bool disableWalk(const std::string& target);
    // Takes ownership; null and a pointer already listed are refused.
    virtual void addEffectObject(EffectObject* effect);
    // The first listed effect of the same name at exactly the same place (the angle is
    // not compared); null when none.
    virtual EffectObject* findSameEffectObject(const EffectObject* effect) const;
    virtual EffectObject* findEffectObject(const std::string& name) const;
    // Deletes every effect object living in the scene and empties the list.
    virtual void clearEffectObjects();
    virtual std::vector<WalkObject*> getWalkObjects() const;
    // Every visible, sensitive and enabled exit shows its hint; true when any did.
    virtual bool hintWalkObjects();
    // The frame border again: the inventory panel asks for it under this name.
    virtual std::string getBorderName() const;
    // Whether this scene, or a scene behind its exits not yet in `visited`, has something
    // to hint. Adds its own name to `visited`.
    virtual bool hasHintTargets(std::set<std::string>& visited);

    const std::vector<EffectObject*>& getEffectObjects() const { return effectObjects_; }

    // The object a hint or an inventory move is about: for type 5 or 58 the Collect behind
    // a zoom exit that holds a child of that name (placed at the exit); for type 20 or 58
    // the visible, enabled put target holding such a child; else null.
    Serializable* findObject(const std::string& name, std::int32_t type);
    using CompositeObject::findObject;

    // --- Serializable ---
    // The zoom's completion: once nothing in it is left to do, it posts its "invoke" event
    // (type 14) once; then the drawable's state step.
    bool updateState() override;
    // "border", "drawUI", "drawHits", "origin", "emergingType"; every pair then goes to
    // the composite. True.
    bool setParam(const std::string& name, const std::string& value) override;
    bool isInside(int x, int y) const override;
    Serializable* getObjectAt(int x, int y) override;
    // The idle sparkle, the exits, the scene's effects, then the composite.
    bool update(int dt) override;
    bool draw(const SDL_Rect* clip) override;
    bool onMouseMove(int x, int y) override;
    // Closes the zoom (the scene manager's closeZoom).
    bool onWheelDown(int x, int y) override;
    // Clicks the nearest zoom exit that leads to a scene, zoom or hidden-object list.
    bool onWheelUp(int x, int y) override;
    bool onLDown(int x, int y) override;
    // Opens the screen: to the top of the stack, its first-visit and shown events, its
    // frame border, awake, visible; a zoom or fly-in starts its view animation.
    bool invoke() override;
    // Closes the screen: its closed event, no effects, its frame border hidden unless
    // another open screen shares it, its snapshot texture released; rooms and menus sleep.
    bool revoke() override;
    std::string getXmlAttributes() const override;
    // Give back and take again the textures of the scene, its exits, its effects and what
    // its zoom exits lead to.
    void sleep() override;
    void wakeUp() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    bool dragging_ = false; // stored only
    std::string frameBorder_;
    std::vector<WalkObject*> walkObjects_; // owned; may hold null entries
    std::vector<EffectObject*> effectObjects_; // owned; not persisted
    Texture sceneTexture_;                     // not persisted: the picture of a covered scene
    bool covered_ = false;                     // not persisted
    Vector4d viewRect_;                        // not persisted: centre x, centre y, width, height
    std::int32_t emergingType_ = EMERGING_PLAIN;
    Vector2d emergingPoint_;
    bool drawUI_ = true;
    bool drawHits_ = false;
    bool zoomDone_ = false; // the zoom's completion event was posted
    bool origin_ = false;   // a level snapshot starts in this scene
    std::int32_t autoHintTimer_ = 0; // ms until the next idle blick

private:
    // Picks one of the scene's idle items at random and lets it sparkle; candidates whose
    // sparkle does not start are dropped until one starts or none is left.
    void startIdleBlick();
    // Something in the zoom is still to be done: an item to take, a container to empty, a
    // put target or close-up to complete, an exit still open.
    bool isZoomBlocked() const;

    // What a scene read from a snapshot does not carry: the saved view, no effects, no
    // snapshot texture, not covered; then its own parts sleep until it is shown.
    void resetAfterLoad();
    // The textures of the scene, its exits and its effects, not those of what its zoom
    // exits lead to.
    void sleepOwnParts();
};

// A view animation step of a scene (zoom or fly): nine float arguments, the time in ms,
// then the start and the end view (centre x, centre y, width, height), and the scene's name.
Step makeViewStep(std::int32_t kind, float time, const Vector4d& from, const Vector4d& to, const std::string& scene);

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Scene, 0)
