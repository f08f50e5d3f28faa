/*
 * Places particles at random on the part of a clickable object that its hit test accepts.
 */
#include "scene/effects/ClickableZone.h"

#include <cstdlib>

#include "platform/spark/Particle.h"
#include "scene/object/Clickable.h"

namespace SPK {

void ClickableZone::generatePosition(Particle& particle, bool /*full*/) const
{
    if (target_ == nullptr)
        return;
    const SDL_Rect rect = target_->getRect();
    // An empty side would make the remainder below divide by zero.
    if (rect.w == 0 || rect.h == 0)
        return;
    for (int i = 0; i < MAX_TRIES; ++i) {
        // A rectangle at x 100 that is 50 wide gives x from 100 to 149.
        const int dx = std::rand() % rect.w;
        const int dy = std::rand() % rect.h;
        if (target_->hitTest(rect.x + dx, rect.y + dy)) {
            particle.position() = Vector3D(static_cast<float>(rect.x + dx), static_cast<float>(rect.y + dy), 0.0f);
            return;
        }
    }
}

bool ClickableZone::contains(const Vector3D& point) const
{
    if (target_ == nullptr)
        return false;
    const SDL_Rect rect = target_->getRect();
    return target_->hitTest(rect.x + point.x, rect.y + point.y);
}

} // namespace SPK
