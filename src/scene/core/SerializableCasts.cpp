#include "scene/core/SerializableCasts.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/void_cast.hpp>

#include "scene/object/Serializable.h"

namespace boost::archive::detail {

// A loaded object arrives as the address of the whole object of its stored class. The
// library would search every registered base-class relation for a path to the root; the
// table casts directly. The result is the same: the address of the object's Serializable.
template <>
template <>
vantor::Serializable* load_pointer_type<boost::archive::binary_iarchive>::pointer_tweak<vantor::Serializable>(
    const boost::serialization::extended_type_info& eti, void const* const t, const vantor::Serializable&)
{
    if (const vantor::SerializableCast cast = vantor::findSerializableCast(eti))
        return cast(const_cast<void*>(t));
    // A class outside the table: the library's own path, with its own error.
    void* upcast = const_cast<void*>(boost::serialization::void_upcast(
        eti,
        boost::serialization::singleton<
            boost::serialization::type_info_implementation<vantor::Serializable>::type>::get_const_instance(),
        t));
    if (upcast == nullptr)
        boost::serialization::throw_exception(archive_exception(archive_exception::unregistered_class));
    return static_cast<vantor::Serializable*>(upcast);
}

// Writing through the root: the archive stores the address of the whole object with the
// class it really is. For a class in the table that address is what dynamic_cast to void
// gives; any other class takes the library's search as before.
template <>
template <>
void save_pointer_type<boost::archive::binary_oarchive>::polymorphic::save<vantor::Serializable>(
    boost::archive::binary_oarchive& ar, vantor::Serializable& t)
{
    using RootType = boost::serialization::type_info_implementation<vantor::Serializable>::type;
    const RootType& rootTypeInfo = boost::serialization::singleton<RootType>::get_const_instance();
    const boost::serialization::extended_type_info& rootType = rootTypeInfo;
    const boost::serialization::extended_type_info* const trueType = rootTypeInfo.get_derived_extended_type_info(t);
    if (trueType == nullptr)
        boost::serialization::throw_exception(
            archive_exception(archive_exception::unregistered_class, "derived class not registered or exported"));

    if (rootType == *trueType) {
        ar.save_pointer(static_cast<const void*>(&t), register_type(ar, &t));
        return;
    }
    const void* whole = vantor::findSerializableCast(*trueType) != nullptr
                            ? dynamic_cast<const void*>(&t)
                            : boost::serialization::void_downcast(*trueType, rootType, &t);
    if (whole == nullptr)
        boost::serialization::throw_exception(archive_exception(
            archive_exception::unregistered_cast, trueType->get_debug_info(), rootType.get_debug_info()));

    const auto* serializer = static_cast<const basic_pointer_oserializer*>(
        boost::serialization::singleton<archive_serializer_map<boost::archive::binary_oarchive>>::get_const_instance()
            .find(*trueType));
    if (serializer == nullptr)
        boost::serialization::throw_exception(
            archive_exception(archive_exception::unregistered_class, "derived class not registered or exported"));
    ar.save_pointer(whole, serializer);
}

} // namespace boost::archive::detail
