#pragma once

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/gameplay/CollectObject.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

// One slot of the inventory panel: a placed, invisible rectangle that shows whichever item
// the panel's scrolling window gives it.
//
// So far this holds the slot's data and its stored form.
class InventoryPosition : public virtual DynamicObject {
public:
    // Named "undefined"; empty.
    InventoryPosition();
    // The item is the panel's: it is left alone.
    ~InventoryPosition() override;

    // The item shown, null for none.
    virtual void setContent(CollectObject* item) { content_ = item; }
    virtual CollectObject* getContent() const { return content_; }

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
