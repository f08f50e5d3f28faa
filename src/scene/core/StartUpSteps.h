#pragma once

#include <string>

namespace vantor {

// Steps of the program's start-up; a requested load starts its first scene the same way.

// Invokes the first scene of the scene list whose name is exactly `name`; false (nothing
// changed) when none has it.
bool startScene(const std::string& name);
// A loaded level that is not started yet starts: its origin scene is invoked, and its first
// effect refused for want of room is logged (EffectBudget). A level without an origin scene
// ends the program ("CRITICAL ERROR: ", exit code 42).
void startLevel();
// Destroys the particle systems attached to objects (start-up, before "core.dat").
void clearParticles();

} // namespace vantor
