// Command bodies that drive the interface layer: the cursor layer, the player's input
// switches, the panel's main part, menus shown as pop-ups, covered scenes, pop-up messages
// and the player roster of the main menu.
#include <algorithm>
#include <cstdlib>

#include "scene/core/Configuration.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/EditBox.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/Roster.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Logger.h"
#include "scene/object/TextHelpers.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/StringManager.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/ObjectManager";
constexpr std::uint64_t CODE_NO_TARGET = 0x1000000080000000ULL; // a warning

constexpr std::int32_t OT_EDITBOX = 46;
constexpr std::int32_t OT_POPUPMESSAGE = 50;
constexpr const char* ROSTER_NAME = "__roster";
constexpr int DIFFICULTY_COUNT = 5;

// A switch as "$controls" sets it: "on", "off" or "toggle" (the opposite of now); false
// for any other word, which leaves the switch alone.
bool switchValue(const std::string& word, bool current, bool& result)
{
    if (word == "on")
        result = true;
    else if (word == "off")
        result = false;
    else if (word == "toggle")
        result = !current;
    else
        return false;
    return true;
}

// The argument's word before its option block, and the options in the block.
struct ModeAndOptions {
    std::string mode;
    KeyValues options;
};

ModeAndOptions splitOptions(const std::string& argument)
{
    const std::size_t brace = argument.find('{');
    if (brace == std::string::npos)
        return {argument, {}};
    return {argument.substr(0, brace), parseKeyValues(argument.substr(brace + 1))};
}

std::string option(const KeyValues& options, const std::string& key)
{
    const auto found = options.find(key);
    return found == options.end() ? std::string() : found->second;
}

} // namespace

// ------------------------------------------------------------------ cursor and input

bool Action::funcCursor(const std::string& /*source*/, const std::string& /*module*/)
{
    if (value_ == "off")
        Cursor::hide();
    else
        Cursor::show();
    return true;
}

bool Action::funcControlsOn(const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::setInputsEnabled(true);
    return true;
}

bool Action::funcControlsOff(const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::setInputsEnabled(false);
    return true;
}

bool Action::funcControls(const std::string& /*source*/, const std::string& /*module*/)
{
    const std::vector<std::string> parts = split(value_, "=");
    if (parts.size() != 2)
        return true;
    const std::string& key = parts[0];
    const std::string& word = parts[1];
    const bool walk = SceneManager::isControlsWalkEnabled();
    const bool zoom = SceneManager::isControlsZoomEnabled();
    bool result = false;
    if (key == "walk") {
        if (switchValue(word, walk, result))
            SceneManager::setControlsWalkEnabled(result);
    } else if (key == "zoom") {
        if (switchValue(word, zoom, result))
            SceneManager::setControlsZoomEnabled(result);
    } else if (key == "move") {
        // Toggled together: both off only when both were on.
        if (switchValue(word, walk && zoom, result)) {
            SceneManager::setControlsWalkEnabled(result);
            SceneManager::setControlsZoomEnabled(result);
        }
    }
    VLOG(LOG_DEBUG, "", "") << "$controls " << key << " = " << word << logEnd;
    return true;
}

// ---------------------------------------------------------------- the panel's main part

bool Action::funcGui(const std::string& /*source*/, const std::string& /*module*/)
{
    // Read and left: content still carries the command, which has no effect of its own.
    if (!value_.empty())
        parseVarAssignment(value_);
    return true;
}

bool Action::funcUi(const std::string& /*source*/, const std::string& /*module*/)
{
    if (value_.empty())
        return true;
    const ModeAndOptions parsed = splitOptions(value_);
    const std::string mode = value_.front() == '{' ? "on" : parsed.mode;
    const int time = parseInt(option(parsed.options, "time"), 0);
    UI& panel = SceneManager::getUI();
    if (firstRun_) {
        panel.showMain();
        timer_ = time;
    }
    timer_ -= getFrameTime();
    const bool fadingOut = mode == "off";
    if (timer_ > 0 && time > 0) {
        const float left = static_cast<float>(timer_) / static_cast<float>(time);
        panel.setOwnOpacity(fadingOut ? left : 1.0f - left);
        return false;
    }
    if (fadingOut)
        panel.hideMain();
    else
        panel.showMain();
    panel.setOwnOpacity(1.0f);
    return true;
}

// ------------------------------------------------------------------ menus and covers

Serializable* Action::namedMenu(const std::string& name) const
{
    Scene* scene = SceneManager::getScene(name);
    if (scene == nullptr) {
        logNoTarget(name);
        return nullptr;
    }
    return scene->getType() == Scene::OT_MENU ? scene : nullptr;
}

bool Action::funcPopup(const std::string& /*source*/, const std::string& module)
{
    Serializable* menu = namedMenu(value_);
    if (menu == nullptr)
        return true;
    // A menu's own rule asking for it closes it: the same button opens and closes.
    if (module == value_)
        menu->revoke();
    else
        menu->invoke();
    return true;
}

bool Action::funcPopdown(const std::string& /*source*/, const std::string& /*module*/)
{
    if (Serializable* menu = namedMenu(value_))
        menu->revoke();
    return true;
}

bool Action::funcPopdownLast(const std::string& source, const std::string& module)
{
    if (!SceneManager::closeMenu())
        funcPopup(source, module);
    return true;
}

bool Action::funcMock(const std::string& /*source*/, const std::string& /*module*/)
{
    return coverScene(true);
}

bool Action::funcUnmock(const std::string& /*source*/, const std::string& /*module*/)
{
    return coverScene(false);
}

bool Action::coverScene(bool covered)
{
    if (Scene* scene = SceneManager::getScene(value_))
        scene->setCovered(covered);
    else
        logNoTarget(value_);
    return true;
}

// ------------------------------------------------------------------ pop-up messages

bool Action::funcMessage(const std::string& /*source*/, const std::string& /*module*/)
{
    if (value_.empty())
        return true;
    const ModeAndOptions parsed = splitOptions(value_);
    if (const auto diff = parsed.options.find("diff"); diff != parsed.options.end()) {
        const int difficulty = getDifficulty();
        const std::string current =
            difficulty >= 0 && difficulty < DIFFICULTY_COUNT ? difficultyName(difficulty) : "unknown";
        const std::vector<std::string> allowed = split(diff->second, ",");
        if (std::find(allowed.begin(), allowed.end(), current) == allowed.end())
            return true;
    }

    std::string names = option(parsed.options, "message");
    if (names.empty())
        names = "*";
    std::vector<PopupMessage*> messages;
    for (Serializable* object : ObjectManager::findObjects(names))
        if (object != nullptr && object->getType() == OT_POPUPMESSAGE)
            if (auto* message = dynamic_cast<PopupMessage*>(object))
                messages.push_back(message);
    if (messages.empty()) {
        logNoTarget(names);
        return true;
    }

    if (parsed.mode == "on") {
        std::string text = "undefined";
        // One of the listed string keys at random; a list of no keys keeps the default.
        const std::vector<std::string> keys = split(option(parsed.options, "text"), ",");
        if (!keys.empty())
            text = StringManager::instance().getString(keys[static_cast<std::size_t>(std::rand()) % keys.size()]);
        for (PopupMessage* message : messages) {
            message->invoke();
            message->setText(text);
        }
    } else if (parsed.mode == "off") {
        for (PopupMessage* message : messages)
            message->revoke();
    } else if (parsed.mode == "shut") {
        for (PopupMessage* message : messages)
            message->dismiss();
    }
    return true;
}

// ------------------------------------------------------------------------ the roster

std::vector<Roster*> Action::rosterTargets() const
{
    std::vector<Roster*> found;
    for (Serializable* object : ObjectManager::findObjects(ROSTER_NAME))
        if (object != nullptr && object->getType() == Roster::OT_ROSTER)
            if (auto* roster = dynamic_cast<Roster*>(object))
                found.push_back(roster);
    if (found.empty())
        logNoTarget(ROSTER_NAME);
    return found;
}

bool Action::funcRosterAdd(const std::string& /*source*/, const std::string& /*module*/)
{
    std::string player = value_;
    if (!value_.empty() && value_.front() == '^') {
        // The name the player typed into the named edit box.
        const std::string boxName = value_.substr(1);
        const std::vector<Serializable*> found = ObjectManager::findObjects(boxName);
        auto* box = found.size() == 1 && found.front() != nullptr && found.front()->getType() == OT_EDITBOX
                        ? dynamic_cast<EditBox*>(found.front())
                        : nullptr;
        if (box == nullptr) {
            logNoTarget(boxName);
            return true;
        }
        player = box->getText();
    }
    for (Roster* roster : rosterTargets())
        roster->addName(player);
    return true;
}

bool Action::funcRosterDelete(const std::string& /*source*/, const std::string& /*module*/)
{
    for (Roster* roster : rosterTargets())
        roster->deleteName(roster->getSelectedName());
    return true;
}

bool Action::funcRosterUp(const std::string& /*source*/, const std::string& /*module*/)
{
    for (Roster* roster : rosterTargets())
        roster->scrollUp();
    return true;
}

bool Action::funcRosterDown(const std::string& /*source*/, const std::string& /*module*/)
{
    for (Roster* roster : rosterTargets())
        roster->scrollDown();
    return true;
}

} // namespace vantor
