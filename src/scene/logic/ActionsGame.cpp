// Command bodies that reach out of the running level: pausing, loading and saving through
// the player's profile, the renderer's snapshot display, opening web links, the player's
// options file and quitting.
#include "scene/logic/ActionsGame.h"

#include <fstream>
#include <string>
#include <string_view>

#include "platform/win32/Shell.h"
#include "scene/base/Logger.h"
#include "scene/base/Vectors.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/GameExit.h"
#include "scene/core/ProfileManager.h"
#include "scene/logic/Action.h"
#include "scene/scenes/SceneManager.h"
#include "vfs/PhysFS.h"

namespace vantor::commands {

namespace {

constexpr const char* FILE_CONST = "src/scene/ObjectManager";
constexpr std::uint64_t CODE_ERROR = 1;

void logError(const char* function, const std::string& text)
{
    VLOG(CODE_ERROR, FILE_CONST, function) << "ERROR: " << text << logEnd;
}

// A file the "@name" form may read: a name inside the game folder itself, so neither a
// separator nor ".." may lead elsewhere.
bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos
           && name.find("..") == std::string_view::npos;
}

// The first line of the file that holds anything but blanks, with every blank, tab and
// line end left out; "" when the file cannot be read or holds nothing else.
std::string readLinkFile(const std::string& path)
{
    std::ifstream file(path);
    std::string link;
    for (char c = 0; file.get(c);) {
        if (c == '\r' || c == '\n') {
            if (!link.empty())
                break;
            continue;
        }
        if (c != ' ' && c != '\t')
            link.push_back(c);
    }
    return link;
}

// The picture shown while the requested snapshot loads: file_ over rect_.
void setLoadingCover(const Action& action)
{
    // rect_ is stored by its corner; the cover is placed by its centre.
    const VT_Rect& rect = action.rect_;
    SceneManager::setCover(action.file_, Vector5d(rect.x + rect.w / 2.0, rect.y + rect.h / 2.0, rect.w, rect.h, 0.0));
}

} // namespace

bool funcGamePause(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // The frame loop only pumps window events while paused, and key bindings still run
    // there: a key bound to this command can end the pause.
    if (action.value_.empty() || action.value_ == "toggle")
        SceneManager::setPaused(!SceneManager::isPaused());
    else if (action.value_ == "on")
        SceneManager::setPaused(true);
    else if (action.value_ == "off")
        SceneManager::setPaused(false);
    return true;
}

bool funcGameLoad(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // The snapshot is read at the end of the frame, where a missing or damaged file is
    // refused before the running level is touched.
    setLoadingCover(action);
    ProfileManager::instance().loadLevelFile(action.value_);
    return true;
}

bool funcGameSave(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    setLoadingCover(action);
    if (!ProfileManager::instance().saveGame())
        logError("vantor::Action::funcGameSave", "game not saved: no player profile is selected");
    return true;
}

bool funcGameStart(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    setLoadingCover(action);
    ProfileManager& profiles = ProfileManager::instance();
    // A template that could not be copied must not start the player's old game instead.
    if (!action.value_.empty() && !profiles.newGame(action.value_)) {
        logError("vantor::Action::funcGameStart", "new game not started: level " + action.value_
                                                      + " could not be copied over the player's save");
        return true;
    }
    if (!profiles.loadGame())
        logError("vantor::Action::funcGameStart", "game not started: no player profile is selected");
    return true;
}

bool funcGameMain(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    setLoadingCover(action);
    ProfileManager::instance().loadMainMenu();
    return true;
}

bool funcSnapshotOn(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    enableSnapshot();
    return true;
}

bool funcSnapshotOff(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    disableSnapshot();
    return true;
}

bool funcUrl(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (action.value_.empty())
        return true;
    std::string link = action.value_;
    if (action.value_.front() == '@') {
        const std::string name = action.value_.substr(1);
        if (!isPlainFileName(name)) {
            logError("vantor::Action::funcUrl", "link file \"" + name + "\" refused: not a file of the game folder");
            return true;
        }
        link = readLinkFile(PhysFS::getBaseDir() + name);
        if (link.empty()) {
            logError("vantor::Action::funcUrl", "link file \"" + name + "\" is missing or holds no link");
            return true;
        }
    }
    // Only web links reach the desktop's opener; anything else could name a program or file.
    if (!platform::isWebLink(link)) {
        logError("vantor::Action::funcUrl", "link \"" + link + "\" refused: only http:// and https:// links open");
        return true;
    }
    if (!platform::openUrl(link))
        logError("vantor::Action::funcUrl", "link \"" + link + "\" could not be opened");
    return true;
}

bool funcOptionsSave(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    ProfileManager& profiles = ProfileManager::instance();
    profiles.saveOptions(profiles.getName());
    return true;
}

bool funcOptionsLoad(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    ProfileManager& profiles = ProfileManager::instance();
    profiles.loadProfile(profiles.getName());
    return true;
}

bool funcQuit(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    Game::game_exit(0);
}

} // namespace vantor::commands
