#include "scene/object/SerializableCasts.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/void_cast.hpp>

#include "scene/object/ArchiveTypes.h"
#include "scene/object/Serializable.h"

namespace vantor {

namespace {

namespace detail = boost::archive::detail;
using boost::archive::archive_exception;
using boost::serialization::extended_type_info;
using RootType = boost::serialization::type_info_implementation<Serializable>::type;

const RootType& rootTypeInfo()
{
    return boost::serialization::singleton<RootType>::get_const_instance();
}

// A loaded object arrives as the address of the whole object of its stored class. The
// library would search every registered base-class relation for a path to the root; the
// table casts directly. The result is the same: the address of the object's Serializable.
Serializable* loadedRoot(const extended_type_info& eti, const void* object)
{
    if (const SerializableCast cast = findSerializableCast(eti))
        return cast(const_cast<void*>(object));
    // A class outside the table: the library's own path, with its own error.
    const extended_type_info& root = rootTypeInfo();
    void* upcast = const_cast<void*>(boost::serialization::void_upcast(eti, root, object));
    if (upcast == nullptr)
        boost::serialization::throw_exception(archive_exception(archive_exception::unregistered_class));
    return static_cast<Serializable*>(upcast);
}

// Writing through the root: the archive stores the address of the whole object with the
// class it really is. For a class in the table that address is what dynamic_cast to void
// gives; any other class takes the library's search as before.
template <class Archive>
void saveThroughRoot(Archive& ar, Serializable& object)
{
    const RootType& rootInfo = rootTypeInfo();
    const extended_type_info& root = rootInfo;
    const extended_type_info* const trueType = rootInfo.get_derived_extended_type_info(object);
    if (trueType == nullptr)
        boost::serialization::throw_exception(
            archive_exception(archive_exception::unregistered_class, "derived class not registered or exported"));

    if (root == *trueType) {
        ar.save_pointer(static_cast<const void*>(&object), detail::save_pointer_type<Archive>::register_type(ar, &object));
        return;
    }
    const void* whole = findSerializableCast(*trueType) != nullptr
                            ? dynamic_cast<const void*>(&object)
                            : boost::serialization::void_downcast(*trueType, root, &object);
    if (whole == nullptr)
        boost::serialization::throw_exception(
            archive_exception(archive_exception::unregistered_cast, trueType->get_debug_info(), root.get_debug_info()));

    const auto* serializer = static_cast<const detail::basic_pointer_oserializer*>(
        boost::serialization::singleton<detail::archive_serializer_map<Archive>>::get_const_instance().find(*trueType));
    if (serializer == nullptr)
        boost::serialization::throw_exception(
            archive_exception(archive_exception::unregistered_class, "derived class not registered or exported"));
    ar.save_pointer(whole, serializer);
}

} // namespace

} // namespace vantor

#define VANTOR_DEFINE_ROOT_POINTER_LOAD(Unused, Archive)                                                         \
    template <>                                                                                                  \
    template <>                                                                                                  \
    vantor::Serializable* boost::archive::detail::load_pointer_type<Archive>::pointer_tweak<vantor::Serializable>( \
        const boost::serialization::extended_type_info& eti, void const* const t, const vantor::Serializable&)   \
    {                                                                                                            \
        return vantor::loadedRoot(eti, t);                                                                       \
    }
#define VANTOR_DEFINE_ROOT_POINTER_SAVE(Unused, Archive)                                                          \
    template <>                                                                                                   \
    template <>                                                                                                   \
    void boost::archive::detail::save_pointer_type<Archive>::polymorphic::save<vantor::Serializable>(             \
        Archive & ar, vantor::Serializable & t)                                                                   \
    {                                                                                                             \
        vantor::saveThroughRoot(ar, t);                                                                           \
    }
VANTOR_FOR_EACH_INPUT_ARCHIVE(VANTOR_DEFINE_ROOT_POINTER_LOAD, )
VANTOR_FOR_EACH_OUTPUT_ARCHIVE(VANTOR_DEFINE_ROOT_POINTER_SAVE, )
