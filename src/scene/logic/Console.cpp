#include "scene/logic/Console.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/Exception.h"
#include "scene/base/LevelName.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/Action.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/Texture.h"
#include "scene/renderer/Vertex.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

namespace {

constexpr std::uint64_t EXIT_NO_FONT = 42;

// The objects below the console print their lines on it.
[[maybe_unused]] const bool objectsPrintHere = installConsolePrinter(&consolePrint);

// The panel is as many lines high as it holds; a line is the screen height over this.
constexpr double LINES_PER_SCREEN = static_cast<double>(consoleMaxLines) + 5.0;
constexpr float PANEL_OPACITY = 0.7f;
constexpr int TEXT_LEFT = 5; // pixels
constexpr std::uint32_t CARET_SHOWN_MS = 500;
constexpr std::uint32_t CARET_CYCLE_MS = 1000;

struct ConsoleState {
    bool visible = false;
    bool inputActive = false;
    std::u16string input = u">";
    std::deque<std::u16string> lines;
    std::deque<std::u16string> history;
    std::int32_t historyIndex = 0;
    std::uint32_t blinkTime = 0; // ms into the input cursor's blink cycle
};

// The input line back to the bare prompt. (Assigning the one-character literal trips a
// false overlap warning of GCC 12 in optimised builds.)
void resetInput(std::u16string& input)
{
    input.clear();
    input.push_back(u'>');
}

ConsoleState& state()
{
    static ConsoleState console;
    return console;
}

} // namespace

bool consoleIsEnabled()
{
    // Looked up without inserting: reading the switch must not add it to the configuration.
    const auto entry = configuration_.find("game_debug");
    return entry != configuration_.end() && entry->second == "true";
}

void consolePrint(std::string_view text)
{
    consoleAddLine(toWide(text));
}

void consolePrintWide(std::u16string_view text)
{
    consoleAddLine(std::u16string(text));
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
    resetInput(console.input);
    return true;
}

bool consoleExecute()
{
    if (!consoleIsEnabled())
        return true;
    auto& console = state();
    std::u16string echo = console.input;
    echo.append(u" executed");
    consoleAddLine(std::move(echo));

    // The prompt is not part of the command.
    const std::string text = toNarrow(console.input);
    const std::string line = text.empty() ? text : text.substr(1);
    try {
        Action action(line, std::string());
        // Run once and dropped: a command that needs several frames only takes its first step.
        action.execute("Console", getLevelName());
    } catch (const Exception&) {
        // Not a command line; the exception has logged itself.
    }

    console.history.push_back(console.input);
    while (console.history.size() > consoleMaxHistory)
        console.history.pop_front();
    console.historyIndex = static_cast<std::int32_t>(console.history.size());
    resetInput(console.input);
    return true;
}

namespace {

// The history ready to walk: the console is enabled and has lines. An empty history marks
// the index.
bool historyWalkable(ConsoleState& console)
{
    if (!consoleIsEnabled())
        return false;
    if (console.history.empty()) {
        console.historyIndex = -1;
        return false;
    }
    return true;
}

} // namespace

bool consoleHistoryBack()
{
    auto& console = state();
    if (!historyWalkable(console))
        return false;
    console.historyIndex = std::max(console.historyIndex - 1, 0);
    const auto newest = static_cast<std::int32_t>(console.history.size()) - 1;
    console.input = console.history[static_cast<std::size_t>(std::min(console.historyIndex, newest))];
    return true;
}

bool consoleHistoryForth()
{
    auto& console = state();
    if (!historyWalkable(console))
        return false;
    const auto count = static_cast<std::int32_t>(console.history.size());
    ++console.historyIndex;
    if (console.historyIndex >= 0 && console.historyIndex < count) {
        console.input = console.history[static_cast<std::size_t>(console.historyIndex)];
    } else {
        console.historyIndex = count;
        resetInput(console.input);
    }
    return true;
}

void consoleSetVisible(bool visible)
{
    if (consoleIsEnabled())
        state().visible = visible;
}

void consoleSetInputActive(bool active)
{
    if (consoleIsEnabled())
        state().inputActive = active;
}

void consoleAppendChar(char16_t c)
{
    if (consoleIsEnabled())
        state().input.push_back(c);
}

void consoleEraseChar()
{
    auto& input = state().input;
    if (consoleIsEnabled() && input.size() > 1)
        input.pop_back();
}

bool consoleIsVisible()
{
    return consoleIsEnabled() && state().visible;
}

bool consoleHasFocus()
{
    return consoleIsVisible() && state().inputActive;
}

bool consoleDraw()
{
    if (!consoleIsVisible())
        return true;
    auto& console = state();

    const Font& font = FontManager::getCurrentFont();
    if (font.getName().empty() || font.getBaseSize() == 0.0) {
        std::cout << "FONT " << font.getName() << " not found" << std::endl;
        platform::exitProcess(EXIT_NO_FONT);
    }
    const double lineHeight = SceneManager::getHeight() / LINES_PER_SCREEN;
    const double scale = lineHeight / font.getBaseSize();
    const auto width = static_cast<float>(SceneManager::getWidth());
    const auto height = static_cast<float>(static_cast<int>(static_cast<double>(console.lines.size()) * lineHeight));

    RendererBase& renderer = getRenderer();
    renderer.flushQuads();
    renderer.unbindTexture();
    renderer.enableDefaultBlending();
    const auto corner = [](float x, float y) { return Vertex(x, y, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, PANEL_OPACITY); };
    renderer.drawQuad(corner(-1.0f, -1.0f), corner(width + 1.0f, -1.0f), corner(width + 1.0f, height + 1.0f),
                      corner(-1.0f, height + 1.0f), Texture());
    renderer.flushQuads();

    // White lines, oldest first, each print moving the pen one line down.
    int x = TEXT_LEFT;
    int y = 0;
    for (const std::u16string& line : console.lines) {
        x = TEXT_LEFT;
        printWideText(x, y, line, scale, 255, 255, 255, false, false, true);
    }
    if (console.inputActive) {
        x = TEXT_LEFT;
        printWideText(x, y, console.input, scale, 255, 255, 255, false, true, false);
        // The caret shows for the first half of a cycle of about a second.
        console.blinkTime += static_cast<std::uint32_t>(getFrameTime());
        if (console.blinkTime < CARET_SHOWN_MS)
            printWideText(x, y, u"_", scale, 255, 255, 255, false, false, false);
        if (console.blinkTime > CARET_CYCLE_MS)
            console.blinkTime = 0;
    }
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
