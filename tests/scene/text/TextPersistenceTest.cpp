/*
 * Checks that the text classes survive being saved to a Boost binary archive and loaded again, and
 * that objects with shared or borrowed parts are deleted by the right owner. Fill helpers put
 * recognisable values into an object, a round trip writes it to a string stream and reads it into
 * a second object, and the matching expectSame helper compares the two. Plain records travel by
 * value, scene objects through a Serializable pointer taken from a table of factories, and the
 * managers into an object given by the test. Fonts and configuration are global, so the tests that
 * set them clear them afterwards. Counting subclasses share one death counter, which a test sets
 * to zero before it deletes anything.
 */
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/core/TypeRegistration.h"
#include "scene/object/StaticObject.h"
#include "scene/text/Dialog.h"
#include "scene/text/DialogManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/Journal.h"
#include "scene/text/JournalPage.h"
#include "scene/text/StaticText.h"
#include "scene/text/Text.h"
#include "support/ArchiveRoundTrip.h"
#include "support/DynamicType.h"

namespace vantor {
namespace {

// ------------------------------------------------------------------------- helpers

bool sameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    // SDL_Rect is a plain C struct without an equality operator, so its four fields are compared
    // one by one.
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// On failure this prints the two expressions as written, not their values. A braced rectangle
// passed to it needs its own parentheses, as in (SDL_Rect{0, 0, 0, 0}), because the preprocessor
// splits arguments at commas that stand inside braces.
#define EXPECT_RECT_EQ(a, b) EXPECT_TRUE(sameRect((a), (b))) << #a << " vs " << #b

void expectSameTexture(const Texture& a, const Texture& b)
{
    // EXPECT rather than ASSERT, so that one run reports each field that differs and not just the
    // first.
    EXPECT_EQ(a.path_, b.path_);
    EXPECT_EQ(a.width_, b.width_);
    EXPECT_EQ(a.height_, b.height_);
    EXPECT_EQ(a.atlasRows_, b.atlasRows_);
    EXPECT_EQ(a.atlasCols_, b.atlasCols_);
    EXPECT_EQ(a.txo_, b.txo_);
    EXPECT_EQ(a.tyo_, b.tyo_);
    EXPECT_EQ(a.txc_, b.txc_);
    EXPECT_EQ(a.tyc_, b.tyc_);
    EXPECT_EQ(a.format_, b.format_);
    EXPECT_EQ(a.customTexels_, b.customTexels_);
}

// Writes the object through a root pointer, as snapshots hold scene objects, and reads it
// back the same way.
std::unique_ptr<Serializable> pointerRoundTrip(const Serializable* object)
{
    std::stringstream buffer;
    {
        // The inner scope destroys the output archive before the buffer is read, so whatever it
        // still writes or flushes at its end is in the stream by then.
        boost::archive::binary_oarchive out(buffer);
        // Registration comes before the first object and is the same on the reading side. Boost
        // identifies an object behind a base pointer by its registered class and numbers classes
        // in the order it meets them, so a difference between the two sides would make the load
        // build the wrong class or fail.
        registerTypes(out);
        // Writing the pointer, not the object, makes Boost store the class of the object it points
        // to. A null pointer is stored as such.
        out << object;
    }
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    // The load allocates the object and sets this pointer; the unique_ptr then takes it over. That
    // frees the object itself, but not a box's persons or a journal's pages, which the caller
    // hands to releaseHeld.
    Serializable* back = nullptr;
    in >> back;
    return std::unique_ptr<Serializable>(back);
}

// A value written with the registered classes and read back into the given object.
template <class T>
void registeredRoundTrip(const T& value, T& back)
{
    // Unlike pointerRoundTrip this fills an object that already exists, so a test can put stale
    // values into it first and see whether the load replaces them. Registration is still needed,
    // since the managers written this way hold scene objects through pointers.
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        out << value;
    }
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    in >> back;
}

// ---------------------------------------------------------------- filled records

Letter someLetter(int seed)
{
    // Different seeds give different letters. Seed 1 gives the rectangle {-3, 7, 12, 60001}, seed
    // 3 gives {-9, 21, 14, 60003}. The negative values would be lost by an unsigned field, and a
    // height above 32767 by a signed 16-bit one.
    Letter letter;
    letter.rect_ = SDL_Rect{static_cast<Sint16>(-3 * seed), static_cast<Sint16>(7 * seed),
                            static_cast<Uint16>(11 + seed), static_cast<Uint16>(60000 + seed)};
    letter.xoff_ = -2 * seed;
    letter.yoff_ = 5 + seed;
    letter.xadv_ = 19 + seed;
    return letter;
}

void expectSameLetter(const Letter& a, const Letter& b)
{
    EXPECT_RECT_EQ(a.rect_, b.rect_);
    EXPECT_EQ(a.xoff_, b.xoff_);
    EXPECT_EQ(a.yoff_, b.yoff_);
    EXPECT_EQ(a.xadv_, b.xadv_);
}

Font someFont(const std::string& name)
{
    Font font;
    // The fractions here and in the other fill helpers are exact in binary, so the comparisons can
    // ask for equality without a tolerance.
    font.indent_ = 31.5;
    font.space_ = 8.25;
    font.name_ = name;
    font.letters_[32] = someLetter(1);
    // 0xE0 is above 127, so a code narrowed to a signed char on the way would come back as another
    // key.
    font.letters_[0xE0] = someLetter(2);
    font.texture_.path_ = "/textures/" + name + ".png";
    font.texture_.width_ = 512;
    font.texture_.height_ = 256;
    font.texture_.atlasRows_ = 2;
    font.texture_.atlasCols_ = 3;
    // Four different offsets, so that two of them swapped between writing and reading would show.
    font.texture_.txo_ = 0.25f;
    font.texture_.tyo_ = 0.5f;
    font.texture_.txc_ = 0.75f;
    font.texture_.tyc_ = 0.875f;
    font.texture_.customTexels_ = true;
    font.baseSize_ = 35;
    return font;
}

void expectSameFont(const Font& a, const Font& b)
{
    EXPECT_EQ(a.indent_, b.indent_);
    EXPECT_EQ(a.space_, b.space_);
    EXPECT_EQ(a.name_, b.name_);
    // The loop below steps both maps together and tests only the first one's end, so the sizes
    // have to agree first. The ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(a.letters_.size(), b.letters_.size());
    for (auto ia = a.letters_.begin(), ib = b.letters_.begin(); ia != a.letters_.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        expectSameLetter(ia->second, ib->second);
    }
    expectSameTexture(a.texture_, b.texture_);
    EXPECT_EQ(a.baseSize_, b.baseSize_);
}

Word someWord(const std::string& content)
{
    Word word;
    word.interval_ = 1.5;
    word.size_ = 24.0;
    word.font_ = "arial";
    word.content_ = content;
    // The width is a made-up number, not measured from the content. A load that computed it again
    // instead of restoring it would give a different value unless it happened to reach 77.25.
    word.width_ = 77.25;
    word.height_ = 24.0;
    return word;
}

void expectSameWord(const Word& a, const Word& b)
{
    EXPECT_EQ(a.interval_, b.interval_);
    EXPECT_EQ(a.size_, b.size_);
    EXPECT_EQ(a.font_, b.font_);
    EXPECT_EQ(a.content_, b.content_);
    EXPECT_EQ(a.width_, b.width_);
    EXPECT_EQ(a.height_, b.height_);
}

// Takes a reference so that it can fill a Text as well as the Text part of a TextBlock.
void fillText(Text& text)
{
    text.text_ = "~Captain ^ahoy";
    // The words are set by hand and not laid out from text_. The first consists of spaces alone,
    // so a reader that skipped or trimmed white space would be noticed.
    text.words_ = {{someWord("    "), 0.0}, {someWord("Captain"), 6.5}, {someWord("ahoy"), 6.5}};
    text.font_ = "georgia";
    text.size_ = 18.5;
    // Each channel has its own value, so a changed channel order does not go unseen, as it would
    // with white or grey.
    text.color_ = RGBQUAD(1.0f, 2.0f, 3.0f, 4.0f);
    text.align_ = 1;
    text.interval_ = 3;
}

void expectSameText(const Text& a, const Text& b)
{
    EXPECT_EQ(a.text_, b.text_);
    // The loop indexes both lists by the first one's length, so a shorter second list has to stop
    // the helper here.
    ASSERT_EQ(a.words_.size(), b.words_.size());
    for (std::size_t i = 0; i < a.words_.size(); ++i) {
        expectSameWord(a.words_[i].first, b.words_[i].first);
        EXPECT_EQ(a.words_[i].second, b.words_[i].second);
    }
    EXPECT_EQ(a.font_, b.font_);
    EXPECT_EQ(a.size_, b.size_);
    EXPECT_EQ(a.color_, b.color_);
    EXPECT_EQ(a.align_, b.align_);
    EXPECT_EQ(a.interval_, b.interval_);
}

TextBlock someTextBlock()
{
    TextBlock block;
    // Replaces the block's own defaults, for example size 32 with 18.5, before the rectangles are
    // set. The round trip therefore has to carry both the inherited part and the block's own.
    fillText(block);
    block.rect_ = SDL_Rect{-5, 6, 300, 40};
    block.min_ = SDL_Rect{10, 20, 100, 30};
    block.max_ = SDL_Rect{0, 0, 640, 480};
    return block;
}

void expectSameTextBlock(const TextBlock& a, const TextBlock& b)
{
    expectSameText(a, b);
    EXPECT_RECT_EQ(a.rect_, b.rect_);
    EXPECT_RECT_EQ(a.min_, b.min_);
    EXPECT_RECT_EQ(a.max_, b.max_);
}

// Serves StaticWord and JournalWord, which both have word_ and position_. The type cannot be
// deduced from the arguments, so the caller names it, as in somePlacedWord<StaticWord>("sea",
// -4.5).
template <class PlacedWord>
PlacedWord somePlacedWord(const std::string& word, double x)
{
    PlacedWord placed;
    placed.word_ = word;
    placed.position_ = Vector4d(x, 12.5, 40.0, 18.0);
    return placed;
}

// ------------------------------------------------------- value records and managers

// Each record: a default one and one with every persisted field changed come back equal.
TEST(TextRecordPersistence, DefaultAndFilledRecordsSurviveARoundTrip)
{
    {
        // The braces around each record limit its trace label to that record's checks.
        SCOPED_TRACE("Letter");
        // The default case catches fields that are left uninitialised or that the load changes on
        // its own; the filled case catches fields that are not stored.
        expectSameLetter(Letter(), test::binaryRoundTrip(Letter()));
        expectSameLetter(someLetter(3), test::binaryRoundTrip(someLetter(3)));
    }
    {
        SCOPED_TRACE("Font");
        expectSameFont(Font(), test::binaryRoundTrip(Font()));
        expectSameFont(someFont("times"), test::binaryRoundTrip(someFont("times")));
    }
    {
        SCOPED_TRACE("Word");
        expectSameWord(Word(), test::binaryRoundTrip(Word()));
        expectSameWord(someWord("ahoy"), test::binaryRoundTrip(someWord("ahoy")));
    }
    {
        SCOPED_TRACE("Text");
        Text filled;
        fillText(filled);
        expectSameText(Text(), test::binaryRoundTrip(Text()));
        expectSameText(filled, test::binaryRoundTrip(filled));
    }
    {
        SCOPED_TRACE("TextBlock");
        expectSameTextBlock(TextBlock(), test::binaryRoundTrip(TextBlock()));
        expectSameTextBlock(someTextBlock(), test::binaryRoundTrip(someTextBlock()));
    }
    for (const auto& word : {StaticWord(), somePlacedWord<StaticWord>("sea", -4.5)}) {
        SCOPED_TRACE("StaticWord");
        const StaticWord back = test::binaryRoundTrip(word);
        EXPECT_EQ(back.word_, word.word_);
        EXPECT_EQ(back.position_, word.position_);
    }
    for (const auto& word : {JournalWord(), somePlacedWord<JournalWord>("log", 300.25)}) {
        SCOPED_TRACE("JournalWord");
        const JournalWord back = test::binaryRoundTrip(word);
        EXPECT_EQ(back.word_, word.word_);
        EXPECT_EQ(back.position_, word.position_);
    }
}

// The text block is the text part first, then its rectangles: a block written as a block
// is read back with both parts, and the block's own default (size 32, white) differs
// from a plain text's.
TEST(TextRecordPersistence, TextBlockStartsWhiteAtSize32WithEmptyRectangles)
{
    const TextBlock block;
    EXPECT_EQ(block.size_, 32.0);
    EXPECT_EQ(block.color_, RGBQUAD(255.0f, 255.0f, 255.0f, 255.0f));
    EXPECT_TRUE(block.text_.empty());
    EXPECT_TRUE(block.font_.empty());
    EXPECT_TRUE(block.words_.empty());
    for (const SDL_Rect& rect : {block.rect_, block.min_, block.max_})
        EXPECT_RECT_EQ(rect, (SDL_Rect{0, 0, 0, 0}));
    // A plain Text starts with the same opaque white, so colour does not tell the two apart.
    EXPECT_EQ(Text().color_, RGBQUAD(255.0f, 255.0f, 255.0f, 255.0f));
}

TEST(TextRecordPersistence, JournalWordMovesItsTopLeftCorner)
{
    JournalWord word("sea", SDL_Rect{10, 20, 30, 40});
    EXPECT_EQ(word.position_, Vector4d(10.0, 20.0, 30.0, 40.0));
    // The moves return the new coordinate: 10 + 2.5 = 12.5 and 20 - 25 = -5. The position is held
    // in floating point, so the half survives, and it may go negative. Width and height stay 30
    // and 40.
    EXPECT_EQ(word.moveX(2.5), 12.5);
    EXPECT_EQ(word.moveY(-25.0), -5.0);
    EXPECT_EQ(word.position_, Vector4d(12.5, -5.0, 30.0, 40.0));
}

class FontManagerPersistence : public ::testing::Test {
protected:
    // The fonts are static members and would otherwise be seen by the next test in the same
    // process. TearDown also runs when an ASSERT ends the test early.
    void TearDown() override
    {
        FontManager::fonts_.clear();
        FontManager::currentFont_.clear();
    }
};

// The manager's data are class-wide: "core.dat" writes them through one handle and reads
// them through another, replacing what was there.
TEST_F(FontManagerPersistence, ClassWideFontsTravelThroughAHandle)
{
    FontManager::fonts_[""] = Font();
    FontManager::fonts_["arial"] = someFont("arial");
    FontManager::fonts_["times"] = someFont("times");
    FontManager::currentFont_ = "times";
    // A copy, not a reference: the static map is emptied and refilled below, and the comparison
    // needs its contents as they were when written.
    const std::map<std::string, Font> written = FontManager::fonts_;

    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        out << FontManager::instance();
    }
    // The stale entry shows that loading replaces the map. Three fonts were written; a load that
    // merely added them would leave four and fail the size check.
    FontManager::fonts_.clear();
    FontManager::fonts_["stale"] = someFont("stale");
    FontManager::currentFont_ = "stale";

    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    FontManager handle;
    in >> handle;

    EXPECT_EQ(FontManager::currentFont_, "times");
    ASSERT_EQ(FontManager::fonts_.size(), written.size());
    for (const auto& [name, font] : written) {
        SCOPED_TRACE(name);
        // Stops with the font's name in the trace if it is missing, where at() would throw
        // instead.
        ASSERT_EQ(FontManager::fonts_.count(name), 1u);
        expectSameFont(font, FontManager::fonts_.at(name));
    }
}

// ------------------------------------------------------------------ scene objects

// Counts the deaths of frame pieces, persons and pages, to show what an owner deletes.
int& deaths()
{
    // Returned by reference so that the destructors can raise the count and a test can reset it
    // with deaths() = 0. The count carries over between tests in one process, so each test that
    // uses it resets it first.
    static int count = 0;
    return count;
}
// These subclasses do nothing but count. Their bases have virtual destructors, so a delete through
// a base pointer is counted as well. They are used in tests without an archive, because the
// archive would have to know their classes.
struct CountedPiece : Blitable {
    ~CountedPiece() override { ++deaths(); }
};
struct CountedCorner : DialogElement {
    ~CountedCorner() override { ++deaths(); }
};
struct CountedPerson : DialogPerson {
    ~CountedPerson() override { ++deaths(); }
};
struct CountedDialog : Dialog {
    ~CountedDialog() override { ++deaths(); }
};
struct CountedPage : JournalPage {
    ~CountedPage() override { ++deaths(); }
};

void fillStaticText(StaticText& text)
{
    text.name_ = "caption";
    text.dragType_ = Clickable::DRAG_KEEP;
    text.position_ = 3;
    text.text_ = "Two words^~third";
    text.words_ = {somePlacedWord<StaticWord>("Two", 1.0), somePlacedWord<StaticWord>("words", 45.0)};
    text.bound_ = SDL_Rect{1, 2, 88, 19};
    text.fontSize_ = 21;
    text.fontType_ = "georgia";
    text.fontColor_ = RGBQUAD(10.0f, 20.0f, 30.0f, 40.0f);
    // Differs from fontColor_ on purpose: the constructor gives both the same configured colour,
    // so equal values here could not show that one was restored from the other.
    text.fontColorBase_ = RGBQUAD(50.0f, 60.0f, 70.0f, 80.0f);
}

void expectSameStaticText(const Serializable& original, const Serializable& loaded)
{
    // The parameters are Serializable so that the function fits the table of cases. A cast to a
    // reference throws std::bad_cast for the wrong class, which GoogleTest reports as a failure.
    // The name is not compared here, because the parameterised test compares the root fields for
    // all classes.
    const auto& a = dynamic_cast<const StaticText&>(original);
    const auto& b = dynamic_cast<const StaticText&>(loaded);
    EXPECT_EQ(a.dragType_, b.dragType_);
    EXPECT_EQ(a.position_, b.position_);
    EXPECT_EQ(a.text_, b.text_);
    ASSERT_EQ(a.words_.size(), b.words_.size());
    for (std::size_t i = 0; i < a.words_.size(); ++i) {
        EXPECT_EQ(a.words_[i].word_, b.words_[i].word_);
        EXPECT_EQ(a.words_[i].position_, b.words_[i].position_);
    }
    EXPECT_RECT_EQ(a.bound_, b.bound_);
    EXPECT_EQ(a.fontSize_, b.fontSize_);
    EXPECT_EQ(a.fontType_, b.fontType_);
    EXPECT_EQ(a.fontColor_, b.fontColor_);
    EXPECT_EQ(a.fontColorBase_, b.fontColorBase_);
}

void fillPerson(DialogPerson& person, const std::string& name)
{
    person.name_ = name;
    person.min_ = SDL_Rect{10, 20, 100, 50};
    person.max_ = SDL_Rect{-10, -20, 400, 200};
    // The child is a StaticObject held in a list of base pointers, so the load has to build it
    // again as its own class. expectSamePerson checks its class, name and place in the list.
    auto* emotion = new StaticObject();
    emotion->name_ = "angry";
    emotion->type_ = 14;
    person.addObject(emotion, false);
}

void expectSamePerson(const Serializable& original, const Serializable& loaded)
{
    const auto& a = dynamic_cast<const DialogPerson&>(original);
    const auto& b = dynamic_cast<const DialogPerson&>(loaded);
    EXPECT_RECT_EQ(a.min_, b.min_);
    EXPECT_RECT_EQ(a.max_, b.max_);
    ASSERT_EQ(a.objects_.size(), b.objects_.size());
    for (std::size_t i = 0; i < a.objects_.size(); ++i) {
        // Ends the helper before the null pointer is used on the next lines.
        ASSERT_NE(b.objects_[i], nullptr);
        EXPECT_EQ(test::dynamicType(a.objects_[i]), test::dynamicType(b.objects_[i]));
        EXPECT_EQ(a.objects_[i]->name_, b.objects_[i]->name_);
    }
}

void fillElement(DialogElement& element)
{
    element.name_ = "corner";
    auto* ornament = new StaticObject();
    ornament->name_ = "ornament";
    element.addObject(ornament, false);
}

void expectSameElement(const Serializable& original, const Serializable& loaded)
{
    const auto& a = dynamic_cast<const DialogElement&>(original);
    const auto& b = dynamic_cast<const DialogElement&>(loaded);
    // Children are matched by index, so their order has to survive too. Only number and names are
    // compared here, not the classes.
    ASSERT_EQ(a.objects_.size(), b.objects_.size());
    for (std::size_t i = 0; i < a.objects_.size(); ++i) {
        ASSERT_NE(b.objects_[i], nullptr);
        EXPECT_EQ(a.objects_[i]->name_, b.objects_[i]->name_);
    }
}

// The raw pointer passes to the Dialog it is put into, whose destructor deletes its frame pieces.
Blitable* namedPiece(const std::string& name)
{
    auto* piece = new StaticObject();
    piece->name_ = name;
    return piece;
}

// Separate from namedPiece because the corner fields hold a DialogElement and not just any
// Blitable.
DialogElement* namedCorner(const std::string& name)
{
    auto* corner = new DialogElement();
    corner->name_ = name;
    return corner;
}

// A box whose persons are not held anywhere else: the caller deletes them.
void fillDialog(Dialog& dialog, DialogPerson* person)
{
    dialog.name_ = "dlg_cabin";
    dialog.type_ = 12;
    dialog.phrase_ = {"captain:angry", "Where is the map?", "$set x=1"};
    dialog.block_ = someTextBlock();
    // The second entry has no person, so null pointers inside the list are covered as well. The
    // first person is shared with the caller, and the box does not delete it.
    dialog.person_ = {{person, "angry"}, {nullptr, ""}};
    dialog.fontR_ = 1;
    dialog.fontG_ = 2;
    dialog.fontB_ = 3;
    // 300 does not fit in a byte: a component narrowed to 8 bits would come back as 300 - 256 =
    // 44.
    dialog.fontA_ = 300;
    dialog.fontType_ = "arial";
    dialog.fontHeight_ = 22.5;
    // The three rectangles use the numbers 1 to 12 once each, so no two fields can be swapped
    // unnoticed.
    dialog.textMinMax_ = SDL_Rect{1, 2, 3, 4};
    dialog.textMin_ = SDL_Rect{5, 6, 7, 8};
    dialog.textMax_ = SDL_Rect{9, 10, 11, 12};
    dialog.modal_ = true;
    dialog.active_ = true;
    dialog.frameTexture_ = namedPiece("inside");
    dialog.lineTop_ = namedPiece("top");
    dialog.lineBottom_ = namedPiece("bottom");
    dialog.lineLeft_ = namedPiece("left");
    dialog.lineRight_ = nullptr; // any piece may be missing
    dialog.cornerLT_ = namedCorner("lt");
    dialog.cornerLB_ = namedCorner("lb");
    dialog.cornerRT_ = nullptr;
    dialog.cornerRB_ = namedCorner("rb");
    // Eight different sizes with alternating signs, for the same reason: these names are easy to
    // mix up when they are written and read by hand.
    dialog.offset_lt_ = 1.5;
    dialog.offset_lb_ = -2.5;
    dialog.offset_rt_ = 3.5;
    dialog.offset_rb_ = -4.5;
    dialog.offset_tl_ = 5.5;
    dialog.offset_tr_ = -6.5;
    dialog.offset_bl_ = 7.5;
    dialog.offset_br_ = -8.5;
}

void expectSamePiece(const Serializable* a, const Serializable* b)
{
    // A missing piece must stay missing. For one that is present only class and name are compared;
    // its contents, such as a corner's children or a person's rectangles, are left to the checks
    // made for those classes on their own.
    if (a == nullptr) {
        EXPECT_EQ(b, nullptr);
        return;
    }
    // Leaves this helper alone on failure; the caller goes on with its remaining fields.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(test::dynamicType(a), test::dynamicType(b));
    EXPECT_EQ(a->name_, b->name_);
}

void expectSameDialog(const Serializable& original, const Serializable& loaded)
{
    const auto& a = dynamic_cast<const Dialog&>(original);
    const auto& b = dynamic_cast<const Dialog&>(loaded);
    EXPECT_EQ(a.phrase_, b.phrase_);
    expectSameTextBlock(a.block_, b.block_);
    ASSERT_EQ(a.person_.size(), b.person_.size());
    for (std::size_t i = 0; i < a.person_.size(); ++i) {
        // The persons are compared by class and name. Whether a person is the same object as in a
        // manager's map is a separate question, checked in the DialogManager test.
        expectSamePiece(a.person_[i].first, b.person_[i].first);
        EXPECT_EQ(a.person_[i].second, b.person_[i].second);
    }
    EXPECT_EQ(a.fontR_, b.fontR_);
    EXPECT_EQ(a.fontG_, b.fontG_);
    EXPECT_EQ(a.fontB_, b.fontB_);
    EXPECT_EQ(a.fontA_, b.fontA_);
    EXPECT_EQ(a.fontType_, b.fontType_);
    EXPECT_EQ(a.fontHeight_, b.fontHeight_);
    EXPECT_RECT_EQ(a.textMinMax_, b.textMinMax_);
    EXPECT_RECT_EQ(a.textMin_, b.textMin_);
    EXPECT_RECT_EQ(a.textMax_, b.textMax_);
    EXPECT_EQ(a.modal_, b.modal_);
    EXPECT_EQ(a.active_, b.active_);
    expectSamePiece(a.frameTexture_, b.frameTexture_);
    expectSamePiece(a.lineTop_, b.lineTop_);
    expectSamePiece(a.lineBottom_, b.lineBottom_);
    expectSamePiece(a.lineLeft_, b.lineLeft_);
    expectSamePiece(a.lineRight_, b.lineRight_);
    expectSamePiece(a.cornerLT_, b.cornerLT_);
    expectSamePiece(a.cornerLB_, b.cornerLB_);
    expectSamePiece(a.cornerRT_, b.cornerRT_);
    expectSamePiece(a.cornerRB_, b.cornerRB_);
    EXPECT_EQ(a.offset_lt_, b.offset_lt_);
    EXPECT_EQ(a.offset_lb_, b.offset_lb_);
    EXPECT_EQ(a.offset_rt_, b.offset_rt_);
    EXPECT_EQ(a.offset_rb_, b.offset_rb_);
    EXPECT_EQ(a.offset_tl_, b.offset_tl_);
    EXPECT_EQ(a.offset_tr_, b.offset_tr_);
    EXPECT_EQ(a.offset_bl_, b.offset_bl_);
    EXPECT_EQ(a.offset_br_, b.offset_br_);
}

void fillJournalText(JournalText& text)
{
    text.name_ = "entry";
    text.position_ = 2;
    text.text_ = "Day one^We sailed";
    // As with StaticText, the words and the bound are set by hand, so the load has to restore them
    // and cannot pass by laying the text out again with the same result.
    text.words_ = {somePlacedWord<JournalWord>("Day", 1.0), somePlacedWord<JournalWord>("one", 50.0)};
    text.bound_ = SDL_Rect{1, 1, 120, 36};
}

void expectSameJournalText(const Serializable& original, const Serializable& loaded)
{
    const auto& a = dynamic_cast<const JournalText&>(original);
    const auto& b = dynamic_cast<const JournalText&>(loaded);
    EXPECT_EQ(a.position_, b.position_);
    EXPECT_EQ(a.text_, b.text_);
    ASSERT_EQ(a.words_.size(), b.words_.size());
    for (std::size_t i = 0; i < a.words_.size(); ++i) {
        EXPECT_EQ(a.words_[i].word_, b.words_[i].word_);
        EXPECT_EQ(a.words_[i].position_, b.words_[i].position_);
    }
    EXPECT_RECT_EQ(a.bound_, b.bound_);
}

void fillJournalPic(JournalPic& picture)
{
    picture.name_ = "map_sketch";
    // The drag type is the one field checked for a picture beyond the root part, so it has to be
    // set here to something worth restoring.
    picture.dragType_ = Clickable::DRAG_IGNORE;
}

void expectSameJournalPic(const Serializable& original, const Serializable& loaded)
{
    EXPECT_EQ(dynamic_cast<const JournalPic&>(original).dragType_,
              dynamic_cast<const JournalPic&>(loaded).dragType_);
}

void fillJournalPage(JournalPage& page, const std::string& name)
{
    page.name_ = name;
    page.setFlags(FLAG_INVOKED_ONCE); // seen
    page.back_ = SDL_Rect{0, 0, 500, 600};
    // A text and a picture, so the page's list holds two classes. The page is compared index by
    // index, so the order of adding matters.
    auto* text = new JournalText();
    fillJournalText(*text);
    page.addObject(text, false);
    auto* picture = new JournalPic();
    fillJournalPic(*picture);
    page.addObject(picture, false);
}

void expectSameJournalPage(const Serializable& original, const Serializable& loaded)
{
    const auto& a = dynamic_cast<const JournalPage&>(original);
    const auto& b = dynamic_cast<const JournalPage&>(loaded);
    EXPECT_RECT_EQ(a.back_, b.back_);
    // The generic test masks this flag out of its comparison, so for pages it has to be checked
    // here.
    EXPECT_EQ(a.hasFlags(FLAG_INVOKED_ONCE), b.hasFlags(FLAG_INVOKED_ONCE));
    ASSERT_EQ(a.objects_.size(), b.objects_.size());
    for (std::size_t i = 0; i < a.objects_.size(); ++i) {
        expectSamePiece(a.objects_[i], b.objects_[i]);
        // Texts are compared in full. A picture gets just the class and name check above; its drag
        // type is covered by the JournalPic case.
        if (dynamic_cast<const JournalText*>(a.objects_[i]) != nullptr)
            expectSameJournalText(*a.objects_[i], *b.objects_[i]);
    }
}

void fillJournal(Journal& journal)
{
    journal.name_ = "journal";
    journal.frameBorder_ = "journal_frame";
    journal.buttonForth_ = "btn_forth";
    journal.buttonBack_ = "btn_back";
    journal.buttonUp_ = "btn_up";
    journal.buttonDown_ = "btn_down";
    journal.scrollPercentVer_ = 0.25f;
    journal.scrollPercentHor_ = 0.75f;
    auto* first = new JournalPage();
    fillJournalPage(*first, "page_1");
    auto* second = new JournalPage();
    fillJournalPage(*second, "page_2");
    // The null in the middle has to keep its place, or the pages after it would move down and the
    // stored indices would point to the wrong ones.
    journal.pages_ = {first, nullptr, second};
    journal.zones_ = {SDL_Rect{100, 80, 500, 400}, SDL_Rect{0, 0, 10, 10}};
    journal.currPage_ = 1;
    // Out of ascending order, so a load that sorted them would show. Both lie within 0 to 2, the
    // range for three pages; an index outside it makes the load throw.
    journal.activePages_ = {2, 0};
}

void expectSameJournal(const Serializable& original, const Serializable& loaded)
{
    const auto& a = dynamic_cast<const Journal&>(original);
    const auto& b = dynamic_cast<const Journal&>(loaded);
    EXPECT_EQ(a.frameBorder_, b.frameBorder_);
    EXPECT_EQ(a.buttonForth_, b.buttonForth_);
    EXPECT_EQ(a.buttonBack_, b.buttonBack_);
    EXPECT_EQ(a.buttonUp_, b.buttonUp_);
    EXPECT_EQ(a.buttonDown_, b.buttonDown_);
    EXPECT_EQ(a.scrollPercentVer_, b.scrollPercentVer_);
    EXPECT_EQ(a.scrollPercentHor_, b.scrollPercentHor_);
    ASSERT_EQ(a.pages_.size(), b.pages_.size());
    for (std::size_t i = 0; i < a.pages_.size(); ++i) {
        expectSamePiece(a.pages_[i], b.pages_[i]);
        // A null page has nothing to compare beyond the null check in expectSamePiece.
        if (a.pages_[i] != nullptr) {
            expectSameJournalPage(*a.pages_[i], *b.pages_[i]);
            // Only the page on show holds textures: a loaded journal's pages all sleep.
            EXPECT_TRUE(b.pages_[i]->isSleeping());
        }
    }
    ASSERT_EQ(a.zones_.size(), b.zones_.size());
    for (std::size_t i = 0; i < a.zones_.size(); ++i)
        EXPECT_RECT_EQ(a.zones_[i], b.zones_[i]);
    EXPECT_EQ(a.currPage_, b.currPage_);
    EXPECT_EQ(a.activePages_, b.activePages_);
}

// Frees what a test object holds without owning it (a box's persons, the journal's pages).
void releaseHeld(Serializable& object)
{
    // For classes other than these two the function does nothing. Deleting the null person of
    // fillDialog's second entry has no effect. The box is left with pointers to deleted persons,
    // so it may be destroyed after this but must not be compared or written. It has to run before
    // the owner is destroyed, while the lists can still be reached.
    if (auto* dialog = dynamic_cast<Dialog*>(&object))
        for (auto& [person, emotion] : dialog->person_)
            delete person;
    if (auto* journal = dynamic_cast<Journal*>(&object))
        journal->clearChildren();
}

// One row of the parameterised test. It holds factories and not objects, so that each use makes a
// fresh object, which the caller owns. The name becomes the end of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct SceneObjectCase {
    const char* name;
    std::function<Serializable*()> makeDefault;
    // Every persisted field set away from its default.
    std::function<Serializable*()> makeFilled;
    // Called with the original first and the loaded object second.
    std::function<void(const Serializable&, const Serializable&)> expectSame;
};

const std::vector<SceneObjectCase>& sceneObjectCases()
{
    // Built on first use, so it does not depend on the order in which globals in different source
    // files are initialised. The lambdas return pointers to different classes, which std::function
    // converts to Serializable*. To add a class, add a row with its own comparison function.
    static const std::vector<SceneObjectCase> cases = {
        {"StaticText", [] { return new StaticText(); },
         [] {
             auto* text = new StaticText();
             fillStaticText(*text);
             return text;
         },
         expectSameStaticText},
        {"DialogPerson", [] { return new DialogPerson(); },
         [] {
             auto* person = new DialogPerson();
             fillPerson(*person, "captain");
             return person;
         },
         expectSamePerson},
        {"DialogElement", [] { return new DialogElement(); },
         [] {
             auto* element = new DialogElement();
             fillElement(*element);
             return element;
         },
         expectSameElement},
        {"Dialog", [] { return new Dialog(); },
         [] {
             // The person is created apart from the box, because the box refers to it without
             // owning it; releaseHeld deletes it at the end of the test.
             auto* person = new DialogPerson();
             fillPerson(*person, "captain");
             auto* dialog = new Dialog();
             fillDialog(*dialog, person);
             return dialog;
         },
         expectSameDialog},
        {"JournalText", [] { return new JournalText(); },
         [] {
             auto* text = new JournalText();
             fillJournalText(*text);
             return text;
         },
         expectSameJournalText},
        {"JournalPic", [] { return new JournalPic(); },
         [] {
             auto* picture = new JournalPic();
             fillJournalPic(*picture);
             return picture;
         },
         expectSameJournalPic},
        {"JournalPage", [] { return new JournalPage(); },
         [] {
             auto* page = new JournalPage();
             fillJournalPage(*page, "page_1");
             return page;
         },
         expectSameJournalPage},
        {"Journal", [] { return new Journal(); },
         [] {
             auto* journal = new Journal();
             fillJournal(*journal);
             return journal;
         },
         expectSameJournal},
    };
    return cases;
}

class SceneObjectPersistence : public ::testing::TestWithParam<SceneObjectCase> {};

// Scene objects travel through root pointers: each comes back as its own class, with the
// root part (name, type, flags) and every own field as written.
TEST_P(SceneObjectPersistence, DefaultAndFilledObjectsComeBackAsTheSameClass)
{
    const SceneObjectCase& c = GetParam();
    for (const auto& make : {c.makeDefault, c.makeFilled}) {
        std::unique_ptr<Serializable> original(make());
        std::unique_ptr<Serializable> loaded = pointerRoundTrip(original.get());
        ASSERT_NE(loaded, nullptr);
        // Compares the real classes, since both pointers are of the root type and would look alike
        // otherwise.
        EXPECT_EQ(test::dynamicType(loaded), test::dynamicType(original));
        EXPECT_EQ(loaded->name_, original->name_);
        EXPECT_EQ(loaded->type_, original->type_);
        // The invoked-once flag is left out of the general comparison, so a class may change it on
        // loading without failing here. expectSameJournalPage checks it for pages.
        EXPECT_EQ(loaded->flags_ & ~FLAG_INVOKED_ONCE, original->flags_ & ~FLAG_INVOKED_ONCE);
        c.expectSame(*original, *loaded);
        // Comes after the comparison, which still reads the persons and pages, and before the two
        // unique_ptrs delete the owners. The original and the loaded object hold separate parts,
        // so both are released.
        releaseHeld(*original);
        releaseHeld(*loaded);
    }
}

// The last argument names each run after its class, for example ending in /Dialog, in place of a
// bare number.
INSTANTIATE_TEST_SUITE_P(TextClasses, SceneObjectPersistence, ::testing::ValuesIn(sceneObjectCases()),
                         [](const ::testing::TestParamInfo<SceneObjectCase>& info) { return info.param.name; });

// A box and its persons written from the dialog manager share one person object again
// after the load, as the manager's map and the box's list did before.
TEST(DialogManagerPersistence, FilledManagerComesBackWithSharedPersons)
{
    DialogManager manager;
    auto* captain = new DialogPerson();
    fillPerson(*captain, "captain");
    auto* boy = new DialogPerson();
    boy->name_ = "boy";
    auto* box = new Dialog();
    // The captain is now reachable by two ways, from the box's list and from the manager's map.
    // Boost writes a tracked object once and restores later pointers to it as the same address.
    fillDialog(*box, captain);
    manager.persons_ = {{"captain", captain}, {"boy", boy}};
    // A name with no box behind it has to come back as a null entry, not be dropped; the size
    // check of 2 below relies on it.
    manager.dialogs_ = {{"dlg_cabin", box}, {"dlg_empty", nullptr}};
    manager.phrases_["intro"] = {{"dlg_cabin=captain:angry,boy", "Where is the map?", "$a", "$b"},
                                 {"boy", "Here."}};
    manager.phrases_["other"] = {{"x", "y"}};
    manager.index_ = 1;
    manager.activeDialog_ = "dlg_cabin";
    // The running table has one phrase, and its "x" names neither a person nor a box of this
    // manager, so the load meets a name it cannot find.
    manager.activePhrases_ = "other";

    DialogManager loaded;
    registeredRoundTrip(manager, loaded);

    EXPECT_EQ(loaded.phrases_, manager.phrases_);
    EXPECT_EQ(loaded.index_, 1);
    EXPECT_EQ(loaded.activeDialog_, "dlg_cabin");
    EXPECT_EQ(loaded.activePhrases_, "other");
    ASSERT_EQ(loaded.persons_.size(), 2u);
    ASSERT_EQ(loaded.dialogs_.size(), 2u);
    EXPECT_EQ(loaded.dialogs_.at("dlg_empty"), nullptr);
    // Kept in a local because clear() empties the map, while this box outlives it and has to be
    // deleted by hand.
    Dialog* loadedBox = loaded.dialogs_.at("dlg_cabin");
    ASSERT_NE(loadedBox, nullptr);
    expectSameDialog(*box, *loadedBox);
    expectSamePerson(*captain, *loaded.persons_.at("captain"));
    // Compares addresses, not contents: two equal but separate captains would pass
    // expectSamePerson and fail here.
    EXPECT_EQ(loadedBox->person_[0].first, loaded.persons_.at("captain"));

    // Each manager owns its own objects, except the box named as showing, which is the
    // interface panel's to delete.
    loaded.clear();
    // The box's person is already deleted by now. That is no obstacle, since Dialog's destructor
    // does not delete the persons it lists.
    delete loadedBox;
    manager.clear();
    delete box;
}

TEST(DialogManagerPersistence, DefaultManagerComesBackEmpty)
{
    const DialogManager manager;
    // A new manager starts at 0, whereas clear() leaves -1.
    EXPECT_EQ(manager.index_, 0);
    DialogManager loaded;
    // Stale values, so that the checks below prove the load writes zero and empty strings over
    // them and does not just leave a fresh object as it was.
    loaded.index_ = 9;
    loaded.activeDialog_ = "stale";
    registeredRoundTrip(manager, loaded);
    EXPECT_TRUE(loaded.persons_.empty());
    EXPECT_TRUE(loaded.dialogs_.empty());
    EXPECT_TRUE(loaded.phrases_.empty());
    EXPECT_EQ(loaded.index_, 0);
    EXPECT_TRUE(loaded.activeDialog_.empty());
    EXPECT_TRUE(loaded.activePhrases_.empty());
}

// After a load the boxes and persons of the running table give their textures back; those
// of other tables are left alone.
TEST(DialogManagerPersistence, LoadPutsTheRunningTablesBoxesAndPersonsToSleep)
{
    // Set before the round trip, because the load needs the name of the default box.
    configuration_["default_dialog"] = "dlg_default";
    DialogManager manager;
    const auto addPerson = [&](const std::string& name) {
        auto* person = new DialogPerson();
        person->name_ = name;
        manager.persons_[name] = person;
    };
    const auto addBox = [&](const std::string& name) {
        auto* box = new Dialog();
        box->name_ = name;
        manager.dialogs_[name] = box;
    };
    for (const char* name : {"captain", "boy", "stranger"})
        addPerson(name);
    for (const char* name : {"dlg_cabin", "dlg_default", "dlg_other"})
        addBox(name);
    // The first phrase names box dlg_cabin, then person captain with emotion angry. The second
    // names just a person, boy, and no box. The empty phrase and the lone "=" name nobody and must
    // not upset the load. No phrase mentions dlg_default, which is expected to sleep as the
    // configured default. The stranger and dlg_other occur solely in "later", which is not
    // running, so they stay awake.
    manager.phrases_["intro"] = {{"dlg_cabin=captain:angry", "a"}, {"boy", "b"}, {}, {"=", "c"}};
    manager.phrases_["later"] = {{"dlg_other=stranger", "d"}};
    manager.activePhrases_ = "intro";

    DialogManager loaded;
    registeredRoundTrip(manager, loaded);

    const std::map<std::string, bool> expectedAsleep = {{"captain", true},      {"boy", true},
                                                        {"stranger", false},    {"dlg_cabin", true},
                                                        {"dlg_default", true},  {"dlg_other", false}};
    for (const auto& [name, asleep] : expectedAsleep) {
        SCOPED_TRACE(name);
        Blitable* object = loaded.findPerson(name);
        // The names of persons and boxes do not overlap here, so a name that findPerson does not
        // know can be looked up among the boxes.
        if (object == nullptr)
            object = loaded.findDialog(name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->isSleeping(), asleep);
    }
    // No box is named as showing in this test, so clear() deletes the boxes along with the persons
    // and nothing is left to delete by hand.
    loaded.clear();
    manager.clear();
    // This test has no fixture to do it, and the setting would otherwise reach later tests.
    configuration_.clear();
}

// Clearing the level: persons and boxes are deleted, except the box of the phrase on
// show, which the interface panel holds; the manager is idle afterwards.
TEST(DialogManagerClear, DeletesPersonsAndBoxesExceptTheShowingBoxAndGoesIdle)
{
    deaths() = 0;
    DialogManager manager;
    // The null entries here and among the boxes must be passed over without a crash and without
    // adding to the count.
    manager.persons_ = {{"captain", new CountedPerson()}, {"boy", new CountedPerson()}, {"ghost", nullptr}};
    // Kept in a local, since clear() drops the manager's own pointer to it.
    auto* showing = new CountedDialog();
    manager.dialogs_ = {{"dlg_cabin", showing}, {"dlg_deck", new CountedDialog()}, {"dlg_none", nullptr}};
    manager.phrases_["intro"] = {{"captain", "Hello"}};
    manager.index_ = 3;
    manager.activeDialog_ = "dlg_cabin";
    manager.activePhrases_ = "intro";

    manager.clear();

    // The captain, the boy and dlg_deck make three. Four would mean that the box on show was
    // deleted too, and the delete below would then free it twice.
    EXPECT_EQ(deaths(), 3); // two persons and the other box
    EXPECT_TRUE(manager.persons_.empty());
    EXPECT_TRUE(manager.dialogs_.empty());
    EXPECT_TRUE(manager.phrases_.empty());
    // Idle is -1, not the 0 of a newly built manager.
    EXPECT_EQ(manager.index_, -1);
    EXPECT_TRUE(manager.activeDialog_.empty());
    EXPECT_TRUE(manager.activePhrases_.empty());

    delete showing; // still alive: the panel's to delete
    EXPECT_EQ(deaths(), 4);
}

// The snapshot reader reads into a copy and assigns it to the live manager: copies share
// the objects and neither destroying nor assigning a copy deletes them.
TEST(DialogManagerClear, CopiesShareObjectsAndOnlyClearDeletesThem)
{
    deaths() = 0;
    DialogManager live;
    auto* person = new CountedPerson();
    live.persons_["captain"] = person;
    live.phrases_["intro"] = {{"captain", "Hello"}};
    {
        // Covers both ways of copying, construction and assignment. Both copies end with this
        // scope while live still uses the person.
        DialogManager copy(live);
        EXPECT_EQ(copy.findPerson("captain"), person);
        EXPECT_EQ(copy.getPhrases("intro"), live.phrases_["intro"]);
        DialogManager other;
        other = copy;
        EXPECT_EQ(other.findPerson("captain"), person);
    }
    EXPECT_EQ(deaths(), 0);
    // An empty name gives null and an empty list, so callers can look up an unset name without
    // testing it first.
    EXPECT_EQ(live.findPerson(""), nullptr);
    EXPECT_TRUE(live.getPhrases("").empty());
    live.clear();
    EXPECT_EQ(deaths(), 1);
}

// ----------------------------------------------------------- default construction

class TextDefaults : public ::testing::Test {
protected:
    void TearDown() override { configuration_.clear(); }
};

// A static text takes its font, size and colour from the configuration and starts
// hidden, disabled and deaf to the mouse; missing settings give 0, "" and opaque black.
TEST_F(TextDefaults, StaticTextTakesConfiguredFontAndStartsHiddenDisabledInsensitive)
{
    // For the three settings nullptr means that the entry is absent, while "" would mean that it
    // is present but empty.
    struct Case {
        const char* size;
        const char* font;
        const char* colour;
        std::int32_t expectedSize;
        const char* expectedFont;
        RGBQUAD expectedColour;
    };
    // The colour is split into bytes from the top: 0x11223344 gives 0x11, 0x22, 0x33 and 0x44.
    // Text that is not a number gives size 0, and an unreadable colour gives the same opaque black
    // as an absent one.
    const Case cases[] = {
        {"24", "arial", "0x11223344", 24, "arial", RGBQUAD(0x11, 0x22, 0x33, 0x44)},
        {nullptr, nullptr, nullptr, 0, "", RGBQUAD(0.0f, 0.0f, 0.0f, 255.0f)},
        {"x", "", "nonsense", 0, "", RGBQUAD(0.0f, 0.0f, 0.0f, 255.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font != nullptr ? c.font : "(absent)");
        // Without this the second case, which sets nothing, would still find the values of the
        // first.
        configuration_.clear();
        if (c.size != nullptr)
            configuration_["default_font"] = c.size;
        if (c.font != nullptr)
            configuration_["default_ftype"] = c.font;
        if (c.colour != nullptr)
            configuration_["default_fcolor"] = c.colour;
        // Built after the settings are in place, because the constructor reads them.
        const StaticText text;
        EXPECT_EQ(text.name_, "undefined");
        EXPECT_EQ(text.fontSize_, c.expectedSize);
        EXPECT_EQ(text.fontType_, c.expectedFont);
        EXPECT_EQ(text.fontColor_, c.expectedColour);
        EXPECT_EQ(text.fontColorBase_, c.expectedColour);
        EXPECT_FALSE(text.isVisible());
        EXPECT_FALSE(text.isEnabled());
        EXPECT_FALSE(text.isSensitive());
        EXPECT_TRUE(text.text_.empty());
        EXPECT_TRUE(text.words_.empty());
    }
}

TEST_F(TextDefaults, DialogStartsWithWhiteTimesAt16AndNoFrame)
{
    const Dialog dialog;
    EXPECT_EQ(dialog.name_, "undefined");
    EXPECT_EQ(dialog.type_, 0);
    for (std::int32_t component : {dialog.fontR_, dialog.fontG_, dialog.fontB_, dialog.fontA_})
        EXPECT_EQ(component, 255);
    EXPECT_EQ(dialog.fontType_, "times");
    EXPECT_EQ(dialog.fontHeight_, 16.0);
    // The text block inside keeps its own size of 32, independent of the 16 of the dialog's font
    // height.
    EXPECT_EQ(dialog.block_.size_, 32.0);
    EXPECT_FALSE(dialog.modal_);
    EXPECT_FALSE(dialog.active_);
    // The list's type is spelled out because lines and corners are pointers to different classes,
    // from which no common type would be deduced.
    for (const Serializable* piece :
         std::initializer_list<const Serializable*>{dialog.frameTexture_, dialog.lineTop_, dialog.lineBottom_,
                                                     dialog.lineLeft_, dialog.lineRight_, dialog.cornerLT_,
                                                     dialog.cornerLB_, dialog.cornerRT_, dialog.cornerRB_})
        EXPECT_EQ(piece, nullptr);
}

// The scene manager's journal is enabled and answers the mouse; the one a snapshot
// builds is a plain scene until its stored root part arrives.
TEST_F(TextDefaults, NamedJournalIsOfTypeJournalAndAnswersTheMouse)
{
    const Journal loadedKind;
    EXPECT_EQ(loadedKind.name_, "undefined");
    EXPECT_EQ(loadedKind.type_, 0);
    EXPECT_EQ(loadedKind.currPage_, 0);

    const Journal named("journal");
    EXPECT_EQ(named.name_, "journal");
    EXPECT_EQ(named.type_, Journal::OT_JOURNAL);
    EXPECT_TRUE(named.hasFlags(FLAG_ENABLED | FLAG_SENSITIVE));
}

// -------------------------------------------------------- ownership and refusals

TEST(TextOwnership, DialogDeletesItsFramePiecesButNotItsPersons)
{
    deaths() = 0;
    // Created outside the scope so that it can be seen to outlive the dialog.
    auto* person = new CountedPerson();
    {
        Dialog dialog;
        dialog.frameTexture_ = new CountedPiece();
        dialog.lineTop_ = new CountedPiece();
        dialog.lineBottom_ = new CountedPiece();
        dialog.lineLeft_ = nullptr;
        dialog.lineRight_ = new CountedPiece();
        dialog.cornerLT_ = new CountedCorner();
        dialog.cornerLB_ = new CountedCorner();
        dialog.cornerRT_ = nullptr;
        dialog.cornerRB_ = new CountedCorner();
        dialog.person_ = {{person, "angry"}};
    }
    // Nine places with two left empty make seven: the inside, three lines and three corners. An
    // eighth death here would be the person's.
    EXPECT_EQ(deaths(), 7);
    delete person;
    EXPECT_EQ(deaths(), 8);
}

// The journal only lists its pages; clearing it deletes them (and its own children).
TEST(TextOwnership, JournalDestructionKeepsPagesAndClearChildrenDeletesThem)
{
    deaths() = 0;
    // Listed by two journals in turn: the first must leave it alive, the second deletes it.
    auto* kept = new CountedPage();
    {
        Journal journal;
        journal.pages_ = {kept};
    }
    EXPECT_EQ(deaths(), 0);

    Journal journal("journal");
    journal.pages_ = {kept, nullptr, new CountedPage()};
    journal.zones_ = {SDL_Rect{1, 2, 3, 4}};
    journal.activePages_ = {0, 2};
    // This and the following values differ from their defaults, so the checks after clearing show
    // a real reset.
    journal.currPage_ = 1;
    journal.buttonForth_ = "forth";
    journal.scrollPercentVer_ = 0.5f;
    auto* child = new CountedPiece();
    journal.addObject(child, false);

    EXPECT_TRUE(journal.clearChildren());
    // The kept page, the new page and the child piece; the null page adds nothing.
    EXPECT_EQ(deaths(), 3);
    EXPECT_TRUE(journal.pages_.empty());
    EXPECT_TRUE(journal.zones_.empty());
    EXPECT_TRUE(journal.activePages_.empty());
    EXPECT_EQ(journal.currPage_, 0);
    EXPECT_TRUE(journal.buttonForth_.empty());
    EXPECT_EQ(journal.scrollPercentVer_, 0.0f);
    EXPECT_TRUE(journal.objects_.empty());
}

// An active page index is used to reach into the page list; a stored index outside it
// would be read out of range later, so the snapshot is refused.
TEST(TextOwnership, JournalWithActivePageOutsideItsPagesIsRefused)
{
    // With two pages the valid indices are 0 and 1. The first list has a valid index followed by
    // 2, just past the end, so checking the first entry alone would not do; the second list tries
    // a negative one. In both the offending index is the last, which is why active.back() is used
    // below.
    for (const std::vector<std::int32_t>& active : {std::vector<std::int32_t>{0, 2}, {-1}}) {
        Journal journal;
        journal.pages_ = {new JournalPage(), new JournalPage()};
        journal.activePages_ = active;

        std::stringstream buffer;
        {
            boost::archive::binary_oarchive out(buffer);
            registerTypes(out);
            // Boost checks at compile time that a tracked object is saved as const, hence the
            // cast. Writing succeeds; the index is refused on reading.
            out << static_cast<const Journal&>(journal);
        }
        vantor::SnapshotIArchive in(buffer);
        registerTypes(in);
        Journal loaded;
        try {
            in >> loaded;
            ADD_FAILURE() << "a journal with active page " << active.back() << " of 2 pages was accepted";
        } catch (const std::runtime_error& error) {
            // The message has to name the bad index, "active page 2" or "active page -1", so that
            // this failure is not mistaken for another. Boost's own archive exception does not
            // derive from std::runtime_error, so a damaged stream would not pass as a refusal
            // either.
            EXPECT_NE(std::string(error.what()).find("active page " + std::to_string(active.back())),
                      std::string::npos)
                << error.what();
        }
        // The load may have created pages before it threw, and the journal's destructor does not
        // delete pages, so both journals are cleared by hand.
        loaded.clearChildren();
        journal.clearChildren();
    }
}

} // namespace
} // namespace vantor
