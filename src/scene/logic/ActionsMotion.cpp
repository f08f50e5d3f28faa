// Command bodies that move objects: placing or moving them towards a point, and queueing a
// path move through a list of points.
#include "scene/logic/ActionsMotion.h"

#include "scene/core/Configuration.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/OptionBlock.h"
#include "scene/logic/Stepper.h"
#include "scene/object/Blitable.h"
#include "scene/object/Logger.h"
#include "scene/object/TextHelpers.h"

namespace vantor::commands {

namespace {

constexpr double PI = 3.141592653589793;

// The option block of "$move", each value with its default when the key is missing; a
// key given with unreadable text reads 0 (false for nowait).
struct MoveOptions {
    double time = 0.0;    // ms
    double speed = 0.0;   // px/s; 0 or less places at once
    double damping = 0.0; // the eased share at the end of the line
    bool nowait = false;
    double x = 0.0; // absolute target
    double y = 0.0;
    double dx = 0.0; // relative target
    double dy = 0.0;
    double a = 0.0; // radians
    double r = 0.0; // px from the object, in direction a
};

MoveOptions readMoveOptions(const OptionBlock& options)
{
    const auto number = [&options](const char* key, double fallback) {
        const std::string* found = options.find(key);
        return found == nullptr ? fallback : parseDouble(*found, 0.0);
    };
    MoveOptions read;
    read.time = number("time", getConfigFloat("anim_time", 0.0f));
    read.speed = number("speed", getConfigFloat("object_move_speed", 0.0f));
    read.damping = number("damping", 0.0);
    read.nowait = options.flag("nowait", false);
    read.x = number("x", 0.0);
    read.y = number("y", 0.0);
    read.dx = number("dx", 0.0);
    read.dy = number("dy", 0.0);
    read.a = number("a", 0.0) / 180.0 * PI;
    read.r = number("r", 0.0);
    return read;
}

// Where "$move" takes an object at `position`, first match winning: the absolute point
// when x or y is given; the point r pixels away in direction a (straight up turned by a
// about the object), which also takes a as its angle; the object shifted by dx, dy; else
// the centre of the action's rectangle. Every other target keeps the object's angle.
Vector3d moveTarget(const MoveOptions& options, const Vector5d& position, const Vector3d& rectCentre)
{
    if (options.x != 0.0 || options.y != 0.0)
        return {options.x, options.y, position.rho_};
    if (options.a != 0.0 || options.r != 0.0) {
        Vector3d point(position.x_, position.y_ - options.r, position.rho_);
        point.rotateAround(position.x_, position.y_, options.a);
        return point;
    }
    if (options.dx != 0.0 || options.dy != 0.0)
        return {position.x_ + options.dx, position.y_ + options.dy, position.rho_};
    return {rectCentre.x_, rectCentre.y_, position.rho_};
}

// Progress lines of the path move have no function or file of their own.
void debugLine(const std::string& text)
{
    LogRecord(std::string(), LOG_DEBUG, std::string(), std::string(), 0) << text << logEnd;
}

} // namespace

bool funcMove(Action& action, const std::string& source, const std::string& module)
{
    // Every key=value item counts, also one before the "{".
    const OptionBlock block(action.value_, OptionScope::WholeArgument);
    const MoveOptions options = readMoveOptions(block);
    const Vector3d rectCentre = Vector3d::fromRectCentre(action.rect_);

    // "{...}" alone moves the object that fired the rule. A named object is moved also in
    // a rule without a source, where nothing else could be meant.
    const std::string& reference = block.head().empty() ? source : block.head();

    bool finished = true;
    for (Serializable* object : referencedTargets(action, reference, module, "vantor::Action::funcMove")) {
        auto* moved = dynamic_cast<Blitable*>(object);
        if (moved == nullptr)
            continue;
        const Vector5d position = moved->getPosition();

        if (options.speed <= 0.0) {
            // Placed at once, in the first run only.
            if (action.firstRun_) {
                const Vector3d target = moveTarget(options, position, rectCentre);
                moved->setPlacement(Vector5d(target.x_, target.y_, position.w_, position.h_, target.rho_));
            }
            continue;
        }

        if (!moved->isMoving() && action.firstRun_) {
            // A motion keeps the object's angle whatever its direction.
            Vector3d target = moveTarget(options, position, rectCentre);
            target.rho_ = position.rho_;
            target.normalizeAngle();
            moved->setMoveTime(options.time);
            moved->setSpeed(options.speed * 2.0);
            moved->setDampingTime(options.damping);
            moved->setTrajectory(Movable::TRAJ_LINE);
            moved->setEnd(target.x_, target.y_, target.rho_);
            moved->setStart(position.x_, position.y_, position.rho_);
            moved->setMoving(true);
        }
        // Only what the player sees holds the rule.
        if (moved->isVisible() && moved->isMoving())
            finished = false;
    }
    return options.nowait || finished;
}

bool funcMoveComposite(Action& action, const std::string& /*source*/, const std::string& module)
{
    debugLine("Action::funcMoveComposite " + std::to_string(action.params_.size()) + " "
              + std::to_string(action.points5d_.size()));
    // A path needs more than three points, each with its four numbers.
    if (action.points5d_.size() <= 3 || action.params_.size() != 4 * action.points5d_.size())
        return true;

    const OptionBlock block(action.value_, OptionScope::WholeArgument);
    const std::vector<Serializable*> objects =
        referencedTargets(action, block.head(), module, "vantor::Action::funcMoveComposite");
    if (objects.empty())
        return true;

    std::string effect;
    if (const std::string* found = block.find("effect")) {
        effect = *found;
        debugLine("Created effect " + effect);
    }

    Step path(ST_SPLINE_MOVE, 0);
    path.addArg(static_cast<float>(action.points5d_.size()));
    for (std::size_t i = 0; i < action.points5d_.size(); ++i) {
        path.addArg(static_cast<float>(action.points5d_[i].x_));
        path.addArg(static_cast<float>(action.points5d_[i].y_));
        for (std::size_t k = 0; k < 4; ++k)
            path.addArg(action.params_[4 * i + k]);
    }
    path.setStr(effect);
    for (Serializable* object : objects) {
        if (object == nullptr)
            continue;
        debugLine("Action::funcMoveComposite setting object " + object->getName());
        object->addStep(path);
    }
    return true;
}

} // namespace vantor::commands
