#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/version.hpp>

#include "tarnel/Singleton.h"

namespace vantor {

class SetAsideItem;

// A path into the variable tree: the parts of a dotted name, empty parts dropped, so
// "a..b", ".a.b." and "a.b" all give (a, b), and the empty name or a name of dots gives
// the empty path, which stands for the root.
using LogicPath = std::vector<std::string>;
using LogicPathView = std::span<const std::string>;

// One value of the variable tree: first is the name of the node holding it (one path part,
// empty for a node never named), second the value.
class LogicVar {
public:
    // Copies and moves are spelled out: the virtual destructor would otherwise turn every
    // move of a subtree into a deep copy.
    LogicVar() = default;
    LogicVar(std::string name, std::string value);
    LogicVar(const LogicVar&) = default;
    LogicVar(LogicVar&&) = default;
    LogicVar& operator=(const LogicVar&) = default;
    LogicVar& operator=(LogicVar&&) = default;
    virtual ~LogicVar() = default;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::pair<std::string, std::string> content_;
};

// One node of the variable tree: its own value and its children by name. A node owns its
// subtree, so assigning a node replaces the whole subtree.
class LogicVarBucket {
public:
    LogicVarBucket() = default;
    explicit LogicVarBucket(LogicVar var);
    LogicVarBucket(std::string name, std::string value);
    LogicVarBucket(const LogicVarBucket&) = default;
    LogicVarBucket(LogicVarBucket&&) = default;
    LogicVarBucket& operator=(const LogicVarBucket&) = default;
    LogicVarBucket& operator=(LogicVarBucket&&) = default;
    virtual ~LogicVarBucket() = default;

    // Stores a fresh node (named by the last part, no children) at the path; the node
    // there loses its children. Missing nodes on the way are created. False for the empty
    // path, which would name the root.
    bool set(LogicPathView path, std::string value);
    // Stores the node (a copy, taken by value) at the path, creating missing nodes on the
    // way; true.
    bool setBucket(LogicPathView path, LogicVarBucket node);
    // A copy of the node at the path; an empty node when a part is missing.
    LogicVarBucket get(LogicPathView path) const;
    LogicVarBucket getBucket(std::string_view name) const;
    // Removes the node at the path. A part "*" without such a child clears the node it
    // stands in (children, name and value). False when a part is missing.
    bool erase(LogicPathView path);

    // The node at the path, or null: reading without copying a subtree.
    const LogicVarBucket* find(LogicPathView path) const;

    // Writes the node and then its children, in name order, one debug record each:
    // LogicVarBucket "name" = "value". The depth (0 at the root) is not printed.
    virtual void dump(int depth) const;
    // Appends every variable with a value in the subtree as (dotted name, value), parents
    // before children, the names starting with the prefix.
    virtual void collectVars(const std::string& prefix, std::vector<std::pair<std::string, std::string>>& vars) const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // Children by name, in byte-wise order of the names.
    std::map<std::string, LogicVarBucket, std::less<>> nodes_;
    LogicVar var_;

private:
    void clearNode();
};

// The store of logic variables: named text values in a tree addressed by dotted names.
// The variable tree travels with snapshots; the stack holds copies put aside and is not
// saved.
class LogicManager : public tarnel::Singleton<LogicManager> {
public:
    // The one store, created (and initialised) on first use, destroyed at exit.
    static LogicManager& instance();

    // Registers the single instance; throws SingletonInstanceException for a second one.
    LogicManager() = default;
    // Copies neither check nor register: the snapshot reader reads into a copy and assigns it back.
    LogicManager(const LogicManager&) = default;
    LogicManager& operator=(const LogicManager&) = default;
    virtual ~LogicManager() = default;

    virtual void init();
    // Sets the variable of a dotted name; a name that addresses the root is refused (false).
    virtual bool set(std::string_view name, std::string value);
    // Removes the variable and everything under it; a part "*" clears a whole level.
    virtual bool unset(std::string_view name);
    // The value of a variable, "" when it is missing.
    virtual std::string get(std::string_view name) const;
    // The value read as a decimal integer: leading blanks and a sign are allowed; 0 when it
    // is empty or does not start with a number; saturated to the int range.
    virtual std::int32_t getInt(std::string_view name) const;
    // Puts a copy of the subtree of the name (an empty node when it is missing) aside on the
    // stack, replacing an earlier copy of the same name; true.
    virtual bool push(std::string_view name);
    // Brings the copy of the name back, replacing the subtree, unless the name was missing
    // when it was put aside; the copy leaves the stack either way. True.
    virtual bool pop(std::string_view name);
    // Writes both trees to the log.
    virtual void dump() const;
    // Every variable of the tree, or of the stack, as (dotted name, value).
    virtual void dumpRoot(std::vector<std::pair<std::string, std::string>>& vars) const;
    virtual void dumpStack(std::vector<std::pair<std::string, std::string>>& vars) const;

    // A copy of the tree and the stack, which clearing a level leaves as they are, to be put
    // back in place of whatever they hold then.
    std::unique_ptr<SetAsideItem> setAside();

    // Only the variable tree travels with snapshots. The stack outlives their reading: a
    // level's content puts a variable aside before it loads the next level, whose own
    // variables replace the tree, and the next level takes it back.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    LogicVarBucket stack_; // not persisted
    LogicVarBucket root_;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::LogicVar, 0)
BOOST_CLASS_VERSION(vantor::LogicVarBucket, 0)
BOOST_CLASS_VERSION(vantor::LogicManager, 0)
