/*
 * Checks how a Dialog draws its frame and text, shows its persons, fades, takes clicks, and reads
 * and writes its text style. The fixture installs a renderer that records its calls, builds small
 * pictures and fonts, and registers a box and two persons with the shared DialogManager. A drawing
 * test sets the box's members directly, shows it with showIn, draws it, and reads tile centres or
 * picture order back from the recorded quads. The manager, configuration and UI panel are shared
 * between tests, so setup and teardown both clear state. A test that needs the recorder cannot run
 * once another renderer exists in the process, and is skipped.
 */
#include "scene/text/Dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/gui/UI.h"
#include "scene/object/StaticObject.h"
#include "scene/renderer/ImageManager.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/DialogManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/TempDir.h"
#include "support/TestFont.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::CurrentRecordingRenderer;
using test::RecordingRenderer;

// A box drawn through the recording renderer: frame pictures of known sizes in a texture
// folder, a drawable "arial" for the text, a captain with two moods and a boy.
class DialogBox : public ::testing::Test {
protected:
    // The order matters: pictures must be on disk before addPerson loads "face.png", and the
    // manager is cleared before the persons and the box are registered with it.
    void SetUp() override
    {
        renderer_ = CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::useUserDataFolder(home_);
        // The sizes are chosen so that expected centres are easy to work out: side edges are 8
        // wide and 20 high, top and bottom edges 20 wide and 8 high, so each edge steps by 20 and
        // sits 4 pixels out from the text.
        const struct {
            const char* name;
            int size[2];
        } pictures[] = {
            {"tile.png", {32, 32}},  {"left.png", {8, 20}}, {"right.png", {8, 20}}, {"top.png", {20, 8}},
            {"bottom.png", {20, 8}}, {"lb.png", {10, 10}},  {"lt.png", {10, 10}},   {"rt.png", {10, 10}},
            {"rb.png", {10, 10}},    {"box.png", {16, 16}}, {"face.png", {12, 12}}, {"dot.png", {1, 1}},
        };
        for (const auto& picture : pictures)
            textures_.writePng(picture.name, test::TestImage(picture.size[0], picture.size[1]));
        // The box's own font lays the phrase out and draws it; "arial" is the configured
        // dialog font.
        for (const char* font : {"times", "arial"})
            test::TestFonts::addDrawable(font, 20, 5.0,
                                         {{'H', 0, 0, 10, 20, 0, 0, 10}, {'i', 10, 0, 4, 20, 0, 0, 4}});
        // These values are the ones the click test expects back: 200 for a row with another after
        // it, 400 for the last row.
        configuration_["dialog_ftype"] = "arial";
        configuration_["dlg_next_time"] = "200";
        configuration_["dlg_last_hide_time"] = "400";
        dialogs().clear();
        captain_ = addPerson("captain", {"angry", "glad"});
        boy_ = addPerson("boy", {"boy"});
        box_ = new Dialog();
        // The name and the key below must agree with the "deck=" prefix used in phrase rows, and
        // type 12 is what the panel looks for when it shows persons.
        box_->setName("deck");
        box_->setType(12);
        box_->revoke();
        dialogs().dialogs_["deck"] = box_;
        // Drops whatever setup drew, so a test counts its own calls only.
        renderer_->clearCalls();
    }
    // Runs even when SetUp skipped, hence the null check: nothing was built in that case. The box
    // leaves the UI panel before the manager is cleared, because some tests put it there through
    // addUIObject or invoke.
    void TearDown() override
    {
        if (renderer_ == nullptr)
            return;
        SceneManager::getUI().removeObject(box_);
        dialogs().activeDialog_.clear();
        dialogs().clear();
        ImageManager::reset();
        // The configuration outlives the fixture, so keys set here are taken out again rather than
        // left for other tests.
        for (const char* key : {"dialog_ftype", "dlg_next_time", "dlg_last_hide_time"})
            configuration_.erase(key);
    }

    static DialogManager& dialogs() { return DialogManager::instance(); }

    // Builds a person whose child pictures are named after its emotions, the name by which a row
    // picks one. The person is registered under its own name, which is how a phrase row finds it.
    // EXPECT is used instead of ASSERT because a fatal assertion cannot return from a function
    // with a result.
    DialogPerson* addPerson(const std::string& name, const std::vector<std::string>& emotions)
    {
        auto* person = new DialogPerson();
        person->setName(name);
        for (const std::string& emotion : emotions) {
            auto* picture = new StaticObject(emotion);
            EXPECT_TRUE(picture->loadTexture("face.png"));
            picture->setType(14);
            person->addObject(picture, false);
        }
        dialogs().persons_[name] = person;
        return person;
    }
    // Returns a new object through a raw pointer for the box's frame members. A test that swaps
    // pieces between rounds deletes the old one itself.
    static Blitable* piece(const std::string& picture)
    {
        auto* object = new StaticObject(picture);
        EXPECT_TRUE(object->loadTexture(picture));
        return object;
    }
    static DialogElement* corner(const std::string& picture)
    {
        auto* element = new DialogElement();
        EXPECT_TRUE(element->loadTexture(picture));
        return element;
    }
    // The box shows the row in the text rectangle, without fading.
    void showIn(SDL_Rect text, const std::vector<std::string>& row = {"", "Hi"})
    {
        box_->textMinMax_ = text;
        box_->setPhrase(row);
        // 0x106 contains 0x2, without which draw returns false, and 0x4, without which isInside
        // answers false.
        box_->setFlags(0x106);
        // The text's alpha is set by hand because no fade runs here to raise it.
        box_->fontA_ = 255;
        // Laying out the phrase may already have reached the renderer, so the record starts empty
        // just before the test draws. It also separates the rounds of a table-driven test.
        renderer_->clearCalls();
    }

    // The centres of the quads drawn with the picture, in order.
    std::vector<std::pair<float, float>> centresOf(const std::string& picture) const
    {
        std::vector<std::pair<float, float>> centres;
        for (const RecordingRenderer::Call& call : renderer_->callsNamed("drawQuadImp")) {
            if (call.texturePath != "/textures/" + picture)
                continue;
            float x = 0.0f;
            float y = 0.0f;
            // Adding a quarter of each of the four corners gives the mean, which is the centre of
            // a rectangle whatever order its corners come in.
            for (const Vertex& v : call.corners) {
                x += v.x_ / 4.0f;
                y += v.y_ / 4.0f;
            }
            centres.emplace_back(x, y);
        }
        return centres;
    }
    // The pictures of the quads drawn, a run of one picture written once ("mask" for the
    // untextured stencil quad).
    std::vector<std::string> pictureRuns() const
    {
        std::vector<std::string> runs;
        for (const RecordingRenderer::Call& call : renderer_->callsNamed("drawQuadImp")) {
            // "/textures/" is 10 characters long, so substr(10) leaves the bare file name.
            const std::string name = call.textured ? call.texturePath.substr(10) : "mask";
            // Only the last entry is compared, so a picture drawn again after another one appears
            // twice and the drawing order is kept.
            if (runs.empty() || runs.back() != name)
                runs.push_back(name);
        }
        return runs;
    }

    // Stays null when the test is skipped, which is what TearDown checks.
    CurrentRecordingRenderer* renderer_ = nullptr;
    test::TempDir home_;
    test::TextureFolder textures_;
    test::TestFonts fonts_;
    Dialog* box_ = nullptr;
    DialogPerson* captain_ = nullptr;
    DialogPerson* boy_ = nullptr;
};

// ------------------------------------------------------------------------- the frame

TEST_F(DialogBox, InsideTilesCoverTheTextAndAreClippedTwoPixelsOutside)
{
    struct TileCase {
        SDL_Rect text;
        std::size_t tiles;
        std::pair<float, float> first, last;
    };
    // Columns and rows each number the text's size divided by 32, rounded down, plus one, and the
    // first centre lies half a tile in. So 64 / 32 = 2 gives three columns and three rows, nine
    // tiles from 16 to 80, while 31 / 32 = 0 still gives one tile centred at 10 + 16 = 26.
    const TileCase cases[] = {
        // 100 / 32 = 3: four columns, the last reaching past the text; 40 / 32 = 1: two rows.
        {{200, 100, 100, 40}, 8, {216, 116}, {312, 148}},
        {{0, 0, 64, 64}, 9, {16, 16}, {80, 80}},
        {{10, 10, 31, 31}, 1, {26, 26}, {26, 26}},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.text.w);
        box_->frameTexture_ = piece("tile.png");
        showIn(c.text);
        ASSERT_TRUE(box_->draw(nullptr));
        const auto tiles = centresOf("tile.png");
        ASSERT_EQ(tiles.size(), c.tiles);
        EXPECT_EQ(tiles.front(), c.first);
        EXPECT_EQ(tiles.back(), c.last);

        // The stencil: one untextured quad over the text grown by 2, then the tiles, then off.
        std::vector<std::string> stencil;
        // Builds a short log of the masking steps. An untextured quad is logged only while the log
        // holds one entry, that is between beginMask and applyMask, so other untextured quads do
        // not disturb it. Corners 0 and 2 are opposite, and together give the rectangle.
        for (const RecordingRenderer::Call& call : renderer_->calls()) {
            if (call.name == "beginMask" || call.name == "applyMask" || call.name == "endMask")
                stencil.push_back(call.name);
            else if (call.name == "drawQuadImp" && !call.textured && stencil.size() == 1)
                stencil.push_back("shape " + std::to_string(int(call.corners[0].x_)) + "," +
                                  std::to_string(int(call.corners[0].y_)) + " " +
                                  std::to_string(int(call.corners[2].x_)) + "," + std::to_string(int(call.corners[2].y_)));
        }
        // For the first case the shape runs from 198,98 to 302,142: the text's 200,100 to 300,140
        // grown by 2 on each side.
        EXPECT_EQ(stencil, (std::vector<std::string>{"beginMask",
                                                     "shape " + std::to_string(c.text.x - 2) + "," +
                                                         std::to_string(c.text.y - 2) + " " +
                                                         std::to_string(c.text.x + c.text.w + 2) + "," +
                                                         std::to_string(c.text.y + c.text.h + 2),
                                                     "applyMask", "endMask"}));
        // The next round assigns a new piece, so the old one is deleted here, and the member is
        // nulled so that the box keeps no dangling pointer.
        delete box_->frameTexture_;
        box_->frameTexture_ = nullptr;
    }
}

// An edge's first tile is centred at the text's near corner plus the start offset, and tiles
// follow every 20 pixels up to and including the far corner plus the end offset. With 5 and -10 on
// a text from 100 to 200, they start at 105 and may go to 190: 185 is the last, as 205 would pass
// the limit.
TEST_F(DialogBox, EdgesStepFromTheirStartOffsetToTheirEndLimit)
{
    struct EdgeCase {
        const char* what;
        double start, end;
        std::vector<float> leftYs; // the left edge's tile centres
        std::vector<float> topXs;  // the top edge's
    };
    const EdgeCase cases[] = {
        {"corner to corner, the last tile centred on the far corner", 0, 0, {100, 120, 140, 160, 180, 200},
         {100, 120, 140, 160, 180, 200}},
        {"shifted in at the start, stopping short at the end", 5, -10, {105, 125, 145, 165, 185},
         {105, 125, 145, 165, 185}},
    };
    box_->lineLeft_ = piece("left.png");
    box_->lineTop_ = piece("top.png");
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The left edge runs from offset_lt_ to offset_lb_ and the top edge from offset_tl_ to
        // offset_tr_, so one pair of numbers drives both.
        box_->offset_lt_ = box_->offset_tl_ = c.start;
        box_->offset_lb_ = box_->offset_tr_ = c.end;
        showIn({100, 100, 100, 100});
        ASSERT_TRUE(box_->draw(nullptr));
        std::vector<float> leftYs;
        for (const auto& [x, y] : centresOf("left.png")) {
            // 100 minus half of the 8-pixel width is 96.
            EXPECT_EQ(x, 96.0f); // half a tile outside the text
            leftYs.push_back(y);
        }
        std::vector<float> topXs;
        for (const auto& [x, y] : centresOf("top.png")) {
            EXPECT_EQ(y, 96.0f);
            topXs.push_back(x);
        }
        EXPECT_EQ(leftYs, c.leftYs);
        EXPECT_EQ(topXs, c.topXs);
    }
}

TEST_F(DialogBox, AnEdgeReachingFarOffDrawsOnlyTheTilesTheScreenShows)
{
    // The screen is 768 pixels high: 20-pixel tiles from 100 down reach past it by the 35th.
    struct FarCase {
        const char* what;
        double start, end; // offset_lt_, offset_lb_
        bool toTheBottom;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Each value would make a plain tile-by-tile loop run far too long or not behave as a count at
    // all. An ordered comparison with NaN is false, so it needs its own case beside the huge and
    // infinite ones.
    const FarCase cases[] = {
        {"an end far below", 0, 1e30, true},
        {"an end infinitely far below", 0, infinity, true},
        {"an end at the bound", 0, Dialog::MOST_EDGE_OFFSET, true},
        {"a start far above", -1e30, 0, false},
        {"a start infinitely far above", -infinity, 0, false},
        {"a start that is not a number", std::numeric_limits<double>::quiet_NaN(), 0, false},
    };
    box_->lineLeft_ = piece("left.png");
    for (const FarCase& c : cases) {
        SCOPED_TRACE(c.what);
        box_->offset_lt_ = c.start;
        box_->offset_lb_ = c.end;
        showIn({100, 100, 100, 100});
        ASSERT_TRUE(box_->draw(nullptr));
        const auto tiles = centresOf("left.png");
        // 768 / 20 is 38 in whole numbers, so at most 41 tiles: a screen's height plus a small
        // margin at the ends.
        EXPECT_LE(tiles.size(), 768u / 20 + 3);
        // With the start far above, only the number of tiles is checked, not where they lie.
        if (!c.toTheBottom)
            continue;
        ASSERT_FALSE(tiles.empty());
        EXPECT_EQ(tiles.front().second, 100.0f);
        // The last centre must reach the bottom of the screen, so cutting the run short leaves no
        // visible gap.
        EXPECT_GE(tiles.back().second, 768.0f);
    }
}

TEST_F(DialogBox, ABoxPartlyOffTheScreenDrawsTheTilesOfItsWholeRunThatTheScreenShows)
{
    // The top edge's 20-pixel tiles from -300 to 100; those centred left of -20 lie wholly off.
    box_->lineTop_ = piece("top.png");
    showIn({-300, 100, 400, 100});
    ASSERT_TRUE(box_->draw(nullptr));
    std::vector<float> xs;
    for (const auto& [x, y] : centresOf("top.png"))
        xs.push_back(x);
    std::vector<float> expected;
    // The run keeps its grid from -300 instead of starting anew at the screen's edge. The tile at
    // -20 spans -30 to -10, so one step of margin is expected too: seven tiles, from -20 to 100.
    for (float x = -20; x <= 100; x += 20)
        expected.push_back(x);
    EXPECT_EQ(xs, expected);
}

// One-pixel tiles over 65535 by 65535 would mean billions of quads. The count must land exactly on
// the bound, and the tiles drawn must lie on the 1024 by 768 screen, give or take a pixel.
TEST_F(DialogBox, AnInsideOfOnePixelTilesOverTheWidestTextDrawsAtMostItsBoundOnTheScreen)
{
    box_->frameTexture_ = piece("dot.png");
    showIn({0, 0, 65535, 65535});
    ASSERT_TRUE(box_->draw(nullptr));
    const auto tiles = centresOf("dot.png");
    EXPECT_EQ(tiles.size(), static_cast<std::size_t>(Dialog::MOST_INSIDE_TILES));
    for (const auto& [x, y] : tiles) {
        EXPECT_LE(x, 1024.0f + 1);
        EXPECT_LE(y, 768.0f + 1);
    }
}

TEST_F(DialogBox, PiecesWithoutAreaAreSkippedInsteadOfLoopingForEver)
{
    // Pictures never loaded: their rectangles are empty.
    box_->frameTexture_ = new StaticObject("empty_inside");
    box_->lineLeft_ = new StaticObject("empty_left");
    box_->lineTop_ = new StaticObject("empty_top");
    // One piece with a real size shows that drawing goes on after the empty ones.
    box_->lineRight_ = piece("right.png");
    showIn({100, 100, 40, 40});
    ASSERT_TRUE(box_->draw(nullptr));
    // An empty inside is skipped before the stencil is begun, so no mask is left open.
    EXPECT_TRUE(renderer_->callsNamed("beginMask").empty());
    EXPECT_EQ(centresOf("right.png").size(), 3u); // 100, 120, 140
}

TEST_F(DialogBox, DrawsInsideEdgesCornersTextThenItsOwnPicture)
{
    box_->frameTexture_ = piece("tile.png");
    box_->lineLeft_ = piece("left.png");
    box_->lineRight_ = piece("right.png");
    box_->lineTop_ = piece("top.png");
    box_->lineBottom_ = piece("bottom.png");
    box_->cornerLB_ = corner("lb.png");
    box_->cornerLT_ = corner("lt.png");
    box_->cornerRT_ = corner("rt.png");
    box_->cornerRB_ = corner("rb.png");
    ASSERT_TRUE(box_->loadTexture("box.png"));
    showIn({100, 100, 40, 20});
    ASSERT_TRUE(box_->draw(nullptr));
    // "mask" comes first because the stencil quad precedes the inside tiles. The text appears as
    // "times.png", the box's own font, although "arial" is configured for dialogs.
    EXPECT_EQ(pictureRuns(), (std::vector<std::string>{"mask", "tile.png", "left.png", "right.png", "top.png",
                                                        "bottom.png", "lb.png", "lt.png", "rt.png", "rb.png",
                                                        "times.png", "box.png"}));
    // The corners sit on the text's corners.
    EXPECT_EQ(centresOf("lt.png"), (std::vector<std::pair<float, float>>{{100, 100}}));
    // The text starts at 100,100 and is 40 by 20, so its far corner is 140,120.
    EXPECT_EQ(centresOf("rb.png"), (std::vector<std::pair<float, float>>{{140, 120}}));

    // Clearing 0x2 hides the box: draw then reports false and emits no quad.
    box_->clearFlags(0x2);
    renderer_->clearCalls();
    EXPECT_FALSE(box_->draw(nullptr));
    EXPECT_TRUE(renderer_->callsNamed("drawQuadImp").empty());
}

TEST_F(DialogBox, WithoutAFontNameTheBoxDrawsInTheCurrentFont)
{
    configuration_["dialog_ftype"] = "";
    // The current font is shared state, so it is set here rather than left to whatever an earlier
    // test chose.
    FontManager::setFont("times");
    showIn({100, 100, 40, 20});
    EXPECT_TRUE(box_->draw(nullptr));
    EXPECT_EQ(FontManager::getCurrentFont().getName(), "times");
}

// ------------------------------------------------------------- persons and emotions

TEST_F(DialogBox, EachPersonShowsTheEmotionTheRowGivesOrItsOwnName)
{
    struct EmotionCase {
        const char* persons;
        std::vector<std::string> captainShows; // the captain's visible emotions
        std::vector<std::string> boyShows;
    };
    // A row's first field lists persons separated by commas, each with an optional emotion after a
    // colon. "boy" alone falls back to the picture named "boy", while "boy:sulky" names a picture
    // that does not exist and leaves none visible.
    const EmotionCase cases[] = {
        {"captain:angry,boy", {"angry"}, {"boy"}},
        {"captain:glad", {"glad"}, {}},
        // Three parts: no emotion, so the person's own name, which no picture has.
        {"captain:glad:extra,boy:boy", {}, {"boy"}},
        {"boy:sulky", {}, {}},
    };
    const auto visible = [](const DialogPerson* person) {
        std::vector<std::string> names;
        for (const Serializable* child : person->getObjects())
            if (child->isVisible())
                names.push_back(child->getName());
        return names;
    };
    for (const EmotionCase& c : cases) {
        SCOPED_TRACE(c.persons);
        // Every picture starts shown: the show must hide the others too.
        for (DialogPerson* person : {captain_, boy_})
            for (Serializable* child : person->getObjects())
                child->setFlags(0x2);
        showIn({0, 0, 50, 20}, {c.persons, "Hi"});
        EXPECT_TRUE(box_->showPersons(nullptr));
        // A person missing from the row is not touched by the show and keeps the pictures switched
        // on above, so only persons named in the row are compared.
        const auto named = [&](const char* name) {
            return std::string(c.persons).find(name) != std::string::npos;
        };
        if (named("captain")) {
            EXPECT_EQ(visible(captain_), c.captainShows);
        }
        if (named("boy")) {
            EXPECT_EQ(visible(boy_), c.boyShows);
        }
    }
    // The persons are drawn with the pictures they show.
    showIn({0, 0, 50, 20}, {"captain:angry,boy", "Hi"});
    box_->showPersons(nullptr);
    // One quad per person: the captain's other mood is hidden and not drawn.
    EXPECT_EQ(centresOf("face.png").size(), 2u);
    // A hidden box shows nobody; a person gone from the list ends the walk.
    box_->clearFlags(0x2);
    EXPECT_FALSE(box_->showPersons(nullptr));
    // The box is made visible again so that the next false can come only from the null person,
    // placed ahead of the valid ones.
    box_->setFlags(0x2);
    box_->person_.insert(box_->person_.begin(), {nullptr, "angry"});
    EXPECT_FALSE(box_->showPersons(nullptr));
}

TEST_F(DialogBox, ThePanelShowsPersonsOfItsDialogsOnly)
{
    showIn({0, 0, 50, 20}, {"captain:glad", "Hi"});
    SceneManager::addUIObject(box_);
    auto* other = new StaticObject("note");
    // Type 13 is not the dialog type 12, so the panel must pass this object over without treating
    // it as a Dialog.
    other->setType(12 + 1);
    SceneManager::addUIObject(other);
    EXPECT_TRUE(SceneManager::getUI().showDialogPersons(nullptr));
    EXPECT_EQ(centresOf("face.png").size(), 1u);
    // The note belongs to the test: it leaves the panel before it is deleted, so the panel holds
    // no dangling pointer. The box is taken out in TearDown.
    SceneManager::getUI().removeObject(other);
    delete other;
}

// --------------------------------------------------------------------------- fades

TEST_F(DialogBox, AFadeInEndsAtFullOpacityWithinItsTime)
{
    struct FadeCase {
        const char* what;
        int ms, dt;
        int updates;
    };
    // The number of updates is the time divided by the frame, rounded up, but at least one: 30 ms
    // in frames of 20 takes two, the second overshooting by 10. A fade of 0 ms still needs one
    // update to end, even when that frame lasts 0 ms.
    const FadeCase cases[] = {
        {"200 ms in frames of 20", 200, 20, 10},
        {"a last step past the end", 30, 20, 2},
        {"no time at all", 0, 20, 1},
        {"no time in a frame of no time", 0, 0, 1},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.what);
        box_->revoke();
        // The corner shows that the fade reaches the frame pieces as well as the text and the
        // person.
        box_->cornerLT_ = corner("lt.png");
        box_->setPhrase({"captain:angry", "Hi"});
        box_->setFadeTime(c.ms);
        ASSERT_TRUE(box_->fadeIn(c.ms));
        EXPECT_EQ(box_->fontA_, 0);
        EXPECT_EQ(captain_->getOpacity(), 0.0f);
        box_->setFlags(0x106);
        int updates = 0;
        // The cap of 100 turns a fade that never ends into a failed count instead of a hang.
        while (box_->changeVisibleStateModificator_ != 0 && updates < 100) {
            box_->update(c.dt);
            ++updates;
            // Checked after each step because an overshooting last step could push the alpha past
            // its range.
            EXPECT_LE(box_->fontA_, 255);
            EXPECT_GE(box_->fontA_, 0);
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(box_->fontA_, 255);
        EXPECT_EQ(box_->getOpacity(), 1.0f);
        EXPECT_EQ(box_->cornerLT_->getOpacity(), 1.0f);
        EXPECT_EQ(captain_->getOpacity(), 1.0f);
        EXPECT_TRUE(box_->isVisible()); // a fade never shows or hides the box
        delete box_->cornerLT_;
        box_->cornerLT_ = nullptr;
    }
}

TEST_F(DialogBox, AFadeWhoseTimerIsLongPastItsEndEndsAtOnce)
{
    box_->setPhrase({"captain:angry", "Hi"});
    ASSERT_TRUE(box_->fadeIn(200));
    box_->setFlags(0x106);
    // At the lowest 32-bit value, taking another 20 off the timer would overflow a signed integer,
    // so this also covers the arithmetic of update.
    box_->changeVisibleStateTimer_ = std::numeric_limits<std::int32_t>::min();
    box_->update(20);
    EXPECT_EQ(box_->changeVisibleStateModificator_, 0);
    EXPECT_EQ(box_->fontA_, 255);
}

TEST_F(DialogBox, HalfWayThroughAFadeTheTextAndPersonsAreHalfSeen)
{
    // A box that never faded before: its total time is still the 1 ms every object starts
    // with, and the fade must still run over the whole time given.
    ASSERT_EQ(box_->changeVisibleStateTotalTime_, 1);
    box_->setPhrase({"captain:angry", "Hi"});
    box_->fadeIn(200);
    box_->setFlags(0x106);
    box_->update(100);
    // Half of 255 is 127.5, cut down to 127, while the person's opacity is a float and stays at
    // 0.5.
    EXPECT_EQ(box_->fontA_, 127);
    EXPECT_FLOAT_EQ(captain_->getOpacity(), 0.5f);
    box_->update(100);
    ASSERT_EQ(box_->changeVisibleStateModificator_, 0);
    box_->fadeOut(400);
    box_->update(100);
    // After 100 of 400 ms three quarters remain: 255 * 0.75 = 191.25, cut down to 191.
    EXPECT_EQ(box_->fontA_, 191);
    EXPECT_FLOAT_EQ(box_->getOpacity(), 0.75f);
}

// ------------------------------------------------------------------ clicks and hits

TEST_F(DialogBox, AClickFadesOutOverTheNextOrTheLastTimeAndFadesAbsorbClicks)
{
    // In each row the part before "=" names the box and the part after it the persons. Starting
    // the phrases sets the box fading in, shown by the modificator 1.
    dialogs().phrases_["pair"] = {{"deck=boy", "Hi"}, {"deck=captain", "Hi Hi"}};
    dialogs().startPhrases("pair");
    ASSERT_EQ(box_->changeVisibleStateModificator_, 1);
    // Fading in: the click changes nothing.
    const int timer = box_->changeVisibleStateTimer_;
    EXPECT_TRUE(box_->onLDown(0, 0));
    EXPECT_EQ(box_->changeVisibleStateModificator_, 1);
    EXPECT_EQ(box_->changeVisibleStateTimer_, timer);

    // With two rows, row 0 has a successor and fades out over dlg_next_time, 200, while row 1 is
    // the last and takes dlg_last_hide_time, 400.
    struct ClickCase {
        std::int32_t row;
        int expectedTime;
    };
    for (const ClickCase c : {ClickCase{0, 200}, ClickCase{1, 400}}) {
        SCOPED_TRACE(c.row);
        dialogs().index_ = c.row;
        // Puts the box at rest, neither fading in nor out, since a click during a fade would be
        // swallowed.
        box_->changeVisibleStateModificator_ = 0;
        box_->changeVisibleStateTimer_ = 0;
        box_->changeVisibleStateTotalTime_ = 0;
        EXPECT_TRUE(box_->onLDown(5, 5));
        EXPECT_EQ(box_->changeVisibleStateModificator_, -1);
        EXPECT_EQ(box_->changeVisibleStateTimer_, c.expectedTime);
        // Fading out: a second click is absorbed too.
        box_->update(50);
        EXPECT_TRUE(box_->onLDown(5, 5));
        // The timer stands at 150 or 350 after 50 ms, and the second click must not start it again
        // from the full time.
        EXPECT_EQ(box_->changeVisibleStateTimer_, c.expectedTime - 50);
    }
}

TEST_F(DialogBox, AnInvokedBoxTakesEveryClickAndARevokedOneNone)
{
    UI& panel = SceneManager::getUI();
    box_->setPhrase({"boy", "Hi"});
    ASSERT_TRUE(box_->invoke());
    // Points outside the text and even off the screen count as hits, so an invoked box keeps
    // clicks from whatever lies beneath it.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1000, 700}, std::pair{-5, 3000}}) {
        EXPECT_TRUE(box_->isInside(x, y));
        EXPECT_EQ(box_->getObjectAt(x, y), box_);
        EXPECT_EQ(panel.getDialogAt(x, y), box_);
    }
    // Being invoked is not enough: without 0x4 the box takes no hits. The flag is put back so that
    // the next miss is due to revoke.
    box_->clearFlags(0x4);
    EXPECT_FALSE(box_->isInside(0, 0));
    box_->setFlags(0x4);

    ASSERT_TRUE(box_->revoke());
    EXPECT_FALSE(box_->isInside(0, 0));
    EXPECT_EQ(panel.getDialogAt(0, 0), nullptr);
    EXPECT_FALSE(box_->modal_);
    EXPECT_TRUE(box_->phrase_.empty());
    // The persons and the text stay for a later show.
    EXPECT_EQ(box_->person_.size(), 1u);
    EXPECT_EQ(box_->block_.text_, "Hi");
}

// -------------------------------------------------------- properties and attributes

TEST_F(DialogBox, PropertiesSetTheTextStyle)
{
    // Colour digits are read in pairs from the left as red, green, blue and alpha, and a channel
    // without a pair keeps its value. "0xFF8000" gives 255, 128, 0 and leaves alpha at 255, "0x12"
    // changes red only, and "red" changes nothing.
    struct ParamCase {
        const char* name;
        const char* value;
        std::int32_t r, g, b, a;
        double height;
        const char* font;
    };
    // Each case starts from white, 16, "times".
    const ParamCase cases[] = {
        {"fontColor", "0xFF8000", 255, 128, 0, 255, 16, "times"},
        {"fontColor", "0x0000ffff", 0, 0, 255, 255, 16, "times"},
        {"fontColor", "0x12", 0x12, 255, 255, 255, 16, "times"},
        {"fontColor", "red", 255, 255, 255, 255, 16, "times"},
        {"fontHeight", "16.7", 255, 255, 255, 255, 16, "times"},
        {"fontHeight", "24", 255, 255, 255, 255, 24, "times"},
        {"fontHeight", "tall", 255, 255, 255, 255, 0, "times"},
        // Held to 0 to 1024 pixels.
        {"fontHeight", "1024", 255, 255, 255, 255, 1024, "times"},
        {"fontHeight", "1025", 255, 255, 255, 255, 1024, "times"},
        {"fontHeight", "-16", 255, 255, 255, 255, 0, "times"},
        {"fontType", "@dialog_ftype", 255, 255, 255, 255, 16, "@dialog_ftype"},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        Dialog box;
        // The result is true even for a value that cannot be read, such as "red" or "tall", since
        // the name was recognised.
        EXPECT_TRUE(box.setParam(c.name, c.value));
        EXPECT_EQ((std::vector<std::int32_t>{box.fontR_, box.fontG_, box.fontB_, box.fontA_}),
                  (std::vector<std::int32_t>{c.r, c.g, c.b, c.a}));
        // The height is read as a whole number, so "16.7" gives 16, and text without digits gives
        // 0.
        EXPECT_EQ(box.fontHeight_, c.height);
        // The name is stored as written: "@dialog_ftype" is not replaced by the configured "arial"
        // when it is set.
        EXPECT_EQ(box.fontType_, c.font);
    }
    // The composite's properties still apply.
    Dialog box;
    EXPECT_TRUE(box.setParam("maxOpac", "0.5"));
    EXPECT_EQ(box.maxOpacity_, 0.5f);
}

TEST_F(DialogBox, TheAttributeTextWritesTheStyleSoItReadsBack)
{
    Dialog box;
    box.fontR_ = 255;
    box.fontG_ = 128;
    box.fontB_ = 0;
    box.fontA_ = 255;
    const std::string text = box.getXmlAttributes();
    // rfind with position 0 tests for a prefix: the composite's attributes come first, and the
    // dialog's three follow them.
    EXPECT_EQ(text.rfind(box.CompositeObject::getXmlAttributes(), 0), 0u);
    EXPECT_EQ(text.substr(box.CompositeObject::getXmlAttributes().size()),
              " fontColor=\"0xff8000ff\" fontHeight=\"16\" fontType=\"times\"");

    box.fontR_ = 0;
    box.fontG_ = 0;
    box.fontB_ = 255;
    box.fontHeight_ = 12.5;
    const std::string blue = box.getXmlAttributes();
    // 11 is the length of fontColor=" with its quote, so the text cut out runs from the first
    // digit's prefix to the closing quote.
    const std::size_t at = blue.find("fontColor=\"") + 11;
    const std::string written = blue.substr(at, blue.find('"', at) - at);
    // The leading zeros must be written, because digits are read from the left: a shortened
    // "0xffff" would set red and green instead of blue and alpha.
    EXPECT_EQ(written, "0x0000ffff");
    EXPECT_NE(blue.find("fontHeight=\"12.5\""), std::string::npos);
    Dialog back;
    // A new box starts white, so red and green can reach 0 only if the written text is really
    // read.
    back.setParam("fontColor", written);
    EXPECT_EQ((std::vector<std::int32_t>{back.fontR_, back.fontG_, back.fontB_, back.fontA_}),
              (std::vector<std::int32_t>{0, 0, 255, 255}));
}

} // namespace
} // namespace vantor
