// Command bodies that reach out of the running level: pausing, loading and saving through
// the player's profile, the renderer's snapshot display, and opening web links.
#include "scene/logic/Action.h"

#include <fstream>
#include <string>
#include <string_view>

#include "platform/win32/Shell.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/ProfileManager.h"
#include "scene/object/Logger.h"
#include "scene/object/Vectors.h"
#include "scene/scenes/SceneManager.h"
#include "vfs/PhysFS.h"

namespace vantor {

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

} // namespace

void Action::setLoadingCover() const
{
    // rect_ is stored by its corner; the cover is placed by its centre.
    SceneManager::setCover(file_,
                           Vector5d(rect_.x + rect_.w / 2.0, rect_.y + rect_.h / 2.0, rect_.w, rect_.h, 0.0));
}

bool Action::funcGamePause(const std::string& /*source*/, const std::string& /*module*/)
{
    // The frame loop only pumps window events while paused, and key bindings still run
    // there: a key bound to this command can end the pause.
    if (value_.empty() || value_ == "toggle")
        SceneManager::setPaused(!SceneManager::isPaused());
    else if (value_ == "on")
        SceneManager::setPaused(true);
    else if (value_ == "off")
        SceneManager::setPaused(false);
    return true;
}

bool Action::funcGameLoad(const std::string& /*source*/, const std::string& /*module*/)
{
    // The snapshot is read at the end of the frame, where a missing or damaged file is
    // refused before the running level is touched.
    setLoadingCover();
    ProfileManager::instance().loadLevelFile(value_);
    return true;
}

bool Action::funcGameSave(const std::string& /*source*/, const std::string& /*module*/)
{
    setLoadingCover();
    if (!ProfileManager::instance().saveGame())
        logError("vantor::Action::funcGameSave", "game not saved: no player profile is selected");
    return true;
}

bool Action::funcGameStart(const std::string& /*source*/, const std::string& /*module*/)
{
    setLoadingCover();
    ProfileManager& profiles = ProfileManager::instance();
    // A template that could not be copied must not start the player's old game instead.
    if (!value_.empty() && !profiles.newGame(value_)) {
        logError("vantor::Action::funcGameStart", "new game not started: level " + value_
                                                      + " could not be copied over the player's save");
        return true;
    }
    if (!profiles.loadGame())
        logError("vantor::Action::funcGameStart", "game not started: no player profile is selected");
    return true;
}

bool Action::funcGameMain(const std::string& /*source*/, const std::string& /*module*/)
{
    setLoadingCover();
    ProfileManager::instance().loadMainMenu();
    return true;
}

bool Action::funcSnapshotOn(const std::string& /*source*/, const std::string& /*module*/)
{
    enableSnapshot();
    return true;
}

bool Action::funcSnapshotOff(const std::string& /*source*/, const std::string& /*module*/)
{
    disableSnapshot();
    return true;
}

bool Action::funcUrl(const std::string& /*source*/, const std::string& /*module*/)
{
    if (value_.empty())
        return true;
    std::string link = value_;
    if (value_.front() == '@') {
        const std::string name = value_.substr(1);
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

} // namespace vantor
