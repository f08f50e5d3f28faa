#pragma once

#include <cstdint>
#include <string>

#include "scene/base/InstalledView.h"
#include "scene/object/Event.h"

namespace vantor {

// What an object asks of the sound, which sits above the objects: the sound manager
// installs its view when the program starts. Without one nothing is heard.
class SoundView : public InstalledView<SoundView> {
public:
    virtual ~SoundView() = default;

    // The sound an object of that type makes on the event when it names none of its own.
    virtual void playDefault(std::int32_t /*objectType*/, ObjectEvent /*event*/) const {}
    // Plays the named sound once.
    virtual void play(const std::string& /*name*/) const {}
};

} // namespace vantor
