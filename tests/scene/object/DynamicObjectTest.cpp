/*
 * Checks how a DynamicObject reacts to the pointer, which cursor animation it picks, and how it
 * takes in properties and writes them back as XML attributes. The object under test acts through
 * process-wide state: a configuration map, the cursor, the scene manager's hidden flag and an
 * event bus, which the tests fill beforehand and read afterwards. The fixture puts that state into
 * a known condition around each test, and the table-driven tests that depend on it repeat this for
 * each row. A typical row builds an object, sets the cursor to a marker animation, calls the
 * pointer handler, then compares the result, the posted events and the cursor's current animation.
 */
#include "scene/object/DynamicObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::int32_t OT_COLLECTOBJECT = 6;
constexpr std::int32_t OT_WALKOBJECT = 25;
// Shares the value 25 with OT_WALKOBJECT, but the two numberings are unrelated: this one is
// compared with an event's type, the other is passed to setType.
constexpr std::int32_t POINTER_ENTERED = 25;
constexpr std::int32_t POINTER_LEFT = 26;

// The cursor animations known to the cursor in these tests, and the configured names that
// "default" resolves to. Each configured name differs from its key, so a test can tell a
// resolved name from the key itself.
const char* const KNOWN_ANIMATIONS[] = {"hand", "door", "walk", "zoom", "put", "coll", "cobj", "look", "other"};

// Owns no objects of its own; what it manages is static state that outlives a test. A new test
// that touches further shared state must add it to resetShared, or its result may depend on which
// tests ran before.
class DynamicObjectTest : public ::testing::Test {
protected:
    // Also called directly from inside table loops, so it has to work when run several times
    // within one test.
    void SetUp() override
    {
        // Must come first: the same call empties the animation table and the configuration filled
        // below.
        resetShared();
        // The animations are null because the tests look at names alone and draw nothing.
        for (const char* name : KNOWN_ANIMATIONS)
            Cursor::animation_[name] = {nullptr, Vector2d()};
        // Maps configuration keys to animation names. With "default", type 3 takes static_anim, 5
        // and 8 coll_anim, 6 and 7 cobj_anim, 16 door_anim, 20 put_anim and 25 walk_anim.
        configuration_["static_anim"] = "look";
        configuration_["coll_anim"] = "coll";
        configuration_["cobj_anim"] = "cobj";
        configuration_["door_anim"] = "door";
        configuration_["put_anim"] = "put";
        configuration_["walk_anim"] = "walk";
    }
    // Cleans up after a failed test as well, so leftover events or a raised hidden flag cannot
    // reach the next one.
    void TearDown() override { resetShared(); }

    static void resetShared()
    {
        ObjectManager::clear();
        configuration_.clear();
        Cursor::clear();
        Cursor::animation_.clear();
        Cursor::animationName_.clear();
        SceneManager::hiddenActive_ = false;
    }

    // The pointer events posted so far, as (source, kind) in order.
    static std::vector<std::pair<std::string, std::int32_t>> pointerEvents()
    {
        // Collected by reading the bus without emptying it, so a second call sees the earlier
        // events again unless ObjectManager::clear ran in between.
        std::vector<std::pair<std::string, std::int32_t>> events;
        for (const Event& event : ObjectManager::getBus()) {
            const auto kind = static_cast<std::int32_t>(event.type_);
            // Events of other kinds are skipped rather than reported, so a test using this list
            // says nothing about them.
            if (kind == POINTER_ENTERED || kind == POINTER_LEFT) {
                // A pointer event carries just its source and kind. A failure here counts against
                // the calling test but does not stop the collection.
                EXPECT_EQ(event.typeMod_, 0);
                EXPECT_EQ(event.dst_, "");
                EXPECT_EQ(event.value_, "");
                events.emplace_back(event.source_, kind);
            }
        }
        return events;
    }
};

// ------------------------------------------------------------------------- construction

TEST_F(DynamicObjectTest, ConstructionGivesTypeOneAndTheStateOfEachConstructor)
{
    const DynamicObject loaded;
    EXPECT_EQ(loaded.getName(), "undefined");
    EXPECT_EQ(loaded.getType(), DynamicObject::OT_STATIC);
    EXPECT_EQ(loaded.getFlags(), 0x107u); // the root's 0x7, Clickable's sensitivity
    EXPECT_THAT(loaded.getHintText(), IsEmpty());
    EXPECT_THAT(loaded.getHintEffect(), IsEmpty());
    EXPECT_THAT(loaded.getCursorAnimationName(), IsEmpty());

    const DynamicObject made("lamp");
    EXPECT_EQ(made.getName(), "lamp");
    EXPECT_EQ(made.getType(), DynamicObject::OT_STATIC);
    EXPECT_TRUE(made.isVisible());
    EXPECT_TRUE(made.isEnabled());
    EXPECT_TRUE(made.isSensitive());
}

// ---------------------------------------------------------------- cursor animation by type

struct DefaultCursorCase {
    std::int32_t type;
    const char* expected; // the configured name "default" resolves to; "" for none
};

TEST_F(DynamicObjectTest, DefaultCursorIsTheConfiguredAnimationOfTheObjectTypeShownOnEntering)
{
    // The first seven rows are the types with a configured animation; the others, plain type 1
    // among them, must resolve to an empty name.
    const DefaultCursorCase cases[] = {
        {3, "look"},  {5, "coll"},  {8, "coll"},  {6, "cobj"}, {7, "cobj"}, {16, "door"},
        {20, "put"},  {25, "walk"}, {0, ""},      {1, ""},     {2, ""},     {4, ""},
        {17, ""},     {22, ""},     {26, ""},     {58, ""},
    };
    for (const DefaultCursorCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // Events and the cursor animation left by the previous row would otherwise carry over into
        // this one.
        resetShared();
        SetUp();
        DynamicObject object("thing");
        // The type has to be set before the "cursor" property, because "default" is looked up by
        // the type the object has at that moment.
        object.setType(c.type);
        // A marker that no row expects. For type 0 the cursor must go from "other" to empty, which
        // shows that entering an object without an animation clears the cursor instead of leaving
        // it alone.
        Cursor::setAnimation("other");

        EXPECT_TRUE(object.setParam("cursor", "default"));
        EXPECT_EQ(object.getCursorAnimationName(), c.expected);
        EXPECT_TRUE(object.onMouseOver());
        EXPECT_EQ(Cursor::getAnimationName(), c.expected);
        // The root's operation is not the one the pointer uses.
        EXPECT_THAT(static_cast<const Serializable&>(object).getCursorAnimation(), IsEmpty());
    }
}

TEST_F(DynamicObjectTest, DefaultCursorIsResolvedOnceAndAnUnsetKeyGivesNone)
{
    DynamicObject door("door");
    door.setType(16);
    door.setCursorAnimation("default");
    // Neither the new configuration value nor the new type below may change the name already
    // resolved, so it stays "door" until "default" is set again.
    configuration_["door_anim"] = "hand";
    door.setType(25);
    EXPECT_EQ(door.getCursorAnimationName(), "door");
    door.setCursorAnimation("default");
    EXPECT_EQ(door.getCursorAnimationName(), "walk");

    // Type 25 still selects walk_anim, but with the key gone the lookup yields an empty name, not
    // the earlier "walk" and not the word "default".
    configuration_.erase("walk_anim");
    door.setCursorAnimation("default");
    EXPECT_THAT(door.getCursorAnimationName(), IsEmpty());

    // Any other value, a key name included, is the animation's own name.
    door.setCursorAnimation("door_anim");
    EXPECT_EQ(door.getCursorAnimationName(), "door_anim");
}

// ------------------------------------------------------------------------ pointer enters

class WalkZone : public WalkObject {
public:
    // Serializable is a virtual base, so this most derived class has to construct it; a name
    // handed on through WalkObject's constructor would be ignored.
    WalkZone(const std::string& name, std::int32_t walkType) : Serializable(name)
    {
        setType(OT_WALKOBJECT);
        walkType_ = walkType;
        // A zone that is not visible would be turned down on entering, and the walk zone rows
        // would then fail for the wrong reason.
        show();
    }
};

struct EnterCase {
    const char* what;
    // A factory rather than a finished object, so that each row's object is created after the
    // shared state has been reset.
    std::function<std::unique_ptr<DynamicObject>()> make;
    // Runs after make and before the pointer enters; it changes either the object or the shared
    // state.
    std::function<void(DynamicObject&)> prepare;
    bool holding;    // the cursor holds an item
    bool reacts;     // result, event 25, entered mark
    // Independent of reacts: a collectable item can post its event and be marked as entered while
    // the cursor stays as it was.
    bool showsOwnAnimation; // otherwise the cursor keeps "other"
};

std::unique_ptr<DynamicObject> plain()
{
    auto object = std::make_unique<DynamicObject>("thing");
    object->setCursorAnimation("hand");
    return object;
}

// With "cobj" the item carries the configured item cursor, which can be held back; with "hand" it
// has a cursor of its own, which is shown regardless.
std::unique_ptr<DynamicObject> collectItem(const char* animation)
{
    auto object = std::make_unique<DynamicObject>("thing");
    object->setType(OT_COLLECTOBJECT);
    object->setCursorAnimation(animation);
    return object;
}

std::unique_ptr<DynamicObject> walkZone(std::int32_t walkType)
{
    // Held through the base type, so the handler has to find out at run time that this is a walk
    // zone, and deletion relies on a virtual destructor.
    std::unique_ptr<DynamicObject> zone = std::make_unique<WalkZone>("thing", walkType);
    zone->setCursorAnimation("zoom");
    return zone;
}

// Stands in where a row needs no preparation, since calling an empty std::function would throw.
void nothing(DynamicObject&) {}

TEST_F(DynamicObjectTest, EnteringPostsEventAndShowsTheCursorOnlyWhenTheObjectMayReact)
{
    // The rows cover three rules. An object that is disabled, hidden or already entered does not
    // react. While an item is held, a zoom zone reacts but a plain object or walk zone does not.
    // The cursor is held back when a collectable item carries the configured item cursor and
    // either the list runs or the item ignores dragging.
    const EnterCase cases[] = {
        {"plain object", plain, nothing, false, true, true},
        {"disabled", plain, [](DynamicObject& o) { o.disable(); }, false, false, false},
        {"hidden", plain, [](DynamicObject& o) { o.clearFlags(FLAG_VISIBLE); }, false, false, false},
        {"already entered", plain, [](DynamicObject& o) { o.setEntered(true); }, false, false, false},
        {"holding, plain object", plain, nothing, true, false, false},
        {"holding, walk zone", [] { return walkZone(WalkObject::WALK); }, nothing, true, false, false},
        {"holding, zoom zone", [] { return walkZone(WalkObject::ZOOM); }, nothing, true, true, true},
        {"holding, type 25 that is no walk zone",
         [] {
             // Has the type number of a walk zone without being a WalkObject, so the number alone
             // must not be enough to react while an item is held.
             auto o = plain();
             o->setType(OT_WALKOBJECT);
             return o;
         },
         nothing, true, false, false},
        {"walk zone, not holding", [] { return walkZone(WalkObject::WALK); }, nothing, false, true, true},
        {"item cursor on an item", [] { return collectItem("cobj"); }, nothing, false, true, true},
        {"item cursor while the list runs", [] { return collectItem("cobj"); },
         [](DynamicObject&) { SceneManager::hiddenActive_ = true; }, false, true, false},
        {"item cursor, item not draggable", [] { return collectItem("cobj"); },
         [](DynamicObject& o) { o.setDragType(Clickable::DRAG_IGNORE); }, false, true, false},
        {"own cursor on an item while the list runs", [] { return collectItem("hand"); },
         [](DynamicObject&) { SceneManager::hiddenActive_ = true; }, false, true, true},
        {"item cursor on a plain object while the list runs",
         [] {
             // Carries the item cursor but keeps type 1, which shows that holding back the cursor
             // depends on the object's type as well as on the animation's name.
             auto o = plain();
             o->setCursorAnimation("cobj");
             return o;
         },
         [](DynamicObject&) { SceneManager::hiddenActive_ = true; }, false, true, true},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetShared();
        SetUp();
        std::unique_ptr<DynamicObject> object = c.make();
        c.prepare(*object);
        // Needed for the "already entered" row: the call returns false there, yet the mark must
        // still be set afterwards.
        const bool wasEntered = object->isEntered();
        DynamicObject held("held");
        if (c.holding)
            Cursor::heldObject_ = &held;
        Cursor::setAnimation("other");

        EXPECT_EQ(object->onMouseOver(), c.reacts);
        EXPECT_EQ(object->isEntered(), c.reacts || wasEntered);
        using Posted = std::vector<std::pair<std::string, std::int32_t>>;
        // The outer parentheses are required, because the preprocessor would split the macro's
        // arguments at the commas inside the braces.
        EXPECT_EQ(pointerEvents(), (c.reacts ? Posted{{"thing", POINTER_ENTERED}} : Posted{}));
        const std::string expected = c.showsOwnAnimation ? object->getCursorAnimationName() : "other";
        EXPECT_EQ(Cursor::getAnimationName(), expected);
        // The cursor points at the local object held, which is destroyed at the end of this pass,
        // so the pointer must be dropped first.
        Cursor::heldObject_ = nullptr;
    }
}

TEST_F(DynamicObjectTest, SecondEnteringWithoutLeavingPostsNoSecondEvent)
{
    using Posted = std::vector<std::pair<std::string, std::int32_t>>;
    DynamicObject object("thing");
    ASSERT_TRUE(object.onMouseOver());
    // The return value matters here: the bus merges equal events, so the list below would hold a
    // single entry even after a second posting.
    EXPECT_FALSE(object.onMouseOver());
    EXPECT_EQ(pointerEvents(), (Posted{{"thing", POINTER_ENTERED}}));

    // Leaving makes the object enterable again. (The bus merges equal events, so start it
    // empty to see the second entering.)
    ObjectManager::clear();
    EXPECT_TRUE(object.onMouseOut());
    EXPECT_TRUE(object.onMouseOver());
    EXPECT_EQ(pointerEvents(), (Posted{{"thing", POINTER_LEFT}, {"thing", POINTER_ENTERED}}));
}

// ------------------------------------------------------------------------- pointer leaves

struct LeaveCase {
    const char* what;
    bool entered;
    bool enabled;
    bool visible;
    // Equals entered || (enabled && visible). For "entered, then hidden" that is true || false, so
    // the event is still posted and a listener that saw the entering also sees the leaving.
    bool posts;
};

TEST_F(DynamicObjectTest, LeavingPostsWhenEnteredOrReachableAndAlwaysSwitchesTheCursorOff)
{
    const LeaveCase cases[] = {
        {"entered", true, true, true, true},
        {"never entered but reachable", false, true, true, true},
        {"entered, then hidden", true, true, false, true},
        {"entered, then disabled", true, false, true, true},
        {"hidden, never entered", false, true, false, false},
        {"disabled, never entered", false, false, true, false},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetShared();
        SetUp();
        DynamicObject object("thing");
        // Sets the mark directly instead of calling onMouseOver, so no entering event gets onto
        // the bus and the expected list holds the leaving event or nothing.
        object.setEntered(c.entered);
        if (!c.enabled)
            object.disable();
        if (!c.visible)
            object.clearFlags(FLAG_VISIBLE);
        // Gives the cursor something to lose; the empty name checked below then shows that leaving
        // switched it off, even in rows that post no event.
        Cursor::setAnimation("hand");

        EXPECT_TRUE(object.onMouseOut());
        EXPECT_FALSE(object.isEntered());
        using Posted = std::vector<std::pair<std::string, std::int32_t>>;
        EXPECT_EQ(pointerEvents(), (c.posts ? Posted{{"thing", POINTER_LEFT}} : Posted{}));
        EXPECT_THAT(Cursor::getAnimationName(), IsEmpty());
    }
}

// ----------------------------------------------------------------------------- properties

struct EffectCase {
    const char* value;
    int totalCount;
    float meanDelay;
    float variance;
};

TEST_F(DynamicObjectTest, EffectPropertyAddsAZoneEffectWithDefaultsForMissingParts)
{
    // The value is split at "|" into name, total count, mean delay and variance.
    // "sparks|3|0.5|0.25" gives 3, 0.5 and 0.25; "sparks" alone leaves 1, 1.0 and 0.0. A count of
    // -1 is kept as read and not replaced by the default.
    const EffectCase cases[] = {
        {"sparks", 1, 1.0f, 0.0f},
        {"sparks|5|2.5", 5, 2.5f, 0.0f},
        {"sparks|3|0.5|0.25", 3, 0.5f, 0.25f},
        {"sparks||2", 2, 1.0f, 0.0f},      // empty parts are dropped: 2 is the count
        {"sparks|x|y|z", 1, 1.0f, 0.0f},   // parts that do not read keep their defaults
        {"sparks|7abc|1.5s", 7, 1.5f, 0.0f}, // the leading number counts
        {"sparks|-1", -1, 1.0f, 0.0f},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.value);
        DynamicObject object("thing");
        EXPECT_TRUE(object.setParam("effect", c.value));
        ASSERT_EQ(object.getPostEffectCount(), 1);
        EXPECT_EQ(object.getPreEffectCount(), 0);
        const EffectGenerator& generator = *object.getPostEffect(0);
        EXPECT_EQ(generator.effectName_, "sparks");
        EXPECT_EQ(generator.genType_, EffectGenerator::GEN_ZONE);
        // The object serves as its own zone. The cast selects its Clickable part, which is the
        // pointer the generator stores.
        EXPECT_EQ(generator.zone_, static_cast<Clickable*>(&object));
        EXPECT_EQ(generator.totalCount_, c.totalCount);
        EXPECT_FLOAT_EQ(generator.meanDelay_, c.meanDelay);
        EXPECT_FLOAT_EQ(generator.varDelay_, c.variance);
        // Not one of the value's parts: the maximum is 256 in each row, whether the total is 1, 7
        // or -1.
        EXPECT_EQ(generator.maxCount_, 256);
    }
}

TEST_F(DynamicObjectTest, EffectPropertyReplacesTheSameNameAndClearRemovesEverything)
{
    DynamicObject object("thing");
    object.setParam("effect", "sparks|2");
    object.setParam("effect", "smoke");
    // Removes the earlier "sparks" and appends the new one, so the order becomes smoke, sparks,
    // and index 1 holds the total of 9.
    object.setParam("effect", "sparks|9");
    // The last argument puts "glow" into the other list, the one drawn before the object, so the
    // count below stays at 2 and "clear" has both lists to empty.
    object.addEffect("glow", Vector3d(), 1.0f, 0.0f, 1, 1, true);
    ASSERT_EQ(object.getPostEffectCount(), 2);
    EXPECT_EQ(object.getPostEffect(0)->effectName_, "smoke");
    EXPECT_EQ(object.getPostEffect(1)->totalCount_, 9);

    object.setParam("effect", "clear");
    EXPECT_EQ(object.getPostEffectCount(), 0);
    EXPECT_EQ(object.getPreEffectCount(), 0);
}

struct PropertyCase {
    const char* name;
    const char* value;
    std::function<bool(const DynamicObject&)> holds;
};

TEST_F(DynamicObjectTest, OwnPropertiesAreAppliedAndEveryPairStillReachesBothBases)
{
    // The drag rows check two effects of one pair: the hint flag and the drag type. "cursor" with
    // "default" gives an empty name because the object keeps type 1, which has no configured
    // animation.
    const PropertyCase cases[] = {
        {"hintText", "A rusty key", [](const DynamicObject& o) { return o.getHintText() == "A rusty key"; }},
        {"hintEffect", "glint", [](const DynamicObject& o) { return o.getHintEffect() == "glint"; }},
        {"cursor", "hand", [](const DynamicObject& o) { return o.getCursorAnimationName() == "hand"; }},
        {"cursor", "default", [](const DynamicObject& o) { return o.getCursorAnimationName().empty(); }},
        {"drag", "ignore",
         [](const DynamicObject& o) { return !o.isHintShown() && o.getDragType() == Clickable::DRAG_IGNORE; }},
        {"drag", "keep",
         [](const DynamicObject& o) { return o.isHintShown() && o.getDragType() == Clickable::DRAG_KEEP; }},
        {"drag", "anything", [](const DynamicObject& o) { return o.isHintShown(); }},
        // Clickable's own property.
        {"small", "4", [](const DynamicObject& o) { return o.sensivityExpansion_ == 4; }},
        // Blitable's own property, reached after Clickable accepted the pair.
        {"maxOpac", "0.5", [](const DynamicObject& o) { return o.maxOpacity_ == 0.5f; }},
        // The root's property.
        {"status", "7", [](const DynamicObject& o) { return o.getStatus() == 7; }},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        DynamicObject object("thing");
        // Starts the hint flag at the opposite of what a drag row expects: true before "ignore",
        // false before "keep" and "anything". The std::string makes this compare text; two char
        // pointers would be compared by address.
        object.setShowHint(c.value != std::string("keep") && c.value != std::string("anything"));
        EXPECT_TRUE(object.setParam(c.name, c.value));
        EXPECT_TRUE(c.holds(object));
    }
}

TEST_F(DynamicObjectTest, HintTextsReachTheObjectThroughTheRootInterface)
{
    DynamicObject object("thing");
    // Calls through this reference have to reach the object's own overrides, as for code that
    // knows just the root type.
    Serializable& root = object;
    root.setHintText("Behind the painting");
    root.setHintEffect("sparkle");
    root.setCursorAnimation("hand");
    EXPECT_EQ(root.getHintText(), "Behind the painting");
    EXPECT_EQ(root.getHintEffect(), "sparkle");
    // Read through the object, because the root's getCursorAnimation does not report the name that
    // was set.
    EXPECT_EQ(object.getCursorAnimationName(), "hand");
}

// --------------------------------------------------------------------------- attributes

TEST_F(DynamicObjectTest, AttributesCarryEachNameOnceAndEndWithTheResolvedCursor)
{
    DynamicObject door("door");
    door.setType(16);
    door.setParam("drag", "keep");
    door.setParam("cursor", "default");
    const std::string attributes = door.getXmlAttributes();

    // Equal first and last positions rule out a second copy, which would appear if two base
    // classes each wrote the root's attributes.
    EXPECT_EQ(attributes.find(" name=\"door\""), attributes.rfind(" name=\"door\""));
    // The leading space keeps a longer attribute name that ends in "type" from matching.
    EXPECT_EQ(attributes.find(" type=\""), attributes.rfind(" type=\""));
    EXPECT_THAT(attributes, HasSubstr(" drag=\"1\""));
    EXPECT_THAT(attributes, HasSubstr(" maxOpac=\""));
    EXPECT_LT(attributes.find(" drag=\""), attributes.find(" maxOpac=\""));
    // The resolved name is written, not the word "default", so the attribute no longer depends on
    // the configuration.
    const std::string tail = " cursor=\"door\"";
    // Stops the test if the text is too short; the unsigned subtraction below would otherwise wrap
    // around and make substr throw.
    ASSERT_GE(attributes.size(), tail.size());
    EXPECT_EQ(attributes.substr(attributes.size() - tail.size()), tail);

    // A raw quote would end the attribute's value early, so it has to be written as an entity.
    door.setCursorAnimation("a\"b");
    EXPECT_THAT(door.getXmlAttributes(), HasSubstr(" cursor=\"a&quot;b\""));
}

} // namespace
} // namespace vantor
