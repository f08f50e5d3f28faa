#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/core/TypeRegistration.h"
#include "scene/effects/ParticleManager.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/TaskManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectObject.h"
#include "scene/object/SnapshotIArchive.h"
#include "scene/renderer/ImageManager.h"
#include "scene/scenes/SceneManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/StillEffect.h"
#include "support/TestFont.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::StillEffect;

// The scene manager's panel with five slots 60 pixels wide from x 100 at y 700, slid out,
// sliding 100 pixels in 500 ms; frames last 20 ms.
class Panel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        configuration_["ui_offset"] = "100";
        configuration_["ui_speed"] = "500";
        configuration_["ui_delay"] = "100";
        configuration_.erase("inventory_in_effect");
        setFrameTime(20);
        ui().clearChildren();
        ui().status_ = 2;
        ui().shifted_ = true;
        ui().invoke();
        for (int i = 0; i < 5; ++i) {
            auto* slot = new InventoryPosition("slot" + std::to_string(i));
            slot->setPlacement(Vector5d(100 + 60 * i, 700, 50, 50, 0));
            ui().positions_.push_back(slot);
        }
    }
    void TearDown() override
    {
        Cursor::dropDragged();
        Cursor::clear();
        ui().clearChildren();
        SceneManager::clearEffectObjects();
        ObjectManager::clear();
    }

    static UI& ui() { return SceneManager::getUI(); }

    static CollectObject* item(const std::string& name)
    {
        auto* made = new CollectObject(name);
        made->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        made->setPlacement(Vector5d(0, 0, 40, 40, 0));
        return made;
    }
    // Adds the named items in order, quietly (no slide).
    static std::vector<CollectObject*> collect(const std::vector<std::string>& names)
    {
        std::vector<CollectObject*> items;
        for (const std::string& name : names) {
            items.push_back(item(name));
            EXPECT_TRUE(ui().addToInventory(items.back(), false));
        }
        return items;
    }
    static std::vector<std::string> slotNames()
    {
        std::vector<std::string> names;
        for (const InventoryPosition* slot : ui().positions_)
            names.push_back(slot->getContent() != nullptr ? slot->getContent()->getName() : "-");
        return names;
    }
    // Runs the slide for n frames.
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            ui().updateState();
    }
};

// A full slide of "ui_offset" pixels takes "ui_speed" ms: 4 pixels a frame, 25 frames, and
// it lands exactly; with no speed it lands in one frame.
TEST_F(Panel, SlideTakesItsTimeAndLandsExactly)
{
    struct Case {
        const char* what;
        const char* speed;
        int framesToLand;
    };
    const Case cases[] = {{"500 ms", "500", 25}, {"300 ms (not a whole step)", "300", 15}, {"no speed", "0", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configuration_["ui_speed"] = c.speed;
        const double slotY = ui().positions_[0]->getPosition().y_;
        ui().offsetY_ = 0.0;
        ui().status_ = 2;
        EXPECT_TRUE(ui().slideIn());
        EXPECT_EQ(ui().getStatus(), 4);
        frames(c.framesToLand - 1);
        EXPECT_LT(ui().offsetY_, 100.0);
        EXPECT_EQ(ui().getStatus(), 4);
        frames(1);
        EXPECT_DOUBLE_EQ(ui().offsetY_, 100.0);
        EXPECT_NEAR(ui().positions_[0]->getPosition().y_, slotY - 100.0, 1e-9) << "the slots rise with the panel";
        frames(1);
        EXPECT_EQ(ui().getStatus(), 3);
        EXPECT_EQ(ui().countDown_, 100) << "the pointer is not over it";
        frames(1);
        EXPECT_TRUE(ui().isSensitive());

        EXPECT_TRUE(ui().slideOut());
        frames(c.framesToLand);
        EXPECT_DOUBLE_EQ(ui().offsetY_, 0.0);
        EXPECT_FALSE(ui().isSensitive()) << "only a shown panel answers the mouse";
        frames(1);
        EXPECT_EQ(ui().getStatus(), 2);
        EXPECT_NEAR(ui().positions_[0]->getPosition().y_, slotY, 1e-9);
    }
}

// A slide raises the panel at most as far as a save may hold, whatever "ui_offset" says: the
// save taken then is read again.
TEST_F(Panel, ASlideStopsAtTheHighestRaiseASaveHolds)
{
    struct Case {
        const char* offset;
        double raise;
    };
    const Case cases[] = {{"1e6", 1.0e4}, {"-1e9", -1.0e4}, {"nan", 0.0}};
    configuration_["ui_speed"] = "0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        configuration_["ui_offset"] = c.offset;
        ui().offsetY_ = 0.0;
        ui().status_ = 2;
        ui().slideIn();
        frames(3);
        EXPECT_EQ(ui().getStatus(), 3);
        EXPECT_DOUBLE_EQ(ui().offsetY_, c.raise);
        EXPECT_NO_THROW(ui().checkStored());
    }
}

TEST_F(Panel, HoverHoldsThePanelAndLeavingCountsDown)
{
    ui().status_ = 2;
    EXPECT_TRUE(ui().onMouseOver());
    EXPECT_EQ(ui().getStatus(), 4);
    frames(26);
    EXPECT_EQ(ui().getStatus(), 3);
    EXPECT_EQ(ui().countDown_, 0) << "no countdown while the pointer is over it";
    frames(50);
    EXPECT_EQ(ui().getStatus(), 3);

    EXPECT_TRUE(ui().onMouseOut());
    EXPECT_EQ(ui().countDown_, 100);
    frames(2);
    ui().setFreezState(true);
    frames(20);
    EXPECT_EQ(ui().getStatus(), 3) << "frozen";
    EXPECT_EQ(ui().countDown_, 60) << "frozen, not reset";
    ui().setFreezState(false);
    frames(2);
    EXPECT_EQ(ui().getStatus(), 3);
    frames(1);
    EXPECT_EQ(ui().getStatus(), 5);

    // Coming back over it while it slides out turns it round.
    frames(3);
    EXPECT_TRUE(ui().onMouseOver());
    EXPECT_EQ(ui().getStatus(), 4);
    EXPECT_EQ(ui().countDown_, 0);
}

TEST_F(Panel, AddingScrollingAndRemovingKeepTheWindowRight)
{
    std::vector<CollectObject*> items = collect({"a", "b", "c", "d", "e"});
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
    EXPECT_EQ(ui().getStatus(), 2) << "a quiet arrival does not slide";
    EXPECT_FALSE(items[0]->isVisible()) << "the slide state shows it again";

    CollectObject* f = item("f");
    ASSERT_TRUE(ui().addToInventory(f, true));
    EXPECT_EQ(ui().cursor_, 0);
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"f", "e", "d", "c", "b"}));
    EXPECT_EQ(ui().getStatus(), 4);
    EXPECT_TRUE(f->isInEffectPending());
    EXPECT_DOUBLE_EQ(f->getPosition().x_, 100.0) << "placed on its slot";
    collect({"g"});

    struct Step {
        const char* what;
        bool (UI::*scroll)();
        std::int32_t cursor;
    };
    const Step steps[] = {
        {"one back at the start", &UI::scrollOneBack, 0},
        {"list forth, limited to the last row", &UI::scrollListForth, 2},
        {"one forth at the end", &UI::scrollOneForth, 2},
        {"one back", &UI::scrollOneBack, 1},
        {"list back", &UI::scrollListBack, 0},
        {"one forth", &UI::scrollOneForth, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE((ui().*s.scroll)());
        EXPECT_EQ(ui().cursor_, s.cursor);
    }
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"f", "e", "d", "c", "b"}));
    EXPECT_EQ(ui().findPosition(items[2]), ui().positions_[3]);
    EXPECT_EQ(ui().findPosition(items[0]), nullptr) << "out of the window";
    EXPECT_TRUE(ui().hasInInventory("a"));
    EXPECT_EQ(ui().findInInventory("c"), items[2]);
    EXPECT_EQ(ui().findInInventory("zz"), nullptr);

    for (const char* name : {"g", "f", "e", "d"}) {
        CollectObject* gone = ui().findInInventory(name);
        ASSERT_TRUE(ui().removeFromInventory(gone));
        delete gone;
    }
    EXPECT_EQ(ui().cursor_, 0);
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"c", "b", "a", "-", "-"}));
    EXPECT_FALSE(ui().addToInventory(nullptr, true));
    EXPECT_FALSE(ui().removeFromInventory(nullptr));
}

TEST_F(Panel, AHeldItemGivenBackOnlyReturnsToItsSlot)
{
    std::vector<CollectObject*> items = collect({"a", "b"});
    ui().status_ = 3;
    ui().updateState(); // the shown panel shows its items again
    items[1]->setDragType(2);
    items[1]->inventorized_ = true;
    ASSERT_TRUE(items[1]->onLDown(100, 700));
    ASSERT_EQ(Cursor::getDragged(), items[1]);
    items[1]->onDrag(400, 300);
    ui().moveY(-10); // the panel moves on; the held item does not
    EXPECT_DOUBLE_EQ(items[1]->getPosition().x_, 420.0) << "its grab point, the left edge, under the pointer";

    EXPECT_TRUE(items[1]->onRDown(400, 300));
    EXPECT_EQ(ui().inventory_, (std::vector<CollectObject*>{items[1], items[0]}));
    EXPECT_EQ(ui().getStatus(), 3) << "no slide for a return";
    EXPECT_DOUBLE_EQ(items[1]->getPosition().x_, 100.0);
    EXPECT_DOUBLE_EQ(items[1]->getPosition().y_, 690.0);
}

TEST_F(Panel, ThePieceOfAGroupNeedsBothPartsForAnEntry)
{
    ObjectManager::clear();
    auto* first = new CollectGroup("map#1");
    ObjectManager::registerObject(first);
    auto* second = new CollectGroup("map#2");
    ObjectManager::registerObject(second);
    for (CollectGroup* piece : {first, second})
        piece->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    ASSERT_TRUE(ui().addToInventory(first, false));
    ASSERT_TRUE(ui().addToInventory(second, false));
    ui().updateState(); // the slid-out panel shows its items again
    // The piece enters as an entry of its own; the use event it posted on the other entry
    // is what joins them when no rule takes it.
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    EXPECT_EQ(ObjectManager::getBus().front().dst_, "map#1");
    ASSERT_TRUE(second->acceptItem(first));
    EXPECT_EQ(ui().inventory_, std::vector<CollectObject*>{first});
    EXPECT_EQ(first->getName(), "map#");
}

// The hit test finds fixed objects before the slots, enters the panel for a slot holding
// an item, and ignores empty slots; a click goes to the topmost fixed object under it.
TEST_F(Panel, HitTestAndClickOrder)
{
    std::vector<CollectObject*> items = collect({"a"});
    EXPECT_EQ(ui().getObjectAt(100, 700), items[0]);
    EXPECT_EQ(Cursor::enteredNow_, std::vector<Serializable*>{&ui()});
    EXPECT_EQ(ui().getObjectAt(160, 700), nullptr) << "an empty slot is no hit";
    EXPECT_FALSE(ui().isInside(160, 700));
    EXPECT_TRUE(ui().isInside(100, 700));

    auto* low = new CollectObject("low");
    auto* high = new CollectObject("high");
    for (CollectObject* fixed : {low, high}) {
        fixed->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        fixed->setPlacement(Vector5d(100, 700, 40, 40, 0));
        fixed->setDragType(3);
        ui().addFixed(fixed, false);
    }
    EXPECT_EQ(ui().getObjectAt(100, 700), low) << "the first fixed object, before the slots";
    EXPECT_TRUE(ui().onLDown(100, 700)) << "the last fixed object takes the click";
    EXPECT_EQ(ObjectManager::getBus().back().source_, "high");
    ui().hideMain();
    EXPECT_EQ(ui().getObjectAt(100, 700), nullptr);
    EXPECT_FALSE(ui().onLDown(100, 700)) << "only frame overlays take clicks with the main part off";
    ui().showMain();
    EXPECT_FALSE(ui().onLDown(400, 100)) << "nothing there";
}

// A room switch dismisses the pop-ups among the fixed objects; the panel itself and the
// other fixed objects stay.
TEST_F(Panel, CommandsReachOnlyTheChosenFixedObjects)
{
    auto* popup = item("note");
    popup->setType(50);
    auto* flying = item("flying");
    ui().addFixed(popup, false);
    ui().addFixed(flying, false);
    ui().addObject(item("child"), false);
    constexpr int DISMISS = 3;
    EXPECT_TRUE(ui().applyCommandByTypes({50}, DISMISS, false));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(flying->isVisible());
    EXPECT_TRUE(ui().getObjects()[0]->isVisible()) << "the panel's own children are not fixed objects";
    EXPECT_TRUE(ui().isVisible());
    EXPECT_TRUE(ui().isSensitive());

    EXPECT_TRUE(ui().applyCommandByNames({"note"}, DISMISS, true));
    EXPECT_FALSE(flying->isVisible()) << "everything but the named";
    EXPECT_TRUE(ui().isVisible());
}

TEST_F(Panel, ArrivalEffectPlaysOnceAtTheSlotWhenShown)
{
    ParticleManager::instance().addEffect("arrival", std::make_unique<StillEffect>());
    configuration_["inventory_in_effect"] = "arrival";
    CollectObject* a = item("a");
    ASSERT_TRUE(ui().addToInventory(a, true));
    ui().status_ = 3;
    frames(1);
    ASSERT_EQ(SceneManager::globalEffectObjects_.size(), 1u);
    EXPECT_DOUBLE_EQ(SceneManager::globalEffectObjects_[0]->getPosition().x_, 100.0);
    EXPECT_FALSE(a->isInEffectPending());
    EXPECT_TRUE(a->isVisible());
    frames(1);
    EXPECT_EQ(SceneManager::globalEffectObjects_.size(), 1u) << "once";

    ui().slideOut();
    frames(1);
    EXPECT_TRUE(SceneManager::globalEffectObjects_.empty()) << "sliding out takes it away";
}

TEST_F(Panel, CarriedItemsArriveInTheirSlotsWithoutASlide)
{
    std::vector<CollectObject*> items = collect({"a", "b"});
    const std::vector<std::string> names = ui().getInventoryNames();
    ui().clearChildren();
    SetUp();
    ObjectManager::clear();
    for (const std::string& name : {std::string("a"), std::string("b")}) {
        CollectObject* fresh = item(name);
        ObjectManager::registerObject(fresh);
        ui().addFixed(fresh, false); // held somewhere the panel frees
    }
    EXPECT_FALSE(ui().restoreInventory(names));
    for (const std::string& name : names) {
        auto* fresh = dynamic_cast<CollectObject*>(ObjectManager::findObject(name));
        ASSERT_NE(fresh, nullptr);
        ui().removeObject(fresh);
        fresh->updateStepper();
        fresh->updateStepper();
    }
    // In the order they were carried in, the newest first.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ui().getInventoryNames(), names);
    EXPECT_EQ(ui().getStatus(), 2);
}

// Pop-ups under everything, then the panel, its slots from the last, the task lines and
// the fixed objects.
class PanelDrawing : public Panel {
protected:
    void SetUp() override
    {
        renderer_ = test::CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        Panel::SetUp();
        for (const char* name : {"popup.png", "first.png", "second.png", "flying.png", "panel.png"})
            textures_.writePng(name, test::TestImage(8, 8));
        savedTasks_ = TaskManager::instance().tasks_;
        TaskManager::instance().tasks_.clear();
    }
    void TearDown() override
    {
        if (renderer_ == nullptr)
            return;
        TaskManager::instance().tasks_ = savedTasks_;
        Panel::TearDown();
        ImageManager::reset();
    }
    // The textures of the quads drawn, in order, each named once per run of quads.
    std::vector<std::string> drawnPictures() const
    {
        std::vector<std::string> pictures;
        for (const auto& call : renderer_->callsNamed("drawQuadImp")) {
            std::string name = call.texturePath.substr(call.texturePath.rfind('/') + 1);
            if (pictures.empty() || pictures.back() != name)
                pictures.push_back(name);
        }
        return pictures;
    }
    static CollectObject* pictured(const std::string& name, const std::string& picture)
    {
        CollectObject* made = item(name);
        EXPECT_TRUE(made->loadTexture(picture));
        return made;
    }

    test::CurrentRecordingRenderer* renderer_ = nullptr;
    test::TextureFolder textures_;
    test::TestFonts fonts_;
    std::vector<Task> savedTasks_;
};

TEST_F(PanelDrawing, DrawOrderWithTaskLinesAndFixedObjects)
{
    ASSERT_TRUE(ui().loadTexture("panel.png"));
    ui().addToInventory(pictured("one", "first.png"), false);
    ui().addToInventory(pictured("two", "second.png"), false);
    ui().updateState(); // slid out: the slot items are shown again
    auto* popup = pictured("note", "popup.png");
    popup->setType(50);
    ui().addFixed(popup, false);
    ui().addFixed(pictured("flying", "flying.png"), true);
    test::TestFonts::addDrawable("tasks", 10, 4, {{'1', 0, 0, 5, 10, 0, 0, 6}, {'.', 5, 0, 2, 10, 0, 0, 3}});
    FontManager::setFont("tasks");
    TaskManager::instance().create("t1", "1");
    TaskManager::instance().activateTask("t1");
    ui().lines_.push_back(VT_Rect{20, 30, 0, 10});

    EXPECT_TRUE(ui().draw(nullptr));
    renderer_->flushQuads();
    // The slots are drawn from the last: "one" sits in the second slot.
    EXPECT_EQ(drawnPictures(),
              (std::vector<std::string>{"popup.png", "panel.png", "first.png", "second.png", "tasks.png", "flying.png"}));

    // Without a usable font the frame ends after the slots.
    renderer_->clearCalls();
    test::TestFonts::add("unsized", 0, 4, {});
    FontManager::setFont("unsized");
    EXPECT_FALSE(ui().draw(nullptr));
    renderer_->flushQuads();
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"popup.png", "panel.png", "first.png", "second.png"}));
}

// A panel read from a level or a save names its pictures but holds none from the image
// manager yet, whether its objects were written asleep or awake: reading it makes every one
// take its picture again, so the shown pop-up's balloon, the panel and the items draw.
// Counts every picture loaded since the process began: a process of its own.
using PanelDrawingInAFreshProcess = PanelDrawing;
TEST_F(PanelDrawingInAFreshProcess, APanelReadBackDrawsThePicturesOfItsObjects)
{
    ASSERT_TRUE(ui().loadTexture("panel.png"));
    ui().addToInventory(pictured("one", "first.png"), false);
    ui().updateState();
    auto* popup = new PopupMessage();
    popup->setName("note");
    popup->setType(50);
    test::TestFonts::addDrawable("tasks", 10, 4, {{'1', 0, 0, 5, 10, 0, 0, 6}});
    popup->setParam("font", "tasks");
    ASSERT_TRUE(popup->loadTexture("popup.png"));
    popup->setPlacement(Vector5d(300, 100, 8, 8, 0));
    popup->invoke();
    popup->setStatus(PopupMessage::SHOWN);
    popup->setOwnOpacity(1.0f);
    ui().addFixed(popup, false);
    // One object written asleep, as a device reset leaves it: it must come back the same.
    ui().positions_[0]->getContent()->sleep();
    const std::vector<std::string> before = [this] {
        EXPECT_TRUE(ui().draw(nullptr));
        renderer_->flushQuads();
        return drawnPictures();
    }();
    ASSERT_EQ(before, (std::vector<std::string>{"popup.png", "panel.png", "first.png"}));

    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer, 0);
        registerTypes(out);
        const UI& written = ui();
        out << boost::serialization::make_nvp("ui", written);
    }
    ui().clearChildren();
    {
        SnapshotIArchive in(buffer, 0);
        registerTypes(in);
        in >> boost::serialization::make_nvp("ui", ui());
    }
    renderer_->clearCalls();
    EXPECT_TRUE(ui().draw(nullptr));
    renderer_->flushQuads();
    EXPECT_EQ(drawnPictures(), before);
}

// A slot counts the pieces of an incomplete group at its bottom-right corner, passes no
// click to it, and draws nothing while the cursor carries its item.
TEST_F(PanelDrawing, SlotCountsThePiecesOfAnIncompleteGroup)
{
    configuration_["inventory_ftype"] = "digits";
    configuration_["inventory_font"] = "10";
    test::TestFonts::addDrawable("digits", 10, 4,
                                 {{'2', 0, 0, 5, 10, 0, 0, 6}, {'/', 5, 0, 5, 10, 0, 0, 6}, {'3', 10, 0, 5, 10, 0, 0, 6}});
    ObjectManager::clear();
    std::vector<CollectGroup*> pieces;
    for (const char* name : {"gem#a", "gem#b", "gem#c"}) {
        pieces.push_back(new CollectGroup(name));
        ObjectManager::registerObject(pieces.back());
        pieces.back()->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        EXPECT_TRUE(pieces.back()->loadTexture("first.png"));
    }
    pieces[0]->inventorized_ = true;
    ui().inventory_.push_back(pieces[0]);
    ui().refreshInventory();
    InventoryPosition& slot = *ui().positions_[0];
    ASSERT_TRUE(pieces[0]->addComponent(pieces[1]));

    slot.draw(nullptr);
    renderer_->flushQuads();
    std::vector<test::RecordingRenderer::Call> glyphs;
    for (const auto& call : renderer_->callsNamed("drawQuadImp"))
        if (call.texturePath == "/textures/digits.png")
            glyphs.push_back(call);
    ASSERT_EQ(glyphs.size(), 3u) << "2/3";
    float right = 0;
    for (const auto& glyph : glyphs)
        for (const Vertex& c : glyph.corners)
            right = std::max(right, c.x_);
    EXPECT_NEAR(right, 125.0f, 6.0f) << "at the slot's right edge";
    EXPECT_FALSE(slot.onLDown(100, 700)) << "an incomplete group is not taken";
    EXPECT_EQ(Cursor::getDragged(), nullptr);

    ASSERT_TRUE(pieces[0]->addComponent(pieces[2]));
    renderer_->clearCalls();
    slot.draw(nullptr);
    renderer_->flushQuads();
    for (const auto& call : renderer_->callsNamed("drawQuadImp"))
        EXPECT_NE(call.texturePath, "/textures/digits.png") << "a whole item is not counted";

    ASSERT_TRUE(Cursor::startDrag(pieces[0]));
    renderer_->clearCalls();
    slot.draw(nullptr);
    renderer_->flushQuads();
    EXPECT_TRUE(renderer_->callsNamed("drawQuadImp").empty()) << "the cursor draws it";
    EXPECT_TRUE(slot.isInside(100, 700)) << "but the slot still holds it";
}

// An item draws its inventory picture in a slot (centred when smaller, stretched when not),
// its drag picture on the cursor, and itself highlighted green or red when it takes clicks.
TEST_F(PanelDrawing, ItemPicturesAndHighlight)
{
    textures_.writePng("small.png", test::TestImage(10, 6));
    textures_.writePng("big.png", test::TestImage(80, 20));
    // x and y of the quad's top-left corner and its width (a picture keeps its aspect).
    struct Case {
        const char* what;
        const char* picture;
        SDL_Rect expected;
    };
    const Case cases[] = {
        {"smaller both ways: centred", "small.png", {45, 47, 10, 6}},
        {"wider than the slot: stretched to its width", "big.png", {20, 42, 60, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->clearCalls();
        CollectObject* thing = pictured("thing", "first.png");
        auto* picture = new Blitable("pic");
        ASSERT_TRUE(picture->loadTexture(c.picture));
        thing->setInventoryImage(picture);
        thing->setInventorized(true);
        EXPECT_TRUE(thing->isSleeping()) << "the inventory picture stands for it";
        const SDL_Rect slot{20, 20, 60, 60};
        thing->draw(&slot);
        renderer_->flushQuads();
        const auto quads = renderer_->callsNamed("drawQuadImp");
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].texturePath, std::string("/textures/") + c.picture);
        float left = quads[0].corners[0].x_;
        float top = quads[0].corners[0].y_;
        float right = left;
        for (const Vertex& corner : quads[0].corners) {
            left = std::min(left, corner.x_);
            top = std::min(top, corner.y_);
            right = std::max(right, corner.x_);
        }
        EXPECT_FLOAT_EQ(left, static_cast<float>(c.expected.x));
        EXPECT_FLOAT_EQ(std::floor(top), static_cast<float>(c.expected.y));
        EXPECT_FLOAT_EQ(right - left, static_cast<float>(c.expected.w));
        thing->wakeUp();
        EXPECT_TRUE(thing->isSleeping()) << "waking leaves it to its inventory picture";
        delete thing;
    }

    // The outline's two untextured passes carry the fill and the ring colour.
    struct Highlight {
        bool enabled;
        std::uint32_t fill;
        std::uint32_t ring;
    };
    for (const Highlight& h : {Highlight{true, 0x00FF0055, 0x00FF00AA}, Highlight{false, 0xFF000055, 0xFF0000AA}}) {
        SCOPED_TRACE(h.enabled);
        CollectObject* thing = pictured("lit", "first.png");
        if (!h.enabled)
            thing->clearFlags(FLAG_ENABLED);
        renderer_->clearCalls();
        renderer_->enableFrames(true);
        renderer_->enableOutlines(true);
        thing->draw(nullptr);
        renderer_->flushQuads();
        std::vector<RGBQUAD> tints;
        for (const auto& call : renderer_->callsNamed("drawQuadImp"))
            if (!call.textured)
                tints.push_back(RGBQUAD(call.corners[0].r_ * 255.0f, call.corners[0].g_ * 255.0f,
                                        call.corners[0].b_ * 255.0f, call.corners[0].a_ * 255.0f));
        EXPECT_EQ(tints, (std::vector<RGBQUAD>{RGBQUAD(h.fill), RGBQUAD(h.ring)}));
        EXPECT_EQ(renderer_->callsNamed("drawQuadFrame").size(), 1u);
        EXPECT_FALSE(thing->getFrameHighlight()) << "the object's own flags are put back";
        thing->clearFlags(FLAG_SENSITIVE);
        renderer_->clearCalls();
        thing->draw(nullptr);
        renderer_->flushQuads();
        EXPECT_TRUE(renderer_->callsNamed("drawQuadFrame").empty()) << "no highlight while it takes no clicks";
        delete thing;
    }
}

// An item is drawn with the highlight, but not while a hidden-object set counts it among
// the things to find: the green frame and tint would show the player where it lies.
TEST_F(PanelDrawing, AThingAListAsksForIsDrawnWithoutTheHighlight)
{
    CollectObject* thing = pictured("acorn", "first.png");
    const auto highlighted = [this, thing] {
        renderer_->clearCalls();
        renderer_->enableFrames(true);
        renderer_->enableOutlines(true);
        thing->draw(nullptr);
        renderer_->flushQuads();
        bool tinted = false;
        for (const auto& call : renderer_->callsNamed("drawQuadImp"))
            tinted = tinted || !call.textured;
        EXPECT_EQ(tinted, !renderer_->callsNamed("drawQuadFrame").empty()) << "the frame and the tint go together";
        return tinted;
    };
    EXPECT_TRUE(highlighted()) << "an item to take";

    Hidden& list = SceneManager::getHidden();
    HiddenSet& set = list.repo_["search"];
    set.name_ = "search";
    HiddenItem line;
    line.name_ = "acorn";
    line.objects_.push_back(HiddenObject{thing, false, false});
    line.activate();
    set.items_.push_back(line);
    EXPECT_FALSE(highlighted()) << "a thing to find, whether or not its list is open";
    EXPECT_EQ(renderer_->callsNamed("drawQuadImp").size(), 1u) << "drawn as itself";

    // Found and put back as scenery, it is an item like any other again.
    set.items_.front().reset();
    EXPECT_TRUE(highlighted());
    list.repo_.erase("search");
    delete thing;
}

} // namespace
} // namespace vantor
