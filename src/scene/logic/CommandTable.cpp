// The command table: one row per "$" command with its word, its stored value, its flags and
// the body that carries it out. A new command is one row here and its body in the family
// file it belongs to.
#include <iostream>

#include "platform/win32/Process.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/ActionsCamera.h"
#include "scene/logic/ActionsFlow.h"
#include "scene/logic/ActionsGame.h"
#include "scene/logic/ActionsHints.h"
#include "scene/logic/ActionsInterface.h"
#include "scene/logic/ActionsMotion.h"
#include "scene/logic/ActionsObjects.h"
#include "scene/logic/ActionsOptions.h"
#include "scene/logic/ActionsPhysics.h"
#include "scene/logic/ActionsPuzzleHelp.h"
#include "scene/logic/ActionsScenes.h"
#include "scene/logic/ActionsSound.h"
#include "scene/logic/ActionsStates.h"
#include "scene/logic/ActionsVariables.h"

namespace vantor {

namespace {

// The exit status passed to the system when the program stops on an unrecognized command. The
// console ends the process with the same number when its font is missing, so the status alone does
// not tell the two cases apart; the line printed just before does.
constexpr std::uint64_t EXIT_FATAL = 42;

// Commands that only show on the console that they ran.
bool funcNoEffect(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    // True reports the command as finished, so the rule can go on past it in the same run.
    // Returning false would hold the rule here, the way funcUnuse holds it at a malformed line.
    // The row with the empty word and CMD_OTHER shares this body, so it too passes without doing
    // anything.
    return true;
}

// A value without a command (114, or one outside the table): fatal.
[[noreturn]] bool funcUnrecognized(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // The number is printed, not a word, because the table's row for CMD_NO_COMMAND has an empty
    // word. std::endl flushes the line before the process is ended on the next one; text still in
    // the buffer could otherwise be lost.
    std::cout << "CRITICAL ERROR: action command " << action.type_ << " is unrecognized!" << std::endl;
    // This call must not come back: the function is declared [[noreturn]] and has no return
    // statement, although its type is bool to fit the table's body pointer.
    platform::exitProcess(EXIT_FATAL);
}

} // namespace

// Gives access to the one table, in which a command's value leads straight to its row: "$vset" has
// value 99 and stands at index 98. The table is a constant built at compile time, so a call
// neither fills nor copies anything, and the checks below can read it during compilation. A new
// command goes at the end with the next value, and COMMAND_COUNT grows with it; a row put in the
// middle would shift all the later ones. The using directive lets the rows name bodies from the
// family files without a prefix.
const std::array<Action::Command, Action::COMMAND_COUNT>& Action::commands()
{
    using namespace commands;

    // Indexed by value - 1.
    static constexpr std::array<Command, COMMAND_COUNT> table = {{
        {"$b2d_addBox", 1, 0, &funcB2dAddBox},
        {"$b2d_addBoxFix", 2, 0, &funcB2dAddBoxFix},
        {"$b2d_addCircle", 3, 0, &funcB2dAddCircle},
        {"$b2d_createWorld", 4, 0, &funcB2dCreateWorld},
        {"$click", 5, 0, &funcClick},
        {"$connect", 6, 0, &funcConnect},
        {"$close", 7, 0, &funcClose},
        {"$camera_zoom", 8, 0, &funcCameraZoom},
        {"$camera_unzoom", 9, 0, &funcCameraUnzoom},
        {"$camera_reset", 10, 0, &funcCameraReset},
        {"$camera_move", 11, 0, &funcCameraMove},
        {"$controls_off", 12, 0, &funcControlsOff},
        {"$controls_on", 13, 0, &funcControlsOn},
        {"$controls", 14, 0, &funcControls},
        {"$cursor", 15, 0, &funcCursor},
        {"$delete", 16, 0, &funcDelete},
        {"$dialog_start", 17, 0, &funcDialogStart},
        {"$disconnect", 18, 0, &funcDisconnect},
        {"$done", 19, 0, &funcDone},
        {"$debug", 20, 0, &funcDebug},
        {"$focus", 21, 0, &funcNoEffect},
        {"$goto", 22, 0, &funcGoto},
        {"$gui", 23, 0, &funcGui},
        {"$hide", 24, 0, &funcNoEffect},
        {"$hiddenoptions", 25, 0, &funcHiddenOptions},
        {"$hiddeninit", 26, 0, &funcHiddenInit},
        {"$hiddenreset", 27, 0, &funcHiddenReset},
        {"$hiddenactivate", 28, 0, &funcHiddenActivate},
        {"$hiddendeactivate", 29, 0, &funcHiddenDeactivate},
        {"$hiddenhint", 30, 0, &funcHiddenHint},
        {"$hint", 31, NO_DEFAULT_ARGUMENT, &funcHint},
        {"$invoke", 32, 0, &funcInvoke},
        {"$inventory_on", 33, 0, &funcInventoryOn},
        {"$inventory_off", 34, 0, &funcInventoryOff},
        {"$inventory_oneforth", 35, 0, &funcInventoryOneForth},
        {"$inventory_oneback", 36, 0, &funcInventoryOneBack},
        {"$inventory_listback", 37, 0, &funcInventoryListBack},
        {"$inventory_listforth", 38, 0, &funcInventoryListForth},
        {"$journal", 39, 0, &funcJournal},
        {"$game_load", 40, 0, &funcGameLoad},
        {"$game_save", 41, 0, &funcGameSave},
        {"$game_start", 42, NO_DEFAULT_ARGUMENT, &funcGameStart},
        {"$game_main", 43, 0, &funcGameMain},
        {"$kick_pusher", 44, 0, &funcKickPusher},
        {"$lock", 45, 0, &funcLock},
        {"$logic", 46, 0, &funcNoEffect},
        {"$lens", 47, 0, &funcLens},
        {"$message", 48, 0, &funcMessage},
        {"$mock", 49, 0, &funcMock},
        {"$move", 50, 0, &funcMove},
        {"$move_fixer", 51, 0, &funcMoveFixer},
        {"$move_oscillation", 52, 0, &funcMoveOscillation},
        {"$move_pendulum", 53, 0, &funcMovePendulum},
        {"$move_pusher", 54, 0, &funcMovePusher},
        {"$move_randomrect", 55, 0, &funcMoveRandomrect},
        {"$move_composite", 56, 0, &funcMoveComposite},
        {"$move_waving", 57, 0, &funcMoveWaving},
        {"", CMD_OTHER, 0, &funcNoEffect},
        {"$open", 59, 0, &funcOpen},
        {"$options_save", 60, 0, &funcOptionsSave},
        {"$options_load", 61, 0, &funcOptionsLoad},
        {"$option", 62, 0, &funcOption},
        {"$popup", 63, 0, &funcPopup},
        {"$popdown", 64, 0, &funcPopdown},
        {"$popdown_last", 65, 0, &funcPopdownLast},
        {"$quit", 66, 0, &funcQuit},
        {"$rclick", 67, 0, &funcRclick},
        {"$release", 68, 0, &funcRelease},
        {"$replace", 69, 0, &funcReplace},
        {"$replacef", 70, 0, &funcReplaceF},
        {"$reset", CMD_RESET, NO_DEFAULT_ARGUMENT | REARMS_RULE, &funcReset},
        {"$revoke", 72, 0, &funcRevoke},
        {"$init", 73, 0, &funcInit},
        {"$require", 74, 0, &funcRequire},
        {"$require_silent", 75, 0, &funcRequireSilent},
        {"$roster_up", 76, 0, &funcRosterUp},
        {"$roster_down", 77, 0, &funcRosterDown},
        {"$roster_add", 78, 0, &funcRosterAdd},
        {"$roster_delete", 79, 0, &funcRosterDelete},
        {"$scale", 80, 0, &funcScale},
        {"$show", 81, 0, &funcNoEffect},
        {"$skip", 82, NO_DEFAULT_ARGUMENT, &funcSkip},
        {"$snapshot_on", 83, 0, &funcSnapshotOn},
        {"$snapshot_off", 84, 0, &funcSnapshotOff},
        {"$solve", 85, NO_DEFAULT_ARGUMENT, &funcSolve},
        {"$soundplay", 86, 0, &funcSoundplay},
        {"$soundstop", 87, 0, &funcSoundstop},
        {"$soundplayf", 88, 0, &funcSoundplayf},
        {"$soundstopf", 89, 0, &funcSoundstopf},
        {"$soundreplace", 90, 0, &funcNoEffect},
        {"$soundvol", 91, 0, &funcSoundvol},
        {"$stay", 92, 0, &funcNoEffect},
        {"$start", 93, 0, &funcStart},
        {"$stop", 94, 0, &funcStop},
        {"$style", 95, 0, &funcNoEffect},
        {"$take", 96, 0, &funcNoEffect},
        {"$vpop", 97, 0, &funcVpop},
        {"$vpush", 98, 0, &funcVpush},
        {"$vset", 99, 0, &funcVset},
        {"$vtest", 100, 0, &funcVtest},
        {"$vtestor", 101, 0, &funcVtestor},
        {"$vtestand", 102, 0, &funcVtestand},
        {"$vunset", 103, 0, &funcVunset},
        {"$todo", 104, 0, &funcTodo},
        {"$ui", 105, 0, &funcUi},
        {"$unlock", 106, 0, &funcUnlock},
        {"$unmock", 107, 0, &funcUnmock},
        {"$unuse", 108, 0, &funcUnuse},
        {"$use", 109, 0, &funcNoEffect},
        {"$uevent", 110, 0, &funcUevent},
        {"$wait", 111, 0, &funcWait},
        {"$walk", 112, 0, &funcWalk},
        {"$warm_start", 113, 0, &funcWarmStart},
        {"", CMD_NO_COMMAND, 0, &funcUnrecognized},
        {"$rotate", 115, 0, &funcRotate},
        {"$game_pause", 116, 0, &funcGamePause},
        {"$detach_pendulum", 117, 0, &funcDetachPendulum},
        {"$url", 118, 0, &funcUrl},
        {"$reset_move", 119, 0, &funcResetMove},
    }};
    // Stops the build when a row is out of place, since a lookup by index would otherwise run
    // another command's body without any sign. With an extra row in front of "$goto", for example,
    // value 22 would move to index 22, where 23 is expected. The check also ties the named
    // constants to their places: CMD_OTHER must be 58, CMD_RESET 71 and CMD_NO_COMMAND 114. The
    // lambda needs no capture because the table is static.
    static_assert([] {
        // Index 0 must hold value 1 ("$b2d_addBox") and index 118 value 119 ("$reset_move"). The
        // index is unsigned, so the sum is cast to a signed 32-bit number before it is compared
        // with the row's value.
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].value != static_cast<std::int32_t>(i + 1))
                return false;
        // Reached only when all rows matched, which also rules out gaps and duplicate values.
        return true;
    }(), "the command table is indexed by value - 1");
    // A rule re-arms on the bare command only: one that got the source as its argument
    // never would.
    static_assert([] {
        // Only "$reset" carries REARMS_RULE at present, and it has both flags. The loop covers the
        // whole table so that a later row with that flag is held to the same rule.
        for (const Command& command : table)
            if (command.has(REARMS_RULE) && !command.has(NO_DEFAULT_ARGUMENT))
                return false;
        // The rule runs one way only: "$hint", "$game_start", "$skip" and "$solve" refuse the
        // default argument without re-arming anything, and they pass.
        return true;
    }(), "a command that re-arms its rule takes no default argument");
    // The reference stays valid until the program ends, because the table has static storage.
    // Indexing it with value - 1 is in range only for values from 1 to 119.
    return table;
}

} // namespace vantor
