#pragma once

// Command bodies that give objects Box2D bodies (pendulums, pushers, boxes and circles in
// named worlds) and make those worlds (ActionsPhysics.cpp); bound in the command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "target{length=;center=custom;gravity=custom;torque=;force=;density=;impulse=}": the
// stored points are the pivot, a custom body centre and a custom gravity centre.
bool funcMovePendulum(Action& action, const std::string& source, const std::string& module);
// "target": cuts every joint of the targets' worlds.
bool funcDetachPendulum(Action& action, const std::string& source, const std::string& module);
// "target{torque=;force=;density=;restitution=;impulse=;sleepAtStart=;gx=;gy=}": pushed
// towards the one stored point.
bool funcMovePusher(Action& action, const std::string& source, const std::string& module);
// "target": pushes with the binding's own force.
bool funcKickPusher(Action& action, const std::string& source, const std::string& module);
// "target": a static box (the first stored point) in the pusher's world.
bool funcMoveFixer(Action& action, const std::string& source, const std::string& module);
// "name": a PhysicalWorld in the module's scene.
bool funcB2dCreateWorld(Action& action, const std::string& source, const std::string& module);
// "target{world=;restitution=;density=}": a box or circle body.
bool funcB2dAddBox(Action& action, const std::string& source, const std::string& module);
bool funcB2dAddCircle(Action& action, const std::string& source, const std::string& module);
// "world": a static box (the stored rectangle) in the named worlds.
bool funcB2dAddBoxFix(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
