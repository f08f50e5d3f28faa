// Command bodies that give objects Box2D bodies and make the named worlds they share.
#include "scene/logic/ActionsPhysics.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/win32/Process.h"
#include "scene/base/Exception.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/OptionBlock.h"
#include "scene/object/Blitable.h"
#include "scene/physical/Physical.h"
#include "scene/physical/PhysicalWorld.h"
#include "scene/physical/PhysicsRange.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor::commands {

namespace {

constexpr std::uint64_t EXIT_FATAL = 42;
// The file label passed with each VLOG record here; it is a fixed text and not this file's path.
constexpr const char* FILE_CONST = "src/scene/Actions";
constexpr std::uint64_t CODE_NO_WORLD_SCENE = 0x1000000080000002ULL;
constexpr std::uint64_t CODE_OUT_OF_RANGE = 0x1000000080000003ULL;
constexpr std::uint64_t CODE_NO_BODY = 0x1000000080000000ULL;

// Reads a number the way sscanf's "%g" does; text that is no number keeps the fallback.
float numberOf(const OptionBlock& block, const std::string& key, float fallback)
{
    // A missing key also keeps the fallback. Since "%g" stops at the first character that does not
    // fit, "12px" reads as 12.
    const std::string* text = block.find(key);
    float value = fallback;
    if (text != nullptr && std::sscanf(text->c_str(), "%g", &value) != 1)
        value = fallback;
    return value;
}

// A flag is set exactly by "true"; a missing key keeps the fallback.
bool flagOf(const OptionBlock& block, const std::string& key, bool fallback)
{
    // A key that is present overrides the fallback even when its text is no flag word:
    // "impulse=yes" switches off an impulse that is on by default.
    const std::string* text = block.find(key);
    return text != nullptr ? *text == "true" : fallback;
}

// The collectable objects among the targets of the argument's head; the others are passed
// over without a word.
std::vector<Blitable*> bodyTargets(const Action& action, const OptionBlock& block, const std::string& module,
                                   const char* function)
{
    std::vector<Blitable*> found;
    // Targets keep the order in which referencedTargets gives them. An empty result is no error
    // here: the callers' loops simply do not run.
    for (Serializable* object : referencedTargets(action, block.head(), module, function)) {
        if (object == nullptr)
            continue;
        // The type number is checked before the cast, so a Blitable of another type gets no body
        // even though the cast would succeed.
        const std::int32_t type = object->getType();
        if (type != scene_types::OT_COLLECTOBJECT && type != scene_types::OT_COLLECTGROUP)
            continue;
        if (auto* blitable = dynamic_cast<Blitable*>(object))
            found.push_back(blitable);
    }
    return found;
}

// Content whose values Box2D cannot take: the object is left as it was.
void warnOutOfRange(const char* function, const PhysicsRangeError& error)
{
    VLOG(CODE_OUT_OF_RANGE, FILE_CONST, function) << "WARNING: " << error.what() << "; no body is built" << logEnd;
}

[[noreturn]] void bailOut(const std::string& line)
{
    // std::endl flushes the line before the process ends; text still in the buffer could otherwise
    // be lost.
    std::cout << line << std::endl;
    platform::exitProcess(EXIT_FATAL);
}

// The line a content author gets when building an object's body failed: the command, the
// object and what went wrong.
void logNoBody(const Action& action, const Serializable& object, const char* function, const Exception& error)
{
    VLOG(CODE_NO_BODY, FILE_CONST, function) << "WARNING: " << Action::commandName(action.type_)
                                             << ": no body for \"" << object.getName() << "\": " << error.what()
                                             << logEnd;
}

// Shared by the two commands that build static boxes. The target's name serves only the message,
// and control does not come back, so the callers may use their rectangle right after the check.
[[noreturn]] void noFixerRect(const std::string& target)
{
    bailOut("BAILING OUT: no rect in fixer for \"" + target + "\"");
}

// The angle between the pendulum's rest line and the line from the body to the pivot.
double angleToPivot(double dx, double dy)
{
    // Handled first, so that a body level with the pivot in x gives 0 whatever dy is. The result
    // stays within -pi/2 to pi/2: dx 100 and dy -100 give atan(-1), which is -pi/4. The branch for
    // dy 0 below avoids the division.
    if (dx == 0.0)
        return 0.0;
    if (dy != 0.0)
        return std::atan(dx / dy);
    return dx > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
}

// The object's binding when it already is of the kind; else a new one, attached by the
// caller once it has been built, so that a failed build leaves the old binding in place.
struct Binding {
    // What the caller builds on in both cases. It points either at the object's own binding or
    // into "fresh", and is not owned through this pointer.
    Physical* physical = nullptr;
    std::unique_ptr<Physical> fresh;

    Binding(Blitable& object, std::int32_t kind)
    {
        // A binding of the same kind is reused and changed in place, so attach has nothing to do
        // for it. One of another kind is left alone until the new one is ready.
        Physical* held = object.getPhysical();
        if (held != nullptr && held->getPhysicType() == kind) {
            physical = held;
        } else {
            fresh = std::make_unique<Physical>(kind);
            physical = fresh.get();
        }
    }

    // Attaches a new binding; the object deletes the one it replaces.
    void attach(Blitable& object)
    {
        // release() hands ownership to the object, so the destructor of "fresh" no longer deletes
        // the binding. Without a successful build this is not called, and the unused binding dies
        // with the Binding.
        if (fresh != nullptr)
            object.setPhysical(fresh.release());
    }
};

// The common body of the box and circle commands, which differ only in the kind and in the name
// given to the log. The options are read once and apply to each target; position is the one value
// taken from the object itself.
bool addBody(Action& action, const std::string& module, std::int32_t kind, const char* function)
{
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    const std::string worldName = block.text("world");
    const float restitution = parseFloat(block.text("restitution", "0.1"), 0.1f);
    const float density = parseFloat(block.text("density", "1"), 1.0f);
    for (Blitable* object : bodyTargets(action, block, module, function)) {
        try {
            Binding binding(*object, kind);
            PhysicDataDef def;
            def.type_ = kind;
            def.worldName_ = worldName;
            def.position_ = object->getPosition();
            def.restitution_ = restitution;
            def.density_ = density;
            // A false result is treated like a failure without a message: a newly made binding is
            // dropped, and the object keeps the one it had.
            if (binding.physical->createBody(def))
                binding.attach(*object);
        } catch (const PhysicsRangeError& error) {
            warnOutOfRange(function, error);
        } catch (const Exception& error) {
            // The object stays as it was; the next one is built.
            logNoBody(action, *object, function, error);
        }
    }
    return true;
}

} // namespace

bool funcMovePendulum(Action& action, const std::string& /*source*/, const std::string& module)
{
    // All three points must be stored, even when neither the centre nor the gravity is custom;
    // with fewer the command does nothing.
    if (action.points5d_.size() < 3)
        return true;
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    const float length = numberOf(block, "length", 100.0f);
    const bool customCenter = block.text("center") == "custom";
    const bool customGravity = block.text("gravity") == "custom";
    const float torque = numberOf(block, "torque", 0.0f);
    const float force = numberOf(block, "force", 0.0f);
    const float density = numberOf(block, "density", 1.0f);
    const bool impulse = flagOf(block, "impulse", true);
    const Vector5d& pivot = action.points5d_[0];
    const Vector5d& centre = action.points5d_[1];
    const Vector5d& gravityCentre = action.points5d_[2];

    for (Blitable* object : bodyTargets(action, block, module, "vantor::Action::funcMovePendulum")) {
        // The third point counts only with "gravity=custom"; otherwise a default Vector2d is
        // passed on.
        const Vector2d gravity = customGravity ? Vector2d(gravityCentre.x_, gravityCentre.y_) : Vector2d();
        Vector5d pos = object->getPosition();
        Vector2d offset;
        // Both branches move the body away from the object and keep the difference in "offset", so
        // that body position plus offset is again where the object stood. A change to one must be
        // matched in the other.
        if (customCenter) {
            offset = Vector2d(pos.x_ - centre.x_, pos.y_ - centre.y_);
            pos.x_ = centre.x_;
            pos.y_ = centre.y_;
        } else {
            // The body hangs straight below or above the pivot's x, at the object's y plus the
            // length. With the pivot at x 400, the object at (380, 200) and length 100, the body
            // goes to (400, 300) and the offset is (-20, -100).
            offset = Vector2d(pos.x_ - pivot.x_, -length);
            pos.x_ = pivot.x_;
            pos.y_ = pos.y_ + length;
        }
        try {
            // A pendulum gets a new binding even when the object already holds one of this kind.
            // Until setPhysical below takes it over, the unique_ptr owns it, so an exception
            // deletes the new one and leaves the old one attached.
            auto physical = std::make_unique<Physical>(Physical::KIND_PENDULUM);
            // Uses the moved position, not the object's own. Without a custom centre the body
            // shares the pivot's x, so the angle is 0.
            physical->setRef(offset.x_, offset.y_, angleToPivot(pivot.x_ - pos.x_, pivot.y_ - pos.y_));
            PhysicDataDef def;
            def.type_ = Physical::KIND_PENDULUM;
            def.position_ = pos;
            def.center_ = Vector2d(pivot.x_, pivot.y_);
            def.gravCenter_ = gravity;
            def.torque_ = torque;
            def.force_ = force;
            def.density_ = density;
            def.firstImpulse_ = impulse;
            physical->createPendulum(def);
            object->setPhysical(physical.release());
            // Attached effects follow the new placement at once.
            object->EffectContainer::update(0);
        } catch (const PhysicsRangeError& error) {
            warnOutOfRange("vantor::Action::funcMovePendulum", error);
        } catch (const Exception& error) {
            // This object is left as it was; the next one is built.
            logNoBody(action, *object, "vantor::Action::funcMovePendulum", error);
        }
    }
    return true;
}

bool funcDetachPendulum(Action& action, const std::string& /*source*/, const std::string& module)
{
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    // The binding's kind is not checked: destroyJoints is called on whatever binding a target
    // holds, and a target without one is passed over.
    for (Blitable* object : bodyTargets(action, block, module, "vantor::Action::funcDetachPendulum"))
        if (Physical* physical = object->getPhysical())
            physical->destroyJoints();
    return true;
}

// Stricter than the other body commands: a missing point or a failed build ends the program
// instead of leaving the object as it was. The point is checked inside the loop, so an argument
// that matches no collectable object ends nothing.
bool funcMovePusher(Action& action, const std::string& /*source*/, const std::string& module)
{
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    const float torque = numberOf(block, "torque", 0.0f);
    const float force = numberOf(block, "force", 0.0f);
    const float density = numberOf(block, "density", 1.0f);
    const float restitution = numberOf(block, "restitution", 0.0f);
    const bool impulse = flagOf(block, "impulse", true);
    const bool sleepAtStart = flagOf(block, "sleepAtStart", false);
    const b2Vec2 gravity(numberOf(block, "gx", 0.0f), numberOf(block, "gy", 0.0f));

    for (Blitable* object : bodyTargets(action, block, module, "vantor::Action::funcMovePusher")) {
        const Vector5d pos = object->getPosition();
        // The level cannot work without its push target.
        if (action.points5d_.size() != 1)
            bailOut("CRITICAL ERROR: error while creating pusher");
        const Vector5d& target = action.points5d_[0];
        const b2Vec2 towards(static_cast<float>(target.x_ - pos.x_), static_cast<float>(target.y_ - pos.y_));
        // Scales by the larger component and not by the length of the vector. With force 10 and a
        // target 30 right and 40 up, (30, -40) becomes (7.5, -10). When the object already stands
        // on the target, the 1 avoids dividing by zero and the force is zero.
        float largest = std::max(std::fabs(towards.x), std::fabs(towards.y));
        if (largest == 0.0f)
            largest = 1.0f;
        try {
            Binding binding(*object, Physical::KIND_PUSHER);
            // The pusher's body is placed at the object's own position, so unlike the pendulum it
            // needs no offset or angle.
            binding.physical->setRef(0.0, 0.0, 0.0);
            PhysicDataDef def;
            def.type_ = Physical::KIND_PUSHER;
            def.position_ = pos;
            def.gravity_ = gravity;
            def.forceVector_ = (force / largest) * towards;
            // The direction is passed unscaled beside the force, so it is still known when the
            // force is 0.
            def.forceDirection_ = towards;
            def.torque_ = torque;
            def.density_ = density;
            def.restitution_ = restitution;
            def.firstImpulse_ = impulse;
            def.sleepAtStart_ = sleepAtStart;
            binding.physical->createPusher(def);
            binding.attach(*object);
        } catch (const PhysicsRangeError& error) {
            std::cout << error.what() << std::endl;
            bailOut("CRITICAL ERROR: error while creating pusher");
        } catch (const Exception& error) {
            logNoBody(action, *object, "vantor::Action::funcMovePusher", error);
            bailOut("CRITICAL ERROR: error while creating pusher");
        }
    }
    return true;
}

bool funcKickPusher(Action& action, const std::string& /*source*/, const std::string& module)
{
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    // Goes through the object and not its Physical, so no binding is looked up here. Options in
    // braces have no effect; only the head, which names the targets, is used.
    for (Blitable* object : bodyTargets(action, block, module, "vantor::Action::funcKickPusher"))
        object->push(0.0f);
    return true;
}

bool funcMoveFixer(Action& action, const std::string& /*source*/, const std::string& module)
{
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    // Checked before the targets are looked up, so a missing point ends the program even when the
    // argument names no object.
    if (action.points5d_.empty())
        noFixerRect(block.head());
    const Vector5d rect = action.points5d_[0];
    for (Blitable* object : bodyTargets(action, block, module, "vantor::Action::funcMoveFixer")) {
        try {
            // Asks for the pusher kind, so an object that already has a pusher binding gets the
            // box added to that one. A new binding is attached only after both calls below have
            // succeeded.
            Binding binding(*object, Physical::KIND_PUSHER);
            binding.physical->createFixer(rect);
            binding.physical->addFixerData(rect);
            binding.attach(*object);
        } catch (const PhysicsRangeError& error) {
            warnOutOfRange("vantor::Action::funcMoveFixer", error);
        } catch (const Exception& error) {
            // This object is left as it was; the next one gets its box.
            logNoBody(action, *object, "vantor::Action::funcMoveFixer", error);
        }
    }
    return true;
}

bool funcB2dCreateWorld(Action& action, const std::string& /*source*/, const std::string& module)
{
    // The whole argument is the name; no braces or options are split off.
    const std::string& name = action.value_;
    Scene* scene = SceneManager::getScene(module);
    // Looked up without operator[], which would add an entry for a missing name. An entry that
    // holds a null pointer counts as free.
    const auto taken = ObjectManager::objects_.find(name);
    const bool nameTaken = taken != ObjectManager::objects_.end() && taken->second != nullptr;
    if (scene == nullptr || name.empty() || nameTaken) {
        // Without its scene, or under a name the registry already holds, the world would
        // be lost or would end the program: the level goes on without it.
        VLOG(CODE_NO_WORLD_SCENE, FILE_CONST, "vantor::Action::funcB2dCreateWorld")
            << "WARNING: " << Action::commandName(action.type_) << ": cannot create the world \"" << name
            << "\" in the scene \"" << module << "\"" << logEnd;
        return true;
    }
    try {
        // The world enters the registry last, when it already belongs to the scene and has its
        // owner. A failure is logged, and the command still returns true.
        auto* world = new PhysicalWorld(name);
        scene->addObject(world, true);
        world->setOwner(module);
        ObjectManager::registerObject(world);
    } catch (const Exception& error) {
        error.log();
    }
    return true;
}

bool funcB2dAddBox(Action& action, const std::string& /*source*/, const std::string& module)
{
    return addBody(action, module, Physical::KIND_BOX, "vantor::Action::funcB2dAddBox");
}

bool funcB2dAddCircle(Action& action, const std::string& /*source*/, const std::string& module)
{
    return addBody(action, module, Physical::KIND_CIRCLE, "vantor::Action::funcB2dAddCircle");
}

bool funcB2dAddBoxFix(Action& action, const std::string& /*source*/, const std::string& module)
{
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    const VT_Rect& rect = action.rect_;
    // The rectangle is a plain member with no "not set" state of its own, so a width or height of
    // 0 stands for a missing one and ends the program.
    if (rect.w == 0.0 || rect.h == 0.0)
        noFixerRect(block.head());
    // Turns a corner and a size into a centre and a size: x 100, y 50, w 200, h 40 becomes (200,
    // 70, 200, 40, 0).
    const Vector5d box(rect.x + rect.w / 2.0, rect.y + rect.h / 2.0, rect.w, rect.h, 0.0);
    // The targets here are worlds and not collectable objects, so bodyTargets would drop them. A
    // world that refuses the box is logged, and the next one still gets its own.
    for (Serializable* object : referencedTargets(action, block.head(), module, "vantor::Action::funcB2dAddBoxFix"))
        if (object != nullptr && object->getType() == PhysicalWorld::TYPE)
            if (auto* world = dynamic_cast<PhysicalWorld*>(object)) {
                try {
                    world->addFixBox(box);
                } catch (const PhysicsRangeError& error) {
                    warnOutOfRange("vantor::Action::funcB2dAddBoxFix", error);
                }
            }
    return true;
}

} // namespace vantor::commands
