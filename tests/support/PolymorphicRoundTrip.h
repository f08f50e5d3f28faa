#pragma once

#include <sstream>
#include <string>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>

#include "scene/core/TypeRegistration.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Serializable.h"

namespace vantor::test {

// Writes a scene object through a Serializable pointer into a binary archive with the
// engine's registered classes, as snapshots store objects.
inline std::string writeThroughPointer(const Serializable* object)
{
    std::ostringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        out << object;
    }
    return buffer.str();
}

// Reads back an object written by writeThroughPointer; the caller owns it.
inline Serializable* readThroughPointer(const std::string& data)
{
    std::istringstream buffer(data);
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    Serializable* object = nullptr;
    in >> object;
    return object;
}

} // namespace vantor::test
