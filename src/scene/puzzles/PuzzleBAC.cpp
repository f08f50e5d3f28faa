/*
 * Runs a word-guessing grid drawn as text: it lays out words among random filler, types the
 * hovered word on an input line and scores clicks by matching letters. buildGrid picks a group and
 * an answer and fills outputText_, the flat list of measured parts that drawing, hovering and
 * clicking then walk. A part's groupIndex_ ties a word to its counter and, compared with
 * trueWordIndex_, tells whether it is the answer. Measuring and drawing both work with the font
 * manager's current font, so a font is selected before either. Progress leaves the puzzle as
 * posted events and as the logic variable holding the answer. The finished grid is stored with the
 * puzzle, so loading brings back the same layout instead of dealing a new one.
 */
#include "scene/puzzles/PuzzleBAC.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/MathHelpers.h"
#include "scene/base/TextHelpers.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/puzzles/PuzzleRange.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

namespace {

constexpr const char* PUZZLE_BAC_FILE = "src/scene/puzzles/PuzzleBAC";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

// The puzzle's event kinds by what they mean here; content stores the numbers.

// A cell of a column wider than this many "W"s is taken as a font that never fills it.
constexpr int MAX_CELL_CHARACTERS = 4096;

// The current font after selecting the named one, or null when it cannot draw (no name
// or no base size).
const Font* usableFont(const std::string& name)
{
    // Selecting the font is a lasting side effect: printText and drawText are given no font, so
    // whatever was selected last is what they use.
    FontManager::setFont(name);
    const Font& font = FontManager::getCurrentFont();
    // Callers divide by the base size to get their scale, so a size of zero has to be turned away
    // here.
    if (font.getName().empty() || font.getBaseSize() == 0.0)
        return nullptr;
    return &font;
}

// The text's top-left corner from its centre-form box, truncated (held at the int range).
void drawPart(const PuzzleBAC::wordData& part, double scale)
{
    // Undoes the centring done by appendPart: a box centred at x 120 and 40 wide is drawn from x
    // 100.
    const Vector4d& box = part.position_;
    drawText(doubleToInt(box.x_ - box.w_ / 2), doubleToInt(box.y_ - box.h_ / 2), part.text_, scale, part.color.r_,
             part.color.g_, part.color.b_, part.color.a_);
}

// "rows" and "cols" beyond the grid's most are taken as the most, with a warning.
std::int32_t gridCount(const PuzzleBAC& puzzle, const char* property, int count, int most)
{
    // Only the upper end is held. Zero is replaced by setParam, and a negative count passes
    // through and is taken as 0 by buildGrid.
    if (count <= most)
        return count;
    VLOG(CODE_WARNING, PUZZLE_BAC_FILE, "vantor::PuzzleBAC::setParam")
        << "WARNING: \"" << puzzle.getName() << "\": \"" << property << "\" of " << count << " is more than the "
        << most << " a word grid takes; " << most << " is used" << logEnd;
    return most;
}

// Only writes the log entry; the caller must still return. By then buildGrid has emptied
// outputText_, so a refused grid leaves no parts of the previous one behind.
void logNoGrid(const std::string& puzzle, const std::string& reason)
{
    LogRecord(std::string(), 1, PUZZLE_BAC_FILE, "vantor::PuzzleBAC::buildGrid", 0)
        << "ERROR: word grid " << puzzle << " cannot be built: " << reason << logEnd;
}

} // namespace

PuzzleBAC::wordData::wordData()
    : fontType_(getConfigString("default_ftype", "")), color(getConfigString("default_fcolor", ""))
{
}

PuzzleBAC::PuzzleBAC() = default;

PuzzleBAC::~PuzzleBAC()
{
    delete selector_;
    selector_ = nullptr;
}

void PuzzleBAC::postEvent(ObjectEvent type) const
{
    ObjectManager::postEvent(Event(getName(), type, 0, "", "", ""));
}

// A puzzle named "grid1" uses "grid1.answer". buildGrid sets this variable, and a click on the
// answer or skip unsets it, so they must all take the name from here.
std::string PuzzleBAC::answerVariable() const
{
    return getName() + ".answer";
}

std::string PuzzleBAC::answerWord() const
{
    // Both indices are read from stored data and default to 0 even when there are no words, so
    // each is checked before use. Callers get an empty string when no answer can be named.
    if (gropuIndex_ < 0 || static_cast<std::size_t>(gropuIndex_) >= words_.size())
        return {};
    const std::vector<std::string>& group = words_[static_cast<std::size_t>(gropuIndex_)];
    if (trueWordIndex_ < 0 || static_cast<std::size_t>(trueWordIndex_) >= group.size())
        return {};
    return group[static_cast<std::size_t>(trueWordIndex_)];
}

// Finds the answer's part by index, lights it and puts every other word back to the plain colour.
// isSelected_ ends up true only if the answer is in the grid, which is what lets draw show the
// frame.
void PuzzleBAC::showAnswer()
{
    // Only the answer is lit, and framed where the puzzle frames words.
    isSelected_ = false;
    for (wordData& part : outputText_) {
        if (!part.isWord_)
            continue;
        const bool found = part.groupIndex_ == trueWordIndex_;
        part.color = found ? wordSelectedColor_ : wordColor_;
        if (found && isHint_ && selector_ != nullptr)
            selector_->setPlacement(Vector5d(part.position_.x_, part.position_.y_, part.position_.w_,
                                             part.position_.h_, 0.0));
        isSelected_ = isSelected_ || found;
    }
    const std::string answer = answerWord();
    // setText starts the typing over, so it is skipped when the answer is already on the line.
    // finishTyping then completes the text without reporting it done, so no WordTyped event
    // follows from here.
    if (printableText_.getText() != answer)
        printableText_.setText(answer);
    printableText_.finishTyping();
    printableText_.show();
}

// Needs at least two characters in trashStr_, which buildGrid checks first. With "#$%@" the index
// runs from 0 to 2, so "@" is not picked. A count of 0 gives an empty string.
std::string PuzzleBAC::filler(int count) const
{
    // The last filler character is never drawn.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += trashStr_[static_cast<std::size_t>(randomInt(0, static_cast<int>(trashStr_.size()) - 1))];
    return text;
}

// Lets printText move a copy of the pen and takes the box from the distance covered. A pen going
// from (100, 50) to (140, 66) gives a centre of (120, 58) and a size of 40 by 16. Only x is handed
// back, so the parts of one cell follow each other on the same line.
void PuzzleBAC::appendPart(int& x, int y, const std::string& text, const RGBQUAD& color, bool isWord,
                           std::int32_t group, double scale)
{
    const int x0 = x;
    int x1 = x;
    int y1 = y;
    printText(x1, y1, text, scale, 255, 255, 255, true, true, true);
    wordData part;
    part.color = color;
    part.position_ = Vector4d(x0 + (x1 - x0) / 2.0, y + (y1 - y) / 2.0, x1 - x0, y1 - y);
    part.text_ = text;
    part.isWord_ = isWord;
    part.groupIndex_ = group;
    outputText_.push_back(std::move(part));
    x = x1;
}

// Expects the grid's font to be the current one and textCols_ to be above zero, since the column
// width is divided by it.
bool PuzzleBAC::cellWidth(double scale, int& width) const
{
    const double columnWidth = textRect_.w_ / textCols_;
    const auto fills = [&](int n) {
        int x = 0;
        int y = 0;
        printText(x, y, std::string(static_cast<std::size_t>(n), 'W'), scale, 255, 255, 255, true, true, true);
        return x >= columnWidth;
    };
    // Every "W" moves the pen the same way, so the pen only ever goes on one way: the fewest
    // that fill the column are found by halving, in a dozen measures rather than thousands.
    int enough = 1;
    if (!fills(enough)) {
        if (!fills(MAX_CELL_CHARACTERS))
            return false;
        // Throughout the loop tooFew does not fill the column and enough does, and it ends when
        // they are neighbours. In a 400 pixel column with 10 pixels per "W" it stops at 39 and 40,
        // and the cell is 38 characters wide.
        int tooFew = 1;
        enough = MAX_CELL_CHARACTERS;
        while (enough - tooFew > 1) {
            const int middle = tooFew + (enough - tooFew) / 2;
            (fills(middle) ? enough : tooFew) = middle;
        }
    }
    // The result is -1 when a single "W" already fills the column, so buildGrid clamps every
    // filler length at zero.
    width = enough - 2;
    return true;
}

// Works in stages: pick the group and answer, select the font, deal the words over the cells,
// measure the cell width, check the total size, then append the parts. Each stage relies on the
// ones before it, and any of them can end the build with an empty grid.
void PuzzleBAC::buildGrid()
{
    outputText_.clear();
    // Written before the checks, so the lives counter is up to date even when no grid can be
    // built.
    livesWord_.text_ = intToString(currentLives_);
    if (words_.empty()) {
        logNoGrid(getName(), "no word groups");
        return;
    }
    // The last filler character is left out of the draw, so a string of one would leave nothing to
    // pick from.
    if (trashStr_.size() < 2) {
        logNoGrid(getName(), "fewer than two filler characters");
        return;
    }
    // The upper bound of randomInt is not itself returned, which is why the size can be passed as
    // it is and the result used as an index.
    gropuIndex_ = randomInt(0, static_cast<int>(words_.size()));
    const std::vector<std::string>& group = words_[static_cast<std::size_t>(gropuIndex_)];
    if (group.empty()) {
        logNoGrid(getName(), "word group " + intToString(gropuIndex_) + " is empty");
        return;
    }
    // The group's last word is never the answer.
    trueWordIndex_ = randomInt(0, static_cast<int>(group.size()) - 1);
    LogicManager::instance().set(answerVariable(), group[static_cast<std::size_t>(trueWordIndex_)]);

    const Font* font = usableFont(mainFontType_);
    if (font == nullptr)
        return;
    // The wanted pixel size over the font's own size: 40 pixels with a base size of 20 gives a
    // scale of 2. draw computes the same value, so the measured boxes fit the drawn text.
    const double scale = mainTextFontSize_ / font->getBaseSize();

    const int rows = textRows_ > 0 ? textRows_ : 0;
    const int cols = textCols_ > 0 ? textCols_ : 0;
    std::vector<std::int32_t> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    // Each cell holds a word's index in the group, or -1 for pure filler. Twelve cells and five
    // words start as 0 to 4 followed by seven times -1, and the shuffle then scatters them.
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = i < group.size() ? static_cast<std::int32_t>(i) : -1;
    // The standard shuffle, its swaps driven by the C library's generator.
    for (std::size_t i = 1; i < cells.size(); ++i)
        std::swap(cells[i], cells[static_cast<std::size_t>(std::rand()) % (i + 1)]);

    int width = 0;
    // The test for no columns must come first, because cellWidth divides by the column count.
    if (cols == 0 || !cellWidth(scale, width)) {
        logNoGrid(getName(), "font " + mainFontType_ + " never fills a column");
        return;
    }
    // Every frame draws the whole grid: a cell holds its counter and a word, or a column of filler.
    std::size_t longestWord = 0;
    for (const std::string& word : group)
        longestWord = std::max(longestWord, word.size());
    // In a narrow column the counter, the space and the word are still written in full. With a
    // width of 5 and a longest word of 8 letters a cell is counted as 11 characters, not 5.
    const std::int64_t cellCharacters = std::max<std::int64_t>(width, 3 + static_cast<std::int64_t>(longestWord));
    const std::int64_t characters = std::int64_t{rows} * cols * cellCharacters;
    if (characters > MOST_GRID_CHARACTERS) {
        logNoGrid(getName(), "its " + std::to_string(characters) + " characters are more than the "
                                 + std::to_string(MOST_GRID_CHARACTERS) + " a grid draws");
        return;
    }

    // A whole number of pixels, so columns start at even steps: an area 805 wide with 2 columns
    // steps by 402.
    const int columnStep = static_cast<int>(textRect_.w_) / cols;
    for (int c = 0; c < cols; ++c) {
        double cellY = 0.0;
        for (int r = 0; r < rows; ++r) {
            // The cells are numbered row by row while the loops go down each column, so
            // outputText_ ends up ordered column by column.
            const std::int32_t entry = cells[static_cast<std::size_t>(r * cols + c)];
            int x = static_cast<int>(textRect_.x_ - textRect_.w_ / 2 + c * columnStep);
            const int y = static_cast<int>(textRect_.y_ - textRect_.h_ / 2 + cellY);
            if (entry >= 0) {
                const std::string& word = group[static_cast<std::size_t>(entry)];
                // The characters of the cell not taken by the word; lead is how many of them come
                // before it, counter and space included. With a width of 38, a 6-letter word and a
                // lead of 10, the cell is 2 + 1 + 7 + 6 + 22 = 38 characters.
                const int room = width - static_cast<int>(word.size());
                const int lead = randomInt(3, room);
                // The counter carries its word's index but is not marked as a word. onLDown finds
                // it by that pair, while filler keeps -1.
                appendPart(x, y, "00", counterColor_, false, entry, scale);
                appendPart(x, y, " " + filler(std::max(lead - 3, 0)), wordColor_, false, -1, scale);
                appendPart(x, y, word, wordColor_, true, entry, scale);
                appendPart(x, y, filler(std::max(room - lead, 0)), wordColor_, false, -1, scale);
            } else {
                appendPart(x, y, "00 " + filler(std::max(width - 3, 0)), wordColor_, false, -1, scale);
            }
            // Truncated at every row, so rows stay a whole number of pixels apart: 250 pixels over
            // 4 rows gives 0, 62, 124 and 186.
            cellY = static_cast<int>(cellY + textRect_.h_ / rows);
        }
    }
}

// Values handled here are passed on to the base class as well. New row and column counts change
// nothing on screen until buildGrid lays out the next grid.
bool PuzzleBAC::setParam(const std::string& name, const std::string& value)
{
    if (name == "hint") {
        isHint_ = parseBool(value, isHint_);
    } else if (name == "lives") {
        totalLives_ = parseInt(value, 1);
        // The shown number is not touched here; livesWord_ gets its text when a grid is built or a
        // life is lost.
        currentLives_ = totalLives_;
    } else if (name == "rows") {
        textRows_ = gridCount(*this, "rows", parseInt(value, 10), MOST_GRID_ROWS);
        if (textRows_ == 0)
            textRows_ = 10;
    } else if (name == "cols") {
        textCols_ = gridCount(*this, "cols", parseInt(value, 1), MOST_GRID_COLUMNS);
        if (textCols_ == 0)
            textCols_ = 1;
    } else if (name == "reset") {
        autoReset_ = parseBool(value, autoReset_);
    }
    // The pair reaches the root's properties through the clickable's.
    Clickable::setParam(name, value);
    return true;
}

// Walks the grid twice: first to drop a typed word the mouse has left, then to light and type the
// one under it. Moving from one word to another therefore posts TypingStopped before
// TypingStarted. While the mouse is outside, the early return leaves colours, frame and typed word
// as they were.
bool PuzzleBAC::updateState()
{
    if (!isVisible() || !isSensitive() || !isEnabled() || !isEntered())
        return false;
    const int mouseX = Cursor::getMouseX();
    const int mouseY = Cursor::getMouseY();
    isSelected_ = false;
    for (const wordData& part : outputText_) {
        if (!part.isWord_ || part.position_.contains(mouseX, mouseY))
            continue;
        // Hiding the text makes this test fail on the next frame, so leaving a word is reported
        // once. Clearing it makes the same word count as new when the mouse comes back.
        if (printableText_.getText() == part.text_ && printableText_.isVisible()) {
            printableText_.hide();
            printableText_.clear();
            postEvent(ObjectEvent::TypingStopped);
        }
    }
    for (wordData& part : outputText_) {
        if (!part.isWord_)
            continue;
        part.color = wordColor_;
        if (!part.position_.contains(mouseX, mouseY))
            continue;
        if (isHint_ && selector_ != nullptr)
            selector_->setPlacement(Vector5d(part.position_.x_, part.position_.y_, part.position_.w_,
                                             part.position_.h_, 0.0));
        part.color = wordSelectedColor_;
        isSelected_ = true;
        // Without this comparison the typing would start over on every frame and never get past
        // the beginning of the word.
        if (printableText_.getText() != part.text_) {
            printableText_.setText(part.text_);
            printableText_.restart();
            printableText_.show();
            postEvent(ObjectEvent::TypingStarted);
        }
    }
    return Placable::updateState();
}

bool PuzzleBAC::update(int dt)
{
    // Typing advances before the poll, so a word is reported in the frame that completes it. The
    // poll clears the flag, which gives one WordTyped for each word typed out.
    printableText_.update(dt);
    if (printableText_.takePrintDone())
        postEvent(ObjectEvent::WordTyped);
    return Serializable::update(dt);
}

// Selects the caption's own font and leaves it selected. The box height is the font size here, so
// a box 40 high with a base size of 20 is drawn at scale 2.
void PuzzleBAC::drawCaption(const wordData& caption)
{
    const Font* font = usableFont(caption.fontType_);
    if (font == nullptr)
        return;
    const Vector4d& box = caption.position_;
    drawText(doubleToInt(box.x_ - box.w_ / 2), doubleToInt(box.y_ - box.h_ / 2), caption.text_,
             box.h_ / font->getBaseSize(), caption.color.r_, caption.color.g_, caption.color.b_, caption.color.a_);
}

bool PuzzleBAC::draw(const SDL_Rect* clip)
{
    const Font* font = usableFont(mainFontType_);
    if (font == nullptr)
        return false;
    const double scale = mainTextFontSize_ / font->getBaseSize();
    if (isHint_ && isSelected_ && selector_ != nullptr) {
        // The frame has to stretch to the word's box, whatever its proportions, so keeping the
        // aspect is switched off for this one draw. Drawn before the text, it lies beneath the
        // letters.
        selector_->setPreserveAspect(false);
        selector_->draw(clip);
        selector_->setPreserveAspect(true);
    }
    // The grid goes before the captions, because drawCaption changes the current font and the
    // parts are drawn with the one selected at the top.
    for (const wordData& part : outputText_)
        drawPart(part, scale);
    for (const wordData& caption : staticOutputText_)
        drawCaption(caption);
    if (livesWord_.position_.hasSize())
        drawCaption(livesWord_);
    printableText_.draw();
    return true;
}

bool PuzzleBAC::onMouseOver()
{
    // A call while the mouse is already inside is refused, so entering is handled once until
    // onMouseOut clears the mark. updateState does nothing unless that mark is set.
    if (!isEnabled() || !isVisible() || isEntered())
        return false;
    setEntered(true);
    return Clickable::onMouseOver();
}

bool PuzzleBAC::onMouseOut()
{
    clearEntered();
    return Clickable::onMouseOut();
}

// Handles every word whose box holds the point, so overlapping words are each scored by one click.
// Returns true when at least one was hit.
bool PuzzleBAC::onLDown(int x, int y)
{
    if (currentLives_ <= 0)
        return false;
    bool hit = false;
    const std::string answer = answerWord();
    // The counters of each word, found in one walk of the grid at the first wrong word: a
    // click on many overlapping words walks it once, not once for each.
    std::unordered_map<std::int32_t, std::vector<std::size_t>> countersOf;
    bool countersFound = false;
    for (std::size_t i = 0; i < outputText_.size(); ++i) {
        wordData& part = outputText_[i];
        if (!part.isWord_ || part.groupIndex_ < 0 || !part.position_.contains(x, y))
            continue;
        hit = true;
        if (part.groupIndex_ == trueWordIndex_) {
            // The grid plays on; content that wants a solved grid left alone closes it then.
            LogicManager::instance().unset(answerVariable());
            postEvent(ObjectEvent::Done);
            continue;
        }
        // Counts letters that are equal at the same place. For the answer "STONE", the word
        // "STORE" scores 4 and its counter shows "04"; a word of another length scores 0.
        int matches = 0;
        if (part.text_.size() == answer.size())
            for (std::size_t k = 0; k < answer.size(); ++k)
                matches += part.text_[k] == answer[k] ? 1 : 0;
        char counter[16];
        std::snprintf(counter, sizeof counter, "%02d", matches);
        if (!countersFound) {
            // Filler is gathered too, under -1, but is never looked up because words with a
            // negative index were skipped above. The positions stay valid as long as outputText_
            // is not rebuilt.
            for (std::size_t k = 0; k < outputText_.size(); ++k)
                if (!outputText_[k].isWord_)
                    countersOf[outputText_[k].groupIndex_].push_back(k);
            countersFound = true;
        }
        for (const std::size_t k : countersOf[part.groupIndex_]) {
            outputText_[k].text_ = counter;
            outputText_[k].color = counterSelectedColor_;
        }
        // isChecked_ makes a wrong word cost a life only on its first click; later clicks just
        // show its counter again.
        if (totalLives_ > 0 && !part.isChecked_) {
            part.isChecked_ = true;
            --currentLives_;
            livesWord_.text_ = intToString(currentLives_);
            if (currentLives_ <= 0) {
                if (autoReset_) {
                    // Restored before the rebuild, because buildGrid writes the current number
                    // into livesWord_.
                    currentLives_ = totalLives_;
                    buildGrid();
                }
                postEvent(ObjectEvent::OutOfLives);
                // Must leave the loop here: after a rebuild, part and the gathered positions refer
                // to a grid that no longer exists. The last life is reported as OutOfLives alone,
                // without LifeLost. Without autoReset_ the lives stay at zero and further clicks
                // are refused until reset.
                return true;
            }
            postEvent(ObjectEvent::LifeLost);
        }
        part.isChecked_ = true;
    }
    return hit;
}

bool PuzzleBAC::reset()
{
    // Comes before buildGrid so that the lives counter is written with the full number.
    currentLives_ = totalLives_;
    buildGrid();
    // A grid dealt anew is played afresh, a solved one's word gone from the input line.
    printableText_.hide();
    printableText_.clear();
    isSelected_ = false;
    return true;
}

bool PuzzleBAC::isHintable(int level) const
{
    return level == PUZZLE_HINT_LEVEL && isVisible() && isSensitive() && isEnabled();
}

// The frame is held through the puzzle's own pointer and may be null, so sleeping and, below,
// waking are passed on to it by hand.
void PuzzleBAC::sleep()
{
    if (selector_ != nullptr)
        selector_->sleep();
    Serializable::sleep();
}

void PuzzleBAC::wakeUp()
{
    if (selector_ != nullptr)
        selector_->wakeUp();
    Serializable::wakeUp();
}

// Does the same as a click on the answer, unsetting the variable and posting Done, so whatever
// reacts to a solved puzzle reacts to a skipped one too.
bool PuzzleBAC::skip()
{
    LogicManager::instance().unset(answerVariable());
    postEvent(ObjectEvent::Done);
    return true;
}

bool PuzzleBAC::solve()
{
    // The word comes from words_ and not from the logic variable, so skip can unset that variable
    // afterwards.
    showAnswer();
    return skip();
}

bool PuzzleBAC::updateOffset()
{
    // The offset before the base class updates it. The parts already include this shift, so only
    // the change is added: an offset going from 3 to 5 moves them by 2. Adding the whole offset
    // would make the grid drift further on each call.
    const double beforeX = position_.x_ - truePosition_.x_;
    const double beforeY = position_.y_ - truePosition_.y_;
    Placable::updateOffset();
    if (!isMoveOffset_)
        return true;
    const double dx = position_.x_ - truePosition_.x_ - beforeX;
    const double dy = position_.y_ - truePosition_.y_ - beforeY;
    // The area moves along with its parts, so a grid built later lands where the present one
    // stands.
    textRect_.x_ += dx;
    textRect_.y_ += dy;
    for (std::vector<wordData>* parts : {&staticOutputText_, &outputText_})
        for (wordData& part : *parts) {
            part.position_.x_ += dx;
            part.position_.y_ += dy;
        }
    livesWord_.position_.x_ += dx;
    livesWord_.position_.y_ += dy;
    const Vector2d at = printableText_.getPosition();
    printableText_.setPosition(at.x_ + dx, at.y_ + dy);
    return true;
}

// Each check names the puzzle and the field in its error. Rows and columns are held only from
// above, since buildGrid takes negative counts as none; the upper limit also bounds the number of
// cells it allocates.
void PuzzleBAC::checkStored() const
{
    namespace range = puzzle_range;
    const std::string what = "\"" + getName() + "\": ";
    printableText_.checkStored(getName());
    range::checkCount(mainTextFontSize_, 0, range::MOST_FONT_SIZE, "pixels", what + "mainTextFontSize_");
    range::checkMost(textRows_, MOST_GRID_ROWS, "rows", what + "textRows_");
    range::checkMost(textCols_, MOST_GRID_COLUMNS, "columns", what + "textCols_");
    range::POSITION.check(textRect_.x_, what + "textRect_.x_");
    range::POSITION.check(textRect_.y_, what + "textRect_.y_");
    range::POSITION.check(textRect_.w_, what + "textRect_.w_");
    range::POSITION.check(textRect_.h_, what + "textRect_.h_");
}

template <class Archive>
void PuzzleBAC::wordData::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // These names and their order are the stored format. A renamed or moved entry would no longer
    // match files already written, even where the member's own name looks odd.
    ar& make_nvp("fontType_", fontType_);
    ar& make_nvp("color", color);
    ar& make_nvp("position_", position_);
    ar& make_nvp("text_", text_);
    ar& make_nvp("isWord_", isWord_);
    ar& make_nvp("isChecked_", isChecked_);
    ar& make_nvp("groupIndex_", groupIndex_);
}

template <class Archive>
void PuzzleBAC::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Clickable", boost::serialization::base_object<Clickable>(*this));
    ar& make_nvp("printableText_", printableText_);
    ar& make_nvp("autoReset_", autoReset_);
    ar& make_nvp("totalLives_", totalLives_);
    ar& make_nvp("currentLives_", currentLives_);
    ar& make_nvp("wordColor_", wordColor_);
    ar& make_nvp("wordSelectedColor_", wordSelectedColor_);
    ar& make_nvp("counterColor_", counterColor_);
    ar& make_nvp("counterSelectedColor_", counterSelectedColor_);
    ar& make_nvp("mainTextFontSize_", mainTextFontSize_);
    ar& make_nvp("mainFontType_", mainFontType_);
    ar& make_nvp("textRows_", textRows_);
    ar& make_nvp("textCols_", textCols_);
    ar& make_nvp("textRect_", textRect_);
    serializeOwners(ar, "selector_", selector_);
    ar& make_nvp("isSelected_", isSelected_);
    ar& make_nvp("isHint_", isHint_);
    ar& make_nvp("lh_", lh_);
    ar& make_nvp("lw_", lw_);
    ar& make_nvp("livesWord_", livesWord_);
    ar& make_nvp("outputText_", outputText_);
    ar& make_nvp("staticOutputText_", staticOutputText_);
    ar& make_nvp("words_", words_);
    ar& make_nvp("gropuIndex_", gropuIndex_);
    ar& make_nvp("trueWordIndex_", trueWordIndex_);
    ar& make_nvp("trashStr_", trashStr_);
    // Runs only on loading and after the last field, because the checks need the values already
    // read in.
    if constexpr (Archive::is_loading::value)
        checkStored();
}

} // namespace vantor

// The bodies of the serialize templates are in this source file and the header only declares them,
// so the versions other sources link against have to be produced here.
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleBAC::wordData)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleBAC)
