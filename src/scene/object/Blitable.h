#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/RGBQUAD.h"
#include "scene/base/ValueRange.h"
#include "scene/base/Vectors.h"
#include "scene/object/EffectContainer.h"
#include "scene/object/IPhysical.h"
#include "scene/object/Movable.h"
#include "scene/object/Placable.h"
#include "scene/renderer/Texture.h"

namespace vantor {

class Physical;

// Reseeds the one random generator that every random blink draws its delays from. The engine
// seeds it from the clock once per process; a replay reseeds it to blink the same.
void seedBlinkRandom(std::uint32_t seed);

// The drawable scene object: a textured picture with colour, opacity, brightness and
// scale, optional animation frames (each a Blitable of its own), layers drawn under and
// over it, particle effects, a lens, a hint point, a grid distortion and an optional
// physics body. It moves with its Movable part and carries its frames and layers along.
//
// Opacity is kept in color_.a_ on the 0 to 255 scale; every operation and property that
// sets or reads it works on the 0 to 1 scale.
class Blitable : public virtual Placable, public Movable, public EffectContainer, public IPhysical {
public:
    // Frame animation kinds (animType_).
    static constexpr int ANIM_NONE = 0;
    static constexpr int ANIM_ONCE = 1;
    static constexpr int ANIM_LOOP = 2;
    static constexpr int ANIM_PINGPONG = 3;
    static constexpr int ANIM_BLINK = 4;
    // Cross-fades between frames (blendType_).
    static constexpr int BLEND_NONE = 0;
    static constexpr int BLEND_SEQ = 1;
    static constexpr int BLEND_PARALLEL = 2;
    // Grid distortions of the drawn picture (drawEffect_).
    static constexpr int DRAW_EFFECT_NONE = 0;
    static constexpr int DRAW_EFFECT_SHAKE = 1;
    static constexpr int DRAW_EFFECT_STRIPS = 2;
    static constexpr int DRAW_EFFECT_CHECKER = 404;
    static constexpr int DRAW_EFFECT_LEAN = 4041;
    // hint_.
    static constexpr int HINT_HIDDEN = 0;
    static constexpr int HINT_SHOWN = 1;
    static constexpr int HINT_FORCED = 2;
    // How far the hint point may lie from the object (hintOffset_, each way): hint effects
    // start there, and where effects start keeps within EffectGenerator::SPAWN_POINT.
    static constexpr ValueRange HINT_OFFSET{"pixels", -1.0e5, 1.0e5};

    // Named "undefined" when it builds the root part itself.
    Blitable();
    explicit Blitable(const std::string& name);
    Blitable(const Blitable&) = delete;
    Blitable& operator=(const Blitable&) = delete;
    ~Blitable() override;

    // --- own virtual operations, after Movable's ---
    // Draws the texture as one quad (or a grid of cells) into the placement.
    virtual void drawImage(const Vector5d& placement);
    // Draws the texture through the lens texture around the pointer.
    virtual void drawLens(const Vector5d& placement);
    virtual bool isSleeping() const;
    // NaN is ignored.
    virtual void setDrawEffectProgress(float progress);
    virtual void setDrawEffect(int effect);
    // Also scales every frame and layer.
    virtual void setScale(float scale);
    virtual float getScale() const;
    virtual bool getFrameHighlight() const;
    virtual bool getOutlineHighlight() const;
    virtual void setFrameHighlight(bool highlight);
    virtual void setOutlineHighlight(bool highlight);
    virtual bool getPlainDraw() const;
    virtual void setPlainDraw(bool plain);
    // Gives the texture back to the image manager and forgets it (path included).
    virtual void releaseTexture();
    virtual bool isDrawByDrag() const;
    virtual void setDrawByDrag(bool drawByDrag);
    virtual std::string getLensName() const;
    virtual bool isLensActivated() const;
    virtual void setLensName(const std::string& name);
    virtual void setLensActivated(bool activated);
    virtual void setPreserveAspect(bool preserve);
    virtual bool isPreserveAspect() const;
    // 0 to 1, else ignored; reaches every frame.
    virtual void setFramesBrightness(float brightness);
    // Reaches every frame.
    virtual void setFramesColor(RGBQUAD color);
    virtual float getAnimProgress() const;
    // NaN is refused with false.
    virtual bool setAnimProgress(float progress);
    virtual bool addAnimProgress(float delta);
    virtual float getAnimTime() const;
    virtual void setAnimTime(float ms);
    virtual Texture& getTexture();
    // Takes a valid texture (keeping the current atlas region when the current texture
    // has one); false for an invalid one. No use count changes.
    virtual bool setTexture(Texture texture);
    // The image "/textures/" + name (or the atlas region of that name), retained, with
    // the object's size set from it; false leaves the object without a texture.
    virtual bool loadTexture(const std::string& name);
    // Called right before the picture is drawn; derived classes hook in here.
    virtual bool beforeDraw();
    // Draws the object, into the clip rectangle when one is given.
    virtual bool drawClipped(const SDL_Rect* clip);
    virtual void setShowHint(bool show);
    virtual bool isHintShown() const;
    virtual bool isHintForced() const;
    // The position, or the position plus the hint offset turned by the motion angle.
    virtual Vector2d getHintPoint() const;
    virtual Vector2d getHintOffset() const;
    virtual void setHintOffsetXY(double x, double y);
    virtual void setHintOffset(const Vector2d& offset);

    // --- not virtual ---
    int getAnimType() const { return animType_; }
    int getBlendType() const { return blendType_; }
    bool showOverlays();
    bool hideOverlays();
    bool showUnderlays();
    bool hideUnderlays();
    // Turns the layer's offset from this object by the angle and adds the angle to the
    // layer's motion angle.
    void rotateAttached(Blitable* layer, double angle);
    int getFrame() const { return frame_; }
    void setFrame(int frame) { frame_ = frame; }
    void setAnimType(int kind) { animType_ = kind; }
    void setBlendType(int kind) { blendType_ = kind; }
    // Ownership passes to this object.
    void addFrame(Blitable* frame) { frames_.push_back(frame); }
    void addOverlay(Blitable* layer, bool drawn) { overlays_.emplace_back(layer, drawn); }
    void addUnderlay(Blitable* layer, bool drawn) { underlays_.emplace_back(layer, drawn); }
    // Deletes the body held before; ownership of the new one passes to this object.
    void setPhysical(Physical* physical);
    // The attributes this class adds to the root's (the effect container's, then speed,
    // blend, animMaxCount, animCount, maxOpac, minOpac, curOpac, lens), for classes that
    // join several bases' attribute texts and must write the root's only once.
    std::string getOwnXmlAttributes() const;
    Physical* getPhysical() const { return physical_; }
    const std::vector<Blitable*>& getFrames() const { return frames_; }
    const std::vector<std::pair<Blitable*, bool>>& getOverlays() const { return overlays_; }
    const std::vector<std::pair<Blitable*, bool>>& getUnderlays() const { return underlays_; }

    // --- Movable ---
    double moveX(double dx) override;
    double moveY(double dy) override;
    bool updateMotion() override;

    // --- EffectContainer (update, setParam, getXmlAttributes, setPlacement and
    // setOwnOpacity are one operation with the root's or Placable's, below) ---
    bool drawPreEffects() override;
    bool drawPostEffects() override;

    // --- IPhysical: forwarded to the body, the answers of no body without one ---
    bool isAwake() const override;
    bool hasBody() const override;
    bool drawDebug() override;
    Vector3d getPose() const override;
    bool updatePhysics(int ms) override;
    bool push(float force) override;
    b2World* getWorld() override;
    bool createWorld(b2Vec2 gravity) override;
    bool release() override;

    // --- Serializable ---
    bool stripNameOptions() override;
    bool updateState() override;
    float getOpacity() const override;
    // The own picture's opacity only (0 to 1, else ignored): neither frames nor effects.
    void setOwnOpacity(float opacity) override;
    // 0 to 1, else ignored; reaches every frame.
    void setOpacity(float opacity) override;
    float getBrightness() const override;
    void setBrightness(float brightness) override;
    RGBQUAD getColor() const override;
    void setColor(RGBQUAD color) override;
    bool setParam(const std::string& name, const std::string& value) override;
    SDL_Rect getRect() const override;
    bool update(int dt) override;
    bool draw(const SDL_Rect* clip) override;
    // The pointer hooks (onLDown and the rest) keep the root's answer, false: a plain
    // drawable answers no pointer event.
    bool start() override;
    bool stop() override;
    std::string getXmlAttributes() const override;
    void sleep() override;
    void wakeUp() override;
    bool updateOffset() override;
    bool fadeIn(int ms) override;
    bool fadeOut(int ms) override;

    // --- Placable ---
    double getX() const override;
    double getY() const override;
    bool setX(double x) override;
    bool setY(double y) override;
    bool setAngle(double radians) override;
    bool setRect(SDL_Rect rect) override;
    void setPosition(double x, double y, double angle) override;
    // Places the effect generators, then the object.
    bool setPlacement(const Vector5d& placement) override;
    void placementHook() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

protected:
    // The frame named by frame_ when there is one, else null.
    Blitable* currentFrame() const;
    // frame_ clamped to -1 .. n - 1 for n frames.
    void clampFrame();
    // The frame index from the animation progress; posts the frame-changed event.
    void stepFrame();
    // The timed fade of the visibility, applied to the opacity.
    void stepFade(int dt);
    // Opacity o on the object, its frames and its layers.
    void applyFadeOpacity(float o);
    // The cross-fade between two frames; true when it drew everything there is to draw.
    bool drawCrossFade(const SDL_Rect* clip);
    // Calls f on every non-null frame, overlay and underlay.
    template <class F>
    void forEachAttached(F&& f) const;
    // Deletes the frames, overlays and underlays and empties their lists.
    void deleteAttached();

public:
    // Persisted, in this order (after the Placable, Movable and EffectContainer parts),
    // except the three marked as run-time only.
    Texture texture_;
    float animTime_ = 0.0f;     // ms, for derived classes
    float animProgress_ = 0.0f; // position in the frame animation, 0 to 1
    bool animDirection_ = true; // progress grows
    float animCount_ = 0.0f;    // finished animation runs
    float animMaxCount_ = 0.0f; // the animation stops when above 0 and reached
    float maxOpacity_ = 1.0f;   // range of the opacity pulse and of cross-fades
    float minOpacity_ = 0.0f;
    float brightness_ = 1.0f; // multiplies r, g, b when drawn
    RGBQUAD color_{255.0f, 255.0f, 255.0f, 255.0f}; // 0 to 255; a_ is the opacity
    float scale_ = 1.0f;
    bool isDrawByDrag_ = true;      // the cursor layer draws it while dragged
    bool frameHighlight_ = false;   // run-time only
    bool outlineHighlight_ = false; // run-time only
    bool plainDraw_ = true;         // run-time only: false draws only the highlight
    bool preserveAspect_ = true;
    bool sleeping_ = false; // the texture is given back (low-performance mode)
    int animType_ = ANIM_NONE;
    int blendType_ = BLEND_NONE;
    int frame_ = -1; // -1: the own texture
    std::vector<Blitable*> frames_;                      // owned
    std::vector<std::pair<Blitable*, bool>> overlays_;   // owned; bool: drawn
    std::vector<std::pair<Blitable*, bool>> underlays_;  // owned; bool: drawn
    bool lensActivated_ = false;
    std::string lensName_;
    int hint_ = HINT_SHOWN;
    Vector2d hintOffset_;
    int drawEffect_ = DRAW_EFFECT_NONE;
    float drawEffectProgress_ = 0.0f;
    bool stopLastFrame_ = false;
    Physical* physical_ = nullptr; // owned
};

template <class F>
void Blitable::forEachAttached(F&& f) const
{
    for (Blitable* frame : frames_)
        if (frame != nullptr)
            f(*frame);
    for (const auto& [layer, drawn] : overlays_)
        if (layer != nullptr)
            f(*layer);
    for (const auto& [layer, drawn] : underlays_)
        if (layer != nullptr)
            f(*layer);
}

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Blitable, 0)
