// The archive library's binary input templates, instantiated here for the engine's own archive
// as the library instantiates them for its binary_iarchive.
#define BOOST_ARCHIVE_SOURCE
#include <boost/serialization/config.hpp>

#include "scene/object/SnapshotIArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iarchive.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>
#include <boost/serialization/void_cast.hpp>

#include "platform/win32/StopWatchdog.h"
#include "scene/object/DestructionHooks.h"
#include "scene/object/Serializable.h"
#include "scene/object/SerializableCasts.h"
#include "scene/object/SnapshotError.h"

namespace boost::archive {
template class detail::archive_serializer_map<vantor::SnapshotIArchive>;
template class basic_binary_iprimitive<vantor::SnapshotIArchive, char, std::char_traits<char>>;
template class basic_binary_iarchive<vantor::SnapshotIArchive>;
template class binary_iarchive_impl<vantor::SnapshotIArchive, char, std::char_traits<char>>;
} // namespace boost::archive

namespace vantor {

namespace {

namespace ba = boost::archive;
using boost::serialization::extended_type_info;

[[noreturn]] void refuse(const std::string& what)
{
    throw SnapshotError("damaged archive: " + what);
}

std::string className(const extended_type_info& type)
{
    const char* key = type.get_key();
    return key != nullptr ? key : type.get_debug_info();
}

const extended_type_info& rootType()
{
    return boost::serialization::singleton<
        boost::serialization::type_info_implementation<Serializable>::type>::get_const_instance();
}

// The address of `stored`'s part of class `expected` inside the whole object at `whole`, or
// null when the stored class does not derive from it. The object must exist: the library
// turns through virtual bases with dynamic_cast.
void* partOf(const extended_type_info& stored, const extended_type_info& expected, void* whole)
{
    if (stored == expected)
        return whole;
    if (expected == rootType()) {
        if (const SerializableCast cast = findSerializableCast(stored))
            return cast(whole);
    }
    return const_cast<void*>(boost::serialization::void_upcast(stored, expected, whole));
}

// The archives alive now, which the destruction hook tells of objects that end.
std::vector<SnapshotIArchive*>& liveArchives()
{
    static std::vector<SnapshotIArchive*> archives;
    return archives;
}

} // namespace

namespace detail {

SnapshotInput::Buffer::Buffer(const char* begin, std::size_t size)
{
    char* const first = const_cast<char*>(begin);
    setg(first, first, first + size);
}

std::streamsize SnapshotInput::Buffer::xsgetn(char* to, std::streamsize count)
{
    const std::streamsize taken = std::min<std::streamsize>(count, egptr() - gptr());
    if (taken > 0) {
        std::memcpy(to, gptr(), static_cast<std::size_t>(taken));
        setg(eback(), gptr() + taken, egptr());
    }
    return taken;
}

SnapshotInput::SnapshotInput(std::string_view bytes) : buffer_(bytes.data(), bytes.size()) {}

SnapshotInput::SnapshotInput(std::istream& in)
    : owned_(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
      buffer_(owned_.data(), owned_.size())
{
}

} // namespace detail

SnapshotIArchive::SnapshotIArchive(std::string_view bytes, unsigned int flags)
    : detail::SnapshotInput(bytes), Impl(buffer_, flags)
{
    requireWholeHeader(flags);
    init(flags);
    static const bool hooked = DestructionHooks::add(&SnapshotIArchive::forget);
    (void)hooked;
    liveArchives().push_back(this);
}

SnapshotIArchive::SnapshotIArchive(std::istream& in, unsigned int flags) : detail::SnapshotInput(in), Impl(buffer_, flags)
{
    requireWholeHeader(flags);
    init(flags);
    static const bool hooked = DestructionHooks::add(&SnapshotIArchive::forget);
    (void)hooked;
    liveArchives().push_back(this);
}

SnapshotIArchive::~SnapshotIArchive()
{
    std::erase(liveArchives(), this);
}

void SnapshotIArchive::forget(Serializable* object) noexcept
{
    for (SnapshotIArchive* archive : liveArchives())
        std::erase_if(archive->unclaimed_, [object](const Unclaimed& u) { return u.root == object; });
}

void SnapshotIArchive::deleteUnclaimed()
{
    // Deleting one can end others it held (the hook then drops them), so one at a time.
    while (!unclaimed_.empty()) {
        const Unclaimed object = unclaimed_.back();
        unclaimed_.pop_back();
        object.stored->destroy(object.whole);
    }
}

void SnapshotIArchive::requireWholeHeader(unsigned int flags) const
{
    // The archive library reads the format's version as the byte after the signature and
    // takes the end of the input for a version no archive has (an assertion in checked
    // builds): a header cut there is refused first.
    if ((flags & boost::archive::no_header) != 0)
        return;
    const std::size_t header = sizeof(std::uint64_t) + std::strlen(boost::archive::BOOST_ARCHIVE_SIGNATURE()) + 1;
    if (bytesLeft() < header)
        refuse("a header of " + std::to_string(bytesLeft()) + " bytes, shorter than the " + std::to_string(header)
               + " every archive starts with");
}

void SnapshotIArchive::requireBytes(std::size_t count, std::size_t size, const char* what) const
{
    const std::size_t left = bytesLeft();
    if (size != 0 && count > left / size)
        refuse(std::string(what) + " of " + std::to_string(count) + " elements of " + std::to_string(size)
               + " bytes, but only " + std::to_string(left) + " bytes are left");
}

void SnapshotIArchive::requireRoomFor(std::size_t count, std::size_t size, const char* what) const
{
    const std::size_t left = bytesLeft();
    if (size != 0 && count > left * MOST_MEMORY_PER_BYTE_LEFT / size + MOST_MEMORY_PER_BYTE_LEFT)
        refuse(std::string(what) + " of " + std::to_string(count) + " objects of " + std::to_string(size)
               + " bytes, more than the " + std::to_string(left) + " bytes left can hold");
}

void SnapshotIArchive::checkBools(const bool* values, std::size_t count)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(values);
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i] > 1)
            refuse("a bool stored as " + std::to_string(bytes[i]));
}

void SnapshotIArchive::load(bool& t)
{
    unsigned char byte = 0;
    load_binary(&byte, 1);
    if (byte > 1)
        refuse("a bool stored as " + std::to_string(byte));
    t = byte == 1;
}

void SnapshotIArchive::load(std::string& s)
{
    std::size_t length = 0;
    load(length);
    if (length > bytesLeft())
        refuse("a string of " + std::to_string(length) + " bytes, but only " + std::to_string(bytesLeft())
               + " bytes are left");
    s.resize(length);
    if (length > 0)
        load_binary(s.data(), length);
}

void SnapshotIArchive::load_override(boost::serialization::collection_size_type& t)
{
    Impl::load_override(t);
    if (static_cast<std::size_t>(t) > bytesLeft())
        refuse("a collection of " + std::to_string(static_cast<std::size_t>(t)) + " elements, but only "
               + std::to_string(bytesLeft()) + " bytes are left");
}

void SnapshotIArchive::load_override(ba::tracking_type& t)
{
    unsigned char byte = 0;
    load_binary(&byte, 1);
    if (byte > 1)
        refuse("a class's tracking flag stored as " + std::to_string(byte));
    t = ba::tracking_type(byte == 1);
}

void SnapshotIArchive::load_override(ba::version_type& t)
{
    Impl::load_override(t);
    if (current_ != nullptr && static_cast<unsigned int>(t) > current_->version())
        refuse("class " + className(current_->get_eti()) + " stored with version "
               + std::to_string(static_cast<unsigned int>(t)) + ", newer than "
               + std::to_string(current_->version()));
}

int SnapshotIArchive::remember(const ba::detail::basic_iserializer& bis)
{
    const auto address = reinterpret_cast<std::uintptr_t>(&bis);
    SerializerId& recent = recentSerializerIds_[((address >> 4) ^ (address >> 12)) % recentSerializerIds_.size()];
    if (recent.serializer == &bis)
        return recent.id;
    int id = 0;
    if (const auto known = serializerIds_.find(&bis); known != serializerIds_.end()) {
        id = known->second;
    } else {
        const auto [at, added] = classIds_.emplace(&bis.get_eti(), static_cast<int>(classes_.size()));
        if (added)
            classes_.push_back(&bis);
        id = at->second;
        serializerIds_.emplace(&bis, id);
    }
    recent = SerializerId{&bis, id};
    return id;
}

void SnapshotIArchive::register_basic_serializer(const ba::detail::basic_iserializer& bis)
{
    remember(bis);
    Impl::register_basic_serializer(bis);
}

void SnapshotIArchive::load_object(void* t, const ba::detail::basic_iserializer& bis)
{
    remember(bis);
    current_ = &bis;
    Impl::load_object(t, bis);
}

void SnapshotIArchive::load_override(ba::class_id_reference_type& t)
{
    load_override(static_cast<ba::class_id_type&>(t));
}

void SnapshotIArchive::load_override(ba::class_id_type& t)
{
    Impl::load_override(t);
    const int id = static_cast<int>(t);
    if (frames_.empty())
        refuse("a class id outside an object pointer");
    PointerFrame& frame = frames_.back();
    const int known = static_cast<int>(classes_.size());
    if (id == -1) // a null pointer
        return;
    if (id < -1 || id > known)
        refuse("class id " + std::to_string(id) + " where only ids up to " + std::to_string(known)
               + " can follow");
    if (id < known) {
        const ba::detail::basic_iserializer* bis = classes_[static_cast<std::size_t>(id)];
        if (bis == nullptr || bis->get_bpis_ptr() == nullptr)
            refuse("class id " + std::to_string(id) + " names a class never stored through a pointer");
        frame.stored = bis;
        current_ = bis;
        return;
    }
    // A class met for the first time: its name follows unless the pointer's own class is meant.
    if (frame.declared == nullptr || frame.declared->get_basic_serializer().is_polymorphic()) {
        classNameFollows_ = true;
        classes_.push_back(nullptr);
        current_ = nullptr;
        return;
    }
    const ba::detail::basic_iserializer& bis = frame.declared->get_basic_serializer();
    if (classIds_.count(&bis.get_eti()) != 0)
        refuse("class " + className(bis.get_eti()) + " given a second class id");
    remember(bis);
    frame.stored = &bis;
    current_ = &bis;
}

void SnapshotIArchive::load_override(ba::class_name_type& t)
{
    Impl::load_override(t);
    if (!classNameFollows_ || frames_.empty())
        refuse("a class name where none belongs");
    classNameFollows_ = false;
    const std::string name(static_cast<const char*>(t));
    const extended_type_info* type = name.empty() ? nullptr : extended_type_info::find(name.c_str());
    if (type == nullptr)
        refuse("unknown class \"" + name + "\"");
    const auto* bpis = static_cast<const ba::detail::basic_pointer_iserializer*>(
        ba::detail::archive_serializer_map<SnapshotIArchive>::find(*type));
    if (bpis == nullptr)
        refuse("class \"" + name + "\" cannot be read through a pointer");
    const ba::detail::basic_iserializer& bis = bpis->get_basic_serializer();
    if (classIds_.count(&bis.get_eti()) != 0)
        refuse("class \"" + name + "\" given a second class id");
    classIds_.emplace(&bis.get_eti(), static_cast<int>(classes_.size()) - 1);
    classes_.back() = &bis;
    frames_.back().stored = &bis;
    current_ = &bis;
}

void SnapshotIArchive::load_override(ba::object_id_type& t)
{
    Impl::load_override(t);
    const std::size_t id = static_cast<std::size_t>(static_cast<unsigned int>(t));
    const std::size_t known = objects_.size();
    if (current_ == nullptr)
        refuse("an object id before its class");
    const extended_type_info& type = current_->get_eti();
    if (id > known)
        refuse("object id " + std::to_string(id) + " where only ids up to " + std::to_string(known) + " can follow");
    // The first id a pointer's read meets, before its object is made, is the pointer's own.
    if (!frames_.empty() && !frames_.back().idRead && !frames_.back().constructed) {
        frames_.back().idRead = true;
        frames_.back().earlier = id < known;
    }
    if (id == known) {
        objects_.push_back(&type);
        return;
    }
    if (!(*objects_[id] == type))
        refuse("object " + std::to_string(id) + " was read as " + className(*objects_[id]) + ", not as "
               + className(type));
}

void SnapshotIArchive::objectStarts(const void* address)
{
    if (frames_.empty())
        return;
    PointerFrame& frame = frames_.back();
    if (frame.constructed || frame.stored == nullptr || address != *frame.slot || *frame.slot == frame.before)
        return;
    // The object the pointer was just given, before any of its own data.
    frame.constructed = true;
    void* const whole = const_cast<void*>(address);
    frame.object = whole;
    made_.insert(whole);
    // Held from the start: another owner that names it, inside it or later, is refused.
    if (frame.owner)
        held_[whole] = Holding{frame.holder, {frame.scope}};
    if (frame.expected != nullptr && partOf(frame.stored->get_eti(), *frame.expected, whole) == nullptr) {
        frame.misfit = true;
        refuse("an object of class " + className(frame.stored->get_eti()) + " stored through a pointer to "
               + className(*frame.expected));
    }
    if (frame.reference) {
        // Watched only when it is one of the engine's objects, whose end the hooks tell.
        if (auto* root = static_cast<Serializable*>(partOf(frame.stored->get_eti(), rootType(), whole)))
            unclaimed_.push_back(Unclaimed{whole, root, frame.stored});
    }
}

void SnapshotIArchive::take(const PointerFrame& owner, void*& t, bool stray)
{
    // An object read before this owner. One still being read around it, each object in
    // between owned by the one around it, would own itself (the chain ends at an object
    // its holder does not own: a stray, or one read by a reference or a plain pointer).
    const void* const object = t;
    for (auto around = frames_.rbegin(); around != frames_.rend(); ++around) {
        if (around->object == object) {
            t = nullptr;
            refuse("an object owned by a pointer read inside it");
        }
        if (!around->owner)
            break;
    }
    // One that no pointer made is part of another object, not to be deleted alone.
    if (!stray && made_.count(object) == 0) {
        t = nullptr;
        refuse("a part of an object owned by a pointer");
    }
    const auto [at, added] = held_.try_emplace(object, Holding{owner.holder, {owner.scope}});
    if (added)
        return;
    Holding& held = at->second;
    const bool shared = owner.holder != nullptr && held.holder == owner.holder
                        && std::find(held.scopes.begin(), held.scopes.end(), owner.scope) == held.scopes.end();
    if (!shared) {
        t = nullptr;
        refuse("an object owned by a second pointer");
    }
    held.scopes.push_back(owner.scope);
}

bool SnapshotIArchive::heldByAnother(const void* object) const
{
    const auto held = held_.find(object);
    return held != held_.end() && held->second.scopes.size() > 1;
}

const ba::detail::basic_pointer_iserializer* SnapshotIArchive::load_pointer(
    void*& t, const ba::detail::basic_pointer_iserializer* bpis,
    const ba::detail::basic_pointer_iserializer* (*finder)(const extended_type_info& type))
{
    // A level of many objects can take long in all: each object read is progress that a stop
    // request waits for.
    platform::markProgress("reading a file's objects");
    PointerFrame frame;
    frame.expected = expected_;
    frame.declared = bpis;
    frame.slot = &t;
    frame.before = t;
    frame.reference = frames_.size() == referenceDepth_;
    if (frames_.size() == owners_.depth) {
        frame.owner = true;
        frame.holder = owners_.holder;
        frame.scope = owners_.serial;
    }
    expected_ = nullptr;
    frames_.push_back(frame);
    const ba::detail::basic_pointer_iserializer* result = nullptr;
    try {
        result = Impl::load_pointer(t, bpis, finder);
    } catch (...) {
        const PointerFrame failed = frames_.back();
        frames_.pop_back();
        // Leave the pointer as its owner can release it: a whole object of the pointer's
        // class, or nothing.
        if (failed.misfit) {
            failed.stored->destroy(t);
            t = nullptr;
        } else if (failed.constructed) {
            if (failed.expected != nullptr)
                t = partOf(failed.stored->get_eti(), *failed.expected, t);
        } else if (t != failed.before) {
            t = nullptr; // memory that never became an object
        }
        throw;
    }
    const PointerFrame done = frames_.back();
    frames_.pop_back();
    // A pointer that is no reference takes the object: it is no longer a stray.
    if (!done.reference && t != nullptr) {
        const bool stray = std::erase_if(unclaimed_, [t](const Unclaimed& u) { return u.whole == t; }) > 0;
        if (done.owner && done.earlier)
            take(done, t, stray);
    }
    // An object read earlier, now referred to again: it must fit this pointer too.
    if (t != nullptr && !done.constructed && done.expected != nullptr && done.stored != nullptr
        && partOf(done.stored->get_eti(), *done.expected, t) == nullptr) {
        t = nullptr;
        refuse("an object of class " + className(done.stored->get_eti()) + " referred to through a pointer to "
               + className(*done.expected));
    }
    return result;
}

} // namespace vantor
