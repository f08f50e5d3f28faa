#pragma once

#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/gameplay/CollectObject.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

// One slot of the inventory panel: a placed, invisible rectangle that shows whichever item
// the panel's scrolling window gives it.
// It is hit only while it holds an item, passes a left click on to the item and counts the
// pieces of an item group still being assembled ("2/5").
class InventoryPosition : public virtual DynamicObject {
public:
    // Named "undefined"; empty.
    InventoryPosition();
    explicit InventoryPosition(const std::string& name);
    // The item is the panel's: it is left alone.
    ~InventoryPosition() override;

    // The item shown, null for none.
    virtual void setContent(CollectObject* item) { content_ = item; }
    virtual CollectObject* getContent() const { return content_; }

    // Only while it holds an item: the point lies in the slot's placement (edges count).
    bool isInside(int x, int y) const override;
    // The item into the slot's rectangle (or clip, which replaces it), then the piece
    // counter of an incomplete group at its bottom-right corner; nothing while empty or
    // while the cursor carries the item. True.
    bool draw(const SDL_Rect* clip) override;
    // The item takes the click; an incomplete group refuses it; an empty slot is no hit.
    bool onLDown(int x, int y) override;

    // --- input: a slot takes no clicks of its own; the panel handles them ---
    bool onLUp(int x, int y) override;
    bool onRUp(int x, int y) override;
    bool onRDown(int x, int y) override;
    bool inputHookA(int x, int y) override;
    bool inputHookB(int x, int y) override;
    bool inputHookC(int value) override;
    bool inputHookD(int value) override;
    // Does nothing; false, as nothing was handled.
    bool clickHook() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    CollectObject* content_ = nullptr; // not owned; null when the slot is empty
};

} // namespace vantor
