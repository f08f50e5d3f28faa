// The object manager's event bus and rule set.
#include <algorithm>
#include <iostream>
#include <utility>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/logic/Console.h"
#include "scene/logic/ObjectManager.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/ObjectManager";
constexpr std::uint64_t CODE_BUS_BUSY = 0x1000000080000010ULL; // warning level
constexpr std::uint64_t EXIT_FATAL = 42;

constexpr std::int32_t OT_COLLECTSLOT = 8;
const std::string CUSTOM_RULE_SOURCE = "__game";

// The position of a custom rule name in customRules_, or -1.
std::ptrdiff_t customRuleIndex(const std::string& name)
{
    const auto& names = ObjectManager::customRules_;
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : found - names.begin();
}

// The objects below the bus post their events through it.
[[maybe_unused]] const bool objectsPostHere = installEventPoster(&ObjectManager::postEvent);

} // namespace

bool ObjectManager::postEvent(Event event)
{
    BusIndex& index = syncedBusIndex();
    const std::size_t key = busKey(event);
    if (index.counts.contains(key)) {
        // The newest equal event is the one to update: an event posted several times before
        // the bus runs is handled once, with the latest value, in the place of its first post.
        const auto equal = std::find(bus_.rbegin(), bus_.rend(), event);
        if (equal != bus_.rend()) {
            if (equal->value_ != event.value_)
                *equal = std::move(event);
            return true;
        }
    }
    bus_.push_back(std::move(event));
    ++index.counts[key];
    ++index.size;
    return true;
}

// ------------------------------------------------------------------ queued events by key

ObjectManager::BusIndex& ObjectManager::busIndex()
{
    static BusIndex index;
    return index;
}

void ObjectManager::invalidateBusIndex()
{
    busIndex().valid = false;
}

std::size_t ObjectManager::busKey(const Event& event)
{
    // The fields that Event::operator== compares, value and serial number left out.
    const std::hash<std::string> text;
    std::size_t key = text(event.source_);
    const auto mix = [&key](std::size_t part) { key ^= part + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2); };
    mix(std::hash<std::int32_t>()(static_cast<std::int32_t>(event.type_)));
    mix(std::hash<std::int32_t>()(event.typeMod_));
    mix(text(event.dst_));
    mix(text(event.module_));
    return key;
}

ObjectManager::BusIndex& ObjectManager::syncedBusIndex()
{
    BusIndex& index = busIndex();
    if (!index.valid || index.size != bus_.size()) {
        index.counts.clear();
        for (const Event& queued : bus_)
            ++index.counts[busKey(queued)];
        index.size = bus_.size();
        index.valid = true;
    }
    return index;
}

void ObjectManager::busEmptied()
{
    BusIndex& index = busIndex();
    index.counts.clear();
    index.size = 0;
    index.valid = true;
}

// ------------------------------------------------------------------ rules by source

ObjectManager::RuleIndex& ObjectManager::ruleIndex()
{
    static RuleIndex index;
    return index;
}

void ObjectManager::invalidateRuleIndex()
{
    ruleIndex().valid = false;
}

const std::vector<std::size_t>* ObjectManager::rulesOf(const std::string& source)
{
    RuleIndex& index = ruleIndex();
    if (!index.valid || index.data != ruleset_.data() || index.size != ruleset_.size()) {
        index.bySource.clear();
        for (std::size_t i = 0; i < ruleset_.size(); ++i)
            index.bySource[ruleset_[i].source_].push_back(i);
        index.data = ruleset_.data();
        index.size = ruleset_.size();
        index.valid = true;
    }
    const auto rules = index.bySource.find(source);
    return rules == index.bySource.end() ? nullptr : &rules->second;
}

bool ObjectManager::addRule(Rule rule)
{
    if (const auto* sameSource = rulesOf(rule.source_)) {
        for (const std::size_t i : *sameSource) {
            const Rule& existing = ruleset_[i];
            if (existing.type_ == rule.type_ && existing.typeMod_ == rule.typeMod_ && existing.dst_ == rule.dst_) {
                VLOG(LOG_DEBUG, FILE_CONST, "vantor::ObjectManager::addRule")
                    << "WARNING rule already exists: " << rule.source_ << "("
                    << eventTypeText(rule.type_, rule.typeMod_) << ")" << logEnd;
                return false;
            }
        }
    }
    ruleset_.push_back(std::move(rule));
    // Appending keeps every position: the index grows with the rule instead of being rebuilt.
    RuleIndex& index = ruleIndex();
    if (index.valid && index.size + 1 == ruleset_.size()) {
        index.bySource[ruleset_.back().source_].push_back(ruleset_.size() - 1);
        index.data = ruleset_.data();
        index.size = ruleset_.size();
    }
    return true;
}

bool ObjectManager::hasRuleFor(const Event& event)
{
    if (const auto* rules = rulesOf(event.source_))
        for (const std::size_t i : *rules)
            if (ruleset_[i].matches(event))
                return true;
    return false;
}

bool ObjectManager::hasPendingRuleFor(const Event& event)
{
    if (const auto* rules = rulesOf(event.source_))
        for (const std::size_t i : *rules) {
            const Rule& rule = ruleset_[i];
            if (rule.matches(event) && rule.activated_ && !rule.isDone_)
                return true;
        }
    return false;
}

bool ObjectManager::hasRule(const std::string& source, ObjectEvent type, std::int32_t typeMod)
{
    if (const auto* rules = rulesOf(source))
        for (const std::size_t i : *rules)
            if (ruleset_[i].type_ == type && ruleset_[i].typeMod_ == typeMod)
                return true;
    return false;
}

void ObjectManager::resetProcessed()
{
    for (Rule& rule : ruleset_)
        rule.isAlreadyProcessed_ = false;
}

// ------------------------------------------------------------------ custom rules

void ObjectManager::registerCustomRule(Rule rule, const std::string& name)
{
    if (customRuleIndex(name) >= 0) {
        std::cout << "CRITICAL ERROR: custom rule " << name << " is already registered, shutting down" << std::endl;
        platform::exitProcess(EXIT_FATAL);
    }
    customRules_.push_back(name);
    rule.source_ = CUSTOM_RULE_SOURCE;
    rule.type_ = ObjectEvent::CustomRule;
    rule.typeMod_ = static_cast<std::int32_t>(customRules_.size());
    addRule(std::move(rule));
}

bool ObjectManager::fireCustomRule(const std::string& name)
{
    const std::ptrdiff_t index = customRuleIndex(name);
    if (index < 0) {
        VLOG(LOG_DEBUG, FILE_CONST, "vantor::ObjectManager::fireCustomRule")
            << "Warning! customRule \"" << name << "\" was not founded!" << logEnd;
        return false;
    }
    postEvent(Event(CUSTOM_RULE_SOURCE, ObjectEvent::CustomRule, static_cast<std::int32_t>(index + 1), "", "", ""));
    return true;
}

bool ObjectManager::isCustomRulePending(const std::string& name)
{
    const std::ptrdiff_t index = customRuleIndex(name);
    if (index < 0)
        return false;
    if (const auto* rules = rulesOf(CUSTOM_RULE_SOURCE))
        for (const std::size_t i : *rules) {
            const Rule& rule = ruleset_[i];
            if (rule.type_ == ObjectEvent::CustomRule && rule.typeMod_ == index + 1 && rule.dst_.empty()
                && rule.activated_ && !rule.isDone_)
                return true;
        }
    return false;
}

// ------------------------------------------------------------------ the passes

bool ObjectManager::offerEvent(const Event& event, bool trace)
{
    if (trace)
        event.log();
    notifyObservers(event);
    // Only the rules of the event's source can match; the first of them in the rule set's
    // order that matches takes it, active or done alike.
    const auto* rules = rulesOf(event.source_);
    if (rules == nullptr)
        return false;
    for (const std::size_t i : *rules)
        if (ruleset_[i].activate(event))
            return true;
    return false;
}

void ObjectManager::useItemOnTarget(const Event& event)
{
    Serializable* item = findObject(event.source_);
    Serializable* target = findObject(event.dst_);
    if (item == nullptr || target == nullptr || item == target)
        return;
    if (item->getType() == OT_COLLECTSLOT || target->getType() == OT_COLLECTSLOT)
        return;
    item->acceptItem(target);
}

void ObjectManager::runRules()
{
    // By position: a rule's actions may post events, never add rules.
    for (std::size_t i = 0; i < ruleset_.size(); ++i) {
        Rule& rule = ruleset_[i];
        if (rule.activated_ && !rule.isAlreadyProcessed_ && !rule.isDone_)
            rule.execute();
    }
}

bool ObjectManager::processEvents(bool firstPass)
{
    // Formatting the trace lines costs time that only a developer watching the console wants.
    const bool trace = consoleIsEnabled();

    if (firstPass) {
        // Released buttons only; events posted meanwhile join the same walk.
        for (std::size_t i = 0; i < bus_.size();) {
            if (bus_[i].type_ != ObjectEvent::Unpressed) {
                ++i;
                continue;
            }
            offerEvent(bus_[i], trace);
            BusIndex& index = syncedBusIndex();
            if (const auto count = index.counts.find(busKey(bus_[i])); count != index.counts.end() && --count->second == 0)
                index.counts.erase(count);
            bus_.erase(bus_.begin() + static_cast<std::ptrdiff_t>(i));
            --index.size;
        }
        // Rules still running from earlier frames advance once, before the frame's input.
        runRules();
        return true;
    }

    for (int pass = 1;; ++pass) {
        // By position, re-reading the length: observers may post while the walk goes on,
        // and a deque keeps the walked event in place while the queue grows.
        for (std::size_t i = 0; i < bus_.size(); ++i) {
            const Event& event = bus_[i];
            // An item used on a target that no rule took falls back on the item itself.
            if (!offerEvent(event, trace) && event.type_ == ObjectEvent::PickInv)
                useItemOnTarget(event);
        }
        bus_.clear();
        busEmptied();
        runRules();
        if (bus_.empty())
            return true;
        if (pass == MAX_PASSES_PER_FRAME) {
            // Rules that keep re-posting their own triggers would hold the frame forever.
            VLOG(CODE_BUS_BUSY, FILE_CONST, "vantor::ObjectManager::processEvents")
                << "WARNING: event bus still busy after " << pass << " passes, " << bus_.size()
                << " events wait for the next frame" << logEnd;
            return true;
        }
    }
}

void ObjectManager::dumpBus()
{
    if (bus_.empty())
        return;
    for (std::size_t i = 0; i < bus_.size(); ++i) {
        const Event& event = bus_[i];
        VLOG(LOG_DEBUG, FILE_CONST, "vantor::ObjectManager::dumpBus")
            << i << " " << event.id_ << " type=\"" << eventTypeText(event.type_, event.typeMod_) << "\", mod=\""
            << event.typeMod_ << "\", src=\"" << event.source_ << "\", dst=\"" << event.dst_ << "\", val=\""
            << event.value_ << "\", mod=\"" << event.module_ << "\"" << logEnd;
    }
    VLOG(LOG_DEBUG, FILE_CONST, "vantor::ObjectManager::dumpBus") << logEnd;
}

} // namespace vantor
