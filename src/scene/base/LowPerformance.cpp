/*
 * Holds the mode as one plain process-wide flag, accessed without a lock.
 */
#include "scene/base/LowPerformance.h"

namespace vantor {

namespace {

bool lowPerformance = false;

} // namespace

bool isLowPerformance()
{
    return lowPerformance;
}

void setLowPerformance(bool on)
{
    lowPerformance = on;
}

} // namespace vantor
