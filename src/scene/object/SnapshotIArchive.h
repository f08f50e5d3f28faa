#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <iterator>
#include <map>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/array_optimization.hpp>
#include <boost/serialization/array_wrapper.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/collections_load_imp.hpp>
#include <boost/serialization/is_bitwise_serializable.hpp>
#include <boost/serialization/detail/stack_constructor.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/type_info_implementation.hpp>
#include <boost/serialization/utility.hpp>

#include "scene/object/SnapshotError.h"

namespace boost::archive::detail {
class basic_iserializer;
class basic_pointer_iserializer;
} // namespace boost::archive::detail

namespace vantor {

class Serializable;

namespace detail {

// The bytes an input archive reads and what it has learnt from them so far. A base of the
// archive so that it exists before the archive library reads the header.
class SnapshotInput {
protected:
    // Reads straight out of the bytes, without a copy.
    class Buffer : public std::streambuf {
    public:
        Buffer(const char* begin, std::size_t size);
        std::size_t left() const { return static_cast<std::size_t>(egptr() - gptr()); }

    protected:
        // Every field is read through here: one copy, without the general loop.
        std::streamsize xsgetn(char* to, std::streamsize count) override;
    };

    struct ClassLess {
        bool operator()(const boost::serialization::extended_type_info* a,
                        const boost::serialization::extended_type_info* b) const
        {
            return *a < *b;
        }
    };

    // An object being read through a pointer.
    struct PointerFrame {
        const boost::serialization::extended_type_info* expected = nullptr; // the pointer's class
        const boost::archive::detail::basic_pointer_iserializer* declared = nullptr;
        void** slot = nullptr; // the pointer being filled
        void* before = nullptr;
        const boost::archive::detail::basic_iserializer* stored = nullptr; // the class in the file
        bool constructed = false;
        bool misfit = false;
        bool reference = false;       // the pointer does not own what it points to
        bool owner = false;           // the pointer's holder deletes what it points to
        const void* holder = nullptr; // an owner's holder, when its pointers may share objects
        std::size_t scope = 0;        // an owner's Owners scope
        bool idRead = false;          // the pointer's own object id came
        bool earlier = false;         // and named an object read before, not a new one
        void* object = nullptr;       // the object made for the pointer, as a whole, while it is read
    };

    // The Owners scope in force: pointers read at `depth` of frames_ are owners.
    struct OwnerScope {
        std::size_t depth = static_cast<std::size_t>(-1);
        const void* holder = nullptr;
        std::size_t serial = 0;
    };
    // Who holds an object that owners took: the scopes of the pointers that took it, more
    // than one only for the pointers of one holder that deletes each object once.
    struct Holding {
        const void* holder = nullptr;
        std::vector<std::size_t> scopes;
    };

    // An object made for a pointer that does not own it, which no owning pointer has taken.
    struct Unclaimed {
        void* whole = nullptr;        // the object, as its own class
        Serializable* root = nullptr; // its root part, as the destruction hooks see it
        const boost::archive::detail::basic_iserializer* stored = nullptr;
    };
    static constexpr std::size_t NO_REFERENCES = static_cast<std::size_t>(-1);

    SnapshotInput(std::string_view bytes);
    SnapshotInput(std::istream& in);

    std::string owned_;
    Buffer buffer_;
    // Class ids as the archive library gives them out, and the class each object id was read as.
    std::vector<const boost::archive::detail::basic_iserializer*> classes_;
    std::map<const boost::serialization::extended_type_info*, int, ClassLess> classIds_;
    // The same by serializer, which every object read asks for: found by address, without
    // comparing class names, most often in a small table of the serializers met lately.
    std::unordered_map<const boost::archive::detail::basic_iserializer*, int> serializerIds_;
    struct SerializerId {
        const boost::archive::detail::basic_iserializer* serializer = nullptr;
        int id = 0;
    };
    std::array<SerializerId, 256> recentSerializerIds_{};
    std::vector<const boost::serialization::extended_type_info*> objects_;
    const boost::archive::detail::basic_iserializer* current_ = nullptr; // the class whose id comes next
    const boost::serialization::extended_type_info* expected_ = nullptr; // set by a pointer's load
    bool classNameFollows_ = false;
    std::vector<PointerFrame> frames_;
    // Pointers read at this depth of frames_ do not own (see SnapshotIArchive::References).
    std::size_t referenceDepth_ = NO_REFERENCES;
    // Pointers read at this depth own their objects (see SnapshotIArchive::Owners).
    OwnerScope owners_;
    std::size_t ownerScopes_ = 0;
    // Every object made for a pointer, and those of them owners hold, as whole objects.
    std::unordered_set<const void*> made_;
    std::unordered_map<const void*, Holding> held_;
    std::vector<Unclaimed> unclaimed_;
    std::int64_t runningEffects_ = 0;
};

} // namespace vantor::detail

// The engine's input archive: the binary archive format, read from bytes in memory, refusing
// what the engine's writer never produces instead of trusting it. A length or count larger
// than the bytes left, a bool byte other than 0 or 1, a class or object id that skips ahead
// of those read so far, an object read back as another class than it was first read as, or
// an object stored through a pointer whose class does not derive from the pointer's class
// ends the read with a SnapshotError that says what was wrong. A pointer being filled when
// the read fails is left null or pointing at a whole object of its own class, so the owner
// of what was read so far can still release it.
class SnapshotIArchive : private detail::SnapshotInput,
                         public boost::archive::binary_iarchive_impl<SnapshotIArchive, char, std::char_traits<char>> {
    using Impl = boost::archive::binary_iarchive_impl<SnapshotIArchive, char, std::char_traits<char>>;

public:
    // Reads `bytes`, which must outlive the archive.
    explicit SnapshotIArchive(std::string_view bytes, unsigned int flags = 0);
    // Reads what is left in the stream (taken whole at once).
    explicit SnapshotIArchive(std::istream& in, unsigned int flags = 0);
    ~SnapshotIArchive() override;

    std::size_t bytesLeft() const { return buffer_.left(); }
    // Refuses a stored count of objects read by value whose memory, `size` bytes each, would pass
    // MOST_MEMORY_PER_BYTE_LEFT times the bytes left: no object the writer stores takes less than
    // a byte of the file for each of those in memory, and a container makes every object its
    // count asks for before it reads the first.
    void requireRoomFor(std::size_t count, std::size_t size, const char* what) const;
    static constexpr std::size_t MOST_MEMORY_PER_BYTE_LEFT = 16;
    // The effects the generators read so far say are running, together: a file may not ask
    // for more at once than the game runs (see EffectBudget).
    std::int64_t& runningEffectsRead() { return runningEffects_; }

    // While one lives, the pointers read directly (not those inside the objects they bring)
    // do not own what they point to: the registry, hover and "belongs to" links. An object
    // first met through such a pointer belongs to whatever owning pointer takes it later in
    // the file; in a damaged file nothing may, and deleteUnclaimed frees it.
    class References {
    public:
        explicit References(SnapshotIArchive& archive)
            : archive_(archive), saved_(std::exchange(archive.referenceDepth_, archive.frames_.size()))
        {
        }
        ~References() { archive_.referenceDepth_ = saved_; }
        References(const References&) = delete;
        References& operator=(const References&) = delete;

    private:
        SnapshotIArchive& archive_;
        std::size_t saved_;
    };

    // While one lives, the pointers read directly are owners: their holder deletes what they
    // point to, as a composite deletes its children. A damaged file that gives one an object
    // another owner holds, an object still being read around it (it would own itself) or a
    // part of an object is refused, whichever of the two pointers comes first: the object
    // would be deleted twice, never, or as a whole when it is none. Pointers read under
    // scopes of one `holder` may share objects, each scope once: a holder that deletes each
    // of its objects once however many of its pointers name it (see heldByAnother).
    class Owners {
    public:
        explicit Owners(SnapshotIArchive& archive, const void* holder = nullptr)
            : archive_(archive),
              saved_(std::exchange(archive.owners_, OwnerScope{archive.frames_.size(), holder, ++archive.ownerScopes_}))
        {
        }
        ~Owners() { archive_.owners_ = saved_; }
        Owners(const Owners&) = delete;
        Owners& operator=(const Owners&) = delete;

    private:
        SnapshotIArchive& archive_;
        OwnerScope saved_;
    };

    // Deletes the objects this archive made for pointers that do not own them and that no
    // owning pointer took, as far as they are still alive. After a read that failed and once
    // everything that took objects in has been released, these are what nothing else frees.
    // No such object owns another (owning is taking), so each is deleted once.
    void deleteUnclaimed();
    std::size_t unclaimedCount() const { return unclaimed_.size(); }
    // Whether a pointer read now owns what it points to (no References scope at this depth).
    bool pointersOwn() const { return referenceDepth_ != frames_.size(); }
    // Whether the object (the whole of it) is held by more owners than one, as the pointers
    // of one holder may share it with another's.
    bool heldByAnother(const void* object) const;

    // --- what the archive library calls on the archive ---
    template <class T>
    void load_override(T& t)
    {
        if constexpr (std::is_pointer_v<T>) {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
            const auto* const saved = expected_;
            expected_ = &boost::serialization::singleton<
                typename boost::serialization::type_info_implementation<Pointee>::type>::get_const_instance();
            try {
                Impl::load_override(t);
            } catch (...) {
                expected_ = saved;
                throw;
            }
            expected_ = saved;
        } else {
            // Only the first part read of an object just made for a pointer can be the object.
            if constexpr (std::is_class_v<T>)
                if (!frames_.empty() && !frames_.back().constructed)
                    objectStarts(&t);
            Impl::load_override(t);
        }
    }
    void load_override(boost::archive::class_id_type& t);
    void load_override(boost::archive::class_id_reference_type& t);
    void load_override(boost::archive::object_id_type& t);
    void load_override(boost::archive::class_name_type& t);
    void load_override(boost::archive::tracking_type& t);
    void load_override(boost::archive::version_type& t);
    void load_override(boost::serialization::collection_size_type& t);

    using Impl::load;
    void load(bool& t);
    void load(std::string& s);

    template <class ValueType>
    void load_array(boost::serialization::array_wrapper<ValueType>& a, unsigned int version)
    {
        requireBytes(a.count(), sizeof(ValueType), "array");
        Impl::load_array(a, version);
        if constexpr (std::is_same_v<std::remove_cv_t<ValueType>, bool>)
            checkBools(a.address(), a.count());
    }

    void register_basic_serializer(const boost::archive::detail::basic_iserializer& bis);
    void load_object(void* t, const boost::archive::detail::basic_iserializer& bis);
    const boost::archive::detail::basic_pointer_iserializer* load_pointer(
        void*& t, const boost::archive::detail::basic_pointer_iserializer* bpis,
        const boost::archive::detail::basic_pointer_iserializer* (*finder)(
            const boost::serialization::extended_type_info& type));

private:
    friend class References;
    friend class Owners;
    // The destruction hook: an object that ends is no longer this archive's to free.
    static void forget(Serializable* object) noexcept;
    void objectStarts(const void* address);
    void take(const PointerFrame& owner, void*& t, bool stray);
    void requireBytes(std::size_t count, std::size_t size, const char* what) const;
    void requireWholeHeader(unsigned int flags) const;
    static void checkBools(const bool* values, std::size_t count);
    int remember(const boost::archive::detail::basic_iserializer& bis);
};

} // namespace vantor

namespace vantor {

// Reads or writes, under the name, pointers that do not own what they point to: one pointer
// or a container of them. The bytes are those of plain pointers.
template <class Archive, class T>
void serializeReferences(Archive& ar, const char* name, T& pointers)
{
    if constexpr (std::is_same_v<Archive, SnapshotIArchive>) {
        const SnapshotIArchive::References references(ar);
        ar& boost::serialization::make_nvp(name, pointers);
    } else {
        ar& boost::serialization::make_nvp(name, pointers);
    }
}

// Reads or writes, under the name, pointers whose holder deletes what they point to: one
// pointer or a container of them. `holder`, when given, lets the pointers read under the
// same holder share objects (see SnapshotIArchive::Owners). The bytes are those of plain
// pointers.
template <class Archive, class T>
void serializeOwners(Archive& ar, const char* name, T& pointers, const void* holder = nullptr)
{
    if constexpr (std::is_same_v<Archive, SnapshotIArchive>) {
        const SnapshotIArchive::Owners owners(ar, holder);
        ar& boost::serialization::make_nvp(name, pointers);
    } else {
        ar& boost::serialization::make_nvp(name, pointers);
    }
}

// Reads, for this archive, a map whose elements hold an object each through a pointer
// (`ownedOf` gives an element's), from the bytes of the archive library's map writer.
// The library reads each element into a temporary and enters it only once it is whole, so
// an object whose read fails half way would be held by nothing: here the half-read object
// of an owning pointer is deleted before the failure goes on; one behind a pointer that
// does not own is left to deleteUnclaimed, which knows of it. The writer never stores a key
// twice: a repeated key is damage, and its element's object goes with the refused read
// (freed unless another owner holds it too), not silently dropped or put in place of the
// first one, which later pointers may name.
template <class Map, class OwnedOf>
void loadPointerMap(SnapshotIArchive& ar, Map& map, OwnedOf ownedOf)
{
    namespace bs = boost::serialization;
    using Element = std::pair<const typename Map::key_type, typename Map::mapped_type>;
    const auto release = [&ar, &ownedOf](Element& element, bool owning) {
        auto*& object = ownedOf(element.second);
        if (owning && object != nullptr && !ar.heldByAnother(dynamic_cast<const void*>(object)))
            delete object;
        object = nullptr;
    };
    map.clear();
    bs::collection_size_type count;
    bs::item_version_type itemVersion(0);
    ar >> bs::make_nvp("count", count);
    if (bs::library_version_type(3) < ar.get_library_version())
        ar >> bs::make_nvp("item_version", itemVersion);
    const bool owning = ar.pointersOwn();
    auto hint = map.begin();
    while (count-- > 0) {
        bs::detail::stack_construct<SnapshotIArchive, Element> element(ar, itemVersion);
        try {
            ar >> bs::make_nvp("item", element.reference());
        } catch (...) {
            release(element.reference(), owning);
            throw;
        }
        if (map.count(element.reference().first) != 0) {
            release(element.reference(), owning);
            throw SnapshotError("damaged archive: a map holding a key twice");
        }
        const auto entered = map.insert(hint, std::move(element.reference()));
        ar.reset_object_address(&entered->second, &element.reference().second);
        hint = std::next(entered);
    }
}

// Vectors of objects (not those the archive library reads as one array of bytes), read for this
// archive instead of by the library's vector reader (being more specialised, this is the one
// chosen), from the same bytes. The library makes every object a stored count asks for before it
// reads the first: that count is first held to the memory the bytes left can fill.
template <class U, class Allocator>
    requires(std::is_class_v<U> && !boost::serialization::is_bitwise_serializable<U>::value)
void serialize(SnapshotIArchive& ar, std::vector<U, Allocator>& vector, const unsigned int /*version*/)
{
    namespace bs = boost::serialization;
    bs::collection_size_type count;
    bs::item_version_type itemVersion(0);
    ar >> bs::make_nvp("count", count);
    if (bs::library_version_type(3) < ar.get_library_version())
        ar >> bs::make_nvp("item_version", itemVersion);
    ar.requireRoomFor(count, sizeof(U), "a vector");
    vector.reserve(count);
    bs::stl::collection_load_impl(ar, vector, count, itemVersion);
}

// Maps of pointers, read for this archive instead of by the archive library's map reader
// (being more specialised, this is the one chosen), from the same bytes.
template <class Key, class T, class Compare, class Allocator>
void serialize(SnapshotIArchive& ar, std::map<Key, T*, Compare, Allocator>& map, const unsigned int /*version*/)
{
    static_assert(std::has_virtual_destructor_v<T>, "an owned object is deleted through the map's pointer");
    loadPointerMap(ar, map, [](T*& pointer) -> T*& { return pointer; });
}

} // namespace vantor

BOOST_SERIALIZATION_REGISTER_ARCHIVE(vantor::SnapshotIArchive)
BOOST_SERIALIZATION_USE_ARRAY_OPTIMIZATION(vantor::SnapshotIArchive)
