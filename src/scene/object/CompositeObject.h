#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"

namespace vantor {

// A drawable, clickable object that owns an ordered list of child objects and passes
// drawing, updating, mouse input, hit tests, opacity, colour, enabling, sleeping, moving
// and the numbered commands on to them. Scenes, dialogs, containers, the inventory panel
// and the puzzles are composites.
//
// Index 0 is the front: it is tried first by every pointer operation and drawn last, on
// top. Entries may be null; every operation skips them.
class CompositeObject : public virtual Blitable, public virtual Clickable {
public:
    // The object type that countObjects takes for "any child".
    static constexpr std::int32_t OT_ANY = 58;

    // Named "undefined", as objects read from a snapshot start; keeps the flags it is given.
    CompositeObject();
    // Starts revoked: hidden, disabled and not answering the mouse until invoked or shown.
    explicit CompositeObject(const std::string& name);
    // Deletes every child.
    ~CompositeObject() override;

    // --- own virtual operations, in table order ---
    // Unlinks the last entry equal to the object without deleting it; false when absent.
    virtual bool removeObject(Serializable* object);
    // Deletes and unlinks every child of exactly that type (no wildcard); true when any.
    virtual bool deleteObjectsOfType(std::int32_t type);
    virtual std::vector<Serializable*> getObjects() const;
    // Moves the children by the distance from the current centre, then the composite.
    virtual bool moveTo(double x, double y);
    // The non-null children of that type; OT_ANY counts every one.
    virtual int countObjects(std::int32_t type) const;
    // Runs the command on the children whose type is in the list (with exclude: not in
    // it); only when all of them succeed does the composite run it too.
    virtual bool applyCommandByTypes(const std::vector<std::int32_t>& types, int command, bool exclude);
    // The same, choosing the children by name.
    virtual bool applyCommandByNames(const std::vector<std::string>& names, int command, bool exclude);

    // --- not virtual ---
    // Takes ownership of the child (at index 0 or at the back) and names this composite
    // its owner; refuses null and a child already held.
    bool addObject(Serializable* child, bool atFront);
    // The first child of that name, or null.
    Serializable* findObject(const std::string& name) const;

    // --- Serializable ---
    bool update(int dt) override;
    bool draw(const SDL_Rect* clip) override;
    // Any child (visible or not) accepts the point; the composite's own area is not tested.
    bool isInside(int x, int y) const override;
    Serializable* getObjectAt(int x, int y) override;
    bool onLDown(int x, int y) override;
    bool onRDown(int x, int y) override;
    bool onLUp(int x, int y) override;
    bool onRUp(int x, int y) override;
    bool onMouseMove(int x, int y) override;
    // The composite's own entered state never changes: the children have theirs.
    bool onMouseOver() override { return true; }
    bool onMouseOut() override { return true; }
    bool onDrag(int /*x*/, int /*y*/) override { return true; }
    bool onDragStart(int /*x*/, int /*y*/) override { return true; }
    bool inputHookA(int /*x*/, int /*y*/) override { return true; }
    bool inputHookB(int /*x*/, int /*y*/) override { return true; }
    bool inputHookC(int /*value*/) override { return true; }
    bool inputHookD(int /*value*/) override { return true; }
    // The children first (NaN does not reach them), then the composite itself.
    void setOwnOpacity(float opacity) override;
    void setOpacity(float opacity) override;
    void setBrightness(float brightness) override;
    void setColor(RGBQUAD color) override;
    bool enable() override;
    bool disable() override;
    void sleep() override;
    void wakeUp() override;
    // Every child runs it; only when all succeed does the composite run it too.
    bool applyCommand(int command) override;
    // Move the children (not the held one) and return 0; the composite stays.
    double moveX(double dx) override;
    double moveY(double dy) override;
    SDL_Rect getBounds() const override;
    Serializable* getFocused() override;
    bool hasChild(const std::string& name) const override;
    bool hasNamedChild(const std::string& name) const override;
    bool clearChildren() override;
    void collectHintables(HintableMap& hintables) override;
    // The root's attributes once, then the drag type, then the drawable's attributes.
    std::string getXmlAttributes() const override;
    bool setParam(const std::string& name, const std::string& value) override;
    bool updateOffset() override;

    // --- Placable ---
    // Carry the children along by the change, then place the composite.
    bool setX(double x) override;
    bool setY(double y) override;

    // --- Blitable ---
    bool beforeDraw() override;
    // The drawable's motion step; the children follow the translation and are turned
    // about the composite's centre by the change of angle.
    bool updateMotion() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // Persisted. Owned; may hold null entries; a child appears at most once.
    std::vector<Serializable*> objects_;

private:
    // Calls f on every non-null child, in index order.
    template <class F>
    void forEachChild(F&& f) const
    {
        for (Serializable* child : objects_)
            if (child != nullptr)
                f(*child);
    }
    // Runs the command on the chosen children, then, when all of them succeeded, on the
    // composite itself.
    template <class Chosen>
    bool applyCommandTo(Chosen&& chosen, int command);
    // The first child, from index 0, that is visible, sensitive and under the point.
    Serializable* childAt(int x, int y) const;
    // The button goes to the child under the point, whose answer is returned; true when
    // there is none.
    bool passButton(int x, int y, bool (Serializable::*button)(int, int));
    // Deletes one child, after the cursor has forgotten it.
    static void destroyChild(Serializable* child);
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::CompositeObject, 0)
