/*
 * Runs the engine's class list for two ends: to register each class with an archive, and to build
 * a table that leads from a type description to the cast that turns an object of that class into
 * its Serializable root. Both walk RegisteredClasses, so a scene-object class added there reaches
 * both.
 */
#include "scene/core/TypeRegistration.h"

#include <atomic>
#include <exception>
#include <type_traits>
#include <unordered_map>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/core/RegisteredClasses.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/SerializableCasts.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/GameCore";

template <class Archive>
void registerList(Archive& ar)
{
    RegisteredClasses::forEach([&ar]<class T>() { ar.template register_type<T>(); });
}

// Type description (by address: the library keeps one per class) -> the class's cast to the
// root, for every registered scene-object class.
using CastTable = std::unordered_map<const boost::serialization::extended_type_info*, SerializableCast>;

CastTable makeCastTable()
{
    CastTable table;
    RegisteredClasses::forEach([&table]<class T>() {
        if constexpr (std::is_base_of_v<Serializable, T>) {
            const boost::serialization::extended_type_info& type = boost::serialization::singleton<
                typename boost::serialization::type_info_implementation<T>::type>::get_const_instance();
            // The static_cast moves the address where the Serializable part does not lie at the
            // start of T, so the pointer passed in must point to a whole T.
            table.emplace(&type, [](void* object) -> Serializable* { return static_cast<T*>(object); });
        }
    });
    return table;
}

template <class Archive>
void registerGuarded(Archive& ar)
{
    try {
        registerList(ar);
    } catch (const std::exception& e) {
        VLOG(1, FILE_CONST, "vantor::registerTypes") << writeLogPrefix(1) << e.what() << logEnd;
        platform::exitProcess(42);
    }
}

} // namespace

template <class Archive>
void registerTypes(Archive& ar)
{
    registerGuarded(ar);
}

namespace {
std::atomic<bool> castTableInUse{true};
} // namespace

void useSerializableCastTable(bool on)
{
    // Relaxed order is enough, since the flag guards no other data.
    castTableInUse.store(on, std::memory_order_relaxed);
}

SerializableCast findSerializableCast(const boost::serialization::extended_type_info& type)
{
    // With the table switched off a lookup gives null, the same answer as for a class that is not
    // in it.
    if (!castTableInUse.load(std::memory_order_relaxed))
        return nullptr;
    // Built on first use, after every type description exists; a function-local static is
    // initialised once even if two threads arrive together.
    static const CastTable table = makeCastTable();
    const auto found = table.find(&type);
    return found != table.end() ? found->second : nullptr;
}

} // namespace vantor

// The body of registerTypes is in this source file, so an archive type needs its explicit
// instantiation from these lines to link.
#define VANTOR_INSTANTIATE_REGISTER_TYPES(Unused, Archive) template void vantor::registerTypes<Archive>(Archive&);
VANTOR_FOR_EACH_INPUT_ARCHIVE(VANTOR_INSTANTIATE_REGISTER_TYPES, )
VANTOR_FOR_EACH_OUTPUT_ARCHIVE(VANTOR_INSTANTIATE_REGISTER_TYPES, )
