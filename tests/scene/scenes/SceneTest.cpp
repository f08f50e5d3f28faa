/*
 * Covers what a scene and the scene manager keep when they are saved: each is written to a Boost
 * binary archive in memory, read back and compared. Scenes go through a Serializable pointer and
 * come back as new objects, while the manager's data is static, so its test fills it, writes it,
 * wipes it and reads it into the same place. The field lists feed the scene's round trip one
 * changed member at a time. Other tests check a scene's defaults and accessors, what clearing the
 * manager resets, and which entry counts as the current or origin scene.
 */
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include "scene/core/ObjectModelFieldCases.h"
#include "scene/core/TypeRegistration.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/gui/UI.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/EffectObject.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/Journal.h"
#include "support/DynamicType.h"
#include "support/PngWriter.h"
#include "support/PolymorphicRoundTrip.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::FieldChange;
using test::readThroughPointer;
using test::writeThroughPointer;

// The scene's own members, in the order they are stored.
std::vector<FieldChange> sceneFields()
{
    // Each entry pairs a member with a change away from its default, without which the round trip
    // could not tell a stored member from a forgotten one. A new stored member needs an entry here
    // to be covered.
    return {
        VANTOR_FIELD(Scene, dragging_),
        VANTOR_FIELD(Scene, frameBorder_),
        {"Scene::walkObjects_",
         [](Serializable& o) {
             // Built by hand because the list holds pointers: one full exit and one null, so that
             // both an object and an empty slot have to survive the archive.
             auto* walk = new WalkObject();
             walk->name_ = "exit";
             walk->target_ = "hall";
             walk->walkType_ = WalkObject::ZOOM;
             auto& scene = dynamic_cast<Scene&>(o);
             scene.walkObjects_.push_back(walk);
             scene.walkObjects_.push_back(nullptr);
         }},
        VANTOR_FIELD(Scene, drawUI_),
        VANTOR_FIELD(Scene, drawHits_),
        VANTOR_FIELD(Scene, origin_),
        VANTOR_FIELD(Scene, zoomDone_),
        VANTOR_FIELD(Scene, autoHintTimer_),
        VANTOR_FIELD(Scene, emergingType_),
        VANTOR_FIELD(Scene, emergingPoint_),
    };
}

// Every stored member of a scene. A scene read from a snapshot sleeps, so the scenes
// written here sleep too, and the sleeping flag is not varied.
std::vector<FieldChange> allSceneFields()
{
    std::vector<FieldChange> all;
    for (const auto& part : {test::drawableFields(), test::clickableFields(), test::compositeFields(), sceneFields()})
        for (const FieldChange& field : part)
            if (field.name != "Blitable::sleeping_")
                all.push_back(field);
    return all;
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Puts a real 4 by 4 opaque white image under the mask name that belongs to the field
        // cases, before any change is applied.
        textures_.writePng(test::FIELD_CASE_MASK, test::TestImage(4, 4, test::Rgba{255, 255, 255, 255}));
        // Scenes take the saved view when they are made or read, so it must be set before the
        // first one.
        initView(Vector4d(512.0, 384.0, 1024.0, 768.0));
    }
    void TearDown() override { ImageManager::freeSurfaces(); }

    test::TextureFolder textures_;
};

TEST_F(SceneTest, DefaultSceneIsAnUntypedAwakeScreenWithTheSavedView)
{
    Scene scene;
    EXPECT_EQ(scene.getName(), "undefined");
    EXPECT_EQ(scene.getType(), 0);
    EXPECT_TRUE(scene.getDrawUI());
    EXPECT_FALSE(scene.getDrawHits());
    EXPECT_FALSE(scene.zoomDone_);
    EXPECT_FALSE(scene.isOrigin());
    EXPECT_FALSE(scene.isCovered());
    EXPECT_EQ(scene.autoHintTimer_, 0);
    EXPECT_EQ(scene.getEmergingType(), Scene::EMERGING_PLAIN);
    EXPECT_EQ(scene.getEmergingPoint().x_, 0.0);
    EXPECT_EQ(scene.getEmergingPoint().y_, 0.0);
    EXPECT_EQ(scene.getViewRect(), getSavedView());
    EXPECT_TRUE(scene.getFrameBorder().empty());
    EXPECT_TRUE(scene.getWalkObjects().empty());
    EXPECT_TRUE(scene.getEffectObjects().empty());
}

TEST_F(SceneTest, AccessorsReadAndWriteTheirMembers)
{
    Scene scene;
    scene.setViewRectFromSDL(SDL_Rect{10, 20, 5, 7});
    // The rectangle gives its corner, the view its centre: 10 + 5 / 2 = 12.5 and 20 + 7 / 2 =
    // 23.5, with the size unchanged.
    EXPECT_EQ(scene.getViewRect(), Vector4d(12.5, 23.5, 5.0, 7.0));
    scene.setViewRect(Vector4d(1.0, 2.0, 3.0, 4.0));
    EXPECT_EQ(scene.getViewRect(), Vector4d(1.0, 2.0, 3.0, 4.0));

    const Vector2d returned = scene.setEmergingPoint(Vector2d(7.0, -3.0));
    EXPECT_EQ(returned.x_, 7.0);
    EXPECT_EQ(scene.getEmergingPoint().y_, -3.0);
    scene.setEmergingPointXY(1.5, 2.5);
    EXPECT_EQ(scene.getEmergingPoint().x_, 1.5);

    scene.setFrameBorder("gold");
    EXPECT_EQ(scene.getFrameBorder(), "gold");
    EXPECT_EQ(scene.getBorderName(), "gold");
    scene.setCovered(true);
    EXPECT_TRUE(scene.isCovered());
    // Taken back before the scene is destroyed, since no snapshot texture belongs to it here.
    scene.setCovered(false);
}

// Each stored member alone reaches the file and is read back into its own place, through a
// Serializable pointer, as the scene stack stores scenes.
TEST_F(SceneTest, EveryPersistedMemberIsStoredAndReadIntoItsPlace)
{
    Scene plain;
    plain.sleep();
    // The bytes of an untouched scene are the yardstick: a changed member that yields the same
    // bytes was not written.
    const std::string plainBytes = writeThroughPointer(&plain);
    for (const FieldChange& field : allSceneFields()) {
        SCOPED_TRACE(field.name);
        Scene scene;
        field.apply(scene);
        scene.sleep();
        const std::string bytes = writeThroughPointer(&scene);
        EXPECT_NE(bytes, plainBytes) << "member not stored";
        std::unique_ptr<Serializable> back(readThroughPointer(bytes));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(test::dynamicType(back), typeid(Scene));
        // Writing the copy again compares the stored members at once: a value skipped or read into
        // the wrong member would give other bytes.
        EXPECT_EQ(writeThroughPointer(back.get()), bytes) << "member not read back into its place";
    }
}

TEST_F(SceneTest, ReadSceneHasItsWalkObjectsAndResetsWhatIsNotStored)
{
    Scene scene;
    for (const FieldChange& field : sceneFields())
        field.apply(scene);
    scene.name_ = "cellar";
    scene.type_ = Scene::OT_ZOOM;
    scene.origin_ = true;
    scene.zoomDone_ = false;
    // From here on the scene gets things that are not stored, each unlike its default, so that a
    // reset on reading can be seen.
    scene.setViewRect(Vector4d(10.0, 10.0, 20.0, 20.0));
    scene.effectObjects_.push_back(new EffectObject());
    scene.setCovered(true);

    std::unique_ptr<Serializable> back(readThroughPointer(writeThroughPointer(&scene)));
    scene.setCovered(false); // no snapshot texture was made
    auto& read = dynamic_cast<Scene&>(*back);

    EXPECT_EQ(read.getName(), "cellar");
    EXPECT_EQ(read.getType(), Scene::OT_ZOOM);
    EXPECT_TRUE(read.isOrigin());
    EXPECT_FALSE(read.zoomDone_);
    // The null entry counts too, so the places of the others do not shift.
    ASSERT_EQ(read.walkObjects_.size(), 2u);
    ASSERT_NE(read.walkObjects_[0], nullptr);
    EXPECT_EQ(read.walkObjects_[0]->getTarget(), "hall");
    EXPECT_EQ(read.walkObjects_[0]->getWalkType(), WalkObject::ZOOM);
    EXPECT_EQ(read.walkObjects_[1], nullptr);
    // Not stored: the saved view, no effects, not covered; and it sleeps until shown.
    EXPECT_EQ(read.getViewRect(), getSavedView());
    EXPECT_TRUE(read.getEffectObjects().empty());
    EXPECT_FALSE(read.isCovered());
    EXPECT_TRUE(read.sleeping_);
}

// ------------------------------------------------------------------ the scene manager

// The scene manager's record written and read by value, as the snapshot item
// "SceneManager"; the reader goes through a copy that is assigned back.
std::string writeSceneManager()
{
    std::ostringstream buffer;
    {
        // The inner block ends the archive's life before the buffer is read, so that everything it
        // still holds has been written out.
        boost::archive::binary_oarchive out(buffer);
        // Registration must match the one in readSceneManager, because Boost numbers the classes
        // in the order they are registered.
        registerTypes(out);
        // The members are static, so this new object stands for the live state.
        const SceneManager manager;
        out << manager;
    }
    return buffer.str();
}

void readSceneManager(const std::string& bytes)
{
    std::istringstream buffer(bytes);
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    SceneManager live;
    SceneManager copy(live);
    in >> copy;
    live = copy;
}

// The manager's state is static and outlives a test. clear() alone would not do, since it keeps
// the dim minimum and the started flag, so these and other settings that a test changes are put
// back by hand.
class SceneManagerPersistenceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SceneManager::clear();
        SceneManager::dimCoefMin_ = 0.0f;
        SceneManager::dimCoefMax_ = SceneManager::DEFAULT_DIM_MAX;
        SceneManager::dimDrawLevel_ = 0;
        SceneManager::controlsWalkEnabled_ = true;
        SceneManager::controlsZoomEnabled_ = true;
        SceneManager::effectsEnabled_ = true;
        SceneManager::isStarted_ = false;
    }
};

// Works in three phases: give the members values unlike their defaults, write them, then wipe them
// before reading. The wipe gives the checks their meaning, because a member missing from the
// record would otherwise still hold the value set at the start.
TEST_F(SceneManagerPersistenceTest, RecordRoundTripRestoresEveryMember)
{
    auto* scene = new Scene();
    scene->name_ = "hall";
    scene->type_ = Scene::OT_SCENE;
    scene->origin_ = true;
    SceneManager::scenes_ = {scene, nullptr};
    auto* slot = new DynamicObject();
    slot->name_ = "slot";
    SceneManager::getUI().addObject(slot, false);
    SceneManager::getJournal().name_ = "journal";
    SceneManager::hiddenActive_ = true;
    SceneManager::journalActive_ = true;
    SceneManager::debugLevel_ = 100;
    SceneManager::width_ = 800;
    SceneManager::height_ = 600;
    SceneManager::inputsEnabled_ = false;
    SceneManager::controlsWalkEnabled_ = false;
    SceneManager::controlsZoomEnabled_ = false;
    SceneManager::dimCoef_ = 0.5f;
    SceneManager::dimCoefMin_ = 0.125f;
    SceneManager::dimCoefMax_ = 0.75f;
    SceneManager::dimDrawLevel_ = 2;
    SceneManager::effectsEnabled_ = false;
    SceneManager::isStarted_ = true;
    const std::string bytes = writeSceneManager();

    SceneManager::clear();
    SceneManager::getJournal().name_ = "undefined";
    SceneManager::dimCoefMin_ = 0.0f;
    SceneManager::dimCoefMax_ = 0.0f;
    SceneManager::dimDrawLevel_ = 0;
    SceneManager::controlsWalkEnabled_ = true;
    SceneManager::controlsZoomEnabled_ = true;
    SceneManager::effectsEnabled_ = true;
    SceneManager::isStarted_ = false;
    // Both are set to the opposite of what reading must leave behind, so the checks at the end see
    // the reset.
    SceneManager::snapshotDone_ = false;
    SceneManager::snapshotSceneName_ = "pending";
    ASSERT_TRUE(SceneManager::scenes_.empty());

    readSceneManager(bytes);

    // Asserted rather than expected, since the lines below index into the stack.
    ASSERT_EQ(SceneManager::scenes_.size(), 2u);
    ASSERT_NE(SceneManager::scenes_[0], nullptr);
    EXPECT_EQ(test::dynamicType(SceneManager::scenes_[0]), typeid(Scene));
    EXPECT_EQ(SceneManager::scenes_[1], nullptr);
    EXPECT_EQ(SceneManager::getOriginSceneName(), "hall");
    ASSERT_EQ(SceneManager::getUI().objects_.size(), 1u);
    EXPECT_EQ(SceneManager::getUI().objects_[0]->getName(), "slot");
    EXPECT_EQ(SceneManager::getJournal().getName(), "journal");
    EXPECT_TRUE(SceneManager::hiddenActive_);
    EXPECT_TRUE(SceneManager::journalActive_);
    EXPECT_EQ(SceneManager::debugLevel_, 100);
    EXPECT_EQ(SceneManager::getWidth(), 800);
    EXPECT_EQ(SceneManager::getHeight(), 600);
    EXPECT_FALSE(SceneManager::inputsEnabled_);
    EXPECT_FALSE(SceneManager::isControlsWalkEnabled());
    EXPECT_FALSE(SceneManager::isControlsZoomEnabled());
    EXPECT_EQ(SceneManager::dimCoef_, 0.5f);
    EXPECT_EQ(SceneManager::dimCoefMin_, 0.125f);
    EXPECT_EQ(SceneManager::dimCoefMax_, 0.75f);
    EXPECT_EQ(SceneManager::dimDrawLevel_, 2);
    EXPECT_FALSE(SceneManager::isEffectsEnabled());
    EXPECT_TRUE(SceneManager::isStarted());
    // Reading makes a fresh physics world and leaves no snapshot pending.
    ASSERT_NE(SceneManager::world_, nullptr);
    // Gravity with a positive y pulls bodies towards larger y values.
    EXPECT_EQ(SceneManager::world_->GetGravity().y, 10.0f);
    EXPECT_TRUE(SceneManager::snapshotDone_);
    EXPECT_TRUE(SceneManager::snapshotSceneName_.empty());
}

// The members start away from their defaults, so a reset can be seen: 640 by 480 goes back to 1024
// by 768. The dim minimum of 0.25 and the started flag are the exceptions, and must come through
// unchanged.
TEST_F(SceneManagerPersistenceTest, ClearEmptiesTheLevelAndKeepsTheDimRange)
{
    auto* scene = new Scene();
    scene->name_ = "hall";
    SceneManager::scenes_ = {scene};
    SceneManager::globalEffectObjects_.push_back(new EffectObject());
    SceneManager::getUI().addObject(new DynamicObject(), false);
    SceneManager::getHidden().addObject(new DynamicObject(), false);
    SceneManager::getJournal().addObject(new DynamicObject(), false);
    SceneManager::hiddenActive_ = true;
    SceneManager::journalActive_ = true;
    SceneManager::debugLevel_ = 100;
    SceneManager::width_ = 640;
    SceneManager::height_ = 480;
    SceneManager::inputsEnabled_ = false;
    SceneManager::dimCoef_ = 0.5f;
    SceneManager::dimCoefMin_ = 0.25f;
    SceneManager::isStarted_ = true;
    SceneManager::walkHintDelay_ = 500;
    b2World* before = SceneManager::world_;

    SceneManager::clear();

    EXPECT_TRUE(SceneManager::scenes_.empty());
    EXPECT_TRUE(SceneManager::globalEffectObjects_.empty());
    EXPECT_TRUE(SceneManager::getUI().objects_.empty());
    EXPECT_TRUE(SceneManager::getHidden().objects_.empty());
    EXPECT_TRUE(SceneManager::getJournal().objects_.empty());
    EXPECT_FALSE(SceneManager::hiddenActive_);
    EXPECT_FALSE(SceneManager::journalActive_);
    EXPECT_EQ(SceneManager::debugLevel_, 0);
    EXPECT_EQ(SceneManager::getWidth(), 1024);
    EXPECT_EQ(SceneManager::getHeight(), 768);
    EXPECT_TRUE(SceneManager::inputsEnabled_);
    EXPECT_EQ(SceneManager::dimCoef_, 0.0f);
    EXPECT_EQ(SceneManager::dimCoefMin_, 0.25f);
    EXPECT_TRUE(SceneManager::isStarted());
    EXPECT_EQ(SceneManager::walkHintDelay_, 0);
    ASSERT_NE(SceneManager::world_, nullptr);
    EXPECT_NE(SceneManager::world_, before);
    EXPECT_EQ(SceneManager::getCurrentSceneName(), "");
}

TEST_F(SceneManagerPersistenceTest, CurrentSceneIsTheFirstVisibleThatIsNotACollect)
{
    auto* hidden = new Scene();
    hidden->name_ = "hidden";
    hidden->hide();
    auto* collect = new DynamicObject();
    collect->name_ = "box";
    collect->type_ = 5;
    auto* hall = new Scene();
    hall->name_ = "hall";
    // Three entries stand before the hall, and each must be passed over for its own reason: a null
    // pointer, a closed scene and an entry of type 5 that is not a scene.
    SceneManager::scenes_ = {nullptr, hidden, collect, hall};
    EXPECT_EQ(SceneManager::getCurrentSceneName(), "hall");
    // Only scenes and zooms count as origin, and only when marked.
    EXPECT_EQ(SceneManager::getOriginSceneName(), "");
    // The mark is set once and then stays; changing only the type from menu to zoom shows that the
    // type decides as well.
    hall->type_ = Scene::OT_MENU;
    hall->origin_ = true;
    EXPECT_EQ(SceneManager::getOriginSceneName(), "");
    hall->type_ = Scene::OT_ZOOM;
    EXPECT_EQ(SceneManager::getOriginSceneName(), "hall");
}

} // namespace
} // namespace vantor
