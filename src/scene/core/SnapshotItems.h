#pragma once

#include <exception>
#include <string>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/nvp.hpp>

#include "platform/win32/StopWatchdog.h"
#include "scene/base/Logger.h"

namespace vantor::snapshot {

// The snapshot and core-file readers' and writers' progress lines: debug severity, no
// function, no source path, line 0.
inline LogRecord progress()
{
    return LogRecord(std::string(), LOG_DEBUG, std::string(), std::string(), 0);
}

// A snapshot that cannot be read or written, or a level that does not end whole: an
// "ERROR: " line, after which the game goes on.
inline void logError(const char* function, const std::string& text)
{
    VLOG(1, "src/scene/GameCore", function) << "ERROR: " << text << logEnd;
}

// Reads one item of a checked file. A failure is logged as "Exception " and the text (plus
// `suffix`) and passed on: the caller decides whether the game can go on without the file.
// `name` names a constant item: each item read is progress a stop request waits for.
template <class Item>
void readItem(SnapshotIArchive& archive, const char* name, Item& item, const char* suffix = "")
{
    platform::markProgress("reading a file's item", name);
    try {
        archive >> boost::serialization::make_nvp(name, item);
    } catch (const std::exception& e) {
        progress() << "Exception " << e.what() << suffix << logEnd;
        throw;
    }
}

// Writes one item; a failure is logged with `prefix` and the text and passed on, so the
// writer gives up the whole file and keeps the previous one.
template <class Item>
void writeItem(boost::archive::binary_oarchive& archive, const char* name, const Item& item,
               const char* prefix = "Exception ")
{
    platform::markProgress("writing a file's item", name);
    try {
        archive << boost::serialization::make_nvp(name, item);
    } catch (const std::exception& e) {
        progress() << prefix << e.what() << logEnd;
        throw;
    }
}

// --- the ways a manager goes into and out of a file ---
// Each announces itself with one progress line: "Unserializing " and the item's name when
// read, the given announcement when written.

// Instance managers: read into a copy of the live object, which then takes the copy.
template <class Manager>
void readIntoCopy(SnapshotIArchive& archive, const char* name)
{
    progress() << "Unserializing " << name << logEnd;
    Manager copy(Manager::instance());
    try {
        readItem(archive, name, copy);
    } catch (...) {
        // What was read so far goes to the manager all the same, so that clearing the
        // level releases it.
        Manager::instance() = copy;
        throw;
    }
    Manager::instance() = copy;
}

// Managers whose data are static members: read straight into them.
template <class Manager>
void readInPlace(SnapshotIArchive& archive, const char* name)
{
    progress() << "Unserializing " << name << logEnd;
    readItem(archive, name, Manager::instance());
}

// Static-state managers read through a temporary object, after the first use has
// initialised the class.
template <class Manager>
void readStatic(SnapshotIArchive& archive, const char* name, const char* suffix = "")
{
    progress() << "Unserializing " << name << logEnd;
    Manager::instance();
    Manager handle;
    readItem(archive, name, handle, suffix);
}

// Instance managers are written from a copy of the live object. A null announcement writes
// without a progress line (a copy of the running level kept in memory).
template <class Manager>
void writeCopy(boost::archive::binary_oarchive& archive, const char* name, const char* announcement)
{
    if (announcement != nullptr)
        progress() << announcement << logEnd;
    const Manager copy(Manager::instance());
    writeItem(archive, name, copy);
}

template <class Manager>
void writeInPlace(boost::archive::binary_oarchive& archive, const char* name, const char* announcement)
{
    if (announcement != nullptr)
        progress() << announcement << logEnd;
    writeItem(archive, name, Manager::instance());
}

// Static-state managers are written through a temporary object; the first use initialises
// the class before the announcement.
template <class Manager>
void writeStatic(boost::archive::binary_oarchive& archive, const char* name, const char* announcement,
                 const char* prefix = "Exception ")
{
    Manager::instance();
    const Manager handle;
    progress() << announcement << logEnd;
    writeItem(archive, name, handle, prefix);
}

} // namespace vantor::snapshot
