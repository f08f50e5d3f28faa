#pragma once

#include <string>
#include <string_view>

#include "scene/base/TextHelpers.h"

namespace vantor {

// Which part of a command argument its option items are read from. Each command keeps the
// reading it has always had: content is written against it, and the readings differ on
// odd text (a key=value head, a second "{", a block that opens the argument).
enum class OptionScope {
    // Items after the first "{"; none without one.
    AfterFirstBrace,
    // Items anywhere in the argument, the head included.
    WholeArgument,
    // The argument is cut at every "{" with empty pieces dropped: the first piece is the
    // head, the second holds the items and any later piece is ignored. An argument that
    // opens with "{" therefore has its block as its head.
    SecondPiece,
};

// A command argument "head{key=value;key=value}" taken apart: the head (the target, the
// mode, the custom rule...) and its options. Items are separated by ";", "|" or "^"; a value
// ends at "}" and reading goes on after it; a later key replaces an earlier one; an item
// with an empty key or value, or with a second "=", is dropped. A missing "}" ends the
// block at the end of the argument. Nothing is trimmed.
class OptionBlock {
public:
    OptionBlock(std::string_view argument, OptionScope scope);

    // The text before the first "{" (the whole argument without one); for SecondPiece the
    // first piece.
    const std::string& head() const { return head_; }
    // The argument holds a "{".
    bool hasBlock() const { return hasBlock_; }
    const KeyValues& options() const { return options_; }

    // The value of the key; null when the block does not give it.
    const std::string* find(const std::string& key) const;
    // The value of the key, else the fallback.
    std::string text(const std::string& key, const std::string& fallback = std::string()) const;
    // The value of the key read as a truth value ("true", "1", "yes" / "false", "0", "no");
    // the fallback when the key is missing or its value is no truth value.
    bool flag(const std::string& key, bool fallback) const;

private:
    std::string head_;
    bool hasBlock_ = false;
    KeyValues options_;
};

} // namespace vantor
