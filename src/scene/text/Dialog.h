#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"
#include "scene/text/Text.h"

namespace vantor {

// A character's portrait in dialogs: its children of type 14 are its emotion pictures,
// each named after its emotion. It also bounds the phrase text when it speaks.
class DialogPerson : public virtual CompositeObject {
public:
    DialogPerson() = default;
    ~DialogPerson() override = default;

    SDL_Rect getMin() const { return min_; }
    SDL_Rect getMax() const { return max_; }

    // Shows the emotion picture of that name (the person's own name when empty) and hides
    // the others, without show or hide, then draws the person; what the draw returns.
    bool showEmotion(const std::string& emotion);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    SDL_Rect min_{0, 0, 0, 0}; // smallest text box when this person speaks
    SDL_Rect max_{0, 0, 0, 0}; // largest
};

// A corner piece of a dialog box's frame.
class DialogElement : public virtual CompositeObject {
public:
    DialogElement() = default;
    ~DialogElement() override = default;

    // A corner has no motion of its own.
    bool updateState() override { return true; }
    // Setting x or y moves the corner alone; moveTo still carries its children.
    bool setX(double x) override { return Blitable::setX(x); }
    bool setY(double y) override { return Blitable::setY(y); }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

// The two owners that share the box showing a dialog's row: the interface panel's fixed
// objects, which show it and delete it, and the dialog manager's boxes, which leave that one
// to the panel (see DialogManager::clear). A snapshot holds it in both.
inline constexpr char SHOWN_DIALOG_BOX_OWNERS = 0;

// A dialog box: one phrase at a time in a text block, inside a frame tiled from pieces,
// with the portraits of the persons who take part. The dialog manager owns the boxes and
// the persons; a box owns its nine frame pieces.
class Dialog : public virtual CompositeObject {
public:
    // The farthest an edge's stored start or end offset reaches, in pixels either way: far
    // beyond any frame, and small enough that an edge's tiles stay countable.
    static constexpr double MOST_EDGE_OFFSET = 4096.0;
    // The most inside tiles a frame draws: tiles of 8 pixels cover the whole screen.
    static constexpr int MOST_INSIDE_TILES = 16384;

    // Named "undefined"; white text in "times" at 16 pixels, no frame, not modal.
    Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    // Deletes the frame pieces; the persons belong to the dialog manager.
    ~Dialog() override;

    // Takes a phrase row (persons, text, ...) and lays it out: the persons it names (a
    // person that is not registered ends the program), the emotions they show, and the
    // text block sized between the last person's rectangles or the box's own.
    void setPhrase(const std::vector<std::string>& row);
    // Draws the persons of the phrase with their emotions; false when the box is hidden or
    // a person is missing.
    virtual bool showPersons(const SDL_Rect* clip);

    // --- Serializable ---
    // A box has no motion of its own.
    bool updateState() override { return true; }
    // "fontColor" (0xRRGGBBAA), "fontHeight", "fontType", after the composite's. True.
    bool setParam(const std::string& name, const std::string& value) override;
    // An invoked box takes every click, wherever it is.
    bool isInside(int x, int y) const override;
    Serializable* getObjectAt(int x, int y) override;
    // The fades of the corners, the persons and the text; nothing else of the composite.
    bool update(int dt) override;
    // Inside tiles clipped to the text rectangle, edges, corners, text, then the box's own
    // picture and children.
    bool draw(const SDL_Rect* clip) override;
    // Outside a fade: fades out over "dlg_next_time", or "dlg_last_hide_time" on the last
    // phrase. Clicks during a fade are absorbed. True.
    bool onLDown(int x, int y) override;
    // Fades in over "dlg_next_time", shows and enables the box and its corners, makes it
    // modal and hands it to the interface panel. True.
    bool invoke() override;
    // Starts a fade-in unless the box is already visible: a timer and total time set
    // beforehand are kept; corners, persons, text and the box start transparent. True.
    bool fadeIn(int ms) override;
    // Starts a fade-out unless the box is hidden. True.
    bool fadeOut(int ms) override;
    // Hides and disables the box and its corners, leaves the interface panel. True.
    bool revoke() override;
    std::string getXmlAttributes() const override;
    // The frame pieces' textures, then the box's own and its children's.
    void sleep() override;
    void wakeUp() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // The phrase row shown: field 0 the persons, field 1 the text.
    std::vector<std::string> phrase_;
    TextBlock block_; // its rectangle is also the frame's
    // The persons of the phrase and the emotion each shows; not owned.
    std::vector<std::pair<DialogPerson*, std::string>> person_;
    // Text colour, 0 to 255 each; fontA_ follows the fades.
    std::int32_t fontR_ = 255;
    std::int32_t fontG_ = 255;
    std::int32_t fontB_ = 255;
    std::int32_t fontA_ = 255;
    std::string fontType_ = "times";
    double fontHeight_ = 16.0; // pixels
    // Text box limits that win over the persons' when width and height are both set;
    // textMinMax_ sets both at once and wins over the other two.
    SDL_Rect textMinMax_{0, 0, 0, 0};
    SDL_Rect textMin_{0, 0, 0, 0};
    SDL_Rect textMax_{0, 0, 0, 0};
    bool modal_ = false;  // invoked: the only object that takes clicks
    bool active_ = false; // invoked
    // Frame pieces, owned, any of them may be null: the tile over the inside, the tiles
    // along the four edges and the four corners.
    Blitable* frameTexture_ = nullptr;
    Blitable* lineTop_ = nullptr;
    Blitable* lineBottom_ = nullptr;
    Blitable* lineLeft_ = nullptr;
    Blitable* lineRight_ = nullptr;
    DialogElement* cornerLT_ = nullptr;
    DialogElement* cornerLB_ = nullptr;
    DialogElement* cornerRT_ = nullptr;
    DialogElement* cornerRB_ = nullptr;
    // Pixels: where an edge's first tile starts past one corner and where it stops short
    // of the other (left edge from the top and bottom, top edge from the left and right...).
    double offset_lt_ = 0.0;
    double offset_lb_ = 0.0;
    double offset_rt_ = 0.0;
    double offset_rb_ = 0.0;
    double offset_tl_ = 0.0;
    double offset_tr_ = 0.0;
    double offset_bl_ = 0.0;
    double offset_br_ = 0.0;

private:
    // The frame pieces in their fixed order: inside tile, the four edges, the four corners.
    std::vector<Serializable*> framePieces() const;
    // The corners in the order the fades treat them.
    std::vector<Serializable*> fadedCorners() const;
    // Opacity of the corners, the persons, the text and the box.
    void applyFade(float x);
    // The frame's stages, each flushed before the next.
    void drawInside(const SDL_Rect& r);
    void drawEdges(const SDL_Rect& r);
    void drawCorners(const SDL_Rect& r);
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::DialogPerson, 0)
BOOST_CLASS_VERSION(vantor::DialogElement, 0)
BOOST_CLASS_VERSION(vantor::Dialog, 0)
