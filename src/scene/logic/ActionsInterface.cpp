// Command bodies that drive the interface layer: the cursor layer, the player's input
// switches, the panel's main part, menus shown as pop-ups, covered scenes, pop-up messages,
// the player roster of the main menu, the inventory panel and the journal.
#include "scene/logic/ActionsInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/EditBox.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/Roster.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/OptionBlock.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/Journal.h"
#include "scene/text/StringManager.h"

namespace vantor::commands {

namespace {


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

// The named menu scene (type 24), or null (logged when the name finds no scene).
Serializable* namedMenu(const Action& action, const std::string& name)
{
    Scene* scene = SceneManager::getScene(name);
    if (scene == nullptr) {
        logNoTarget(action, name);
        return nullptr;
    }
    return scene->getType() == Scene::OT_MENU ? scene : nullptr;
}

// The named screen's covered flag; true.
bool coverScene(const Action& action, bool covered)
{
    if (Scene* scene = SceneManager::getScene(action.value_))
        scene->setCovered(covered);
    else
        logNoTarget(action, action.value_);
    return true;
}

// Every roster registered as "__roster" (logged when there is none).
std::vector<Roster*> rosterTargets(const Action& action)
{
    std::vector<Roster*> found;
    for (Serializable* object : ObjectManager::findObjects(ROSTER_NAME))
        if (object != nullptr && object->getType() == Roster::OT_ROSTER)
            if (auto* roster = dynamic_cast<Roster*>(object))
                found.push_back(roster);
    if (found.empty())
        logNoTarget(action, ROSTER_NAME);
    return found;
}

} // namespace

// ------------------------------------------------------------------ cursor and input

bool funcCursor(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (action.value_ == "off")
        Cursor::hide();
    else
        Cursor::show();
    return true;
}

bool funcControlsOn(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::setInputsEnabled(true);
    return true;
}

bool funcControlsOff(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::setInputsEnabled(false);
    return true;
}

bool funcControls(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    const std::vector<std::string> parts = split(action.value_, "=");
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

bool funcGui(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    // Content still carries the command, which has no effect of its own.
    return true;
}

bool funcUi(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (action.value_.empty())
        return true;
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    const std::string mode = action.value_.front() == '{' ? "on" : block.head();
    const int time = parseInt(block.text("time"), 0);
    UI& panel = SceneManager::getUI();
    if (action.firstRun_) {
        panel.showMain();
        action.timer_ = time;
    }
    // Counted down from the fade's length: a stored count beyond it starts from the length,
    // one far below never wraps round.
    const std::int64_t left = std::min<std::int64_t>(action.timer_, std::max(time, 0)) - getFrameTime();
    action.timer_ = static_cast<std::int32_t>(std::max<std::int64_t>(left, INT32_MIN));
    const bool fadingOut = mode == "off";
    if (action.timer_ > 0 && time > 0) {
        const float left = static_cast<float>(action.timer_) / static_cast<float>(time);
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

bool funcPopup(Action& action, const std::string& /*source*/, const std::string& module)
{
    Serializable* menu = namedMenu(action, action.value_);
    if (menu == nullptr)
        return true;
    // A menu's own rule asking for it closes it: the same button opens and closes.
    if (module == action.value_)
        menu->revoke();
    else
        menu->invoke();
    return true;
}

bool funcPopdown(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (Serializable* menu = namedMenu(action, action.value_))
        menu->revoke();
    return true;
}

bool funcPopdownLast(Action& action, const std::string& source, const std::string& module)
{
    if (!SceneManager::closeMenu())
        funcPopup(action, source, module);
    return true;
}

bool funcMock(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    return coverScene(action, true);
}

bool funcUnmock(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    return coverScene(action, false);
}

// ------------------------------------------------------------------ pop-up messages

bool funcMessage(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (action.value_.empty())
        return true;
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    if (const std::string* diff = block.find("diff")) {
        const int difficulty = getDifficulty();
        const std::string current =
            difficulty >= 0 && difficulty < DIFFICULTY_COUNT ? difficultyName(difficulty) : "unknown";
        const std::vector<std::string> allowed = split(*diff, ",");
        if (std::find(allowed.begin(), allowed.end(), current) == allowed.end())
            return true;
    }

    std::string names = block.text("message");
    if (names.empty())
        names.assign(1, '*'); // not `= "*"`: GCC 12 warns falsely (-Wrestrict) on that form
    std::vector<PopupMessage*> messages;
    for (Serializable* object : ObjectManager::findObjects(names))
        if (object != nullptr && object->getType() == OT_POPUPMESSAGE)
            if (auto* message = dynamic_cast<PopupMessage*>(object))
                messages.push_back(message);
    if (messages.empty()) {
        logNoTarget(action, names);
        return true;
    }

    if (block.head() == "on") {
        std::string text = "undefined";
        // One of the listed string keys at random; a list of no keys keeps the default.
        const std::vector<std::string> keys = split(block.text("text"), ",");
        if (!keys.empty())
            text = StringManager::instance().getString(keys[static_cast<std::size_t>(std::rand()) % keys.size()]);
        for (PopupMessage* message : messages) {
            message->invoke();
            message->setText(text);
        }
    } else if (block.head() == "off") {
        for (PopupMessage* message : messages)
            message->revoke();
    } else if (block.head() == "shut") {
        for (PopupMessage* message : messages)
            message->dismiss();
    }
    return true;
}

// ------------------------------------------------------------------------ the roster

bool funcRosterAdd(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    std::string player = action.value_;
    EditBox* typedInto = nullptr;
    if (!action.value_.empty() && action.value_.front() == '^') {
        // The name the player typed into the named edit box.
        const std::string boxName = action.value_.substr(1);
        const std::vector<Serializable*> found = ObjectManager::findObjects(boxName);
        auto* box = found.size() == 1 && found.front() != nullptr && found.front()->getType() == OT_EDITBOX
                        ? dynamic_cast<EditBox*>(found.front())
                        : nullptr;
        if (box == nullptr) {
            logNoTarget(action, boxName);
            return true;
        }
        player = box->getText();
        typedInto = box;
    }
    for (Roster* roster : rosterTargets(action))
        roster->addName(player);
    // The name is taken: the field is emptied for the next one.
    if (typedInto != nullptr)
        typedInto->text_.clear();
    return true;
}

bool funcRosterDelete(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    for (Roster* roster : rosterTargets(action))
        roster->deleteName(roster->getSelectedName());
    return true;
}

bool funcRosterUp(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    for (Roster* roster : rosterTargets(action))
        roster->scrollUp();
    return true;
}

bool funcRosterDown(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    for (Roster* roster : rosterTargets(action))
        roster->scrollDown();
    return true;
}

// ------------------------------------------------------------------ the inventory panel

bool funcInventoryOn(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().inventoryOn();
    return true;
}

bool funcInventoryOff(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().inventoryOff();
    return true;
}

bool funcInventoryOneForth(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().scrollOneForth();
    return true;
}

bool funcInventoryOneBack(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().scrollOneBack();
    return true;
}

bool funcInventoryListBack(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().scrollListBack();
    return true;
}

bool funcInventoryListForth(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().scrollListForth();
    return true;
}

// ------------------------------------------------------------------------ the journal

bool funcJournal(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    const std::string& value = action.value_;
    // Every test that holds is carried out, in this order.
    if (value == "toggle")
        SceneManager::toggleJournal();
    Journal& journal = SceneManager::getJournal();
    if (value == "forth")
        journal.forth();
    if (value == "back")
        journal.back();
    if (value == "down")
        journal.scrollDown();
    if (value == "up")
        journal.scrollUp();
    // Only the first letter and the "=" count: "a=map" and "add=map" both add the page map.
    if (!value.empty() && (value.front() == 'a' || value.front() == 'd')) {
        const std::vector<std::string> parts = split(value, "=");
        if (parts.size() == 2 && value.front() == 'a')
            journal.addPage(parts[1]);
        else if (parts.size() == 2)
            journal.removePage(parts[1]);
    }
    return true;
}

} // namespace vantor::commands
