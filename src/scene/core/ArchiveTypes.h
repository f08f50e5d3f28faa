#pragma once

// The archives the engine reads and writes its files with. Each persisted class defines its
// serialize (or save and load) in its own .cpp and instantiates it there for these archives,
// so the units that read and write whole files only call the bodies, and a changed class
// recompiles alone. An archive is added or replaced by editing one of the two lists below.
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

// M(T, Archive) for every archive that reads, then for every archive that writes.
#define VANTOR_FOR_EACH_INPUT_ARCHIVE(M, T) M(T, boost::archive::binary_iarchive)
#define VANTOR_FOR_EACH_OUTPUT_ARCHIVE(M, T) M(T, boost::archive::binary_oarchive)

#define VANTOR_INSTANTIATE_SERIALIZE_FOR(T, Archive) \
    template void T::serialize<Archive>(Archive&, const unsigned int);
#define VANTOR_INSTANTIATE_SAVE_FOR(T, Archive) \
    template void T::save<Archive>(Archive&, const unsigned int) const;
#define VANTOR_INSTANTIATE_LOAD_FOR(T, Archive) \
    template void T::load<Archive>(Archive&, const unsigned int);

// At namespace scope, after the definition of T::serialize.
#define VANTOR_INSTANTIATE_SERIALIZE(T)                                 \
    VANTOR_FOR_EACH_INPUT_ARCHIVE(VANTOR_INSTANTIATE_SERIALIZE_FOR, T) \
    VANTOR_FOR_EACH_OUTPUT_ARCHIVE(VANTOR_INSTANTIATE_SERIALIZE_FOR, T)

// For a class split into save (writing archives) and load (reading archives).
#define VANTOR_INSTANTIATE_SAVE_LOAD(T)                            \
    VANTOR_FOR_EACH_INPUT_ARCHIVE(VANTOR_INSTANTIATE_LOAD_FOR, T) \
    VANTOR_FOR_EACH_OUTPUT_ARCHIVE(VANTOR_INSTANTIATE_SAVE_FOR, T)
