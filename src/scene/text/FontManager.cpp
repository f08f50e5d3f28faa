#include "scene/text/FontManager.h"

#include "scene/renderer/ImageManager.h"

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

void FontManager::sleep()
{
    for (auto& [name, font] : fonts_) {
        if (font.sleeping_ || font.texture_.getHandle() == 0)
            continue;
        ImageManager::releaseTexture(font.texture_.getHandle());
        font.texture_.clearHandle();
        font.sleeping_ = true;
    }
}

void FontManager::wakeUp()
{
    for (auto& [name, font] : fonts_) {
        if (!font.sleeping_)
            continue;
        font.texture_ = ImageManager::getTexture(font.name_ + ".png", "/textures/");
        ImageManager::retainTexture(font.texture_);
        font.sleeping_ = false;
    }
}

} // namespace vantor
