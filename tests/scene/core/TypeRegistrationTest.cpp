/*
 * Checks the class numbers that snapshot archives carry. A table pairs a way to make each sampled
 * class with its expected id; the tests write objects through a Serializable pointer, then look at
 * the id in the bytes or read the object back and compare its dynamic type. Boost numbers classes
 * in the order they are registered, so a class put in the middle of the list shifts the ids after
 * it and files written earlier no longer match. Writer and reader must both call registerTypes
 * before the first object.
 */
#include <functional>
#include <memory>
#include <sstream>
#include <typeinfo>

#include <gtest/gtest.h>

#include "support/DynamicType.h"
#include "support/SnapshotRoundTrip.h"

namespace vantor {
namespace {

struct RegisteredClass {
    const char* name;
    // Returns a new object that the caller owns; the tests put it into a unique_ptr at once.
    std::function<Serializable*()> make;
    std::int16_t id;
};

// The class needs a default constructor and Serializable as a base. The pointer is converted to
// the base, so one function type serves for all rows.
template <class T>
RegisteredClass entry(const char* name, std::int16_t id)
{
    return {name, [] { return static_cast<Serializable*>(new T()); }, id};
}

// A spread over the list: its ends, the class after the second CollectObject call, and
// classes from every family.
std::vector<RegisteredClass> registeredClasses()
{
    return {
        entry<Scene>("Scene", 1),
        entry<EffectObject>("EffectObject", 6),
        entry<WalkObject>("WalkObject", 11),
        entry<UI>("UI", 30),
        entry<AnimationObject>("AnimationObject", 31),
        entry<Journal>("Journal", 36),
        entry<TimerObject>("TimerObject", 45),
        entry<Clickable>("Clickable", 52),
        entry<Blitable>("Blitable", 53),
        entry<Placable>("Placable", 55),
        entry<DynamicObject>("DynamicObject", 56),
        entry<CompositeObject>("CompositeObject", 57),
        entry<StaticObject>("StaticObject", 58),
        entry<Serializable>("Serializable", 100),
    };
}

TEST(TypeRegistrationTest, WritesTheClassIdOfTheFixedListThroughABasePointer)
{
    for (const RegisteredClass& c : registeredClasses()) {
        std::unique_ptr<Serializable> object(c.make());
        EXPECT_EQ(test::writtenClassId<Serializable>(object.get()), c.id) << c.name;
    }
}

TEST(TypeRegistrationTest, ObjectsComeBackAsTheirOwnDynamicClass)
{
    for (const RegisteredClass& c : registeredClasses()) {
        std::unique_ptr<Serializable> object(c.make());
        std::unique_ptr<Serializable> back = test::snapshotRoundTrip<Serializable>(object.get());
        ASSERT_NE(back, nullptr) << c.name;
        // Exact types are compared, so an object that came back as a mere base class would fail.
        EXPECT_EQ(test::dynamicType(back), test::dynamicType(object)) << c.name;
    }
}

TEST(TypeRegistrationTest, RegisteringAgainChangesNoId)
{
    const std::unique_ptr<Serializable> journal(new Journal());
    const std::unique_ptr<Serializable> root(new Serializable());
    // An archive opened and closed without content leaves just its header. The length of that
    // header tells where the class id begins in the second buffer, without a fixed offset here.
    std::stringstream header;
    {
        boost::archive::binary_oarchive out(header, 0);
    }
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer, 0);
        // The second call must add nothing: Journal keeps 36.
        registerTypes(out);
        registerTypes(out);
        const Serializable* pointer = journal.get();
        out << pointer;
    }
    std::int16_t id = -1;
    // For an object written through a pointer, the class id comes first, as two bytes right after
    // the header.
    std::memcpy(&id, buffer.str().data() + header.str().size(), sizeof id);
    EXPECT_EQ(id, 36);
    EXPECT_EQ(test::writtenClassId<Serializable>(root.get()), 100);
}

TEST(TypeRegistrationTest, ReaderAndWriterNumberAlike)
{
    // Written with the engine's list and read with it: a class id read with a different
    // numbering would come back as another class.
    const std::unique_ptr<Serializable> timer(new TimerObject());
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer, 0);
        registerTypes(out);
        const Serializable* pointer = timer.get();
        out << pointer;
    }
    vantor::SnapshotIArchive in(buffer, 0);
    registerTypes(in);
    Serializable* back = nullptr;
    in >> back;
    // Reading through a pointer creates the object and leaves it to the caller. It gets its owner
    // before the assertion, which may return early.
    std::unique_ptr<Serializable> owned(back);
    ASSERT_NE(owned, nullptr);
    EXPECT_NE(dynamic_cast<TimerObject*>(owned.get()), nullptr);
}

} // namespace
} // namespace vantor
