#pragma once

// The archives the engine reads and writes its files with. Each persisted class defines its
// serialize (or save and load) in its own .cpp and instantiates it there for these archives,
// so the units that read and write whole files only call the bodies, and a changed class
// recompiles alone. An archive is added or replaced by editing one of the two lists below.
#include <boost/archive/binary_oarchive.hpp>

#include "scene/object/SnapshotIArchive.h"

// M(T, Archive) for every archive that reads, then for every archive that writes.
#define VANTOR_FOR_EACH_INPUT_ARCHIVE(M, T) M(T, vantor::SnapshotIArchive)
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

// Objects stored through a Serializable pointer (a scene's children, the scene stack) are
// turned between their own class and the root by the engine's table of registered classes
// (scene/object/SerializableCasts.h) instead of the archive library's search through every
// registered base-class relation, which dominates reading a level when every class reaches
// the root through virtual bases. A class the table does not hold takes the library's own
// path. The specializations must be seen wherever a Serializable pointer is read or written:
// every unit that instantiates serialization includes this header.
namespace vantor {
class Serializable;
} // namespace vantor

#define VANTOR_DECLARE_ROOT_POINTER_LOAD(Unused, Archive)                                          \
    namespace boost::archive::detail {                                                             \
    template <>                                                                                    \
    template <>                                                                                    \
    vantor::Serializable* load_pointer_type<Archive>::pointer_tweak<vantor::Serializable>(         \
        const boost::serialization::extended_type_info& eti, void const* const t, const vantor::Serializable&); \
    }
#define VANTOR_DECLARE_ROOT_POINTER_SAVE(Unused, Archive)                                          \
    namespace boost::archive::detail {                                                             \
    template <>                                                                                    \
    template <>                                                                                    \
    void save_pointer_type<Archive>::polymorphic::save<vantor::Serializable>(Archive & ar, vantor::Serializable & t); \
    }
VANTOR_FOR_EACH_INPUT_ARCHIVE(VANTOR_DECLARE_ROOT_POINTER_LOAD, )
VANTOR_FOR_EACH_OUTPUT_ARCHIVE(VANTOR_DECLARE_ROOT_POINTER_SAVE, )
