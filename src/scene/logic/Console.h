#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vantor {

// The developer console: a log of recent lines (actions run, events handled) and a
// one-line command prompt with a short history. Module state with free functions.

// At most this many output lines are kept; older ones drop off the top.
inline constexpr std::size_t consoleMaxLines = 32;

// Appends a line given as narrow text (widened byte for byte, toWide).
void consolePrint(std::string_view text);
// The common append of every printed line.
void consoleAddLine(std::u16string line);
// Empties the output and the history and resets the input line to the bare prompt ">";
// always true. Whether the console is shown or has the keyboard is left as it was.
bool consoleClear();

// Read access to the console's state.
const std::deque<std::u16string>& consoleLines();   // output lines, oldest first
const std::deque<std::u16string>& consoleHistory(); // executed input lines, oldest first
const std::u16string& consoleInput();                // the input line, prompt included
std::int32_t consoleHistoryIndex();                // -1 after consoleClear

} // namespace vantor
