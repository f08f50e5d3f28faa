#include "scene/logic/LogicManager.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/core/LevelItems.h"
#include "scene/logic/NestingLevel.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/LogicManager";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

// The parts of a variable's name ("a.b.c": three), each a level of the tree: far more than
// any story needs, few enough that the tree is walked, copied and read by recursion safely.
constexpr std::size_t MOST_VARIABLE_PARTS = 64;
// The buckets around the one being read.
thread_local int bucketsBeingRead = 0;

// A name of more parts than are kept, which is left alone with a warning.
bool tooDeep(const LogicPath& path, std::string_view name, const char* function)
{
    if (path.size() <= MOST_VARIABLE_PARTS)
        return false;
    VLOG(CODE_WARNING, FILE_CONST, function)
        << "WARNING: variable \"" << name.substr(0, 64) << "...\" has " << path.size() << " parts, more than the "
        << MOST_VARIABLE_PARTS << " kept; it is left alone" << logEnd;
    return true;
}

} // namespace

LogicVar::LogicVar(std::string name, std::string value) : content_(std::move(name), std::move(value)) {}

LogicVarBucket::LogicVarBucket(LogicVar var) : var_(std::move(var)) {}

LogicVarBucket::LogicVarBucket(std::string name, std::string value) : var_(std::move(name), std::move(value)) {}

bool LogicVarBucket::set(LogicPathView path, std::string value)
{
    if (path.empty())
        return false; // a value needs a named node; the root has no name
    return setBucket(path, LogicVarBucket(path.back(), std::move(value)));
}

bool LogicVarBucket::setBucket(LogicPathView path, LogicVarBucket node)
{
    // The node arrives as a copy, so storing a node of this very subtree is safe.
    if (path.empty()) {
        *this = std::move(node);
        return true;
    }
    auto child = nodes_.find(path.front());
    if (child == nodes_.end())
        child = nodes_.emplace(path.front(), LogicVarBucket(path.front(), std::string())).first;
    if (path.size() > 1)
        return child->second.setBucket(path.subspan(1), std::move(node));
    child->second = std::move(node);
    return true;
}

const LogicVarBucket* LogicVarBucket::find(LogicPathView path) const
{
    const LogicVarBucket* node = this;
    for (const std::string& part : path) {
        const auto child = node->nodes_.find(part);
        if (child == node->nodes_.end())
            return nullptr;
        node = &child->second;
    }
    return node;
}

LogicVarBucket LogicVarBucket::get(LogicPathView path) const
{
    const LogicVarBucket* node = find(path);
    return node != nullptr ? *node : LogicVarBucket();
}

LogicVarBucket LogicVarBucket::getBucket(std::string_view name) const
{
    return get(split(name, "."));
}

bool LogicVarBucket::erase(LogicPathView path)
{
    if (path.empty()) {
        clearNode();
        return true;
    }
    const auto child = nodes_.find(path.front());
    if (child == nodes_.end()) {
        // "*" stands for every child, and also takes this node's own value and name.
        if (path.front() != "*")
            return false;
        clearNode();
        return true;
    }
    if (path.size() > 1)
        return child->second.erase(path.subspan(1));
    nodes_.erase(child);
    return true;
}

void LogicVarBucket::dump(int depth) const
{
    VLOG(LOG_DEBUG, FILE_CONST, "vantor::LogicVarBucket::dump")
        << "LogicVarBucket \"" << var_.content_.first << "\" = \"" << var_.content_.second << "\"" << logEnd;
    for (const auto& [name, child] : nodes_)
        child.dump(depth + 1);
}

void LogicVarBucket::collectVars(const std::string& prefix,
                                 std::vector<std::pair<std::string, std::string>>& vars) const
{
    const std::string full = prefix + var_.content_.first;
    if (!var_.content_.second.empty())
        vars.emplace_back(full, var_.content_.second);
    // Children are named under this node whether or not it holds a value itself.
    const std::string childPrefix = full.empty() ? prefix : full + ".";
    for (const auto& [name, child] : nodes_)
        child.collectVars(childPrefix, vars);
}

void LogicVarBucket::clearNode()
{
    nodes_.clear();
    var_ = LogicVar();
}

LogicManager& LogicManager::instance()
{
    static LogicManager manager;
    static const bool initialised = (manager.init(), true);
    (void)initialised;
    return manager;
}

void LogicManager::init() {}

bool LogicManager::set(std::string_view name, std::string value)
{
    const LogicPath path = split(name, ".");
    if (path.empty() || tooDeep(path, name, "vantor::LogicManager::set"))
        return false;
    return root_.set(path, std::move(value));
}

bool LogicManager::unset(std::string_view name)
{
    const LogicPath path = split(name, ".");
    return !tooDeep(path, name, "vantor::LogicManager::unset") && root_.erase(path);
}

std::string LogicManager::get(std::string_view name) const
{
    const LogicVarBucket* node = root_.find(split(name, "."));
    return node != nullptr ? node->var_.content_.second : std::string();
}

std::int32_t LogicManager::getInt(std::string_view name) const
{
    const std::string text = get(name);
    if (text.empty())
        return 0;
    // strtol reads as "%d" does (blanks, sign, decimal digits) but reports overflow, which
    // is clamped instead of being left undefined.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<std::int32_t>(value);
}

bool LogicManager::push(std::string_view name)
{
    const LogicPath path = split(name, ".");
    if (tooDeep(path, name, "vantor::LogicManager::push"))
        return false;
    return stack_.setBucket(path, root_.get(path));
}

bool LogicManager::pop(std::string_view name)
{
    const LogicPath path = split(name, ".");
    if (tooDeep(path, name, "vantor::LogicManager::pop"))
        return false;
    LogicVarBucket saved = stack_.get(path);
    // A copy without a name was taken of a missing variable (or of the root): what the
    // variable became since then stays.
    if (!saved.var_.content_.first.empty())
        root_.setBucket(path, std::move(saved));
    stack_.erase(path);
    return true;
}

void LogicManager::dump() const
{
    VLOG(LOG_DEBUG, FILE_CONST, "vantor::LogicManager::dump") << "dumping root" << logEnd;
    root_.dump(0);
    VLOG(LOG_DEBUG, FILE_CONST, "vantor::LogicManager::dump") << "dumping stack" << logEnd;
    stack_.dump(0);
    VLOG(LOG_DEBUG, FILE_CONST, "vantor::LogicManager::dump") << logEnd;
    VLOG(LOG_DEBUG, FILE_CONST, "vantor::LogicManager::dump") << logEnd;
}

void LogicManager::dumpRoot(std::vector<std::pair<std::string, std::string>>& vars) const
{
    root_.collectVars(std::string(), vars);
}

void LogicManager::dumpStack(std::vector<std::pair<std::string, std::string>>& vars) const
{
    stack_.collectVars(std::string(), vars);
}

namespace {

class SetAsideVariables final : public SetAsideItem {
public:
    explicit SetAsideVariables(LogicManager& manager) : manager_(manager), root_(manager.root_), stack_(manager.stack_)
    {
    }

private:
    void moveBack() override
    {
        manager_.root_ = std::move(root_);
        manager_.stack_ = std::move(stack_);
    }
    // Nothing to end: the copy goes with the item.
    void endContents() override {}

    LogicManager& manager_;
    LogicVarBucket root_;
    LogicVarBucket stack_;
};

} // namespace

std::unique_ptr<SetAsideItem> LogicManager::setAside()
{
    return std::make_unique<SetAsideVariables>(*this);
}

template <class Archive>
void LogicVar::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("content_", content_);
}

template <class Archive>
void LogicVarBucket::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    if constexpr (Archive::is_loading::value) {
        // Below the root, one level for each part of a name.
        const NestingLevel level(bucketsBeingRead, static_cast<int>(MOST_VARIABLE_PARTS), "variables: nodes_");
        ar& make_nvp("nodes_", nodes_);
    } else {
        ar& make_nvp("nodes_", nodes_);
    }
    ar& make_nvp("var_", var_);
}

template <class Archive>
void LogicManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("root_", root_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::LogicVar)
VANTOR_INSTANTIATE_SERIALIZE(vantor::LogicVarBucket)
VANTOR_INSTANTIATE_SERIALIZE(vantor::LogicManager)
