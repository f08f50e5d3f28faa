// Command bodies that move objects: placing or moving them towards a point, queueing a
// path move through a list of points, oscillating, swinging, rotating and scaling them, and
// sending them off the screen. The bodies only set the objects' motion up (or queue a
// step); the objects' own updates carry it out.
#include "scene/logic/ActionsMotion.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/OptionBlock.h"
#include "scene/object/Blitable.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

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

// ---------------------------------------------------------------- parameter tables

// How the text of a parameter is read.
enum class Reader {
    Double,    // parseDouble
    Float,     // parseFloat
    Int,       // parseInt ("%d")
    Bool,      // parseBool: "true", "1", "yes" / "false", "0", "no"
    ExactTrue, // true for exactly "true", false for any other text
};

// A value of NaN in Parameter::unreadable: an unreadable text gives what a missing key does.
constexpr double AS_ABSENT = std::numeric_limits<double>::quiet_NaN();

// One key of a command's option block: where the value goes (a number or a flag of the
// command's options), how its text is read, and what it is when the key is missing (a
// constant or a configuration setting) or its text does not read.
template <class Options>
struct Parameter {
    std::string_view key;
    Reader reader;
    double Options::*number = nullptr;
    bool Options::*flag = nullptr;
    double absent = 0.0;
    // When named, the setting replaces `absent` (read as an int for Reader::Int, else as a
    // float; 0 when missing).
    std::string_view absentSetting = {};
    double unreadable = 0.0;
    // Factor of a value read from the text (not of the values for a missing key or an
    // unreadable text).
    double unit = 1.0;
};

// The text as the reader reads it; nothing when it does not read. A text reads when the
// parser gives the same answer whatever its fallback.
std::optional<double> readText(const std::string& text, Reader reader)
{
    const auto agreed = [](auto first, auto second) -> std::optional<double> {
        if (first != second)
            return std::nullopt;
        return static_cast<double>(first);
    };
    switch (reader) {
    case Reader::Double:
        return agreed(parseDouble(text, 0.0), parseDouble(text, 1.0));
    case Reader::Float:
        return agreed(parseFloat(text, 0.0f), parseFloat(text, 1.0f));
    case Reader::Int:
        return agreed(parseInt(text, 0), parseInt(text, 1));
    case Reader::Bool:
        return agreed(parseBool(text, false), parseBool(text, true));
    case Reader::ExactTrue:
        return text == "true" ? 1.0 : 0.0;
    }
    return std::nullopt;
}

template <class Options>
double absentValue(const Parameter<Options>& parameter)
{
    if (parameter.absentSetting.empty())
        return parameter.absent;
    const std::string setting(parameter.absentSetting);
    return parameter.reader == Reader::Int ? getConfigInt(setting, 0) : getConfigFloat(setting, 0.0f);
}

// The command's options from its block, key by key as the table says.
template <class Options, std::size_t N>
Options readOptions(const OptionBlock& block, const Parameter<Options> (&table)[N])
{
    Options options;
    for (const Parameter<Options>& parameter : table) {
        double value = absentValue(parameter);
        if (const std::string* text = block.find(std::string(parameter.key))) {
            if (const std::optional<double> read = readText(*text, parameter.reader))
                value = *read * parameter.unit;
            else if (!std::isnan(parameter.unreadable))
                value = parameter.unreadable;
        }
        if (parameter.number != nullptr)
            options.*parameter.number = value;
        else
            options.*parameter.flag = value != 0.0;
    }
    return options;
}

// Rule of the commands that may act on the object that fired the rule: an argument that
// opens with "{" names the source; otherwise the target is the argument up to its "{".
std::string sourceOrHead(const Action& action, const OptionBlock& block, const std::string& source)
{
    return action.value_.starts_with('{') ? source : block.head();
}

struct OscillationOptions {
    double time = 0.0; // ms
    double speed = 0.0;
    double amplitude = 0.0; // px, along the object's oscillation direction
    double rate = 0.0;      // rad/s
    double fadeDelay = 0.0; // ms after the move before the amplitude falls
    double fadeTime = 0.0;  // ms over which it falls to 0
};

constexpr Parameter<OscillationOptions> oscillationParameters[] = {
    {.key = "time", .reader = Reader::Double, .number = &OscillationOptions::time, .absentSetting = "anim_time"},
    {.key = "speed",
     .reader = Reader::Double,
     .number = &OscillationOptions::speed,
     .absentSetting = "object_move_speed"},
    {.key = "oscillationAmplitude",
     .reader = Reader::Double,
     .number = &OscillationOptions::amplitude,
     .unreadable = 5.0},
    {.key = "oscillationSpeed", .reader = Reader::Double, .number = &OscillationOptions::rate, .unreadable = 1.0},
    {.key = "normalOscillationTime", .reader = Reader::Double, .number = &OscillationOptions::fadeDelay},
    {.key = "dampingDurationTime",
     .reader = Reader::Double,
     .number = &OscillationOptions::fadeTime,
     .absent = 1.0,
     .unreadable = 1.0},
};

struct RandomrectOptions {
    double time = 0.0; // ms
    double speed = 0.0;
    bool nowait = false;
};

constexpr Parameter<RandomrectOptions> randomrectParameters[] = {
    {.key = "time",
     .reader = Reader::Double,
     .number = &RandomrectOptions::time,
     .absentSetting = "anim_time",
     .unreadable = AS_ABSENT},
    {.key = "speed",
     .reader = Reader::Double,
     .number = &RandomrectOptions::speed,
     .absentSetting = "object_randomrect_speed",
     .unreadable = AS_ABSENT},
    {.key = "nowait", .reader = Reader::Bool, .flag = &RandomrectOptions::nowait},
};

struct WavingOptions {
    double period = 0.0; // ms; 0 or less keeps the object's own
    double divider = 1.0;
    bool start = true;
};

constexpr Parameter<WavingOptions> wavingParameters[] = {
    {.key = "period",
     .reader = Reader::Int,
     .number = &WavingOptions::period,
     .absentSetting = "pendulum_period",
     .unreadable = AS_ABSENT},
    {.key = "divider",
     .reader = Reader::Float,
     .number = &WavingOptions::divider,
     .absent = 1.0,
     .unreadable = AS_ABSENT},
    {.key = "start", .reader = Reader::ExactTrue, .flag = &WavingOptions::start, .absent = 1.0},
};

constexpr double RADIANS_PER_DEGREE = PI / 180.0;

struct RotateOptions {
    double angle = 0.0;    // rad: the turn to make, or the angle to stop at; 0 no end
    double speed = 0.0;    // rad/s, its sign the direction
    double runTime = 0.0;  // ms to full speed
    double stopTime = 0.0; // ms to a stop
    bool spin = true;      // the object turns about itself too
    bool nowait = true;
};

// A speed given in the block is in degrees per second; the configured one is used as it is.
constexpr Parameter<RotateOptions> rotateParameters[] = {
    {.key = "angle", .reader = Reader::Float, .number = &RotateOptions::angle, .unit = RADIANS_PER_DEGREE},
    {.key = "speed",
     .reader = Reader::Float,
     .number = &RotateOptions::speed,
     .absentSetting = "collect_rotate_speed",
     .unit = RADIANS_PER_DEGREE},
    {.key = "runTime", .reader = Reader::Double, .number = &RotateOptions::runTime},
    {.key = "stopTime", .reader = Reader::Double, .number = &RotateOptions::stopTime},
    {.key = "spin", .reader = Reader::Bool, .flag = &RotateOptions::spin, .absent = 1.0, .unreadable = 1.0},
    {.key = "nowait", .reader = Reader::Bool, .flag = &RotateOptions::nowait, .absent = 1.0},
};

struct ScaleOptions {
    double value = 1.0; // factor of the object's scale
    double speed = 0.0; // percent of the scale per second
    bool nowait = false;
};

constexpr Parameter<ScaleOptions> scaleParameters[] = {
    {.key = "value", .reader = Reader::Double, .number = &ScaleOptions::value, .absent = 1.0},
    {.key = "speed", .reader = Reader::Double, .number = &ScaleOptions::speed, .absentSetting = "object_move_speed"},
    {.key = "nowait", .reader = Reader::Bool, .flag = &ScaleOptions::nowait},
};

// A random point of the rectangle's border, each edge chosen in proportion to its length.
Vector2d randomBorderPoint(int x, int y, int w, int h)
{
    const int c = std::rand() % (2 * w + 2 * h);
    if (c < w)
        return {static_cast<double>(x + std::rand() % w), static_cast<double>(y)};
    if (c < w + h)
        return {static_cast<double>(x + w), static_cast<double>(y + std::rand() % h)};
    if (c < 2 * w + h)
        return {static_cast<double>(x + std::rand() % w), static_cast<double>(y + h)};
    return {static_cast<double>(x), static_cast<double>(y + std::rand() % h)};
}

// Sends an object off the screen from where it stands towards a random point of the
// border, on the panel's top layer so that it flies over every scene.
void startFlightOff(Blitable* object, const VT_Rect& border, const RandomrectOptions& options)
{
    const Vector5d p = object->getPosition();
    const Vector2d aim = randomBorderPoint(static_cast<int>(border.x), static_cast<int>(border.y),
                                           static_cast<int>(border.w), static_cast<int>(border.h));
    const double a = Vector2d(p.x_, p.y_).angleTo(aim.x_, aim.y_);
    const double screen = std::hypot(SceneManager::getWidth(), SceneManager::getHeight());
    const double distance = screen / 2 + std::hypot(p.w_, p.h_) / 2;
    const Vector2d end = Vector2d(p.x_, p.y_).polarOffset(distance, a);
    // Snapped to whole pixels of the object's screen rectangle.
    const SDL_Rect rect = object->getRect();
    const double endX = std::trunc(end.x_ - rect.w / 2) + rect.w / 2.0;
    const double endY = std::trunc(end.y_ - rect.h / 2) + rect.h / 2.0;

    SceneManager::removeObject(object);
    SceneManager::getUI().addFixed(object, true);
    object->setOwner("ui");
    object->setOverlaysVisible(false);

    object->setMoveTime(options.time);
    object->setSpeed(options.speed);
    object->setStart(p.x_, p.y_, p.rho_);
    object->setEnd(endX, endY, 0.0);
    object->setRotating(true);
    object->setMoving(true);
    object->resetDone();
}

// "start": a turn from where the object stands, without end or by the angle.
void startRotation(Blitable* object, const VT_Rect& centre, const RotateOptions& options)
{
    if (centre.w > 0 && centre.h > 0)
        object->rotCenter_ = Vector2d(centre.x + centre.w / 2, centre.y + centre.h / 2);
    const Vector5d position = object->getPosition();
    Vector3d from(position.x_, position.y_, position.rho_);
    from.normalizeAngle();
    object->setTrajectory(Movable::TRAJ_ROTATION);
    object->setAccelerationTime(options.runTime);
    object->setDampingTime(options.stopTime);
    object->setStart(from.x_, from.y_, from.rho_);
    object->setEnd(from.x_, from.y_, from.rho_);
    object->isSpin_ = options.spin;
    if (options.angle == 0.0)
        object->endRho_ = std::numeric_limits<double>::max();
    else
        object->endRho_ = options.speed > 0.0 ? from.rho_ + options.angle : from.rho_ - options.angle;
    object->setSpeed(options.speed);
    object->setMoving(true);
}

// "stop": the turn ends at once, or runs on to the absolute angle and stops there.
void stopRotation(Blitable* object, const RotateOptions& options)
{
    if (!object->isMoving())
        return;
    object->Movable::stop();
    if (options.angle == 0.0)
        return;
    const Vector5d position = object->getPosition();
    object->setTrajectory(Movable::TRAJ_ROTATION_STOP);
    object->setAccelerationTime(options.runTime);
    object->setDampingTime(options.stopTime);
    object->setStart(position.x_, position.y_, position.rho_);
    object->setEnd(position.x_, position.y_, position.rho_);
    object->endRho_ = options.angle;
    object->setMoving(true);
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

bool funcMoveOscillation(Action& action, const std::string& source, const std::string& module)
{
    const OptionBlock block(action.value_, OptionScope::WholeArgument);
    const OscillationOptions options = readOptions(block, oscillationParameters);
    const Vector3d end = Vector3d::fromRectCentre(action.rect_);
    for (Serializable* object : referencedTargets(action, sourceOrHead(action, block, source), module,
                                                  "vantor::Action::funcMoveOscillation")) {
        auto* moved = dynamic_cast<Blitable*>(object);
        if (moved == nullptr)
            continue;
        // A motion under way goes on; either way the object takes one step now.
        if (!moved->isMoving()) {
            const Vector5d position = moved->getPosition();
            moved->setMoveTime(options.time);
            moved->setSpeed(options.speed);
            moved->setOscillationAmplitude(options.amplitude);
            moved->setOscillationSpeed(options.rate);
            moved->setOscillationFadeDelay(options.fadeDelay);
            moved->setOscillationFadeTime(options.fadeTime);
            moved->setTrajectory(Movable::TRAJ_OSCILLATION);
            moved->setEnd(end.x_, end.y_, 0.0);
            moved->setStart(position.x_, position.y_, position.rho_);
            moved->setMoving(true);
        }
        moved->updateMotion();
    }
    return true;
}

bool funcMoveRandomrect(Action& action, const std::string& source, const std::string& /*module*/)
{
    const OptionBlock block(action.value_, OptionScope::WholeArgument);
    const RandomrectOptions options = readOptions(block, randomrectParameters);
    const VT_Rect& border = action.rect_;
    if (static_cast<int>(border.w) <= 0 || static_cast<int>(border.h) <= 0)
        return true;
    bool done = true;
    for (Serializable* object :
         namedTargets(action, sourceOrHead(action, block, source), "vantor::Action::funcMoveRandomrect")) {
        auto* flying = dynamic_cast<Blitable*>(object);
        if (flying == nullptr)
            continue;
        if (!flying->isMoving() && !flying->isDone())
            startFlightOff(flying, border, options);
        done = done && flying->isDone();
    }
    return done || options.nowait;
}

bool funcMoveWaving(Action& action, const std::string& /*source*/, const std::string& module)
{
    // A swing needs its pivot and the two arm ends.
    if (action.points5d_.size() < 3)
        return true;
    const OptionBlock block(action.value_, OptionScope::WholeArgument);
    const WavingOptions options = readOptions(block, wavingParameters);
    std::vector<Vector2d> waypoints;
    for (const Vector5d& point : action.points5d_)
        waypoints.emplace_back(point.x_, point.y_);
    for (Serializable* object : referencedTargets(action, block.head(), module, "vantor::Action::funcMoveWaving")) {
        if (object == nullptr)
            continue;
        const std::int32_t type = object->getType();
        if (type != scene_types::OT_COLLECTOBJECT && type != scene_types::OT_COLLECTGROUP)
            continue;
        auto* item = dynamic_cast<Blitable*>(object);
        if (item == nullptr || item->isMoving())
            continue;
        item->startX_ = item->getX();
        item->startY_ = item->getY();
        item->startRho_ = item->getMotionRho();
        if (options.period > 0.0)
            item->setTime(options.period);
        item->colors_ = waypoints;
        item->setFraction(options.divider);
        item->setTrajectory(Movable::TRAJ_SWING);
        item->setMoving(options.start);
        item->updateMotion();
    }
    return true;
}

bool funcRotate(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    const std::vector<std::string> pieces = split(action.value_, "=");
    if (pieces.size() < 2)
        return true;
    const std::string& word = pieces[0];
    std::string rest = pieces[1];
    for (std::size_t i = 2; i < pieces.size(); ++i)
        rest += "=" + pieces[i];
    const OptionBlock block(rest, OptionScope::WholeArgument);
    const std::string& name = block.head();
    Serializable* object = ObjectManager::findObject(name);
    if (object == nullptr) {
        if (!name.empty())
            logNoTarget(action, name, "vantor::Action::funcRotate");
        return true;
    }
    auto* turning = dynamic_cast<Blitable*>(object);
    if (turning == nullptr)
        return true;
    const RotateOptions options = readOptions(block, rotateParameters);
    if (action.firstRun_) {
        if (word == "start")
            startRotation(turning, action.rect_, options);
        else if (word == "stop")
            stopRotation(turning, options);
    }
    return !(turning->isMoving() && !options.nowait);
}

bool funcScale(Action& action, const std::string& source, const std::string& module)
{
    const OptionBlock block(action.value_, OptionScope::WholeArgument);
    const ScaleOptions options = readOptions(block, scaleParameters);
    if (options.value <= 0.0)
        return true;
    // Looked up on every call: the objects may come and go while the rule waits.
    const std::vector<Serializable*> objects =
        action.firstRun_
            ? referencedTargets(action, sourceOrHead(action, block, source), module, "vantor::Action::funcScale")
            : Action::findTargets(sourceOrHead(action, block, source), module);
    bool scaling = false;
    for (Serializable* object : objects) {
        if (object == nullptr)
            continue;
        if (action.firstRun_) {
            Step scale(ST_SCALE, 0);
            scale.addArg(static_cast<float>(options.speed));
            scale.addArg(static_cast<float>(options.value));
            object->addStep(scale);
        }
        scaling = scaling || object->hasStep(ST_SCALE);
    }
    return options.nowait || !scaling;
}

} // namespace vantor::commands
