#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>

#include "scene/object/ArchiveTypes.h"
#include <boost/serialization/nvp.hpp>

#include "scene/core/EngineClasses.h"
#include "scene/core/TypeRegistration.h"

namespace vantor::test {

// Writes the object through a pointer to Base into a binary archive on which the engine's
// classes are registered, as snapshots do, and reads it back through a Base pointer: the
// result has the dynamic class the archive found. The caller owns it.
template <class Base>
std::unique_ptr<Base> snapshotRoundTrip(const Base* object)
{
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer, 0);
        registerTypes(out);
        out << boost::serialization::make_nvp("object", object);
    }
    Base* back = nullptr;
    vantor::SnapshotIArchive in(buffer, 0);
    registerTypes(in);
    in >> boost::serialization::make_nvp("object", back);
    return std::unique_ptr<Base>(back);
}

// The class id an archive with the engine's registration writes for the object, stored
// through a pointer to Base: the two bytes that follow the archive header.
template <class Base>
std::int16_t writtenClassId(const Base* object)
{
    std::stringstream header;
    {
        boost::archive::binary_oarchive out(header, 0);
        registerTypes(out);
    }
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer, 0);
        registerTypes(out);
        out << boost::serialization::make_nvp("object", object);
    }
    const std::string bytes = buffer.str();
    const std::size_t offset = header.str().size();
    std::int16_t id = -1;
    if (bytes.size() >= offset + sizeof id)
        std::memcpy(&id, bytes.data() + offset, sizeof id);
    return id;
}

} // namespace vantor::test
