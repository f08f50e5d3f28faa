#pragma once

#include <string>
#include <vector>

class b2World;

namespace vantor {

class EffectObject;
class Hidden;
class Journal;
class Serializable;
class UI;

// The length of the current frame in milliseconds, set once per frame at the
// start of the scene manager's update and read by everything that advances with
// time (motions, steps, timers, buttons).
int getFrameTime();
void setFrameTime(int dt);

// Owner of the running level's screens: the scene stack, the inventory panel, the
// hidden-object list and the journal, plus the screen size, the dim layer, the input and
// effects switches and the shared physics world. Its state is class-wide: every object of
// the class shares it, so a copy (the snapshot reader reads the manager into one and
// assigns it back) copies nothing and changes nothing.
class SceneManager {
public:
    // dimCoefMax_ before any level is read.
    static constexpr float DEFAULT_DIM_MAX = 0.8f;

    SceneManager() = default;
    SceneManager(const SceneManager&) = default;
    SceneManager& operator=(const SceneManager&) = default;
    virtual ~SceneManager() = default;

    // The one manager, created on first use and never destroyed; creating it starts SDL's
    // timer, audio and video ("Couldn't init SDL" and exit code 1 when SDL cannot start).
    static SceneManager& instance();

    // The logical screen size in pixels.
    static int getWidth() { return width_; }
    static int getHeight() { return height_; }

    // Whether particle effects are drawn (the effects switch of the options).
    static bool isEffectsEnabled() { return effectsEnabled_; }
    static void setEffectsEnabled(bool enabled) { effectsEnabled_ = enabled; }

    // Whether a hidden-object list is active: collectable items then keep the cursor as it
    // is when the pointer enters them.
    static bool isHiddenActive() { return hiddenActive_; }

    // Whether the running game has already started its first scene from this snapshot.
    static bool isStarted() { return isStarted_; }
    static void setStarted(bool started) { isStarted_ = started; }

    static bool isControlsWalkEnabled() { return controlsWalkEnabled_; }
    static bool isControlsZoomEnabled() { return controlsZoomEnabled_; }

    // The inventory panel, the hidden-object list and the journal: one each for the whole
    // process, made on first use and never destroyed (their children go with clear).
    static UI& getUI();
    static Hidden& getHidden();
    static Journal& getJournal();

    // The scene manager's part of clearing a level: the panels lose their children, the
    // screen settings return to their defaults (the dim range, the controls, the effects
    // switch and the started flag stay until a snapshot overwrites them), the temporary
    // effects and every screen of the stack are deleted, the renderer's texture and
    // blending state is reset and a fresh physics world is made.
    static void clear();

    // Replaces the shared Box2D world by a fresh one with gravity (0, 10) that draws its
    // debug view through the current renderer.
    static void createWorld();
    // The shared world; "Exception: error initializing physics" and exit code 1 without one.
    static b2World* getWorld();

    // The name of the first visible screen of the stack that is not a Collect; "" when none.
    static std::string getCurrentSceneName();
    // The name of the first scene or zoom of the stack marked as the level's origin; "".
    static std::string getOriginSceneName();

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
    static inline int dimDrawLevel_ = 0;
    static inline bool effectsEnabled_ = true;
    static inline bool isStarted_ = false;

    // Not persisted.
    static inline b2World* world_ = nullptr;
    static inline int walkHintDelay_ = 0; // ms; 0: walk hints may be shown
    static inline std::vector<EffectObject*> globalEffectObjects_; // owned
    // Set by reading a snapshot: no snapshot scene is pending.
    static inline bool snapshotDone_ = true;
    static inline std::string snapshotSceneName_;
};

} // namespace vantor
