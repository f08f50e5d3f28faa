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
        void serialize(Archive& ar, const unsigned int /*version*/)
        {
            using boost::serialization::make_nvp;
            ar& make_nvp("fontType_", fontType_);
            ar& make_nvp("color", color);
            ar& make_nvp("position_", position_);
            ar& make_nvp("text_", text_);
            ar& make_nvp("isWord_", isWord_);
            ar& make_nvp("isChecked_", isChecked_);
            ar& make_nvp("groupIndex_", groupIndex_);
        }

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
    void serialize(Archive& ar, const unsigned int /*version*/)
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
        ar& make_nvp("selector_", selector_);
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
    }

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
