#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL/SDL_events.h>
#include <SDL/SDL_video.h>

#include "scene/base/Vectors.h"

class b2World;

namespace vantor {

class Collect;
class EffectObject;
class Hidden;
class Journal;
class ProfileSettings;
class Scene;
class Serializable;
class SetAsideItem;
class UI;

// The length of the current frame in milliseconds, set once per frame at the
// start of the scene manager's update and read by everything that advances with
// time (motions, steps, timers, buttons).
int getFrameTime();
void setFrameTime(int dt);

// Owner of the running level's screens: the scene stack, the inventory panel, the
// hidden-object list and the journal, plus the screen size, the dim layer, the input and
// effects switches and the shared physics world. It updates and draws them every frame,
// routes the window's keys and mouse to them and runs the screen transitions. Its state is
// class-wide: every object of the class shares it, so a copy (the snapshot reader reads the
// manager into one and assigns it back) copies nothing and changes nothing.
class SceneManager {
public:
    // dimCoefMax_ before any level is read.
    static constexpr float DEFAULT_DIM_MAX = 0.8f;
    // Where the dim layer is painted (dimDrawLevel_).
    static constexpr int DIM_AFTER_SCENES = 0;
    static constexpr int DIM_IN_PANEL = 1;
    static constexpr int DIM_AFTER_PANEL = 2;

    SceneManager() = default;
    SceneManager(const SceneManager&) = default;
    SceneManager& operator=(const SceneManager&) = default;
    virtual ~SceneManager() = default;

    // One program-wide text any part of the game may leave here.
    virtual void setCommonString(const std::string& text);
    virtual std::string getCommonString();

    // The one manager, created on first use and never destroyed; creating it starts SDL's
    // timer, audio and video ("Couldn't init SDL" and exit code 1 when SDL cannot start).
    static SceneManager& instance();

    // ------------------------------------------------------------------ the stack
    // Lookups scan from the top (index 0) and never change the stack; null entries are
    // skipped everywhere.
    // The entry of any type with that name.
    static Serializable* findTopObject(const std::string& name);
    // The close-up (type 5) with that name.
    static Collect* findCollect(const std::string& name);
    // The screen (not a close-up) with that name; "" gives getCurrentScene(false).
    static Scene* getScene(const std::string& name);
    // The first visible screen that is not a close-up; with sceneOrZoomOnly a visible menu
    // above it is passed over.
    static Scene* getCurrentScene(bool sceneOrZoomOnly);
    // The first visible scene, zoom or menu.
    static Scene* getTopScene();
    // The name of the first visible screen of the stack that is not a Collect; "" when none.
    static std::string getCurrentSceneName();
    static std::vector<Serializable*> getScenes() { return scenes_; }
    // The name of the first scene or zoom of the stack marked as the level's origin; "".
    static std::string getOriginSceneName();
    // Scene::findObject on the current screen only.
    static Serializable* findObject(const std::string& name, std::int32_t type);
    static Collect* findCollectObject(const std::string& name);
    // The first focused object of the screens.
    static Serializable* findFocusedObject();
    static bool isInHiddenList(const std::string& name);
    // The open hidden-object list strikes the clicked object off (Hidden::markFound);
    // false while the list is closed.
    static bool markHiddenFound(const std::string& name);

    // Shows the entry of that name: a room closes every other screen, a zoom or menu opens
    // over what is shown, a close-up is placed at rect and opened or closed by its state.
    // False when there is no such entry.
    static bool showScene(const std::string& name, const SDL_Rect& rect);
    // Revokes the first visible menu; true when there was one.
    static bool closeMenu();
    // Revokes every entry of the stack. True.
    static bool revokeAllScenes();
    // Puts the entry on top of the stack; nothing for null or an entry not in it.
    static void moveToFront(Serializable* entry);
    // Adds a room of that name at the bottom of the stack unless an entry has the name.
    static void addScene(const std::string& name);
    // Unlinks the object from everything the manager holds, without deleting it: from the
    // screens (also from any composite inside them that holds it), the inventory panel, the
    // hidden-object list and the journal; the cursor drops it. True.
    static bool removeObject(Serializable* object);
    // Takes the named object out of the first visible screen that holds such a child when
    // that screen is its owner; false when no visible screen holds one.
    static bool detachFromOwner(const std::string& name);
    // Sends an item (type 6 or 7) into the inventory panel; false for anything else, and
    // for an item of the current screen whose drag type is not "to inventory".
    static bool moveToInventory(Serializable* object, bool slideIn);
    static bool addUIObject(Serializable* object);
    // What a level load carries over: the names of the inventory's items and of the
    // journal's shown and active pages, taken before the old level is cleared and handed
    // back once the new one is read (see UI and Journal).
    static std::vector<std::string> getInventoryNames();
    static void restoreInventory(const std::vector<std::string>& names);
    static std::vector<std::string> getJournalPageNames();
    static void restoreJournalPages(const std::vector<std::string>& names);
    // Opens or closes the journal when it has a page to show.
    static void toggleJournal();
    static void collectHintables(std::map<int, std::vector<Serializable*>>& levels);
    // Hints the exits of the current scene or zoom unless the walk-hint delay runs; true
    // when a hint was shown (the delay then starts again).
    static bool startWalkHint();

    static void setInputsEnabled(bool enabled);
    static bool isInputsEnabled() { return inputsEnabled_; }
    static void setControlsWalkEnabled(bool enabled) { controlsWalkEnabled_ = enabled; }
    static void setControlsZoomEnabled(bool enabled) { controlsZoomEnabled_ = enabled; }
    static bool isControlsWalkEnabled() { return controlsWalkEnabled_; }
    static bool isControlsZoomEnabled() { return controlsZoomEnabled_; }

    // The logical screen size in pixels.
    static int getWidth() { return width_; }
    static int getHeight() { return height_; }

    // Whether particle effects are drawn (off while a snapshot scene is captured).
    static bool isEffectsEnabled() { return effectsEnabled_; }
    static void setEffectsEnabled(bool enabled) { effectsEnabled_ = enabled; }

    // Whether a hidden-object list is active: collectable items then keep the cursor as it
    // is when the pointer enters them.
    static bool isHiddenActive() { return hiddenActive_; }
    // Opens the list on that set when the set can be played (prepared, not finished);
    // either way the temporary effects go and the lists are told. The list is open exactly
    // when the set was made current.
    static void openHidden(const std::string& setName);
    // No set is current and the list is closed; the temporary effects go, the lists are told.
    static void closeHidden();
    static bool isJournalActive() { return journalActive_; }

    // Whether the running game has already started its first scene from this snapshot.
    static bool isStarted() { return isStarted_; }
    static void setStarted(bool started) { isStarted_ = started; }

    // The inventory panel, the hidden-object list and the journal of the running level, made
    // on first use. Their children go with clear; a level set aside takes the three with it
    // and leaves fresh ones (see setAside).
    static UI& getUI();
    static Hidden& getHidden();
    static Journal& getJournal();

    // --------------------------------------------------------- temporary effect objects
    // Global effects are owned by the manager, updated and drawn while no menu is open and
    // deleted once all their effects are done.
    static bool pushEffectObject(EffectObject* effect);
    // Refused (false, not taken) when an effect of that name lies at the same place.
    static bool addEffectObject(EffectObject* effect);
    static EffectObject* findEffectObject(const std::string& name);
    static void removeEffectObject(const std::string& name);
    static void clearEffectObjects();
    // Called after the lists were emptied on a scene switch or when the hidden-object
    // list closes.
    static void listsChanged();
    // The same on a screen's own list: sceneName "" is the current scene or zoom.
    static EffectObject* findSceneEffectObject(const std::string& name, const std::string& sceneName);
    static EffectObject* findSameSceneEffectObject(const EffectObject* effect, const std::string& sceneName);
    static bool addSceneEffectObject(EffectObject* effect, const std::string& sceneName);
    static bool addSceneEffectObjectOnce(EffectObject* effect, const std::string& sceneName);

    // ------------------------------------------------------------ frame update and draw
    // One frame's update with dt ms. True.
    static bool update(int dt);
    // One frame's picture; false when the renderer's device is not ready (nothing drawn).
    static bool draw();
    // The loading cover as a frame of its own; a missing picture is skipped (the frame is
    // still closed).
    static void drawCover(float unused);
    // The cover picture ("" for "cover.png" over the whole screen) and its rectangle
    // (centre x, centre y, width, height).
    static void setCover(const std::string& name, const Vector5d& rect);

    // A step asks for one named scene to be drawn alone, effects off; taken only while no
    // request is pending.
    static void requestSnapshot(const std::string& sceneName);
    static bool isSnapshotDone() { return snapshotDone_; }
    // The scene of the pending request; "" when none is pending.
    static const std::string& getSnapshotRequest() { return snapshotSceneName_; }
    static void clearSnapshotRequest();
    // The next drawn frame paints no scene.
    static void skipNextSceneDraw() { skipScenesOnce_ = true; }

    // Whether today (UTC, from clock_) is the day of the credits figure.
    static bool isCreditsDay();
    // The system clock (std::time); tests put a clock of a fixed day here.
    static inline std::time_t (*clock_)(std::time_t*) = &std::time;

    // --------------------------------------------------------------- the dim layer
    static void setDimRange(float min, float max);
    static bool isDimmedIn();
    static bool isDimmedOut();
    // One frame's share of a fade (frame time / "dim_time", at most a tenth of the range).
    static void dimInStep();
    static void dimOutStep();
    // One step in or out, then the layer is painted while it shows.
    static void updateDim(bool in);
    // Paints the dim layer over the whole screen, at most once per drawn frame.
    static void drawDim();
    static void setDimDrawLevel(int level) { dimDrawLevel_ = level; }
    static int getDimDrawLevel() { return dimDrawLevel_; }
    // Closes the topmost screen over another: the screen below zooms back out, a fly-in
    // flies back, and the screen is revoked when its animation ends. True when a close
    // was started.
    static bool closeZoom();

    // --------------------------------------------------------- window events and keys
    // Drains SDL's event queue for the frame; a key event ends the draining. False when
    // the window was asked to quit.
    static bool pollEvents();
    static bool isSuspended() { return suspended_; }
    // Minimised or without focus: the sounds pause and the frame loop idles. True.
    static bool suspend();
    static bool resumeFromSuspend();
    // A player's profile takes effect: its music volume goes to the music sounds, then its
    // effects volume to the effects (each clamped to 0..128 by the sound manager).
    static void applySoundVolumes(const ProfileSettings& settings);
    // Paused by "$game_pause": only window events are handled.
    static bool isPaused() { return paused_; }
    static void setPaused(bool paused) { paused_ = paused; }
    static bool onKeyDown();
    static bool onKeyUp();
    // Runs the configured action list of a bound key once, as the "Keyboard".
    static void runKeyBinding(int keySymbol);
    // A typed character or an erase for the focused edit box. True.
    static bool passCharToFocused(char character);
    static bool passEraseToFocused();

    // ------------------------------------------------------- hit testing and the mouse
    // The object under a logical point, in the fixed order of layers.
    static Serializable* getObjectAt(int x, int y);
    // The object under the point in the inventory panel, else in the topmost screen.
    static Serializable* getTopObjectAt(int x, int y);
    static bool onMouseMotion();
    // Hovers the point where the pointer rests, as a motion there would, when the cursor
    // waits for it (another screen shown, a level loaded) and input is enabled: the
    // pointer's look and caption follow what now lies under it. Run by the update.
    static void followPointer();
    static bool onMouseButtonDown();
    static bool onMouseButtonUp();
    // Closes the close-ups that stand open or are opening.
    static void closeOpenCollects();

    // ------------------------------------- level clearing, persistence, device loss
    // The scene manager's part of clearing a level: the panels lose their children, the
    // screen settings return to their defaults (the dim range, the controls, the effects
    // switch and the started flag stay until a snapshot overwrites them), the temporary
    // effects and every screen of the stack are deleted, the renderer's texture and
    // blending state is reset and a fresh physics world is made.
    static void clear();
    // The scene manager's part of setting a level aside: the screens, the panel, the hidden
    // list and the journal (the very objects), the temporary effects, the physics world and
    // the settings a snapshot or clear sets go aside, and the manager is left as clear
    // leaves it, with a fresh panel, list and journal, until they are put back.
    static std::unique_ptr<SetAsideItem> setAside();
    // The scene manager's part of the program exit: everything is deleted, the renderer
    // stops and every cached texture goes.
    static void shutdown();

    // Replaces the shared Box2D world by a fresh one with gravity (0, 10) that draws its
    // debug view through the current renderer.
    static void createWorld();
    // The shared world; "Exception: error initializing physics" and exit code 1 without one.
    static b2World* getWorld();

    // Around a device reset: every holder of textures gives them back, and takes them
    // again afterwards (hidden screens only when they are shown). True.
    static bool releaseTextures();
    static bool reloadTextures();
    // Switches the screen mode and tells the game ("__system" event 75, "true" or "false"
    // as the renderer then reports).
    static void setFullScreen(bool fullScreen);

    // The snapshot record: the 18 persisted members, in their order. Reading resets the
    // renderer's texture state first and makes a fresh physics world afterwards.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // Persisted, in this order (with ui_, hidden_ and journal_ between them, see getUI).
    static inline std::vector<Serializable*> scenes_; // owned; index 0 is the top
    static inline bool hiddenActive_ = false;
    static inline bool journalActive_ = false;
    static inline int debugLevel_ = 0;
    static inline int width_ = 1024;
    static inline int height_ = 768;
    static inline bool inputsEnabled_ = true;
    static inline bool controlsWalkEnabled_ = true;
    static inline bool controlsZoomEnabled_ = true;
    static inline float dimCoef_ = 0.0f;
    static inline float dimCoefMin_ = 0.0f;
    static inline float dimCoefMax_ = DEFAULT_DIM_MAX;
    static inline int dimDrawLevel_ = DIM_AFTER_SCENES;
    static inline bool effectsEnabled_ = true;
    static inline bool isStarted_ = false;

    // Not persisted.
    static inline b2World* world_ = nullptr;
    static inline int walkHintDelay_ = 0; // ms; 0: walk hints may be shown
    static inline std::vector<EffectObject*> globalEffectObjects_; // owned
    // Set by reading a snapshot: no snapshot scene is pending.
    static inline bool snapshotDone_ = true;
    static inline std::string snapshotSceneName_;
    // Frame flags: the dim was painted / stepped this frame; the next frame skips scenes.
    static inline bool dimDrawn_ = false;
    static inline bool dimChanged_ = false;
    static inline bool skipScenesOnce_ = false;
    static inline std::string coverName_;
    static inline Vector5d coverRect_;
    // The window and the pump.
    static inline SDL_Event event_{};
    static inline bool suspended_ = false;
    static inline bool appActive_ = true;
    static inline bool paused_ = false;
    static inline std::string commonString_;

private:
    friend class SetAsideScreens;

    // The panel, the hidden-object list and the journal; null until first used.
    static inline UI* ui_ = nullptr;
    static inline Hidden* hidden_ = nullptr;
    static inline Journal* journal_ = nullptr;

    // The layers of the frame's picture (see draw).
    static bool drawScenes();
    static bool drawOverlays();
    static bool drawPanel();
    static bool drawMenus();
    static bool drawSnapshot();
    // The menu that is open, if any, decides what updates (see update).
    static bool isMenuOpen();
};

} // namespace vantor
