#include "scene/core/FrameRequests.h"

#include <iostream>
#include <utility>

#include "platform/win32/Process.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/ProfileSettings.h"
#include "scene/core/RendererSelection.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/Roster.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/Exception.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

// The frame's requests. Process-wide, created at start and never freed.
struct Requests {
    bool loadPending = false;
    std::string loadPath;
    bool keepJournal = true;
    bool keepInventory = false;
    bool mainMenuLoaded = false; // the main menu has been loaded once
    bool compilePending = false;
    std::string compilePath;
    bool screenModePending = false;
    bool fullScreen = false;
    bool cursorPending = false;
    bool systemCursor = false;
    bool snapshotMode = false;
    bool rulesPending = false;
    std::vector<QueuedRule> rules;
};

Requests requests;

std::string trimmed(const std::string& text)
{
    static constexpr const char* blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void processQueuedRules()
{
    if (!requests.rulesPending)
        return;
    for (const QueuedRule& queued : requests.rules) {
        const auto type = static_cast<ObjectEvent>(queued.type_);
        Rule rule(queued.source_, type, queued.typeMod_, "");
        for (const std::string& line : queued.actions_) {
            const std::string command = trimmed(line);
            if (command.empty())
                continue;
            try {
                rule.addAction(Action(command, std::string()));
            } catch (const Exception&) {
                // Not a command line (already logged): the rule goes on without it.
            }
        }
        ObjectManager::addRule(std::move(rule));
        ObjectManager::postEvent(Event(queued.source_, type, queued.typeMod_, "", "", ""));
    }
    requests.rules.clear();
    requests.rulesPending = false;
}

void processScreenModeRequest()
{
    if (!requests.screenModePending)
        return;
    SceneManager::setFullScreen(requests.fullScreen);
    // The player's profile keeps the mode the game now runs in.
    ProfileSettings(ProfileManager::instance().getCurrentProfile()).save("mode");
    requests.screenModePending = false;
    requests.fullScreen = false;
}

void processCursorRequest()
{
    if (!requests.cursorPending)
        return;
    Cursor::showSystemCursor(requests.systemCursor);
    requests.cursorPending = false;
    requests.systemCursor = false;
}

void processCompileRequest()
{
    if (!requests.compilePending)
        return;
    compileLevel(requests.compilePath);
    requests.compilePending = false;
    requests.compilePath.clear();
}

// Every player list of the menu shows the profiles found again and makes the first one
// current; objects of that name that are not player lists are left alone.
void refreshRosters()
{
    for (Serializable* object : ObjectManager::findObjects("__roster")) {
        if (object == nullptr || object->getType() != Roster::OT_ROSTER)
            continue;
        if (auto* roster = dynamic_cast<Roster*>(object)) {
            roster->loadNames();
            roster->refresh();
        }
    }
}

void processLoadRequest()
{
    if (!requests.loadPending)
        return;
    // The request is spent whatever happens: a file that cannot be loaded is not retried
    // every frame.
    const std::string path = std::exchange(requests.loadPath, std::string());
    const bool keepJournal = std::exchange(requests.keepJournal, true);
    const bool keepInventory = std::exchange(requests.keepInventory, false);
    requests.loadPending = false;

    SceneManager::drawCover(0.0f);
    // The first main menu still belongs to start-up: the game has nothing to go back to when
    // its items cannot be read.
    const bool mainMenu = path == "./main.dat" || path == "main.dat";
    const bool startUp = mainMenu && !requests.mainMenuLoaded;
    // A missing or damaged file leaves the running level as it was (logged).
    if (!loadLevel(path, keepJournal, keepInventory, startUp))
        return;
    resetView();
    if (mainMenu) {
        requests.mainMenuLoaded = true;
        startScene("main_menu");
        ProfileManager::instance().scanProfiles();
        refreshRosters();
    } else if (!SceneManager::isStarted()) {
        SceneManager::setStarted(true);
        const std::string origin = SceneManager::getOriginSceneName();
        if (origin.empty()) {
            std::cout << "CRITICAL ERROR: \"origin\" property not found, the snapshot is deprecated or property is missing."
                      << std::endl;
            platform::exitProcess(42);
        }
        startScene(origin);
    }
    ProfileManager& profiles = ProfileManager::instance();
    profiles.loadProfile(profiles.getCurrentProfile());
}

void applySnapshotMode()
{
    getRenderer().setSnapshotEnabled(requests.snapshotMode);
}

} // namespace

void requestLoad(const std::string& path, bool keepJournal, bool keepInventory)
{
    if (requests.loadPending)
        return;
    requests.loadPending = true;
    requests.loadPath = path;
    requests.keepJournal = keepJournal;
    requests.keepInventory = keepInventory;
}

void requestCompile(const std::string& path)
{
    if (requests.compilePending)
        return;
    requests.compilePending = true;
    requests.compilePath = path;
}

void requestFullScreen(bool fullScreen)
{
    requests.screenModePending = true;
    requests.fullScreen = fullScreen;
}

void requestSystemCursor(bool systemCursor)
{
    requests.cursorPending = true;
    requests.systemCursor = systemCursor;
}

void enableSnapshot()
{
    requests.snapshotMode = true;
}

void disableSnapshot()
{
    requests.snapshotMode = false;
}

bool isSnapshotEnabled()
{
    return requests.snapshotMode;
}

void queueRule(std::vector<std::string> actions, std::string source, std::int32_t type, std::int32_t typeMod)
{
    requests.rules.push_back(QueuedRule{std::move(actions), std::move(source), type, typeMod});
    requests.rulesPending = true;
}

bool saveGame()
{
    return ProfileManager::instance().saveGame();
}

bool isCompilePending()
{
    return requests.compilePending;
}

bool isLoadPending()
{
    return requests.loadPending;
}

void processRequests()
{
    processQueuedRules();
    processScreenModeRequest();
    processCursorRequest();
    processCompileRequest();
    processLoadRequest();
    applySnapshotMode();
}

} // namespace vantor
