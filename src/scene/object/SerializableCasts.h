#pragma once

namespace boost::serialization {
class extended_type_info;
} // namespace boost::serialization

namespace vantor {

class Serializable;

// Turns a pointer to an object of one registered class (as the archive holds it: the address
// of the whole object, untyped) into the object's root.
using SerializableCast = Serializable* (*)(void* object);

// The cast for the class that `type` describes; null when the registration list does not
// hold that class or it is no scene object. Thread-safe; the table is made on first use.
SerializableCast findSerializableCast(const boost::serialization::extended_type_info& type);

// On (the default), reading and writing objects through their root use the table; off, every
// class takes the archive library's own search, as a class outside the table does. For
// comparing the two paths in tests and benchmarks.
void useSerializableCastTable(bool on);

} // namespace vantor
