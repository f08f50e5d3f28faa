#include "scene/text/FontManager.h"

namespace vantor {

std::map<std::string, Font> FontManager::fonts_;
std::string FontManager::currentFont_;

FontManager& FontManager::instance()
{
    // Lives until the process ends, without exit-time destruction.
    static FontManager* manager = [] {
        auto* created = new FontManager();
        init();
        return created;
    }();
    return *manager;
}

void FontManager::init() {}

} // namespace vantor
