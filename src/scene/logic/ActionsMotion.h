#pragma once

// Command bodies that move objects (ActionsMotion.cpp); bound in the command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "[reference]{x=;y=;dx=;dy=;a=;r=;time=;speed=;damping=;nowait=}": places or moves the
// objects; unfinished while a visible one still moves, unless told nowait.
bool funcMove(Action& action, const std::string& source, const std::string& module);
// Queues a path move through points5d_ (with params_) on the referenced objects.
bool funcMoveComposite(Action& action, const std::string& source, const std::string& module);
// "[reference]{time=;speed=;oscillationAmplitude=;oscillationSpeed=;normalOscillationTime=;
// dampingDurationTime=}": moves the objects to the centre of rect_ and lets them oscillate
// about it; "{...}" alone acts on the source. Finished at once.
bool funcMoveOscillation(Action& action, const std::string& source, const std::string& module);
// "[name]{time=;speed=;nowait=}": each object (any owner) flies off the screen towards a
// random point of rect_'s border, on the inventory panel's top layer; unfinished until
// every one has arrived, unless told nowait.
bool funcMoveRandomrect(Action& action, const std::string& source, const std::string& module);
// "reference{period=;divider=;start=}": items and item groups swing about the waypoints
// of points5d_ (at least three). Finished at once.
bool funcMoveWaving(Action& action, const std::string& source, const std::string& module);
// "start=name{angle=;speed=;runTime=;stopTime=;spin=;nowait=}" turns the object (about
// the centre of rect_ when one is stored); "stop=name{...}" stops it, at once or at an
// angle. Waits for the turn only when told nowait=false.
bool funcRotate(Action& action, const std::string& source, const std::string& module);
// "[reference]{value=;speed=;nowait=}": queues a scale step (speed, factor) on the objects
// and waits until every one has run out, unless told nowait.
bool funcScale(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
