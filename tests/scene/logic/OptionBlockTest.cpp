#include "scene/logic/OptionBlock.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

constexpr OptionScope AFTER = OptionScope::AfterFirstBrace;
constexpr OptionScope WHOLE = OptionScope::WholeArgument;
constexpr OptionScope PIECE = OptionScope::SecondPiece;

struct OptionCase {
    const char* argument;
    OptionScope scope;
    const char* head;
    bool hasBlock;
    KeyValues options;
};

TEST(OptionBlock, EachReadingTakesTheArgumentApartAsItsCommandsHaveIt)
{
    const OptionCase cases[] = {
        // Items after the first "{" ($uevent, $hiddenoptions, $ui, $message).
        {"name{nowait=true}", AFTER, "name", true, {{"nowait", "true"}}},
        {"name", AFTER, "name", false, {}},
        {"", AFTER, "", false, {}},
        {"nowait=true", AFTER, "nowait=true", false, {}}, // a head is never an option
        {"{time=500}", AFTER, "", true, {{"time", "500"}}},
        {"set{compactNames=1", AFTER, "set", true, {{"compactNames", "1"}}}, // no "}"
        {"set{a=1;b=2;a=3}", AFTER, "set", true, {{"a", "3"}, {"b", "2"}}}, // the last wins
        {"set{a=1}b=2", AFTER, "set", true, {{"a", "1"}, {"b", "2"}}},      // read on after "}"
        {"set{a=1{b=2}", AFTER, "set", true, {}},                           // "1{b=2" holds a second "="
        {"set{{a=1}", AFTER, "set", true, {{"a", "1"}}},
        {"set{ k = v }", AFTER, "set", true, {{" k ", " v "}}}, // nothing trimmed
        {"set{a=;=b;c}", AFTER, "set", true, {}},
        {"on{message=m1|text=k1,k2^diff=easy}", AFTER, "on", true,
         {{"message", "m1"}, {"text", "k1,k2"}, {"diff", "easy"}}},
        {"{", AFTER, "", true, {}},
        // Items anywhere, the head included ($move, $move_composite, $walk, the sound fades).
        {"box{x=5;dy=-2}", WHOLE, "box", true, {{"x", "5"}, {"dy", "-2"}}},
        {"x=5", WHOLE, "x=5", false, {{"x", "5"}}},
        {"a=b;c{x=5}", WHOLE, "a=b;c", true, {{"a", "b"}, {"x", "5"}}},
        {"a=b{x=5}", WHOLE, "a=b", true, {}}, // the head's value runs into the block
        {"3{fadetime=200}", WHOLE, "3", true, {{"fadetime", "200"}}},
        {"{x=1;x=2", WHOLE, "", true, {{"x", "2"}}},
        {"box{a=1{b=2}", WHOLE, "box", true, {}},
        {"", WHOLE, "", false, {}},
        // The argument cut at every "{" (the variable commands).
        {"door=open{true=r1;nowait=1}", PIECE, "door=open", true, {{"true", "r1"}, {"nowait", "1"}}},
        {"a=1|b=2{false=r2", PIECE, "a=1|b=2", true, {{"false", "r2"}}},
        {"a{x=1{y=2}", PIECE, "a", true, {{"x", "1"}}}, // later pieces are dropped
        {"a{{x=1}", PIECE, "a", true, {{"x", "1"}}},
        {"{x=5}", PIECE, "x=5}", true, {}}, // the block opens the argument: it is the head
        {"x=5", PIECE, "x=5", false, {}},
        {"{", PIECE, "", true, {}},
        {"", PIECE, "", false, {}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + " read "
                     + (c.scope == AFTER ? "after the brace" : c.scope == WHOLE ? "whole" : "by pieces"));
        const OptionBlock block(c.argument, c.scope);
        EXPECT_EQ(block.head(), c.head);
        EXPECT_EQ(block.hasBlock(), c.hasBlock);
        EXPECT_EQ(block.options(), c.options);
    }
}

TEST(OptionBlock, LookupsFallBackOnlyWhereTheBlockSaysNothingUsable)
{
    const OptionBlock block("x{on=yes;off=0;word=maybe;n=12}", OptionScope::AfterFirstBrace);
    ASSERT_NE(block.find("n"), nullptr);
    EXPECT_EQ(*block.find("n"), "12");
    EXPECT_EQ(block.find("x"), nullptr);
    EXPECT_EQ(block.text("n", "7"), "12");
    EXPECT_EQ(block.text("missing", "7"), "7");
    EXPECT_EQ(block.text("missing"), "");
    EXPECT_TRUE(block.flag("on", false));
    EXPECT_FALSE(block.flag("off", true));
    // A value that is no truth value, or no value at all, leaves the fallback.
    EXPECT_TRUE(block.flag("word", true));
    EXPECT_FALSE(block.flag("word", false));
    EXPECT_TRUE(block.flag("missing", true));
    EXPECT_FALSE(block.flag("missing", false));
}

} // namespace
} // namespace vantor
