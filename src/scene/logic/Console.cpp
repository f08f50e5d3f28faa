#include "scene/logic/Console.h"

#include <utility>

#include "scene/object/TextHelpers.h"

namespace vantor {

namespace {

struct ConsoleState {
    std::u16string input = u">";
    std::deque<std::u16string> lines;
    std::deque<std::u16string> history;
    std::int32_t historyIndex = 0;
};

ConsoleState& state()
{
    static ConsoleState console;
    return console;
}

} // namespace

void consolePrint(std::string_view text)
{
    consoleAddLine(toWide(text));
}

void consoleAddLine(std::u16string line)
{
    auto& lines = state().lines;
    lines.push_back(std::move(line));
    while (lines.size() > consoleMaxLines)
        lines.pop_front();
}

bool consoleClear()
{
    auto& console = state();
    console.historyIndex = -1;
    console.lines.clear();
    console.history.clear();
    console.input = u">";
    return true;
}

const std::deque<std::u16string>& consoleLines()
{
    return state().lines;
}

const std::deque<std::u16string>& consoleHistory()
{
    return state().history;
}

const std::u16string& consoleInput()
{
    return state().input;
}

std::int32_t consoleHistoryIndex()
{
    return state().historyIndex;
}

} // namespace vantor
