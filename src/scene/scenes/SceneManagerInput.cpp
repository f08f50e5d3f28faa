// The scene manager's event pump: window activation, the key bindings, typing into the
// focused edit box and the developer console, and the fixed shortcuts.
#include <array>
#include <string>

#include <SDL/SDL.h>

#include "platform/win32/Process.h"
#include "platform/win32/SystemCursor.h"
#include "scene/base/Configuration.h"
#include "scene/base/Exception.h"
#include "scene/base/LevelName.h"
#include "scene/base/TextHelpers.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/GameExit.h"
#include "scene/core/ProfileSettings.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/EditBox.h"
#include "scene/gui/GUIManager.h"
#include "scene/logic/Action.h"
#include "scene/logic/Console.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/sound/SoundManager.h"
#include "scene/sound/VideoManager.h"

namespace vantor {

using namespace scene_types;

namespace {

// Keys that carry a configurable list of action commands.
struct KeyBinding {
    int keySymbol;
    const char* configKey;
};

// The size must follow the list: with a larger number the spare entries would have key symbol 0
// and a null configKey, which runKeyBinding would hand on.
constexpr std::array<KeyBinding, 18> KEY_BINDINGS{{
    {SDLK_F1, "keyF1"},   {SDLK_F2, "keyF2"},   {SDLK_F3, "keyF3"},   {SDLK_F4, "keyF4"},   {SDLK_F5, "keyF5"},
    {SDLK_F6, "keyF6"},   {SDLK_F7, "keyF7"},   {SDLK_F8, "keyF8"},   {SDLK_F9, "keyF9"},   {SDLK_F10, "keyF10"},
    {SDLK_F11, "keyF11"}, {SDLK_F12, "keyF12"}, {SDLK_ESCAPE, "keyESC"}, {SDLK_m, "keyM"}, {SDLK_i, "keyI"},
    {SDLK_c, "keyC"},     {SDLK_p, "keyP"},     {SDLK_TAB, "keyTAB"},
}};

// What Shift makes of a key on the console's input line.
struct ShiftedKey {
    int keySymbol;
    char16_t shifted;
};

constexpr std::array<ShiftedKey, 14> SHIFTED_KEYS{{
    {'`', u'~'}, {'2', u'@'}, {'3', u'#'}, {'4', u'$'}, {'0', u')'}, {'6', u'^'}, {'7', u'&'},
    {'8', u'*'}, {'9', u'('}, {';', u':'}, {'-', u'_'}, {'+', u'+'}, {',', u'<'}, {'.', u'>'},
}};

// SDL gives a letter key the code of its small letter, with or without Shift, so capitals need no
// test here.
bool isLetter(int key)
{
    return key >= 'a' && key <= 'z';
}

bool isDigit(int key)
{
    return key >= '0' && key <= '9';
}

// A character the edit boxes take without Shift.
bool isPlainTyped(int key)
{
    return isLetter(key) || isDigit(key) || key == ' ' || key == '.' || key == ',';
}

bool isMouseEvent(Uint8 type)
{
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP;
}

// Whether the window and focus changes of the mouse count too (in full screen).
bool isFullScreenSetting()
{
    return getConfigString("full_screen", "") == "true";
}

// Typing on the console's input line; true when the key was taken.
bool typeIntoConsole(int key, bool shift)
{
    // With Shift each key counts as taken, even one that adds nothing, so Shift with Return or
    // Backspace does not reach the shortcuts in onKeyDown.
    if (shift) {
        for (const ShiftedKey& entry : SHIFTED_KEYS)
            if (entry.keySymbol == key)
                consoleAppendChar(entry.shifted);
        // Moves the code into the capitals: 'g' is 103, and 103 - 97 + 65 gives 71, 'G'.
        if (isLetter(key))
            consoleAppendChar(static_cast<char16_t>(key - 'a' + 'A'));
        return true;
    }
    if (isLetter(key) || isDigit(key) || key == ' ' || key == '.' || key == '=' || key == '-') {
        consoleAppendChar(static_cast<char16_t>(key));
        return true;
    }
    return false;
}

} // namespace

// Gives false only when SDL_QUIT is reached. Events are read into the member event_, from which
// the key handlers take their data, so each must be handled before the next is polled.
bool SceneManager::pollEvents()
{
    while (SDL_PollEvent(&event_) != 0) {
        // This stands ahead of the suspended_ test, since the event that brings the window back
        // arrives while suspended_ is still set and would otherwise be skipped with the rest.
        if (event_.type == SDL_ACTIVEEVENT) {
            const Uint8 state = event_.active.state;
            // state is a bit mask and may name several changes at once. A pointer that merely
            // leaves the window suspends the game in full screen, but not in windowed mode.
            const bool counts = (state & (SDL_APPACTIVE | SDL_APPINPUTFOCUS)) != 0
                                || ((state & SDL_APPMOUSEFOCUS) != 0 && isFullScreenSetting());
            if (counts) {
                if (event_.active.gain == 0)
                    suspend();
                else
                    resumeFromSuspend();
            }
        }
        // Minimised or without focus: the window's changes alone are followed.
        if (suspended_)
            continue;
        switch (event_.type) {
        case SDL_ACTIVEEVENT:
            // Here mouse focus counts in windowed mode too: when the pointer leaves, appActive_
            // turns false and onMouseMotion rests, while the game runs on. A loss that suspends
            // does not get this far.
            if ((event_.active.state & (SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS)) != 0)
                appActive_ = event_.active.gain == 1;
            break;
        // One key per frame: the keys behind it wait for the next frames.
        case SDL_KEYDOWN: onKeyDown(); return true;
        case SDL_KEYUP: onKeyUp(); return true;
        case SDL_MOUSEBUTTONDOWN: onMouseButtonDown(); break;
        case SDL_MOUSEBUTTONUP: onMouseButtonUp(); break;
        case SDL_QUIT: return false;
        default: break;
        }
    }
    if (paused_)
        return true;
    // Called once after the queue is empty, not for each SDL_MOUSEMOTION, so a burst of motions
    // costs one step.
    if (appActive_)
        onMouseMotion();
    // event_ still holds the last event taken from the queue. Windows may put the window's own
    // cursor back as the mouse moves, so the chosen one is set again.
    if (Cursor::isSystemCursor() && isMouseEvent(event_.type))
        platform::SetCursor(platform::LoadCursorA(nullptr, Cursor::getSystemCursorId()));
    return true;
}

bool SceneManager::suspend()
{
    suspended_ = true;
    SoundManager::instance().pause(0);
    if (VideoManager* videos = VideoManager::ifMade())
        videos->setSuspended(true);
    return true;
}

bool SceneManager::resumeFromSuspend()
{
    suspended_ = false;
    SoundManager::instance().resume(0);
    if (VideoManager* videos = VideoManager::ifMade())
        videos->setSuspended(false);
    return true;
}

void SceneManager::applySoundVolumes(const ProfileSettings& settings)
{
    SoundManager& sounds = SoundManager::instance();
    sounds.setMusicVolume(settings.audio_.music);
    sounds.setEffectVolume(settings.audio_.effects);
}

// The order of the steps decides who gets a key: Alt+Return, then the key's binding, then an
// active GUI, then typing, then the fixed shortcuts. An active GUI and the console's typing end
// the chain; a binding and the edit box do not.
bool SceneManager::onKeyDown()
{
    const int key = event_.key.keysym.sym;
    const SDLMod mod = event_.key.keysym.mod;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;

    if (alt && key == SDLK_RETURN) {
        requestFullScreen(!getRenderer().isFullScreen());
        return true;
    }
    // Read once, ahead of the binding, so the steps below go by the focus as it was when the key
    // came, even if a bound action changes it.
    const bool consoleFocus = consoleHasFocus();
    if (!consoleFocus)
        runKeyBinding(key);
    GUIManager& gui = GUIManager::instance();
    // The GUI gets the key twice, as a scancode and as a character; a unicode value of 0 means
    // that the key makes no character.
    if (gui.isActive()) {
        gui.onKeyDown(event_.key.keysym.scancode);
        if (event_.key.keysym.unicode != 0)
            gui.onChar(event_.key.keysym.unicode);
        return true;
    }

    // Typing: the focused edit box, or the console's input line while it has the keyboard.
    if (!consoleFocus && inputsEnabled_) {
        if (!shift && isPlainTyped(key))
            passCharToFocused(static_cast<char>(key));
        else if (shift && isLetter(key))
            passCharToFocused(static_cast<char>(key - 'a' + 'A'));
    }
    if (consoleFocus && typeIntoConsole(key, shift))
        return true;

    // The fixed shortcuts.
    switch (key) {
    case SDLK_BACKQUOTE: consoleSetVisible(!consoleIsVisible()); break;
    case SDLK_BACKSPACE:
        if (consoleFocus)
            consoleEraseChar();
        else if (inputsEnabled_)
            passEraseToFocused();
        break;
    case SDLK_RETURN:
        if (consoleFocus)
            consoleExecute();
        break;
    case SDLK_BACKSLASH:
        if (consoleIsVisible())
            consoleSetInputActive(!consoleFocus);
        break;
    case SDLK_j:
        if (inputsEnabled_)
            toggleJournal();
        break;
    case SDLK_UP:
        if (consoleFocus)
            consoleHistoryBack();
        break;
    case SDLK_DOWN:
        if (consoleFocus)
            consoleHistoryForth();
        break;
    case SDLK_F4:
        if (alt)
            Game::game_exit(0);
        break;
    default: break;
    }
    return true;
}

bool SceneManager::onKeyUp()
{
    GUIManager& gui = GUIManager::instance();
    if (gui.isActive())
        gui.onKeyUp(event_.key.keysym.scancode);
    return true;
}

// Looks the key up in KEY_BINDINGS and runs the commands of its setting from left to right: a
// value "a,b" makes two actions, one for a and one for b. An empty value or "$nop" leaves the key
// without effect.
void SceneManager::runKeyBinding(int keySymbol)
{
    const KeyBinding* binding = nullptr;
    for (const KeyBinding& entry : KEY_BINDINGS)
        if (entry.keySymbol == keySymbol)
            binding = &entry;
    if (binding == nullptr)
        return;
    const std::string value = getConfigString(binding->configKey, "");
    if (value.empty() || value == "$nop")
        return;
    for (const std::string& part : split(value, ",")) {
        try {
            Action action(part, std::string());
            // Run once: a bound action that needs several frames is not resumed.
            action.execute("Keyboard", getLevelName());
        } catch (const Exception&) {
            // Not a command line (already logged): the binding goes on with the next part.
        }
    }
}

bool SceneManager::passCharToFocused(char character)
{
    // dynamic_cast gives null both for no focused object and for one that is no EditBox, so the
    // character is then dropped. The result is true either way.
    if (auto* box = dynamic_cast<EditBox*>(findFocusedObject()); box != nullptr && box->getType() == OT_EDITBOX)
        box->insertChar(character);
    return true;
}

bool SceneManager::passEraseToFocused()
{
    if (auto* box = dynamic_cast<EditBox*>(findFocusedObject()); box != nullptr && box->getType() == OT_EDITBOX)
        box->erase();
    return true;
}

} // namespace vantor
