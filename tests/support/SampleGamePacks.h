#pragma once

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "scene/core/Snapshot.h"
#include "scene/gui/Cursor.h"
#include "scene/renderer/ImageManager.h"
#include "scene/scenes/SceneManager.h"
#include "vfs/PhysFS.h"

namespace vantor::test {

// The sample game's folder, which the build names in VANTOR_SAMPLE_GAME; empty without it.
inline std::filesystem::path sampleGameFolder()
{
    const char* folder = std::getenv("VANTOR_SAMPLE_GAME");
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

// A test that reads the sample game's levels as the program does: from the game's folder,
// with its sounds and pictures packs mounted; whatever a level left is cleared after.
class SampleGamePacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.empty()) << "VANTOR_SAMPLE_GAME names no game folder";
        SceneManager::instance();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        PhysFS::init(nullptr, false);
        PhysFS::mount("sounds.pak", "/sounds", true);
        PhysFS::mount("textures.pak", "/textures", true);
        ImageManager::instance();
    }
    void TearDown() override
    {
        clearLevel();
        // The cursor owns the pictures the core gave it.
        Cursor::dispose();
        // Click masks are read from decoded pictures the image manager keeps.
        ImageManager::freeSurfaces();
        if (PhysFS::isInit())
            PhysFS::deinit();
        if (!previous_.empty())
            std::filesystem::current_path(previous_);
    }

    const std::filesystem::path folder_ = sampleGameFolder();
    std::filesystem::path previous_;
};

} // namespace vantor::test
