#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/object/RGBQUAD.h"
#include "scene/object/Vectors.h"
#include "scene/puzzles/PrintableText.h"

namespace vantor {

// The word-grid puzzle, drawn entirely as text like a terminal screen: candidate words
// hidden among filler characters, one of them the answer. It has no picture of its own.
class PuzzleBAC : public virtual Clickable {
public:
    static constexpr std::int32_t OT_PUZZLEBAC = 32;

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
    std::int32_t textRows_ = 0;
    std::int32_t textCols_ = 0;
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
};

} // namespace vantor
