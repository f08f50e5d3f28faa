#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include "scene/core/RegisteredClasses.h"
#include "scene/core/TypeRegistration.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/SerializableCasts.h"
#include "support/DynamicType.h"

namespace vantor {

// A scene-object class that the registration list does not hold, registered by hand after
// the list: its objects can only reach the root through the archive library's own search.
class LeftOutObject : public virtual DynamicObject {
public:
    std::int32_t payload_ = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar & boost::serialization::make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
        ar & BOOST_SERIALIZATION_NVP(payload_);
    }
};

namespace {

// Owns the objects a read gives back; an object stored twice comes back once.
struct Objects {
    std::vector<Serializable*> list;
    Objects() = default;
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;
    ~Objects()
    {
        for (Serializable* object : std::set<Serializable*>(list.begin(), list.end()))
            delete object;
    }
};

// One default-made object of every scene-object class of the registration list.
void makeOneOfEach(Objects& objects)
{
    RegisteredClasses::forEach([&objects]<class T>() {
        if constexpr (std::is_base_of_v<Serializable, T> && !std::is_abstract_v<T>)
            objects.list.push_back(new T());
    });
}

std::string writeAll(const std::vector<Serializable*>& objects, bool table)
{
    useSerializableCastTable(table);
    std::ostringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer, 0);
        registerTypes(out);
        out.register_type<LeftOutObject>();
        out << objects;
    }
    useSerializableCastTable(true);
    return buffer.str();
}

void readAll(const std::string& data, bool table, Objects& objects)
{
    useSerializableCastTable(table);
    std::istringstream buffer(data);
    vantor::SnapshotIArchive in(buffer, 0);
    registerTypes(in);
    in.register_type<LeftOutObject>();
    in >> objects.list;
    useSerializableCastTable(true);
}

TEST(SerializableCastsTest, EveryRegisteredClassReadsAndWritesAlikeThroughTheTableAndTheLibrary)
{
    Objects original;
    makeOneOfEach(original);
    ASSERT_FALSE(original.list.empty());
    for (std::size_t i = 0; i < original.list.size(); ++i)
        original.list[i]->setName("object" + std::to_string(i));
    // The same object twice: the second is a reference back to the first.
    original.list.push_back(original.list.front());

    const std::string bytes = writeAll(original.list, true);
    EXPECT_TRUE(writeAll(original.list, false) == bytes) << "the table changed what is written";

    Objects viaTable;
    Objects viaLibrary;
    readAll(bytes, true, viaTable);
    readAll(bytes, false, viaLibrary);
    ASSERT_EQ(viaTable.list.size(), original.list.size());
    ASSERT_EQ(viaLibrary.list.size(), original.list.size());
    for (std::size_t i = 0; i < original.list.size(); ++i) {
        Serializable& mine = *original.list[i];
        ASSERT_NE(viaTable.list[i], nullptr) << typeid(mine).name();
        ASSERT_NE(viaLibrary.list[i], nullptr) << typeid(mine).name();
        EXPECT_EQ(test::dynamicType(viaTable.list[i]), typeid(mine));
        EXPECT_EQ(test::dynamicType(viaLibrary.list[i]), typeid(mine));
        // A root pointer at the wrong place in the object would read another name.
        EXPECT_EQ(viaTable.list[i]->getName(), mine.getName());
        EXPECT_EQ(viaLibrary.list[i]->getName(), mine.getName());
        // The root pointer is the root of the whole object the archive made: it sits where
        // the root sits in an object of that class made by hand.
        const auto rootOffset = [](Serializable* root) {
            return static_cast<char*>(static_cast<void*>(root)) - static_cast<char*>(dynamic_cast<void*>(root));
        };
        EXPECT_EQ(rootOffset(viaTable.list[i]), rootOffset(&mine)) << typeid(mine).name();
        EXPECT_EQ(rootOffset(viaLibrary.list[i]), rootOffset(&mine)) << typeid(mine).name();
    }
    EXPECT_EQ(viaTable.list.back(), viaTable.list.front());
    EXPECT_EQ(viaLibrary.list.back(), viaLibrary.list.front());
    // Reading may settle state a first write kept (objects asleep until shown), so the two
    // reads are compared with each other, not with the first file.
    EXPECT_TRUE(writeAll(viaTable.list, true) == writeAll(viaLibrary.list, true))
        << "the objects read through the table differ from those read through the library";
}

TEST(SerializableCastsTest, AClassOutsideTheTableTakesTheLibrarysPath)
{
    auto* outsider = new LeftOutObject();
    outsider->setName("outsider");
    outsider->payload_ = 1234;
    Objects original;
    original.list = {outsider, new DynamicObject()};

    for (const bool table : {true, false}) {
        Objects back;
        readAll(writeAll(original.list, table), table, back);
        ASSERT_EQ(back.list.size(), 2U);
        auto* read = dynamic_cast<LeftOutObject*>(back.list[0]);
        ASSERT_NE(read, nullptr) << "table " << table;
        EXPECT_EQ(read->getName(), "outsider");
        EXPECT_EQ(read->payload_, 1234);
        EXPECT_NE(dynamic_cast<DynamicObject*>(back.list[1]), nullptr);
    }
}

} // namespace
} // namespace vantor
