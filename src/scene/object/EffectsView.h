#pragma once

#include <memory>
#include <string>

#include "scene/base/InstalledView.h"
#include "scene/object/IEffects.h"

namespace vantor {

class Serializable;

// What an object asks of the particle effects, which sit above the objects: the particle
// manager installs its view when the program starts. Without one no effect is known: none
// is made and none is drawn.
class EffectsView : public InstalledView<EffectsView> {
public:
    virtual ~EffectsView() = default;

    // Checks that an effect of that name is known (the particle manager ends the game for
    // one it does not know).
    virtual void checkEffect(const std::string& /*name*/) const {}
    // A fresh running effect of that name; null when none is made.
    virtual std::unique_ptr<IEffects> createEffect(const std::string& /*name*/) const { return nullptr; }
    // Draws the effects that follow the object, before (pre) or after it.
    virtual void drawObjectEffects(const Serializable* /*object*/, bool /*pre*/) const {}
};

} // namespace vantor
