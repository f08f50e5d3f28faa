#pragma once

#include <string>
#include <vector>

namespace SPK {

// Every object the particle engine builds systems from: named, copyable through the factory,
// and either owned by the object that holds it or shared (held by several and owned by
// none of them, so the factory neither copies nor destroys it with its holders).
class Registerable {
public:
    Registerable() = default;
    Registerable(const Registerable&) = default;
    Registerable& operator=(const Registerable&) = delete;
    virtual ~Registerable() = default;

    virtual std::string getClassName() const = 0;
    // A copy of this object alone; its owned children are copied by copyChildren.
    virtual Registerable* clone() const = 0;

    void setShared(bool shared) { shared_ = shared; }
    bool isShared() const { return shared_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // The objects this one holds (owned or shared), for the factory.
    virtual void listChildren(std::vector<Registerable*>& /*children*/) const {}
    // Replaces every held child that is not shared by a factory copy.
    virtual void copyChildren() {}

private:
    bool shared_ = false;
    std::string name_;
};

// Copies and destroys objects together with the children they own.
class Factory {
public:
    // A copy of the object; children marked shared are held by the copy too, the others
    // are copied. A shared object itself is copied all the same.
    template <class T>
    static T* copy(const T* object)
    {
        return object != nullptr ? static_cast<T*>(copyObject(object)) : nullptr;
    }
    // Deletes the object and, with withChildren, every child below it that is not shared
    // (once each, however many holders it has in the tree).
    static void destroy(Registerable* object, bool withChildren = true);

private:
    static Registerable* copyObject(const Registerable* object);
};

} // namespace SPK
