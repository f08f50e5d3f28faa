/*
 * Splits a command argument once, in the constructor, into a head and a key-value map that the
 * lookups then read without parsing again.
 */
#include "scene/logic/OptionBlock.h"

#include <vector>

namespace vantor {

OptionBlock::OptionBlock(std::string_view argument, OptionScope scope)
{
    const std::size_t brace = argument.find('{');
    hasBlock_ = brace != std::string_view::npos;
    switch (scope) {
    case OptionScope::AfterFirstBrace:
        // Without a brace the position is npos, so substr yields the whole argument as the head.
        head_ = argument.substr(0, brace);
        if (hasBlock_)
            options_ = parseKeyValues(std::string(argument.substr(brace + 1)));
        break;
    case OptionScope::WholeArgument:
        head_ = argument.substr(0, brace);
        options_ = parseKeyValues(std::string(argument));
        break;
    case OptionScope::SecondPiece: {
        const std::vector<std::string> pieces = split(argument, "{");
        // For "{a=1}" the only piece is "a=1}": it becomes the head and no options are read,
        // though hasBlock_ is true.
        if (!pieces.empty())
            head_ = pieces[0];
        if (pieces.size() > 1)
            options_ = parseKeyValues(pieces[1]);
        break;
    }
    }
}

const std::string* OptionBlock::find(const std::string& key) const
{
    // The returned pointer refers into options_, so it must not outlive this block.
    const auto found = options_.find(key);
    return found == options_.end() ? nullptr : &found->second;
}

std::string OptionBlock::text(const std::string& key, const std::string& fallback) const
{
    const std::string* value = find(key);
    return value != nullptr ? *value : fallback;
}

bool OptionBlock::flag(const std::string& key, bool fallback) const
{
    const std::string* value = find(key);
    return value != nullptr ? parseBool(*value, fallback) : fallback;
}

} // namespace vantor
