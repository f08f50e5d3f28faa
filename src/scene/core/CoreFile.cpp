/*
 * Reads and writes the core file, whose items lie one after another in a fixed order. Both loaders
 * open the file through openCoreFile and run their reads inside readOrExit, so a failure at either
 * stage ends the process with code 42. loadConfiguration stops after the first item, while
 * loadCore hands the archive to readCore for all of them. compileCore writes the same sequence
 * from memory, and the two sequences have to be changed together.
 */
#include "scene/core/CoreFile.h"

#include <iostream>
#include <memory>

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/core/Snapshot.h"
#include "scene/core/SnapshotItems.h"
#include "scene/core/TypeRegistration.h"
#include "scene/effects/ParticleManager.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/TaskManager.h"
#include "scene/math/SplineManager.h"
#include "scene/renderer/ImageManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/StringManager.h"

namespace vantor {

namespace {

using snapshot::progress;
using snapshot::readIntoCopy;
using snapshot::readStatic;
using snapshot::writeCopy;
using snapshot::writeStatic;

// Opens and checks the whole core file; the game cannot start without it.
std::unique_ptr<SnapshotReader> openCoreFile()
{
    progress() << "Opening: " << CORE_FILE_NAME << logEnd;
    try {
        auto reader = std::make_unique<SnapshotReader>(CORE_FILE_NAME);
        reader->openArchive();
        // readCore expects the classes to be registered already, so this is done before the reader
        // is handed out.
        registerTypes(reader->archive());
        return reader;
    } catch (const SnapshotError& e) {
        std::cout << "CRITICAL ERROR: cannot read the game's core file: " << e.what() << std::endl;
        // Nothing is returned after this call, so the function relies on exitProcess never coming
        // back.
        platform::exitProcess(42);
    }
}

void readConfiguration(SnapshotIArchive& archive)
{
    progress() << "Unserializing Configuration" << logEnd;
    snapshot::readItem(archive, "configuration_", configuration_, " ");
}

// The game cannot go on without its core file: an item that cannot be read (logged by the
// item) ends the process, saying why to whoever started it.
template <class Read>
void readOrExit(Read read)
{
    // The readers log the failing item and rethrow; this is where the exception stops and becomes
    // the exit code.
    try {
        read();
    } catch (const std::exception& e) {
        std::cout << "CRITICAL ERROR: cannot read the game's core file: " << CORE_FILE_NAME << ": " << e.what()
                  << std::endl;
        platform::exitProcess(42);
    }
}

} // namespace

void loadConfiguration()
{
    const std::unique_ptr<SnapshotReader> reader = openCoreFile();
    // Configuration can be read alone because it is the first item; moving it in compileCore would
    // break this early load. The reader outlives the lambda, which runs before readOrExit returns.
    readOrExit([&reader] { readConfiguration(reader->archive()); });
}

void readCore(SnapshotIArchive& archive)
{
    // The binary archive stores no item names to search by, so each read must start exactly where
    // the previous one ended; a skipped or swapped item would make the following ones decode the
    // wrong bytes.
    readConfiguration(archive);

    progress() << "Unserializing ImageManager" << logEnd;
    // The shared instance is requested before the archive fills a separate local handle, which is
    // destroyed at the end of the block below.
    ImageManager::instance();
    {
        ImageManager handle;
        try {
            archive >> boost::serialization::make_nvp("ImageManager", handle);
        } catch (const std::exception& e) {
            progress() << "Error reading ImageManager: " << CORE_FILE_NAME << logEnd;
            progress() << "Exception " << e.what() << logEnd;
            // Rethrown so that loadCore ends the process and the later items are not read from a
            // stream left at an unknown position.
            throw;
        }
    }
    readStatic<FontManager>(archive, "FontManager");
    readIntoCopy<StringManager>(archive, "StringManager");
    readIntoCopy<ParticleManager>(archive, "ParticleManager");
    readIntoCopy<TaskManager>(archive, "TaskManager");
    readIntoCopy<SplineManager>(archive, "SplineManager");
    readStatic<Cursor>(archive, "Cursor", " ");
}

void loadCore()
{
    const std::unique_ptr<SnapshotReader> reader = openCoreFile();
    readOrExit([&reader] { readCore(reader->archive()); });
    progress() << "Loading " << CORE_FILE_NAME << " done!" << logEnd;
}

bool compileCore()
{
    // The lambda only fills the archive; writeSnapshotFile runs it and its result is returned
    // unchanged. A new item needs a line here and one at the same position in readCore, and a core
    // file written before that change no longer matches the reader.
    return writeSnapshotFile(CORE_FILE_NAME, [](boost::archive::binary_oarchive& archive) {
        progress() << "COMPILING CONFIGURATION" << logEnd;
        snapshot::writeItem(archive, "configuration_", configuration_);
        writeStatic<ImageManager>(archive, "ImageManager", "COMPILING IMAGEMANAGER", "Exception: ");
        writeStatic<FontManager>(archive, "FontManager", "COMPILING FONTMANAGER", "Exception: ");
        writeCopy<StringManager>(archive, "StringManager", "COMPILING STRINGMANAGER");
        writeCopy<ParticleManager>(archive, "ParticleManager", "COMPILING PARTICLEMANAGER");
        writeCopy<TaskManager>(archive, "TaskManager", "COMPILING TASKMANAGER");
        writeCopy<SplineManager>(archive, "SplineManager", "COMPILING SPLINEMANAGER");
        writeStatic<Cursor>(archive, "Cursor", "COMPILING CURSOR");
    });
}

} // namespace vantor
