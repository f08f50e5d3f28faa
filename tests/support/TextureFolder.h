#pragma once

#include <filesystem>
#include <string>

#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "vfs/PhysFS.h"

namespace vantor::test {

// A private folder mounted in the virtual file system at "/textures", where a test writes
// the PNG images it reads back through the engine. Starts and stops the virtual file system.
class TextureFolder {
public:
    TextureFolder()
    {
        PhysFS::init(nullptr, false);
        PhysFS::mount(dir_.path().string(), "/textures", true);
    }
    ~TextureFolder() { PhysFS::deinit(); }
    TextureFolder(const TextureFolder&) = delete;
    TextureFolder& operator=(const TextureFolder&) = delete;

    // Writes the picture as name (relative to "/textures/") in the given layout.
    void writePng(const std::string& name, const TestImage& image, PngLayout layout = PngLayout::Rgba8) const
    {
        writeWholeFile(dir_.file(name), encodePng(image, layout));
    }
    void writeFile(const std::string& name, const std::string& content) const
    {
        writeWholeFile(dir_.file(name), content);
    }
    void removeFile(const std::string& name) const { std::filesystem::remove(dir_.file(name)); }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
};

} // namespace vantor::test
