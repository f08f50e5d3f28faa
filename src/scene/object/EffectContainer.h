#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/EffectGenerator.h"

namespace vantor {

class Clickable;

// The particle effects a drawable object carries: generators drawn before its picture
// (pre) and after it (post). The container forwards update, drawing, placement,
// start/stop and fading to them. A drawable overrides several of these operations with
// its own of the same name (update, setParam, getXmlAttributes, setPlacement,
// setOwnOpacity); the container's versions stay reachable by qualified name.
class EffectContainer {
public:
    // The longest warm-up, in ms: longer than the particles of any effect live, so its
    // effects are well under way, and short enough that a level read, which runs each
    // stored one, stays quick: a warm-up runs in steps of about 100 ms, each updating every
    // effect the object keeps (up to the 512 the game runs).
    static constexpr int MOST_WARM_UP_MS = 10000;

    EffectContainer() = default;
    // Copies the generators (cloning their effects) and the generation flag; kept alphas
    // belong to the effects of the original and are not copied.
    EffectContainer(const EffectContainer& other);
    EffectContainer& operator=(const EffectContainer& other);

    // Refreshes every effect's placement after loading.
    virtual void updateEffectTransforms();
    // Drops every generator of that effect name from both lists.
    virtual void removeEffect(const std::string& name);
    virtual ~EffectContainer();
    // Forgets the kept particle alphas, then updates the pre and the post generators,
    // dropping those that end. True.
    virtual bool update(int dt);
    // The object's update (as it overrides update) total / step times with step ms, then
    // once with total % step ms; the AND of the results, or false at the first failure
    // when stopEarly is set. A step of 0 or below runs the whole total at once. A total
    // below 0 runs as 0, one above MOST_WARM_UP_MS as that (logged).
    virtual bool warmUp(int total, int step, bool stopEarly);
    virtual bool drawPreEffects();
    virtual bool drawPostEffects();
    virtual bool clearEffects();
    // Replaces any generator of that name by one spawning inside the zone (mean and
    // variance of the spawn delay in seconds). True.
    virtual bool addZoneEffect(const std::string& name, Clickable* zone, float meanDelay, float variance,
                               int totalCount, int maxCount, bool preDraw);
    // The same with a generator spawning at the position.
    virtual bool addEffect(const std::string& name, const Vector3d& position, float meanDelay, float variance,
                           int totalCount, int maxCount, bool preDraw);
    // Empty for the container itself.
    virtual std::string getXmlAttributes() const;
    // Accepts every property; true.
    virtual bool setParam(const std::string& name, const std::string& value);
    virtual bool isGenerating() const;
    // Starts (true) or stops every generator and its effects.
    virtual void setGenerate(bool generate);
    // Every generator is finished (true for none).
    virtual bool allEffectsDone() const;
    virtual bool hasLiveEffects() const;
    // Generator i of the list; null when i is out of range.
    virtual EffectGenerator* getPostEffect(int i);
    virtual EffectGenerator* getPreEffect(int i);
    virtual int getPostEffectCount() const;
    virtual int getPreEffectCount() const;
    // Moves generator i of the list with its effects; every generator for a negative i;
    // nothing for an i at or past the end.
    virtual void setPreEffectPosition(const Vector5d& placement, int i);
    virtual void setPostEffectPosition(const Vector5d& placement, int i);
    // Places every generator of both lists; true.
    virtual bool setPlacement(const Vector5d& placement);
    // Generator i's (x, y) with size and angle 0; all zero when i is out of range.
    virtual Vector5d getPreEffectPosition(int i) const;
    virtual Vector5d getPostEffectPosition(int i) const;
    // Scales every live particle's alpha by the factor, keeping the old alphas.
    virtual void setOwnOpacity(float factor);
    // Puts the kept alphas back; true.
    virtual bool restoreEffectsAlpha();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::vector<EffectGenerator> preEffects_;
    std::vector<EffectGenerator> postEffects_;
    bool generate_ = true;

private:
    // A particle's alpha before setOwnOpacity scaled it: the effect that held it (only
    // compared, never followed unless the effect is still held), the particle's index in
    // it, and the alpha.
    struct KeptAlpha {
        const IEffects* effect;
        std::size_t index;
        float alpha;
    };

    bool addGenerator(EffectGenerator generator, float meanDelay, float variance, int totalCount, int maxCount,
                      bool preDraw);
    IEffects* findEffect(const IEffects* effect) const;

    std::vector<KeptAlpha> keptAlphas_; // not persisted
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::EffectContainer, 0)
