#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/object/Vectors.h"

namespace vantor {

class Roster;
class Serializable;

// One script command of a rule: a "$" command word (kept as its command value) with its
// text argument, plus the working fields a command that runs over several frames keeps
// between them. Actions are held by value: copying one copies its sub-actions too. The
// record travels inside its rule in snapshots, so a half-done command goes on after a
// load.
class Action {
public:
    // A command body: takes the source (the object whose event fired the rule, "Console",
    // "Keyboard") and the module; true when the command has finished, false to be called
    // again on a later run of its rule.
    using Handler = bool (Action::*)(const std::string& source, const std::string& module);

    // One entry of the command table: the command word (empty where there is none), its
    // value, and the body that carries it out.
    struct Command {
        std::string_view name;
        std::int32_t value;
        Handler handler;
    };

    // Command values are stored in snapshots: they never change.
    static constexpr std::int32_t COMMAND_COUNT = 119;
    static constexpr std::int32_t CMD_OTHER = 58;        // any "$" word not in the table
    static constexpr std::int32_t CMD_RESET = 71;        // "$reset"
    static constexpr std::int32_t CMD_NO_COMMAND = 114;  // no word; only damaged data holds it

    // Every field at its default: ready to run, no command (as the archive reader starts it).
    Action() = default;
    // Every field at its default, then the line parsed with the source text. A line that does
    // not parse (empty, blanks only, or a first word without "$") throws the engine's
    // Exception; the console and the key bindings catch it and skip the line.
    Action(const std::string& line, const std::string& source);
    Action(const Action&) = default;
    Action(Action&&) = default;
    Action& operator=(const Action&) = default;
    Action& operator=(Action&&) = default;
    virtual ~Action() = default;

    // Fills type_ and value_ from a command line: the first word (split at blanks and tabs)
    // is the command, the other words joined by single blanks the argument. A word alone
    // gets the source text as its argument, so a bare command acts on the object that fired
    // the rule; "$game_start", "$solve", "$skip", "$hint" and "$reset" get none. False (and
    // nothing changed) for a line without words or whose first word lacks the "$".
    bool parse(std::string_view line, const std::string& source);

    // The value of a command word (exact, case-sensitive); CMD_OTHER for any other word.
    static std::int32_t commandFromName(std::string_view word);
    // The word of a command value; "" for CMD_OTHER, CMD_NO_COMMAND and unknown values.
    static std::string_view commandName(std::int32_t value);
    // The whole table, indexed by value - 1.
    static const std::array<Command, COMMAND_COUNT>& commands();

    // Runs the action once; true when it has finished. A finished action returns true at
    // once. A group runs every unfinished sub-action on every call and finishes when all of
    // them have. Otherwise the run is traced on the console and the command's body decides.
    // A value outside the table ends the process ("CRITICAL ERROR", exit code 42).
    bool execute(const std::string& source, const std::string& module);
    // Ready to run again: not executed, first run, timer 0, sub-actions too. wait_ and the
    // working fields keep their values.
    void reset();
    bool isExecuted() const { return executed_; }
    // A "$reset" without argument: the rule that owns it re-arms itself when it finishes.
    bool isSelfReset() const { return type_ == CMD_RESET && value_.empty(); }

    // The objects a command argument names: "name" (the objects of that name whose owner is
    // the module, else the one registered under it) or "owner:name"; a trailing "*" matches
    // a prefix. Nothing for an empty text.
    static std::vector<Serializable*> findTargets(const std::string& names, const std::string& module);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    bool executed_ = false; // finished; not run again until reset
    bool firstRun_ = true;  // the first dispatch has not returned yet
    std::int32_t timer_ = 0; // ms accumulated by a command that waits or moves
    std::int32_t wait_ = 0;  // ms such a command takes
    std::int32_t type_ = 0;  // the command value; stored in snapshots, never renumbered
    std::string value_;      // the argument text
    // Working fields that the command bodies fill from value_.
    std::string option_;
    VT_Rect rect_;
    std::vector<float> params_;
    std::vector<Vector5d> points5d_;
    std::int32_t groupType_ = 0; // stored only
    std::vector<Action> group_;  // sub-actions: an action with some is a group
    std::string file_;
    std::string str_;

private:
    // ---- bodies the executor carries out itself ----
    // Commands that only show on the console that they ran.
    bool funcNoEffect(const std::string& source, const std::string& module);
    // Commands whose bodies are not part of the engine yet: logged, then finished.
    bool funcNotImplemented(const std::string& source, const std::string& module);
    // A value without a command (114): fatal.
    bool funcUnrecognized(const std::string& source, const std::string& module);
    // The inventory panel.
    bool funcInventoryOn(const std::string& source, const std::string& module);
    bool funcInventoryOff(const std::string& source, const std::string& module);
    bool funcInventoryOneForth(const std::string& source, const std::string& module);
    bool funcInventoryOneBack(const std::string& source, const std::string& module);
    bool funcInventoryListBack(const std::string& source, const std::string& module);
    bool funcInventoryListForth(const std::string& source, const std::string& module);
    // The journal: "toggle", "forth", "back", "down", "up", "a=page" and "d=page".
    bool funcJournal(const std::string& source, const std::string& module);
    // The current player's options: written to, or read again from, the settings file.
    bool funcOptionsSave(const std::string& source, const std::string& module);
    bool funcOptionsLoad(const std::string& source, const std::string& module);
    // The orderly shutdown with exit code 0; does not return.
    bool funcQuit(const std::string& source, const std::string& module);

    // ---- flow (ActionsFlow.cpp) ----
    bool funcWait(const std::string& source, const std::string& module);
    bool funcUevent(const std::string& source, const std::string& module);
    bool funcReset(const std::string& source, const std::string& module);
    bool funcResetMove(const std::string& source, const std::string& module);
    bool funcRequire(const std::string& source, const std::string& module);
    bool funcRequireSilent(const std::string& source, const std::string& module);
    // The two require commands: the named collectable items go into the inventory.
    bool requireItems(bool slideIn);

    // ---- logic variables and tests (ActionsVariables.cpp) ----
    bool funcVset(const std::string& source, const std::string& module);
    bool funcVunset(const std::string& source, const std::string& module);
    bool funcVpush(const std::string& source, const std::string& module);
    bool funcVpop(const std::string& source, const std::string& module);
    bool funcVtest(const std::string& source, const std::string& module);
    bool funcVtestand(const std::string& source, const std::string& module);
    bool funcVtestor(const std::string& source, const std::string& module);
    // "$vtestand" (every pair must hold) and "$vtestor" (one is enough) over "a=1|b=2{...}".
    bool runTestList(bool every);
    // The common end of the three tests: fires the custom rule the options give for the
    // outcome and waits for it, unless "nowait"; later calls only watch that rule.
    bool runTest(bool holds, const std::map<std::string, std::string>& options);
    // A later call of a test or event command: finished once the fired rule is not pending.
    bool firedRuleFinished() const;

    // ---- game state, saves and snapshots (ActionsGame.cpp) ----
    bool funcGamePause(const std::string& source, const std::string& module);
    bool funcGameLoad(const std::string& source, const std::string& module);
    bool funcGameSave(const std::string& source, const std::string& module);
    bool funcGameStart(const std::string& source, const std::string& module);
    bool funcGameMain(const std::string& source, const std::string& module);
    bool funcSnapshotOn(const std::string& source, const std::string& module);
    bool funcSnapshotOff(const std::string& source, const std::string& module);
    bool funcUrl(const std::string& source, const std::string& module);
    // The picture shown while the requested snapshot loads: file_ over rect_.
    void setLoadingCover() const;

    // ---- sound (ActionsSound.cpp) ----
    bool funcSoundplay(const std::string& source, const std::string& module);
    bool funcSoundplayf(const std::string& source, const std::string& module);
    bool funcSoundstop(const std::string& source, const std::string& module);
    bool funcSoundstopf(const std::string& source, const std::string& module);
    bool funcSoundvol(const std::string& source, const std::string& module);

    // The objects the argument refers to (findTargets with the module); none for an empty
    // argument, and a reference that finds nothing is logged.
    std::vector<Serializable*> namedTargets(const std::string& module) const;

    // ---- objects (ActionsObjects.cpp) ----
    // The objects named by the argument (any owner): their own operation of that name.
    bool funcInvoke(const std::string& source, const std::string& module);
    bool funcRevoke(const std::string& source, const std::string& module);
    bool funcStart(const std::string& source, const std::string& module);
    bool funcStop(const std::string& source, const std::string& module);
    // Resets the named objects.
    bool funcInit(const std::string& source, const std::string& module);
    // Detaches and deletes the named objects.
    bool funcDelete(const std::string& source, const std::string& module);
    // On the referenced objects ("name" in the module, or "owner:name").
    bool funcLock(const std::string& source, const std::string& module);
    // A left click at the object's centre, through its own button handlers.
    bool funcClick(const std::string& source, const std::string& module);
    // Disabled; the pointer leaves it when it is over it.
    bool funcClose(const std::string& source, const std::string& module);
    // A right click on the item held on the cursor.
    bool funcRclick(const std::string& source, const std::string& module);
    // The held item is released at the pointer.
    bool funcRelease(const std::string& source, const std::string& module);
    bool funcDialogStart(const std::string& source, const std::string& module);

    // ---- scenes (ActionsScenes.cpp) ----
    // "[scene:]target": the scene's walk zone to that target answers the mouse again.
    bool funcConnect(const std::string& source, const std::string& module);
    // "scene:target": that walk zone is switched off; "target" alone closes the top zoom.
    bool funcDisconnect(const std::string& source, const std::string& module);
    // Every screen closes and the named one opens, in this frame.
    bool funcGoto(const std::string& source, const std::string& module);
    // "scene{autosave=false}": dims, switches and brightens over the next frames.
    bool funcWalk(const std::string& source, const std::string& module);

    // ---- motion (ActionsMotion.cpp) ----
    // "[reference]{x=;y=;dx=;dy=;a=;r=;time=;speed=;damping=;nowait=}": places or moves
    // the objects; unfinished while a visible one still moves, unless told nowait.
    bool funcMove(const std::string& source, const std::string& module);
    // Queues a path move through points5d_ (with params_) on the referenced objects.
    bool funcMoveComposite(const std::string& source, const std::string& module);

    // The objects of an object name (any owner, "*" for a prefix) or of an object
    // reference (owner ":" name, the module when no owner is given). A name that finds
    // nothing is logged under the function's name; an empty name finds nothing silently.
    std::vector<Serializable*> namedTargets(const std::string& name, const char* function) const;
    std::vector<Serializable*> referencedTargets(const std::string& reference, const std::string& module,
                                                 const char* function) const;
    // Logs that the command's argument named nothing it could act on; the command goes on
    // without it.
    void logNoTarget(std::string_view name, const char* function = "vantor::Action::execute") const;

    // ---- camera (ActionsCamera.cpp) ----
    // The visible scene's view moves to rect_ or back to the saved full view, at once or
    // over the argument's milliseconds ("zoom_time", "unzoom_time" by default) through a
    // view step of the scene; then the command waits while that step leads the scene's
    // sequence. params_ marks a move under way, so a saved game goes on waiting.
    bool funcCameraZoom(const std::string& source, const std::string& module);
    bool funcCameraUnzoom(const std::string& source, const std::string& module);
    // The saved view becomes the global view again, at once.
    bool funcCameraReset(const std::string& source, const std::string& module);
    // No effect.
    bool funcCameraMove(const std::string& source, const std::string& module);
    // The common body: toSavedView moves back to the saved view, else to rect_.
    bool moveCamera(bool toSavedView);

    // ---- interface, cursor, pop-ups and roster (ActionsInterface.cpp) ----
    bool funcCursor(const std::string& source, const std::string& module);
    bool funcControlsOn(const std::string& source, const std::string& module);
    bool funcControlsOff(const std::string& source, const std::string& module);
    // "walk", "zoom" or "move" (both) "=" "on", "off" or "toggle".
    bool funcControls(const std::string& source, const std::string& module);
    // Reads its argument and does nothing more.
    bool funcGui(const std::string& source, const std::string& module);
    // "mode{time=ms}": the panel's main part fades in ("on", the default) or out ("off")
    // over the time, holding the rule, then is shown or hidden.
    bool funcUi(const std::string& source, const std::string& module);
    // A menu scene opens, or closes when it is the rule's own module.
    bool funcPopup(const std::string& source, const std::string& module);
    bool funcPopdown(const std::string& source, const std::string& module);
    // Closes the first open menu; with none open, acts as "$popup".
    bool funcPopdownLast(const std::string& source, const std::string& module);
    bool funcMock(const std::string& source, const std::string& module);
    bool funcUnmock(const std::string& source, const std::string& module);
    // The named screen's covered flag; true.
    bool coverScene(bool covered);
    // "on", "off" or "shut" with {message=names;text=keys;diff=difficulties}.
    bool funcMessage(const std::string& source, const std::string& module);
    bool funcRosterAdd(const std::string& source, const std::string& module);
    bool funcRosterDelete(const std::string& source, const std::string& module);
    bool funcRosterUp(const std::string& source, const std::string& module);
    bool funcRosterDown(const std::string& source, const std::string& module);
    // The named menu scene (type 24), or null (logged when the name finds no scene).
    Serializable* namedMenu(const std::string& name) const;
    // Every roster registered as "__roster" (logged when there is none).
    std::vector<Roster*> rosterTargets() const;

    // ---- hints, hidden-object lists and tasks (ActionsHints.cpp) ----
    // No argument: the visible scene's most urgent hintable object shows a hint (events
    // 24), or it refuses (events 27); with none, the exits or the zoom's close buttons are
    // pointed at. "on", "off", "reset": the hint indicator and button.
    bool funcHint(const std::string& source, const std::string& module);
    bool funcHiddenActivate(const std::string& source, const std::string& module);
    bool funcHiddenDeactivate(const std::string& source, const std::string& module);
    // "set" or "set=count": the set is prepared, compact names on, and shuffled.
    bool funcHiddenInit(const std::string& source, const std::string& module);
    // "set{compactNames=bool}".
    bool funcHiddenOptions(const std::string& source, const std::string& module);
    bool funcHiddenReset(const std::string& source, const std::string& module);
    // "count": that many random objects of the current set blink.
    bool funcHiddenHint(const std::string& source, const std::string& module);
    // The task becomes active or completed; an unknown task is logged and skipped.
    bool funcTodo(const std::string& source, const std::string& module);
    bool funcDone(const std::string& source, const std::string& module);
    // Logs a hidden-object set name that no set has; true when the set exists.
    bool knownHiddenSet(const std::string& name) const;

    // Logs that a command (or a variant of it) cannot be carried out yet; always true.
    bool notImplemented(std::string_view what) const;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Action, 0)
