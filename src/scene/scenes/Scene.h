#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/gameplay/WalkObject.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Vectors.h"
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
    virtual void setFrameBorder(const std::string& border);
    virtual std::string getFrameBorder() const;
    // Deletes every effect object living in the scene and empties the list.
    virtual void clearEffectObjects();
    virtual std::vector<WalkObject*> getWalkObjects() const;
    // The frame border again: the inventory panel asks for it under this name.
    virtual std::string getBorderName() const;

    const std::vector<EffectObject*>& getEffectObjects() const { return effectObjects_; }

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
    // What a scene read from a snapshot does not carry: the saved view, no effects, no
    // snapshot texture, not covered; then it sleeps until it is shown.
    void resetAfterLoad();
};

template <class Archive>
void Scene::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("dragging_", dragging_);
    ar& make_nvp("frameBorder_", frameBorder_);
    ar& make_nvp("walkObjects_", walkObjects_);
    ar& make_nvp("drawUI_", drawUI_);
    ar& make_nvp("drawHits_", drawHits_);
    // origin_ precedes zoomDone_ in snapshots.
    ar& make_nvp("origin_", origin_);
    ar& make_nvp("zoomDone_", zoomDone_);
    ar& make_nvp("autoHintTimer_", autoHintTimer_);
    ar& make_nvp("emergingType_", emergingType_);
    ar& make_nvp("emergingPoint_", emergingPoint_);
    if constexpr (Archive::is_loading::value)
        resetAfterLoad();
}

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Scene, 0)
