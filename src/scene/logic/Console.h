#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vantor {

// The developer console: a log of recent lines (actions run, events handled) and a
// one-line command prompt with a short history. Module state with free functions.
//
// It is a developer's tool: it is enabled only while the configuration switch "game_debug"
// is "true". While it is off, it is neither shown nor drawn, keys do not reach it, typed
// lines do not run, and the engine does not spend time formatting its trace lines.

// At most this many output lines are kept; older ones drop off the top.
inline constexpr std::size_t consoleMaxLines = 32;
// At most this many executed lines are kept in the history.
inline constexpr std::size_t consoleMaxHistory = 10;

// Whether the configuration switch "game_debug" is "true" (a missing key is off).
bool consoleIsEnabled();

// Appends a line given as narrow text (widened byte for byte, toWide).
void consolePrint(std::string_view text);
// Appends a wide line.
void consolePrintWide(std::u16string_view text);
// The common append of every printed line.
void consoleAddLine(std::u16string line);
// Empties the output and the history and resets the input line to the bare prompt ">";
// always true. Whether the console is shown or has the keyboard is left as it was.
bool consoleClear();

// Runs the input line: echoes it with " executed", builds an action from the text after the
// prompt (with an empty source) and executes it once with the source "Console" in the
// current module; a line that does not parse runs nothing. Then the line enters the
// history and the input returns to the bare prompt. Always true; does nothing while the
// console is disabled.
bool consoleExecute();
// Shows the previous or next history line in the input; false when the history is empty
// (or the console is disabled). Past the newest line the input becomes the bare prompt.
bool consoleHistoryBack();
bool consoleHistoryForth();

// The key handler's operations. Each does nothing while the console is disabled.
void consoleSetVisible(bool visible);
void consoleSetInputActive(bool active);
// Appends one character to the input line.
void consoleAppendChar(char16_t c);
// Erases the last character of the input line, never the prompt.
void consoleEraseChar();
// Shown: only while enabled.
bool consoleIsVisible();
// Shown with its input line active: it takes the keyboard.
bool consoleHasFocus();

// Draws the console over the frame while it is enabled and shown: a dark panel as tall as
// its lines, the lines in white with the current font, and the input line with a blinking
// caret while it takes input. Always true; a current font without a name or a line height
// ends the program.
bool consoleDraw();

// Read access to the console's state.
const std::deque<std::u16string>& consoleLines();   // output lines, oldest first
const std::deque<std::u16string>& consoleHistory(); // executed input lines, oldest first
const std::u16string& consoleInput();                // the input line, prompt included
std::int32_t consoleHistoryIndex();                // -1 after consoleClear

} // namespace vantor
