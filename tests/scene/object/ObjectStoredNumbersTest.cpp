// The stored numbers of the object model's classes, each at the extremes of its type: the read
// refuses the file naming the number, or the game plays it bounded.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/scenes/Scene.h"
#include "support/StoredNumbers.h"

namespace vantor {
namespace {

using test::Expect;
using test::StoredClass;
using test::StoredNumberTest;

// A picture lying in the room, registered, its margin and mask in use.
Serializable* clickableInTheRoom(Scene& room)
{
    auto* object = new DynamicObject();
    object->setName("clickable");
    object->loadTexture(StoredNumberTest::PICTURE);
    object->setPlacement(Vector5d(300.0, 200.0, 6.0, 6.0, 0.0));
    object->sensivityExpansion_ = 2;
    object->useCustomArea_ = true;
    object->loadMask(StoredNumberTest::MASK);
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    room.addObject(object, false);
    ObjectManager::objects_[object->getName()] = object;
    return object;
}

const std::vector<StoredClass>& classes()
{
    static const std::vector<StoredClass> table = {
        {"Clickable",
         clickableInTheRoom,
         {
             VANTOR_NUMBER(Clickable, customRect_.x),
             VANTOR_NUMBER(Clickable, customRect_.y),
             VANTOR_NUMBER(Clickable, customRect_.w),
             VANTOR_NUMBER(Clickable, customRect_.h),
             VANTOR_NUMBER(Clickable, dragType_),
             VANTOR_NUMBER(Clickable, sensivityExpansion_, {"the bound", Clickable::MOST_HIT_MARGIN, Expect::Played},
                           {"past the bound", Clickable::MOST_HIT_MARGIN + 1, Expect::Refused},
                           {"a quarter of the mask side", 16384, Expect::Refused}),
         },
         {}},
    };
    return table;
}

class ObjectStoredNumbers : public StoredNumberTest {};

TEST_P(ObjectStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    playRow(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Each, ObjectStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())),
                         test::NamedCases());

} // namespace
} // namespace vantor
