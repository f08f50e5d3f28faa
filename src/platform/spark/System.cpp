/*
 * Drives groups through time: update limits the incoming step, then either passes it on whole or,
 * in adaptive mode, saves up short steps and splits long ones before calling step. The step
 * settings are shared by every system, while the time saved up belongs to each one.
 */
#include "platform/spark/System.h"

#include <algorithm>
#include <cmath>

#include "platform/spark/Emitter.h"
#include "platform/spark/Group.h"

namespace SPK {

namespace {
struct StepSettings {
    bool clamp = false;
    float clampMax = 1.0f;
    bool adaptive = false;
    float minStep = 0.0f;
    float maxStep = 0.0f;
};
StepSettings settings;
} // namespace

void System::setClampStep(bool clamp, float max)
{
    settings.clamp = clamp;
    settings.clampMax = max;
}

void System::useAdaptiveStep(float min, float max)
{
    settings.adaptive = true;
    settings.minStep = min;
    settings.maxStep = max;
}

void System::useRealStep() { settings.adaptive = false; }

void System::listChildren(std::vector<Registerable*>& children) const
{
    children.insert(children.end(), groups_.begin(), groups_.end());
}

void System::copyChildren()
{
    for (Group*& group : groups_)
        if (group != nullptr && !group->isShared())
            group = Factory::copy(group);
}

void System::addGroup(Group* group)
{
    // A group listed twice would be stepped and drawn twice.
    if (group == nullptr || std::find(groups_.begin(), groups_.end(), group) != groups_.end())
        return;
    groups_.push_back(group);
    // A group added late takes the current transform at once, without waiting for the next
    // updateTransform.
    group->updateTransform(transformPosition_);
}

// Only takes the group off the list; it is not deleted here.
void System::removeGroup(Group* group) { std::erase(groups_, group); }

std::size_t System::getNbParticles() const
{
    std::size_t count = 0;
    for (const Group* group : groups_)
        count += group->getNbParticles();
    return count;
}

// Storing a new position does not move the groups; this call passes it on.
void System::updateTransform()
{
    for (Group* group : groups_)
        group->updateTransform(transformPosition_);
}

void System::step(float seconds)
{
    bool alive = false;
    // The update stands first so that it runs for every group; the other way round, the first
    // living group would stop the rest from being stepped.
    for (Group* group : groups_)
        alive = group->update(seconds) || alive;
    alive_ = alive;
}

bool System::update(float seconds)
{
    if (!(seconds >= 0.0f))
        seconds = 0.0f; // a negative or NaN step moves nothing
    if (settings.clamp && seconds > settings.clampMax)
        seconds = settings.clampMax;
    if (!settings.adaptive) {
        step(seconds);
        return alive_;
    }
    pending_ += seconds;
    if (pending_ < settings.minStep) {
        // Too short to step: only the life question is asked again.
        bool alive = false;
        for (const Group* group : groups_)
            alive = alive || group->getNbParticles() > 0 ||
                    std::any_of(group->getEmitters().begin(), group->getEmitters().end(),
                                [](const Emitter* e) { return e->canEmit(); });
        return alive;
    }
    const float total = pending_;
    // The whole sum is used up by the parts below, so no remainder carries over.
    pending_ = 0.0f;
    // Counted in floats: a long step over a short maximum (or an endless step without a
    // clamp) asks for more parts than an int holds; it gets MAX_PARTS, each longer.
    const float wanted = settings.maxStep > 0.0f ? std::ceil(total / settings.maxStep) : 1.0f;
    // A total of 0.25 with a maximum of 0.1 gives 3 parts of about 0.083. A total of 0 still gives
    // one part, and the comparison comes before the cast so that an infinite count never reaches
    // the int conversion.
    const int parts = wanted < static_cast<float>(MAX_PARTS) ? std::max(1, static_cast<int>(wanted)) : MAX_PARTS;
    for (int i = 0; i < parts; ++i)
        step(total / static_cast<float>(parts));
    return alive_;
}

void System::render() const
{
    for (Group* group : groups_)
        group->render();
}

} // namespace SPK
