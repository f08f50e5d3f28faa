#include "scene/core/FrameRequests.h"

#include <cstdint>
#include <utility>

#include "scene/base/Exception.h"
#include "scene/base/Logger.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/ProfileSettings.h"
#include "scene/core/Snapshot.h"
#include "scene/core/StartUpSteps.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/Roster.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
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
    LoadOf loadOf = LoadOf::Level;
    bool mainMenuLoaded = false; // the main menu has been loaded once
    bool compilePending = false;
    std::string compilePath;
    bool saveRefused = false; // a save of the running level failed and the player was told
    bool screenModePending = false;
    bool fullScreen = false;
    bool cursorPending = false;
    bool systemCursor = false;
    bool snapshotMode = false;
    bool rulesPending = false;
    std::vector<QueuedRule> rules;
};

Requests requests;

constexpr const char* FILE_CONST = "src/scene/GameCore";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

// The player sees the string table's text of the key; a level without a pop-up message, or
// a table without the text, leaves only the log.
void tell(const char* key)
{
    if (!tellPlayer(key))
        VLOG(CODE_WARNING, FILE_CONST, "vantor::processRequests")
            << "WARNING: the player is not told \"" << key
            << "\": the level has no pop-up message or the string table no text for it" << logEnd;
}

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

// A load of the frame's requests that will not be carried out.
void dropLoadRequest()
{
    requests.loadPending = false;
    requests.loadPath.clear();
    requests.keepJournal = true;
    requests.keepInventory = false;
    requests.loadOf = LoadOf::Level;
}

void processCompileRequest()
{
    if (!requests.compilePending)
        return;
    const std::string path = std::exchange(requests.compilePath, std::string());
    requests.compilePending = false;
    // A read-only folder or a full disk: the previous save is kept (logged), and the player
    // is told and stays in the game. The load that was to follow the save (the main menu
    // after MENU) would leave it as if saved, so it is dropped.
    if (compileLevel(path)) {
        requests.saveRefused = false;
        return;
    }
    // Told once, the player who asks again to leave is let go: a game that can never be saved
    // must not hold the player in the level.
    if (requests.saveRefused && requests.loadPending) {
        VLOG(CODE_WARNING, FILE_CONST, "vantor::processCompileRequest")
            << "WARNING: the running level is left unsaved for \"" << requests.loadPath
            << "\": its save failed again; the save on disk is kept as it was" << logEnd;
        return;
    }
    requests.saveRefused = true;
    tell(SAVE_NOT_WRITTEN_KEY);
    if (requests.loadPending) {
        VLOG(1, FILE_CONST, "vantor::processCompileRequest")
            << "ERROR: \"" << requests.loadPath << "\" not loaded: the save before it was not written; the running "
            << "level goes on" << logEnd;
        dropLoadRequest();
    }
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
    const LoadOf loadOf = std::exchange(requests.loadOf, LoadOf::Level);
    requests.loadPending = false;

    SceneManager::drawCover(0.0f);
    // The first main menu still belongs to start-up: the game has nothing to go back to when
    // its items cannot be read.
    const bool mainMenu = path == "./main.dat" || path == "main.dat";
    const bool startUp = mainMenu && !requests.mainMenuLoaded;
    // A missing or damaged file leaves the running level as it was (logged); the player is
    // told when it was a save, which stays as it is.
    if (!loadLevel(path, keepJournal, keepInventory, startUp)) {
        if (loadOf == LoadOf::Save)
            tell(SAVE_NOT_LOADED_KEY);
        return;
    }
    // A new level: its first failed save is told again.
    requests.saveRefused = false;
    resetView();
    if (mainMenu) {
        requests.mainMenuLoaded = true;
        startScene("main_menu");
        ProfileManager::instance().scanProfiles();
        refreshRosters();
    } else {
        startLevel();
    }
    ProfileManager& profiles = ProfileManager::instance();
    profiles.loadProfile(profiles.getCurrentProfile());
}

void applySnapshotMode()
{
    getRenderer().setSnapshotEnabled(requests.snapshotMode);
}

} // namespace

void requestLoad(const std::string& path, bool keepJournal, bool keepInventory, LoadOf what)
{
    if (requests.loadPending)
        return;
    requests.loadPending = true;
    requests.loadPath = path;
    requests.keepJournal = keepJournal;
    requests.keepInventory = keepInventory;
    requests.loadOf = what;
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

void processQueuedRulesOnly()
{
    processQueuedRules();
    requests = Requests();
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
