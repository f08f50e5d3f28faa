#include "builder/SampleGame.h"

#include <stdexcept>

#include "builder/SampleArt.h"
#include "builder/SampleBoards.h"
#include "builder/SampleCellar.h"
#include "builder/SampleCore.h"
#include "builder/SampleEffects.h"
#include "builder/SampleLevels.h"
#include "builder/SampleMill.h"
#include "builder/SamplePhysics.h"
#include "builder/SamplePopups.h"
#include "builder/SampleSounds.h"
#include "builder/SampleStory.h"
#include "builder/SampleVideo.h"
#include "common/PngWriter.h"
#include "common/ZipWriter.h"
#include "scene/base/Configuration.h"
#include "scene/core/CoreFile.h"
#include "scene/core/TextConfiguration.h"
#include "scene/gui/Cursor.h"
#include "scene/renderer/ImageManager.h"
#include "vfs/PhysFS.h"

namespace vantor::tools {

namespace {

void writePack(const std::string& path, const ZipWriter& pack)
{
    if (!pack.writeTo(path))
        throw std::runtime_error("cannot write " + path);
}

// The virtual file system over the new packs, as the game mounts them, for the time the
// levels are put together.
class MountedPacks {
public:
    explicit MountedPacks(const char* programPath)
    {
        PhysFS::init(programPath, false);
        PhysFS::mount("sounds.pak", "/sounds", true);
        PhysFS::mount("textures.pak", "/textures", true);
    }
    ~MountedPacks() { PhysFS::deinit(); }
    MountedPacks(const MountedPacks&) = delete;
    MountedPacks& operator=(const MountedPacks&) = delete;
};

// The sample ships the engine's settings as they are: every known key at its default.
void fillConfiguration()
{
    configuration_.clear();
    for (const ConfigurationDefault& entry : configurationDefaults())
        configuration_[std::string(entry.key)] = std::string(entry.value);
}

} // namespace

std::vector<GameFile> buildSampleGame(const std::filesystem::path& folder, const char* programPath)
{
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    ZipWriter textures;
    for (const auto& [name, picture] : drawSampleTextures())
        textures.add(name, encodePng(picture));
    // The moor's pool and its vision clip.
    for (const auto& [name, content] : makeSampleVideoFiles())
        textures.add(name, content);
    // The particle pictures of the sample's effects.
    for (const auto& [name, picture] : drawSampleEffectTextures())
        textures.add(name, encodePng(picture));
    // The story's pictures.
    for (const auto& [name, picture] : drawStoryPictures())
        textures.add(name, encodePng(picture));
    for (const auto& [name, picture] : drawPopupPictures())
        textures.add(name, encodePng(picture));
    writePack("textures.pak", textures);

    ZipWriter sounds;
    for (const auto& [name, wav] : synthesizeSampleSounds())
        sounds.add(name, wav);
    for (const auto& [name, wav] : synthesizeStorySounds())
        sounds.add(name, wav);
    writePack("sounds.pak", sounds);

    {
        const MountedPacks packs(programPath);
        ImageManager::instance();

        fillConfiguration();
        fillSampleCore();
        fillSampleEffects();
        addStoryCore();
        addPlayerMessages();
        if (!compileCore())
            throw std::runtime_error("cannot write core.dat");
        // The cursor's pictures are written; the cursor owns them, and the levels need none.
        Cursor::dispose();

        struct Level {
            const char* file;
            bool (*write)(const std::string&);
        };
        constexpr Level LEVELS[] = {
            {"intro.dat", writeIntroLevel},
            {"main.dat", writeMainMenuLevel},
            {"start.dat", writeNewGameLevel},
            {"garden.dat", writeGardenLevel},
            {"moor.dat", writeMoorLevel},
            {"workshop.dat", writeWorkshopLevel},
            {"cellar.dat", writeCellarLevel},
            {"boards.dat", writeBoardsLevel},
            {"mill.dat", writeMillLevel},
        };
        for (const Level& level : LEVELS)
            if (!level.write(level.file))
                throw std::runtime_error(std::string("cannot write ") + level.file);
        // Click masks are read from decoded pictures the image manager keeps.
        ImageManager::freeSurfaces();
    }

    std::vector<GameFile> files;
    for (const char* name :
         {"textures.pak", "sounds.pak", "core.dat", "intro.dat", "main.dat", "start.dat", "moor.dat", "workshop.dat",
          "cellar.dat", "boards.dat", "mill.dat", "garden.dat"})
        files.push_back({name, std::filesystem::file_size(name)});
    return files;
}

} // namespace vantor::tools
