#include "scene/text/StringManager.h"

namespace vantor {

StringManager& StringManager::instance()
{
    static StringManager manager;
    return manager;
}

} // namespace vantor
