// Action text as rules and the console give it: each line is parsed as a command, its
// argument read as an option block in every reading commands use, and as variable
// assignments.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/Action.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/OptionBlock.h"

using namespace vantor;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    fuzz::useScratchUserFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : split(text, "\n")) {
        Action action;
        if (!action.parse(line, "source"))
            continue;
        for (OptionScope scope : {OptionScope::AfterFirstBrace, OptionScope::WholeArgument, OptionScope::SecondPiece}) {
            const OptionBlock block(action.value_, scope);
            block.flag("nowait", false);
            block.text("time", "0");
        }
        const VarAssignments assignments = parseVarAssignments(action.value_, ",");
        LogicManager& variables = LogicManager::instance();
        for (const auto& [name, value] : assignments.assignments_) {
            variables.set(name, value);
            variables.get(name);
        }
        for (const auto& [name, value] : assignments.assignments_)
            variables.unset(name);
    }
    return 0;
}
