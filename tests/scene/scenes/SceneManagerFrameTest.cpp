#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/base/LevelName.h"
#include "scene/core/FrameRequests.h"
#include "scene/gameplay/Hidden.h"
#include "scene/logic/LogicManager.h"
#include "scene/object/EffectObject.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManagerFixture.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "support/TestFont.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::probeLog;
using test::ProbeObject;
using test::ProbeScene;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Draws a quad whose texture path is the tag, so that the recording shows where in the
// frame the drawing happened.
void drawTag(const std::string& tag)
{
    Texture tagged;
    tagged.path_ = tag;
    tagged.width_ = 1;
    tagged.height_ = 1;
    const Vertex v;
    getRenderer().drawQuad(v, v, v, v, tagged);
}

// A screen that marks its picture in the frame: its name, whether it was drawn covered and
// whether hover frames were allowed for it.
class TaggedScene : public ProbeScene {
public:
    using ProbeScene::ProbeScene;
    bool draw(const SDL_Rect* clip) override
    {
        std::string tag = getName();
        if (isCovered())
            tag += " covered";
        if (getRenderer().getStyle().framesEnabled)
            tag += " framed";
        drawTag(tag);
        return Scene::draw(clip);
    }
};

class TaggedObject : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
    bool draw(const SDL_Rect*) override
    {
        drawTag(getName());
        return true;
    }
};

// 2004-02-08 12:00 UTC and the days around it.
std::time_t creditsNoon(std::time_t*)
{
    return 1076241600;
}
std::time_t dayBefore(std::time_t*)
{
    return 1076241600 - 86400;
}
std::time_t dayAfter(std::time_t*)
{
    return 1076241600 + 86400;
}

class SceneManagerFrameTest : public test::SceneManagerTest {
protected:
    TaggedScene* addTagged(const std::string& name, std::int32_t type)
    {
        auto* scene = new TaggedScene(name, type);
        SceneManager::scenes_.push_back(scene);
        return scene;
    }
    // The frame as drawn: the tags of textured quads, "dim" for the untextured dim quad,
    // "lines" for a run of lines, and the frame's begin, end and snapshot.
    std::vector<std::string> frame() const
    {
        std::vector<std::string> out;
        for (const auto& call : renderer_->calls()) {
            std::string token;
            if (call.name == "drawQuadImp")
                token = call.textured ? call.texturePath : "dim";
            else if (call.name == "drawLine")
                token = "lines";
            else if (call.name == "beginFrame" || call.name == "endFrame" || call.name == "takeSnapshot")
                token = call.name;
            if (!token.empty() && !(token == "lines" && !out.empty() && out.back() == "lines"))
                out.push_back(token);
        }
        return out;
    }
    // A tagged object drawn with the inventory panel, among the objects it draws above the
    // scenes (drawn also while the hidden-object list is open).
    void addPanelObject()
    {
        auto* object = new TaggedObject("panel", 0, 700, 50, 50);
        SceneManager::getUI().addFixed(object, true);
    }
};

// ------------------------------------------------------------------------------ update

struct UpdateCase {
    const char* name;
    bool menuOpen;
    std::vector<std::string> expected;
};

TEST_F(SceneManagerFrameTest, UpdateVisitsTheLiveLayersInOrderAndOnlyMenusWhileOneIsOpen)
{
    const UpdateCase cases[] = {
        {"no menu",
         false,
         {"update zoom", "update room", "update shownCollect", "update hiddenCollect", "update listEntry",
          "update panelEntry", "update journalEntry"}},
        {"menu open", true, {"update menu"}},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearLevel();
        probeLog().clear();
        ProbeScene* menu = addScreen("menu", Scene::OT_MENU);
        if (!c.menuOpen)
            menu->revoke();
        addScreen("zoom", Scene::OT_ZOOM);
        addScreen("room", Scene::OT_SCENE);
        addScreen("closed", Scene::OT_SCENE)->clearFlags(FLAG_VISIBLE);
        // Close-ups update whether shown or not.
        auto* shown = new ProbeObject("shownCollect", 0, 0, 1, 1);
        shown->setType(5);
        auto* hidden = new ProbeObject("hiddenCollect", 0, 0, 1, 1);
        hidden->setType(5);
        hidden->clearFlags(FLAG_VISIBLE);
        SceneManager::scenes_.push_back(shown);
        SceneManager::scenes_.push_back(hidden);
        addObject(SceneManager::getHidden(), "listEntry", 0, 0);
        addObject(SceneManager::getUI(), "panelEntry", 0, 0);
        addObject(SceneManager::getJournal(), "journalEntry", 0, 0);
        // A finished effect (no generators left) goes even while it is hidden.
        auto* finished = new EffectObject();
        finished->clearFlags(FLAG_VISIBLE);
        SceneManager::pushEffectObject(finished);

        ASSERT_TRUE(SceneManager::update(16));
        EXPECT_THAT(probeLog(), ElementsAreArray(c.expected));
        EXPECT_EQ(getFrameTime(), 16);
        EXPECT_EQ(SceneManager::globalEffectObjects_.size(), c.menuOpen ? 1u : 0u);
    }
}

TEST_F(SceneManagerFrameTest, UpdateNamesTheCurrentSceneAndCountsTheWalkHintDelayDown)
{
    addScreen("menu", Scene::OT_MENU);
    addScreen("hall", Scene::OT_SCENE);
    SceneManager::walkHintDelay_ = 30;
    SceneManager::update(20);
    EXPECT_EQ(LogicManager::instance().get("_system.scene"), "hall");
    EXPECT_EQ(SceneManager::walkHintDelay_, 10);
    SceneManager::update(20);
    EXPECT_EQ(SceneManager::walkHintDelay_, 0);
    EXPECT_EQ(getLevelName(), "menu");

    clearLevel();
    SceneManager::update(20);
    EXPECT_EQ(LogicManager::instance().get("_system.scene"), "");
}

TEST_F(SceneManagerFrameTest, UpdateStepsThePhysicsWorldByTheFrame)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = SceneManager::getWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    body->CreateFixture(&box, 1.0f);
    SceneManager::update(20);
    // Gravity (0, 10): after one 20 ms step the body falls at 0.2 units per second.
    EXPECT_NEAR(body->GetLinearVelocity().y, 0.2f, 1e-4f);
    EXPECT_EQ(body->GetLinearVelocity().x, 0.0f);
}

// -------------------------------------------------------------------------------- draw

struct DrawCase {
    const char* name;
    std::vector<std::pair<std::string, std::int32_t>> screens; // top first
    std::vector<std::string> expected;
};

TEST_F(SceneManagerFrameTest, DrawPaintsTheLayersInTheirOrder)
{
    const DrawCase cases[] = {
        {"one scene: it is the top and shows hover frames",
         {{"room", Scene::OT_SCENE}},
         {"beginFrame", "room framed", "panel", "endFrame"}},
        {"a zoom over a scene: the scene is covered, the dim lies between them",
         {{"zoom", Scene::OT_ZOOM}, {"room", Scene::OT_SCENE}},
         {"beginFrame", "room covered", "dim", "zoom framed", "panel", "endFrame"}},
        {"a menu over a scene: the menu is painted over the panel with the dim under it",
         {{"menu", Scene::OT_MENU}, {"room", Scene::OT_SCENE}},
         {"beginFrame", "room covered", "panel", "dim", "menu framed", "endFrame"}},
        {"two menus: the dim lies under the top one only",
         {{"top", Scene::OT_MENU}, {"lower", Scene::OT_MENU}, {"room", Scene::OT_SCENE}},
         {"beginFrame", "room covered", "panel", "lower framed", "dim", "top framed", "endFrame"}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearLevel();
        SceneManager::dimCoef_ = 0.0f;
        addPanelObject();
        for (const auto& [name, type] : c.screens)
            addTagged(name, type);
        renderer_->clearCalls();
        SceneManager::draw();
        EXPECT_THAT(frame(), ElementsAreArray(c.expected));
    }
}

TEST_F(SceneManagerFrameTest, NothingIsDrawnWhileTheDeviceIsNotReady)
{
    addTagged("room", Scene::OT_SCENE);
    SceneManager::skipNextSceneDraw();
    renderer_->setDeviceState(DEVICE_LOST);
    EXPECT_FALSE(SceneManager::draw());
    EXPECT_THAT(frame(), ::testing::IsEmpty());
    // The frame flags wait for a frame that is drawn.
    EXPECT_TRUE(SceneManager::skipScenesOnce_);
}

TEST_F(SceneManagerFrameTest, SkippedSceneFrameShowsThePanelsAndTheNextFrameTheScenesAgain)
{
    addPanelObject();
    addTagged("room", Scene::OT_SCENE);
    SceneManager::skipNextSceneDraw();
    SceneManager::draw();
    EXPECT_THAT(frame(), ElementsAre("beginFrame", "panel", "endFrame"));
    renderer_->clearCalls();
    SceneManager::draw();
    EXPECT_THAT(frame(), ElementsAre("beginFrame", "room framed", "panel", "endFrame"));
}

TEST_F(SceneManagerFrameTest, FrameDrawnWhileASaveWaitsShowsOnlyTheHiddenListAndThePanel)
{
    test::TempDir dir;
    addPanelObject();
    addTagged("menu", Scene::OT_MENU);
    addTagged("room", Scene::OT_SCENE);
    SceneManager::hiddenActive_ = true;
    // The list writes its lines in its own font, which must be at hand.
    test::TestFonts fonts;
    test::TestFonts::add("list_font", 20, 5.0, {});
    configuration_["hidden_ftype"] = "list_font";
    auto* line = new TaggedObject("list", 0, 0, 10, 10);
    SceneManager::getHidden().addObject(line, true);
    SceneManager::getHidden().setFlags(FLAG_VISIBLE);
    requestCompile(dir.file("save.sav"));
    SceneManager::draw();
    EXPECT_THAT(frame(), ElementsAre("beginFrame", "list", "panel", "endFrame"));
    processRequests();
}

TEST_F(SceneManagerFrameTest, HeldSnapshotIsPaintedInsteadOfTheScenes)
{
    addPanelObject();
    addTagged("room", Scene::OT_SCENE);
    renderer_->setSnapshotEnabled(true);

    // No picture held yet: the scenes are painted and then captured, under the panel.
    SceneManager::draw();
    EXPECT_THAT(frame(), ElementsAre("beginFrame", "room framed", "takeSnapshot", "panel", "endFrame"));

    Texture picture(7, 1024, 768, 2048, 2048);
    picture.path_ = "snapshot";
    renderer_->holdSnapshot(picture);
    renderer_->clearCalls();
    SceneManager::draw();
    EXPECT_THAT(frame(), ElementsAre("beginFrame", "snapshot", "panel", "endFrame"));
}

TEST_F(SceneManagerFrameTest, RequestedSnapshotSceneIsDrawnOnceUncoveredWithEffectsOff)
{
    addTagged("zoom", Scene::OT_ZOOM);
    addTagged("room", Scene::OT_SCENE);
    SceneManager::requestSnapshot("room");
    SceneManager::requestSnapshot("zoom"); // a pending request is kept
    EXPECT_FALSE(SceneManager::isSnapshotDone());
    SceneManager::draw();
    EXPECT_TRUE(SceneManager::isSnapshotDone());
    EXPECT_TRUE(SceneManager::isEffectsEnabled());
    EXPECT_THAT(frame(), ElementsAre("beginFrame", "room", "dim", "zoom framed", "endFrame"));
    // Left covered for the frames after.
    EXPECT_TRUE(dynamic_cast<Scene*>(SceneManager::scenes_[1])->isCovered());
}

struct CreditsCase {
    const char* name;
    std::time_t (*clock)(std::time_t*);
    bool lines;
};

TEST_F(SceneManagerFrameTest, CreditsFigureAppearsOnItsDayOnlyAfterTheCursor)
{
    const CreditsCase cases[] = {
        {"the day", &creditsNoon, true},
        {"the day before", &dayBefore, false},
        {"the day after", &dayAfter, false},
    };
    for (const CreditsCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearLevel();
        addPanelObject();
        addTagged("menu", Scene::OT_MENU);
        addTagged("room", Scene::OT_SCENE);
        SceneManager::clock_ = c.clock;
        renderer_->clearCalls();
        SceneManager::draw();
        if (c.lines) {
            EXPECT_THAT(frame(), ElementsAre("beginFrame", "room covered", "panel", "dim", "menu framed", "lines",
                                             "endFrame"));
            for (const auto& line : renderer_->callsNamed("drawLine")) {
                EXPECT_EQ(line.values[4], 4.0);                          // width
                EXPECT_THAT(std::vector<double>(line.values.begin() + 5, line.values.end()),
                            ElementsAre(1.0, 1.0, 1.0, 1.0));            // white
            }
        } else {
            EXPECT_TRUE(renderer_->callsNamed("drawLine").empty());
        }
    }
}

TEST_F(SceneManagerFrameTest, CreditsAppearAlsoWhileASaveWaits)
{
    test::TempDir dir;
    SceneManager::clock_ = &creditsNoon;
    requestCompile(dir.file("save.sav"));
    SceneManager::draw();
    EXPECT_THAT(frame(), ElementsAre("beginFrame", "lines", "endFrame"));
    processRequests();
}

// --------------------------------------------------------------------------- the cover

class DrawCoverTest : public SceneManagerFrameTest {
protected:
    test::TextureFolder textures_;
};

TEST_F(DrawCoverTest, CoverIsOneWhiteQuadOverItsRectangleInAFrameOfItsOwn)
{
    textures_.writePng("cover.png", test::TestImage(8, 8));
    textures_.writePng("title.png", test::TestImage(4, 4));
    struct Case {
        const char* name;
        std::string cover;
        Vector5d rect;
        std::string path;
        float left, top, right, bottom;
    };
    const Case cases[] = {
        {"default cover over the screen", "", Vector5d(), "/textures/cover.png", 0, 0, 1024, 768},
        {"named cover in its rectangle", "title.png", Vector5d(100, 50, 40, 20, 0), "/textures/title.png", 80, 40, 120,
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::setCover(c.cover, c.rect);
        renderer_->clearCalls();
        SceneManager::drawCover(0.0f);
        EXPECT_THAT(frame(), ElementsAre("beginFrame", c.path, "endFrame"));
        const auto quads = renderer_->callsNamed("drawQuadImp");
        ASSERT_EQ(quads.size(), 1u);
        const auto& corners = quads[0].corners;
        EXPECT_EQ(corners[0].x_, c.left);
        EXPECT_EQ(corners[0].y_, c.bottom);
        EXPECT_EQ(corners[2].x_, c.right);
        EXPECT_EQ(corners[2].y_, c.top);
        for (const Vertex& corner : corners)
            EXPECT_EQ(corner.a_, 1.0f);
    }
}

TEST_F(DrawCoverTest, MissingCoverIsSkippedAndTheFrameIsStillEnded)
{
    SceneManager::setCover("", Vector5d());
    SceneManager::drawCover(0.0f);
    // The program goes on; nothing is painted but the frame begun is ended.
    EXPECT_THAT(frame(), ElementsAre("beginFrame", "endFrame"));
}

} // namespace
} // namespace vantor
