#include "scene/logic/Action.h"

#include <algorithm>
#include <iostream>
#include <iterator>

#include "platform/win32/Process.h"
#include "scene/core/ArchiveTypes.h"
#include "scene/core/GameExit.h"
#include "scene/core/ProfileManager.h"
#include "scene/gui/UI.h"
#include "scene/logic/Console.h"
#include "scene/object/Exception.h"
#include "scene/object/Logger.h"
#include "scene/object/TextHelpers.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/Journal.h"

namespace vantor {

namespace {

// The parse failure is reported under the object manager's unit, where the engine keeps
// the action machinery.
constexpr const char* PARSE_FILE_CONST = "src\\scene\\ObjectManager";
constexpr const char* FILE_CONST = "src/scene/ObjectManager";
constexpr std::uint64_t CODE_PARSE = 1;
constexpr std::uint64_t CODE_NOT_IMPLEMENTED = 0x104;
constexpr std::uint64_t EXIT_FATAL = 42;

// Commands given alone act on nothing rather than on the object that fired the rule.
constexpr std::int32_t NO_DEFAULT_ARGUMENT[] = {42, 85, 82, 31, Action::CMD_RESET};

} // namespace

const std::array<Action::Command, Action::COMMAND_COUNT>& Action::commands()
{
    // Indexed by value - 1. Commands marked funcNotImplemented get their bodies with the
    // command families they belong to.
    static constexpr std::array<Command, COMMAND_COUNT> table = {{
        {"$b2d_addBox", 1, &Action::funcNotImplemented},
        {"$b2d_addBoxFix", 2, &Action::funcNotImplemented},
        {"$b2d_addCircle", 3, &Action::funcNotImplemented},
        {"$b2d_createWorld", 4, &Action::funcNotImplemented},
        {"$click", 5, &Action::funcClick},
        {"$connect", 6, &Action::funcConnect},
        {"$close", 7, &Action::funcClose},
        {"$camera_zoom", 8, &Action::funcCameraZoom},
        {"$camera_unzoom", 9, &Action::funcCameraUnzoom},
        {"$camera_reset", 10, &Action::funcCameraReset},
        {"$camera_move", 11, &Action::funcCameraMove},
        {"$controls_off", 12, &Action::funcControlsOff},
        {"$controls_on", 13, &Action::funcControlsOn},
        {"$controls", 14, &Action::funcControls},
        {"$cursor", 15, &Action::funcCursor},
        {"$delete", 16, &Action::funcDelete},
        {"$dialog_start", 17, &Action::funcDialogStart},
        {"$disconnect", 18, &Action::funcDisconnect},
        {"$done", 19, &Action::funcDone},
        {"$debug", 20, &Action::funcNotImplemented},
        {"$focus", 21, &Action::funcNoEffect},
        {"$goto", 22, &Action::funcGoto},
        {"$gui", 23, &Action::funcGui},
        {"$hide", 24, &Action::funcNoEffect},
        {"$hiddenoptions", 25, &Action::funcHiddenOptions},
        {"$hiddeninit", 26, &Action::funcHiddenInit},
        {"$hiddenreset", 27, &Action::funcHiddenReset},
        {"$hiddenactivate", 28, &Action::funcHiddenActivate},
        {"$hiddendeactivate", 29, &Action::funcHiddenDeactivate},
        {"$hiddenhint", 30, &Action::funcHiddenHint},
        {"$hint", 31, &Action::funcHint},
        {"$invoke", 32, &Action::funcInvoke},
        {"$inventory_on", 33, &Action::funcInventoryOn},
        {"$inventory_off", 34, &Action::funcInventoryOff},
        {"$inventory_oneforth", 35, &Action::funcInventoryOneForth},
        {"$inventory_oneback", 36, &Action::funcInventoryOneBack},
        {"$inventory_listback", 37, &Action::funcInventoryListBack},
        {"$inventory_listforth", 38, &Action::funcInventoryListForth},
        {"$journal", 39, &Action::funcJournal},
        {"$game_load", 40, &Action::funcGameLoad},
        {"$game_save", 41, &Action::funcGameSave},
        {"$game_start", 42, &Action::funcGameStart},
        {"$game_main", 43, &Action::funcGameMain},
        {"$kick_pusher", 44, &Action::funcNotImplemented},
        {"$lock", 45, &Action::funcLock},
        {"$logic", 46, &Action::funcNoEffect},
        {"$lens", 47, &Action::funcNotImplemented},
        {"$message", 48, &Action::funcMessage},
        {"$mock", 49, &Action::funcMock},
        {"$move", 50, &Action::funcMove},
        {"$move_fixer", 51, &Action::funcNotImplemented},
        {"$move_oscillation", 52, &Action::funcNotImplemented},
        {"$move_pendulum", 53, &Action::funcNotImplemented},
        {"$move_pusher", 54, &Action::funcNotImplemented},
        {"$move_randomrect", 55, &Action::funcNotImplemented},
        {"$move_composite", 56, &Action::funcMoveComposite},
        {"$move_waving", 57, &Action::funcNotImplemented},
        {"", CMD_OTHER, &Action::funcNoEffect},
        {"$open", 59, &Action::funcNotImplemented},
        // Saving and reloading the player's options wait for the profile manager's operations.
        {"$options_save", 60, &Action::funcOptionsSave},
        {"$options_load", 61, &Action::funcOptionsLoad},
        {"$option", 62, &Action::funcNotImplemented},
        {"$popup", 63, &Action::funcPopup},
        {"$popdown", 64, &Action::funcPopdown},
        {"$popdown_last", 65, &Action::funcPopdownLast},
        // Quitting waits for the engine's orderly shutdown.
        {"$quit", 66, &Action::funcQuit},
        {"$rclick", 67, &Action::funcRclick},
        {"$release", 68, &Action::funcRelease},
        {"$replace", 69, &Action::funcNotImplemented},
        {"$replacef", 70, &Action::funcNotImplemented},
        {"$reset", CMD_RESET, &Action::funcReset},
        {"$revoke", 72, &Action::funcRevoke},
        {"$init", 73, &Action::funcInit},
        {"$require", 74, &Action::funcRequire},
        {"$require_silent", 75, &Action::funcRequireSilent},
        {"$roster_up", 76, &Action::funcRosterUp},
        {"$roster_down", 77, &Action::funcRosterDown},
        {"$roster_add", 78, &Action::funcRosterAdd},
        {"$roster_delete", 79, &Action::funcRosterDelete},
        {"$scale", 80, &Action::funcNotImplemented},
        {"$show", 81, &Action::funcNoEffect},
        {"$skip", 82, &Action::funcNotImplemented},
        {"$snapshot_on", 83, &Action::funcSnapshotOn},
        {"$snapshot_off", 84, &Action::funcSnapshotOff},
        {"$solve", 85, &Action::funcNotImplemented},
        {"$soundplay", 86, &Action::funcSoundplay},
        {"$soundstop", 87, &Action::funcSoundstop},
        {"$soundplayf", 88, &Action::funcSoundplayf},
        {"$soundstopf", 89, &Action::funcSoundstopf},
        {"$soundreplace", 90, &Action::funcNoEffect},
        {"$soundvol", 91, &Action::funcSoundvol},
        {"$stay", 92, &Action::funcNoEffect},
        {"$start", 93, &Action::funcStart},
        {"$stop", 94, &Action::funcStop},
        {"$style", 95, &Action::funcNoEffect},
        {"$take", 96, &Action::funcNoEffect},
        {"$vpop", 97, &Action::funcVpop},
        {"$vpush", 98, &Action::funcVpush},
        {"$vset", 99, &Action::funcVset},
        {"$vtest", 100, &Action::funcVtest},
        {"$vtestor", 101, &Action::funcVtestor},
        {"$vtestand", 102, &Action::funcVtestand},
        {"$vunset", 103, &Action::funcVunset},
        {"$todo", 104, &Action::funcTodo},
        {"$ui", 105, &Action::funcUi},
        {"$unlock", 106, &Action::funcNotImplemented},
        {"$unmock", 107, &Action::funcUnmock},
        {"$unuse", 108, &Action::funcNotImplemented},
        {"$use", 109, &Action::funcNoEffect},
        {"$uevent", 110, &Action::funcUevent},
        {"$wait", 111, &Action::funcWait},
        {"$walk", 112, &Action::funcWalk},
        {"$warm_start", 113, &Action::funcNotImplemented},
        {"", CMD_NO_COMMAND, &Action::funcUnrecognized},
        {"$rotate", 115, &Action::funcNotImplemented},
        {"$game_pause", 116, &Action::funcGamePause},
        {"$detach_pendulum", 117, &Action::funcNotImplemented},
        {"$url", 118, &Action::funcUrl},
        {"$reset_move", 119, &Action::funcResetMove},
    }};
    static_assert([] {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].value != static_cast<std::int32_t>(i + 1))
                return false;
        return true;
    }(), "the command table is indexed by value - 1");
    return table;
}

std::int32_t Action::commandFromName(std::string_view word)
{
    if (word.empty())
        return CMD_OTHER;
    for (const Command& command : commands())
        if (command.name == word)
            return command.value;
    return CMD_OTHER;
}

std::string_view Action::commandName(std::int32_t value)
{
    if (value < 1 || value > COMMAND_COUNT)
        return {};
    return commands()[static_cast<std::size_t>(value - 1)].name;
}

Action::Action(const std::string& line, const std::string& source)
{
    if (!parse(line, source))
        throw Exception(PARSE_FILE_CONST, "vantor::Action::Action", __LINE__, CODE_PARSE);
}

bool Action::parse(std::string_view line, const std::string& source)
{
    const std::vector<std::string> words = split(line, " \t");
    if (words.empty() || words.front().front() != '$')
        return false;
    type_ = commandFromName(words.front());
    if (words.size() == 1) {
        const bool noDefault = std::find(std::begin(NO_DEFAULT_ARGUMENT), std::end(NO_DEFAULT_ARGUMENT), type_)
            != std::end(NO_DEFAULT_ARGUMENT);
        value_ = noDefault ? std::string() : source;
        return true;
    }
    value_ = words[1];
    for (std::size_t i = 2; i < words.size(); ++i)
        value_.append(1, ' ').append(words[i]);
    return true;
}

bool Action::execute(const std::string& source, const std::string& module)
{
    if (executed_)
        return true;

    if (!group_.empty()) {
        // Sub-actions run side by side: every unfinished one advances on every call.
        executed_ = true;
        for (Action& sub : group_) {
            const bool finished = sub.execute(source, module);
            executed_ = executed_ && finished;
        }
        return executed_;
    }

    if (consoleIsEnabled())
        consolePrint("ACTION: " + std::to_string(type_) + ", value: " + value_ + ", module " + module
                     + ", timer: " + std::to_string(timer_));

    executed_ = true;
    const Handler handler =
        type_ >= 1 && type_ <= COMMAND_COUNT ? commands()[static_cast<std::size_t>(type_ - 1)].handler
                                             : &Action::funcUnrecognized;
    executed_ = (this->*handler)(source, module);
    firstRun_ = false;
    return executed_;
}

void Action::reset()
{
    executed_ = false;
    firstRun_ = true;
    timer_ = 0;
    for (Action& sub : group_)
        sub.reset();
}

bool Action::notImplemented(std::string_view what) const
{
    VLOG(CODE_NOT_IMPLEMENTED, FILE_CONST, "vantor::Action::execute")
        << "ERROR: action command " << what << " (" << type_ << ") is not implemented yet" << logEnd;
    return true;
}

// ------------------------------------------------------------------ the executor's own

bool Action::funcNoEffect(const std::string& /*source*/, const std::string& /*module*/)
{
    return true;
}

bool Action::funcNotImplemented(const std::string& /*source*/, const std::string& /*module*/)
{
    return notImplemented(commandName(type_));
}

bool Action::funcUnrecognized(const std::string& /*source*/, const std::string& /*module*/)
{
    std::cout << "CRITICAL ERROR: action command " << type_ << " is unrecognized!" << std::endl;
    platform::exitProcess(EXIT_FATAL);
}

bool Action::funcInventoryOn(const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().inventoryOn();
    return true;
}

bool Action::funcInventoryOff(const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().inventoryOff();
    return true;
}

bool Action::funcInventoryOneForth(const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().scrollOneForth();
    return true;
}

bool Action::funcInventoryOneBack(const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().scrollOneBack();
    return true;
}

bool Action::funcInventoryListBack(const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().scrollListBack();
    return true;
}

bool Action::funcInventoryListForth(const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getUI().scrollListForth();
    return true;
}

bool Action::funcJournal(const std::string& /*source*/, const std::string& /*module*/)
{
    // Every test that holds is carried out, in this order.
    if (value_ == "toggle")
        SceneManager::toggleJournal();
    Journal& journal = SceneManager::getJournal();
    if (value_ == "forth")
        journal.forth();
    if (value_ == "back")
        journal.back();
    if (value_ == "down")
        journal.scrollDown();
    if (value_ == "up")
        journal.scrollUp();
    // Only the first letter and the "=" count: "a=map" and "add=map" both add the page map.
    if (!value_.empty() && (value_.front() == 'a' || value_.front() == 'd')) {
        const std::vector<std::string> parts = split(value_, "=");
        if (parts.size() == 2 && value_.front() == 'a')
            journal.addPage(parts[1]);
        else if (parts.size() == 2)
            journal.removePage(parts[1]);
    }
    return true;
}

bool Action::funcOptionsSave(const std::string& /*source*/, const std::string& /*module*/)
{
    ProfileManager& profiles = ProfileManager::instance();
    profiles.saveOptions(profiles.getName());
    return true;
}

bool Action::funcOptionsLoad(const std::string& /*source*/, const std::string& /*module*/)
{
    ProfileManager& profiles = ProfileManager::instance();
    profiles.loadProfile(profiles.getName());
    return true;
}

bool Action::funcQuit(const std::string& /*source*/, const std::string& /*module*/)
{
    Game::game_exit(0);
}

template <class Archive>
void Action::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("executed_", executed_);
    ar& make_nvp("firstRun_", firstRun_);
    ar& make_nvp("timer_", timer_);
    ar& make_nvp("wait_", wait_);
    ar& make_nvp("type_", type_);
    ar& make_nvp("value_", value_);
    ar& make_nvp("option_", option_);
    ar& make_nvp("rect_", rect_);
    ar& make_nvp("params_", params_);
    ar& make_nvp("points5d_", points5d_);
    ar& make_nvp("groupType_", groupType_);
    ar& make_nvp("group_", group_);
    ar& make_nvp("file_", file_);
    ar& make_nvp("str_", str_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Action)
