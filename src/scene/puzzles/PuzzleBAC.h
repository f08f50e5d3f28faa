#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/RGBQUAD.h"
#include "scene/base/Vectors.h"
#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/object/Event.h"
#include "scene/puzzles/PrintableText.h"

namespace vantor {

// The word-grid puzzle, drawn entirely as text like a terminal screen: candidate words
// hidden among filler characters, one of them the answer. It has no picture of its own.
class PuzzleBAC : public virtual Clickable {
public:
    static constexpr std::int32_t OT_PUZZLEBAC = 32;

    // The largest grid: "rows" and "cols" beyond these are taken as them, and a file that
    // stores more is refused. A grid whose characters would pass MOST_GRID_CHARACTERS is not
    // built: every frame draws all of them.
    static constexpr std::int32_t MOST_GRID_ROWS = 256;
    static constexpr std::int32_t MOST_GRID_COLUMNS = 256;
    static constexpr std::int64_t MOST_GRID_CHARACTERS = 65536;

    // One text part of the grid, a caption or the lives counter.
    struct wordData {
        // Font and colour from the settings "default_ftype" and "default_fcolor", read at
        // every construction; filler (group -1).
        wordData();

        template <class Archive>
        void serialize(Archive& ar, const unsigned int /*version*/);

        std::string fontType_;
        RGBQUAD color; // stored under this name, without the trailing underscore
        Vector4d position_; // centre x, y, width, height; for captions the height is the size
        std::string text_;
        bool isWord_ = false;    // a candidate word
        bool isChecked_ = false; // the word has already cost a life
        std::int32_t groupIndex_ = -1; // the word's index in its group; -1 for filler
    };

    // Named "undefined"; no grid, opaque white colours, a default printable text.
    PuzzleBAC();
    PuzzleBAC(const PuzzleBAC&) = delete;
    PuzzleBAC& operator=(const PuzzleBAC&) = delete;
    // Deletes the selector frame.
    ~PuzzleBAC() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // Lays out a new grid from a random group: its words hidden among filler in the
    // cells, a counter before each, and the answer stored in NAME.answer. Data that cannot
    // make a grid (no words, an empty group, too few filler characters, a font without
    // width, more characters than a grid draws) leave no grid and say so in the log.
    void buildGrid();
    // The logic variable that holds the answer: the puzzle's name + ".answer".
    std::string answerVariable() const;

    // --- Serializable ---
    // Hover typing while the mouse is over the puzzle.
    bool updateState() override;
    bool setParam(const std::string& name, const std::string& value) override;
    bool update(int dt) override;
    bool draw(const SDL_Rect* clip) override;
    bool onMouseOver() override;
    bool onMouseOut() override;
    // A click on a word: the answer solves the puzzle, another word shows how many of its
    // letters match and costs a life the first time. The grid plays on after its answer.
    bool onLDown(int x, int y) override;
    // Full lives and a new grid, the input line emptied.
    bool reset() override;
    bool isHintable(int level) const override;
    void sleep() override;
    void wakeUp() override;
    // Reports the puzzle solved; the grid stays in play.
    bool skip() override;
    // Shows the answer found, lit and typed out whole, and reports it as skip does.
    bool solve() override;
    // Carries the grid, the captions and the typed word along with the parallax shift.
    bool updateOffset() override;

    PrintableText printableText_; // types the word under the mouse
    bool autoReset_ = false;      // build a new grid when the lives run out
    std::int32_t totalLives_ = 0; // per grid; 0 or less: unlimited
    std::int32_t currentLives_ = 0;
    // Opaque white until read.
    RGBQUAD wordColor_{255.0f, 255.0f, 255.0f, 255.0f};
    RGBQUAD wordSelectedColor_{255.0f, 255.0f, 255.0f, 255.0f};
    RGBQUAD counterColor_{255.0f, 255.0f, 255.0f, 255.0f};
    RGBQUAD counterSelectedColor_{255.0f, 255.0f, 255.0f, 255.0f};
    std::int32_t mainTextFontSize_ = 0; // pixels
    std::string mainFontType_;
    std::int32_t textRows_ = 0; // at most MOST_GRID_ROWS; none below 1
    std::int32_t textCols_ = 0; // at most MOST_GRID_COLUMNS; none below 1
    Vector5d textRect_; // the grid's area; the angle is not used
    Blitable* selector_ = nullptr; // owned; framed over the word under the mouse
    bool isSelected_ = false;      // a word is under the mouse this frame
    bool isHint_ = false;          // show the selector frame
    float lh_ = 0.0f;              // stored only
    float lw_ = 0.0f;              // stored only
    wordData livesWord_;
    std::vector<wordData> outputText_;       // the current grid, in building order
    std::vector<wordData> staticOutputText_; // fixed captions
    std::vector<std::vector<std::string>> words_; // the word groups, one played per grid
    std::int32_t gropuIndex_ = 0;    // the group of the current grid (spelled as stored)
    std::int32_t trueWordIndex_ = 0; // the answer's index in its group
    std::string trashStr_;           // the characters filler is drawn from

private:
    void postEvent(ObjectEvent type) const;
    // The answer of the current grid; "" when there is none.
    std::string answerWord() const;
    // The answer lit in the grid and typed out whole on the input line, as pointing at it
    // shows it once typed; pointing at the grid afterwards shows what it points at.
    void showAnswer();
    // Measures the text from the pen (x continues, y from the cell's origin) and appends
    // it as a part of the grid.
    void appendPart(int& x, int y, const std::string& text, const RGBQUAD& color, bool isWord, std::int32_t group,
                    double scale);
    std::string filler(int count) const;
    // The width of a cell in characters (two fewer than the "W"s that fill a column); false
    // when 4096 of them do not fill a column.
    bool cellWidth(double scale, int& width) const;
    // Draws a caption in its own font, its box's height giving the size.
    static void drawCaption(const wordData& caption);
    // Refuses (ValueRangeError) a stored font size, grid size or grid area outside its range,
    // and the typed text's.
    void checkStored() const;
};

} // namespace vantor
