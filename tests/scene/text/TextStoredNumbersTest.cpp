// The stored numbers of the text classes, each at the extremes of its type, with a talk shown,
// a static text laid out and the journal open: the read refuses the file naming the number, or
// the game plays it bounded.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/StaticObject.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/Dialog.h"
#include "scene/text/DialogManager.h"
#include "scene/text/Journal.h"
#include "scene/text/JournalPage.h"
#include "scene/text/StaticText.h"
#include "scene/text/Text.h"
#include "support/StoredNumbers.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

using test::Expect;
using test::StoredClass;
using test::StoredNumberTest;

// Every text of the rows: its letters and the blank drawn from a made-up page.
constexpr const char* FONT = "stored";

// Registers the page under FONT with 27 drawable glyphs: the lowercase letters and the blank. Each
// fixture below calls it before any text is laid out. The words of the fixtures keep to these
// characters, apart from the '^' in the note and the diary, which has no glyph here, so a new
// fixture text with capitals or digits would need glyphs added.
void addFont()
{
    std::vector<test::TestGlyph> glyphs;
    // Counting from 'a' to 'z' relies on the letters having consecutive codes, as in ASCII. Every
    // letter gets the same measures, so a word's size depends on its length and not on its
    // spelling.
    for (char letter = 'a'; letter <= 'z'; ++letter)
        glyphs.push_back({static_cast<std::uint32_t>(letter), 0, 0, 6, 10, 0, 0, 7});
    glyphs.push_back({' ', 0, 0, 1, 10, 0, 0, 4});
    test::TestFonts::addDrawable(FONT, 10, 4.0, glyphs);
}

// ------------------------------------------------------------------ a talk shown

Blitable* framePiece(const std::string& name)
{
    // The piece is handed out as a bare pointer and goes into a field of the box. It carries a
    // loaded picture, so its position_ has a size that the piece rows of the table can overwrite.
    auto* piece = new StaticObject(name);
    piece->loadTexture(StoredNumberTest::PICTURE);
    return piece;
}

// The corners are DialogElement objects, where the edges and the inside are StaticObject ones. The
// name is set after construction because the object is built without arguments.
DialogElement* frameCorner(const std::string& name)
{
    auto* corner = new DialogElement();
    corner->setName(name);
    corner->loadTexture(StoredNumberTest::PICTURE);
    return corner;
}

// The teller's text room lies in the middle of the screen; the box has every frame piece.
Dialog* talkShown()
{
    // The order below matters: the font first, then the box with its frame, then the teller, and
    // the phrases last, since their rows refer to the box and the teller by name.
    addFont();
    DialogManager& dialogs = DialogManager::instance();
    auto* box = new Dialog();
    box->setName("talkbox");
    box->setType(scene_types::OT_DIALOG);
    box->fontType_ = FONT;
    // Nine pieces follow: the inside, four edges and four corners. The piece rows of the table go
    // through the inside and the edges without a null check, so those five pointers must be set
    // for every talk.
    box->frameTexture_ = framePiece("talkbox_inside");
    box->lineTop_ = framePiece("talkbox_top");
    box->lineBottom_ = framePiece("talkbox_bottom");
    box->lineLeft_ = framePiece("talkbox_left");
    box->lineRight_ = framePiece("talkbox_right");
    box->cornerLT_ = frameCorner("talkbox_lt");
    box->cornerLB_ = frameCorner("talkbox_lb");
    box->cornerRT_ = frameCorner("talkbox_rt");
    box->cornerRB_ = frameCorner("talkbox_rb");
    box->revoke();
    dialogs.addDialog(box);

    // The person's name is the right half of "talkbox=teller" in the phrases, and the box's name
    // is the left half. Renaming either one means changing the phrases too.
    auto* teller = new DialogPerson();
    teller->setName("teller");
    // Both rectangles start at 300, 300. The smaller is 60 by 20 and the larger 300 by 80, so the
    // larger ends at x 600 and y 380.
    teller->min_ = SDL_Rect{300, 300, 60, 20};
    teller->max_ = SDL_Rect{300, 300, 300, 80};
    auto* face = new StaticObject("teller");
    face->loadTexture(StoredNumberTest::PICTURE);
    face->setType(14);
    teller->addObject(face, false);
    dialogs.addPerson(teller);

    // The click on the first row shows the second: laid out again from the stored box.
    dialogs.phrases_["tale"] = {{"talkbox=teller", "once upon a time"}, {"talkbox=teller", "the end"}};
    // The manager is one shared instance, so the index is put before the first row explicitly,
    // whatever an earlier talk left in it.
    dialogs.index_ = -1;
    // Started only now, when the font, the box, the person and both rows of "tale" are in place.
    dialogs.startPhrases("tale");
    // The manager already has the box from addDialog; this also enters it by name in the object
    // table, next to the other objects the fixtures build.
    ObjectManager::objects_[box->getName()] = box;
    return box;
}

// The Scene parameter is unused: the talk lives in the DialogManager, but every builder in the
// table has the same signature. The returned object is the one the Dialog rows cast and write
// into.
Serializable* boxShowingATalk(Scene&)
{
    return talkShown();
}

Serializable* tellerOfATalk(Scene&)
{
    Dialog* box = talkShown();
    // Takes the person from the running talk instead of a fresh one, so the rows change the very
    // object the box is using. If the talk gave the box no person, at() throws here and the test
    // fails at once.
    DialogPerson* teller = box->person_.at(0).first;
    ObjectManager::objects_[teller->getName()] = teller;
    return teller;
}

// ------------------------------------------------------------------ a static text laid out

Serializable* noteInTheRoom(Scene& room)
{
    // The font has to be registered before prepare(), which lays the words out with it.
    addFont();
    auto* note = new StaticText();
    note->setName("note");
    note->setRect(SDL_Rect{300, 200, 200, 100});
    note->useCustomArea_ = false;
    note->fontType_ = FONT;
    note->fontSize_ = 12;
    // The text must yield at least one word, because the rows of StaticText reach into words_[0].
    note->text_ = "a note^left in the room";
    note->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    // Comes after the rectangle, font, size, text and flags are set, as the layout draws on them.
    // EXPECT_TRUE records a failure but does not stop the builder, so a failed layout is reported
    // here and the row still runs on.
    EXPECT_TRUE(note->prepare());
    room.addObject(note, false);
    ObjectManager::objects_[note->getName()] = note;
    return note;
}

// ------------------------------------------------------------------ the journal open

// The journal with one page shown in its zone: a text laid out and a picture.
Journal& journalOpen()
{
    addFont();
    // The page's text is given no font of its own, unlike the note above; the journal's font and
    // size stand in these two configuration entries. They outlive the test unless erased, which
    // TearDown does.
    configuration_["journal_ftype"] = FONT;
    configuration_["journal_font"] = "12";
    // The journal belongs to SceneManager and is only borrowed here, while the page, the text and
    // the picture are newly allocated.
    Journal& journal = SceneManager::getJournal();
    auto* page = new JournalPage();
    page->setName("page_one");
    page->back_ = SDL_Rect{100, 100, 400, 500};
    auto* text = new JournalText();
    text->setName("page_text");
    text->text_ = "dear diary^it rained all day";
    text->setRect(SDL_Rect{120, 120, 300, 200});
    text->useCustomArea_ = false;
    text->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    page->addObject(text, false);
    auto* picture = new JournalPic();
    picture->setName("page_picture");
    picture->loadTexture(StoredNumberTest::PICTURE);
    picture->setPosition(200.0, 400.0, 0.0);
    page->addObject(picture, false);
    // The page joins pages_ before addPage() below, which receives only its name.
    journal.pages_.push_back(page);
    // Assigned, not appended, so there is exactly one zone and zones_[0] in the table refers to
    // this rectangle whatever the journal held before.
    journal.zones_ = {SDL_Rect{100, 100, 400, 300}};
    journal.addPage(page->getName());
    // Opened last, once the page, its contents and the zone are in place. The call toggles, so the
    // journal must be closed beforehand; the check that follows reports it if it was open and has
    // just been shut.
    SceneManager::toggleJournal();
    EXPECT_TRUE(SceneManager::isJournalActive());
    ObjectManager::objects_[journal.getName()] = &journal;
    ObjectManager::objects_[page->getName()] = page;
    // textOfThePageShown() finds the text again through this entry. The picture is not entered, as
    // no row looks it up.
    ObjectManager::objects_[text->getName()] = text;
    return journal;
}

Serializable* openJournal(Scene&)
{
    return &journalOpen();
}

Serializable* pageShown(Scene&)
{
    // Asks the journal for its current page instead of returning the one just built, so the rows
    // change the page that is really on show.
    return journalOpen().getCurrentPage();
}

Serializable* textOfThePageShown(Scene&)
{
    journalOpen();
    // The name has to match the one journalOpen() gives the text.
    return ObjectManager::findObject("page_text");
}

// The size of a frame piece, which steps its tiles: a refusal names the piece's placement.
template <class At>
test::StoredNumber pieceSize(const std::string& piece, At at)
{
    // The label keeps the whole path, such as "Dialog::lineTop_->position_.w_", so the rows of
    // different pieces stay apart although their refusals all name position_. One pixel is the
    // smallest positive step for tiling and so asks for the most tiles; it must be played, not
    // refused.
    test::StoredNumber number = test::storedNumber("Dialog::" + piece, at, {{"one pixel", 1, Expect::Played}});
    number.named = "position_";
    return number;
}

// A macro, because the piece and the side are needed both as text for the label and as members in
// the accessor. The accessor returns a reference, so the number can be written as well as read.
// Casting to a reference throws std::bad_cast if the builder returned something other than a
// Dialog.
#define VANTOR_PIECE_SIZE(piece, side)                                                                          \
    pieceSize(#piece "->position_." #side,                                                                      \
              [](Serializable* object) -> auto& { return dynamic_cast<Dialog&>(*object).piece->position_.side; })

// The index of the page shown among the pages: a refusal names the list.
test::StoredNumber activePage()
{
    // Index 0 exists only because journalOpen() has added a page by name.
    test::StoredNumber number = VANTOR_NUMBER(Journal, activePages_[0]);
    number.named = "activePages_";
    return number;
}

// ------------------------------------------------------------------ the table

const std::vector<StoredClass>& classes()
{
    // Each entry pairs a class with the builder that sets its scene up and the numbers to try.
    // Builders are stored, not called, so listing the table creates no objects. Where a limit is
    // known, a row tries the limit itself and the first value beyond it, which catches a check
    // that is off by one either way. The scroll rows step past 0 and 1 by 0.0625, a sixteenth,
    // which binary floating point holds exactly, so rounding cannot blur the result.
    static const std::vector<StoredClass> table = {
        {"Dialog",
         boxShowingATalk,
         {
             // The edges start and end their tiles at these offsets past the corners.
             VANTOR_NUMBER(Dialog, offset_lt_, {"the bound", Dialog::MOST_EDGE_OFFSET, Expect::Played},
                           {"past the bound", Dialog::MOST_EDGE_OFFSET + 1, Expect::Refused},
                           {"the lowest", -Dialog::MOST_EDGE_OFFSET, Expect::Played},
                           {"below the lowest", -Dialog::MOST_EDGE_OFFSET - 1, Expect::Refused}),
             VANTOR_NUMBER(Dialog, offset_lb_, {"the bound", Dialog::MOST_EDGE_OFFSET, Expect::Played},
                           {"past the bound", Dialog::MOST_EDGE_OFFSET + 1, Expect::Refused},
                           {"the lowest", -Dialog::MOST_EDGE_OFFSET, Expect::Played},
                           {"below the lowest", -Dialog::MOST_EDGE_OFFSET - 1, Expect::Refused}),
             VANTOR_NUMBER(Dialog, offset_rt_, {"the lowest", -Dialog::MOST_EDGE_OFFSET, Expect::Played},
                           {"below the lowest", -Dialog::MOST_EDGE_OFFSET - 1, Expect::Refused}),
             VANTOR_NUMBER(Dialog, offset_rb_, {"the bound", Dialog::MOST_EDGE_OFFSET, Expect::Played},
                           {"past the bound", Dialog::MOST_EDGE_OFFSET + 1, Expect::Refused}),
             VANTOR_NUMBER(Dialog, offset_tl_, {"the lowest", -Dialog::MOST_EDGE_OFFSET, Expect::Played},
                           {"below the lowest", -Dialog::MOST_EDGE_OFFSET - 1, Expect::Refused}),
             VANTOR_NUMBER(Dialog, offset_tr_, {"the bound", Dialog::MOST_EDGE_OFFSET, Expect::Played},
                           {"past the bound", Dialog::MOST_EDGE_OFFSET + 1, Expect::Refused}),
             VANTOR_NUMBER(Dialog, offset_bl_, {"the lowest", -Dialog::MOST_EDGE_OFFSET, Expect::Played},
                           {"below the lowest", -Dialog::MOST_EDGE_OFFSET - 1, Expect::Refused}),
             VANTOR_NUMBER(Dialog, offset_br_, {"the bound", Dialog::MOST_EDGE_OFFSET, Expect::Played},
                           {"past the bound", Dialog::MOST_EDGE_OFFSET + 1, Expect::Refused}),
             // The second row is laid out at this size.
             VANTOR_NUMBER(Dialog, fontHeight_, {"the bound", MOST_TEXT_SIZE, Expect::Played},
                           {"past the bound", MOST_TEXT_SIZE + 1, Expect::Refused},
                           {"below none", -1, Expect::Refused}),
             VANTOR_NUMBER(Dialog, fontR_),
             VANTOR_NUMBER(Dialog, fontG_),
             VANTOR_NUMBER(Dialog, fontB_),
             VANTOR_NUMBER(Dialog, fontA_),
             VANTOR_NUMBER(Dialog, textMinMax_.x),
             VANTOR_NUMBER(Dialog, textMinMax_.y),
             VANTOR_NUMBER(Dialog, textMinMax_.w),
             VANTOR_NUMBER(Dialog, textMinMax_.h),
             VANTOR_NUMBER(Dialog, textMin_.x),
             VANTOR_NUMBER(Dialog, textMin_.y),
             VANTOR_NUMBER(Dialog, textMin_.w),
             VANTOR_NUMBER(Dialog, textMin_.h),
             VANTOR_NUMBER(Dialog, textMax_.x),
             VANTOR_NUMBER(Dialog, textMax_.y),
             VANTOR_NUMBER(Dialog, textMax_.w),
             VANTOR_NUMBER(Dialog, textMax_.h),
             // The frame is tiled over the block's rectangle: a whole 16-bit side of one-pixel
             // tiles draws only what the screen shows.
             VANTOR_NUMBER(Dialog, block_.rect_.x),
             VANTOR_NUMBER(Dialog, block_.rect_.y),
             VANTOR_NUMBER(Dialog, block_.rect_.w),
             VANTOR_NUMBER(Dialog, block_.rect_.h),
             VANTOR_PIECE_SIZE(frameTexture_, w_),
             VANTOR_PIECE_SIZE(frameTexture_, h_),
             VANTOR_PIECE_SIZE(lineLeft_, h_),
             VANTOR_PIECE_SIZE(lineRight_, h_),
             VANTOR_PIECE_SIZE(lineTop_, w_),
             VANTOR_PIECE_SIZE(lineBottom_, w_),
             VANTOR_NUMBER(Dialog, block_.min_.x),
             VANTOR_NUMBER(Dialog, block_.min_.y),
             VANTOR_NUMBER(Dialog, block_.min_.w),
             VANTOR_NUMBER(Dialog, block_.min_.h),
             VANTOR_NUMBER(Dialog, block_.max_.x),
             VANTOR_NUMBER(Dialog, block_.max_.y),
             VANTOR_NUMBER(Dialog, block_.max_.w),
             VANTOR_NUMBER(Dialog, block_.max_.h),
             // The text shown is drawn from its stored words, gaps, size and colour.
             VANTOR_NUMBER(Dialog, block_.size_),
             VANTOR_NUMBER(Dialog, block_.color_.r_),
             VANTOR_NUMBER(Dialog, block_.color_.g_),
             VANTOR_NUMBER(Dialog, block_.color_.b_),
             VANTOR_NUMBER(Dialog, block_.color_.a_),
             VANTOR_NUMBER(Dialog, block_.align_, {"centred", Text::ALIGN_CENTRE, Expect::Played}),
             VANTOR_NUMBER(Dialog, block_.interval_),
             VANTOR_NUMBER(Dialog, block_.words_[0].first.interval_),
             VANTOR_NUMBER(Dialog, block_.words_[0].first.size_),
             VANTOR_NUMBER(Dialog, block_.words_[0].first.width_),
             VANTOR_NUMBER(Dialog, block_.words_[0].first.height_),
             VANTOR_NUMBER(Dialog, block_.words_[0].second),
         },
         {}},
        {"DialogPerson",
         tellerOfATalk,
         {
             VANTOR_NUMBER(DialogPerson, min_.x),
             VANTOR_NUMBER(DialogPerson, min_.y),
             VANTOR_NUMBER(DialogPerson, min_.w),
             VANTOR_NUMBER(DialogPerson, min_.h),
             VANTOR_NUMBER(DialogPerson, max_.x),
             VANTOR_NUMBER(DialogPerson, max_.y),
             VANTOR_NUMBER(DialogPerson, max_.w),
             VANTOR_NUMBER(DialogPerson, max_.h),
         },
         {}},
        {"DialogManager",
         [](Scene&) -> Serializable* {
             // The number belongs to the shared manager and not to an object of the scene. Its
             // accessor below ignores the argument, so null can be returned. With two phrases the
             // valid rows are 0 and 1, and 2 is the first one past them.
             talkShown();
             return nullptr;
         },
         {
             // The box shows a row of the running table, which holds two.
             test::storedNumber("DialogManager::index_",
                                [](Serializable*) -> auto& { return DialogManager::instance().index_; },
                                {{"the last row", 1, Expect::Played},
                                 {"past the rows", 2, Expect::Refused},
                                 {"no row", -1, Expect::Refused}}),
         },
         {}},
        {"StaticText",
         noteInTheRoom,
         {
             VANTOR_NUMBER(StaticText, position_),
             VANTOR_NUMBER(StaticText, fontSize_, {"the bound", MOST_TEXT_SIZE, Expect::Played},
                           {"past the bound", MOST_TEXT_SIZE + 1, Expect::Refused},
                           {"below none", -1, Expect::Refused}),
             VANTOR_NUMBER(StaticText, words_[0].position_.x_),
             VANTOR_NUMBER(StaticText, words_[0].position_.y_),
             VANTOR_NUMBER(StaticText, words_[0].position_.w_),
             VANTOR_NUMBER(StaticText, words_[0].position_.h_),
             VANTOR_NUMBER(StaticText, bound_.x),
             VANTOR_NUMBER(StaticText, bound_.y),
             VANTOR_NUMBER(StaticText, bound_.w),
             VANTOR_NUMBER(StaticText, bound_.h),
             VANTOR_NUMBER(StaticText, fontColor_.r_),
             VANTOR_NUMBER(StaticText, fontColor_.g_),
             VANTOR_NUMBER(StaticText, fontColor_.b_),
             VANTOR_NUMBER(StaticText, fontColor_.a_),
             VANTOR_NUMBER(StaticText, fontColorBase_.r_),
             VANTOR_NUMBER(StaticText, fontColorBase_.g_),
             VANTOR_NUMBER(StaticText, fontColorBase_.b_),
             VANTOR_NUMBER(StaticText, fontColorBase_.a_),
         },
         {}},
        {"Journal",
         openJournal,
         {
             VANTOR_NUMBER(Journal, scrollPercentVer_, {"the top", 0, Expect::Played},
                           {"the bottom", 1, Expect::Played}, {"past the bottom", 1.0625, Expect::Refused},
                           {"before the top", -0.0625, Expect::Refused}),
             VANTOR_NUMBER(Journal, scrollPercentHor_, {"the left", 0, Expect::Played},
                           {"the right", 1, Expect::Played}, {"past the right", 1.0625, Expect::Refused},
                           {"before the left", -0.0625, Expect::Refused}),
             // One page: shown as 0, none as -1; the position may stay one past the pages.
             VANTOR_NUMBER(Journal, currPage_, {"none", -1, Expect::Played}, {"below none", -2, Expect::Refused},
                           {"past the pages", 1, Expect::Played}, {"past the bound", 2, Expect::Refused}),
             activePage(),
             VANTOR_NUMBER(Journal, zones_[0].x),
             VANTOR_NUMBER(Journal, zones_[0].y),
             VANTOR_NUMBER(Journal, zones_[0].w),
             VANTOR_NUMBER(Journal, zones_[0].h),
         },
         {}},
        {"JournalPage",
         pageShown,
         {
             VANTOR_NUMBER(JournalPage, back_.x),
             VANTOR_NUMBER(JournalPage, back_.y),
             VANTOR_NUMBER(JournalPage, back_.w),
             VANTOR_NUMBER(JournalPage, back_.h),
         },
         {}},
        {"JournalText",
         textOfThePageShown,
         {
             VANTOR_NUMBER(JournalText, position_),
             VANTOR_NUMBER(JournalText, words_[0].position_.x_),
             VANTOR_NUMBER(JournalText, words_[0].position_.y_),
             VANTOR_NUMBER(JournalText, words_[0].position_.w_),
             VANTOR_NUMBER(JournalText, words_[0].position_.h_),
             VANTOR_NUMBER(JournalText, bound_.x),
             VANTOR_NUMBER(JournalText, bound_.y),
             VANTOR_NUMBER(JournalText, bound_.w),
             VANTOR_NUMBER(JournalText, bound_.h),
         },
         {}},
    };
    // A reference to the static table, which is built on the first call and lives until the
    // program ends.
    return table;
}

// Adds to the common fixture only the removal of the configuration entries that journalOpen()
// writes. Those are global, so a new fixture object for each test does not clear them.
class TextStoredNumbers : public StoredNumberTest {
protected:
    void TearDown() override
    {
        // The base goes first, so the journal's font entries are still there while it takes the
        // scene down.
        StoredNumberTest::TearDown();
        // Runs after every row, including those that never opened the journal; erasing a key that
        // is absent does nothing.
        for (const char* key : {"journal_ftype", "journal_font"})
            configuration_.erase(key);
    }
};

TEST_P(TextStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    // The parameter is one row of the table, and the shared fixture does the playing and judging,
    // so a new number needs only a line in classes() and no new test body.
    playRow(GetParam());
}

// rowsOf() flattens the classes into single rows, so each becomes a test of its own that can fail
// or be filtered alone. GoogleTest requires the generated names to be unique within the suite, so
// two rows must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Each, TextStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())), test::NamedCases());

} // namespace
} // namespace vantor
