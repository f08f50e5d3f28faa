#pragma once

#include <sstream>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>

namespace vantor::test {

// Writes a value into a binary archive, as snapshots do, and reads it back into a
// default-constructed one.
template <class T>
T binaryRoundTrip(const T& value)
{
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        out << value;
    }
    T back;
    vantor::SnapshotIArchive in(buffer);
    in >> back;
    return back;
}

} // namespace vantor::test
