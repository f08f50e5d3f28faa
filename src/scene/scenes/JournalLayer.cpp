/*
 * Lets the open journal answer hit tests, close on a left press outside it and scroll with the
 * wheel. While journalActive_ is false, every event and point passes through.
 */
#include "scene/scenes/JournalLayer.h"

#include "scene/scenes/SceneManager.h"
#include "scene/text/Journal.h"

namespace vantor {

LayerHit JournalLayer::hitAt(IntPoint p) const
{
    // The open journal's own objects; the panel above the scenes still answers around them.
    if (!SceneManager::journalActive_)
        return LayerHit::through();
    return LayerHit::atIfAny(SceneManager::getJournal().getObjectAt(p.x, p.y));
}

bool JournalLayer::onDown(MouseInput& input)
{
    // A press inside the journal is not taken here; it goes on down the walk.
    if (!input.isLeft() || !SceneManager::journalActive_
        || SceneManager::getJournal().isInside(input.point.x, input.point.y))
        return false;
    SceneManager::toggleJournal();
    return true;
}

bool JournalLayer::onWheel(MouseInput& input)
{
    if (!SceneManager::journalActive_)
        return false;
    if (!input.offerWheelToHovered())
        input.isWheelUp() ? SceneManager::getJournal().scrollUp() : SceneManager::getJournal().scrollDown();
    // Taken whoever used the step, so it reaches no layer below.
    return true;
}

} // namespace vantor
