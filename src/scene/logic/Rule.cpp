/*
 * Moves a rule from idle through armed to done: activate arms it, and each execute call works
 * through the actions until one is unfinished, one resets the rule or the list ends. Progress is
 * kept in the flags and the actions, so a run can resume in a later frame.
 */
#include "scene/logic/Rule.h"

#include <utility>

#include "scene/base/Logger.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/ObjectManager";

} // namespace

Rule::Rule(std::string source, ObjectEvent type, std::int32_t typeMod, std::string dst)
    : source_(std::move(source)), type_(type), typeMod_(typeMod), dst_(std::move(dst))
{
}

void Rule::addAction(Action action)
{
    actions_.push_back(std::move(action));
}

bool Rule::matches(const Event& event) const
{
    return event.type_ == type_ && event.typeMod_ == typeMod_ && event.source_ == source_ && event.dst_ == dst_;
}

bool Rule::activate(const Event& event)
{
    if (!matches(event))
        return false;
    activated_ = true;
    // A match during a run replaces the module too, so the actions still to run receive the newer
    // one.
    module_ = event.module_;
    return true;
}

bool Rule::execute()
{
    if (!activated_)
        return false;
    // Set before the actions run, so a rule stopped halfway is not advanced again by later passes
    // of the same frame.
    isAlreadyProcessed_ = true;
    for (Action& action : actions_) {
        if (action.isExecuted())
            continue;
        if (!action.execute(source_, module_))
            return false; // resumed on the rule's next run
        if (action.isSelfReset()) {
            // This also clears the mark set above, so a new matching event can run the rule again
            // within the frame; later actions are not reached.
            reset();
            return false;
        }
    }
    isDone_ = true;
    return true;
}

void Rule::reset()
{
    activated_ = false;
    for (Action& action : actions_)
        action.reset();
    isAlreadyProcessed_ = false;
}

void Rule::dump() const
{
    VLOG(LOG_DEBUG, FILE_CONST, "vantor::Rule::dump")
        << "Dumping rule " << source_ << " " << static_cast<std::int32_t>(type_) << " " << typeMod_
        << ", activated_ = " << activated_ << logEnd;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        VLOG(LOG_DEBUG, FILE_CONST, "vantor::Rule::dump")
            << i << " action " << actions_[i].type_ << " " << actions_[i].value_ << " " << actions_[i].option_
            << logEnd;
}

template <class Archive>
void Rule::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Archives are read back in the order written, so reordering these lines breaks existing
    // snapshots.
    ar& make_nvp("source_", source_);
    ar& make_nvp("type_", type_);
    ar& make_nvp("typeMod_", typeMod_);
    ar& make_nvp("dst_", dst_);
    ar& make_nvp("module_", module_);
    ar& make_nvp("activated_", activated_);
    ar& make_nvp("actions_", actions_);
    ar& make_nvp("isAlreadyProcessed_", isAlreadyProcessed_);
    ar& make_nvp("isDone_", isDone_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Rule)
